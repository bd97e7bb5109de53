#pragma once

#include "NotificationManager/RPCBase.h"
#include "sso/SSOTypes.h"

#include <cstdint>
#include <string>

namespace jov::cloud::sso {

// Signing on to the sign-on service and the requests around the session.
class ISSOAuthentication : public virtual IRPCBase
{
public:
    virtual bool LoginWithPassword(const std::u16string& userName, const std::u16string& password) = 0;
    virtual std::u16string GetRefreshToken() = 0;
    virtual bool LoginWithRefreshToken(const std::u16string& refreshToken) = 0;
    virtual bool RevokeTokens(const std::u16string& refreshToken) = 0;
    virtual void Logout() = 0;
    virtual SSOUserInfo GetUserInfo() = 0;
    // 0 no access token, 1 valid for more than 500 s, 2 expired or expiring.
    virtual int GetTokenState() = 0;
    virtual bool GetSystemLinks(SystemLinkMap& out) = 0;
    virtual bool Ping(std::int64_t* serverTime) = 0;
    virtual std::string GetCredentials() = 0;
    // Puts a file into the support storage under the two folders, naming
    // the computer and the signed-in user.
    virtual bool UploadSupportInfo(const std::u16string& firstFolder, const std::u16string& secondFolder,
                                   const std::u16string& path) = 0;
    // Puts a file into the upload storage under "/upload/" and the name.
    virtual bool UploadSupportFile(const std::u16string& path, const std::u16string& objectName) = 0;
    // The computer's public IPv4 address; empty when no echo service told.
    virtual std::string GetExternalIpAddress() = 0;
    virtual void SetProxy(const char* proxy) = 0;
    // The authorization code for the application; empty on failure.
    virtual std::u16string TransferToken(const std::u16string& applicationName) = 0;
};

// Profiles of sign-on users and the account operations.
class ISSOUserProfile : public virtual IRPCBase
{
public:
    virtual bool ResetPassword(const std::u16string& login) = 0;
    virtual bool SendActivationMail(const std::u16string& login) = 0;
    virtual bool SignUp(const UserProfileInfo& profile, const std::u16string& password,
                        const std::u16string& inviteToken, bool mailingFromBilling) = 0;
    virtual bool ChangePassword(const std::u16string& newPassword) = 0;
    virtual bool DeleteCurrentUser() = 0;
    virtual bool LoadUser(const std::u16string& key) = 0;
    virtual bool GetUser(const std::u16string& id, UserProfileInfo& out) = 0;
    virtual bool GetUserByName(const std::u16string& name, UserProfileInfo& out) = 0;
};

// The teams of the signed-in user.
class ITeams : public virtual IRPCBase
{
public:
    virtual TeamMap GetTeams(bool defaultOnly) = 0;
    virtual bool GetTeam(const std::u16string& id, TeamInfo& out) = 0;
};

class IQuorvaneOneAPI : public virtual ISSOAuthentication, public virtual ISSOUserProfile, public virtual ITeams
{
};

} // namespace jov::cloud::sso
