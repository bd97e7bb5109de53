// Completion of a document's alignment parts after an import, and the
// element records made from placed maths curves.

#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEObjects.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEGeometryUtils.h"

#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"
#include "jovsys/jov_logging.h"

#include <array>
#include <cmath>
#include <iomanip>
#include <limits>
#include <span>
#include <sstream>
#include <string>

namespace jov::ie {

namespace {

constexpr const char* IEAlignmentCompletionSource = "IEAlignmentPartsDictionary";
constexpr int UnknownSpiralKindLine = 579;
constexpr int StraightSpiralLine = 631;
// A radius up to this size is taken as no radius, meaning a straight end of a spiral.
constexpr double kTiny = 1e-12;
constexpr int kClothoidKind = 1;
constexpr int kCubicParabolaKind = 2;

// Turns an unset radius into 0, which DexSpiral::CompletePI then treats as a straight end.
double ZeroIfUndefined(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

template <class Curve>
double StartDegrees(const Curve& curve)
{
    CAngle angle;
    curve.GetStartDirection(angle);
    return angle.Degrees();
}

template <class Curve>
double EndDegrees(const Curve& curve)
{
    CAngle angle;
    // A curve that cannot give its end direction yields 0 degrees here, so the caller cannot tell
    // that case from a real 0.
    return curve.GetEndDirection(angle) ? angle.Degrees() : 0.0;
}

template <class Curve>
DexPosition2D StartOf(const Curve& curve)
{
    return DexPosition2D(curve.GetStartX(), curve.GetStartY());
}

template <class Curve>
DexPosition2D EndOf(const Curve& curve)
{
    return DexPosition2D(curve.GetEndX(), curve.GetEndY());
}

// Where an element record ends along the alignment: its start station and
// length; an intersection point's last part read the same way.
double EndStation(const IDexAlignmentObjInterface* element, double otherwise)
{
    // The fallback serves every element from which no end can be read: none, an unknown type, or
    // an intersection point without parts. A line starting at 100 with length 50 gives 150.
    if (!element)
        return otherwise;
    switch (element->GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine: {
        const auto& line = static_cast<const DexLine2D&>(*element);
        return line.GetValue(DexLine2D::StartStation) + line.GetValue(DexLine2D::Length);
    }
    case IDexAlignmentObjInterface::TypeCurve: {
        const auto& curve = static_cast<const DexCurve&>(*element);
        return curve.GetValue(DexCurve::StartStation) + curve.GetValue(DexCurve::Length);
    }
    case IDexAlignmentObjInterface::TypeSpiral: {
        const auto& spiral = static_cast<const DexSpiral&>(*element);
        return spiral.GetValue(DexSpiral::StartStation) + spiral.GetValue(DexSpiral::Length);
    }
    case IDexAlignmentObjInterface::TypeIntersectionPoint: {
        const auto& point = static_cast<const DexIntersectionPoint&>(*element);
        // The parts of an intersection point follow each other as line, first spiral, curve and
        // second spiral. They are tried from the back, so the first one present is the one that
        // ends the group.
        if (point.GetSecondSpiral())
            return EndStation(point.GetSecondSpiral(), otherwise);
        if (point.GetCurve())
            return EndStation(point.GetCurve(), otherwise);
        if (point.GetFirstSpiral())
            return EndStation(point.GetFirstSpiral(), otherwise);
        if (point.GetLine())
            return EndStation(point.GetLine(), otherwise);
        return otherwise;
    }
    default:
        return otherwise;
    }
}

// Gives an element's own length, or for an intersection point the sum over its parts. Absent parts
// count 0 through the null test: a line of 40 and a curve of 25 without spirals give 65.
double LengthOf(const IDexAlignmentObjInterface* element)
{
    if (!element)
        return 0.0;
    switch (element->GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine:
        return static_cast<const DexLine2D&>(*element).GetValue(DexLine2D::Length);
    case IDexAlignmentObjInterface::TypeCurve:
        return static_cast<const DexCurve&>(*element).GetValue(DexCurve::Length);
    case IDexAlignmentObjInterface::TypeSpiral:
        return static_cast<const DexSpiral&>(*element).GetValue(DexSpiral::Length);
    case IDexAlignmentObjInterface::TypeIntersectionPoint: {
        const auto& point = static_cast<const DexIntersectionPoint&>(*element);
        return LengthOf(point.GetLine()) + LengthOf(point.GetFirstSpiral()) + LengthOf(point.GetCurve())
               + LengthOf(point.GetSecondSpiral());
    }
    default:
        return 0.0;
    }
}

// Stored and completed directions agree within this many degrees; the
// exchange writer keeps six decimals of an angle.
constexpr double kDirectionAgreement = 1e-4;

// The directions of an element record that the completion rewrites, with
// their names in the exchange format.
struct DirectionSlot {
    // The word printed in the warning; index is the value's position for GetValue of the matching
    // element class.
    const char* name;
    int index;
};
constexpr DirectionSlot kLineDirections[] = {{"Direction", DexLine2D::Direction}};
constexpr DirectionSlot kCurveDirections[] = {
    {"DirStart", DexCurve::StartDirection}, {"DirEnd", DexCurve::EndDirection}, {"Delta", DexCurve::Delta}};
constexpr DirectionSlot kSpiralDirections[] = {{"DirStart", DexSpiral::StartDirection}};
// Must not be less than the longest slot table above, because StoredDirections is indexed by slot
// position.
constexpr std::size_t kMostDirections = 3;

struct ElementDirections {
    const char* kind = nullptr; // null for elements the completion leaves alone
    std::span<const DirectionSlot> slots;
};

// Intersection points and unknown types get an empty slot list, so loops over the slots do nothing
// for them and the null kind is never printed.
ElementDirections DirectionsOf(const IDexAlignmentObjInterface& element)
{
    switch (element.GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine:
        return {"line", kLineDirections};
    case IDexAlignmentObjInterface::TypeCurve:
        return {"curve", kCurveDirections};
    case IDexAlignmentObjInterface::TypeSpiral:
        return {"spiral", kSpiralDirections};
    default:
        return {};
    }
}

// The default branch casts to DexSpiral without a test, so this may be called only for elements to
// which DirectionsOf gives slots.
double DirectionValue(const IDexAlignmentObjInterface& element, int index)
{
    switch (element.GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine:
        return static_cast<const DexLine2D&>(element).GetValue(index);
    case IDexAlignmentObjInterface::TypeCurve:
        return static_cast<const DexCurve&>(element).GetValue(index);
    default:
        return static_cast<const DexSpiral&>(element).GetValue(index);
    }
}

// A line marks a given direction and a curve keeps unset values apart; a
// spiral keeps no mark, so its 0 counts as unset.
bool IsStored(const IDexAlignmentObjInterface& element, int index)
{
    switch (element.GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine:
        // The index plays no part for a line, which has a single direction slot.
        return static_cast<const DexLine2D&>(element).IsDirectionGiven();
    case IDexAlignmentObjInterface::TypeCurve:
        return static_cast<const DexCurve&>(element).HasValue(index);
    default:
        return DirectionValue(element, index) != 0.0;
    }
}

// What a record holds in its direction slots before completion; NaN where it
// holds nothing of its own.
using StoredDirections = std::array<double, kMostDirections>;

StoredDirections ReadStoredDirections(const IDexAlignmentObjInterface& element)
{
    StoredDirections stored;
    // NaN marks both a slot without a stored value and the places beyond the element's slots; the
    // report passes over either.
    stored.fill(std::numeric_limits<double>::quiet_NaN());
    const ElementDirections directions = DirectionsOf(element);
    for (std::size_t i = 0; i < directions.slots.size(); ++i)
        if (IsStored(element, directions.slots[i].index))
            stored[i] = DirectionValue(element, directions.slots[i].index);
    return stored;
}

bool SameDirection(double a, double b)
{
    // The remainder lies between -180 and 180, so directions on both sides of north still agree:
    // 359.99999 and 0.00001 differ by 359.99998, which becomes -0.00002. Opposite directions are
    // 180 apart and do not agree.
    return std::abs(std::remainder(a - b, 360.0)) <= kDirectionAgreement;
}

// One warning for an element whose stored directions the completion
// replaced by what its coordinates and shape give, naming the alignment,
// the element's place in it and every value replaced.
void ReportReplacedDirections(const IDexAlignmentPart& alignment, int position,
                              const IDexAlignmentObjInterface& element, const StoredDirections& stored)
{
    const ElementDirections directions = DirectionsOf(element);
    // Compares the values read earlier with what the record holds now, so the report is meaningful
    // only after the completion has rewritten the element.
    const auto replaced = [&](std::size_t i) {
        return !std::isnan(stored[i]) && !SameDirection(stored[i], DirectionValue(element, directions.slots[i].index));
    };
    // Settled before any text is built, so an element whose directions agree costs no formatting
    // and raises no event.
    bool any = false;
    for (std::size_t i = 0; i < directions.slots.size(); ++i)
        any = any || replaced(i);
    if (!any)
        return;

    std::ostringstream text;
    // The names are converted to UTF-8 for the narrow stream, and the finished text is read back
    // with the same code page below. The position counts from 0 and is shown from 1.
    text << std::fixed << std::setprecision(6) << "Alignment \""
         << jov_text::CJovStringUtf8(alignment.GetName().GetString()).GetString() << "\", element " << position + 1
         << " (" << directions.kind;
    if (!element.GetName().IsEmpty())
        text << " \"" << jov_text::CJovStringUtf8(element.GetName().GetString()).GetString() << '"';
    text << ") stores directions its coordinates do not give; replaced";
    // Becomes a comma after the first value, which gives for example "replaced DirStart 10.000000
    // by 12.000000, Delta 5.000000 by 7.000000".
    const char* separator = " ";
    for (std::size_t i = 0; i < directions.slots.size(); ++i) {
        if (!replaced(i))
            continue;
        text << separator << directions.slots[i].name << ' ' << stored[i] << " by "
             << DirectionValue(element, directions.slots[i].index);
        separator = ", ";
    }
    DexEventCollector::Instance()->NotifyMessage(
        DexEventCollector::SeverityWarning, jov_text::CJovStringW(text.str().c_str(), jov::text_traits::cpUtf8));
}

} // namespace

// --- records from placed curves -------------------------------------------

std::unique_ptr<DexLine2D> DexLine2D::CreateFromSegment(const CCurveSegment& segment, double station, double length)
{
    auto line = std::make_unique<DexLine2D>();
    line->SetPoint(PointStart, StartOf(segment));
    line->SetPoint(PointEnd, EndOf(segment));
    line->SetValue(Direction, StartDegrees(segment));
    // Length is measured on the placed segment, while HandedLength keeps the caller's figure; the
    // two may differ.
    line->SetValue(Length, segment.GetLength());
    line->SetValue(StartStation, station);
    line->SetValue(HandedLength, length);
    return line;
}

std::unique_ptr<DexCurve> DexCurve::CreateFromArc(const CCurveArc& arc, double station, double length)
{
    auto curve = std::make_unique<DexCurve>();
    curve->SetPoint(PointStart, StartOf(arc));
    DexPosition2D pi;
    // Tangents that do not meet leave the PI unset instead of storing a meaningless point.
    if (TangentIntersection(arc, pi))
        curve->SetPoint(PointPI, pi);
    curve->SetPoint(PointEnd, EndOf(arc));
    // The centre is asked for only when the arc is placed, with a finite origin and a defined
    // azimuth.
    if (std::isfinite(arc.GetOriginX()) && arc.GetAzimuth().IsDefined()) {
        CPoint2D centre;
        arc.GetCenter(centre);
        curve->SetPoint(PointCenter, DexPosition2D(centre.x, centre.y));
    }
    // The sign of the radius carries the turn, positive being clockwise. The record keeps size and
    // turn apart: -200 is stored as radius 200, not clockwise.
    const double signedRadius = arc.GetRadius();
    const double start = StartDegrees(arc);
    const double end = EndDegrees(arc);
    curve->SetValue(Length, arc.GetLength());
    curve->SetValue(Radius, std::abs(signedRadius));
    curve->SetClockwise(signedRadius > 0.0);
    curve->SetValue(StartDirection, start);
    curve->SetValue(EndDirection, end);
    // Brings the difference into one full turn, so that passing north does not give a negative
    // angle: from 350 to 20 the difference is -330 and Delta becomes 30.
    curve->SetValue(Delta, jov_math::NormalizeToRange(end - start, 0.0, 360.0));
    curve->SetValue(StartStation, station);
    curve->SetValue(HandedLength, length);
    return curve;
}

std::unique_ptr<DexSpiral> DexSpiral::CreateFromSpiral(const CCurveSpiral& curve, double station, double length)
{
    auto spiral = std::make_unique<DexSpiral>();
    const CCurveDataSpiral& data = curve.GetData();
    // A cubic parabola changes the type of the new record. Any kind other than the two known ones
    // is reported, and the record then keeps the type it was built with.
    if (data.GetKind() == kCubicParabolaKind)
        spiral->SetSpiralType(TypeCubicParabola);
    else if (data.GetKind() != kClothoidKind)
        jov_logging::DbgChk(IEAlignmentCompletionSource, UnknownSpiralKindLine);

    spiral->SetPoint(PointStart, StartOf(curve));
    DexPosition2D pi;
    if (TangentIntersection(curve, pi))
        spiral->SetPoint(PointPI, pi);
    spiral->SetPoint(PointEnd, EndOf(curve));
    spiral->SetValue(Length, curve.GetLength());

    // The strategy's radius belongs to the end of an increasing spiral and to the start of a
    // decreasing one; the other radius belongs to the opposite end. NaN for the other radius means
    // that there is none, and that value stays unset.
    const double radius = data.GetStrategy().GetRadius();
    const double far = data.GetOtherRadius();
    if (data.IsIncreasing()) {
        if (!std::isnan(far))
            spiral->SetValue(RadiusStart, std::abs(far));
        spiral->SetValue(RadiusEnd, std::abs(radius));
        // An increasing spiral with radius -300 and no other radius gets an end radius of 300, an
        // unset start radius and no clockwise mark.
        spiral->SetClockwise(radius > 0.0);
    } else {
        spiral->SetValue(RadiusStart, std::abs(radius));
        if (!std::isnan(far))
            spiral->SetValue(RadiusEnd, std::abs(far));
        // For a decreasing spiral the sign is read the other way round: here a negative radius
        // marks a clockwise turn.
        spiral->SetClockwise(radius <= 0.0);
    }
    spiral->SetValue(EndDirection, EndDegrees(curve));
    spiral->SetValue(StartDirection, StartDegrees(curve));
    spiral->SetValue(Constant, jov_math::HypotOfProducts(length, radius));
    spiral->SetValue(StartStation, station);
    spiral->SetValue(HandedLength, length);
    return spiral;
}

// Rebuilds the arc from the record's start, centre, end and turn, and takes only the PI from the
// temporary record made of it. Those three points must therefore be known before the call; the
// record's other values stay as they are. A PI already set is kept.
void DexCurve::CompletePI()
{
    if (IsPointSet(PointPI))
        return;
    const DexPosition2D start = GetStartPoint();
    const DexPosition2D centre = GetPoint(PointCenter);
    const DexPosition2D end = GetEndPoint();
    const CCurveArc arc(CPoint2D(start.X, start.Y), CPoint2D(centre.X, centre.Y), CPoint2D(end.X, end.Y),
                        IsClockwise());
    // The station and length only fill fields of the temporary record and have no effect on the
    // PI.
    const auto made = CreateFromArc(arc, 0.0, arc.GetLength());
    // Parallel tangents leave the PI unset, but it counts as done.
    SetPoint(PointPI, made->GetPoint(PointPI));
}

// Places a clothoid from the record's start point, start direction, length and radii, and copies
// back only the PI of the result. These values must be filled in before the call, since the curve
// is built from nothing else.
void DexSpiral::CompletePI()
{
    if (IsPointSet(PointPI))
        return;
    // Signs are dropped because the turn is passed separately as cw.
    const double startRadius = std::abs(ZeroIfUndefined(GetValue(RadiusStart)));
    const double endRadius = std::abs(ZeroIfUndefined(GetValue(RadiusEnd)));
    const double length = GetValue(Length);
    const bool cw = IsClockwise();
    CCurveSpiral curve(kClothoidKind);
    const DexPosition2D start = GetStartPoint();
    curve.SetOrigin(start.X, start.Y);
    CCurveDataSpiral& data = curve.GetData();
    const bool straightStart = startRadius <= kTiny;
    const bool straightEnd = endRadius <= kTiny;
    // A spiral straight at both ends has no curvature to build from; it is reported and its PI
    // stays unset.
    if (straightStart && straightEnd) {
        jov_logging::DbgChk(IEAlignmentCompletionSource, StraightSpiralLine);
        return;
    }
    // The last argument of Set tells whether the curvature increases. Radii 300 and 0 give a
    // spiral that flattens out, so false; 0 and 300 give one that tightens, so true. With 500 and
    // 300 both ends are curved and SetPartial takes both radii.
    if (straightEnd) {
        data.Reset();
        data.Set(length, startRadius, cw, false);
    } else if (straightStart) {
        data.Reset();
        data.Set(length, endRadius, cw, true);
    } else {
        data.SetPartial(length, startRadius, endRadius, cw);
    }
    // The record keeps degrees and CAngle takes radians, so 90 becomes about 1.5708.
    curve.SetAzimuth(CAngle(GetValue(StartDirection) * jov_math::kPi / 180.0));
    const auto made = CreateFromSpiral(curve, 0.0, length);
    SetPoint(PointPI, made->GetPoint(PointPI));
}

// --- the dictionary's completion ------------------------------------------

bool DexAlignmentPartsDictionary::ComputeElementGeometry()
{
    bool complete = true;
    for (const auto& part : m_parts[IDexAlignmentPart::KindHorizontal]) {
        auto* alignment = dynamic_cast<DexHorizontalAlignment*>(part.get());
        if (!alignment)
            continue;
        DexPosition2D previousEnd;
        // The chain starts at the alignment's reference point when that is a single station;
        // otherwise it starts from a default position.
        if (const auto* point = dynamic_cast<const DexSingleStationObject*>(alignment->GetReference()))
            previousEnd = DexPosition2D(point->GetStation().X, point->GetStation().Y);
        for (int i = 0; i < alignment->GetElementCount(); ++i) {
            IDexAlignmentObjInterface* element = alignment->GetElement(i);
            if (!element)
                continue;
            // Has to be read before the completion, which overwrites the same fields; afterwards
            // there would be nothing left to compare.
            const StoredDirections stored = ReadStoredDirections(*element);
            if (CompleteElementGeometry(previousEnd, element))
                ReportReplacedDirections(*alignment, i, *element, stored);
            else
                complete = false;
            // Handed on even when the element could not be completed. A null element is skipped
            // and leaves the earlier end in force.
            previousEnd = element->GetEndPoint();
        }
    }
    return complete;
}

// Has each intersection point of the horizontal alignments expanded, giving it the end of the
// intersection point before it, the start of the element after it and its start station. The walk
// must go forwards, because the station of a point is read from the element in front, whose parts
// have to exist by then.
void DexAlignmentPartsDictionary::ExpandIntersectionPoints()
{
    for (const auto& part : m_parts[IDexAlignmentPart::KindHorizontal]) {
        auto* alignment = dynamic_cast<DexHorizontalAlignment*>(part.get());
        if (!alignment)
            continue;
        DexPosition2D previous;
        for (int j = 0; j < alignment->GetElementCount(); ++j) {
            auto* point = dynamic_cast<DexIntersectionPoint*>(alignment->GetElement(j));
            if (!point)
                continue;
            // For the last element this asks for an index one past the end and relies on getting
            // null, which leads to a default position.
            const IDexAlignmentObjInterface* following = alignment->GetElement(j + 1);
            const DexPosition2D next = following ? following->GetStartPoint() : DexPosition2D();
            // The first element starts at the alignment's start station. If the element before
            // ends with a curve that starts at 1120 and is 30 long, this one starts at 1150. The
            // alignment's start station is also the fallback when that element gives no end.
            const double station =
                j > 0 ? EndStation(alignment->GetElement(j - 1), alignment->GetStartStation()) : alignment->GetStartStation();
            ExpandIntersectionPoint(previous, next, station, point);
            previous = point->GetEndPoint();
        }
    }
}

// Fills in missing PIs of curves and spirals, whether they stand alone or inside an intersection
// point. CompletePI returns at once when a PI is set, so a repeated run changes none of those.
void DexAlignmentPartsDictionary::CompletePIs()
{
    for (const auto& part : m_parts[IDexAlignmentPart::KindHorizontal]) {
        auto* alignment = dynamic_cast<DexHorizontalAlignment*>(part.get());
        if (!alignment)
            continue;
        for (int i = 0; i < alignment->GetElementCount(); ++i) {
            IDexAlignmentObjInterface* element = alignment->GetElement(i);
            if (auto* curve = dynamic_cast<DexCurve*>(element)) {
                curve->CompletePI();
            } else if (auto* spiral = dynamic_cast<DexSpiral*>(element)) {
                spiral->CompletePI();
            } else if (auto* point = dynamic_cast<DexIntersectionPoint*>(element)) {
                // The parts of an intersection point are not elements of the alignment themselves,
                // so the loop reaches them only through their owner. Each of them may be absent.
                if (point->GetFirstSpiral())
                    point->GetFirstSpiral()->CompletePI();
                if (point->GetCurve())
                    point->GetCurve()->CompletePI();
                if (point->GetSecondSpiral())
                    point->GetSecondSpiral()->CompletePI();
            }
        }
    }
}

void DexAlignmentPartsDictionary::ComputeLengths()
{
    // Both 0 and NaN stand for a length that was not given. Any other length is kept, even when it
    // differs from the sum of the elements.
    const auto unset = [](double length) { return length == 0.0 || std::isnan(length); };
    for (const auto& part : m_parts[IDexAlignmentPart::KindHorizontal]) {
        auto* alignment = dynamic_cast<DexHorizontalAlignment*>(part.get());
        if (!alignment || !unset(alignment->GetLength()))
            continue;
        double sum = 0.0;
        for (int i = 0; i < alignment->GetElementCount(); ++i)
            sum += LengthOf(alignment->GetElement(i));
        alignment->SetLength(sum);
    }
    for (const auto& part : m_parts[IDexAlignmentPart::KindVertical]) {
        auto* alignment = dynamic_cast<DexVerticalAlignment*>(part.get());
        // With fewer than two sections there is no distance to measure, so the length stays unset.
        if (!alignment || !unset(alignment->GetLength()) || alignment->GetElementCount() < 2)
            continue;
        const DexLongSection* first = alignment->GetElement(0);
        const DexLongSection* last = alignment->GetElement(alignment->GetElementCount() - 1);
        if (!first || !last)
            continue;
        // A vertical curve is centred on its station, so half of it reaches beyond the first and
        // the last section. A first section at 100 with curve length 20 and a last one at 500 with
        // 40 give 90 and 520, so the length is 430. A negative curve length would pull the ends
        // inwards instead.
        const double end = last->GetValue(DexLongSection::Station) + last->GetValue(DexLongSection::CurveLength) * 0.5;
        const double begin =
            first->GetValue(DexLongSection::Station) - first->GetValue(DexLongSection::CurveLength) * 0.5;
        alignment->SetLength(end - begin);
    }
}

// Rewrites the curve length of each vertical section as its absolute value, so -40 becomes 40.
// ComputeLengths adds half of these values at the ends, so its result depends on whether this has
// run before it.
void DexAlignmentPartsDictionary::MakeCurveLengthsPositive()
{
    for (const auto& part : m_parts[IDexAlignmentPart::KindVertical]) {
        auto* alignment = dynamic_cast<DexVerticalAlignment*>(part.get());
        if (!alignment)
            continue;
        for (int i = 0; i < alignment->GetElementCount(); ++i)
            if (DexLongSection* section = alignment->GetElement(i))
                section->SetValue(DexLongSection::CurveLength, std::abs(section->GetValue(DexLongSection::CurveLength)));
    }
}

} // namespace jov::ie
