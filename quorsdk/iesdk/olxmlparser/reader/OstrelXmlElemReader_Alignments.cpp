// The road geometry of a document: station equation sets, horizontal
// alignments with their lines, curves, spirals and intersection points,
// vertical alignments with their points, and the alignments that tie the
// parts together by id.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEStaEquation.h"

namespace jov::ie {

using jov_text::CJovStringW;
using detail::OstrelReaderCodeOf;
using detail::OstrelReaderWord;

namespace {

// Goes with __LINE__ into the errors and warnings raised directly below, and into the word lookup
// of ParseSpiralType.
const char* const kAlignmentsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_Alignments";

// Type codes under which finished records are linked to their ids. They are the last argument of
// LinkObject and form a separate set from the kinds below, although 15 and 73 occur in both.
constexpr std::int32_t kStaEquationSetType = 14;
constexpr std::int32_t kHorizontalAlignmentType = 15;
constexpr std::int32_t kVerticalAlignmentType = 16;
constexpr std::int32_t kAlignmentType = 73;

// Kinds of pending reference, passed to AddPendingReference with the id that was read. The kind
// tells what the reference is for, so the same record may have several references of different
// kinds waiting.
constexpr std::int32_t kHorizontalLayerKind = 15;
constexpr std::int32_t kAlignmentPartKind = 73;
constexpr std::int32_t kStaEquationSetKind = 74;
constexpr std::int32_t kStartPointKind = 75;

// Spiral words of the document and the codes stored in DexSpiral. The codes are written out rather
// than taken from the position, so a word can be added anywhere, but an existing code must keep
// its number.
constexpr OstrelReaderWord kSpiralTypeWords[] = {
    {u"biquadratic", 0},     {u"biquadratic_parabola", 1}, {u"bloss", 2},          {u"clothoid", 3},
    {u"cosine", 4},          {u"cubic", 5},                {u"cubic_parabola", 6}, {u"japanese_cubic", 7},
    {u"radioid", 8},         {u"rev_biquadratic", 9},      {u"rev_bloss", 10},     {u"rev_cosine", 11},
    {u"rev_sinusoid", 12},   {u"sine_half_wave", 13},      {u"sinusoid", 14},      {u"weiner_bogen", 15},
};

// The names used to look up children and attributes, built once so that the loops over large
// alignments do not construct strings for each lookup. Two members are not element names: existing
// is the state text used when an element gives none, and idRef is an attribute and so has no jov
// prefix.
struct OstrelAlignmentTags {
    CJovStringW name{u"jov:Name"}, startPoint{u"jov:StartPoint"}, staStart{u"jov:StaStart"};
    CJovStringW length{u"jov:Length"}, state{u"jov:State"}, existing{u"existing"};
    CJovStringW staEquationSet{u"jov:StaEquationSet"}, staEquation{u"jov:StaEquation"};
    CJovStringW internal{u"jov:Internal"}, back{u"jov:Back"}, ahead{u"jov:Ahead"};
    CJovStringW elements{u"jov:Elements"}, line{u"jov:Line"}, curve{u"jov:Curve"}, spiral{u"jov:Spiral"};
    CJovStringW intersectionPoint{u"jov:IntersectionPoint"}, simplePoint{u"jov:SimplePoint"};
    CJovStringW lineDrawProperties{u"jov:LineDrawProperties"}, layerRef{u"jov:LayerRef"};
    CJovStringW direction{u"jov:Direction"}, start{u"jov:Start"}, end{u"jov:End"}, center{u"jov:Center"};
    CJovStringW pi{u"jov:PI"}, azToPrevEl{u"jov:AzToPrevEl"}, radius{u"jov:Radius"};
    CJovStringW clockwise{u"jov:Clockwise"}, dirStart{u"jov:DirStart"}, dirEnd{u"jov:DirEnd"};
    CJovStringW delta{u"jov:Delta"}, radiusStart{u"jov:RadiusStart"}, radiusEnd{u"jov:RadiusEnd"};
    CJovStringW spiralType{u"jov:SpiralType"}, constant{u"jov:Constant"};
    CJovStringW length1{u"jov:Length1"}, length2{u"jov:Length2"}, segment{u"jov:Segment"};
    CJovStringW firstSpiral{u"jov:FirstSpiral"}, secondSpiral{u"jov:SecondSpiral"};
    CJovStringW points{u"jov:Points"}, pvi{u"jov:PVI"}, paraCurve{u"jov:ParaCurve"}, circCurve{u"jov:CircCurve"};
    CJovStringW position{u"jov:Position"}, layer{u"jov:Layer"}, stnInterval{u"jov:StnInterval"};
    CJovStringW horizontalAlignment{u"jov:HorizontalAlignment"}, verticalAlignment{u"jov:VerticalAlignment"};
    CJovStringW crossSectionSet{u"jov:CrossSectionSet"}, roadStringSet{u"jov:RoadStringSet"};
    CJovStringW corridorLeftOffset{u"jov:CorridorLeftOffset"}, corridorRightOffset{u"jov:CorridorRightOffset"};
    CJovStringW idRef{u"idRef"}, empty;
};

const OstrelAlignmentTags& OstrelAlignmentTagNames()
{
    // Built on the first call, which the language makes safe between threads, and kept until the
    // program ends. The readers can therefore hold references and pointers to the members.
    static const OstrelAlignmentTags tags;
    return tags;
}

} // namespace

int OstrelXmlElemReader::ParseSpiralType(const CJovStringW& word)
{
    // The word is looked up in kSpiralTypeWords: "clothoid" gives 3 and "bloss" gives 2.
    // ReadSpiralElement passes the result straight to SetSpiralType.
    return OstrelReaderCodeOf(kSpiralTypeWords, word, kAlignmentsSource, u"Unknown spiral type string (%s)", 0);
}

// Reads what horizontal and vertical alignments have in common. Name, start station and length are
// required, while the start point and the state may be absent. The caller must have given the
// address of the part to its pending guard already, because a reference may be filed under it
// here.
void OstrelXmlElemReader::ReadAlignmentPart(IDexAlignmentPart& part, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Alignment part"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    part.SetName(element->GetRequiredChildText(tags.name));
    CJovStringW pointId;
    // The point is not looked up here. Its id is filed against the address of the part, so the
    // part must not be moved or copied to another object afterwards; handing over the owning
    // pointer is fine, as the object stays where it is.
    if (element->TryGetChildRequiredAttribute(tags.startPoint, tags.idRef, pointId)) {
        AddPendingReference(&part, kStartPointKind, pointId, 0);
    }
    part.SetStartStation(ReadRequiredChildMeasure(element, tags.staStart, MeasureLength));
    part.SetLength(ReadRequiredChildMeasure(element, tags.length, MeasureLength));
    // An element without a state is read as if it said "existing".
    part.SetState(ParseCurrentState(element->GetChildText(tags.state, tags.existing)));
}

// In both callers, part and holder are two bases of one and the same object. They are passed
// separately because each base is the key of its own pending reference: the start point goes under
// the part, the station equation set under the holder.
void OstrelXmlElemReader::ReadAlignmentPartWithStaEq(IDexAlignmentPart& part, IDexAlignmentStaEq& holder,
                                                     const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__,
                   CJovStringW(u"Element not valid for Alignment part with station equation"));
    }
    ReadAlignmentPart(part, element);
    ReadStaEquationSetReference(holder, element);
}

