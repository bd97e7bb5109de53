#pragma once

#include "json/JsonTypes.h"

#include <rapidjson/error/error.h>

#include <functional>
#include <string_view>

namespace jov::cloud::vr2 {

// Bodies of the haul ticket calls and the pages of hauls.

struct HaulTicketRequestJson
{
    json::OptionalText after;
    std::optional<bool> sync;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulCursorJson
{
    std::optional<std::int64_t> a;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulFileLinkJson
{
    json::OptionalText jsonText;   // "json"
    json::OptionalText url;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulTicketResultsJson
{
    std::optional<std::int64_t> count;
    std::optional<HaulFileLinkJson> hauloraHaul;   // "haulora_haul"
    json::OptionalText nextAfter;   // "next_after"
    std::optional<bool> upToDate;   // "up_to_date"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TimeZoneJson
{
    json::OptionalText name;
    std::optional<std::int64_t> offset;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulTicketJobJson
{
    json::OptionalText uuid;
    json::OptionalText siteId;   // "site_id"
    json::OptionalText status;
    std::optional<std::int64_t> at;
    json::OptionalText after;
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;
    json::OptionalText message;
    json::OptionalText nextAfter;   // "next_after"
    json::OptionalText reportType;   // "report_type"
    json::OptionalText haulUrl;   // "haul_url"
    std::optional<HaulTicketResultsJson> results;
    std::optional<TimeZoneJson> timezone;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulCoordinateJson
{
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<std::int64_t> at;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulDistanceJson
{
    std::optional<std::int64_t> loaded;
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> empty;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulJson
{
    std::optional<std::int64_t> dumpMs;   // "dump_ms"
    std::optional<std::int64_t> loadMs;   // "load_ms"
    std::optional<HaulCoordinateJson> loadCoordinate;   // "load_coordinate"
    json::OptionalText operatorUuid;   // "operator_uuid"
    json::OptionalText operatorName;   // "operator"
    json::OptionalText uuid;
    json::OptionalText machineUuid;   // "machine_uuid"
    json::OptionalText materialCode;   // "material_code"
    json::OptionalText dumpRegion;   // "dump_region"
    json::OptionalText machine;
    json::OptionalText loadRegionUuid;   // "load_region_uuid"
    std::optional<std::int64_t> wat;
    json::OptionalText bin;
    json::OptionalText loadRegion;   // "load_region"
    json::OptionalText material;
    json::OptionalText dumpRegionUuid;   // "dump_region_uuid"
    std::optional<std::int64_t> line;
    std::optional<HaulCoordinateJson> dumpCoordinate;   // "dump_coordinate"
    std::optional<HaulDistanceJson> distance;
    json::OptionalText materialUuid;   // "material_uuid"
    std::optional<double> quantity;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct HaulPageJson
{
    std::vector<HaulJson> data;
    std::optional<std::int64_t> nextIndex;   // "next_index"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
    // Parses UTF-8 text and reads it as Read does, each haul as soon as it is
    // parsed, so that a large page never sits in memory twice. On a parse
    // error the page is left as it was.
    rapidjson::ParseResult ReadText(std::string_view text);
    // The same, handing every haul of "data" to `onHaul` as soon as it is
    // read instead of keeping it; only "next_index" is kept, and `data` is
    // left as it was. On a parse error the hauls before it have been handed
    // over already.
    rapidjson::ParseResult ReadText(std::string_view text, const std::function<void(HaulJson&&)>& onHaul);
};

} // namespace jov::cloud::vr2
