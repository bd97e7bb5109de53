// Object start tags with their ids, the children of station elements, and
// the plan objects: common children, points, lines, arcs, circles, labels,
// block inserts and the plan-entity elements that hold them.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"

#include <cmath>
#include <cstdio>

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

const char16_t* const kPointFlagWords[] = {u"unknown", u"unknown", u"manual", u"topo",
                                           u"auto_topo", u"control", u"staked", u"checkpoint"};

struct StationChildTags {
    CJovStringW name{u"jov:Name"}, position{u"jov:Position"}, pointFlags{u"jov:PointFlags"};
    CJovStringW timeStamp{u"jov:TimeStamp"}, notes{u"jov:Notes"}, geoidHeight{u"jov:GeoidHeight"};
    CJovStringW empty;
};

const StationChildTags& StationChildTagNames()
{
    static const StationChildTags tags;
    return tags;
}

// The codes whose own elements this start tag serves: plan entities, field
// reports, scanning sessions and images.
bool OpensOwnObjectElement(int code)
{
    return (code >= 2 && code <= 9) || code == 31 || code == 32 || code == 39 || code == 50;
}

bool IsRawDataCode(int code)
{
    return code >= 25 && code <= 28;
}

constexpr std::uint16_t kObjectPrecision = 6;
constexpr std::uint16_t kVertexBulgePrecision = 12;
constexpr int kLayerCode = 22;
constexpr int kProfileCode = 16;
constexpr int kBlockDefinitionCode = 38;

struct ObjectChildTags {
    CJovStringW layer{u"jov:Layer"}, layerRef{u"jov:LayerRef"}, photoNote{u"jov:PhotoNote"}, state{u"jov:State"};
    CJovStringW existing{u"existing"}, idRef{u"idRef"}, byCode{u"byCode"}, trueWord{u"true"}, bulge{u"bulge"};
    CJovStringW fileName{u"jov:FileName"}, azimuth{u"jov:Azimuth"}, tiltX{u"jov:TiltX"}, tiltY{u"jov:TiltY"};
    CJovStringW pointDrawProperties{u"jov:PointDrawProperties"}, drawProperties{u"jov:DrawProperties"};
    CJovStringW lineDrawProperties{u"jov:LineDrawProperties"}, areaDrawProperties{u"jov:AreaDrawProperties"};
    CJovStringW code{u"jov:Code"}, station{u"jov:Station"}, usedInSurface{u"jov:UsedInSurface"};
    CJovStringW ptlData{u"jov:PtlData"}, firstPointIdRefs{u"jov:FirstPointIdRefs"};
    CJovStringW secondPointIdRefs{u"jov:SecondPointIdRefs"}, name{u"jov:Name"}, offsetStation{u"jov:OffsetStation"};
    CJovStringW hi{u"jov:HI"}, hr{u"jov:HR"}, backsightPoint{u"jov:BacksightPoint"};
    CJovStringW backsightAzimut{u"jov:BacksightAzimut"}, occupationPoint{u"jov:OccupationPoint"};
    CJovStringW delta{u"jov:Delta"}, offsetDirection{u"jov:OffsetDirection"}, offsetDistance{u"jov:OffsetDistance"};
    CJovStringW alignChainage{u"jov:AlignChainage"}, alignEquationChainage{u"jov:AlignEquationChainage"};
    CJovStringW alignOffset{u"jov:AlignOffset"}, alignDelta{u"jov:AlignDelta"};
    CJovStringW useInAverageHoriz{u"jov:UseInAverageHoriz"}, useInAverageVert{u"jov:UseInAverageVert"};
    CJovStringW pointRef{u"jov:PointRef"}, closed{u"jov:Closed"}, profileRef{u"jov:ProfileRef"};
    CJovStringW gaps{u"jov:Gaps"}, count{u"count"}, surfaceName{u"jov:SurfaceName"};
    CJovStringW typeBreakline{u"jov:TypeBreakline"}, radius{u"jov:Radius"}, startAngle{u"jov:StartAngle"};
    CJovStringW endAngle{u"jov:EndAngle"}, endHeight{u"jov:EndHeight"}, clockWise{u"jov:ClockWise"};
    CJovStringW rotation{u"jov:Rotation"}, height{u"jov:Height"}, text{u"jov:Text"}, fontName{u"jov:FontName"};
    CJovStringW bold{u"jov:Bold"}, italic{u"jov:Italic"}, underline{u"jov:Underline"}, drawBox{u"jov:DrawBox"};
    CJovStringW opaque{u"jov:Opaque"}, insertionMode{u"jov:InsertionMode"}, horizontal{u"jov:Horizontal"};
    CJovStringW vertical{u"jov:Vertical"}, dynamicSize{u"jov:DynamicSize"}, boundingBox{u"jov:BoundingBox"};
    CJovStringW width{u"jov:Width"}, lineSpaceFactor{u"jov:LineSpaceFactor"}, block{u"jov:Block"};
    CJovStringW scaleFactor{u"jov:ScaleFactor"}, scaleFactorY{u"jov:ScaleFactorY"};
    CJovStringW rotationAngle{u"jov:RotationAngle"};
    CJovStringW empty;
};

