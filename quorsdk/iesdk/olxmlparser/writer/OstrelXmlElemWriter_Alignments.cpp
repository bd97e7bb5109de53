// Alignment parts, horizontal and vertical alignments, station equations,
// alignments, road string sets, cross-section sets and road templates.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"

#include <cmath>
#include <limits>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

// Precisions handed to WriteMeasure as its last argument. The station value also serves radii, the
// spiral constant, the station interval, the corridor offsets and vertical curve radii, so
// changing it alters far more than stations. Lengths have their own, finer setting: a curve is
// written with its length at 9 and its radius at 6.
constexpr std::uint16_t kAlignmentCoordinatePrecision = 9;
constexpr std::uint16_t kAlignmentStationPrecision = 6;
constexpr std::uint16_t kAlignmentLengthPrecision = 9;
constexpr std::uint16_t kAlignmentAnglePrecision = 6;
constexpr std::uint16_t kTemplateValuePrecision = 6;
// Object kind codes passed to WriteReference next to the object being referred to. Several are
// shared between writers: 15 and 16 are used both by WriteAlignment and by WriteRoadStringPair,
// and 22 serves two different tags, so a change here affects every reference to that kind.
constexpr int kDesignPointCode = 2;
constexpr int kStaEquationSetCode = 14;
constexpr int kAlignmentLayerCode = 22;
constexpr int kHorizontalAlignmentCode = 15;
constexpr int kVerticalAlignmentCode = 16;
constexpr int kRoadTemplateCode = 18;
constexpr int kCrossSectionSetCode = 19;
constexpr int kRoadStringSetCode = 20;

// The position in this table is the spiral's type code: 0 gives biquadratic and 3 gives clothoid.
// Inserting or reordering a word shifts the meaning of the codes after it, so the order has to
// follow the codes that GetSpiralType returns.
const char16_t* const kSpiralTypeWords[] = {
    u"biquadratic",     u"biquadratic_parabola", u"bloss",           u"clothoid",
    u"cosine",          u"cubic",                u"cubic_parabola",  u"japanese_cubic",
    u"radioid",         u"rev_biquadratic",      u"rev_bloss",       u"rev_cosine",
    u"rev_sinusoid",    u"sine_half_wave",       u"sinusoid",        u"weiner_bogen",
};

// Indexed by the segment's user mode code.
const char16_t* const kTemplateUserModeWords[] = {u"offset_height", u"grade", u"cl_offset", u"rate"};

