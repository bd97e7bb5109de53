/*
 * Reads account, team, token and site replies into records and writes a user record out. Each
 * record's Read refuses a value that isn't an object, returning false with the fields untouched,
 * and otherwise returns true whatever members it finds. The two wide user records are driven by
 * tables that pair a JSON key with a field, so one loop covers all their texts, while the other
 * records name their members one by one. The list functions pass on the result of GetRecordList
 * instead.
 */
#include "json/SsoJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

#include <string_view>
#include <utility>

namespace jov::cloud::sso {

using namespace jov::cloud::json;

namespace {

// Pairs a JSON key with a pointer to an optional text field of Record. The key is only a view, so
// it must refer to characters that outlive the table, as string literals do.
template <class Record>
using SsoTextMember = std::pair<std::u16string_view, OptionalText Record::*>;

// The keys mix styles, such as `firstname` beside `createdDate`, so copy them exactly. A text
// field added to the record is read only once it has an entry here; the compiler won't report a
// forgotten one.
const SsoTextMember<UserProfileJson> UserProfileMembers[] = {
    {u"billingcity", &UserProfileJson::billingcity},
    {u"billingcountry", &UserProfileJson::billingcountry},
    {u"billingpostalcode", &UserProfileJson::billingpostalcode},
    {u"billingstate", &UserProfileJson::billingstate},
    {u"billingstreet", &UserProfileJson::billingstreet},
    {u"companyname", &UserProfileJson::companyname},
    {u"createdDate", &UserProfileJson::createdDate},
    {u"currency", &UserProfileJson::currency},
    {u"email", &UserProfileJson::email},
    {u"fax", &UserProfileJson::fax},
    {u"firstname", &UserProfileJson::firstname},
    {u"id", &UserProfileJson::id},
    {u"language", &UserProfileJson::language},
    {u"lastname", &UserProfileJson::lastname},
    {u"mailingcity", &UserProfileJson::mailingcity},
    {u"mailingcountry", &UserProfileJson::mailingcountry},
    {u"mailingpostalcode", &UserProfileJson::mailingpostalcode},
    {u"mailingstate", &UserProfileJson::mailingstate},
    {u"mailingstreet", &UserProfileJson::mailingstreet},
    {u"mobilephone", &UserProfileJson::mobilephone},
    {u"phone", &UserProfileJson::phone},
    {u"userPhotoUrl", &UserProfileJson::userPhotoUrl},
    {u"userThumbnailUrl", &UserProfileJson::userThumbnailUrl},
    {u"username", &UserProfileJson::username},
};

// Not the same set as the profile table: this one adds `inviteToken` and `password` and has no
// `createdDate` or `id`. The order of the entries is the order in which WriteUser goes through
// them.
const SsoTextMember<UserJson> UserMembers[] = {
    {u"billingcity", &UserJson::billingcity},
    {u"billingcountry", &UserJson::billingcountry},
    {u"billingpostalcode", &UserJson::billingpostalcode},
    {u"billingstate", &UserJson::billingstate},
    {u"billingstreet", &UserJson::billingstreet},
    {u"companyname", &UserJson::companyname},
    {u"currency", &UserJson::currency},
    {u"email", &UserJson::email},
    {u"fax", &UserJson::fax},
    {u"firstname", &UserJson::firstname},
    {u"inviteToken", &UserJson::inviteToken},
    {u"language", &UserJson::language},
    {u"lastname", &UserJson::lastname},
    {u"mailingcity", &UserJson::mailingcity},
    {u"mailingcountry", &UserJson::mailingcountry},
    {u"mailingpostalcode", &UserJson::mailingpostalcode},
    {u"mailingstate", &UserJson::mailingstate},
    {u"mailingstreet", &UserJson::mailingstreet},
    {u"mobilephone", &UserJson::mobilephone},
    {u"password", &UserJson::password},
    {u"phone", &UserJson::phone},
    {u"userPhotoUrl", &UserJson::userPhotoUrl},
    {u"userThumbnailUrl", &UserJson::userThumbnailUrl},
    {u"username", &UserJson::username},
};

} // namespace

bool TeamJson::Read(const Value& in)
{
    // Looking up members in RapidJSON requires an object, so an array, a string or null has to
    // stop here.
    if (!in.IsObject())
        return false;
    GetOptionalString(u"createdById", createdById, in);
    GetOptionalString(u"createdByName", createdByName, in);
    GetOptionalString(u"createdDate", createdDate, in);
    GetOptionalString(u"description", description, in);
    GetOptionalString(u"id", id, in);
    GetOptionalBool(u"isDefault", isDefault, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"role", role, in);
    return true;
}

bool TokenResponse::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"access_token", accessToken, in);
    GetOptionalString(u"id_token", idToken, in);
    GetOptionalString(u"refresh_token", refreshToken, in);
    GetOptionalString(u"token_type", tokenType, in);
    // A lifetime, not a point in time: in OAuth it counts seconds from when the response was made.
    // With 3600, the caller adds one hour to its own clock reading to get the expiry.
    GetOptionalInt64(u"expires_in", expiresIn, in);
    // Flattens the nested `user` object into fields of the response. If it is missing or not an
    // object, those fields are left alone and the result is still true, so a caller that needs the
    // user must test them.
    if (const Value* user = FindPresentMember(in, u"user"); user && user->IsObject()) {
        GetOptionalString(u"email", userEmail, *user);
        GetOptionalString(u"firstname", userFirstName, *user);
        GetOptionalString(u"id", userId, *user);
        GetOptionalString(u"lastname", userLastName, *user);
        GetOptionalString(u"username", userName, *user);
        // Looked up in the user object, not at the top level of the reply.
        GetOptionalRecordList(u"teams", teams, *user);
    }
    return true;
}