// Shared by the alignment parts, through ReadAlignmentPartWithStaEq, and by ReadAlignment, which
// calls it directly because it reads its name, length and station itself. An element that names no
// set leaves the holder without a reference.
void OstrelXmlElemReader::ReadStaEquationSetReference(IDexAlignmentStaEq& holder, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Station equation"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    CJovStringW setId;
    // Only the id is kept, so the result does not depend on whether the set has been read yet. The
    // key is the address of the IDexAlignmentStaEq base, which callers must register in their
    // guard under that same type.
    if (element->TryGetChildRequiredAttribute(tags.staEquationSet, tags.idRef, setId)) {
        AddPendingReference(&holder, kStaEquationSetKind, setId, 0);
    }
}

// Fills one equation. The name is required, but each of the three stations may be missing and then
// stays as the equation was constructed; ReadStaEquationSet leaves it to the set to judge whether
// the equation is complete.
void OstrelXmlElemReader::ReadStaEquation(DexStaEquation& equation, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Station equation"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    equation.SetName(element->GetRequiredChildText(tags.name));
    // The two arrays are paired by index and the loop bound is their common length: i = 1 reads
    // jov:Back into DexStaEquation::Back. A new value needs an entry in both arrays, at the same
    // place, and a higher bound.
    const CJovStringW* const valueTags[] = {&tags.internal, &tags.back, &tags.ahead};
    const int positions[] = {DexStaEquation::Internal, DexStaEquation::Back, DexStaEquation::Ahead};
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        // The value is stored only when it was read, so the initial 0.0 is never taken for a
        // station given in the document.
        if (TryReadChildMeasure(element, *valueTags[i], MeasureLength, value)) {
            equation.SetValue(positions[i], value);
        }
    }
}