// Strings used by the alignment writers, built once instead of at every call. Members with the
// jov: prefix are element names. The words right and left are element content, while existing and
// offset_height are handed to WriteString as its third argument.
struct AlignmentTags {
    CJovStringW xy{u"jov:XY"}, x{u"jov:X"}, y{u"jov:Y"};
    CJovStringW name{u"jov:Name"}, startPoint{u"jov:StartPoint"}, staStart{u"jov:StaStart"};
    CJovStringW length{u"jov:Length"}, state{u"jov:State"}, staEquationSet{u"jov:StaEquationSet"};
    CJovStringW elements{u"jov:Elements"};
    CJovStringW layerRef{u"jov:LayerRef"};
    CJovStringW line{u"jov:Line"}, curve{u"jov:Curve"}, spiral{u"jov:Spiral"};
    CJovStringW intersectionPoint{u"jov:IntersectionPoint"};
    CJovStringW direction{u"jov:Direction"}, start{u"jov:Start"}, end{u"jov:End"}, center{u"jov:Center"};
    CJovStringW pi{u"jov:PI"}, azToPrevEl{u"jov:AzToPrevEl"}, radius{u"jov:Radius"};
    CJovStringW clockwise{u"jov:Clockwise"}, dirStart{u"jov:DirStart"}, dirEnd{u"jov:DirEnd"};
    CJovStringW delta{u"jov:Delta"}, radiusStart{u"jov:RadiusStart"}, radiusEnd{u"jov:RadiusEnd"};
    CJovStringW spiralType{u"jov:SpiralType"}, constant{u"jov:Constant"};
    CJovStringW length1{u"jov:Length1"}, length2{u"jov:Length2"}, simplePoint{u"jov:SimplePoint"};
    CJovStringW segment{u"jov:Segment"}, firstSpiral{u"jov:FirstSpiral"}, secondSpiral{u"jov:SecondSpiral"};
    CJovStringW staEquation{u"jov:StaEquation"}, internal{u"jov:Internal"}, back{u"jov:Back"}, ahead{u"jov:Ahead"};
    CJovStringW layer{u"jov:Layer"}, stnInterval{u"jov:StnInterval"};
    CJovStringW horizontalAlignment{u"jov:HorizontalAlignment"}, verticalAlignment{u"jov:VerticalAlignment"};
    CJovStringW crossSectionSet{u"jov:CrossSectionSet"}, roadStringSet{u"jov:RoadStringSet"};
    CJovStringW corridorLeftOffset{u"jov:CorridorLeftOffset"}, corridorRightOffset{u"jov:CorridorRightOffset"};
    CJovStringW points{u"jov:Points"}, pvi{u"jov:PVI"}, paraCurve{u"jov:ParaCurve"}, circCurve{u"jov:CircCurve"};
    CJovStringW position{u"jov:Position"};
    CJovStringW roadString{u"jov:RoadString"}, roadStringPair{u"jov:RoadStringPair"};
    CJovStringW createMap{u"jov:CreateMap"}, crossSection{u"jov:CrossSection"}, sta{u"jov:Sta"};
    CJovStringW side{u"jov:Side"}, right{u"right"}, left{u"left"}, roadTemplate{u"jov:RoadTemplate"};
    CJovStringW isEnd{u"jov:IsEnd"}, cut{u"jov:Cut"}, fill{u"jov:Fill"}, templateSegment{u"jov:TemplateSegment"};
    CJovStringW offset{u"jov:Offset"}, height{u"jov:Height"}, userMode{u"jov:UserMode"};
    CJovStringW offsetHeight{u"offset_height"};
    CJovStringW idRef{u"idRef"}, existing{u"existing"};
};

const AlignmentTags& AlignmentTagNames()
{
    // The local static is constructed on the first call and lives until the program ends; C++
    // guarantees that concurrent first calls construct it once. The writers below keep pointers to
    // its members in local tables, which stay valid for that reason.
    static const AlignmentTags tags;
    return tags;
}

// One element `name` per item of a list, in order, its contents written by
// `writeItem`; null items are skipped.
template <class GetItem, class WriteItem>
void WriteAlignmentListItems(OstrelXmlElemWriter& writer, const CJovStringW& name, int count, GetItem getItem,
                             WriteItem writeItem)
{
    for (int i = 0; i < count; ++i) {
        // getItem has to return something pointer-like. The test comes before the start tag, so a
        // null item leaves no empty element behind: a list of 3 with a null in the middle yields
        // two elements.
        if (const auto* item = getItem(i)) {
            writer.WriteStartTag(name);
            writeItem(*item);
            writer.WriteEndTag(name);
        }
    }
}

} // namespace

// Maps a type code through kSpiralTypeWords. OstrelWordOf also gets clothoid and a message format
// for codes that the table does not cover.
CJovStringW OstrelXmlElemWriter::SpiralTypeWord(int code)
{
    return OstrelWordOf(kSpiralTypeWords, code, u"clothoid", u"Unknown spiral type (%d)");
}

// Writes a complete XY element including its own tags, unlike most writers here, which write
// contents and leave the enclosing tag to the caller. Callers that need a role name, such as Start
// or Center, wrap this element in a tag of that name.
void OstrelXmlElemWriter::WriteXY(const DexPosition2D& position)
{
    const AlignmentTags& tags = AlignmentTagNames();
    const bool valid = position.IsValid();
    // For an invalid position both coordinates are replaced with NaN, so whatever X and Y happen
    // to hold is not passed on as if it were a real location. The X and Y calls are made in either
    // case.
    const double undefined = std::numeric_limits<double>::quiet_NaN();
    WriteStartTag(tags.xy);
    WriteMeasure(tags.x, valid ? position.X : undefined, MeasureLinear, kAlignmentCoordinatePrecision);
    WriteMeasure(tags.y, valid ? position.Y : undefined, MeasureLinear, kAlignmentCoordinatePrecision);
    WriteEndTag(tags.xy);
}

