#pragma once

#include "json/SiteObjectJson.h"

namespace jov::cloud::vr2 {

struct SequenceTypeRefJson
{
    json::OptionalText sequenceType;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SequenceShiftJson
{
    json::OptionalText sequenceType;
    std::vector<SequenceTypeRefJson> shiftSequenceTypes;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SequenceTypeClassJson
{
    json::OptionalText discriminator;
    std::optional<SequenceShiftJson> shift;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TaskAsBuiltJson
{
    std::optional<SequenceTypeClassJson> sequenceTypeClass;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TaskExtraJson
{
    std::optional<TaskAsBuiltJson> asBuilt;   // "vr::task::asbuilt"
    bool haul = false;                        // "vr::task::haul", a marker

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DesignObjectRefJson
{
    json::OptionalText designObject;
    std::optional<bool> locked;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TaskDesignJson
{
    json::TextList designObjectSets;
    std::optional<DesignObjectRefJson> alignment;
    std::optional<DesignObjectRefJson> surface;
    std::optional<std::int32_t> defaultElevationOffset;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TaskMaterialsJson
{
    json::OptionalText defaultMaterial;   // "default"
    json::OptionalTextList available;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TaskJson
{
    RdmHeaderJson header;
    std::optional<TaskExtraJson> extra;   // "_extra", before "name"
    json::OptionalText name;
    json::OptionalText code;
    std::optional<TaskDesignJson> design;
    std::optional<TaskMaterialsJson> materials;
    json::OptionalTextList regions;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
