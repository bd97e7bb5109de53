#include "json/MaterialJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

bool MeasurementJson::Read(const Value& in)
{
    unit.reset();
    GetOptionalString(u"axis", axis, in);
    if (axis)
        GetOptionalString(*axis, unit, in);
    return true;
}

bool MeasurementJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"axis", axis, out, document);
    if (axis && unit) {
        const std::u16string_view name = *axis;
        SetOptionalString(name.substr(0, name.find(u'\0')), unit, out, document);
    }
    return true;
}

bool ConversionJson::Read(const Value& in)
{
    GetOptionalRecord(u"axis", axis, in);
    GetOptionalDouble(u"factor", factor, in);
    return true;
}

bool ConversionJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"axis", axis, out, document);
    SetOptionalDouble(u"factor", factor, out, document);
    return true;
}

bool ConversionPairJson::Read(const Value& in)
{
    GetOptionalRecord(u"left", left, in);
    GetOptionalRecord(u"right", right, in);
    return true;
}

bool ConversionPairJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"left", left, out, document);
    SetOptionalRecord(u"right", right, out, document);
    return true;
}

bool MaterialStateJson::Read(const Value& in)
{
    GetOptionalString(u"name", name, in);
    GetRecordList(u"measurementConversions", measurementConversions, in);
    return true;
}

bool MaterialStateJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"name", name, out, document);
    SetRecordList(u"measurementConversions", measurementConversions, out, document);
    return true;
}

bool AdditionalStateJson::Read(const Value& in)
{
    GetOptionalString(u"name", name, in);
    GetRecordList(u"conversionsFromDefaultState", conversionsFromDefaultState, in);
    return true;
}

bool AdditionalStateJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"name", name, out, document);
    SetRecordList(u"conversionsFromDefaultState", conversionsFromDefaultState, out, document);
    return true;
}

bool MaterialStatesJson::Read(const Value& in)
{
    GetOptionalRecord(u"defaultState", defaultState, in);
    GetRecordList(u"additionalState", additionalState, in);
    return true;
}

bool MaterialStatesJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"defaultState", defaultState, out, document);
    SetRecordList(u"additionalState", additionalState, out, document);
    return true;
}

bool MaterialHaulJson::Read(const Value& in)
{
    GetOptionalRecord(u"operatorEntryMeasurement", operatorEntryMeasurement, in);
    GetOptionalString(u"operatorEntryState", operatorEntryState, in);
    return true;
}

bool MaterialHaulJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"operatorEntryMeasurement", operatorEntryMeasurement, out, document);
    SetOptionalString(u"operatorEntryState", operatorEntryState, out, document);
    return true;
}

bool MaterialRdsJson::Read(const Value& in)
{
    GetOptionalDouble(u"density", density, in);
    GetOptionalDouble(u"price", price, in);
    GetStringList(u"descriptions", descriptions, in);
    GetOptionalString(u"regulation", regulation, in);
    return true;
}

bool MaterialRdsJson::Write(Value& out, Document& document) const
{
    SetOptionalDouble(u"density", density, out, document);
    SetOptionalDouble(u"price", price, out, document);
    SetStringList(u"descriptions", descriptions, out, document);
    SetOptionalString(u"regulation", regulation, out, document);
    return true;
}

bool MaterialExtraJson::Read(const Value& in)
{
    GetOptionalRecord(u"vr::material::haul", haul, in);
    GetOptionalRecord(u"vr::material::rds", rds, in);
    return true;
}

bool MaterialExtraJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"vr::material::haul", haul, out, document);
    SetOptionalRecord(u"vr::material::rds", rds, out, document);
    return true;
}

bool MaterialJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"code", code, in);
    GetRecordList(u"acceptedMeasurements", acceptedMeasurements, in);
    GetOptionalRecord(u"states", states, in);
    GetOptionalRecord(u"_extra", extra, in);
    return true;
}

bool MaterialJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"code", code, out, document);
    SetRecordList(u"acceptedMeasurements", acceptedMeasurements, out, document);
    SetOptionalRecord(u"states", states, out, document);
    SetOptionalRecord(u"_extra", extra, out, document);
    return true;
}

bool MaterialViewItemJson::Read(const Value& in)
{
    GetOptionalString(u"id", id, in);
    GetOptionalRecord(u"value", value, in);
    return true;
}

bool MaterialViewItemJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"id", id, out, document);
    SetOptionalRecord(u"value", value, out, document);
    return true;
}

bool MaterialViewPageJson::Read(const Value& in)
{
    GetRecordList(u"items", items, in);
    return true;
}

bool MaterialViewPageJson::Write(Value& out, Document& document) const
{
    SetRecordList(u"items", items, out, document);
    return true;
}

} // namespace jov::cloud::vr2