// Leading elements shared by horizontal and vertical alignments, road string sets and
// cross-section sets. It opens no element of its own and must be called first, because call order
// is output order. WriteAlignment does not use it: that method has its own order and no start
// point.
void OstrelXmlElemWriter::WriteAlignmentPartHeader(const IDexAlignmentPart& part)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteElement(tags.name, part.GetName());
    // The start point is optional; without a reference object no StartPoint element is written.
    if (part.GetReference())
        WriteReference(tags.startPoint, kDesignPointCode, part.GetReference());
    WriteMeasure(tags.staStart, part.GetStartStation(), MeasureLinear, kAlignmentStationPrecision);
    WriteMeasure(tags.length, part.GetLength(), MeasureLinear, kAlignmentLengthPrecision);
    WriteString(tags.state, ObjectStateWord(static_cast<unsigned>(part.GetState())), tags.existing);
}

// Takes the station-equation interface rather than a concrete class, so horizontal alignments,
// vertical alignments and whole alignments can pass themselves. Nothing is written if no set is
// attached.
void OstrelXmlElemWriter::WriteStaEquationSetRef(const IDexAlignmentStaEq& reference)
{
    if (reference.GetStaEquationSet())
        WriteReference(AlignmentTagNames().staEquationSet, kStaEquationSetCode, reference.GetStaEquationSet());
}

// Writes the contents of a horizontal alignment: shared header, station equation reference, the
// element list, then draw properties and layer.
void OstrelXmlElemWriter::WriteHorizontalAlignment(const DexHorizontalAlignment& alignment)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteAlignmentPartHeader(alignment);
    WriteStaEquationSetRef(alignment);
    // An alignment without elements ends after the header and the equation reference: no Elements
    // tag, draw properties or layer reference follow.
    if (alignment.GetElementCount() == 0)
        return;
    WriteStartTag(tags.elements);
    for (int i = 0; i < alignment.GetElementCount(); ++i) {
        // Null entries are passed over, and WriteHorizontalElement may itself decline an element,
        // so the number of children can be lower than GetElementCount.
        if (const IDexAlignmentObjInterface* element = alignment.GetElement(i))
            WriteHorizontalElement(*element);
    }
    WriteEndTag(tags.elements);
    WriteLineDrawPropertiesElement(alignment.GetDrawProperties());
    if (alignment.GetLayer())
        WriteReference(tags.layerRef, kAlignmentLayerCode, alignment.GetLayer());
}

// Dispatches on the element type and encloses the type's writer in the matching tag. The static
// casts are unchecked, so GetElementType must agree with the object's concrete class; a new
// element type needs both its enumerator and a case here.
void OstrelXmlElemWriter::WriteHorizontalElement(const IDexAlignmentObjInterface& element)
{
    const AlignmentTags& tags = AlignmentTagNames();
    switch (element.GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine: {
        const auto& line = static_cast<const DexLine2D&>(element);
        // Both end points must be set before the start tag goes out. Returning after the tag had
        // been written would leave it unclosed. A rejected line is reported and left out, and the
        // caller carries on with the next element.
        if (!line.IsPointSet(DexLine2D::PointStart) || !line.IsPointSet(DexLine2D::PointEnd)) {
            Report(__FILE__, __LINE__, true, CJovStringW(u"Line with undefined points"));
            return;
        }
        WriteStartTag(tags.line);
        WriteLine(line);
        WriteEndTag(tags.line);
        return;
    }
    case IDexAlignmentObjInterface::TypeCurve: {
        const auto& curve = static_cast<const DexCurve&>(element);
        // A curve needs its center as well as both ends. The PI is not required, although
        // WriteCurve writes an element for it.
        if (!curve.IsPointSet(DexCurve::PointStart) || !curve.IsPointSet(DexCurve::PointCenter) ||
            !curve.IsPointSet(DexCurve::PointEnd)) {
            Report(__FILE__, __LINE__, true, CJovStringW(u"Curve with undefined points"));
            return;
        }
        WriteStartTag(tags.curve);
        WriteCurve(curve);
        WriteEndTag(tags.curve);
        return;
    }
    case IDexAlignmentObjInterface::TypeSpiral: {
        const auto& spiral = static_cast<const DexSpiral&>(element);
        // The required points are start and end; a missing PI does not stop the spiral from being
        // written.
        if (!spiral.IsPointSet(DexSpiral::PointStart) || !spiral.IsPointSet(DexSpiral::PointEnd)) {
            Report(__FILE__, __LINE__, true, CJovStringW(u"Spiral with undefined points"));
            return;
        }
        WriteStartTag(tags.spiral);
        WriteSpiral(spiral);
        WriteEndTag(tags.spiral);
        return;
    }
    // Intersection points have no point check at this level; their parts are optional and are
    // tested one by one in WriteIntersectionPoint.
    case IDexAlignmentObjInterface::TypeIntersectionPoint:
        WriteStartTag(tags.intersectionPoint);
        WriteIntersectionPoint(static_cast<const DexIntersectionPoint&>(element));
        WriteEndTag(tags.intersectionPoint);
        return;
    // Other element types produce neither output nor a report.
    default:
        return;
    }
}

