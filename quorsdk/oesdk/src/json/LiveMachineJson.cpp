/*
 * Maps the live machine and site event records to and from JSON objects, one wire member per
 * field. Read pulls named members out of an object into the fields, Write appends the present
 * fields to an object, and composite records reach their inner ones through the optional-record
 * helpers, which recurse into the same pair of methods. A member that no Read names is lost when a
 * message is read and written again. A new field therefore needs its declaration plus a line in
 * both methods, with the same name spelled in each.
 */
#include "json/LiveMachineJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

// Returns true once the getters have run and looks at none of their results, so true does not say
// that a field was found. A caller that needs a certain field has to test its optional.
bool DeviceJson::Read(const Value& in)
{
    GetOptionalString(u"ac", ac, in);
    GetOptionalInt64(u"lease_start", leaseStart, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"type", type, in);
    GetOptionalString(u"urn", urn, in);
    GetOptionalString(u"uuid", uuid, in);
    return true;
}

// The object passed in must already be of object type, as SetOptionalRecord prepares it. Members
// are added to what it holds, so writing twice into the same object duplicates them. A record with
// no field set adds nothing and still returns true, which lets SetRecordList keep it as {}.
bool DeviceJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"ac", ac, out, document);
    // Goes out as the unsigned bit pattern, so a negative number reappears as a very large one.
    SetOptionalInt64(u"lease_start", leaseStart, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"type", type, out, document);
    SetOptionalString(u"urn", urn, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    return true;
}

bool ActivityEventJson::Read(const Value& in)
{
    GetOptionalInt64(u"at", at, in);
    GetOptionalString(u"type", type, in);
    GetOptionalString(u"uuid", uuid, in);
    GetOptionalDouble(u"quantity", quantity, in);
    GetOptionalString(u"region", region, in);
    GetOptionalString(u"region_uuid", regionUuid, in);
    GetOptionalString(u"material", material, in);
    GetOptionalString(u"material_uuid", materialUuid, in);
    GetOptionalString(u"material_unit", materialUnit, in);
    return true;
}

// Members appear in the order of these calls, because each present field is appended at the end.
// With only type and quantity set, to "load" and 2.5, the result is
// {"type":"load","quantity":2.5}.
bool ActivityEventJson::Write(Value& out, Document& document) const
{
    SetOptionalInt64(u"at", at, out, document);
    SetOptionalString(u"type", type, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    // A quantity of zero is a present value and is written as 0; only an empty optional drops the
    // member.
    SetOptionalDouble(u"quantity", quantity, out, document);
    SetOptionalString(u"region", region, out, document);
    SetOptionalString(u"region_uuid", regionUuid, out, document);
    SetOptionalString(u"material", material, out, document);
    SetOptionalString(u"material_uuid", materialUuid, out, document);
    SetOptionalString(u"material_unit", materialUnit, out, document);
    return true;
}

bool MachineJson::Read(const Value& in)
{
    GetOptionalString(u"asset_class", assetClass, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"oem", oem, in);
    GetOptionalString(u"type", type, in);
    return true;
}

// An empty string is present too: a name set to no characters is written as "", while an unset
// name leaves no member.
bool MachineJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"asset_class", assetClass, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"oem", oem, out, document);
    SetOptionalString(u"type", type, out, document);
    return true;
}

bool MachineStateJson::Read(const Value& in)
{
    GetOptionalString(u"material_uuid", materialUuid, in);
    GetOptionalString(u"material", material, in);
    GetOptionalString(u"task_name", taskName, in);
    GetOptionalString(u"task_rev", taskRev, in);
    GetOptionalString(u"operator_uuid", operatorUuid, in);
    // The wire name is a C++ keyword, so the field cannot share it and is called operatorName.
    GetOptionalString(u"operator", operatorName, in);
    GetOptionalString(u"delay_uuid", delayUuid, in);
    GetOptionalString(u"delay", delay, in);
    GetOptionalDouble(u"elevation_offset", elevationOffset, in);
    GetOptionalString(u"task_id", taskId, in);
    GetOptionalString(u"task_sequence", taskSequence, in);
    GetOptionalString(u"sequence_name", sequenceName, in);
    GetOptionalString(u"alignment_id", alignmentId, in);
    GetOptionalString(u"alignment_name", alignmentName, in);
    GetOptionalString(u"surface_id", surfaceId, in);
    GetOptionalString(u"surface_name", surfaceName, in);
    return true;
}

