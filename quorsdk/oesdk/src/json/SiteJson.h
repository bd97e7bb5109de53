/*
 * Declares the records for a site document and the parts nested in it, each able to fill itself
 * from a JSON value and to write itself back. SiteJson is the outermost, and its parts nest down
 * to small records of texts, numbers and flags. Apart from the header that SiteJson holds by
 * value, every field is optional, so an absent member can be told from an empty text or a zero.
 */
#pragma once

#include "json/SiteObjectJson.h"

namespace jov::cloud::vr2 {

struct GeoPointJson
{
    // The two are separately optional, so a point may hold just one of them; test both before
    // using it as a position.
    std::optional<double> lat;
    std::optional<double> lon;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct UnitSettingJson
{
    json::OptionalText unit;
    json::OptionalText precision;   // held as text

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SiteUnitsJson
{
    std::optional<UnitSettingJson> length;
    std::optional<UnitSettingJson> area;
    std::optional<UnitSettingJson> volume;
    std::optional<UnitSettingJson> weight;
    std::optional<UnitSettingJson> temperature;
    json::OptionalText currency;
    json::OptionalText reported;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct StationingJson
{
    std::optional<std::int32_t> interval;
    json::OptionalText format;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct ContactJson
{
    json::OptionalText name;
    json::OptionalText email;
    json::OptionalText phone;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SiteDiscoveryJson
{
    std::optional<ContactJson> contact;
    std::optional<bool> discoverable;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SiteExtraJson
{
    std::optional<SiteDiscoveryJson> siteDiscovery;   // "vr::site::site_discovery"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SiteJson
{
    // Held by value: a site without any underscore members still has a header, with all of its
    // fields absent.
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText jobCode;                 // "job_code"
    std::optional<GeoPointJson> marker;
    json::OptionalText timezone;
    std::optional<SiteUnitsJson> units;
    std::optional<StationingJson> stationing;
    std::optional<SiteExtraJson> extra;         // "_extra"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
