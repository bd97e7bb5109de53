/*
 * Declares plain records whose fields are optional, so that a missing member stays distinct from
 * an empty text, a zero or a false. A default-constructed record has nothing set and writes no
 * members. The Read and Write signatures are a contract with the record templates, which call them
 * by name on whichever record type they are given. Inner records are held by value, so copying a
 * message copies its whole tree, and an inner type must be defined before the type that contains
 * it.
 */
#pragma once

#include "json/JsonTypes.h"

namespace jov::cloud::vr2 {

// Live-view messages about machines and site event subscription messages.

struct DeviceJson
{
    json::OptionalText ac;
    std::optional<std::int64_t> leaseStart;   // "lease_start"
    json::OptionalText name;
    json::OptionalText type;
    json::OptionalText urn;
    json::OptionalText uuid;

    bool Read(const json::Value& in);
    // Const, because the setters only read the fields; the document is needed for its allocator,
    // which owns the copied strings.
    bool Write(json::Value& out, json::Document& document) const;
};

// Used as the event of a machine update; the event of a site message is a different type,
// SiteEventJson.
struct ActivityEventJson
{
    std::optional<std::int64_t> at;
    json::OptionalText type;
    json::OptionalText uuid;
    // The number carries no unit of its own; materialUnit travels beside it as text and may be
    // absent.
    std::optional<double> quantity;
    json::OptionalText region;
    json::OptionalText regionUuid;   // "region_uuid"
    json::OptionalText material;
    json::OptionalText materialUuid;   // "material_uuid"
    json::OptionalText materialUnit;   // "material_unit"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MachineJson
{
    json::OptionalText assetClass;   // "asset_class"
    json::OptionalText name;
    json::OptionalText oem;
    json::OptionalText type;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Texts apart from the elevation offset, which is a number.
struct MachineStateJson
{
    json::OptionalText materialUuid;   // "material_uuid"
    json::OptionalText material;
    json::OptionalText taskName;   // "task_name"
    json::OptionalText taskRev;   // "task_rev"
    json::OptionalText operatorUuid;   // "operator_uuid"
    json::OptionalText operatorName;   // "operator"
    json::OptionalText delayUuid;   // "delay_uuid"
    json::OptionalText delay;
    std::optional<double> elevationOffset;   // "elevation_offset"
    json::OptionalText taskId;   // "task_id"
    json::OptionalText taskSequence;   // "task_sequence"
    json::OptionalText sequenceName;   // "sequence_name"
    json::OptionalText alignmentId;   // "alignment_id"
    json::OptionalText alignmentName;   // "alignment_name"
    json::OptionalText surfaceId;   // "surface_id"
    json::OptionalText surfaceName;   // "surface_name"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// The outermost record of a machine update: four of its fields are records, each present or absent
// as a whole.
struct MachineUpdateJson
{
    json::OptionalText assetClass;   // "asset_class"
    std::optional<std::int64_t> at;
    std::optional<DeviceJson> device;
    std::optional<ActivityEventJson> event;
    json::OptionalText haulState;   // "haul_state"
    // Separate from device->leaseStart, which has the same wire name one level deeper.
    std::optional<std::int64_t> leaseStart;   // "lease_start"
    std::optional<MachineJson> machine;
    std::optional<MachineStateJson> state;
    json::OptionalText urn;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Two coordinate triples side by side, and an optional for each number, so a partly filled triple
// can be represented.
struct MachinePositionJson
{
    json::OptionalText urn;
    std::optional<std::int64_t> at;
    json::OptionalText type;
    std::optional<double> northing;
    std::optional<double> easting;
    std::optional<double> elevation;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Shares urn, at and type with the position record but no base class, so a change to those fields
// has to be made in both.
struct MachineRotationJson
{
    json::OptionalText urn;
    std::optional<std::int64_t> at;
    json::OptionalText type;
    std::optional<double> yaw;
    std::optional<double> pitch;
    std::optional<double> roll;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Used by both the site event message and the subscription reply, so a field added here shows up
// in both.
struct TopicJson
{
    json::OptionalText scope;
    json::OptionalText id;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct EventDataJson
{
    json::OptionalText domain;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SiteEventJson
{
    json::OptionalText type;
    json::OptionalText service;
    // Two levels can be missing here: data itself, and the domain inside a data object that is
    // present.
    std::optional<EventDataJson> data;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SiteEventMessageJson
{
    json::OptionalText type;
    std::optional<TopicJson> topic;
    json::OptionalText dc;
    // Holds a SiteEventJson, whose own type is independent of the type above.
    std::optional<SiteEventJson> event;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Has the type, topic and dc of a site event message, with an outcome in place of the event.
struct SubscriptionReplyJson
{
    json::OptionalText type;
    std::optional<TopicJson> topic;
    json::OptionalText dc;
    // Three states: test that it has a value first, because an optional holding false is itself
    // true in a condition.
    std::optional<bool> success;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
