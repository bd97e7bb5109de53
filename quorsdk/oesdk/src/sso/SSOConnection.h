#pragma once

#include "restUtils/QuorvaneCloudClient.h"
#include "sso/SSOInterfaces.h"
#include "sso/SSOUnauthorizedTools.h"
#include "sso/SSOUserProfile.h"
#include "sso/TeamsImpl.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace jov::cloud::sso {

// The parts a connection builds before its interfaces: the requests without
// a session and the session's own client.
struct SSOConnectionParts
{
    SSOConnectionParts(const char* credentials, CCoreEventHandling* sink);

    CSSOUnauthorizedTools m_unauthorizedTools;
    CQuorvaneCloudClient m_sessionRest;
};

// Signs a user on to the sign-on service with OAuth2 and keeps the session:
// tokens, expiry and the user. A successful sign-on sets the session headers
// of its client, so the teams and profile parts ask as that user.
class CSSOConnection : private SSOConnectionParts,
                       public IQuorvaneOneAPI,
                       public CTeamsImpl,
                       public CSSOUserProfile
{
public:
    // `credentials`: base64 of the service address, client id and client
    // secret, each of the first two ended by CR LF.
    CSSOConnection(CCoreEventHandling* sink, const char* credentials);
    ~CSSOConnection() override;

    bool LoginWithPassword(const std::u16string& userName, const std::u16string& password) override;
    std::u16string GetRefreshToken() override;
    bool LoginWithRefreshToken(const std::u16string& refreshToken) override;
    bool RevokeTokens(const std::u16string& refreshToken) override;
    void Logout() override;
    SSOUserInfo GetUserInfo() override;
    int GetTokenState() override;
    bool GetSystemLinks(SystemLinkMap& out) override;
    bool Ping(std::int64_t* serverTime) override;
    std::string GetCredentials() override;
    bool UploadSupportInfo(const std::u16string& firstFolder, const std::u16string& secondFolder,
                           const std::u16string& path) override;
    bool UploadSupportFile(const std::u16string& path, const std::u16string& objectName) override;
    std::string GetExternalIpAddress() override;
    void SetProxy(const char* proxy) override;
    std::u16string TransferToken(const std::u16string& applicationName) override;

    CSSOUnauthorizedTools& Tools() { return m_unauthorizedTools; }
    CQuorvaneCloudClient& Client() { return m_sessionRest; }

private:
    // Posts a form to the token service; true when the answer succeeded
    // and parsed as JSON into `document` (when given).
    bool PostForm(const char* path, const std::string& body, json::Document* document);
    // Sends a grant and reads its answer; false, with a failed check when it
    // is no object, when it cannot be used.
    bool RequestGrant(const std::string& body, TokenResponse& token);
    // Stores the tokens (and for a new user the user and the refresh token)
    // and sets the session headers; false when a header value would break
    // its line, leaving everything as it was.
    bool AcceptGrant(const std::string& clientId, const TokenResponse& token, bool newUser,
                     const std::u16string& refreshToken);
    // The two session header lines; false when a value would break its line.
    static bool SessionHeaders(const std::string& clientId, const TokenResponse& token, curl_slist*& headers);

    const std::string m_credentials;
    std::mutex m_sessionMutex;
    std::u16string m_accessToken;
    std::u16string m_idToken;
    std::u16string m_tokenType;
    std::u16string m_refreshToken;
    std::uint64_t m_expiry = 0;
    SSOUserInfo m_user;
};

} // namespace jov::cloud::sso
