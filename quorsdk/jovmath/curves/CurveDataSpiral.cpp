/*
 * Places a transition spiral, or a piece of one, in a local frame that starts at the origin along
 * +x. A strategy object computes the curve from its straight end toward its tightest radius, and
 * this record maps distances along the piece onto it. With m_increasing set, the piece runs the
 * strategy's way from m_pieceStart; otherwise it runs backward from the strategy's end, with
 * mirrored positions and reversed turning. The nearest-point search works on the full spiral and
 * leaves the piece's offset and rotation out.
 */
#include "curves/CurveDataSpiral.h"

#include "curves/NearestEnds.h"

#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

namespace {

// Bits 16 to 18 of m_flags hold the strategy's kind.
constexpr std::uint32_t kKindMask = 0x7u << 16;
constexpr double kSearchStop = 1e-5;
// The distance given to a position whose point cannot be computed, so that it loses to a
// computable one.
constexpr double kUnreachable = 1e14;
constexpr int kMaxRefinements = 64;

} // namespace

CCurveDataSpiral::CCurveDataSpiral(int kind) : m_strategy(CreateSpiralStrategy(kind))
{
    m_strategy->Reset();
    m_flags = (m_flags & ~kKindMask) | (static_cast<std::uint32_t>(m_strategy->GetKind()) << 16);
    ResetRecord();
}

CCurveDataSpiral::CCurveDataSpiral(const CCurveDataSpiral& other)
    : m_strategy(CreateSpiralStrategy(other.GetKind()))
{
    *this = other;
}

CCurveDataSpiral& CCurveDataSpiral::operator=(const CCurveDataSpiral& other)
{
    if (this == &other)
        return *this;
    // The strategy is replaced when the kinds differ, so CopyFrom runs between strategies of one
    // kind.
    if (!m_strategy || m_strategy->GetKind() != other.m_strategy->GetKind())
        m_strategy = CreateSpiralStrategy(other.m_strategy->GetKind());
    m_strategy->CopyFrom(*other.m_strategy);
    m_increasing = other.m_increasing;
    m_flags = other.m_flags;
    m_pieceRotation = other.m_pieceRotation;
    m_pieceOffsetX = other.m_pieceOffsetX;
    m_pieceOffsetY = other.m_pieceOffsetY;
    m_pieceStart = other.m_pieceStart;
    m_otherRadius = other.m_otherRadius;
    m_optionalValue = other.m_optionalValue;
    m_hasOptionalValue = other.m_hasOptionalValue;
    m_localEnd = other.m_localEnd;
    return *this;
}

CCurveDataSpiral::~CCurveDataSpiral() = default;

void CCurveDataSpiral::ResetRecord()
{
    m_localEnd = {kUndefined, kUndefined};
    // An undefined other radius marks a spiral that is not a piece between two curved ends;
    // SetDirection tests for it. The strategy and m_increasing are left to the caller.
    m_otherRadius = kUndefined;
    m_pieceStart = 0.0;
    m_pieceOffsetX = 0.0;
    m_pieceOffsetY = 0.0;
    m_pieceRotation = 0.0;
    m_optionalValue = 0.0;
    m_hasOptionalValue = false;
}

void CCurveDataSpiral::Reset()
{
    m_strategy->Reset();
    m_increasing = true;
    ResetRecord();
}

void CCurveDataSpiral::SetOptionalValue(double value)
{
    m_optionalValue = value;
    m_hasOptionalValue = true;
}

bool CCurveDataSpiral::Set(double length, double radius, bool counterClockwise, bool increasing)
{
    m_localEnd = {kUndefined, kUndefined};
    m_increasing = increasing;
    // Travelling a spiral backward reverses its turn, so a decreasing counter-clockwise spiral is
    // stored clockwise and the getters negate it back. The piece fields are not touched here;
    // SetPartial resets them before it calls Set.
    return m_strategy->SetLengthRadius(length, radius, increasing ? counterClockwise : !counterClockwise);
}