// Contents of a line without an enclosing tag, since the same contents appear under Line for a
// separate element and under Segment inside an intersection point.
void OstrelXmlElemWriter::WriteLine(const DexLine2D& line)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteMeasure(tags.staStart, line.GetValue(DexLine2D::StartStation), MeasureLinear, kAlignmentStationPrecision);
    WriteMeasure(tags.length, line.GetValue(DexLine2D::Length), MeasureLinear, kAlignmentLengthPrecision);
    // Direction appears only if it was given for the line. Curves and spirals, in contrast, write
    // their start and end directions unconditionally.
    if (line.IsDirectionGiven())
        WriteMeasure(tags.direction, line.GetValue(DexLine2D::Direction), MeasureAngle, kAlignmentAnglePrecision);
    WriteStartTag(tags.start);
    WriteXY(line.GetPoint(DexLine2D::PointStart));
    WriteEndTag(tags.start);
    WriteStartTag(tags.end);
    WriteXY(line.GetPoint(DexLine2D::PointEnd));
    WriteEndTag(tags.end);
    WriteBool(tags.azToPrevEl, line.GetAzToPrevEl(), false);
}

// Contents of a curve, used for separate curves and for the curve of an intersection point. The
// caller writes the Curve tag.
void OstrelXmlElemWriter::WriteCurve(const DexCurve& curve)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteMeasure(tags.staStart, curve.GetValue(DexCurve::StartStation), MeasureLinear, kAlignmentStationPrecision);
    WriteMeasure(tags.length, curve.GetValue(DexCurve::Length), MeasureLinear, kAlignmentLengthPrecision);
    WriteMeasure(tags.radius, curve.GetValue(DexCurve::Radius), MeasureLinear, kAlignmentStationPrecision);
    WriteElement(tags.clockwise, RotationWord(curve.IsClockwise()));
    WriteMeasure(tags.dirStart, curve.GetValue(DexCurve::StartDirection), MeasureAngle, kAlignmentAnglePrecision);
    WriteMeasure(tags.dirEnd, curve.GetValue(DexCurve::EndDirection), MeasureAngle, kAlignmentAnglePrecision);
    WriteMeasure(tags.delta, curve.GetValue(DexCurve::Delta), MeasureAngle, kAlignmentAnglePrecision);
    // The array order is the output order: start, center, end, PI. The table holds pointers so
    // that the tag strings are not copied, which is why name is dereferenced in the loop. A
    // position that is not valid still gets its element, with NaN coordinates from WriteXY.
    const std::pair<const CJovStringW*, int> points[] = {{&tags.start, DexCurve::PointStart},
                                                         {&tags.center, DexCurve::PointCenter},
                                                         {&tags.end, DexCurve::PointEnd},
                                                         {&tags.pi, DexCurve::PointPI}};
    for (const auto& [name, index] : points) {
        WriteStartTag(*name);
        WriteXY(curve.GetPoint(index));
        WriteEndTag(*name);
    }
    WriteBool(tags.azToPrevEl, curve.GetAzToPrevEl(), false);
}