// The names and their identifiers are separate members with no check between them, so a material
// can go out without its material_uuid and the other way round.
bool MachineStateJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"material_uuid", materialUuid, out, document);
    SetOptionalString(u"material", material, out, document);
    SetOptionalString(u"task_name", taskName, out, document);
    SetOptionalString(u"task_rev", taskRev, out, document);
    SetOptionalString(u"operator_uuid", operatorUuid, out, document);
    SetOptionalString(u"operator", operatorName, out, document);
    SetOptionalString(u"delay_uuid", delayUuid, out, document);
    SetOptionalString(u"delay", delay, out, document);
    SetOptionalDouble(u"elevation_offset", elevationOffset, out, document);
    SetOptionalString(u"task_id", taskId, out, document);
    // The sequence is kept as text, so it is written in quotes even when it consists of digits.
    SetOptionalString(u"task_sequence", taskSequence, out, document);
    SetOptionalString(u"sequence_name", sequenceName, out, document);
    SetOptionalString(u"alignment_id", alignmentId, out, document);
    SetOptionalString(u"alignment_name", alignmentName, out, document);
    SetOptionalString(u"surface_id", surfaceId, out, document);
    SetOptionalString(u"surface_name", surfaceName, out, document);
    return true;
}

// The asset class, lease start and urn of the update are read from its own level. The equally
// named members inside device and machine land in those records, and nothing here copies or
// compares between the levels.
bool MachineUpdateJson::Read(const Value& in)
{
    GetOptionalString(u"asset_class", assetClass, in);
    GetOptionalInt64(u"at", at, in);
    GetOptionalRecord(u"device", device, in);
    GetOptionalRecord(u"event", event, in);
    GetOptionalString(u"haul_state", haulState, in);
    GetOptionalInt64(u"lease_start", leaseStart, in);
    GetOptionalRecord(u"machine", machine, in);
    GetOptionalRecord(u"state", state, in);
    GetOptionalString(u"urn", urn, in);
    return true;
}

// Nested records are written before they are attached: SetOptionalRecord fills a fresh object
// through the record's own Write and then appends it. A device that is present but has no fields
// set therefore appears as "device":{}, while an absent one leaves no member.
bool MachineUpdateJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"asset_class", assetClass, out, document);
    SetOptionalInt64(u"at", at, out, document);
    SetOptionalRecord(u"device", device, out, document);
    SetOptionalRecord(u"event", event, out, document);
    SetOptionalString(u"haul_state", haulState, out, document);
    SetOptionalInt64(u"lease_start", leaseStart, out, document);
    SetOptionalRecord(u"machine", machine, out, document);
    SetOptionalRecord(u"state", state, out, document);
    SetOptionalString(u"urn", urn, out, document);
    return true;
}

// Fills the grid fields and the geographic fields independently. Neither set is computed from the
// other, and no range is checked, so a message may supply both, one or part of one.
bool MachinePositionJson::Read(const Value& in)
{
    GetOptionalString(u"urn", urn, in);
    GetOptionalInt64(u"at", at, in);
    GetOptionalString(u"type", type, in);
    GetOptionalDouble(u"northing", northing, in);
    GetOptionalDouble(u"easting", easting, in);
    GetOptionalDouble(u"elevation", elevation, in);
    GetOptionalDouble(u"latitude", latitude, in);
    GetOptionalDouble(u"longitude", longitude, in);
    GetOptionalDouble(u"altitude", altitude, in);
    return true;
}

