#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace jov::cloud::sso {

// One team of the signed-in user. Roles: 3 for a role text that starts
// with 'A', 2 for 'M', 1 for 'P', else 0.
struct TeamInfo
{
    std::u16string id;
    std::u16string name;
    std::u16string description;
    std::int32_t role = 0;
    std::u16string createdById;
    std::u16string createdByName;
    std::int64_t createdTime = 0; // milliseconds since 1970; 0 when unknown
};

using TeamMap = std::map<std::u16string, TeamInfo>;

// One user profile as handed to callers.
struct UserProfileInfo
{
    std::u16string id;
    std::u16string firstName;
    std::u16string lastName;
    std::u16string userName;
    std::int64_t createdTime = 0; // milliseconds since 1970; 0 when unknown
    std::u16string billingCity;
    std::u16string billingCountry;
    std::u16string billingPostalCode;
    std::u16string billingState;
    std::u16string billingStreet;
    std::u16string companyName;
    std::u16string email;
    std::u16string fax;
    std::u16string language;
    std::u16string mailingCity;
    std::u16string mailingCountry;
    std::u16string mailingPostalCode;
    std::u16string mailingState;
    std::u16string mailingStreet;
    std::u16string mobilePhone;
    std::u16string phone;
    std::u16string photoUrl;
    std::u16string thumbnailUrl;
    std::u16string currency;
};

// The signed-in user as the sign-on answer named it.
struct SSOUserInfo
{
    std::u16string id;
    std::u16string firstName;
    std::u16string lastName;
    std::u16string userName;
};

using SystemLinkMap = std::map<std::u16string, std::u16string>;

} // namespace jov::cloud::sso
