#include "sso/SSOConnection.h"

#include "restUtils/SecretText.h"

#include "json/SsoJson.h"
#include "jovsys/jov_logging.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/CurlLists.h"
#include "restUtils/RestText.h"
#include "sso/SSOCredentials.h"
#include "sso/SsoReply.h"

namespace jov::cloud::sso {

namespace {

constexpr const char* SsoFormType = "application/x-www-form-urlencoded";

std::string BaseAddressOf(const char* credentials)
{
    SSOCredentials read;
    if (credentials)
        SSOCredentials::Read(credentials, read);
    return read.baseAddress;
}

// The program's client credentials; a failed check when incomplete, and
// the request goes on with what was read.
SSOCredentials ReadConnectionCredentials(const std::string& text)
{
    SSOCredentials read;
    if (!SSOCredentials::Read(text, read))
        JOV_DBGCHK("");
    return read;
}

std::string ClientForm(const SSOCredentials& credentials)
{
    return "&client_id=" + PercentEncode(FromUtf8(credentials.clientId)) +
           "&client_secret=" + PercentEncode(FromUtf8(credentials.clientSecret));
}

} // namespace

SSOConnectionParts::SSOConnectionParts(const char* credentials, CCoreEventHandling* sink)
    : m_unauthorizedTools(credentials, sink), m_sessionRest(sink, BaseAddressOf(credentials), true)
{
}

CSSOConnection::CSSOConnection(CCoreEventHandling* sink, const char* credentials)
    : SSOConnectionParts(credentials, sink),
      CTeamsImpl(&m_sessionRest),
      CSSOUserProfile(&m_sessionRest, &m_unauthorizedTools),
      m_credentials(credentials ? credentials : "")
{
}

CSSOConnection::~CSSOConnection()
{
    Logout();
}

bool CSSOConnection::PostForm(const char* path, const std::string& body, json::Document* document)
{
    RestResponse response = m_sessionRest.Post(path, SsoFormType, body, SsoRequestTimeout(m_sessionRest));
    const bool accepted = document ? ParseSuccessReply(m_sessionRest, response, *document) : response.Succeeded();
    // The reply of a grant holds the tokens.
    ClearSecret(response.body);
    ClearSecret(response.text);
    return accepted;
}

bool CSSOConnection::SessionHeaders(const std::string& clientId, const TokenResponse& token, curl_slist*& headers)
{
    const std::string authorization =
        ToUtf8(token.tokenType.value_or(u"")) + " " + ToUtf8(token.accessToken.value_or(u""));
    if (AppendHeaderValue(headers, "x-client-id", clientId) &&
        AppendHeaderValue(headers, "Authorization", authorization))
        return true;
    FreeHeaders(headers);
    JOV_DBGCHK("a header value holds a line break");
    return false;
}

bool CSSOConnection::RequestGrant(const std::string& body, TokenResponse& token)
{
    json::Document document;
    if (!PostForm("/oauth2/token", body, &document))
        return false;
    if (!token.Read(document)) {
        JOV_DBGCHK("");
        return false;
    }
    return true;
}

bool CSSOConnection::AcceptGrant(const std::string& clientId, const TokenResponse& token, bool newUser,
                                 const std::u16string& refreshToken)
{
    curl_slist* headers = nullptr;
    if (!SessionHeaders(clientId, token, headers))
        return false;
    {
        std::lock_guard lock(m_sessionMutex);
        if (newUser) {
            m_user.id = token.userId.value_or(u"");
            m_user.firstName = token.userFirstName.value_or(u"");
            m_user.lastName = token.userLastName.value_or(u"");
            m_user.userName = token.userName.value_or(u"");
            m_refreshToken = refreshToken;
        }
        m_accessToken = token.accessToken.value_or(u"");
        m_idToken = token.idToken.value_or(u"");
        m_tokenType = token.tokenType.value_or(u"");
        m_expiry = static_cast<std::uint64_t>(CurrentTimeS() + token.expiresIn.value_or(0));
    }
    m_sessionRest.SetHeaders(headers, true);
    FreeHeaders(headers);
    return true;
}

bool CSSOConnection::LoginWithPassword(const std::u16string& userName, const std::u16string& password)
{
    if (GetTokenState() != 0)
        Logout();
    const SSOCredentials credentials = ReadConnectionCredentials(m_credentials);
    std::string body = "username=" + PercentEncode(userName) + "&password=" + PercentEncode(password) +
                       ClientForm(credentials) + "&scope=offline" + "&grant_type=password";
    TokenResponse token;
    const bool granted = RequestGrant(body, token);
    ClearSecret(body);
    if (!granted || !AcceptGrant(credentials.clientId, token, true, token.refreshToken.value_or(u"")))
        return false;
    SetTeams(token.teams.value_or(std::vector<TeamJson>{}));
    return true;
}

std::u16string CSSOConnection::GetRefreshToken()
{
    std::lock_guard lock(m_sessionMutex);
    return m_refreshToken;
}

bool CSSOConnection::LoginWithRefreshToken(const std::u16string& refreshToken)
{
    const std::u16string stored = GetRefreshToken();
    const bool existing = !stored.empty() && stored == refreshToken;
    if (existing) {
        std::lock_guard lock(m_sessionMutex);
        if (static_cast<std::uint64_t>(CurrentTimeS() + 500) < m_expiry)
            return true;
    } else {
        Logout();
    }
    const SSOCredentials credentials = ReadConnectionCredentials(m_credentials);
    std::string body = "refresh_token=" + PercentEncode(refreshToken) + ClientForm(credentials) +
                       "&grant_type=refresh_token";
    m_sessionRest.SetHeaders(nullptr, false);
    TokenResponse token;
    const bool granted = RequestGrant(body, token);
    ClearSecret(body);
    return granted && AcceptGrant(credentials.clientId, token, !existing, refreshToken);
}

bool CSSOConnection::RevokeTokens(const std::u16string& refreshToken)
{
    if (!PostForm("/oauth2/revoke", "token=" + PercentEncode(refreshToken) + "&token_type=refresh_token", nullptr))
        return false;
    std::u16string accessToken;
    {
        std::lock_guard lock(m_sessionMutex);
        if (refreshToken != m_refreshToken)
            return true;
        accessToken = m_accessToken;
    }
    if (GetTokenState() == 1 &&
        !PostForm("/oauth2/revoke", "token=" + PercentEncode(accessToken) + "&token_type=access_token", nullptr))
        return false;
    Logout();
    return true;
}

void CSSOConnection::Logout()
{
    ClearCache();
    m_sessionRest.SetHeaders(nullptr, false);
    std::lock_guard lock(m_sessionMutex);
    m_user = SSOUserInfo{};
    ClearSecret(m_accessToken);
    ClearSecret(m_idToken);
    m_tokenType.clear();
    ClearSecret(m_refreshToken);
    m_expiry = 0;
}

SSOUserInfo CSSOConnection::GetUserInfo()
{
    std::lock_guard lock(m_sessionMutex);
    return m_user;
}

int CSSOConnection::GetTokenState()
{
    std::lock_guard lock(m_sessionMutex);
    if (m_accessToken.empty())
        return 0;
    return static_cast<std::uint64_t>(CurrentTimeS() + 500) < m_expiry ? 1 : 2;
}

bool CSSOConnection::GetSystemLinks(SystemLinkMap& out)
{
    return m_unauthorizedTools.GetSystemLinks(out);
}

bool CSSOConnection::Ping(std::int64_t* serverTime)
{
    return m_unauthorizedTools.Ping(serverTime);
}

std::string CSSOConnection::GetCredentials()
{
    return m_credentials;
}

bool CSSOConnection::UploadSupportInfo(const std::u16string& firstFolder, const std::u16string& secondFolder,
                                       const std::u16string& path)
{
    return m_unauthorizedTools.UploadSupportFile(firstFolder, secondFolder, path, GetUserInfo().userName);
}

bool CSSOConnection::UploadSupportFile(const std::u16string& path, const std::u16string& objectName)
{
    return m_unauthorizedTools.UploadFile(path, objectName);
}

std::string CSSOConnection::GetExternalIpAddress()
{
    return m_unauthorizedTools.GetPublicAddress();
}

void CSSOConnection::SetProxy(const char* proxy)
{
    m_unauthorizedTools.SetProxy(proxy);
    m_sessionRest.SetProxy(proxy);
}

std::u16string CSSOConnection::TransferToken(const std::u16string& applicationName)
{
    std::u16string clientId;
    if (!m_unauthorizedTools.GetSiteClientId(applicationName, clientId))
        return {};
    json::Document document;
    if (!PostForm("/oauth2/tokentransfer", "transfer_client_id=" + PercentEncode(clientId), &document))
        return {};
    TransferResponse transfer;
    if (!transfer.Read(document) || !transfer.authorizationCode)
        return {};
    std::lock_guard lock(m_sessionMutex);
    return *transfer.authorizationCode;
}

} // namespace jov::cloud::sso
