#pragma once

#include "json/SsoJson.h"
#include "restUtils/ServiceSettings.h"
#include "sso/SSOTypes.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace jov::cloud {
class CCoreEventHandling;
class CQuorvaneCloudClient;
} // namespace jov::cloud

namespace jov::cloud::sso {

// The sign-on service's requests that need nobody signed on, through a
// client of its own that names the application ("x-client-id") but carries
// no session; and the support uploads to object storage.
class CSSOUnauthorizedTools
{
public:
    CSSOUnauthorizedTools(const char* credentials, CCoreEventHandling* sink);
    ~CSSOUnauthorizedTools();
    CSSOUnauthorizedTools(const CSSOUnauthorizedTools&) = delete;
    CSSOUnauthorizedTools& operator=(const CSSOUnauthorizedTools&) = delete;

    bool SignUp(const UserProfileInfo& profile, const std::u16string& password, const std::u16string& inviteToken,
                bool mailingFromBilling);
    bool SendActivationMail(const std::u16string& login);
    bool ResetPassword(const std::u16string& login);
    bool GetSystemLinks(SystemLinkMap& out);
    // Also measures the clock correction when the answer carries a time.
    bool Ping(std::int64_t* serverTime);
    // Asks the configured echo services in turn, through the proxy in use.
    std::string GetPublicAddress();
    void SetProxy(const char* proxy);
    bool GetSiteClientId(const std::u16string& uniqueName, std::u16string& out);

    // Support uploads: synchronous, any thread.
    bool UploadSupportFile(const std::u16string& firstFolder, const std::u16string& secondFolder,
                           const std::u16string& path, const std::u16string& userName);
    bool UploadFile(const std::u16string& path, const std::u16string& objectName);

    // The service's clock minus ours in microseconds; empty until measured.
    std::optional<std::int64_t> ClockCorrection() const;
    void SetClockCorrection(std::int64_t microseconds);
    // The local clock in milliseconds since 1970, corrected when measured
    // (a ping is tried first when not).
    std::int64_t RequestTimeMs();

    CQuorvaneCloudClient& Client() { return *m_client; }

    // Pieces of the support key, public for their checks.
    // A dotted-quad IPv4 address and nothing else.
    static bool IsDottedQuad(const std::string& text);
    // "<machine>_<user>_<file name>", each part only when known.
    static std::u16string SupportObjectName(const std::u16string& machineId, const std::u16string& userName,
                                            const std::u16string& path);
    // "/<first>/<second>/<year>/<month>/<random>_<name>" for the time t.
    static std::string SupportObjectKey(const std::u16string& firstFolder, const std::u16string& secondFolder,
                                        const std::u16string& objectName, std::int64_t timeMs);
    // "/upload/<name>" with the spaces of the name removed.
    static std::string UploadObjectKey(const std::u16string& objectName);
    // The first value of the 48-bit generator of lrand48 seeded as srand48
    // seeds it with the low 32 bits of t; state of its own, so uploads on
    // several threads do not disturb each other.
    static std::uint32_t FirstRandomOf(std::int64_t timeMs);

private:
    static constexpr std::int64_t Unmeasured = std::numeric_limits<std::int64_t>::min();

    bool PostLoginAction(const char* format, const std::u16string& login);
    bool SignAndPut(const StorageEndpoint& endpoint, const std::string& objectKey, const std::u16string& path,
                    std::int64_t timeMs);

    CCoreEventHandling* m_sink;
    std::unique_ptr<CQuorvaneCloudClient> m_client;
    std::atomic<std::int64_t> m_clockCorrection{Unmeasured};
    std::recursive_mutex m_mutex;
    std::unique_ptr<SystemLinkMap> m_links;
};

} // namespace jov::cloud::sso
