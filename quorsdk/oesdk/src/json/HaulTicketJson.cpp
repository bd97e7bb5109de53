/*
 * Converts haul ticket requests, jobs and pages of hauls between JSON and structs. The small
 * bodies look up one key at a time, while a haul resolves all its keys in one pass through a
 * shared table of names. A page can be read from a parsed value or straight from text; the text
 * readers let the parser deliver the elements of "data" one by one, then run the ordinary Read on
 * what remains for the other members. Read and Write return true in all cases, so only the text
 * readers report a failure, through the parse result.
 */
#include "json/HaulTicketJson.h"

#include "json/JsonListStream.h"
#include "json/JsonMemberTable.h"
#include "json/JsonRead.h"
#include "json/JsonWrite.h"

#include <iterator>

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

bool HaulTicketRequestJson::Read(const Value& in)
{
    GetOptionalString(u"after", after, in);
    GetOptionalBool(u"sync", sync, in);
    return true;
}

bool HaulTicketRequestJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"after", after, out, document);
    SetOptionalBool(u"sync", sync, out, document);
    return true;
}

bool HaulCursorJson::Read(const Value& in)
{
    GetOptionalInt64(u"a", a, in);
    return true;
}

bool HaulCursorJson::Write(Value& out, Document& document) const
{
    SetOptionalInt64(u"a", a, out, document);
    return true;
}

bool HaulFileLinkJson::Read(const Value& in)
{
    GetOptionalString(u"json", jsonText, in);
    GetOptionalString(u"url", url, in);
    return true;
}

bool HaulFileLinkJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"json", jsonText, out, document);
    SetOptionalString(u"url", url, out, document);
    return true;
}

bool HaulTicketResultsJson::Read(const Value& in)
{
    GetOptionalInt64(u"count", count, in);
    // A nested record of the two link members; it stays separate from the "haul_url" that the job
    // itself carries.
    GetOptionalRecord(u"haulora_haul", hauloraHaul, in);
    GetOptionalString(u"next_after", nextAfter, in);
    GetOptionalBool(u"up_to_date", upToDate, in);
    return true;
}

bool HaulTicketResultsJson::Write(Value& out, Document& document) const
{
    SetOptionalInt64(u"count", count, out, document);
    SetOptionalRecord(u"haulora_haul", hauloraHaul, out, document);
    SetOptionalString(u"next_after", nextAfter, out, document);
    SetOptionalBool(u"up_to_date", upToDate, out, document);
    return true;
}

bool TimeZoneJson::Read(const Value& in)
{
    GetOptionalString(u"name", name, in);
    GetOptionalInt64(u"offset", offset, in);
    return true;
}

bool TimeZoneJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"name", name, out, document);
    SetOptionalInt64(u"offset", offset, out, document);
    return true;
}

// "count" and "next_after" exist both on the job and inside "results". Each place is read into its
// own member and nothing is copied between them, so a caller has to choose which one it means.
bool HaulTicketJobJson::Read(const Value& in)
{
    GetOptionalString(u"uuid", uuid, in);
    GetOptionalString(u"site_id", siteId, in);
    GetOptionalString(u"status", status, in);
    GetOptionalInt64(u"at", at, in);
    GetOptionalString(u"after", after, in);
    GetOptionalInt64(u"count", count, in);
    GetOptionalInt64(u"from", from, in);
    GetOptionalInt64(u"to", to, in);
    GetOptionalString(u"message", message, in);
    GetOptionalString(u"next_after", nextAfter, in);
    GetOptionalString(u"report_type", reportType, in);
    GetOptionalString(u"haul_url", haulUrl, in);
    GetOptionalRecord(u"results", results, in);
    GetOptionalRecord(u"timezone", timezone, in);
    return true;
}