// Contents of a spiral. The caller picks the tag: Spiral for a separate element, FirstSpiral or
// SecondSpiral inside an intersection point.
void OstrelXmlElemWriter::WriteSpiral(const DexSpiral& spiral)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteMeasure(tags.staStart, spiral.GetValue(DexSpiral::StartStation), MeasureLinear, kAlignmentStationPrecision);
    WriteMeasure(tags.length, spiral.GetValue(DexSpiral::Length), MeasureLinear, kAlignmentLengthPrecision);
    WriteMeasure(tags.radiusStart, spiral.GetValue(DexSpiral::RadiusStart), MeasureLinear,
                 kAlignmentStationPrecision);
    WriteMeasure(tags.radiusEnd, spiral.GetValue(DexSpiral::RadiusEnd), MeasureLinear, kAlignmentStationPrecision);
    WriteElement(tags.clockwise, RotationWord(spiral.IsClockwise()));
    WriteElement(tags.spiralType, SpiralTypeWord(spiral.GetSpiralType()));
    // The constant is written as a plain number, not as a linear measure like the radii and the
    // length around it.
    WriteMeasure(tags.constant, spiral.GetValue(DexSpiral::Constant), MeasureNumber, kAlignmentStationPrecision);
    WriteMeasure(tags.dirStart, spiral.GetValue(DexSpiral::StartDirection), MeasureAngle, kAlignmentAnglePrecision);
    WriteMeasure(tags.dirEnd, spiral.GetValue(DexSpiral::EndDirection), MeasureAngle, kAlignmentAnglePrecision);
    // Same scheme as in WriteCurve, but a spiral has no center, so the order is start, PI, end.
    const std::pair<const CJovStringW*, int> points[] = {
        {&tags.start, DexSpiral::PointStart}, {&tags.pi, DexSpiral::PointPI}, {&tags.end, DexSpiral::PointEnd}};
    for (const auto& [name, index] : points) {
        WriteStartTag(*name);
        WriteXY(spiral.GetPoint(index));
        WriteEndTag(*name);
    }
    WriteBool(tags.azToPrevEl, spiral.GetAzToPrevEl(), false);
}

// Writes the defining values of an intersection point, followed by whichever of its parts exist.
// The parts reuse the writers for separate elements, so a change to WriteLine, WriteCurve or
// WriteSpiral shows up here too.
void OstrelXmlElemWriter::WriteIntersectionPoint(const DexIntersectionPoint& point)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteMeasure(tags.radius, point.GetValue(DexIntersectionPoint::Radius), MeasureLinear,
                 kAlignmentStationPrecision);
    WriteMeasure(tags.length1, point.GetValue(DexIntersectionPoint::FirstSpiralLength), MeasureLinear,
                 kAlignmentLengthPrecision);
    WriteMeasure(tags.length2, point.GetValue(DexIntersectionPoint::SecondSpiralLength), MeasureLinear,
                 kAlignmentLengthPrecision);
    WriteStartTag(tags.start);
    WriteXY(point.GetStartPoint());
    WriteEndTag(tags.start);
    WriteBool(tags.simplePoint, point.IsSimplePoint(), true);
    // Parts are written in the order line, first spiral, curve, second spiral. Each is
    // independent: a point with a line and a curve but no spirals yields just Segment and Curve,
    // with no placeholders for the others.
    if (point.GetLine()) {
        WriteStartTag(tags.segment);
        WriteLine(*point.GetLine());
        WriteEndTag(tags.segment);
    }
    if (point.GetFirstSpiral()) {
        WriteStartTag(tags.firstSpiral);
        WriteSpiral(*point.GetFirstSpiral());
        WriteEndTag(tags.firstSpiral);
    }
    if (point.GetCurve()) {
        WriteStartTag(tags.curve);
        WriteCurve(*point.GetCurve());
        WriteEndTag(tags.curve);
    }
    if (point.GetSecondSpiral()) {
        WriteStartTag(tags.secondSpiral);
        WriteSpiral(*point.GetSecondSpiral());
        WriteEndTag(tags.secondSpiral);
    }
}

