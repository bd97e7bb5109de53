// Completion of alignment element records from the maths elements they
// describe: what one format leaves out is filled in for every other.

#include "ieUtils/IEGeometryUtils.h"

#include "ieObjects/IEAlignmentElements.h"

#include "alignment/AlntHe.h"
#include "alignment/AlntHeArc.h"
#include "curves/CurveArc.h"
#include "curves/CurveIp.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"

#include <cmath>

namespace jov::ie {

namespace {

constexpr double kTiny = 1e-12;
// Shorter parts of an intersection point are not made.
constexpr double kShortestPart = 1e-5;

double Folded360(double degrees)
{
    return jov_math::NormalizeToRange(degrees, 0.0, 360.0);
}

double Degrees(const CAngle& angle)
{
    return angle.Degrees();
}

// A sine or cosine this close to 0 is 0.
double Snap(double value)
{
    return std::abs(value) <= kTiny ? 0.0 : value;
}

template <class Curve>
bool Intersect(const Curve& curve, DexPosition2D& out)
{
    if (!curve.IsValid())
        return false;
    CAngle a;
    CAngle b;
    curve.GetStartDirection(a);
    if (!curve.GetEndDirection(b))
        return false;
    const double ca = Snap(a.Cos());
    const double sa = Snap(a.Sin());
    const double cb = Snap(b.Cos());
    const double sb = Snap(b.Sin());
    const double d = ca * sb - sa * cb;
    if (std::abs(d) <= kTiny)
        return false;
    const double x1 = curve.GetStartX();
    const double y1 = curve.GetStartY();
    const double x2 = curve.GetEndX();
    const double y2 = curve.GetEndY();
    // Along the start tangent by t: (x1 + t ca, y1 + t sa) meets the end tangent.
    const double t = ((x2 - x1) * sb - (y2 - y1) * cb) / d;
    out = DexPosition2D(x1 + t * ca, y1 + t * sa);
    return true;
}

DexPosition2D Shifted(const DexPosition2D& from, double dx, double dy)
{
    return DexPosition2D(from.X + dx, from.Y + dy);
}

} // namespace

bool TangentIntersection(const CCurveArc& arc, DexPosition2D& out)
{
    return Intersect(arc, out);
}

bool TangentIntersection(const CCurveSpiral& spiral, DexPosition2D& out)
{
    return Intersect(spiral, out);
}

bool CompleteElementGeometry(const DexPosition2D& previousEnd, IDexAlignmentObjInterface* element)
{
    if (!element)
        return true;
    const int type = element->GetElementType();
    if (type != IDexAlignmentObjInterface::TypeLine && type != IDexAlignmentObjInterface::TypeCurve
        && type != IDexAlignmentObjInterface::TypeSpiral)
        return true;

    int status = kConvertNothing;
    const auto maths = MakeHorizontalElement(element, false, status);
    double length = 0.0;
    if (status != kConvertDone || !maths || !maths->GetLength(length))
        return false;

    CAngle startDirection;
    maths->GetStartDirection(startDirection);
    const double start = Degrees(startDirection);
    DexPosition2D from = element->GetStartPoint();
    if (!from.IsValid())
        from = previousEnd;
    DexPosition2D to = element->GetEndPoint();
    double dx = 0.0;
    double dy = 0.0;
    if (!to.IsValid() && maths->GetEndPoint(dx, dy))
        to = Shifted(from, dx, dy);

    switch (type) {
    case IDexAlignmentObjInterface::TypeLine: {
        auto& line = static_cast<DexLine2D&>(*element);
        line.SetValue(DexLine2D::Direction, start);
        line.SetValue(DexLine2D::Length, length);
        line.SetPoint(DexLine2D::PointStart, from);
        line.SetPoint(DexLine2D::PointEnd, to);
        break;
    }
    case IDexAlignmentObjInterface::TypeCurve: {
        auto& curve = static_cast<DexCurve&>(*element);
        curve.SetValue(DexCurve::StartDirection, start);
        curve.SetValue(DexCurve::Length, length);
        curve.SetPoint(DexCurve::PointStart, from);
        curve.SetPoint(DexCurve::PointEnd, to);
        CAngle endDirection;
        const double end = maths->GetEndDirection(endDirection) ? Degrees(endDirection) : 0.0;
        curve.SetValue(DexCurve::EndDirection, Folded360(end));
        curve.SetValue(DexCurve::Delta, Folded360(Degrees(CAngle::Difference(endDirection.Value(), startDirection.Value()))));
        if (!curve.GetPoint(DexCurve::PointCenter).IsValid()) {
            if (const auto* arc = dynamic_cast<const CAlntHeArc*>(maths.get())) {
                CPoint2D centre;
                arc->GetCurve().GetCenter(centre);
                curve.SetPoint(DexCurve::PointCenter, Shifted(from, centre.x, centre.y));
            }
        }
        break;
    }
    default: {
        auto& spiral = static_cast<DexSpiral&>(*element);
        spiral.SetValue(DexSpiral::StartDirection, start);
        spiral.SetValue(DexSpiral::Length, length);
        spiral.SetPoint(DexSpiral::PointStart, from);
        spiral.SetPoint(DexSpiral::PointEnd, to);
        break;
    }
    }
    return true;
}

void ExpandIntersectionPoint(const DexPosition2D& previous, const DexPosition2D& next, double station,
                             DexIntersectionPoint* point)
{
    if (!point)
        return;
    const double radius = point->GetValue(DexIntersectionPoint::Radius);
    const double entry = point->GetValue(DexIntersectionPoint::FirstSpiralLength);
    const double exit = point->GetValue(DexIntersectionPoint::SecondSpiralLength);
    const bool missing = (previous.IsValid() && !point->GetLine()) || (entry != 0.0 && !point->GetFirstSpiral())
                         || (radius != 0.0 && !point->GetCurve()) || (exit != 0.0 && !point->GetSecondSpiral());
    if (!missing)
        return;

    const DexPosition2D& at = point->GetPosition();
    CCurveIp curve(0);
    curve.SetCurve(at.X, at.Y, entry, radius, exit);
    if (previous.IsValid()) {
        CAngle incoming;
        incoming.FromDirection(at.Y - previous.Y, at.X - previous.X);
        curve.SetStart(previous.X, previous.Y, incoming);
    }
    if (next.IsValid()) {
        CAngle outgoing;
        outgoing.FromDirection(next.Y - at.Y, next.X - at.X);
        curve.SetOutgoingDirection(outgoing);
    }

    double x = station;
    const auto usable = [](const auto& part) { return part.IsValid() && part.GetLength() >= kShortestPart; };
    if (usable(curve.GetTangentSegment()) && !point->GetLine()) {
        const double length = curve.GetTangentSegment().GetLength();
        point->SetLine(DexLine2D::CreateFromSegment(curve.GetTangentSegment(), x, length));
        x += length;
    }
    if (usable(curve.GetFirstSpiral()) && !point->GetFirstSpiral()) {
        const double length = curve.GetFirstSpiral().GetLength();
        point->SetFirstSpiral(DexSpiral::CreateFromSpiral(curve.GetFirstSpiral(), x, length));
        x += length;
    }
    if (usable(curve.GetArc()) && !point->GetCurve()) {
        const double length = curve.GetArc().GetLength();
        point->SetCurve(DexCurve::CreateFromArc(curve.GetArc(), x, length));
        x += length;
    }
    if (usable(curve.GetSecondSpiral()) && !point->GetSecondSpiral()) {
        const double length = curve.GetSecondSpiral().GetLength();
        point->SetSecondSpiral(DexSpiral::CreateFromSpiral(curve.GetSecondSpiral(), x, length));
    }
}

} // namespace jov::ie