bool CCurveDataSpiral::SetPartial(double length, double radiusA, double radiusB, bool counterClockwise)
{
    // The signs of the radii are ignored, since the direction flag alone decides the turn. A
    // radius of 0 stands for a straight end.
    const double a = std::fabs(radiusA);
    const double b = std::fabs(radiusB);
    if (AreEqual(a, b) && !IsZero(a))
        return false; // that is an arc

    ResetRecord();
    if (IsZero(a) != IsZero(b)) {
        // Straight at one end: the full spiral, run from or toward the straight end.
        const bool increasing = IsZero(a);
        if (!Set(length, increasing ? b : a, counterClockwise, increasing))
            return false;
        return m_strategy->IsValid();
    }

    const double larger = std::max(a, b);
    const double smaller = std::min(a, b);
    m_increasing = a > b;
    if (IsZero(larger))
        m_strategy->SetLengthRadius(length, 0.0, counterClockwise);
    else
        m_strategy->SetLengthRadii(length, larger, smaller, m_increasing ? counterClockwise : !counterClockwise);
    if (!m_strategy->IsValid())
        return false;

    m_otherRadius = larger;
    // The strategy spans the full spiral down to the smaller radius, and the piece is its last
    // stretch. Were curvature to grow linearly, radii 200 and 100 over a length of 50 would need a
    // full length of 100, so the piece would start at 50.
    m_pieceStart = m_strategy->GetLength() - length;
    // An increasing piece starts partway along the strategy's curve, so its start point and
    // direction are recorded to bring it to the origin along +x. A decreasing piece starts at the
    // strategy's end, which BackwardPoint handles without them.
    if (m_increasing) {
        m_pieceRotation = -m_strategy->GetDeflectionDegrees(m_pieceStart) / kDegreesPerRadian;
        m_strategy->GetLocalPoint(m_pieceStart, m_pieceOffsetX, m_pieceOffsetY);
    }
    // The less curved end turns the same way as the piece.
    const double turn = m_increasing ? m_strategy->GetRadius() : -m_strategy->GetRadius();
    if (turn < 0.0)
        m_otherRadius = -m_otherRadius;
    return true;
}

bool CCurveDataSpiral::SetFromDeflection(double radiusA, double radiusB, double fromDegrees, double toDegrees,
                                         bool counterClockwise)
{
    const double theta = std::fabs(toDegrees - fromDegrees) / kDegreesPerRadian;
    const double a = std::fabs(radiusA);
    const double b = std::fabs(radiusB);
    if ((IsZero(a) && IsZero(b)) || IsZero(theta))
        return false;
    // With linearly changing curvature the turn is the length times the mean curvature, theta = L
    // / 2 * (1 / a + 1 / b), solved here for L. Radii 200 and 100 with theta 0.375 give 50; at a
    // straight end the matching term drops out.
    double length = 0.0;
    if (IsZero(a))
        length = 2.0 * theta * b;
    else if (IsZero(b))
        length = 2.0 * theta * a;
    else
        length = 2.0 * theta * a * b / (a + b);
    return SetPartial(length, a, b, counterClockwise);
}

void CCurveDataSpiral::SetDirection(bool counterClockwise)
{
    const double length = GetPieceLength();
    // This has to be read before ResetRecord, which makes m_otherRadius undefined.
    const bool increasing = IsUndefined(m_otherRadius) && m_increasing;
    const double radius = m_increasing ? m_strategy->GetRadius() : -m_strategy->GetRadius();
    m_strategy->Reset();
    ResetRecord();
    m_increasing = increasing;
    m_strategy->SetLengthRadius(length, radius, increasing ? counterClockwise : !counterClockwise);
}

double CCurveDataSpiral::GetDeflectionDegrees(double position) const
{
    if (m_increasing)
        return m_strategy->GetDeflectionDegrees(position);
    // Measured from the strategy's end, so the direction starts at 0. With a total angle of 30
    // degrees, position 0 gives 30 - 30 = 0 and the straight end gives 0 - 30 = -30.
    return m_strategy->GetDeflectionDegrees(m_strategy->GetLength() - position) -
           m_strategy->GetTotalAngle().Degrees();
}

