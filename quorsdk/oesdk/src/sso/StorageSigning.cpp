#include "sso/StorageSigning.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <ctime>

namespace jov::cloud::sso {

namespace {

constexpr const char* StorageScheme = "AWS4-HMAC-SHA256";
constexpr const char* StoragePayload = "UNSIGNED-PAYLOAD";
constexpr const char* StorageSignedNames = "host;x-amz-content-sha256;x-amz-date";

std::string StorageHex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 0xF]);
    }
    return hex;
}

std::string StorageHmac(const std::string& key, const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// The three signed header lines in name order.
std::vector<std::string> StorageSignedLines(const std::string& host, const std::string& requestTime)
{
    return {"host:" + host, std::string("x-amz-content-sha256:") + StoragePayload, "x-amz-date:" + requestTime};
}

} // namespace

std::string StorageRequestTime(std::int64_t timeMs)
{
    std::int64_t seconds = timeMs / 1000;
    if (timeMs < 0 && timeMs % 1000 != 0)
        --seconds;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string HexSha256(const std::string& data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return StorageHex(digest, sizeof digest);
}

std::string StorageSigningKey(const std::string& secret, const std::string& date, const std::string& region,
                              const std::string& service)
{
    std::string key = StorageHmac("AWS4" + secret, date);
    key = StorageHmac(key, region);
    key = StorageHmac(key, service);
    return StorageHmac(key, "aws4_request");
}

std::string StorageCanonicalRequest(const std::string& objectKey, const std::string& host,
                                    const std::string& requestTime)
{
    std::string request = "PUT\n" + objectKey + "\n\n";
    for (const std::string& line : StorageSignedLines(host, requestTime))
        request += line + "\n";
    request += "\n";
    request += StorageSignedNames;
    request += "\n";
    request += StoragePayload;
    return request;
}

std::vector<std::string> SignStoragePut(const StorageEndpoint& endpoint, const std::string& objectKey,
                                        const std::string& requestTime)
{
    const std::string date = requestTime.substr(0, 8);
    const std::string scope = date + "/" + endpoint.region + "/" + endpoint.service + "/aws4_request";
    const std::string toSign = std::string(StorageScheme) + "\n" + requestTime + "\n" + scope + "\n" +
                               HexSha256(StorageCanonicalRequest(objectKey, endpoint.host, requestTime));
    const std::string key = StorageSigningKey(endpoint.secretAccessKey, date, endpoint.region, endpoint.service);
    const std::string signature = StorageHmac(key, toSign);
    std::vector<std::string> lines;
    lines.push_back(std::string("Authorization:") + StorageScheme + " Credential=" + endpoint.accessKeyId + "/" +
                    scope + ",SignedHeaders=" + StorageSignedNames + ",Signature=" +
                    StorageHex(reinterpret_cast<const unsigned char*>(signature.data()), signature.size()));
    for (std::string& line : StorageSignedLines(endpoint.host, requestTime))
        lines.push_back(std::move(line));
    return lines;
}

} // namespace jov::cloud::sso