const ObjectChildTags& ObjectChildTagNames()
{
    static const ObjectChildTags tags;
    return tags;
}

const char16_t* const kBreaklineTypeWords[] = {u"standard", u"non_destructive", u"border",
                                               u"hole",     u"contour",         u"texture"};

// Text alignment words by code; any other code is "left" and "bottom".
const char16_t* HorizontalAlignmentWord(int code)
{
    return code == 2 ? u"center" : code == 3 ? u"right" : u"left";
}

const char16_t* VerticalAlignmentWord(int code)
{
    switch (code) {
    case 2:
        return u"center";
    case 3:
        return u"top";
    case 4:
        return u"base";
    default:
        return u"bottom";
    }
}

// What a plan object becomes: its element name outside and inside a block
// definition and the object type code of its id.
struct PlanEntityKind {
    int type;
    const char16_t* name;
    const char16_t* blockName;
    int idCode;
};

const PlanEntityKind kPlanEntityKinds[] = {
    {otDesignPoint, u"jov:DesignPoint", u"jov:BlockDesignPoint", 2},
    {otPtlPoint, u"jov:DesignPoint", u"jov:BlockDesignPoint", 2},
    {otSheetPoint, u"jov:SheetPoint", u"jov:BlockSheetPoint", 3},
    {otPolyLine, u"jov:Polyline", u"jov:BlockPolyline", 4},
    {otArea, u"jov:Area", u"jov:BlockArea", 7},
    {otBreakline, u"jov:Breakline", u"jov:BlockBreakline", 8},
    {otArc, u"jov:Arc", u"jov:BlockArc", 5},
    {otTextLabel, u"jov:TextLabel", u"jov:BlockTextLabel", 9},
    {otCircle, u"jov:Circle", u"jov:BlockCircle", 6},
    {otBlockInsert, u"jov:BlockInsert", u"jov:BlockBlockInsert", 39},
};

// The element names as texts, made once.
struct PlanEntityNames {
    CJovStringW names[std::size(kPlanEntityKinds)];
    CJovStringW blockNames[std::size(kPlanEntityKinds)];
    PlanEntityNames()
    {
        for (std::size_t i = 0; i < std::size(kPlanEntityKinds); ++i) {
            names[i] = CJovStringW(kPlanEntityKinds[i].name);
            blockNames[i] = CJovStringW(kPlanEntityKinds[i].blockName);
        }
    }
};

const PlanEntityNames& PlanEntityNameTexts()
{
    static const PlanEntityNames texts;
    return texts;
}

// The row of the object type; -1 for a type that is no plan entity here.
int PlanEntityRow(int type)
{
    for (std::size_t i = 0; i < std::size(kPlanEntityKinds); ++i) {
        if (kPlanEntityKinds[i].type == type)
            return int(i);
    }
    return -1;
}

