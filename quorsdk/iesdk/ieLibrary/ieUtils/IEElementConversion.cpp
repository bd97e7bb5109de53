// The conversion of exchange alignment element records into maths
// elements, and the factories that make those.

#include "ieUtils/IEGeometryUtils.h"

#include "ieObjects/IEAlignmentElements.h"

#include "alignment/AlntHeArc.h"
#include "alignment/AlntHeIp.h"
#include "alignment/AlntHeSegment.h"
#include "alignment/AlntHeSpiral.h"
#include "alignment/AlntVeArc.h"
#include "alignment/AlntVeLsWithArc.h"
#include "alignment/VerticalElement.h"
#include "alignment/VerticalLSElement.h"
#include "curves/ArcDefinition.h"
#include "curves/CurveArc.h"
#include "curves/StartAzimuth.h"
#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cmath>

namespace jov::ie {

namespace {

constexpr const char* IEElementConversionSource = "IEGeometryUtils";
// Absolute tolerance below which radii, lengths and coordinate differences count as zero.
constexpr double kTiny = 1e-12;
// Start and end closer than this in both coordinates coincide.
constexpr double kCoincident = 0.001;
// Spiral kinds of the start-direction search.
constexpr int kClothoidKind = 1;
constexpr int kCubicParabolaKind = 2;

bool IsDefined(const DexPosition2D& point)
{
    return point.IsValid();
}

CPoint2D ToPoint(const DexPosition2D& point)
{
    return CPoint2D(point.X, point.Y);
}

// Writes degrees only on success, so a caller can keep a fallback. The radii are signed, positive
// when the record's clockwise flag is set; a line passes zero for both, and an arc passes the same
// radius twice.
bool StartAzimuth(double& degrees, const DexPosition2D& start, const DexPosition2D& end, double startRadius,
                  double endRadius, double length, int kind)
{
    CAngle angle;
    if (!jov_math::ComputeStartAzimuth(angle, ToPoint(start), ToPoint(end), startRadius, endRadius, length, kind))
        return false;
    degrees = angle.Degrees();
    return true;
}

// Builds the segment from direction and length or from its two end points. The segment pointer
// only borrows what element owns, and it is null when the factory made another class, which ends
// the conversion.
std::unique_ptr<CAlntHe> ConvertLine(const DexLine2D& line, bool chained, const IHAlElmFactory& factory)
{
    auto element = factory.CreateSegment();
    auto* segment = dynamic_cast<CAlntHeSegment*>(element.get());
    if (!segment)
        return nullptr;
    const DexPosition2D start = line.GetPoint(DexLine2D::PointStart);
    const DexPosition2D end = line.GetPoint(DexLine2D::PointEnd);
    const bool hasStart = IsDefined(start);
    const bool hasEnd = IsDefined(end);
    const double length = line.GetValue(DexLine2D::Length);
    const double direction = line.GetValue(DexLine2D::Direction);
    const bool followPrevious = line.GetAzToPrevEl() && chained;

    // With neither end, or with one end and a given direction, the line comes from direction and
    // length alone, and a single known point is not passed on.
    if ((!hasStart && !hasEnd) || (hasStart != hasEnd && line.IsDirectionGiven())) {
        if (followPrevious)
            segment->SetFixedDirection(false);
        else
            segment->SetAzimuth(direction);
        segment->GetCurve().GetData().SetLength(std::abs(length));
        return element;
    }

    segment->SetFromTwoPoints(ToPoint(start), ToPoint(end));
    double distance = length;
    // Only a length of exactly zero is replaced by the one the segment has from its two points;
    // another stated length is kept even if it disagrees with them.
    if (distance == 0.0)
        segment->GetLength(distance);
    if (followPrevious) {
        segment->SetFixedDirection(false);
        return element;
    }
    double azimuth = 0.0;
    // The azimuth found from the points goes first; the record's own direction is the fallback
    // when the search fails.
    if (distance != 0.0 && !StartAzimuth(azimuth, start, end, 0.0, 0.0, std::abs(distance), 0))
        azimuth = direction;
    segment->SetAzimuth(azimuth);
    segment->GetCurve().GetData().SetLength(std::abs(distance));
    return element;
}

// Chooses between two definitions of the arc. Radius and length are preferred when the start
// direction can be had from the previous element, the record or both end points. Otherwise two end
// points with a radius or a centre give the geometry directly, and the method returns early.
std::unique_ptr<CAlntHe> ConvertCurve(const DexCurve& curve, bool chained, const IHAlElmFactory& factory)
{
    auto element = factory.CreateArc();
    auto* arc = dynamic_cast<CAlntHeArc*>(element.get());
    if (!arc)
        return nullptr;
    const DexPosition2D start = curve.GetPoint(DexCurve::PointStart);
    const DexPosition2D centre = curve.GetPoint(DexCurve::PointCenter);
    const DexPosition2D end = curve.GetPoint(DexCurve::PointEnd);
    const bool hasStart = IsDefined(start);
    const bool hasCentre = IsDefined(centre);
    const bool hasEnd = IsDefined(end);
    const bool hasDirection = curve.HasValue(DexCurve::StartDirection);
    const bool hasRadius = curve.HasValue(DexCurve::Radius);
    const bool hasLength = curve.HasValue(DexCurve::Length);
    // Signs in the record are dropped, because the turn is carried by the clockwise flag alone.
    const double radius = std::abs(curve.GetValue(DexCurve::Radius));
    const double length = std::abs(curve.GetValue(DexCurve::Length));
    // The maths library takes the exchange file's clockwise flag as its
    // counter-clockwise one: its positive radius turns the same way.
    const bool cw = curve.IsClockwise();
    const bool followPrevious = curve.GetAzToPrevEl() && chained;

    // Both flags can be true: start, end, radius and length together satisfy each, and the test
    // below then prefers radius and length. Without the length only byPoints holds.
    const bool byRadius = hasRadius && hasLength && (followPrevious || hasDirection || (hasStart && hasEnd));
    const bool byPoints = hasStart && hasEnd && (hasRadius || hasCentre);

    if (!byRadius && byPoints) {
        CArcDefinition definition;
        // The centre serves when there is no radius or when the attempt with the radius reports
        // failure.
        bool defined = hasRadius && definition.SetByTwoPointsRadius(radius, ToPoint(start), ToPoint(end), cw);
        if (!defined) {
            // When start and end coincide, the three points cannot tell how far the arc sweeps, so
            // the sweep is passed explicitly.
            if (std::abs(start.X - end.X) <= kTiny && std::abs(start.Y - end.Y) <= kTiny)
                definition.SetByStartCentreSweep(ToPoint(start), ToPoint(centre), CAngle(0.0), cw);
            else if (!definition.SetByStartCentreEnd(ToPoint(start), ToPoint(centre), ToPoint(end), cw))
                jov_logging::DbgChk(IEElementConversionSource, 322);
        }
        arc->SetFromArcGeometry(definition);
        if (followPrevious)
            arc->SetFixedDirection(false);
        return element;
    }
    // The report does not end the conversion: an element is still returned, with undefined passed
    // on for a missing length or radius.
    if (!byRadius && !byPoints)
        jov_logging::DbgChk(IEElementConversionSource, 275);

    if (followPrevious) {
        arc->SetFixedDirection(false);
    } else {
        // Starts undefined so that the check below can tell when no source gave a direction.
        double direction = jov_math::kUndefined;
        const bool coincident =
            std::abs(start.X - end.X) <= kCoincident && std::abs(start.Y - end.Y) <= kCoincident;
        // The search reads the turn from the sign: radius 50 goes in as 50 with the flag set and
        // as -50 without it.
        const double signedRadius = cw ? radius : -radius;
        // The direction is sought in a fixed order: from the two end points, then from the record,
        // then from the circle around the centre. Ends that nearly coincide are skipped, as they
        // give no usable chord.
        bool found = hasStart && hasEnd && !coincident && hasRadius && hasLength
                     && StartAzimuth(direction, start, end, signedRadius, signedRadius, length, 0);
        if (!found) {
            if (hasDirection) {
                direction = curve.GetValue(DexCurve::StartDirection);
            } else if (!(hasStart && hasEnd) && hasStart && hasCentre) {
                // Reached with a start and a centre but neither an end nor a stated direction. The
                // circle's direction at its beginning then stands in for the missing one.
                CCurveArc circle;
                circle.SetFullCircle(ToPoint(start), ToPoint(centre), cw);
                direction = circle.GetDirectionDegreesAt(0.0);
            }
        }
        if (std::isnan(direction))
            jov_logging::DbgChk(IEElementConversionSource, 304);
        arc->SetAzimuth(direction);
    }
    // The radius goes in unsigned here, unlike in the search above, because the flag passed beside
    // it gives the turn.
    arc->GetCurve().GetData().SetLengthRadius(hasLength ? length : jov_math::kUndefined,
                                              hasRadius ? radius : jov_math::kUndefined, cw);
    return element;
}

// Fixes the spiral type first, then the length, the start direction and last the curve data, since
// each step uses the ones before it. Null comes back for a wrong element class, an unsupported
// type or two straight ends; of these only the unsupported type is written to status.
std::unique_ptr<CAlntHe> ConvertSpiral(const DexSpiral& spiral, bool chained, int& status,
                                       const IHAlElmFactory& factory)
{
    auto element = factory.CreateSpiral();
    auto* maths = dynamic_cast<CAlntHeSpiral*>(element.get());
    if (!maths)
        return nullptr;
    int kind = kClothoidKind;
    if (spiral.GetSpiralType() == DexSpiral::TypeCubicParabola) {
        // Assigning replaces the whole curve data, so this must come before the length and radii
        // are set below. The same kind is handed to the start-direction search.
        maths->GetCurve().GetData() = CCurveDataSpiral(kCubicParabolaKind);
        kind = kCubicParabolaKind;
    } else if (spiral.GetSpiralType() != DexSpiral::TypeClothoid) {
        status = kConvertSpiralTypeUnsupported;
        return nullptr;
    }

    // An undefined radius becomes 0, and from here on a radius of 0 stands for a straight end.
    const auto zeroIfUndefined = [](double value) { return std::isnan(value) ? 0.0 : value; };
    const double startRadius = zeroIfUndefined(spiral.GetValue(DexSpiral::RadiusStart));
    const double endRadius = zeroIfUndefined(spiral.GetValue(DexSpiral::RadiusEnd));
    double length = zeroIfUndefined(std::abs(spiral.GetValue(DexSpiral::Length)));
    // Not passed through zeroIfUndefined: a NaN constant fails the comparison below, so no length
    // is derived from it.
    const double constant = std::abs(spiral.GetValue(DexSpiral::Constant));
    const bool cw = spiral.IsClockwise();

    // A missing length follows from the constant A as A² · (1/rmin - 1/rmax). With A = 100 and
    // radii 200 and 500 that is 300 · 10000 / 100000 = 30. With one end straight the other radius
    // alone counts: 10000 / 200 = 50. Equal radii have no such solution, so they are reported and
    // the length stays 0.
    if (length == 0.0 && constant > kTiny) {
        const double rmin = std::min(startRadius, endRadius);
        const double rmax = std::max(startRadius, endRadius);
        if (rmin == rmax)
            jov_logging::DbgChk(IEElementConversionSource, 524);
        else if (std::abs(rmin * rmax) > kTiny)
            length = (rmax - rmin) * constant * constant / (rmin * rmax);
        else
            length = constant * constant / rmax;
    }

    const double startDirection = spiral.GetValue(DexSpiral::StartDirection);
    if (spiral.GetAzToPrevEl() && chained) {
        maths->SetFixedDirection(false);
    } else {
        const DexPosition2D start = spiral.GetPoint(DexSpiral::PointStart);
        const DexPosition2D end = spiral.GetPoint(DexSpiral::PointEnd);
        const double sense = cw ? 1.0 : -1.0;
        double direction = 0.0;
        // The search needs both end points and a length, stated or derived above. If it cannot run
        // or fails, the record's start direction is used; if it succeeds with NaN, 0 is set
        // instead.
        if (IsDefined(start) && IsDefined(end) && std::abs(length) > kTiny
            && StartAzimuth(direction, start, end, std::abs(startRadius) * sense, std::abs(endRadius) * sense,
                            length, kind))
            maths->SetAzimuth(std::isnan(direction) ? 0.0 : direction);
        else
            maths->SetAzimuth(startDirection);
    }

    CCurveDataSpiral& data = maths->GetCurve().GetData();
    const bool straightStart = std::abs(startRadius) <= kTiny;
    const bool straightEnd = std::abs(endRadius) <= kTiny;
    // Tests the length after the derivation above, so a spiral given by its constant also takes
    // this branch.
    if (std::abs(length) > kTiny) {
        // A length between two straight ends describes no spiral, so no element is returned.
        if (straightStart && straightEnd) {
            jov_logging::DbgChk(IEElementConversionSource, 560);
            return nullptr;
        }
        // The last argument tells which end is straight: true puts the single radius at the end of
        // the spiral, false at its start. A spiral curved at both ends goes through SetPartial
        // with both radii instead.
        if (straightStart) {
            data.Reset();
            data.Set(length, std::abs(endRadius), cw, true);
        } else if (straightEnd) {
            data.Reset();
            data.Set(length, std::abs(startRadius), cw, false);
        } else {
            data.SetPartial(length, std::abs(startRadius), std::abs(endRadius), cw);
        }
    } else {
        // With no length stated or derivable, the two radii and the directions at both ends have
        // to define the spiral.
        data.SetFromDeflection(std::abs(startRadius), std::abs(endRadius), startDirection,
                               spiral.GetValue(DexSpiral::EndDirection), cw);
    }
    return element;
}

// Needs no chained flag, because position, radius and the two spiral lengths describe the element
// without a start direction. Signs of the radius and lengths are dropped.
std::unique_ptr<CAlntHe> ConvertIntersectionPoint(const DexIntersectionPoint& point, const IHAlElmFactory& factory)
{
    auto element = factory.CreateIntersectionPoint();
    auto* ip = dynamic_cast<CAlntHeIp*>(element.get());
    if (!ip)
        return nullptr;
    ip->GetCurve().SetCurve(point.GetPosition().X, point.GetPosition().Y,
                            std::abs(point.GetValue(DexIntersectionPoint::FirstSpiralLength)),
                            std::abs(point.GetValue(DexIntersectionPoint::Radius)),
                            std::abs(point.GetValue(DexIntersectionPoint::SecondSpiralLength)));
    return element;
}

} // namespace

IHAlElmFactory::~IHAlElmFactory() = default;

// Each of these makes the class that the matching converter casts to. A factory that returns
// another class makes that converter answer null.
std::unique_ptr<CAlntHe> HAlFactoryJovMath::CreateSegment() const { return std::make_unique<CAlntHeSegment>(); }
std::unique_ptr<CAlntHe> HAlFactoryJovMath::CreateSpiral() const { return std::make_unique<CAlntHeSpiral>(); }
std::unique_ptr<CAlntHe> HAlFactoryJovMath::CreateArc() const { return std::make_unique<CAlntHeArc>(); }
std::unique_ptr<CAlntHe> HAlFactoryJovMath::CreateIntersectionPoint() const { return std::make_unique<CAlntHeIp>(); }

IVAlElmFactory::~IVAlElmFactory() = default;

// Parabola and grade line are the same class; what sets them apart is whether an end grade is
// passed to the constructor.
std::unique_ptr<CAlntVe> VAlElmFactoryJovMath::CreateParabola(double startElevation, double startStation,
                                                              double length, double startGrade, double endGrade) const
{
    return std::make_unique<CVerticalElement>(startElevation, startStation, length, startGrade, endGrade);
}

std::unique_ptr<CAlntVe> VAlElmFactoryJovMath::CreateGradeLine(double startElevation, double startStation,
                                                               double length, double grade) const
{
    return std::make_unique<CVerticalElement>(startElevation, startStation, length, grade);
}

std::unique_ptr<CVerticalElement> VAlElmFactoryJovMath::CreateElement() const { return std::make_unique<CVerticalElement>(); }
std::unique_ptr<CAlntVeArc> VAlElmFactoryJovMath::CreateArc() const { return std::make_unique<CAlntVeArc>(); }
std::unique_ptr<CAlntVeLsWithArc> VAlElmFactoryJovMath::CreateLongSectionWithArc() const
{
    return std::make_unique<CAlntVeLsWithArc>();
}
std::unique_ptr<CVerticalLSElement> VAlElmFactoryJovMath::CreateLongSection() const
{
    return std::make_unique<CVerticalLSElement>();
}

// Status and the returned pointer must be read together. Status is kConvertNothing for a null
// record or factory and kConvertSpiralTypeUnsupported for an unknown spiral type. Otherwise it is
// kConvertDone, even when the element is null because its type is unknown or its converter gave
// up.
std::unique_ptr<CAlntHe> ConvertHorizontalElement(const IDexAlignmentObjInterface* record, bool chained, int& status,
                                                  const IHAlElmFactory* factory)
{
    status = kConvertNothing;
    if (!record || !factory)
        return nullptr;
    std::unique_ptr<CAlntHe> element;
    switch (record->GetElementType()) {
    case IDexAlignmentObjInterface::TypeLine:
        // The casts in this switch are unchecked, so a record must report the element type that
        // matches its class.
        element = ConvertLine(static_cast<const DexLine2D&>(*record), chained, *factory);
        break;
    case IDexAlignmentObjInterface::TypeCurve:
        element = ConvertCurve(static_cast<const DexCurve&>(*record), chained, *factory);
        break;
    case IDexAlignmentObjInterface::TypeSpiral:
        element = ConvertSpiral(static_cast<const DexSpiral&>(*record), chained, status, *factory);
        // Leaves at once, because the assignment after the switch would overwrite this status with
        // kConvertDone.
        if (status == kConvertSpiralTypeUnsupported)
            return nullptr;
        break;
    case IDexAlignmentObjInterface::TypeIntersectionPoint:
        element = ConvertIntersectionPoint(static_cast<const DexIntersectionPoint&>(*record), *factory);
        break;
    default:
        jov_logging::DbgChk(IEElementConversionSource, 584);
        status = kConvertDone;
        return nullptr;
    }
    // An unnamed record leaves the element with the name it was made with.
    if (element && !record->GetName().IsEmpty())
        element->SetName(record->GetName());
    status = kConvertDone;
    return element;
}

std::unique_ptr<CAlntHe> MakeHorizontalElement(const IDexAlignmentObjInterface* record, bool chained, int& status)
{
    // A local factory is enough: it is used only during the call, and the element belongs to the
    // caller.
    const HAlFactoryJovMath factory;
    return ConvertHorizontalElement(record, chained, status, &factory);
}

// A circular record is fixed by its radius and does not read the curve length. Every other kind
// starts from the curve length and may then take a radius as well.
std::unique_ptr<CAlntVe> ConvertLongSection(const DexLongSection* record)
{
    if (!record)
        return nullptr;
    const VAlElmFactoryJovMath factory;
    const double station = record->GetValue(DexLongSection::Station);
    const double elevation = record->GetValue(DexLongSection::Elevation);
    const double radius = record->GetValue(DexLongSection::Radius);
    if (record->GetKind() == DexLongSection::KindCircular) {
        auto element = factory.CreateLongSectionWithArc();
        element->SetPvi(station, elevation, radius);
        return element;
    }
    auto element = factory.CreateLongSection();
    const double curveLength = record->GetValue(DexLongSection::CurveLength);
    // The curve lies evenly about the intersection point, so it begins half its length earlier:
    // station 500 with length 80 begins at 460.
    element->SetPvi(CVerticalPvi{station, elevation, curveLength, station - curveLength * 0.5, 0.0}, false);
    // A zero or NaN radius fails this test, and the curve length set above stays in force.
    if (std::abs(radius) > kTiny)
        element->SetRadius(radius);
    return element;
}

std::unique_ptr<CAlntVe> ConvertVerticalElement(const DexVerticalElement* record)
{
    if (!record)
        return nullptr;
    const VAlElmFactoryJovMath factory;
    const auto value = [&](int index) { return record->GetValue(index); };
    switch (record->GetKind()) {
    case DexVerticalElement::KindGradeLine:
        return factory.CreateGradeLine(value(DexVerticalElement::StartElevation), value(DexVerticalElement::StartStation),
                                       value(DexVerticalElement::Length), value(DexVerticalElement::StartGrade));
    case DexVerticalElement::KindParabola:
        return factory.CreateParabola(value(DexVerticalElement::StartElevation), value(DexVerticalElement::StartStation),
                                      value(DexVerticalElement::Length), value(DexVerticalElement::StartGrade),
                                      value(DexVerticalElement::EndGrade));
    case DexVerticalElement::KindArc: {
        auto arc = factory.CreateArc();
        arc->SetFromGradesAndLength(value(DexVerticalElement::StartGrade), value(DexVerticalElement::EndGrade),
                                    value(DexVerticalElement::Length));
        return arc;
    }
    // Unlike the horizontal conversion, an unknown kind is not reported; null is the caller's only
    // sign of it.
    default:
        return nullptr;
    }
}

} // namespace jov::ie
