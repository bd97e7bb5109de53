// Site records of an exchange document: regions, object lists, field
// reports, stake report configurations and stake reports.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IEStakeoutReports.h"

#include <boost/make_shared.hpp>

#include <map>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kReportsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MiscData";

constexpr std::int32_t kRegionType = 35;
constexpr std::int32_t kObjectListType = 36;
constexpr std::int32_t kFieldReportType = 31;
constexpr std::int32_t kStakeReportConfigType = 51;
constexpr std::int32_t kStakeReportType = 52;
// Request kinds: layer or alignment of a region, its upper and lower
// surface, the configuration of a stake report.
constexpr std::int32_t kRegionReferenceKind = 35;
constexpr std::int32_t kRegionUpperSurfaceKind = 101;
constexpr std::int32_t kRegionLowerSurfaceKind = 102;
constexpr std::int32_t kStakeReportConfigKind = 51;

using ReportWord = detail::OstrelReaderWord;

constexpr ReportWord kRegionTypeWords[] = {
    {u"unknown", 0}, {u"cut", 1}, {u"fill", 2}, {u"import", 3}, {u"export", 4}, {u"stockpile", 5}, {u"waste", 6},
};
constexpr ReportWord kRoadSideWords[] = {{u"no", 0}, {u"left", 1}, {u"right", 2}, {u"both", 3}};
constexpr ReportWord kStakeReportTypeWords[] = {
    {u"undefined", 0}, {u"point", 1}, {u"line_or_arc", 2}, {u"road", 3}, {u"surface", 4}, {u"slope", 5},
};
constexpr ReportWord kStakeFieldTypeWords[] = {{u"common", 0}, {u"location", 1}, {u"time", 2}};

struct OstrelReportReadTags {
    CJovStringW idRef{u"idRef"}, csIdRef{u"csIdRef"}, name{u"jov:Name"}, typeRegion{u"jov:TypeRegion"};
    CJovStringW layer{u"jov:Layer"}, areaDrawProperties{u"jov:AreaDrawProperties"}, vertices{u"jov:Vertices"};
    CJovStringW vertex{u"jov:Vertex"}, plotByLayer{u"jov:PlotByLayer"}, plot{u"jov:Plot"};
    CJovStringW alignmentRef{u"jov:AlignmentRef"}, startBounding{u"jov:StartBounding"};
    CJovStringW endBounding{u"jov:EndBounding"}, upperSurface{u"jov:UpperSurface"};
    CJovStringW lowerSurface{u"jov:LowerSurface"}, discoverable{u"jov:Discoverable"}, station{u"jov:Station"};
    CJovStringW line{u"jov:Line"}, side{u"jov:Side"}, object{u"jov:Object"}, authorName{u"jov:AuthorName"};
    CJovStringW jobName{u"jov:JobName"}, projectName{u"jov:ProjectName"}, note{u"jov:Note"};
    CJovStringW creationDate{u"jov:CreationDate"}, image{u"jov:Image"}, imageFormat{u"jov:ImageFormat"};
    CJovStringW jpeg{u"jpeg"}, nez{u"jov:NEZ"}, coords{u"jov:Coords"}, distUnit{u"jov:DistUnit"};
    CJovStringW meters{u"meters"}, extraImages{u"jov:ExtraImages"}, imageInfo{u"jov:ImageInfo"};
    CJovStringW imageData{u"jov:ImageData"}, reportType{u"jov:ReportType"}, headerFields{u"jov:HeaderFields"};
    CJovStringW headerField{u"jov:HeaderField"}, tolerances{u"jov:Tolerances"}, northing{u"jov:Northing"};
    CJovStringW easting{u"jov:Easting"}, elevation{u"jov:Elevation"}, config{u"jov:Config"};
    CJovStringW record{u"jov:Record"}, field{u"jov:Field"}, type{u"jov:Type"}, value{u"jov:Value"};
    CJovStringW dateTime{u"jov:DateTime"};
    CJovStringW empty;
};

const OstrelReportReadTags& OstrelReportReadTagNames()
{
    static const OstrelReportReadTags tags;
    return tags;
}

// Plot mode: plotted by layer, plotted or not plotted.
int OstrelPlotMode(const jov::XmlElement::Ptr& element, const OstrelReportReadTags& tags)
{
    if (element->GetChildBool(tags.plotByLayer, false)) {
        return 2;
    }
    return element->GetChildBool(tags.plot, true) ? 0 : 1;
}

bool OstrelIsPlanObjectId(std::int32_t type)
{
    return (type >= 2 && type <= 9) || type == 39;
}

} // namespace