// The indices of the gap vertices, blank-separated; empty for none.
CJovStringW GapIndexText(const DexPolyLine& polyline, int& count)
{
    CJovStringW text;
    count = 0;
    const int vertices = polyline.GetPointCount();
    char digits[16];
    for (int i = 0; i < vertices; ++i) {
        if (!polyline.IsGap(i))
            continue;
        if (count++ > 0)
            text += u' ';
        const int length = std::snprintf(digits, sizeof digits, "%d", i);
        for (int d = 0; d < length; ++d)
            text += char16_t(digits[d]);
    }
    return text;
}

} // namespace

void AppendPointFlagWord(const DexStation& station, CJovStringW& text, int flag)
{
    if (flag < 0 || flag > 30 || (station.GetPointFlags() & (1 << flag)) == 0) {
        return;
    }
    text += flag >= 2 && flag <= 7 ? kPointFlagWords[flag] : kPointFlagWords[1];
    text += u' ';
}

void OstrelXmlElemWriter::WriteOpenTag(const XmlTag& tag)
{
    CJovStringW name;
    CJovStringW value;
    for (int i = 0; i < tag.GetAttributeCount(); ++i) {
        tag.GetAttribute(i, name, value);
        if (!value.IsEmpty()) {
            WriteStartTag(tag, false, false);
            return;
        }
    }
    // Empty values are left out: with none left the tag is written bare.
    WriteStartTag(tag.GetName());
}

void OstrelXmlElemWriter::WriteStartTagWithId(const CJovStringW& name, const void* object, int code, bool reference,
                                              const void* coordinateSystem)
{
    XmlTag tag(name);
    tag.AddAttribute(CJovStringW(reference ? u"idRef" : u"id"), m_ids->GetId(code, object, reference));
    if (IsRawDataCode(code)) {
        if (m_listener != nullptr) {
            m_listener->OnObjectWritten(tag, object);
        }
    } else {
        if (!OpensOwnObjectElement(code)) {
            Report(__FILE__, __LINE__, true, jov_text::Format(u"Invalid object %d", code));
        }
        if (coordinateSystem != nullptr) {
            tag.AddAttribute(CJovStringW(u"csIdRef"),
                             m_ids->GetId(object_code::CoordinateSystem, coordinateSystem, true));
        }
    }
    WriteOpenTag(tag);
}

void OstrelXmlElemWriter::WriteStation(const DexStation& station, bool writeName)
{
    const StationChildTags& tags = StationChildTagNames();
    if (writeName) {
        WriteString(tags.name, station.GetName(), tags.empty);
    }
    WriteStartTag(tags.position);
    WriteStationCoordinates(station);
    WriteEndTag(tags.position);

    CJovStringW flags;
    for (int flag = 1; flag <= 7; ++flag) {
        AppendPointFlagWord(station, flags, flag);
    }
    flags.TrimRight();
    WriteElement(tags.pointFlags, flags);

    if (station.GetTimeStamp().GetTime() != 0) {
        WriteElement(tags.timeStamp, station.GetTimeStamp().FormatIso8601(true));
    }
    WriteString(tags.notes, station.GetNotes(), tags.empty);
    if (station.HasGeoidHeight()) {
        WriteMeasure(tags.geoidHeight, station.GetGeoidHeight(), MeasureLinear, 9);
    }
}

void OstrelXmlElemWriter::WriteLayerRef(const DexObject& object, const CJovStringW& name)
{
    const DexLayer* layer = object.GetLayer();
    if (layer == nullptr && !object.IsLayerByCode())
        return;
    const ObjectChildTags& tags = ObjectChildTagNames();
    XmlTag tag(name);
    tag.AddAttribute(tags.idRef, m_ids->GetId(kLayerCode, layer, true));
    if (object.IsLayerByCode())
        tag.AddAttribute(tags.byCode, tags.trueWord);
    WriteStartTag(tag, true, false);
}