// Builds the whole set before the listener sees it, then links it under its id so that alignments
// can refer to it. No pending guard is needed, since nothing here files a reference.
void OstrelXmlElemReader::ReadStaEquationSet(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Dom element not valid for Station equation set"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    auto set = std::make_unique<DexStaEquationSet>();
    set->SetName(element->GetRequiredChildText(tags.name));
    jov::XmlElementIterator equations(element, tags.staEquation);
    jov::XmlElement::Ptr child;
    while (equations.Next(child)) {
        // A new equation for each child, so a station missing from one equation cannot be filled
        // by the value of the one before.
        DexStaEquation equation;
        ReadStaEquation(equation, child);
        // An incomplete equation, or one at an internal station already
        // held, is dropped by the set.
        set->AddEquation(&equation);
    }
    // Taken before the call because an accepted set has been moved out, which leaves the
    // unique_ptr empty, and LinkObject still needs the address.
    DexStaEquationSet* record = set.get();
    // Success takes both a true answer and an emptied pointer. A listener that answers true but
    // leaves the set in place has not taken it, and that counts as a refusal. The call must come
    // first in the condition, as the second test looks at what it left behind.
    if (!m_listener->OnStaEquationSet(set) || set) {
        // Frees a set that was left in place before the error is raised; if the listener moved it
        // out and still answered false, this does nothing.
        set.reset();
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Station equation set not added"));
    }
    // Linking comes last so that no id ever leads to a refused set. The pointer is not owning: the
    // listener has the set now and must keep it alive for as long as the link is used.
    LinkObject(ReadIdAttribute(element), record, kStaEquationSetType);
}

// Used for the lines of a horizontal alignment and for the segment of an intersection point.
// Station, length and both end points are required; the direction is not, unlike the directions of
// curves and spirals.
void OstrelXmlElemReader::ReadLineElement(DexLine2D& line, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Line"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    line.SetValue(DexLine2D::StartStation, ReadRequiredChildMeasure(element, tags.staStart, MeasureLength));
    line.SetValue(DexLine2D::Length, ReadRequiredChildMeasure(element, tags.length, MeasureLength));
    double direction = 0.0;
    // A line without a direction is left without one instead of being given 0, which would be a
    // real direction.
    if (TryReadChildMeasure(element, tags.direction, MeasureAngle, direction)) {
        line.SetValue(DexLine2D::Direction, direction);
    }
    DexPosition2D position;
    ReadPosition2D(position, element->GetRequiredChild(tags.start));
    line.SetPoint(DexLine2D::PointStart, position);
    ReadPosition2D(position, element->GetRequiredChild(tags.end));
    line.SetPoint(DexLine2D::PointEnd, position);
    // The flag can only be switched on here; a missing or false element leaves the line as
    // constructed.
    if (element->GetChildBool(tags.azToPrevEl, false)) {
        line.SetAzToPrevEl();
    }
}

