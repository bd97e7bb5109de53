#include "json/TaskJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

bool SequenceTypeRefJson::Read(const Value& in)
{
    GetOptionalString(u"sequenceType", sequenceType, in);
    return true;
}

bool SequenceTypeRefJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"sequenceType", sequenceType, out, document);
    return true;
}

bool SequenceShiftJson::Read(const Value& in)
{
    GetOptionalString(u"sequenceType", sequenceType, in);
    GetRecordList(u"shiftSequenceTypes", shiftSequenceTypes, in);
    return true;
}

bool SequenceShiftJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"sequenceType", sequenceType, out, document);
    SetRecordList(u"shiftSequenceTypes", shiftSequenceTypes, out, document);
    return true;
}

bool SequenceTypeClassJson::Read(const Value& in)
{
    GetOptionalString(u"discriminator", discriminator, in);
    GetOptionalRecord(u"shift", shift, in);
    return true;
}

bool SequenceTypeClassJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"discriminator", discriminator, out, document);
    SetOptionalRecord(u"shift", shift, out, document);
    return true;
}

bool TaskAsBuiltJson::Read(const Value& in)
{
    GetOptionalRecord(u"sequenceTypeClass", sequenceTypeClass, in);
    return true;
}

bool TaskAsBuiltJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"sequenceTypeClass", sequenceTypeClass, out, document);
    return true;
}

bool TaskExtraJson::Read(const Value& in)
{
    GetOptionalRecord(u"vr::task::asbuilt", asBuilt, in);
    GetMarker(u"vr::task::haul", haul, in);
    return true;
}

bool TaskExtraJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"vr::task::asbuilt", asBuilt, out, document);
    SetMarker(u"vr::task::haul", haul, out, document);
    return true;
}

bool DesignObjectRefJson::Read(const Value& in)
{
    GetOptionalString(u"designObject", designObject, in);
    GetOptionalBool(u"locked", locked, in);
    return true;
}

bool DesignObjectRefJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"designObject", designObject, out, document);
    SetOptionalBool(u"locked", locked, out, document);
    return true;
}

bool TaskDesignJson::Read(const Value& in)
{
    GetStringList(u"designObjectSets", designObjectSets, in);
    GetOptionalRecord(u"alignment", alignment, in);
    GetOptionalRecord(u"surface", surface, in);
    GetOptionalInt32(u"defaultElevationOffset", defaultElevationOffset, in);
    return true;
}

bool TaskDesignJson::Write(Value& out, Document& document) const
{
    SetStringList(u"designObjectSets", designObjectSets, out, document);
    SetOptionalRecord(u"alignment", alignment, out, document);
    SetOptionalRecord(u"surface", surface, out, document);
    SetOptionalInt32(u"defaultElevationOffset", defaultElevationOffset, out, document);
    return true;
}

bool TaskMaterialsJson::Read(const Value& in)
{
    GetOptionalString(u"default", defaultMaterial, in);
    GetOptionalStringList(u"available", available, in);
    return true;
}

bool TaskMaterialsJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"default", defaultMaterial, out, document);
    SetOptionalStringList(u"available", available, out, document);
    return true;
}

bool TaskJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalRecord(u"_extra", extra, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"code", code, in);
    GetOptionalRecord(u"design", design, in);
    GetOptionalRecord(u"materials", materials, in);
    GetOptionalStringList(u"regions", regions, in);
    return true;
}

bool TaskJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalRecord(u"_extra", extra, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"code", code, out, document);
    SetOptionalRecord(u"design", design, out, document);
    SetOptionalRecord(u"materials", materials, out, document);
    SetOptionalStringList(u"regions", regions, out, document);
    return true;
}

} // namespace jov::cloud::vr2
