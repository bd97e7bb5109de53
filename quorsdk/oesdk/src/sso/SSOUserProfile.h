#pragma once

#include "sso/SSOInterfaces.h"

#include <map>
#include <mutex>

namespace jov::cloud {
class RestClientBase;
}

namespace jov::cloud::sso {

class CSSOUnauthorizedTools;

// Profiles of sign-on users, loaded through the session's client and kept
// by id and by user name; the operations without a session go through the
// unauthorized tools.
class CSSOUserProfile : public virtual ISSOUserProfile
{
public:
    CSSOUserProfile(RestClientBase* sessionClient, CSSOUnauthorizedTools* tools);
    ~CSSOUserProfile() override;

    bool ResetPassword(const std::u16string& login) override;
    bool SendActivationMail(const std::u16string& login) override;
    bool SignUp(const UserProfileInfo& profile, const std::u16string& password, const std::u16string& inviteToken,
                bool mailingFromBilling) override;
    bool ChangePassword(const std::u16string& newPassword) override;
    bool DeleteCurrentUser() override;
    // Throws the SDK's error when the profile lacks its id or user name.
    bool LoadUser(const std::u16string& key) override;
    bool GetUser(const std::u16string& id, UserProfileInfo& out) override;
    bool GetUserByName(const std::u16string& name, UserProfileInfo& out) override;

    // Forgets the profiles; the name index stays.
    void ClearCache();

private:
    RestClientBase* m_sessionClient;
    CSSOUnauthorizedTools* m_tools;
    std::recursive_mutex m_mutex;
    std::map<std::u16string, UserProfileInfo> m_profiles;
    std::map<std::u16string, std::u16string> m_idsByName;
};

} // namespace jov::cloud::sso