// One coordinate that is NaN or infinite spoils the whole message, since WriteJsonText then
// returns false with incomplete text. Such a value has to be left unset before this call.
bool MachinePositionJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"urn", urn, out, document);
    SetOptionalInt64(u"at", at, out, document);
    SetOptionalString(u"type", type, out, document);
    SetOptionalDouble(u"northing", northing, out, document);
    SetOptionalDouble(u"easting", easting, out, document);
    SetOptionalDouble(u"elevation", elevation, out, document);
    SetOptionalDouble(u"latitude", latitude, out, document);
    SetOptionalDouble(u"longitude", longitude, out, document);
    SetOptionalDouble(u"altitude", altitude, out, document);
    return true;
}

// The angles are stored just as received, without wrapping or a change of unit.
bool MachineRotationJson::Read(const Value& in)
{
    GetOptionalString(u"urn", urn, in);
    GetOptionalInt64(u"at", at, in);
    GetOptionalString(u"type", type, in);
    GetOptionalDouble(u"yaw", yaw, in);
    GetOptionalDouble(u"pitch", pitch, in);
    GetOptionalDouble(u"roll", roll, in);
    return true;
}

// Opens with the same three members as a position, so the two kinds of message differ in the
// members that follow.
bool MachineRotationJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"urn", urn, out, document);
    SetOptionalInt64(u"at", at, out, document);
    SetOptionalString(u"type", type, out, document);
    SetOptionalDouble(u"yaw", yaw, out, document);
    SetOptionalDouble(u"pitch", pitch, out, document);
    SetOptionalDouble(u"roll", roll, out, document);
    return true;
}

bool TopicJson::Read(const Value& in)
{
    GetOptionalString(u"scope", scope, in);
    GetOptionalString(u"id", id, in);
    return true;
}

// Scope and id are written independently; setting only the scope gives an object with that single
// member.
bool TopicJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"scope", scope, out, document);
    SetOptionalString(u"id", id, out, document);
    return true;
}

bool EventDataJson::Read(const Value& in)
{
    GetOptionalString(u"domain", domain, in);
    return true;
}

// With no domain set the object stays empty, and the enclosing event then shows "data":{}.
bool EventDataJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"domain", domain, out, document);
    return true;
}

// Handles the middle level of a site event message: the enclosing message hands over its event
// object, and this hands the data object on to EventDataJson.
bool SiteEventJson::Read(const Value& in)
{
    GetOptionalString(u"type", type, in);
    GetOptionalString(u"service", service, in);
    GetOptionalRecord(u"data", data, in);
    return true;
}

bool SiteEventJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"type", type, out, document);
    SetOptionalString(u"service", service, out, document);
    SetOptionalRecord(u"data", data, out, document);
    return true;
}

// The type read here belongs to the message; the type of the event inside goes to event->type. A
// domain is reached through event, data and domain, and the two optionals on that path have to be
// tested before they are dereferenced.
bool SiteEventMessageJson::Read(const Value& in)
{
    GetOptionalString(u"type", type, in);
    GetOptionalRecord(u"topic", topic, in);
    GetOptionalString(u"dc", dc, in);
    GetOptionalRecord(u"event", event, in);
    return true;
}

// Writes from the outside in: {"type":"a","event":{"type":"b"}} comes from a message type "a" and
// an event type "b", with the remaining fields unset.
bool SiteEventMessageJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"type", type, out, document);
    SetOptionalRecord(u"topic", topic, out, document);
    SetOptionalString(u"dc", dc, out, document);
    SetOptionalRecord(u"event", event, out, document);
    return true;
}

bool SubscriptionReplyJson::Read(const Value& in)
{
    GetOptionalString(u"type", type, in);
    GetOptionalRecord(u"topic", topic, in);
    GetOptionalString(u"dc", dc, in);
    GetOptionalBool(u"success", success, in);
    return true;
}

bool SubscriptionReplyJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"type", type, out, document);
    SetOptionalRecord(u"topic", topic, out, document);
    SetOptionalString(u"dc", dc, out, document);
    // A present false is written as "success":false, while an unset field leaves the member out,
    // so a refusal stays distinct from a reply without an outcome.
    SetOptionalBool(u"success", success, out, document);
    return true;
}

} // namespace jov::cloud::vr2