// Writes the set's name and its equations in list order. An empty set consists of the name alone.
void OstrelXmlElemWriter::WriteStaEquationSet(const DexStaEquationSet& set)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteElement(tags.name, set.GetName());
    WriteAlignmentListItems(
        *this, tags.staEquation, set.GetEquationCount(), [&set](int i) { return set.GetEquation(i); },
        [this](const DexStaEquation& equation) { WriteStaEquation(equation); });
}

void OstrelXmlElemWriter::WriteStaEquation(const DexStaEquation& equation)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteElement(tags.name, equation.GetName());
    // The three stations are optional and tested separately. An equation that has Back and Ahead
    // but no Internal value yields two elements, in that order.
    const std::pair<const CJovStringW*, int> stations[] = {
        {&tags.internal, DexStaEquation::Internal}, {&tags.back, DexStaEquation::Back},
        {&tags.ahead, DexStaEquation::Ahead}};
    for (const auto& [name, position] : stations) {
        if (equation.HasValue(position))
            WriteMeasure(*name, equation.GetValue(position), MeasureLinear, kAlignmentStationPrecision);
    }
}

// Writes an alignment mostly as references: its horizontal, vertical, cross-section and road
// string parts are referred to here, and their contents come from their own writers. Layer and
// state precede the name, unlike in WriteAlignmentPartHeader.
void OstrelXmlElemWriter::WriteAlignment(const DexAlignment& alignment)
{
    const AlignmentTags& tags = AlignmentTagNames();
    // The tag here is Layer, whereas WriteHorizontalAlignment uses LayerRef for the same kind
    // code.
    if (alignment.GetLayer())
        WriteReference(tags.layer, kAlignmentLayerCode, alignment.GetLayer());
    WriteString(tags.state, ObjectStateWord(static_cast<unsigned>(alignment.GetState())), tags.existing);
    WriteElement(tags.name, alignment.GetName());
    WriteStaEquationSetRef(alignment);
    WriteMeasure(tags.length, alignment.GetLength(), MeasureLinear, kAlignmentLengthPrecision);
    WriteMeasure(tags.staStart, alignment.GetStartStation(), MeasureLinear, kAlignmentStationPrecision);
    // The interval is filled in through the reference argument and counts only if the call returns
    // true. Zero, negative and NaN values all fail the comparison and are left out.
    double interval = 0;
    if (alignment.GetStationInterval(interval) && interval > 0)
        WriteMeasure(tags.stnInterval, interval, MeasureLinear, kAlignmentStationPrecision);
    // The loop index serves both as the part kind given to GetPart and as the row in this table.
    // Rows must therefore stay in the order of the kind values 0, 1 and 2, and the loop bound must
    // match the number of rows.
    const std::pair<const CJovStringW*, int> parts[] = {
        {&tags.horizontalAlignment, kHorizontalAlignmentCode},
        {&tags.verticalAlignment, kVerticalAlignmentCode},
        {&tags.crossSectionSet, kCrossSectionSetCode}};
    for (int kind = 0; kind < 3; ++kind) {
        if (const IDexAlignmentPart* part = alignment.GetPart(kind))
            WriteReference(*parts[kind].first, parts[kind].second, part);
    }
    // Road strings are kept out of the loop because the corridor offsets go with them. The offsets
    // come before the reference and are written only if the alignment has a road string set; each
    // side is optional on its own.
    if (const IDexAlignmentPart* roadStrings = alignment.GetPart(IDexAlignmentPart::KindRoadStringSet)) {
        if (alignment.HasCorridorLeftOffset())
            WriteMeasure(tags.corridorLeftOffset, alignment.GetCorridorLeftOffset(), MeasureLinear,
                         kAlignmentStationPrecision);
        if (alignment.HasCorridorRightOffset())
            WriteMeasure(tags.corridorRightOffset, alignment.GetCorridorRightOffset(), MeasureLinear,
                         kAlignmentStationPrecision);
        WriteReference(tags.roadStringSet, kRoadStringSetCode, roadStrings);
    }
    WriteLineDrawPropertiesElement(alignment.GetDrawProperties());
}