// Used for the curves of a horizontal alignment and of an intersection point. Radius, delta, both
// directions and all four point elements must be present, and the values are stored as written:
// none is computed from the others or checked against them.
void OstrelXmlElemReader::ReadCurveElement(DexCurve& curve, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Curve"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    curve.SetValue(DexCurve::StartStation, ReadRequiredChildMeasure(element, tags.staStart, MeasureLength));
    curve.SetValue(DexCurve::Length, ReadRequiredChildMeasure(element, tags.length, MeasureLength));
    curve.SetValue(DexCurve::Radius, ReadRequiredChildMeasure(element, tags.radius, MeasureLength));
    curve.SetClockwise(ParseClockwise(element->GetRequiredChildText(tags.clockwise)));
    curve.SetValue(DexCurve::StartDirection, ReadRequiredChildMeasure(element, tags.dirStart, MeasureAngle));
    curve.SetValue(DexCurve::EndDirection, ReadRequiredChildMeasure(element, tags.dirEnd, MeasureAngle));
    curve.SetValue(DexCurve::Delta, ReadRequiredChildMeasure(element, tags.delta, MeasureAngle));
    DexPosition2D position;
    ReadPosition2D(position, element->GetRequiredChild(tags.start));
    curve.SetPoint(DexCurve::PointStart, position);
    ReadPosition2D(position, element->GetRequiredChild(tags.center));
    curve.SetPoint(DexCurve::PointCenter, position);
    ReadPosition2D(position, element->GetRequiredChild(tags.end));
    curve.SetPoint(DexCurve::PointEnd, position);
    DexPosition2D pi;
    ReadPosition2D(pi, element->GetRequiredChild(tags.pi));
    // The PI element is required, but its position may be invalid, and then the curve keeps no PI.
    // An arc turning through 180 degrees is such a case: its end tangents are parallel and never
    // meet.
    if (pi.IsValid()) {
        curve.SetPoint(DexCurve::PointPI, pi);
    }
    if (element->GetChildBool(tags.azToPrevEl, false)) {
        curve.SetAzToPrevEl();
    }
}

// Used for the spirals of a horizontal alignment and for the first and second spiral of an
// intersection point. Both end radii are required, so a spiral that joins a straight line must
// still state a radius at that end.
void OstrelXmlElemReader::ReadSpiralElement(DexSpiral& spiral, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Spiral"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    spiral.SetValue(DexSpiral::StartStation, ReadRequiredChildMeasure(element, tags.staStart, MeasureLength));
    spiral.SetValue(DexSpiral::Length, ReadRequiredChildMeasure(element, tags.length, MeasureLength));
    spiral.SetValue(DexSpiral::RadiusStart, ReadRequiredChildMeasure(element, tags.radiusStart, MeasureLength));
    spiral.SetValue(DexSpiral::RadiusEnd, ReadRequiredChildMeasure(element, tags.radiusEnd, MeasureLength));
    spiral.SetClockwise(ParseClockwise(element->GetRequiredChildText(tags.clockwise)));
    spiral.SetSpiralType(ParseSpiralType(element->GetRequiredChildText(tags.spiralType)));
    // Read as a plain number, unlike the lengths and angles around it.
    spiral.SetValue(DexSpiral::Constant, ReadRequiredChildMeasure(element, tags.constant, MeasurePlain));
    spiral.SetValue(DexSpiral::StartDirection, ReadRequiredChildMeasure(element, tags.dirStart, MeasureAngle));
    spiral.SetValue(DexSpiral::EndDirection, ReadRequiredChildMeasure(element, tags.dirEnd, MeasureAngle));
    DexPosition2D position;
    ReadPosition2D(position, element->GetRequiredChild(tags.start));
    spiral.SetPoint(DexSpiral::PointStart, position);
    DexPosition2D pi;
    ReadPosition2D(pi, element->GetRequiredChild(tags.pi));
    // As with curves, the PI element must exist, but an invalid position in it leaves the point
    // unset.
    if (pi.IsValid()) {
        spiral.SetPoint(DexSpiral::PointPI, pi);
    }
    ReadPosition2D(position, element->GetRequiredChild(tags.end));
    spiral.SetPoint(DexSpiral::PointEnd, position);
    if (element->GetChildBool(tags.azToPrevEl, false)) {
        spiral.SetAzToPrevEl();
    }
}