bool TransferResponse::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"authorization_code", authorizationCode, in);
    return true;
}

// Any object gives true, even one without an `error` member, so test the field to find out whether
// the reply really reports an error.
bool OAuthError::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"error", error, in);
    GetOptionalString(u"error_description", errorDescription, in);
    return true;
}

bool SuccessResponse::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"timestamp", timestamp, in);
    // The outcome of the operation is in this field, which may be absent; the result of Read says
    // only that the reply was an object.
    GetOptionalBool(u"success", success, in);
    return true;
}

// Shares its name with the site document record in jov::cloud::vr2 but not its members; the
// namespace decides which one is meant.
bool SiteJson::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"clientId", clientId, in);
    GetOptionalString(u"id", id, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"publicURL", publicUrl, in);
    GetOptionalBool(u"active", active, in);
    GetOptionalBool(u"portalDisplay", portalDisplay, in);
    return true;
}

bool SystemLink::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"url", url, in);
    return true;
}

bool UserProfileJson::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    // `this->*field` selects the field that belongs to the key, so the entry for `email` fills
    // this object's `email`.
    for (const auto& [name, field] : UserProfileMembers)
        GetOptionalString(name, this->*field, in);
    return true;
}

bool ReadTeamList(const Value& in, std::vector<TeamJson>& list)
{
    // The value itself is the list here, with no enclosing member as in a token response.
    return GetRecordList(list, in);
}

bool ReadSiteList(const Value& in, std::vector<SiteJson>& list)
{
    return GetRecordList(list, in);
}

bool ReadSystemLinks(const Value& in, std::vector<SystemLink>& list)
{
    return GetRecordList(list, in);
}

bool WriteUser(const UserJson& user, Value& out, Document& document)
{
    // An object passed in is kept along with its members, and the user's are added to it. Anything
    // else, such as a new null value, is replaced by an empty object.
    if (!out.IsObject())
        out.SetObject();
    for (const auto& [name, field] : UserMembers)
        SetOptionalString(name, user.*field, out, document);
    return true;
}

} // namespace jov::cloud::sso

namespace jov::cloud::vr2 {

bool ServiceTokenResponse::Read(const json::Value& in)
{
    if (!in.IsObject())
        return false;
    // The using directive above belongs to the sso namespace and doesn't reach this one, hence the
    // `json::` qualifiers, which resolve to jov::cloud::json.
    json::GetOptionalString(u"access_token", accessToken, in);
    json::GetOptionalString(u"token_type", tokenType, in);
    json::GetOptionalInt64(u"expires_in", expiresIn, in);
    json::GetOptionalString(u"scope", scope, in);
    return true;
}

} // namespace jov::cloud::vr2