void OstrelXmlElemWriter::WriteObjectCommon(const DexObject& object)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteLayerRef(object, tags.layer);
    if (const DexPhotoNotes* notes = object.GetPhotoNotes()) {
        for (int i = 0; i < notes->GetPhotoNoteCount(); ++i) {
            DexPhotoNote* note = notes->GetPhotoNote(i);
            if (note == nullptr)
                continue;
            WriteStartTag(tags.photoNote);
            WritePhotoNote(*note);
            WriteEndTag(tags.photoNote);
        }
    }
    WriteString(tags.state, ObjectStateWord(static_cast<unsigned>(object.GetState())), tags.existing);
}

void OstrelXmlElemWriter::WritePhotoNote(DexPhotoNote& note)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    // A photo that cannot be placed is reported by the file record and
    // leaves the name empty.
    CJovStringW path;
    note.GetResolvedPath(GetFileName(), path);
    WriteElement(tags.fileName, path);
    WriteMeasure(tags.azimuth, note.GetValue(DexPhotoNote::Azimuth), MeasureAngle, kObjectPrecision);
    WriteMeasure(tags.tiltX, note.GetValue(DexPhotoNote::TiltX), MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.tiltY, note.GetValue(DexPhotoNote::TiltY), MeasureLinear, kObjectPrecision);
}

void OstrelXmlElemWriter::WriteObjectStation(const DexStation& station)
{
    const CJovStringW& name = ObjectChildTagNames().station;
    WriteStationStartTag(name, station, m_ids->GetId(object_code::Station, &station, false), 0.0);
    WriteStation(station, true);
    WriteEndTag(name);
}

void OstrelXmlElemWriter::WriteObjectCodes(const DexObject& object, bool fullReference)
{
    const CJovStringW& name = ObjectChildTagNames().code;
    for (int i = 0; i < object.GetCodeValuesCount(); ++i) {
        const DexCodeValues* code = object.GetCodeValues(i);
        if (code == nullptr)
            continue;
        // The reader needs the code's library entry; without one the code is left out.
        if (code->GetCodeDescription() == nullptr) {
            Report(__FILE__, __LINE__, true, CJovStringW(u"Code without a code description left out"));
            continue;
        }
        WriteStartTag(name);
        WriteCodeValues(*code, fullReference);
        WriteEndTag(name);
    }
}

void OstrelXmlElemWriter::WriteDesignPoint(const DexDesignPoint& point)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteObjectCommon(point);
    const auto* drawing = dynamic_cast<const DexDrawPointProperties*>(point.GetDrawProperties());
    if (HasPointDrawProperties(drawing)) {
        WriteStartTag(tags.pointDrawProperties);
        WritePointDrawProperties(*drawing);
        WriteEndTag(tags.pointDrawProperties);
    }
    WriteObjectCodes(point, true);
    WriteObjectStation(point.GetStation());
    WriteBool(tags.usedInSurface, point.IsUsedInSurface(), true);
    if (point.GetObjectType() == otPtlPoint) {
        if (const auto* ptl = dynamic_cast<const DexPtlPoint*>(&point)) {
            WriteStartTag(tags.ptlData);
            WriteElement(tags.firstPointIdRefs, ptl->GetFirstPointIdRefs());
            WriteElement(tags.secondPointIdRefs, ptl->GetSecondPointIdRefs());
            WriteEndTag(tags.ptlData);
        }
    }
}

void OstrelXmlElemWriter::WriteSheetPoint(const DexSheetPoint& point)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteObjectCommon(point);
    WriteElement(tags.name, point.GetName());
    for (int i = 0; i < point.GetOffsetStationCount(); ++i) {
        const DexOffsetStation* station = point.GetOffsetStation(i);
        if (station == nullptr)
            continue;
        const DexStation* base = station;
        WriteStationStartTag(tags.offsetStation, *station, m_ids->GetId(object_code::Station, base, false), 0.0);
        WriteOffsetStation(*station);
        WriteEndTag(tags.offsetStation);
    }
    const auto* drawing = dynamic_cast<const DexDrawPointProperties*>(point.GetDrawProperties());
    if (HasPointDrawProperties(drawing)) {
        WriteStartTag(tags.drawProperties);
        WritePointDrawProperties(*drawing);
        WriteEndTag(tags.drawProperties);
    }
}

