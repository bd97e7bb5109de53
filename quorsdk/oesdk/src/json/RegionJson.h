#pragma once

#include "json/SiteObjectJson.h"

namespace jov::cloud::vr2 {

// The polygon of a region: inline vertices or the file that holds them.
struct VertexStorageJson
{
    json::OptionalText storageType;              // "storage_type"
    std::vector<json::NumberList> data;          // one array of coordinates per vertex
    json::OptionalText dataFileUuid;             // "data_file_uuid"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct RegionHaulJson
{
    json::OptionalText autoloadMaterial;   // "autoload_material"
    json::OptionalText autodumpMaterial;   // "autodump_material"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct RegionRdsJson
{
    json::OptionalText material;
    json::OptionalText location;
    json::OptionalText destination;
    json::OptionalText usage;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct RegionExtraJson
{
    std::optional<RegionHaulJson> haul;   // "vr::region::haul"
    std::optional<RegionRdsJson> rds;     // "vr::region::rds"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct RegionJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    std::optional<std::int64_t> version;        // "_v"
    json::OptionalText color;
    std::optional<std::int32_t> opacity;
    json::OptionalText coordinateSystem;        // "coordinate_system"
    std::optional<bool> isSiteDiscovery;        // "is_site_discovery"
    std::optional<VertexStorageJson> vertices;
    std::optional<RegionExtraJson> extra;       // "_extra"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
