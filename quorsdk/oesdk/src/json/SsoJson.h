#pragma once

#include "json/JsonTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

// The bodies of the sign-on service, and the site service's token answer.
// Every field is optional; a member that is absent, null or of another JSON
// type leaves its field absent. Readers return false only for a value that
// is not an object, which leaves the record as it was.
namespace jov::cloud::sso {

struct TeamJson
{
    json::OptionalText createdById;
    json::OptionalText createdByName;
    json::OptionalText createdDate;
    json::OptionalText description;
    json::OptionalText id;
    std::optional<bool> isDefault;
    json::OptionalText name;
    json::OptionalText role;

    bool Read(const json::Value& in);
};

struct TokenResponse
{
    json::OptionalText accessToken;
    json::OptionalText idToken;
    json::OptionalText refreshToken;
    json::OptionalText tokenType;
    std::optional<std::int64_t> expiresIn;
    json::OptionalText userEmail;
    json::OptionalText userFirstName;
    json::OptionalText userId;
    json::OptionalText userLastName;
    json::OptionalText userName;
    std::optional<std::vector<TeamJson>> teams;

    bool Read(const json::Value& in);
};

struct TransferResponse
{
    json::OptionalText authorizationCode;

    bool Read(const json::Value& in);
};

struct OAuthError
{
    json::OptionalText error;
    json::OptionalText errorDescription;

    bool Read(const json::Value& in);
};

struct SuccessResponse
{
    json::OptionalText timestamp;
    std::optional<bool> success;

    bool Read(const json::Value& in);
};

struct SiteJson
{
    json::OptionalText clientId;
    json::OptionalText id;
    json::OptionalText name;
    json::OptionalText publicUrl;
    std::optional<bool> active;
    std::optional<bool> portalDisplay;

    bool Read(const json::Value& in);
};

struct SystemLink
{
    json::OptionalText name;
    json::OptionalText url;

    bool Read(const json::Value& in);
};

// The answer for one user.
struct UserProfileJson
{
    json::OptionalText billingcity, billingcountry, billingpostalcode, billingstate, billingstreet, companyname,
        createdDate, currency, email, fax, firstname, id, language, lastname, mailingcity, mailingcountry,
        mailingpostalcode, mailingstate, mailingstreet, mobilephone, phone, userPhotoUrl, userThumbnailUrl, username;

    bool Read(const json::Value& in);
};

// The user written to create or change an account: only present fields go
// out, in the wire order.
struct UserJson
{
    json::OptionalText billingcity, billingcountry, billingpostalcode, billingstate, billingstreet, companyname,
        currency, email, fax, firstname, inviteToken, language, lastname, mailingcity, mailingcountry,
        mailingpostalcode, mailingstate, mailingstreet, mobilephone, password, phone, userPhotoUrl, userThumbnailUrl,
        username;
};

inline bool ReadTokenResponse(const json::Value& in, TokenResponse& record) { return record.Read(in); }
inline bool ReadTeam(const json::Value& in, TeamJson& record) { return record.Read(in); }
inline bool ReadTransferResponse(const json::Value& in, TransferResponse& record) { return record.Read(in); }
inline bool ReadOAuthError(const json::Value& in, OAuthError& record) { return record.Read(in); }
inline bool ReadSuccessResponse(const json::Value& in, SuccessResponse& record) { return record.Read(in); }
inline bool ReadSite(const json::Value& in, SiteJson& record) { return record.Read(in); }
inline bool ReadUserProfile(const json::Value& in, UserProfileJson& record) { return record.Read(in); }

// An array gives one record per element, a single object a list of one;
// any other value gives false and leaves the list as it was.
bool ReadTeamList(const json::Value& in, std::vector<TeamJson>& list);
bool ReadSiteList(const json::Value& in, std::vector<SiteJson>& list);
// Like the other lists, but elements that are not objects are not read.
bool ReadSystemLinks(const json::Value& in, std::vector<SystemLink>& list);

bool WriteUser(const UserJson& user, json::Value& out, json::Document& document);

} // namespace jov::cloud::sso

namespace jov::cloud::vr2 {

// The site service's answer to its client-credentials grant.
struct ServiceTokenResponse
{
    json::OptionalText accessToken;
    json::OptionalText tokenType;
    std::optional<std::int64_t> expiresIn;
    json::OptionalText scope;

    bool Read(const json::Value& in);
};

inline bool ReadServiceTokenResponse(const json::Value& in, ServiceTokenResponse& record) { return record.Read(in); }

} // namespace jov::cloud::vr2
