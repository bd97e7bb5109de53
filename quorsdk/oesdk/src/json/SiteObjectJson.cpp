/*
 * Maps the site object records to and from JSON, member by member. Each object handles its header
 * first and then its own members; when writing, that order matters, because the header's Write
 * resets the target. Every function here returns true whatever the JSON held, so a caller learns
 * what was found by testing the fields, not the result.
 */
#include "json/SiteObjectJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

// Reads from the same JSON object as the record that embeds the header: the underscore keys sit
// beside the object's own keys, not in a nested member. That is why callers pass their whole `in`
// on.
bool RdmHeaderJson::Read(const Value& in)
{
    GetOptionalInt64(u"_at", at, in);
    GetOptionalString(u"_id", id, in);
    GetOptionalString(u"_rev", rev, in);
    GetOptionalString(u"_type", type, in);
    GetOptionalBool(u"_archived", archived, in);
    return true;
}

bool RdmHeaderJson::Write(Value& out, Document& document) const
{
    // Discards whatever `out` held, so anything appended before this call would be lost.
    out.SetObject();
    SetOptionalInt64(u"_at", at, out, document);
    SetOptionalString(u"_id", id, out, document);
    SetOptionalString(u"_rev", rev, out, document);
    SetOptionalString(u"_type", type, out, document);
    SetOptionalBool(u"_archived", archived, out, document);
    return true;
}

bool DelayJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"code", code, in);
    return true;
}

bool DelayJson::Write(Value& out, Document& document) const
{
    // Has to come before the other members, which the reset inside would otherwise wipe out. A
    // delay with id `d1` and name `Rain` therefore gets `_id` ahead of `name`.
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"code", code, out, document);
    return true;
}

bool OperatorJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"firstName", firstName, in);
    GetOptionalString(u"lastName", lastName, in);
    GetOptionalString(u"code", code, in);
    return true;
}

bool OperatorJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"firstName", firstName, out, document);
    SetOptionalString(u"lastName", lastName, out, document);
    SetOptionalString(u"code", code, out, document);
    return true;
}

bool OperatorFileJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    // `operator` is a C++ keyword and can't name a field, so key and field differ here.
    GetOptionalString(u"operator", operatorId, in);
    GetOptionalString(u"veyra_file_id", veyraFileId, in);
    GetOptionalInt64(u"size", size, in);
    return true;
}

bool OperatorFileJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"operator", operatorId, out, document);
    SetOptionalString(u"veyra_file_id", veyraFileId, out, document);
    SetOptionalInt64(u"size", size, out, document);
    return true;
}

bool FileJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    // Kept as the text found; nothing here looks the parent up or checks that it exists.
    GetOptionalString(u"parent", parent, in);
    GetOptionalInt64(u"size", size, in);
    GetOptionalString(u"uuid", uuid, in);
    return true;
}

bool FileJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"parent", parent, out, document);
    SetOptionalInt64(u"size", size, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    return true;
}

bool DesignObjectJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"designType", designType, in);
    GetOptionalInt64(u"count", count, in);
    GetOptionalString(u"doFileUUID", doFileUUID, in);
    GetOptionalString(u"importUUID", importUUID, in);
    GetOptionalString(u"importFileUUID", importFileUUID, in);
    // The path is a plain list with no absent state, so in a fresh record a missing path and an
    // empty one look the same.
    GetStringList(u"path", path, in);
    return true;
}

bool DesignObjectJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"designType", designType, out, document);
    SetOptionalInt64(u"count", count, out, document);
    SetOptionalString(u"doFileUUID", doFileUUID, out, document);
    SetOptionalString(u"importUUID", importUUID, out, document);
    SetOptionalString(u"importFileUUID", importFileUUID, out, document);
    SetStringList(u"path", path, out, document);
    return true;
}

bool DesignObjectSetJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"color", color, in);
    GetStringList(u"designObjects", designObjects, in);
    return true;
}

bool DesignObjectSetJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"color", color, out, document);
    SetStringList(u"designObjects", designObjects, out, document);
    return true;
}

} // namespace jov::cloud::vr2
