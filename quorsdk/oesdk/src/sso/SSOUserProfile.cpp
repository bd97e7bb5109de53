#include "sso/SSOUserProfile.h"

#include "json/JsonText.h"
#include "json/SsoJson.h"
#include "jovsys/jov_logging.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestClientBase.h"
#include "sso/SSOUnauthorizedTools.h"
#include "sso/SsoReply.h"

namespace jov::cloud::sso {

namespace {

UserProfileInfo ProfileFromRecord(const UserProfileJson& record)
{
    if (!record.id || !record.username)
        JOV_THROW_ERROR("user profile without id or user name");
    UserProfileInfo profile;
    profile.id = *record.id;
    profile.firstName = record.firstname.value_or(u"");
    profile.lastName = record.lastname.value_or(u"");
    profile.userName = *record.username;
    if (record.createdDate && !record.createdDate->empty())
        profile.createdTime = ParseIsoTimeMs(*record.createdDate);
    profile.billingCity = record.billingcity.value_or(u"");
    profile.billingCountry = record.billingcountry.value_or(u"");
    profile.billingPostalCode = record.billingpostalcode.value_or(u"");
    profile.billingState = record.billingstate.value_or(u"");
    profile.billingStreet = record.billingstreet.value_or(u"");
    profile.companyName = record.companyname.value_or(u"");
    profile.email = record.email.value_or(u"");
    profile.fax = record.fax.value_or(u"");
    profile.language = record.language.value_or(u"");
    profile.mailingCity = record.mailingcity.value_or(u"");
    profile.mailingCountry = record.mailingcountry.value_or(u"");
    profile.mailingPostalCode = record.mailingpostalcode.value_or(u"");
    profile.mailingState = record.mailingstate.value_or(u"");
    profile.mailingStreet = record.mailingstreet.value_or(u"");
    profile.mobilePhone = record.mobilephone.value_or(u"");
    profile.phone = record.phone.value_or(u"");
    profile.photoUrl = record.userPhotoUrl.value_or(u"");
    profile.thumbnailUrl = record.userThumbnailUrl.value_or(u"");
    profile.currency = record.currency.value_or(u"");
    return profile;
}

} // namespace

CSSOUserProfile::CSSOUserProfile(RestClientBase* sessionClient, CSSOUnauthorizedTools* tools)
    : m_sessionClient(sessionClient), m_tools(tools)
{
}

CSSOUserProfile::~CSSOUserProfile()
{
    ClearCache();
}

bool CSSOUserProfile::ResetPassword(const std::u16string& login)
{
    return m_tools && m_tools->ResetPassword(login);
}

bool CSSOUserProfile::SendActivationMail(const std::u16string& login)
{
    return m_tools && m_tools->SendActivationMail(login);
}

bool CSSOUserProfile::SignUp(const UserProfileInfo& profile, const std::u16string& password,
                             const std::u16string& inviteToken, bool mailingFromBilling)
{
    return m_tools && m_tools->SignUp(profile, password, inviteToken, mailingFromBilling);
}

bool CSSOUserProfile::ChangePassword(const std::u16string& newPassword)
{
    const RestResponse current = m_sessionClient->Get("/v1/users/current", SsoRequestTimeout(*m_sessionClient));
    json::Document document;
    UserProfileJson record;
    if (!ParseSuccessReply(*m_sessionClient, current, document) || !record.Read(document) || !record.id) {
        JOV_DBGCHK("");
        return false;
    }
    UserJson user;
    user.password = newPassword;
    json::Document body;
    body.SetObject();
    std::string text;
    if (!WriteUser(user, body, body) || !json::WriteJsonText(body, text))
        return false;
    const RestResponse response =
        m_sessionClient->Put("/v1/users/" + PercentEncode(*record.id), "application/json;charset=UTF-8", text);
    json::Document reply;
    return ParseSuccessReply(*m_sessionClient, response, reply);
}

bool CSSOUserProfile::DeleteCurrentUser()
{
    return m_sessionClient->Delete("/v1/users/current?force=true", SsoRequestTimeout(*m_sessionClient)).status == 204;
}

bool CSSOUserProfile::LoadUser(const std::u16string& key)
{
    const RestResponse response = m_sessionClient->Get("/v1/users/" + PercentEncode(key), SsoRequestTimeout(*m_sessionClient));
    json::Document document;
    if (!ParseSuccessReply(*m_sessionClient, response, document))
        return false;
    UserProfileJson record;
    if (!record.Read(document)) {
        JOV_DBGCHK("");
        return false;
    }
    UserProfileInfo profile = ProfileFromRecord(record);
    std::lock_guard lock(m_mutex);
    m_idsByName[profile.userName] = profile.id;
    m_profiles[profile.id] = std::move(profile);
    return true;
}

bool CSSOUserProfile::GetUser(const std::u16string& id, UserProfileInfo& out)
{
    std::lock_guard lock(m_mutex);
    return CopyCachedEntry(m_profiles, id, out);
}

bool CSSOUserProfile::GetUserByName(const std::u16string& name, UserProfileInfo& out)
{
    std::lock_guard lock(m_mutex);
    const auto id = m_idsByName.find(name);
    return id != m_idsByName.end() && CopyCachedEntry(m_profiles, id->second, out);
}

void CSSOUserProfile::ClearCache()
{
    std::map<std::u16string, UserProfileInfo> released;
    std::lock_guard lock(m_mutex);
    released.swap(m_profiles);
}

} // namespace jov::cloud::sso