// Reads an intersection point that the caller has already constructed as simple or not; that
// choice has no effect on what is read here. Radius, both spiral lengths and the position are
// required, whereas the segment, the spirals and the curve are each optional.
void OstrelXmlElemReader::ReadIntersectionPointElement(DexIntersectionPoint& point,
                                                       const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Intersection point"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    point.SetValue(DexIntersectionPoint::Radius, ReadRequiredChildMeasure(element, tags.radius, MeasureLength));
    point.SetValue(DexIntersectionPoint::FirstSpiralLength,
                   ReadRequiredChildMeasure(element, tags.length1, MeasureLength));
    point.SetValue(DexIntersectionPoint::SecondSpiralLength,
                   ReadRequiredChildMeasure(element, tags.length2, MeasureLength));
    DexPosition2D position;
    ReadPosition2D(position, element->GetRequiredChild(tags.start));
    point.SetPosition(position);
    jov::XmlElement::Ptr child;
    // Each optional part is read completely before it is given to the point. If a required value
    // in it is missing, the unique_ptr frees the half-read part and the point never holds it. The
    // same pattern serves the three parts that follow, with child reused for each search.
    if (element->FindChild(tags.segment, child)) {
        auto line = std::make_unique<DexLine2D>();
        ReadLineElement(*line, child);
        point.SetLine(std::move(line));
    }
    if (element->FindChild(tags.firstSpiral, child)) {
        auto spiral = std::make_unique<DexSpiral>();
        ReadSpiralElement(*spiral, child);
        point.SetFirstSpiral(std::move(spiral));
    }
    if (element->FindChild(tags.curve, child)) {
        auto curve = std::make_unique<DexCurve>();
        ReadCurveElement(*curve, child);
        point.SetCurve(std::move(curve));
    }
    if (element->FindChild(tags.secondSpiral, child)) {
        auto spiral = std::make_unique<DexSpiral>();
        ReadSpiralElement(*spiral, child);
        point.SetSecondSpiral(std::move(spiral));
    }
}

// The line draw properties of an alignment or an alignment part, kept in
// the record only once read.
template <class Record>
static void ReadOstrelAlignmentDrawing(OstrelXmlElemReader& reader, Record& record,
                                       const jov::XmlElement::Ptr& element, detail::OstrelPendingGuard& guard)
{
    jov::XmlElement::Ptr child;
    // Without this child, the draw properties of the record are not touched.
    if (element->FindChild(OstrelAlignmentTagNames().lineDrawProperties, child)) {
        auto properties = std::make_unique<DexDrawLineProperties>();
        // Registered before the read, so that the guard already knows the address if the read
        // fails midway. Moving the unique_ptr into the record later does not change the address,
        // so the entry stays right.
        guard.Add(properties.get());
        reader.ReadDrawLineProperties(*properties, child);
        record.SetDrawProperties(std::move(properties));
    }
}

