#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

struct SupportDeskLeaseJson;

// The remote-support desk lease the server issues; kept in memory only.
struct DeskLease
{
    std::u16string directoryUrl;   // "rsdirectory_url"
    std::u16string uuid;
    std::u16string credential;     // "cred"
    std::u16string secret;         // signs the directory requests, never sent
    std::int64_t expires = 0;      // Unix time in seconds

    static DeskLease FromJson(const SupportDeskLeaseJson& lease);
};

} // namespace jov::cloud::vr2