double CCurveDataSpiral::GetDirectionAt(double distance) const
{
    const double position = m_increasing ? distance + m_pieceStart : distance;
    // For an increasing piece the rotation cancels the deflection at m_pieceStart, so distance 0
    // gives direction 0.
    return GetDeflectionDegrees(position) / kDegreesPerRadian + m_pieceRotation.ValueOrZero();
}

bool CCurveDataSpiral::GetEndAngle(CAngle& out) const
{
    out = GetDirectionAt(GetPieceLength());
    return true;
}

double CCurveDataSpiral::GetCurvatureAt(double distance) const
{
    if (m_increasing)
        return m_strategy->GetCurvature(distance + m_pieceStart);
    // Travelling backward reverses the turn.
    return -m_strategy->GetCurvature(m_strategy->GetLength() - distance);
}

double CCurveDataSpiral::GetStepLength(double distance, double chordTolerance) const
{
    const double pieceLength = GetPieceLength();
    if (!ClampWithTolerance(distance, 0.0, pieceLength)) {
        JOV_DBGCHK("");
        return 0.0;
    }
    const double length = m_strategy->GetLength();
    const double position = m_increasing ? m_pieceStart + distance : length - distance;
    const double rest = m_increasing ? length - position : length - distance;
    double step = rest;
    // For a backward piece the check starts at the chord's more curved end,
    // which errs on the short side.
    while (!m_strategy->IsChordWithin(step, position, chordTolerance)) {
        step /= 2.0;
        // Ends the halving where no chord passes the check, which could otherwise go on until the
        // step underflows.
        if (IsZero(step)) {
            step = length - position;
            break;
        }
    }
    // For a decreasing piece rest reaches to the spiral's straight end, which can lie beyond the
    // end of the piece, so the step is cut to what is left of the piece.
    return std::min(step, pieceLength - distance);
}

bool CCurveDataSpiral::BackwardPoint(double distance, double& lx, double& ly) const
{
    double px = 0.0;
    double py = 0.0;
    if (!m_strategy->GetLocalPoint(m_strategy->GetLength() - distance, px, py))
        return false;
    double along = 0.0;
    double across = 0.0;
    // Takes the point relative to the strategy's end, in the axes of the tangent there. Travel
    // faces the opposite way, hence both signs are flipped below; at distance 0 the result is the
    // origin.
    m_strategy->GetTotalAngle().ToLocal(px - m_strategy->GetEndX(), py - m_strategy->GetEndY(), along, across);
    lx = -along;
    ly = -across;
    return true;
}

bool CCurveDataSpiral::GetLocalPoint(double distance, double& lx, double& ly) const
{
    if (!ClampWithTolerance(distance, 0.0, GetPieceLength())) {
        JOV_DBGCHK("");
        return false;
    }
    if (!m_increasing)
        return BackwardPoint(distance, lx, ly);
    double px = 0.0;
    double py = 0.0;
    if (!m_strategy->GetLocalPoint(distance + m_pieceStart, px, py))
        return false;
    // The offset is in the strategy's frame, so it must be subtracted before the rotation.
    const CPoint2D p = m_pieceRotation.Rotate(px - m_pieceOffsetX, py - m_pieceOffsetY);
    lx = p.x;
    ly = p.y;
    return true;
}

const CPoint2D& CCurveDataSpiral::LocalEnd() const
{
    if (IsUndefined(m_localEnd.x) || IsUndefined(m_localEnd.y)) {
        // Computed into a temporary, so a failure leaves the cached end undefined and the next
        // call tries again.
        CPoint2D end(kUndefined, kUndefined);
        if (GetLocalPoint(GetPieceLength(), end.x, end.y))
            m_localEnd = end;
    }
    return m_localEnd;
}

