#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud {

// What one REST request brought back.
struct RestResponse
{
    std::int32_t status = 0;        // HTTP status; 0 when none was read
    std::int32_t transportCode = 0; // libcurl result code; 0 is success
    std::vector<std::uint8_t> body;
    std::u16string text;            // decoded body, when decoding was asked for
    std::string headers;            // raw header lines, status line included
    double bytesSent = 0;
    double bytesReceived = 0;

    static bool IsSuccessStatus(std::int32_t status)
    {
        return status == 200 || status == 201 || status == 202 || status == 204 || status == 207;
    }
    bool Succeeded() const { return transportCode == 0 && IsSuccessStatus(status); }
};

} // namespace jov::cloud