// Reads the common values, the elements in order, the drawing and the layer reference, then hands
// the record over and links it. An error at any step before the handover discards the whole
// alignment, including elements already added.
void OstrelXmlElemReader::ReadHorizontalAlignment(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Dom element not valid for Horizontal alignment"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto alignment = std::make_unique<DexHorizontalAlignment>();
    // Declared after the alignment and so destroyed before it when a read throws, while the record
    // still exists.
    detail::OstrelPendingGuard guard(*this);
    // One object is registered three times because its bases can lie at different addresses, and
    // references are filed under each: the start point under the part, the equation set under the
    // station equation base, the layer under the derived type. Dropping a line would leave that
    // reference outside the guard.
    guard.Add(static_cast<IDexAlignmentPart*>(alignment.get()));
    guard.Add(static_cast<IDexAlignmentStaEq*>(alignment.get()));
    guard.Add(alignment.get());
    ReadAlignmentPartWithStaEq(*alignment, *alignment, element);

    jov::XmlElement::Ptr elements;
    // An alignment without this child is still delivered, with no elements.
    if (element->FindChild(tags.elements, elements)) {
        // Every child, in document order; read in place, as an alignment
        // may hold thousands.
        for (const jov::XmlElement::Ptr& child : elements->GetChildren()) {
            const CJovStringW& name = child->GetName();
            if (name.Compare(tags.line) == 0) {
                auto line = std::make_unique<DexLine2D>();
                ReadLineElement(*line, child);
                alignment->AddElement(std::move(line));
            } else if (name.Compare(tags.curve) == 0) {
                auto curve = std::make_unique<DexCurve>();
                ReadCurveElement(*curve, child);
                alignment->AddElement(std::move(curve));
            } else if (name.Compare(tags.spiral) == 0) {
                auto spiral = std::make_unique<DexSpiral>();
                ReadSpiralElement(*spiral, child);
                alignment->AddElement(std::move(spiral));
            } else if (name.Compare(tags.intersectionPoint) == 0) {
                // The flag belongs to the constructor, so it has to be read before the point
                // exists; a point that does not say is simple.
                auto point = std::make_unique<DexIntersectionPoint>(child->GetChildBool(tags.simplePoint, true));
                ReadIntersectionPointElement(*point, child);
                alignment->AddElement(std::move(point));
            } else {
                // An unknown child ends the reading of the alignment. Skipping it would leave a
                // gap in a chain of elements whose order matters.
                ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Horizontal element not recognized"));
            }
        }
    }
    ReadOstrelAlignmentDrawing(*this, *alignment, element, guard);
    CJovStringW layerId;
    // Filed under the address of the derived type, which is what the third guard entry covers.
    if (element->TryGetChildRequiredAttribute(tags.layerRef, tags.idRef, layerId)) {
        AddPendingReference(alignment.get(), kHorizontalLayerKind, layerId, 0);
    }

    // Kept as the part base, which is also the type of pointer that gets linked. Since a linked
    // object reaches the listener as void*, code that casts it back must use this same type.
    IDexAlignmentPart* record = alignment.get();
    // The listener takes a reference to a unique_ptr of the base, to which one of the derived type
    // cannot bind, so ownership is moved over first. From here on alignment is empty and must not
    // be used.
    std::unique_ptr<IDexAlignmentPart> part(alignment.release());
    // Refused when the answer is false or the part is still here, as for a station equation set.
    if (!m_listener->OnHorizontalAlignment(part) || part) {
        part.reset();
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Horizontal alignment not added"));
    }
    // Reached only once the listener has the record. Every earlier throw leaves the guard
    // unreleased, so this line must stay behind the handover.
    guard.Release();
    LinkObject(id, record, kHorizontalAlignmentType);
}

// A plain grade break: it has a position but no curve.
void OstrelXmlElemReader::ReadPviElement(DexLongSection& point, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for PVI"));
    }
    ReadVerticalPointPosition(point, element);
    // The caller gives this point the same kind as a circular curve, so the explicit zero length
    // is what shows that there is no curve. No radius is set.
    point.SetValue(DexLongSection::CurveLength, 0.0);
}