// Follows the same pattern as the horizontal alignment, but the list is called Points and no layer
// reference is written.
void OstrelXmlElemWriter::WriteVerticalAlignment(const DexVerticalAlignment& alignment)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteAlignmentPartHeader(alignment);
    WriteStaEquationSetRef(alignment);
    // Without elements the output stops here, before the Points list and the draw properties.
    if (alignment.GetElementCount() == 0)
        return;
    WriteStartTag(tags.points);
    for (int i = 0; i < alignment.GetElementCount(); ++i) {
        if (const DexLongSection* element = alignment.GetElement(i))
            WriteVerticalElement(*element);
    }
    WriteEndTag(tags.points);
    WriteLineDrawPropertiesElement(alignment.GetDrawProperties());
}

// Writes one point of the vertical profile together with its own tag, which depends on the curve
// length and the kind. The tag is chosen completely before anything is written, so the early
// returns leave no open element.
void OstrelXmlElemWriter::WriteVerticalElement(const DexLongSection& element)
{
    const AlignmentTags& tags = AlignmentTagNames();
    // The profile is treated as a plane: station becomes X and elevation becomes Y, which lets
    // WriteXY be reused. An element whose station and elevation do not form a valid position is
    // skipped silently.
    const DexPosition2D position(element.GetValue(DexLongSection::Station),
                                 element.GetValue(DexLongSection::Elevation));
    if (!position.IsValid())
        return;
    const double length = element.GetValue(DexLongSection::CurveLength);
    // The length decides whether there is a curve. With NaN or 0 the element becomes a plain PVI,
    // whatever its kind says. With a length of 120, a parabola becomes ParaCurve, a circular
    // element becomes CircCurve, and any other kind is dropped.
    const bool curve = !std::isnan(length) && length != 0.0;
    const CJovStringW* name = &tags.pvi;
    if (curve) {
        if (element.GetKind() == DexLongSection::KindParabola)
            name = &tags.paraCurve;
        else if (element.GetKind() == DexLongSection::KindCircular)
            name = &tags.circCurve;
        else
            return;
    }
    WriteStartTag(*name);
    WriteStartTag(tags.position);
    WriteXY(position);
    WriteEndTag(tags.position);
    if (curve) {
        WriteMeasure(tags.length, length, MeasureLinear, kAlignmentLengthPrecision);
        // Length is common to both curve tags, but the radius is written for circular curves
        // alone.
        if (element.GetKind() == DexLongSection::KindCircular)
            WriteMeasure(tags.radius, element.GetValue(DexLongSection::Radius), MeasureLinear,
                         kAlignmentStationPrecision);
    }
    WriteEndTag(*name);
}

// Lookup in kTemplateUserModeWords. offset_height is handed over together with the message for
// unknown codes, and it is also the word WriteTemplateSegment passes as the third argument of
// WriteString.
CJovStringW OstrelXmlElemWriter::TemplateUserModeWord(int code)
{
    return OstrelWordOf(kTemplateUserModeWords, code, u"offset_height", u"Unknown user mode (%d)");
}

// Shared header followed by the road strings in list order. Three levels nest here: the set calls
// WriteRoadString, which calls WriteRoadStringPair.
void OstrelXmlElemWriter::WriteRoadStringSet(const DexRoadStringSet& set)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteAlignmentPartHeader(set);
    WriteAlignmentListItems(
        *this, tags.roadString, set.GetRoadStringCount(), [&set](int i) { return set.GetRoadString(i); },
        [this](const DexRoadString& roadString) { WriteRoadString(roadString); });
}

// Contents of one road string; it has its own start station and length, separate from those in the
// header of the set.
void OstrelXmlElemWriter::WriteRoadString(const DexRoadString& roadString)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteElement(tags.name, roadString.GetName());
    WriteMeasure(tags.staStart, roadString.GetStaStart(), MeasureLinear, kAlignmentStationPrecision);
    WriteMeasure(tags.length, roadString.GetLength(), MeasureLinear, kAlignmentLengthPrecision);
    WriteAlignmentListItems(
        *this, tags.roadStringPair, roadString.GetPairCount(), [&roadString](int i) { return roadString.GetPair(i); },
        [this](const DexRoadStringPair& pair) { WriteRoadStringPair(pair); });
}

