#include "vr2/Veyra2API.h"

#include "restUtils/SecretText.h"

#include "json/JsonText.h"
#include "json/SiteServiceJson.h"
#include "json/SsoJson.h"
#include "jovsys/jov_logging.h"
#include "jovtext/jov_base64.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/CurlLists.h"
#include "restUtils/RestText.h"
#include "sso/SsoReply.h"

#include <algorithm>
#include <cctype>

namespace jov::cloud::vr2 {

namespace {

constexpr long SessionRequestSeconds = 60;
constexpr const char* JsonContentType = "application/json;charset=UTF-8";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The host and port of an "https://" address; false for any other address
// and for one that names a user.
bool SplitHttpsAuthority(const std::string& url, std::string& host, std::string& port)
{
    if (!StartsWith(LowerAscii(url.substr(0, 8)), "https://"))
        return false;
    const std::size_t end = url.find_first_of("/?#", 8);
    const std::string authority = url.substr(8, end == std::string::npos ? std::string::npos : end - 8);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return false;
    const std::size_t colon = authority.rfind(':');
    host = LowerAscii(authority.substr(0, colon));
    port = colon == std::string::npos ? std::string() : authority.substr(colon + 1);
    return !host.empty();
}

bool IsRegionCode(const std::string& code)
{
    return code == "ap" || code == "eu" || code == "us";
}

// The base64 or base64url text without its padding, decoded.
bool DecodeTokenSegment(std::string segment, std::vector<std::uint8_t>& bytes)
{
    for (char& c : segment) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
    while (segment.size() % 4 != 0)
        segment.push_back('=');
    return jov::base64Decode(segment.c_str(), bytes);
}

// The team token's header lines of the main client.
bool TeamHeaderLines(const std::u16string& token, curl_slist*& headers)
{
    AppendHeader(headers, "Content-Type: application/json");
    if (AppendHeaderValue(headers, "X-Quorvane-Auth", ToUtf8(token)))
        return true;
    FreeHeaders(headers);
    return false;
}

// POSTs a wire record as JSON; true when the reply succeeded and parsed.
template <class Record>
bool PostJsonRecord(RestClientBase& client, const std::string& path, const Record& record, json::Document& reply)
{
    json::Document body;
    body.SetObject();
    record.Write(body, body);
    return sso::ParseSuccessReply(client, client.Post(path, JsonContentType, json::ToJsonText(body), SessionRequestSeconds),
                                  reply);
}

} // namespace

CVeyra2API::CVeyra2API(CVR2Connection& hub, CRPCAsyncQueue& queue, const char* apiAddress, const char* webAddress,
                       const char* supportPageAddress)
    : MainClient(&hub, apiAddress ? apiAddress : "", &queue, &hub),
      CVeyra2Login(nullptr),
      CVeyra2Owner(this),
      CVeyra2Sites(apiAddress ? apiAddress : "", supportPageAddress ? supportPageAddress : "", this),
      m_hub(hub),
      m_queue(queue),
      m_accountClient(std::make_unique<CQuorvaneCloudClient>(&hub, webAddress ? webAddress : "", true)),
      m_loginState(&hub, &queue)
{
    MakeToolsClient(&hub, apiAddress ? apiAddress : "");
    SetAccountClient(m_accountClient.get());
}

CVeyra2API::~CVeyra2API()
{
    // The site threads use the session: they end before it goes.
    StopSiteThreads();
}

void CVeyra2API::SetClock(Clock clock)
{
    std::lock_guard lock(m_lock);
    m_clock = std::move(clock);
}

std::int64_t CVeyra2API::NowSeconds()
{
    return m_clock ? m_clock() : CurrentTimeS();
}

std::int64_t CVeyra2API::TeamJwtExpiry()
{
    std::lock_guard lock(m_lock);
    return m_teamJwtExpiry;
}

// State.

bool CVeyra2API::IsConnected()
{
    return m_hub.IsConnectedState();
}

bool CVeyra2API::IsBusy()
{
    return m_loginState.IsBusy();
}

ConnectionState CVeyra2API::GetConnectionState()
{
    return m_hub.GetConnectionState();
}

std::u16string CVeyra2API::GetUserName()
{
    std::lock_guard lock(m_lock);
    return IsConnected() ? m_userName : std::u16string();
}

void CVeyra2API::SetUserName(const std::u16string& name)
{
    std::lock_guard lock(m_lock);
    m_userName = name;
}

std::u16string CVeyra2API::GetOwnerId()
{
    std::lock_guard lock(m_lock);
    return m_ownerId;
}

sso::SSOUserInfo CVeyra2API::GetSsoUserInfo()
{
    std::lock_guard lock(m_lock);
    return {};
}

// Addresses.

void CVeyra2API::ReportRefusedAddress(const std::string& url)
{
    const std::string shown = MaskUrlSecrets(url);
    m_hub.Log(2, "refused a request outside the site service: %s", shown.c_str());
    RPCErrorInfo entry;
    entry.kind = static_cast<std::int32_t>(RestErrorKind::Transport);
    entry.message = u"The address is not one of the site service; the request was not sent.";
    entry.source = FromUtf8(shown);
    entry.code = CURLE_URL_MALFORMAT;
    entry.commandNumber = m_queue.GetRunningCommand();
    m_hub.AddError(entry);
}

std::string CVeyra2API::MakeServiceUrl(const std::string& path)
{
    const std::string& base = BaseAddress();
    if (path.size() > 7 && (StartsWith(LowerAscii(path.substr(0, 7)), "http://") ||
                            StartsWith(LowerAscii(path.substr(0, 8)), "https://"))) {
        // An address from a reply goes out with the session's token: only
        // to the service's own hosts.
        std::string host;
        std::string port;
        std::string baseHost;
        std::string basePort;
        if (SplitHttpsAuthority(path, host, port) && SplitHttpsAuthority(base, baseHost, basePort) &&
            (port.empty() || port == "443" || port == basePort)) {
            const bool regional = host.size() == baseHost.size() + 3 && host.compare(3, std::string::npos, baseHost) == 0 &&
                                  host[2] == '-' && IsRegionCode(host.substr(0, 2));
            if (host == baseHost || regional)
                return path;
        }
        ReportRefusedAddress(path);
        return {};
    }
    if (path.empty() || path.front() == '/')
        return base + path;
    const std::size_t slash = path.find('/');
    if (base.find("https://") != std::string::npos && slash != std::string::npos) {
        const std::string region = path.substr(0, slash);
        if (!IsRegionCode(region)) {
            ReportRefusedAddress(path);
            return {};
        }
        std::string url = base.substr(0, 8) + region + "-" + base.substr(std::min<std::size_t>(8, base.size())) + ":443";
        if (slash + 1 < path.size())
            url += path.substr(slash);
        return url;
    }
    return base + path;
}

// Sign-on.

bool CVeyra2API::ExchangeTransferCode(const std::u16string& code)
{
    CodeGrantJson grant;
    grant.grantType = FromUtf8(GetServiceSettings().transferGrantType);
    grant.code = code;
    json::Document document;
    if (!PostJsonRecord(*m_accountClient, "/v1/oauth/transfer/access_token", grant, document))
        return false;
    AccessTokenJson token;
    token.Read(document);
    if (!token.accessToken) {
        // Reported as a failed sign-on, not left half done.
        JOV_DBGCHK("the code exchange answered no \"access_token\"");
        return false;
    }
    std::lock_guard lock(m_lock);
    m_serviceToken = *token.accessToken;
    return true;
}

bool CVeyra2API::CompleteSignOn(std::uint32_t commandNumber, const sso::TeamMap& teams)
{
    boost::this_thread::interruption_point();
    std::lock_guard lock(m_lock);
    m_hub.SetState(ConnectionState::ReceivingData);
    if (SetAccounts(teams)) {
        m_hub.SetState(ConnectionState::LoginSucceeded);
        return true;
    }
    ClearSessionHeaders();
    ResetSession();
    m_hub.SetState(ConnectionState::LoginFailed, commandNumber);
    return false;
}

void CVeyra2API::ResetSession()
{
    {
        std::lock_guard lock(m_lock);
        m_userName.clear();
        m_ownerId.clear();
        ClearSecret(m_serviceToken);
        // The team token goes with the session: a later session must not
        // send it on.
        ClearSecret(m_teamJwt);
        m_teamId.clear();
        m_teamJwtExpiry = 0;
    }
    ClearAccounts();
    ForgetSites();
    ResetSiteState();
    SetCurrentSiteId({});
    SetHeaders(nullptr, false);
}

bool CVeyra2API::Disconnect()
{
    std::lock_guard lock(m_lock);
    if (!IsConnected())
        return true;
    StopLiveView();
    UnsubscribeLiveModel();
    StopLongTermReport();
    ClearSessionHeaders();
    m_hub.ClearErrors();
    m_queue.CancelAll();
    LogRequestStatistics();
    ResetSession();
    m_hub.SetState(ConnectionState::Disconnected);
    return true;
}

std::uint32_t CVeyra2API::DisconnectAsync(std::uint64_t context, bool urgent)
{
    auto* command = new details::Async0ArgCaller<IVeyra2API>(this, &IVeyra2API::Disconnect);
    return m_queue.Enqueue(command, context, urgent);
}

std::uint32_t CVeyra2API::SetSiteAsync(std::u16string siteId, std::uint64_t context, bool urgent)
{
    auto* command =
        new details::Async1ArgCaller<IVeyra2API, const std::u16string&>(this, &IVeyra2API::SetSite, std::move(siteId));
    return m_queue.Enqueue(command, context, urgent);
}

std::uint32_t CVeyra2API::SetAccountAsync(const std::u16string& accountId, std::uint64_t context, bool urgent)
{
    auto* command =
        new details::Async1ArgCaller<IVeyra2API, const std::u16string&>(this, &IVeyra2API::SetAccount, accountId);
    return m_queue.Enqueue(command, context, urgent);
}

// Account, team token and site.

bool CVeyra2API::InstallTeamHeaders(const std::u16string& token)
{
    curl_slist* headers = nullptr;
    if (!TeamHeaderLines(token, headers))
        return false;
    SetHeaders(headers, true);
    FreeHeaders(headers);
    return true;
}

bool CVeyra2API::SetAccount(const std::u16string& accountId)
{
    const Account account = GetAccount(accountId);
    std::u16string token;
    bool selected = !account.id.empty();
    if (selected) {
        m_hub.SetState(ConnectionState::AccessingCompanyAccount);
        selected = RequestTeamJwt(ToUtf8(account.id), token);
    }
    if (selected) {
        StoreTeamJwt(ToUtf8(account.id), token);
        selected = InstallTeamHeaders(token);
    }
    if (!selected) {
        SetCurrentAccount(Account{});
        ForgetSites();
        m_hub.SetState(ConnectionState::NoCompanyAccount);
        return false;
    }
    if (GetCurrentAccount().id != account.id) {
        SetCurrentAccount(account);
        ForgetSites();
    }
    LoadOwnerSites(GetOwnerId());
    m_hub.SetState(ConnectionState::CompanyAccountConnected);
    return true;
}

bool CVeyra2API::RequestTeamJwt(const std::string& teamId, std::u16string& token)
{
    AccessTokenJson access;
    {
        std::lock_guard lock(m_lock);
        access.accessToken = m_serviceToken;
    }
    json::Document document;
    if (!PostJsonRecord(*m_accountClient, "/v1/teams/" + PercentEncode(FromUtf8(teamId)) + "/jwt", access, document))
        return false;
    TeamTokenJson team;
    team.Read(document);
    if (!team.ownerUuid || team.jwt.empty())
        return false;
    token = team.jwt.front();
    if (team.ownerUuid->empty() || token.empty())
        return false;
    std::lock_guard lock(m_lock);
    m_ownerId = *team.ownerUuid;
    return true;
}

bool CVeyra2API::StoreTeamJwt(const std::string& teamId, const std::u16string& token)
{
    const std::string text = ToUtf8(token);
    const std::size_t first = text.find('.');
    if (first == std::string::npos)
        return false;
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string::npos)
        return false;
    std::vector<std::uint8_t> claimsBytes;
    if (!DecodeTokenSegment(text.substr(first + 1, second - first - 1), claimsBytes))
        return false;
    json::Document document;
    if (json::ParseJsonText(document, std::string_view(reinterpret_cast<const char*>(claimsBytes.data()),
                                                       claimsBytes.size()))
            .IsError())
        return false;
    TokenClaimsJson claims;
    if (!claims.Read(document))
        return false;
    std::lock_guard lock(m_lock);
    m_teamJwt = token;
    m_teamJwtExpiry = claims.exp.value_or(0);
    m_teamId = teamId;
    return true;
}