void OstrelXmlElemWriter::WriteOffsetStation(const DexOffsetStation& station)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteStation(station, true);
    WriteMeasure(tags.hi, station.InstrumentHeight, MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.hr, station.TargetHeight, MeasureLinear, kObjectPrecision);
    WriteElement(tags.backsightPoint, station.BacksightPoint);
    WriteMeasure(tags.backsightAzimut, station.BacksightAzimuth, MeasureAngle, kObjectPrecision);
    WriteElement(tags.occupationPoint, station.OccupationPoint);
    for (double delta : station.Deltas)
        WriteMeasure(tags.delta, delta, MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.offsetDirection, station.OffsetDirection, MeasureAngle, kObjectPrecision);
    WriteMeasure(tags.offsetDistance, station.OffsetDistance, MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.alignChainage, station.AlignChainage, MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.alignEquationChainage, station.AlignEquationChainage, MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.alignOffset, station.AlignOffset, MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.alignDelta, station.AlignDelta, MeasureLinear, kObjectPrecision);
    WriteBool(tags.useInAverageHoriz, station.UseInAverageHoriz, false);
    WriteBool(tags.useInAverageVert, station.UseInAverageVert, false);
}

void OstrelXmlElemWriter::WritePolyline(const DexPolyLine& polyline)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteObjectCommon(polyline);
    WriteElement(tags.name, polyline.GetName());
    if (polyline.IsReferenceMode()) {
        for (int i = 0; i < polyline.GetReferenceCount(); ++i) {
            const DexObject* point = polyline.GetReferencedObject(i);
            if (point == nullptr)
                continue;
            XmlTag tag(tags.pointRef);
            tag.AddAttribute(tags.idRef, m_ids->GetId(object_code::DesignPoint, point, true));
            AddMeasureAttribute(tag, tags.bulge, polyline.GetBulge(i), 0.0, MeasureNumber, kVertexBulgePrecision);
            WriteStartTag(tag, true, false);
        }
    } else {
        for (int i = 0; i < polyline.GetVertexCount(); ++i) {
            const DexStation& vertex = polyline.GetVertex(i);
            WriteStationStartTag(tags.station, vertex, m_ids->GetId(object_code::Station, &vertex, false),
                                 vertex.GetBulge());
            WriteStation(vertex, false);
            WriteEndTag(tags.station);
        }
    }
    WriteBool(tags.closed, polyline.IsClosed(), false);
    WriteLineDrawPropertiesElement(dynamic_cast<const DexDrawLineProperties*>(polyline.GetDrawProperties()));
    if (polyline.GetProfile() != nullptr)
        WriteReference(tags.profileRef, kProfileCode, polyline.GetProfile());
    int gapCount = 0;
    const CJovStringW gaps = GapIndexText(polyline, gapCount);
    if (gapCount > 0)
        WriteElement(tags.gaps, tags.count, jov_text::Format(u"%d", gapCount), gaps);
}

void OstrelXmlElemWriter::WriteArea(const DexArea& area)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WritePolyline(area);
    WriteStartTag(tags.areaDrawProperties);
    const auto* drawing = dynamic_cast<const DexDrawAreaProperties*>(area.GetAreaDrawProperties());
    if (HasAreaDrawProperties(drawing))
        WriteAreaDrawProperties(*drawing);
    else
        WriteAreaDrawProperties(DexDrawAreaProperties());
    WriteEndTag(tags.areaDrawProperties);
}