// A pair refers to a horizontal and a vertical alignment by the same kind codes as WriteAlignment.
// Either may be absent; a pair with neither still appears as an element, but without content.
void OstrelXmlElemWriter::WriteRoadStringPair(const DexRoadStringPair& pair)
{
    const AlignmentTags& tags = AlignmentTagNames();
    if (const IDexAlignmentPart* horizontal = pair.GetHorizontalAlignment())
        WriteReference(tags.horizontalAlignment, kHorizontalAlignmentCode, horizontal);
    if (const IDexAlignmentPart* vertical = pair.GetVerticalAlignment())
        WriteReference(tags.verticalAlignment, kVerticalAlignmentCode, vertical);
}

// Writes the shared header, the map flag and then the cross sections. The lambdas capture the set
// by reference, which is fine because the helper calls them before it returns.
void OstrelXmlElemWriter::WriteCrossSectionSet(const DexCrossSectionSet& set)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteAlignmentPartHeader(set);
    WriteBool(tags.createMap, set.IsCreateMap(), false);
    WriteAlignmentListItems(
        *this, tags.crossSection, set.GetCrossSectionCount(), [&set](int i) { return set.GetCrossSection(i); },
        [this](const DexCrossSection& section) { WriteCrossSection(section); });
}

void OstrelXmlElemWriter::WriteCrossSection(const DexCrossSection& section)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteMeasure(tags.sta, section.GetStation(), MeasureLinear, kAlignmentStationPrecision);
    // GetSide is used as a truth value: nonzero means right and zero means left.
    WriteElement(tags.side, section.GetSide() ? tags.right : tags.left);
    // Each template becomes a RoadTemplate reference directly under the cross section, without a
    // list element around them. Null entries are skipped, and the others keep their order.
    for (int i = 0; i < section.GetRoadTemplateCount(); ++i) {
        if (const DexRoadTemplate* roadTemplate = section.GetRoadTemplate(i))
            WriteReference(tags.roadTemplate, kRoadTemplateCode, roadTemplate);
    }
    WriteBool(tags.isEnd, section.IsEnd(), false);
}

// Writes a template's own data; cross sections point to it through kRoadTemplateCode instead of
// repeating it.
void OstrelXmlElemWriter::WriteRoadTemplate(const DexRoadTemplate& roadTemplate)
{
    const AlignmentTags& tags = AlignmentTagNames();
    WriteElement(tags.name, roadTemplate.GetName());
    // The cut and fill slopes are typed as plain numbers, whereas the segment offsets and heights
    // are linear measures.
    WriteMeasure(tags.cut, roadTemplate.GetSlope(DexRoadTemplate::Cut), MeasureNumber, kTemplateValuePrecision);
    WriteMeasure(tags.fill, roadTemplate.GetSlope(DexRoadTemplate::Fill), MeasureNumber, kTemplateValuePrecision);
    // This loop does not use WriteAlignmentListItems because the segment writer needs the index,
    // not just the segment. The tag is opened before the segment is looked up.
    for (int i = 0; i < roadTemplate.GetSegmentCount(); ++i) {
        WriteStartTag(tags.templateSegment);
        WriteTemplateSegment(roadTemplate, i);
        WriteEndTag(tags.templateSegment);
    }
}

// Writes the contents of one segment. The index must be the segment's position in this template,
// since it is used for the lookup and for both step queries.
void OstrelXmlElemWriter::WriteTemplateSegment(const DexRoadTemplate& roadTemplate, int index)
{
    const AlignmentTags& tags = AlignmentTagNames();
    const DexTemplateSegment* segment = roadTemplate.GetSegment(index);
    // For a null segment nothing is added, and the caller still closes its tag, so an empty
    // TemplateSegment stands at that position.
    if (!segment)
        return;
    WriteElement(tags.name, segment->GetName());
    // Offset and height are asked of the template by index, not of the segment itself, and are
    // steps. The name and the user mode come from the segment.
    WriteMeasure(tags.offset, roadTemplate.GetSegmentOffsetStep(index), MeasureLinear, kTemplateValuePrecision);
    WriteMeasure(tags.height, roadTemplate.GetSegmentHeightStep(index), MeasureLinear, kTemplateValuePrecision);
    WriteString(tags.userMode, TemplateUserModeWord(segment->GetUserMode()), tags.offsetHeight);
}

} // namespace jov::ie