// A parabola is given by its position and curve length; no radius is read.
void OstrelXmlElemReader::ReadParaCurveElement(DexLongSection& point, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for Paracurve"));
    }
    ReadVerticalPointPosition(point, element);
    point.SetValue(DexLongSection::CurveLength,
                   ReadRequiredChildMeasure(element, OstrelAlignmentTagNames().length, MeasureLength));
}

// Differs from the parabola in that the radius is required along with the length.
void OstrelXmlElemReader::ReadCircCurveElement(DexLongSection& point, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Element not valid for CircCurve"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    ReadVerticalPointPosition(point, element);
    point.SetValue(DexLongSection::CurveLength, ReadRequiredChildMeasure(element, tags.length, MeasureLength));
    point.SetValue(DexLongSection::Radius, ReadRequiredChildMeasure(element, tags.radius, MeasureLength));
}

// Station (X) and elevation (Y) of a vertical point.
void OstrelXmlElemReader::ReadVerticalPointPosition(DexLongSection& point, const jov::XmlElement::Ptr& element) const
{
    DexPosition2D position;
    // All three vertical point readers come through here first, so a point of any kind without a
    // position fails before its curve values are read.
    ReadPosition2D(position, element->GetRequiredChild(OstrelAlignmentTagNames().position));
    point.SetValue(DexLongSection::Station, position.X);
    point.SetValue(DexLongSection::Elevation, position.Y);
}

// Follows the same steps as ReadHorizontalAlignment, with vertical points in place of elements and
// without a layer reference.
void OstrelXmlElemReader::ReadVerticalAlignment(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Dom element not valid for Vertical alignment"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto alignment = std::make_unique<DexVerticalAlignment>();
    detail::OstrelPendingGuard guard(*this);
    // Two entries are enough here, because no reference is filed under the derived type. Reading a
    // layer as the horizontal alignment does would need a third.
    guard.Add(static_cast<IDexAlignmentPart*>(alignment.get()));
    guard.Add(static_cast<IDexAlignmentStaEq*>(alignment.get()));
    ReadAlignmentPartWithStaEq(*alignment, *alignment, element);

    jov::XmlElement::Ptr points;
    if (element->FindChild(tags.points, points)) {
        for (const jov::XmlElement::Ptr& child : points->GetChildren()) {
            const CJovStringW& name = child->GetName();
            // Starts empty for each child. Every known name creates a point and any other throws,
            // so AddLongSection is never given null.
            std::unique_ptr<DexLongSection> point;
            if (name.Compare(tags.pvi) == 0) {
                point = std::make_unique<DexLongSection>(DexLongSection::KindCircular);
                ReadPviElement(*point, child);
            } else if (name.Compare(tags.paraCurve) == 0) {
                point = std::make_unique<DexLongSection>(DexLongSection::KindParabola);
                ReadParaCurveElement(*point, child);
            } else if (name.Compare(tags.circCurve) == 0) {
                point = std::make_unique<DexLongSection>(DexLongSection::KindCircular);
                ReadCircCurveElement(*point, child);
            } else {
                ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Vertical point type not recognized"));
            }
            alignment->AddLongSection(std::move(point));
        }
    }
    ReadOstrelAlignmentDrawing(*this, *alignment, element, guard);

    IDexAlignmentPart* record = alignment.get();
    std::unique_ptr<IDexAlignmentPart> part(alignment.release());
    if (!m_listener->OnVerticalAlignment(part) || part) {
        part.reset();
        ThrowError(kAlignmentsSource, __LINE__,
                   jov_text::Format(u"Vertical alignment %s not added", id.GetString()));
    }
    guard.Release();
    LinkObject(id, record, kVerticalAlignmentType);
}