bool HaulTicketJobJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"uuid", uuid, out, document);
    SetOptionalString(u"site_id", siteId, out, document);
    SetOptionalString(u"status", status, out, document);
    SetOptionalInt64(u"at", at, out, document);
    SetOptionalString(u"after", after, out, document);
    SetOptionalInt64(u"count", count, out, document);
    SetOptionalInt64(u"from", from, out, document);
    SetOptionalInt64(u"to", to, out, document);
    SetOptionalString(u"message", message, out, document);
    SetOptionalString(u"next_after", nextAfter, out, document);
    SetOptionalString(u"report_type", reportType, out, document);
    SetOptionalString(u"haul_url", haulUrl, out, document);
    SetOptionalRecord(u"results", results, out, document);
    SetOptionalRecord(u"timezone", timezone, out, document);
    return true;
}

// Latitude and longitude are independent optionals, with no range check; one can be set without
// the other.
bool HaulCoordinateJson::Read(const Value& in)
{
    GetOptionalDouble(u"lat", lat, in);
    GetOptionalDouble(u"lng", lng, in);
    GetOptionalInt64(u"at", at, in);
    return true;
}

bool HaulCoordinateJson::Write(Value& out, Document& document) const
{
    SetOptionalDouble(u"lat", lat, out, document);
    SetOptionalDouble(u"lng", lng, out, document);
    SetOptionalInt64(u"at", at, out, document);
    return true;
}

bool HaulDistanceJson::Read(const Value& in)
{
    GetOptionalInt64(u"loaded", loaded, in);
    GetOptionalInt64(u"total", total, in);
    GetOptionalInt64(u"empty", empty, in);
    return true;
}

bool HaulDistanceJson::Write(Value& out, Document& document) const
{
    SetOptionalInt64(u"loaded", loaded, out, document);
    SetOptionalInt64(u"total", total, out, document);
    SetOptionalInt64(u"empty", empty, out, document);
    return true;
}

// The table is a function-local static, built once on the first call and shared by later ones,
// also across threads. A name's position in it is the index used below, so names and reads must
// change together: "dump_ms" is 0, "load_coordinate" is 2 and "quantity", the last, is 20.
bool HaulJson::Read(const Value& in)
{
    // Pages hold many thousands of hauls: their members are found in one pass.
    static const JsonMemberTable members{
        u"dump_ms",      u"load_ms",          u"load_coordinate", u"operator_uuid", u"operator",
        u"uuid",         u"machine_uuid",     u"material_code",   u"dump_region",   u"machine",
        u"load_region_uuid", u"wat",          u"bin",             u"load_region",   u"material",
        u"dump_region_uuid", u"line",         u"dump_coordinate", u"distance",      u"material_uuid",
        u"quantity"};
    // One slot for each of the 21 names. The array starts uninitialised, so the reads below rely
    // on Find having set every slot.
    const Value* found[21];
    // Checks the array against the table's limit only; that 21 equals the number of names has to
    // be kept by hand.
    static_assert(std::size(found) <= JsonMemberTable::MaxNames);
    members.Find(in, found);
    ReadOptionalInt64(found[0], dumpMs);
    ReadOptionalInt64(found[1], loadMs);
    ReadOptionalRecord(found[2], loadCoordinate);
    ReadOptionalString(found[3], operatorUuid);
    // Goes to operatorName because "operator" is a C++ keyword and cannot name a member.
    ReadOptionalString(found[4], operatorName);
    ReadOptionalString(found[5], uuid);
    ReadOptionalString(found[6], machineUuid);
    ReadOptionalString(found[7], materialCode);
    ReadOptionalString(found[8], dumpRegion);
    ReadOptionalString(found[9], machine);
    ReadOptionalString(found[10], loadRegionUuid);
    ReadOptionalInt64(found[11], wat);
    ReadOptionalString(found[12], bin);
    ReadOptionalString(found[13], loadRegion);
    ReadOptionalString(found[14], material);
    ReadOptionalString(found[15], dumpRegionUuid);
    ReadOptionalInt64(found[16], line);
    ReadOptionalRecord(found[17], dumpCoordinate);
    ReadOptionalRecord(found[18], distance);
    ReadOptionalString(found[19], materialUuid);
    ReadOptionalDouble(found[20], quantity);
    return true;
}