void OstrelXmlElemWriter::WriteBreakline(const DexBreakline& breakline)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WritePolyline(breakline);
    WriteElement(tags.surfaceName, breakline.GetSurfaceName());
    // An unknown type is written as a standard breakline without a word.
    const int type = breakline.GetKind();
    const bool known = type >= 0 && type < int(std::size(kBreaklineTypeWords));
    WriteElement(tags.typeBreakline, CJovStringW(known ? kBreaklineTypeWords[type] : kBreaklineTypeWords[0]));
    if (const DexDrawAreaProperties* drawing = breakline.GetAreaDrawProperties()) {
        WriteStartTag(tags.areaDrawProperties);
        WriteAreaDrawProperties(*drawing);
        WriteEndTag(tags.areaDrawProperties);
    }
}

void OstrelXmlElemWriter::WriteArc(const DexArc& arc)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteObjectCommon(arc);
    WriteLineDrawPropertiesElement(dynamic_cast<const DexDrawLineProperties*>(arc.GetDrawProperties()));
    WriteObjectStation(arc.GetStation());
    WriteMeasure(tags.radius, arc.GetValue(DexArc::Radius), MeasureLinear, kObjectPrecision);
    WriteMeasure(tags.startAngle, arc.GetValue(DexArc::StartAngle), MeasureAngle, kObjectPrecision);
    WriteMeasure(tags.endAngle, arc.GetValue(DexArc::EndAngle), MeasureAngle, kObjectPrecision);
    if (arc.IsValueSet(DexArc::EndHeight))
        WriteMeasure(tags.endHeight, arc.GetValue(DexArc::EndHeight), MeasureLinear, kObjectPrecision);
    WriteElement(tags.clockWise, RotationWord(arc.IsClockwise()));
}

void OstrelXmlElemWriter::WriteCircle(const DexCircle& circle)
{
    WriteObjectCommon(circle);
    WriteLineDrawPropertiesElement(dynamic_cast<const DexDrawLineProperties*>(circle.GetDrawProperties()));
    WriteObjectStation(circle.GetStation());
    WriteMeasure(ObjectChildTagNames().radius, circle.GetValue(0), MeasureLinear, kObjectPrecision);
}

void OstrelXmlElemWriter::WriteTextLabel(const DexTextLabel& label)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteObjectCommon(label);
    // Only the colour of the label's properties is written, under the line
    // name whatever their kind.
    if (const IDexDrawProperties* drawing = label.GetDrawProperties()) {
        const int kind = drawing->GetKind();
        const bool hasContent =
            (kind == 0 && HasPointDrawProperties(dynamic_cast<const DexDrawPointProperties*>(drawing))) ||
            (kind == 1 && HasLineDrawProperties(dynamic_cast<const DexDrawLineProperties*>(drawing)));
        if (hasContent) {
            WriteStartTag(tags.lineDrawProperties);
            WriteDrawColor(*dynamic_cast<const DexDrawPropertiesBase*>(drawing));
            WriteEndTag(tags.lineDrawProperties);
        }
    }
    WriteObjectStation(label.GetStation());
    WriteMeasure(tags.rotation, label.GetRotation(), MeasureAngle, kObjectPrecision);
    WriteMeasure(tags.height, label.GetHeight(), MeasureNumber, kObjectPrecision);
    WriteElement(tags.text, label.GetText());
    WriteElement(tags.fontName, label.GetFontName());
    WriteBool(tags.bold, label.IsBold(), false);
    WriteBool(tags.italic, label.IsItalic(), false);
    WriteBool(tags.underline, label.IsUnderline(), false);
    WriteBool(tags.drawBox, label.IsDrawBox(), false);
    WriteBool(tags.opaque, label.IsOpaque(), false);
    WriteStartTag(tags.insertionMode);
    WriteElement(tags.horizontal, CJovStringW(HorizontalAlignmentWord(label.GetInsertionMode().first)));
    WriteElement(tags.vertical, CJovStringW(VerticalAlignmentWord(label.GetInsertionMode().second)));
    WriteEndTag(tags.insertionMode);
    WriteBool(tags.dynamicSize, label.IsDynamicSize(), false);
    double width = 0.0;
    double height = 0.0;
    if (label.GetBoundingBox(width, height)) {
        WriteStartTag(tags.boundingBox);
        WriteMeasure(tags.width, width, MeasureLinear, kObjectPrecision);
        WriteMeasure(tags.height, height, MeasureLinear, kObjectPrecision);
        WriteEndTag(tags.boundingBox);
    }
    WriteMeasure(tags.lineSpaceFactor, label.GetLineSpaceFactor(), 1.0, MeasureNumber, kObjectPrecision);
}

