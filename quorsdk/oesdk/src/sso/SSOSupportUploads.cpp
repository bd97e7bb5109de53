#include "sso/SSOUnauthorizedTools.h"

#include "fs/jov_path.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/CurlLists.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "sso/StorageSigning.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace jov::cloud::sso {

std::uint32_t CSSOUnauthorizedTools::FirstRandomOf(std::int64_t timeMs)
{
    constexpr std::uint64_t multiplier = 0x5DEECE66DULL;
    constexpr std::uint64_t increment = 0xB;
    constexpr std::uint64_t mask = (std::uint64_t(1) << 48) - 1;
    const std::uint64_t seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(timeMs));
    const std::uint64_t state = (seed << 16) | 0x330E;
    return static_cast<std::uint32_t>(((multiplier * state + increment) & mask) >> 17);
}

std::u16string CSSOUnauthorizedTools::SupportObjectName(const std::u16string& machineId,
                                                        const std::u16string& userName, const std::u16string& path)
{
    std::u16string name;
    if (!machineId.empty())
        name += machineId + u"_";
    if (!userName.empty())
        name += userName + u"_";
    return name + std::u16string(jov::fs::getFileName(jov::fs::CJovStringW(path)).View());
}

std::string CSSOUnauthorizedTools::SupportObjectKey(const std::u16string& firstFolder,
                                                    const std::u16string& secondFolder,
                                                    const std::u16string& objectName, std::int64_t timeMs)
{
    const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const std::string first = EncodePathSegment(firstFolder);
    const std::string second = EncodePathSegment(secondFolder);
    const std::string name = EncodePathSegment(objectName);
    std::vector<char> key(first.size() + second.size() + name.size() + 64);
    std::snprintf(key.data(), key.size(), "/%s/%s/%d/%02d/%4x_%s", first.c_str(), second.c_str(),
                  local.tm_year + 1900, local.tm_mon + 1, static_cast<unsigned>(FirstRandomOf(timeMs)), name.c_str());
    return key.data();
}

std::string CSSOUnauthorizedTools::UploadObjectKey(const std::u16string& objectName)
{
    std::u16string name;
    for (const char16_t c : objectName)
        if (c != u' ')
            name.push_back(c);
    return "/upload/" + EncodePath(name);
}

bool CSSOUnauthorizedTools::UploadSupportFile(const std::u16string& firstFolder, const std::u16string& secondFolder,
                                              const std::u16string& path, const std::u16string& userName)
{
    const StorageEndpoint endpoint = m_client->GetServiceSettings().supportStorage;
    if (!endpoint.IsConfigured())
        return false;
    std::u16string machineId;
    MachineIdHex(machineId);
    const std::int64_t timeMs = RequestTimeMs();
    const std::string key =
        SupportObjectKey(firstFolder, secondFolder, SupportObjectName(machineId, userName, path), timeMs);
    return SignAndPut(endpoint, key, path, timeMs);
}

bool CSSOUnauthorizedTools::UploadFile(const std::u16string& path, const std::u16string& objectName)
{
    const StorageEndpoint endpoint = m_client->GetServiceSettings().uploadStorage;
    if (!endpoint.IsConfigured())
        return false;
    const std::string key = UploadObjectKey(objectName);
    return SignAndPut(endpoint, key, path, RequestTimeMs());
}

bool CSSOUnauthorizedTools::SignAndPut(const StorageEndpoint& endpoint, const std::string& objectKey,
                                       const std::u16string& path, std::int64_t timeMs)
{
    curl_slist* headers = nullptr;
    bool clean = true;
    for (const std::string& line : SignStoragePut(endpoint, objectKey, StorageRequestTime(timeMs))) {
        if (line.find_first_of("\r\n") != std::string::npos)
            clean = false;
        AppendHeader(headers, line.c_str());
    }
    bool stored = false;
    if (clean) {
        CQuorvaneCloudClient storage(m_sink, endpoint.baseUrl);
        storage.SetPathAsIs(true);
        storage.SetHeaders(headers, false);
        stored = storage.PutFile(objectKey, "application/octet-stream", path, nullptr).Succeeded();
    }
    FreeHeaders(headers);
    return stored;
}

} // namespace jov::cloud::sso