// Writes by key and not through the table, so a new member needs a line here as well as a name, a
// slot and a read above.
bool HaulJson::Write(Value& out, Document& document) const
{
    SetOptionalInt64(u"dump_ms", dumpMs, out, document);
    SetOptionalInt64(u"load_ms", loadMs, out, document);
    SetOptionalRecord(u"load_coordinate", loadCoordinate, out, document);
    SetOptionalString(u"operator_uuid", operatorUuid, out, document);
    SetOptionalString(u"operator", operatorName, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    SetOptionalString(u"machine_uuid", machineUuid, out, document);
    SetOptionalString(u"material_code", materialCode, out, document);
    SetOptionalString(u"dump_region", dumpRegion, out, document);
    SetOptionalString(u"machine", machine, out, document);
    SetOptionalString(u"load_region_uuid", loadRegionUuid, out, document);
    SetOptionalInt64(u"wat", wat, out, document);
    SetOptionalString(u"bin", bin, out, document);
    SetOptionalString(u"load_region", loadRegion, out, document);
    SetOptionalString(u"material", material, out, document);
    SetOptionalString(u"dump_region_uuid", dumpRegionUuid, out, document);
    SetOptionalInt64(u"line", line, out, document);
    SetOptionalRecord(u"dump_coordinate", dumpCoordinate, out, document);
    SetOptionalRecord(u"distance", distance, out, document);
    SetOptionalString(u"material_uuid", materialUuid, out, document);
    SetOptionalDouble(u"quantity", quantity, out, document);
    return true;
}

bool HaulPageJson::Read(const Value& in)
{
    GetRecordList(u"data", data, in);
    GetOptionalInt64(u"next_index", nextIndex, in);
    return true;
}

bool HaulPageJson::Write(Value& out, Document& document) const
{
    SetRecordList(u"data", data, out, document);
    SetOptionalInt64(u"next_index", nextIndex, out, document);
    return true;
}

rapidjson::ParseResult HaulPageJson::ReadText(std::string_view text)
{
    // Parsing goes into locals, so the page is not touched until the text is known to be good.
    Document top;
    std::vector<HaulJson> hauls;
    bool streamed = false;
    // The callback builds each haul in place at the end of the list. The call also sets
    // `streamed`, which tells below whether the elements came this way.
    const auto result = ParseJsonTextStreamingList(top, text, u"data", [&hauls](const Value& element) {
        hauls.emplace_back().Read(element);
    }, streamed);
    if (result.IsError())
        return result;
    // Must come before the assignment below, because it also reads "data" into the page and would
    // otherwise replace the streamed hauls. It is needed in both cases for "next_index".
    Read(top);
    // When the list was not streamed, the hauls that Read took from the parsed document stand.
    if (streamed)
        data = std::move(hauls);
    return result;
}

// The function must hold a callable: an empty std::function throws when called.
rapidjson::ParseResult HaulPageJson::ReadText(std::string_view text, const std::function<void(HaulJson&&)>& onHaul)
{
    Document top;
    bool streamed = false;
    const auto result = ParseJsonTextStreamingList(top, text, u"data", [&onHaul](const Value& element) {
        // A new record for each element, so no member of one haul carries over into the next, and
        // it can be moved out.
        HaulJson haul;
        haul.Read(element);
        onHaul(std::move(haul));
    }, streamed);
    if (result.IsError())
        return result;
    // Read fills `data`, so the caller's hauls are set aside first. With 2 hauls on the page and 3
    // in the text, `kept` holds the 2 while the new ones pass through.
    std::vector<HaulJson> kept = std::move(data);
    // A moved-from vector has no specified content; clearing it gives Read a known empty list.
    data.clear();
    Read(top);
    // Only for hauls the callback has not seen; running this after streaming could hand them over
    // twice.
    if (!streamed) {
        for (HaulJson& haul : data)
            onHaul(std::move(haul));
    }
    // Drops the hauls just handed over and restores the earlier ones, so that only "next_index"
    // has changed.
    data = std::move(kept);
    return result;
}

} // namespace jov::cloud::vr2
