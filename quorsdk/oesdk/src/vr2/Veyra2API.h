#pragma once

#include "NotificationManager/RPCAsyncQueue.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "vr2/IVeyra2API.h"
#include "vr2/LoginProcState.h"
#include "vr2/VR2Connection.h"
#include "vr2/VR2RestClientImpl.h"
#include "vr2/VR2UnauthorizedTools.h"
#include "vr2/Veyra2Login.h"
#include "vr2/Veyra2Owner.h"
#include "vr2/Veyra2Sites.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace jov::cloud::vr2 {

// The site-service connection: its state, the session with its tokens, the
// accounts, owners, sites and discovery, and the site service's main REST
// client. The event hub and the command queue belong to the object that
// holds the connection and outlive it.
class CVeyra2API : public virtual IVeyra2API,
                   public RestClientHelper<CVR2Connection, VR2RestClientImpl>,
                   public CVeyra2Login,
                   public CVeyra2Owner,
                   public CVeyra2Sites,
                   public CVR2UnauthorizedTools
{
public:
    using MainClient = RestClientHelper<CVR2Connection, VR2RestClientImpl>;
    // Seconds since 1970-01-01 UTC.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t TeamTokenMarginSeconds = 3600;

    CVeyra2API(CVR2Connection& hub, CRPCAsyncQueue& queue, const char* apiAddress, const char* webAddress,
               const char* supportPageAddress);
    ~CVeyra2API() override;

    // IVeyra2API
    bool IsConnected() override;
    bool IsBusy() override;
    ConnectionState GetConnectionState() override;
    bool Disconnect() override;
    std::uint32_t DisconnectAsync(std::uint64_t context, bool urgent) override;
    std::u16string GetUserName() override;
    std::u16string GetOwnerId() override;
    bool SetSite(const std::u16string& siteId) override;
    std::uint32_t SetSiteAsync(std::u16string siteId, std::uint64_t context, bool urgent) override;
    bool SetAccount(const std::u16string& accountId) override;
    std::uint32_t SetAccountAsync(const std::u16string& accountId, std::uint64_t context, bool urgent) override;
    bool RequestServiceToken(const std::u16string& credential, const std::u16string& scope) override;

    // IJwtRefresher
    bool RefreshJwt(std::u16string* token = nullptr) override;
    std::u16string GetJwt() override;

    // The sites part's accessors.
    sso::SSOUserInfo GetSsoUserInfo() override;

    // The address rule of the site service: absolute "https://" addresses
    // only to the API host and its regional hosts, "/" paths on the API
    // address, "ap/", "eu/" and "us/" paths on the regional hosts; anything
    // else is refused with an error entry and sent nowhere.
    std::string MakeServiceUrl(const std::string& path) override;

    bool ExchangeTransferCode(const std::u16string& code);
    bool CompleteSignOn(std::uint32_t commandNumber, const sso::TeamMap& teams);
    bool RequestTeamJwt(const std::string& teamId, std::u16string& token);
    bool StoreTeamJwt(const std::string& teamId, const std::u16string& token);
    // Forgets the session: user, owner, tokens, accounts, sites and the
    // main client's session.
    void ResetSession();

    CVR2Connection& Hub() { return m_hub; }
    CRPCAsyncQueue& Queue() { return m_queue; }
    RestClientBase& SiteClient() { return *this; }
    CQuorvaneCloudClient& AccountClient() { return *m_accountClient; }
    void SetClock(Clock clock);
    std::int64_t NowSeconds();
    // The expiry of the held team token, seconds since 1970; 0 when none.
    std::int64_t TeamJwtExpiry();
    // Held by a disconnection while it stops the parts' threads.
    std::recursive_mutex& ConnectionLock() { return m_lock; }

protected:
    LoginProcState<CVR2EventHandling>& LoginState() { return m_loginState; }
    void SetUserName(const std::u16string& name);

private:
    // Sets the main client's session headers to the team token; false for a
    // token that would break its header line.
    bool InstallTeamHeaders(const std::u16string& token);
    void ReportRefusedAddress(const std::string& url);

    CVR2Connection& m_hub;
    CRPCAsyncQueue& m_queue;
    std::unique_ptr<CQuorvaneCloudClient> m_accountClient;
    std::recursive_mutex m_lock;
    LoginProcState<CVR2EventHandling> m_loginState;
    std::u16string m_userName;
    std::u16string m_ownerId;
    std::u16string m_serviceToken;
    std::u16string m_teamJwt;
    std::string m_teamId;
    std::int64_t m_teamJwtExpiry = 0;
    Clock m_clock;
};

} // namespace jov::cloud::vr2