bool CVeyra2API::RefreshJwt(std::u16string* token)
{
    std::string teamId;
    {
        std::lock_guard lock(m_lock);
        if (m_teamId.empty() || m_teamJwtExpiry == 0)
            return false;
        if (NowSeconds() + TeamTokenMarginSeconds < m_teamJwtExpiry) {
            if (token)
                *token = m_teamJwt;
            return true;
        }
        teamId = m_teamId;
    }
    std::u16string renewed;
    if (!RequestTeamJwt(teamId, renewed))
        return false;
    StoreTeamJwt(teamId, renewed);
    if (token)
        *token = renewed;
    return InstallTeamHeaders(renewed);
}

std::u16string CVeyra2API::GetJwt()
{
    std::lock_guard lock(m_lock);
    return m_teamJwt;
}

bool CVeyra2API::SetSite(const std::u16string& siteId)
{
    const SiteInfo site = static_cast<IVeyra2Sites*>(this)->GetSite(siteId);
    if (siteId.empty() || site.identifier != siteId) {
        m_hub.SetState(ConnectionState::CompanyAccountConnected);
        return false;
    }
    m_hub.SetState(ConnectionState::RegisteringOnSite);
    SetCurrentSiteId(siteId);
    ResetSiteState();
    static_cast<IVeyra2Sites*>(this)->LoadSiteRecord();
    m_hub.SetState(ConnectionState::RegisteredOnSite);
    static_cast<IVeyra2Sites*>(this)->SubscribeLiveModel();
    return true;
}

