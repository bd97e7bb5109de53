#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

struct SiteListItemJson;
struct CreatedSiteJson;

// One site of the selected account as the site list gives it.
struct SiteInfo
{
    enum DataCentre : std::int32_t { Ap = 0, Eu = 1, Us = 2 };
    enum SizeClass : std::int32_t { Medium = 0, Large = 1 };

    std::u16string uuid;
    std::u16string identifier;
    std::u16string name;
    DataCentre dataCentre = Ap;
    SizeClass sizeClass = Medium;
    std::u16string ownerEmail;
    std::int64_t createTime = 0;
    std::int64_t modifyTime = 0;
    bool archived = false;
    std::u16string etag;
    std::u16string rdmName;
    double markerLatitude = 0.0;
    double markerLongitude = 0.0;
    std::u16string rdmTimeZone;

    // "ap" and "eu" by name, every other code the US data centre.
    static DataCentre DataCentreFromCode(const std::u16string& code);
    // The region code that prefixes the site's request paths.
    static std::string DataCentreCode(DataCentre dataCentre);
    // "medium", every other code large.
    static SizeClass SizeClassFromCode(const std::u16string& code);

    // Every member from an entry of the owner's site list. A marker that
    // lacks either coordinate is a zero marker: the site stays listed.
    static SiteInfo FromListItem(const SiteListItemJson& item);
    // The members a created-site answer carries; the model name, marker and
    // model time zone keep their values.
    void AssignCreated(const CreatedSiteJson& created);
};

} // namespace jov::cloud::vr2
