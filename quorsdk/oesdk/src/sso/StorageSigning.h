#pragma once

#include "restUtils/ServiceSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::sso {

// Signing of object-storage PUTs with the "AWS4-HMAC-SHA256" scheme and an
// unsigned payload. Nothing here logs: the signing keys derive from the
// secret key.

// "%Y%m%dT%H%M%SZ" of a time in milliseconds since 1970, in UTC.
std::string StorageRequestTime(std::int64_t timeMs);
// SHA-256 as 64 lower-case hexadecimal digits.
std::string HexSha256(const std::string& data);
// The key chain: HMAC of "AWS4" + secret over the date, then over the
// region, the service and "aws4_request"; raw bytes.
std::string StorageSigningKey(const std::string& secret, const std::string& date, const std::string& region,
                              const std::string& service);
// The canonical request of a PUT of `objectKey` with the three signed
// headers "host", "x-amz-content-sha256" and "x-amz-date".
std::string StorageCanonicalRequest(const std::string& objectKey, const std::string& host,
                                    const std::string& requestTime);
// The header lines of the signed request: the authorization first, then the
// signed headers in name order.
std::vector<std::string> SignStoragePut(const StorageEndpoint& endpoint, const std::string& objectKey,
                                        const std::string& requestTime);

} // namespace jov::cloud::sso