void OstrelXmlElemWriter::WriteBlockInsert(const DexBlockInsert& insert)
{
    const ObjectChildTags& tags = ObjectChildTagNames();
    WriteLayerRef(insert, tags.layerRef);
    WriteReference(tags.block, kBlockDefinitionCode, insert.GetBlockDefinition().get());
    WriteObjectStation(insert.GetStation());
    const double scaleX = insert.GetScale(0);
    const double scaleY = insert.GetScale(1);
    WriteMeasure(tags.scaleFactor, scaleX, 1.0, MeasureNumber, kObjectPrecision);
    if (scaleY != scaleX && !std::isnan(scaleX) && !std::isnan(scaleY))
        WriteMeasure(tags.scaleFactorY, scaleY, MeasureNumber, kObjectPrecision);
    WriteMeasure(tags.rotationAngle, insert.GetRotation(), 0.0, MeasureAngle, kObjectPrecision);
    WriteObjectCodes(insert, false);
    const auto* drawing = dynamic_cast<const DexDrawLineProperties*>(insert.GetDrawProperties());
    if (HasLineDrawProperties(drawing)) {
        WriteStartTag(tags.lineDrawProperties);
        WriteDrawColor(*drawing);
        WriteEndTag(tags.lineDrawProperties);
    }
}

void OstrelXmlElemWriter::WritePlanEntity(const DexObject& object, bool reference, bool inBlock,
                                          const void* coordinateSystem)
{
    const int type = object.GetObjectType();
    const int row = PlanEntityRow(type);
    if (row < 0) {
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown Plan entity (%d)", type));
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Missing exportation for object type %d", type));
        return;
    }
    // A label without text is no drawing; it takes no id either.
    const auto* label = type == otTextLabel ? dynamic_cast<const DexTextLabel*>(&object) : nullptr;
    if (label != nullptr && label->GetText().IsEmpty())
        return;

    const PlanEntityNames& names = PlanEntityNameTexts();
    const CJovStringW& name = inBlock ? names.blockNames[row] : names.names[row];
    WriteStartTagWithId(name, &object, kPlanEntityKinds[row].idCode, reference, coordinateSystem);
    switch (type) {
    case otDesignPoint:
    case otPtlPoint:
        WriteDesignPoint(dynamic_cast<const DexDesignPoint&>(object));
        break;
    case otSheetPoint:
        WriteSheetPoint(dynamic_cast<const DexSheetPoint&>(object));
        break;
    case otPolyLine:
        WritePolyline(dynamic_cast<const DexPolyLine&>(object));
        break;
    case otArea:
        WriteArea(dynamic_cast<const DexArea&>(object));
        break;
    case otBreakline:
        WriteBreakline(dynamic_cast<const DexBreakline&>(object));
        break;
    case otArc:
        WriteArc(dynamic_cast<const DexArc&>(object));
        break;
    case otTextLabel:
        WriteTextLabel(*label);
        break;
    case otCircle:
        WriteCircle(dynamic_cast<const DexCircle&>(object));
        break;
    case otBlockInsert:
        WriteBlockInsert(dynamic_cast<const DexBlockInsert&>(object));
        break;
    default:
        break;
    }
    WriteEndTag(name);
}

} // namespace jov::ie