// Reads the record that ties the parts together. The parts are only named by id here and may be
// read earlier or later. Unlike the parts, an alignment may lack an id; it is then delivered but
// cannot be referred to.
void OstrelXmlElemReader::ReadAlignment(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kAlignmentsSource, __LINE__, CJovStringW(u"Dom element not valid for Alignment"));
    }
    const OstrelAlignmentTags& tags = OstrelAlignmentTagNames();
    CJovStringW system;
    // An empty attribute counts as absent. The listener hears of the dataset before anything else
    // is read, so it may have been told of an alignment that later fails.
    if (element->TryGetAttribute(CsIdRefAttributeName(), system) && !system.IsEmpty()) {
        m_listener->OnRecordDataset(system);
    }
    CJovStringW id;
    const bool hasId = TryReadIdAttribute(element, id);
    // Only a warning, since the alignment is usable without an id; hasId is kept to skip the
    // linking at the end.
    if (!hasId) {
        Report(kAlignmentsSource, __LINE__, severityWarning,
               jov_text::Format(u"Alignment id %s not found", id.GetString()));
    }
    auto alignment = std::make_unique<DexAlignment>();
    detail::OstrelPendingGuard guard(*this);
    guard.Add(alignment.get());
    guard.Add(static_cast<IDexAlignmentStaEq*>(alignment.get()));
    ReadStaEquationSetReference(*alignment, element);

    // All four values are read before the first is stored, so a missing one throws while the
    // record still has none of them.
    const int state = ParseCurrentState(element->GetChildText(tags.state, tags.existing));
    const CJovStringW name = element->GetRequiredChildText(tags.name);
    const double length = ReadRequiredChildMeasure(element, tags.length, MeasureLength);
    const double startStation = ReadRequiredChildMeasure(element, tags.staStart, MeasureLength);
    alignment->SetState(state);
    alignment->SetName(name);
    alignment->SetLength(length);
    alignment->SetStartStation(startStation);

    CJovStringW referenceId;
    if (element->TryGetChildRequiredAttribute(tags.layer, tags.idRef, referenceId)) {
        // The layer is filed under the same kind as the parts below, so the kind alone does not
        // tell a layer from a part.
        AddPendingReference(alignment.get(), kAlignmentPartKind, referenceId, 0);
    }
    double interval = 0.0;
    if (TryReadChildMeasure(element, tags.stnInterval, MeasureLength, interval)) {
        alignment->SetStationInterval(interval);
    }
    // Each part is optional and independent of the others. An alignment naming a layer and all
    // four parts ends up with five references under one address and one kind, so filing one must
    // not replace another.
    const CJovStringW* const partTags[] = {&tags.horizontalAlignment, &tags.verticalAlignment,
                                           &tags.crossSectionSet, &tags.roadStringSet};
    for (const CJovStringW* partTag : partTags) {
        if (element->TryGetChildRequiredAttribute(*partTag, tags.idRef, referenceId)) {
            AddPendingReference(alignment.get(), kAlignmentPartKind, referenceId, 0);
        }
    }
    jov::XmlElement::Ptr roadStrings;
    // Only the presence of the road string set matters here. The offsets are children of the
    // alignment itself, and without such a set they are ignored even when given.
    if (element->FindChild(tags.roadStringSet, roadStrings)) {
        double offset = 0.0;
        if (TryReadChildMeasure(element, tags.corridorLeftOffset, MeasureLength, offset)) {
            alignment->SetCorridorLeftOffset(offset);
        }
        if (TryReadChildMeasure(element, tags.corridorRightOffset, MeasureLength, offset)) {
            alignment->SetCorridorRightOffset(offset);
        }
    }
    ReadOstrelAlignmentDrawing(*this, *alignment, element, guard);

    // Saved before the handover empties alignment, as in the readers above.
    DexAlignment* record = alignment.get();
    if (!m_listener->OnAlignment(alignment) || alignment) {
        alignment.reset();
        ThrowError(kAlignmentsSource, __LINE__, jov_text::Format(u"Alignment %s not added", id.GetString()));
    }
    guard.Release();
    // Without an id there is nothing to link under, though the listener has already accepted the
    // alignment.
    if (hasId) {
        LinkObject(id, record, kAlignmentType);
    }
}

} // namespace jov::ie