// Service token.

bool CVeyra2API::RequestServiceToken(const std::u16string& credential, const std::u16string& scope)
{
    if (IsConnected())
        static_cast<IVeyra2API*>(this)->Disconnect();
    const std::string body = "grant_type=client_credentials&scope=" + PercentEncode(scope);
    curl_slist* basic = nullptr;
    if (!AppendHeaderValue(basic, "Authorization", "Basic " + ToUtf8(credential)))
        return false;
    SetHeaders(basic, true);
    FreeHeaders(basic);
    const RestResponse response =
        Post("/oauth/v1/token", "application/x-www-form-urlencoded", body, SessionRequestSeconds);
    json::Document document;
    const bool parsed = sso::ParseSuccessReply(*this, response, document);
    if (parsed && !document.IsObject())
        JOV_DBGCHK("the service token answer is no object");
    ServiceTokenResponse grant;
    curl_slist* headers = nullptr;
    if (!parsed || !document.IsObject() || !grant.Read(document) ||
        !AppendHeaderValue(headers, "Authorization",
                           ToUtf8(grant.tokenType.value_or(u"")) + " " + ToUtf8(grant.accessToken.value_or(u"")))) {
        // The client's secret does not stay in the session.
        SetHeaders(nullptr, false);
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        m_serviceToken = grant.accessToken.value_or(u"");
        m_userName = grant.scope.value_or(u"");
        m_teamJwtExpiry = NowSeconds() + grant.expiresIn.value_or(0);
    }
    SetHeaders(headers, true);
    FreeHeaders(headers);
    return true;
}

} // namespace jov::cloud::vr2