void OstrelXmlElemReader::ReadRegion(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kReportsSource, __LINE__, CJovStringW(u"Dom element not valid for Region"));
    }
    const OstrelReportReadTags& tags = OstrelReportReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto region = std::make_unique<DexRegion>();
    DexRegion* record = region.get();
    detail::OstrelPendingGuard guard(*this);
    guard.Add(record);
    region->SetName(element->GetRequiredChildText(tags.name));
    region->SetRegionType(detail::OstrelReaderCodeOf(kRegionTypeWords, element->GetRequiredChildText(tags.typeRegion),
                                                     kReportsSource, u"Unknown region type (%s)", 0));
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.layer, child)) {
        AddPendingReference(record, kRegionReferenceKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
    if (element->FindChild(tags.areaDrawProperties, child)) {
        auto properties = detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadAreaDrawProperties);
        guard.Add(properties.get());
        region->SetDrawProperties(std::move(properties));
    }
    if (element->FindChild(tags.vertices, child)) {
        jov::XmlElementIterator vertices(child, tags.vertex);
        jov::XmlElement::Ptr vertex;
        while (vertices.Next(vertex)) {
            DexPositionWithBulge position;
            ReadPositionWithBulge(position, vertex);
            region->AddVertex(position);
        }
    }
    region->SetPlot(OstrelPlotMode(element, tags));
    if (element->FindChild(tags.alignmentRef, child)) {
        AddPendingReference(record, kRegionReferenceKind, child->GetRequiredAttribute(tags.idRef), 0);
        jov::XmlElement::Ptr bounding;
        if (child->FindChild(tags.startBounding, bounding)) {
            DexRegionBound bound;
            ReadRegionBounding(bound, bounding);
            region->SetBound(true, bound);
        }
        if (child->FindChild(tags.endBounding, bounding)) {
            DexRegionBound bound;
            ReadRegionBounding(bound, bounding);
            region->SetBound(false, bound);
        }
    }
    if (element->FindChild(tags.upperSurface, child)) {
        AddPendingReference(record, kRegionUpperSurfaceKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
    if (element->FindChild(tags.lowerSurface, child)) {
        AddPendingReference(record, kRegionLowerSurfaceKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
    region->SetDiscoverable(element->GetChildBool(tags.discoverable, true));
    if (!m_listener->OnRegion(region) || region) {
        ThrowError(kReportsSource, __LINE__, jov_text::Format(u"Region %s not added", id.GetString()));
    }
    guard.Release();
    LinkObject(id, record, kRegionType);
}

void OstrelXmlElemReader::ReadRegionBounding(DexRegionBound& bound, const jov::XmlElement::Ptr& element) const
{
    const OstrelReportReadTags& tags = OstrelReportReadTagNames();
    bound.Station = ReadChildMeasure(element, tags.station, 0.0, MeasureLength);
    bound.Line = element->GetChildText(tags.line, tags.empty);
    const CJovStringW side = element->GetChildText(tags.side, tags.empty);
    bound.Side = side.IsEmpty() ? DexRegionBound::SideNone
                                : detail::OstrelReaderCodeOf(kRoadSideWords, side, kReportsSource,
                                                             u"Unknown road side type (%s)", 0);
}

// Only objects linked before the list count; the list waits for nothing.
// The document files a list's objects by name: a later object of a name
// already listed replaces the earlier one, although the list itself keys
// its entries by id.
void OstrelXmlElemReader::ReadObjectList(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kReportsSource, __LINE__, CJovStringW(u"Dom element not valid for Object list"));
    }
    const OstrelReportReadTags& tags = OstrelReportReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto list = std::make_unique<DexObjectList>();
    DexObjectList* record = list.get();
    list->SetName(element->GetRequiredChildText(tags.name));
    std::map<CJovStringW, DexObject*> listedByName;
    jov::XmlElementIterator objects(element, tags.object);
    jov::XmlElement::Ptr child;
    while (objects.Next(child)) {
        const CJovStringW objectId = child->GetRequiredAttribute(tags.idRef);
        ObjectId parsed;
        if (!ParseObjectId(objectId, parsed, false) || !OstrelIsPlanObjectId(parsed.type)) {
            continue;
        }
        if (auto* object = static_cast<DexObject*>(FindLinkedObject(objectId))) {
            DexObject*& listed = listedByName[object->GetName()];
            if (listed && listed != object)
                list->RemoveObject(listed);
            listed = object;
            list->AddObject(object);
        }
    }
    if (!m_listener->OnObjectList(list) || list) {
        ThrowError(kReportsSource, __LINE__, jov_text::Format(u"Object list %s not added", id.GetString()));
    }
    LinkObject(id, record, kObjectListType);
}

// The report is handed over before it is filled: an error leaves it with
// the listener as far as it was read.
void OstrelXmlElemReader::ReadFieldReport(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kReportsSource, __LINE__, CJovStringW(u"Dom element not valid for Field report"));
    }
    const OstrelReportReadTags& tags = OstrelReportReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(tags.csIdRef, tags.empty);
    auto report = std::make_unique<DexFieldReport>(true);
    DexFieldReport* record = report.get();
    if (!m_listener->OnFieldReport(report, dataset) || report) {
        ThrowError(kReportsSource, __LINE__, jov_text::Format(u"Field report %s not added", id.GetString()));
    }
    LinkObject(id, record, kFieldReportType);

    record->SetName(element->GetRequiredChildText(tags.name));
    record->SetAuthorName(element->GetChildText(tags.authorName, tags.empty));
    record->SetJobName(element->GetRequiredChild(tags.jobName)->GetText(tags.empty));
    record->SetProjectName(element->GetChildText(tags.projectName, tags.empty));
    record->SetNote(element->GetChildText(tags.note, tags.empty));
    CTime created;
    if (element->TryGetChildTime(tags.creationDate, created)) {
        record->SetCreationDate(created);
    }
    std::vector<std::uint8_t> bytes;
    if (element->TryGetChildBinary64(tags.image, bytes)) {
        DexImageInfo image;
        image.TakeData(bytes);
        image.SetFormat(ParseImageFormat(element->GetChildText(tags.imageFormat, tags.jpeg)));
        record->AddImage(image);
    }
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    ReadStation(station, element->GetRequiredChild(tags.station), true);
    record->SetStation(station);
    record->SetNEZ(element->GetRequiredChildBool(tags.nez));
    std::vector<CJovStringW> coordinates;
    jov::XmlElementIterator coords(element, tags.coords);
    jov::XmlElement::Ptr child;
    while (coords.Next(child)) {
        coordinates.push_back(child->GetText(tags.empty));
    }
    record->SetCoords(coordinates);
    record->SetDistUnit(ParseLinearUnit(element->GetChildText(tags.distUnit, tags.meters)));
    if (element->FindChild(tags.extraImages, child)) {
        jov::XmlElementIterator infos(child, tags.imageInfo);
        jov::XmlElement::Ptr info;
        while (infos.Next(info)) {
            std::vector<std::uint8_t> data = info->GetRequiredChildBinary64(tags.imageData);
            DexImageInfo image;
            image.TakeData(data);
            image.SetFormat(ParseImageFormat(info->GetChildText(tags.imageFormat, tags.jpeg)));
            record->AddImage(image);
        }
    }
}