double CCurveDataSpiral::GetLocalEndX() const
{
    return LocalEnd().x;
}

double CCurveDataSpiral::GetLocalEndY() const
{
    return LocalEnd().y;
}

bool CCurveDataSpiral::SearchPoint(double position, CPoint2D& out) const
{
    // No m_pieceStart is added, unlike in GetLocalPoint: positions count from the start of the
    // full spiral in the direction of travel. FindNearestPoint therefore expects its query in that
    // frame and returns such a position.
    if (m_increasing)
        return m_strategy->GetLocalPoint(position, out.x, out.y);
    return BackwardPoint(position, out.x, out.y);
}

double CCurveDataSpiral::SearchDirection(double position) const
{
    return GetDeflectionDegrees(position) / kDegreesPerRadian;
}

double CCurveDataSpiral::SearchCurvature(double position) const
{
    if (m_increasing)
        return m_strategy->GetCurvature(position);
    return -m_strategy->GetCurvature(m_strategy->GetLength() - position);
}

bool CCurveDataSpiral::FindNearestPoint(double lx, double ly, double& distance, double& position) const
{
    const CPoint2D query(lx, ly);
    const double length = m_strategy->GetLength();
    if (NearestOnEmptyCurve(lx, ly, length, distance, position))
        return true;
    if (!m_strategy->IsValid())
        return false;

    const auto distanceAt = [&](double p) {
        CPoint2D point;
        return SearchPoint(p, point) ? query.DistanceTo(point) : kUnreachable;
    };

    // Coarse search: halving steps toward the nearer of two candidates.
    double d = length / 2.0;
    // For a length of 100 the search starts at 50 and compares 75 with 25, then moves by 12.5 and
    // so on, for about 22 rounds. It moves to one of the two candidates even if the current
    // position was nearer; the refinement below makes up for that.
    double e = d / 2.0;
    double best = distanceAt(d);
    for (;;) {
        const double forward = std::min(d + e, length);
        const double backward = std::max(d - e, 0.0);
        const double forwardDistance = distanceAt(forward);
        const double backwardDistance = distanceAt(backward);
        const double previous = d;
        if (forwardDistance <= backwardDistance) {
            d = forward;
            best = forwardDistance;
        } else {
            d = backward;
            best = backwardDistance;
        }
        e /= 2.0;
        if (std::fabs(d - previous) < kSearchStop || e <= kSearchStop)
            break;
    }

    // Refinement: project onto the osculating circle at the current position
    // and move by the arc length to the foot there (clamped onto the spiral).
    for (int i = 0; i < kMaxRefinements; ++i) {
        CPoint2D point;
        if (!SearchPoint(d, point))
            break;
        const CAngle tangent(SearchDirection(d));
        double along = 0.0;
        double across = 0.0;
        tangent.ToLocal(lx - point.x, ly - point.y, along, across);
        const double curvature = SearchCurvature(d);
        double h = along;
        if (!IsZero(curvature)) {
            // In the tangent frame the circle's centre is at (0, radius). With radius 10 and a
            // query 5 along and 5 across, the angle is atan2(5, 5) = pi / 4, so the move is about
            // 7.85 and not 5.
            const double radius = 1.0 / curvature;
            // The angle about the circle's centre from the curve point to the foot.
            const double turned = std::atan2(along, (radius - across) * (radius < 0.0 ? -1.0 : 1.0));
            h = turned * std::fabs(radius);
        }
        const double next = std::clamp(d + h, 0.0, length);
        // Has to be tested before d is overwritten. A foot beyond an end is clamped to that end,
        // so the next round no longer moves and the loop stops.
        const bool settled = std::fabs(next - d) <= kSearchStop * 1e-3;
        d = next;
        if (settled)
            break;
    }
    // The distance from the coarse search belongs to an earlier d, so it is measured again at the
    // final one.
    best = distanceAt(d);

    distance = best;
    position = d;
    return true;
}
