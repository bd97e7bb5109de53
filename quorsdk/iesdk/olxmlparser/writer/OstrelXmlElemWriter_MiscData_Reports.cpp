// Object lists, surveyed cross sections and stake reports.

#include "writer/OstrelWordTable.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurveyXSection.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

constexpr std::uint16_t kReportLengthPrecision = 6;
constexpr int kCodeDescriptionCode = 1;
constexpr int kStakeReportConfigCode = 51;

struct ReportTags {
    CJovStringW name{u"jov:Name"}, object{u"jov:Object"};
    CJovStringW surveyPoint{u"jov:SurveyXSectionPoint"}, station{u"jov:Station"};
    CJovStringW stationOffset{u"jov:StationOffset"}, offset{u"jov:Offset"}, elevation{u"jov:Elevation"};
    CJovStringW codeDescriptionRef{u"jov:CodeDescriptionRef"};
    CJovStringW reportType{u"jov:ReportType"}, headerFields{u"jov:HeaderFields"}, headerField{u"jov:HeaderField"};
    CJovStringW tolerances{u"jov:Tolerances"}, northing{u"jov:Northing"}, easting{u"jov:Easting"};
    CJovStringW config{u"jov:Config"}, record{u"jov:Record"}, field{u"jov:Field"}, type{u"jov:Type"};
    CJovStringW value{u"jov:Value"}, dateTime{u"jov:DateTime"};
};

const ReportTags& ReportTagNames()
{
    static const ReportTags tags;
    return tags;
}

// The id code under which an object list refers to an object of the given
// type; -1 for a type the list cannot name.
int ListedObjectIdCode(int objectType)
{
    switch (objectType) {
    case otDesignPoint:
    case otPtlPoint:
        return 2;
    case otSheetPoint:
        return 3;
    case otPolyLine:
        return 4;
    case otArea:
        return 7;
    case otBreakline:
        return 8;
    case otArc:
        return 5;
    case otTextLabel:
        return 9;
    case otCircle:
        return 6;
    case otRegion:
        return 35;
    case otBlockInsert:
        return 39;
    default:
        return -1;
    }
}

// The address the object's element is written under: plan objects are
// known by their DexObject part, other records by the whole record.
const void* ListedObjectKey(const IDexObjInterface& object)
{
    if (const auto* planObject = dynamic_cast<const DexObject*>(&object))
        return planObject;
    return dynamic_cast<const void*>(&object);
}

} // namespace

void OstrelXmlElemWriter::WriteObjectList(DexObjectList& list)
{
    const ReportTags& tags = ReportTagNames();
    WriteElement(tags.name, list.GetName());
    list.ResetIteration();
    while (const IDexObjInterface* object = list.NextObject()) {
        int code = ListedObjectIdCode(object->GetObjectType());
        if (code < 0) {
            Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown Object type (%d)", object->GetObjectType()));
            code = object_code::DesignPoint;
        }
        WriteReference(tags.object, code, ListedObjectKey(*object));
    }
}

void OstrelXmlElemWriter::WriteSurveyXSectionSet(const DexSurveyXSectionSet& set)
{
    const ReportTags& tags = ReportTagNames();
    WriteString(tags.name, set.GetName(), CJovStringW());
    for (int i = 0; i < set.GetPointCount(); ++i) {
        const DexSurveyXSectionPoint* point = set.GetPoint(i);
        if (point == nullptr)
            continue;
        WriteStartTag(tags.surveyPoint);
        WriteMeasure(tags.station, point->GetStation(), MeasureLinear, kReportLengthPrecision);
        WriteMeasure(tags.stationOffset, point->GetStationOffset(), MeasureLinear, kReportLengthPrecision);
        WriteMeasure(tags.offset, point->GetOffset(), MeasureLinear, kReportLengthPrecision);
        WriteMeasure(tags.elevation, point->GetElevation(), MeasureLinear, kReportLengthPrecision);
        if (point->GetCodeDescription() != nullptr)
            WriteReference(tags.codeDescriptionRef, kCodeDescriptionCode, point->GetCodeDescription());
        WriteEndTag(tags.surveyPoint);
    }
}

CJovStringW OstrelXmlElemWriter::StakeReportTypeWord(int code)
{
    static const char16_t* const words[] = {u"undefined", u"point", u"line_or_arc", u"road", u"surface", u"slope"};
    return detail::OstrelWordOf(words, code, u"undefined", u"Unknown stake report type (%d)");
}

CJovStringW OstrelXmlElemWriter::StakeReportFieldTypeWord(int code)
{
    static const char16_t* const words[] = {u"common", u"location", u"time"};
    return detail::OstrelWordOf(words, code, u"common", u"Unknown stake report field type (%d)");
}

void OstrelXmlElemWriter::WriteStakeReportConfig(const DexStakeReportConfig& config)
{
    const ReportTags& tags = ReportTagNames();
    WriteElement(tags.name, config.GetName());
    WriteElement(tags.reportType, StakeReportTypeWord(config.GetReportType()));
    WriteStartTag(tags.headerFields);
    for (int i = 0; i < config.GetHeaderFieldCount(); ++i)
        WriteElement(tags.headerField, config.GetHeaderField(i));
    WriteEndTag(tags.headerFields);
    if (config.HasNorthingTolerance() || config.HasEastingTolerance() || config.HasElevationTolerance()) {
        WriteStartTag(tags.tolerances);
        WriteMeasure(tags.northing, config.GetNorthingTolerance(), MeasureLinear, kReportLengthPrecision);
        WriteMeasure(tags.easting, config.GetEastingTolerance(), MeasureLinear, kReportLengthPrecision);
        WriteMeasure(tags.elevation, config.GetElevationTolerance(), MeasureLinear, kReportLengthPrecision);
        WriteEndTag(tags.tolerances);
    }
}

void OstrelXmlElemWriter::WriteStakeReport(const DexStakeReport& report)
{
    const ReportTags& tags = ReportTagNames();
    WriteElement(tags.name, report.GetName());
    WriteReference(tags.config, kStakeReportConfigCode, report.GetConfig().get());
    for (int i = 0; i < report.GetRecordCount(); ++i) {
        const boost::shared_ptr<DexStakeReportRecord> record = report.GetRecord(i);
        if (!record)
            continue;
        WriteStartTag(tags.record);
        for (int f = 0; f < record->GetFieldCount(); ++f) {
            WriteStartTag(tags.field);
            WriteElement(tags.type, StakeReportFieldTypeWord(record->GetFieldType(f)));
            WriteElement(tags.value, record->GetFieldValue(f));
            WriteEndTag(tags.field);
        }
        WriteElement(tags.dateTime, record->GetDateTime());
        WriteEndTag(tags.record);
    }
}

} // namespace jov::ie