void OstrelXmlElemReader::ReadStakeReportConfig(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kReportsSource, __LINE__, CJovStringW(u"Dom element not valid for Stake report configuration"));
    }
    const OstrelReportReadTags& tags = OstrelReportReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const int type = detail::OstrelReaderCodeOf(kStakeReportTypeWords, element->GetRequiredChildText(tags.reportType),
                                                kReportsSource, u"Unknown stake report type (%s)", 0);
    const auto config = boost::make_shared<DexStakeReportConfig>(type);
    config->SetName(element->GetRequiredChildText(tags.name));
    jov::XmlElementIterator fields(element->GetRequiredChild(tags.headerFields), tags.headerField);
    jov::XmlElement::Ptr child;
    while (fields.Next(child)) {
        config->AddHeaderField(child->GetText(tags.empty));
    }
    if (element->FindChild(tags.tolerances, child)) {
        double value = 0.0;
        if (TryReadChildMeasure(child, tags.northing, MeasureLength, value)) {
            config->SetNorthingTolerance(value);
        }
        if (TryReadChildMeasure(child, tags.easting, MeasureLength, value)) {
            config->SetEastingTolerance(value);
        }
        if (TryReadChildMeasure(child, tags.elevation, MeasureLength, value)) {
            config->SetElevationTolerance(value);
        }
    }
    m_listener->OnStakeReportConfig(config);
    LinkObject(id, config.get(), kStakeReportConfigType);
}

void OstrelXmlElemReader::ReadStakeReport(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kReportsSource, __LINE__, CJovStringW(u"Dom element not valid for Stake report"));
    }
    const OstrelReportReadTags& tags = OstrelReportReadTagNames();
    const auto report = boost::make_shared<DexStakeReport>(boost::shared_ptr<DexStakeReportConfig>());
    const CJovStringW id = ReadIdAttribute(element);
    report->SetName(element->GetRequiredChildText(tags.name));
    detail::OstrelPendingGuard guard(*this);
    guard.Add(report.get());
    AddPendingReference(report.get(), kStakeReportConfigKind,
                        element->GetRequiredChildRequiredAttribute(tags.config, tags.idRef), 0);
    jov::XmlElementIterator records(element, tags.record);
    jov::XmlElement::Ptr child;
    while (records.Next(child)) {
        const auto record = boost::make_shared<DexStakeReportRecord>();
        jov::XmlElementIterator fields(child, tags.field);
        jov::XmlElement::Ptr field;
        while (fields.Next(field)) {
            const int type =
                detail::OstrelReaderCodeOf(kStakeFieldTypeWords, field->GetRequiredChildText(tags.type),
                                           kReportsSource, u"Unknown stake report field type (%s)", 0);
            record->AddField(field->GetRequiredChild(tags.value)->GetText(tags.empty), type);
        }
        record->SetDateTime(child->GetRequiredChildText(tags.dateTime));
        report->AddRecord(record);
    }
    m_listener->OnStakeReport(report);
    guard.Release();
    LinkObject(id, report.get(), kStakeReportType);
}

} // namespace jov::ie
