// Intersections of any two segments. Operation Intersect dispatches on the
// other segment's kind; every pair ends in line-line, arc-line or arc-arc,
// spirals being replaced by twenty arcs and an intersection point being
// intersected part by part.

#include "segments/GenericArc.h"
#include "segments/GenericIp.h"
#include "segments/GenericLine.h"
#include "segments/GenericSpiral.h"

#include "base/MathCore.h"
#include "curves/CurveArc.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

namespace {

// The axis-parallel cases come first because one coordinate of the crossing is known there, which
// leaves a lookup on the other line and one extent check. Only an oblique pair needs the
// determinant. At most one point is appended, and none when the result is false.
bool IntersectLineLine(const CGenericLine& a, const CGenericLine& b, std::vector<CPoint2D>& points)
{
    CPoint2D p;
    bool found = false;
    if (a.IsHorizontal()) {
        found = b.PointAtY(a.GetStartY(), p) && a.IsXWithinExtent(p.x);
    } else if (!a.IsVertical()) {
        if (b.IsHorizontal()) {
            found = a.PointAtY(b.GetStartY(), p) && b.IsXWithinExtent(p.x);
        } else if (b.IsVertical()) {
            found = a.PointAtX(b.GetStartX(), p) && b.IsYWithinExtent(p.y);
        } else {
            const double s1x = a.GetStartX(), s1y = a.GetStartY(), e1x = a.GetEndX(), e1y = a.GetEndY();
            const double s2x = b.GetStartX(), s2y = b.GetStartY(), e2x = b.GetEndX(), e2y = b.GetEndY();
            // Each line is written as A x + B y = C with A = ey - sy and B = sx - ex, and the pair
            // is solved by Cramer's rule. For (0,0)-(2,2) and (0,2)-(2,0), det is -8, c is 0 and d
            // is -4, which gives the point (1,1).
            const double det = (s2x - e2x) * (e1y - s1y) - (e2y - s2y) * (s1x - e1x);
            // A zero determinant means parallel directions. Oblique lines lying on each other also
            // end here and report no point.
            if (IsZero(det))
                return false;
            const double c = s1x * e1y - e1x * s1y;
            const double d = s2x * e2y - e2x * s2y;
            p.x = (c * (s2x - e2x) - (s1x - e1x) * d) / det;
            p.y = -(c * (e2y - s2y) - d * (e1y - s1y)) / det;
            // The solution belongs to two endless lines, so both coordinates must pass the extent
            // tests of both segments.
            found = a.IsXWithinExtent(p.x) && a.IsYWithinExtent(p.y) && b.IsXWithinExtent(p.x) &&
                    b.IsYWithinExtent(p.y);
        }
    } else {
        found = b.PointAtX(a.GetStartX(), p) && a.IsYWithinExtent(p.y);
    }
    if (found)
        points.push_back(p);
    return found;
}

// Whether the line can meet the arc through s, m and e. False only when the
// line clearly misses the circle, or meets it outside the line's coordinate
// range or on the far side of the chord, so that the exact test (with its
// tolerances) would find nothing either; anything doubtful answers true.
bool PieceMayCrossLine(const CPoint2D& s, const CPoint2D& m, const CPoint2D& e, const CPoint2D& lineStart,
                       const CPoint2D& lineEnd, std::int32_t extent)
{
    const CPoint2D sm = m - s;
    const CPoint2D se = e - s;
    const CPoint2D me = m - e;
    // The centre q, taken relative to s, satisfies sm.q = cm and me.q = ce; the second is the
    // difference of the bisector equations of the chords s-m and s-e. det is zero when the three
    // points are collinear. With s (0,0), m (1,1) and e (2,0), det is 2, cm is 1, ce is -1 and the
    // centre is (1,0).
    const double det = sm.x * me.y - sm.y * me.x;
    const double lineLength = lineStart.DistanceTo(lineEnd);
    // Without a finite circle or a line direction the divisions below are impossible, so the exact
    // test decides. The negated comparison also catches a length that is not a number.
    if (IsZero(det) || !(lineLength > 0.0))
        return true;
    const double cm = sm.Dot(sm) / 2.0;
    const double ce = (sm.Dot(sm) - se.Dot(se)) / 2.0;
    const CPoint2D centre(s.x + (cm * me.y - sm.y * ce) / det, s.y + (sm.x * ce - cm * me.x) / det);
    const double r = centre.DistanceTo(s);
    // The relative term lets the slack grow with the radius, which is huge for nearly straight
    // pieces: at r = 1e6 the slack is about 0.001.
    const double slack = 1e-6 + 1e-9 * r;

    // A piece of more than a half circle has its centre on the middle
    // point's side of the chord; it is left to the exact test.
    const auto side = [&](const CPoint2D& p) { return se.x * (p.y - s.y) - se.y * (p.x - s.x); };
    // side is a cross product with the chord: its sign tells the side, its size is the distance
    // from the chord times the chord length.
    const double middleSide = side(m);
    if (side(centre) * middleSide >= 0.0)
        return true;

    const CPoint2D u = (lineEnd - lineStart) * (1.0 / lineLength);
    const double t = u.Dot(centre - lineStart);
    const double v = centre.DistanceTo(lineStart + u * t);
    if (v > r + slack)
        return false;
    // v may exceed r by up to slack, so the difference is held at zero before the root. Such a
    // near miss is treated as a touch at the foot of the perpendicular.
    const double h = std::sqrt(std::max(0.0, r * r - v * v));

    const double margin = kPositionTolerance + slack;
    const double loX = std::min(lineStart.x, lineEnd.x) - margin;
    const double hiX = std::max(lineStart.x, lineEnd.x) + margin;
    const double loY = std::min(lineStart.y, lineEnd.y) - margin;
    const double hiY = std::max(lineStart.y, lineEnd.y) + margin;
    // pSide carries the chord length as a factor, so the slack needs the same factor before the
    // two are compared.
    const double chordSlack = slack * se.Length();
    for (const CPoint2D& p : {lineStart + u * (t - h), lineStart + u * (t + h)}) {
        // Extent 2 drops the range test; for other values the point must lie in the box of the
        // line's end points, widened by the margin.
        const bool inRange = extent == 2 || (loX <= p.x && p.x <= hiX && loY <= p.y && p.y <= hiY);
        const double pSide = side(p);
        // On a piece of less than a half circle, the circle points on the middle point's side of
        // the chord are exactly the points of the piece.
        if (inRange && (pSide * middleSide > 0.0 || std::fabs(pSide) <= chordSlack))
            return true;
    }
    return false;
}

// Runs arc against arc for every piece of a spiral, in order, the piece
// first; all pieces are tried.
bool IntersectPiecesWithArc(const std::vector<CCurveArc>& pieces, const CGenericArc& arc,
                            std::vector<CPoint2D>& points)
{
    bool any = false;
    // The call stands left of ||, so an earlier hit cannot short-circuit the later pieces. A
    // crossing at the joint of two pieces may be appended by both.
    for (const CCurveArc& piece : pieces)
        any = piece.IntersectWithArc(arc, points) || any;
    return any;
}

// Intersects every part of an intersection point with the other segment
// through the given operation, stopping at the first part that reports one.
template <class Operation>
bool IntersectIpParts(const CGenericIp& ip, const CGenericSegment& other, Operation operation)
{
    bool result = false;
    const CGenericSegment& tangent = ip.GetTangentSegment();
    if (tangent.IsValid() && other.IsValid())
        result = operation(tangent);
    // A hit on the tangent segment ends the search, so the spirals and the arc are tried only when
    // the tangent gave nothing and the ip is more than a point.
    if (ip.IsPointOnly() || result)
        return result;
    const CGenericSegment* parts[] = {&ip.GetFirstSpiral(), &ip.GetArc(), &ip.GetSecondSpiral()};
    for (const CGenericSegment* part : parts) {
        if (part->IsValid() && other.IsValid() && operation(*part))
            return true;
    }
    return false;
}

} // namespace

// --- line -----------------------------------------------------------------

bool CGenericLine::Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const
{
    // Double dispatch: this side is known to be a line, so the other segment's IntersectLine
    // settles the pair; an arc, for example, goes on to IntersectWithLine. Validity is checked
    // here because the pair methods of lines and arcs do not repeat it. Points are appended to
    // whatever the vector already holds.
    return IsValid() && other.IsValid() && other.IntersectLine(*this, points);
}

// The piecewise method belongs to the spiral, so the pair is handed over with the roles swapped.
bool CGenericLine::IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const
{
    return spiral.IntersectLine(*this, points);
}

bool CGenericLine::IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const
{
    return arc.IntersectLine(*this, points);
}

// When reached through Intersect, *this is the segment that was passed as other; it becomes a, and
// the calling line becomes b.
bool CGenericLine::IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const
{
    return IntersectLineLine(*this, line, points);
}

// The ip runs its valid parts against this line until one reports a point.
bool CGenericLine::IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const
{
    return ip.IntersectLine(*this, points);
}

// --- arc ------------------------------------------------------------------

bool CGenericArc::Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const
{
    return IsValid() && other.IsValid() && other.IntersectArc(*this, points);
}

bool CGenericArc::IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const
{
    return spiral.IntersectArc(*this, points);
}

// The roles matter for concentric arcs, where the end points of *this are the ones appended.
bool CGenericArc::IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const
{
    return IntersectWithArc(arc, points);
}

bool CGenericArc::IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const
{
    return IntersectWithLine(line, points);
}

bool CGenericArc::IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const
{
    return ip.IntersectArc(*this, points);
}

bool CGenericArc::IntersectWithLine(const CGenericLine& line, std::vector<CPoint2D>& points) const
{
    // The end points are passed separately so that a spiral can run many pieces against one line
    // without reading them again for each piece.
    return IntersectWithLine(line, {line.GetStartX(), line.GetStartY()}, {line.GetEndX(), line.GetEndY()}, points);
}

bool CGenericArc::IntersectWithLine(const CGenericLine& line, const CPoint2D& s, const CPoint2D& e,
                                    std::vector<CPoint2D>& points) const
{
    CPoint2D c;
    GetCenter(c);
    // The radius is signed, while the distances compared with it are not.
    const double r = std::fabs(GetRadius());

    CPoint2D candidates[2];
    int count = 0;
    // Axis-parallel lines need only Pythagoras. With centre (0,0), r = 5 and the line x = 3, dx is
    // 3 and h is 4, giving (3,4) and (3,-4). The larger coordinate comes first, whichever way the
    // line runs.
    if (std::fabs(s.x - e.x) <= kMachineEpsilon) {
        const double dx = s.x - c.x;
        if (r < std::fabs(dx))
            return false;
        const double h = std::sqrt(r * r - dx * dx);
        candidates[count++] = {s.x, c.y + h};
        // At h = 0 both candidates would be the same point, so one is enough.
        if (h != 0.0)
            candidates[count++] = {s.x, c.y - h};
    } else if (std::fabs(s.y - e.y) <= kMachineEpsilon) {
        const double dy = s.y - c.y;
        if (r < std::fabs(dy))
            return false;
        const double h = std::sqrt(r * r - dy * dy);
        candidates[count++] = {c.x + h, s.y};
        if (h != 0.0)
            candidates[count++] = {c.x - h, s.y};
    } else {
        const CPoint2D u = (e - s) * (1.0 / e.DistanceTo(s));
        double t = u.Dot(c - s);
        // A foot point within tolerance of s is moved exactly onto s.
        if (IsZero(t))
            t = 0.0;
        const CPoint2D foot = s + u * t;
        const double v = c.DistanceTo(foot);
        // The touch test must precede the miss test: a line passing outside the circle by less
        // than the tolerance still gives one point. It also keeps a near tangent from giving two
        // almost equal points.
        if (IsZero(v - r)) {
            candidates[count++] = foot;
        } else if (r < v) {
            return false;
        } else {
            const double h = std::sqrt(r * r - v * v);
            // On an oblique line the two candidates follow the direction from s to e.
            candidates[count++] = s + u * (t - h);
            candidates[count++] = s + u * (t + h);
        }
    }

    bool any = false;
    for (int i = 0; i < count; ++i) {
        const CPoint2D& p = candidates[i];
        // Up to here the candidates lie on the endless line and the full circle. The extent tests
        // cut them to the line's range, the last two tests to the arc.
        if (CGenericLine::IsWithinExtent(p.x, s.x, e.x, line.Extent) &&
            CGenericLine::IsWithinExtent(p.y, s.y, e.y, line.Extent) && MayContain(p) && ContainsDirection(p)) {
            points.push_back(p);
            any = true;
        }
    }
    return any;
}

bool CGenericArc::IntersectWithArc(const CGenericArc& other, std::vector<CPoint2D>& points) const
{
    CPoint2D c1;
    CPoint2D c2;
    GetCenter(c1);
    other.GetCenter(c2);
    const double r1 = std::fabs(GetRadius());
    const double r2 = std::fabs(other.GetRadius());
    const double d = c1.DistanceTo(c2);

    // This case must come before the divisions by d below. The radii need no comparison, because
    // the end points themselves are compared by position.
    if (IsZero(d)) {
        // Concentric: only shared end points are reported.
        CPoint2D otherStart;
        CPoint2D otherEnd;
        other.GetStartPoint(otherStart);
        other.GetEndPoint(otherEnd);
        const auto coincides = [](const CPoint2D& p, const CPoint2D& q) {
            return IsZero(p.x - q.x) && IsZero(p.y - q.y);
        };
        bool any = false;
        for (const CPoint2D& own : {CPoint2D(GetStartX(), GetStartY()), CPoint2D(GetEndX(), GetEndY())}) {
            if (coincides(own, otherStart) || coincides(own, otherEnd)) {
                points.push_back(own);
                any = true;
            }
        }
        return any;
    }

    if (d > r1 + r2)
        return false;
    // a is the signed distance from c1, along the line of centres, to the chord through both
    // crossings; h is half that chord. For r1 = 15, r2 = 13 and d = 14, a is 9 and h is 12, so
    // centres (0,0) and (14,0) give (9,12) and (9,-12).
    const double a = (d * d - r2 * r2 + r1 * r1) / (2.0 * d);
    // This test also keeps the argument of the root below from going negative.
    if (r1 < std::fabs(a))
        return false; // one circle inside the other
    const CPoint2D u = (c2 - c1) * (1.0 / d);
    const CPoint2D normal(-u.y, u.x);
    const double h = std::sqrt(r1 * r1 - a * a);
    const CPoint2D base = c1 + u * a;

    bool any = false;
    const auto accept = [&](const CPoint2D& p) {
        if (MayContain(p) && other.MayContain(p) && ContainsDirection(p) && other.ContainsDirection(p)) {
            points.push_back(p);
            any = true;
        }
    };
    // When the circles touch, h is 0 and base is the only crossing, so it is offered once.
    if (h != 0.0) {
        accept(base + normal * h);
        accept(base - normal * h);
    } else {
        accept(base);
    }
    return any;
}

// --- spiral ---------------------------------------------------------------

bool CGenericSpiral::Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const
{
    return IsValid() && other.IsValid() && other.IntersectSpiral(*this, points);
}

bool CGenericSpiral::IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const
{
    std::vector<CCurveArc> own;
    std::vector<CCurveArc> others;
    // If either spiral cannot be replaced by arcs, nothing is appended, even when the other one
    // could be.
    if (!ApproximateByArcs(own) || !spiral.ApproximateByArcs(others))
        return false;
    bool any = false;
    // The cost is the product of both piece counts, and the points come out in the order of this
    // spiral's pieces.
    for (const CCurveArc& piece : own) {
        for (const CCurveArc& otherPiece : others)
            any = piece.IntersectWithArc(otherPiece, points) || any;
    }
    return any;
}

bool CGenericSpiral::IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const
{
    std::vector<CCurveArc> pieces;
    if (!ApproximateByArcs(pieces))
        return false;
    return IntersectPiecesWithArc(pieces, arc, points);
}

bool CGenericSpiral::IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const
{
    // Neighbouring pieces share an end point: piece i uses the entries 2i, 2i + 1 and 2i + 2, so
    // piece 0 takes 0, 1, 2 and piece 1 takes 2, 3, 4.
    std::array<CPoint2D, 2 * kArcPieces + 1> piecePoints;
    if (!GetArcPiecePoints(piecePoints))
        return false;
    const CPoint2D start(line.GetStartX(), line.GetStartY());
    const CPoint2D end(line.GetEndX(), line.GetEndY());
    bool any = false;
    for (int i = 0; i < kArcPieces; ++i) {
        const CPoint2D& s = piecePoints[2 * i];
        const CPoint2D& m = piecePoints[2 * i + 1];
        const CPoint2D& e = piecePoints[2 * i + 2];
        // Building the arc costs more than the crossing itself; most pieces
        // are ruled out before.
        if (!PieceMayCrossLine(s, m, e, start, end, line.Extent))
            continue;
        // The arc takes its middle point last, unlike PieceMayCrossLine. The call stands before ||
        // so that every remaining piece is still tried.
        any = CCurveArc(s, e, m).IntersectWithLine(line, start, end, points) || any;
    }
    return any;
}

bool CGenericSpiral::IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const
{
    return ip.IntersectSpiral(*this, points);
}

// --- intersection point ---------------------------------------------------

bool CGenericIp::Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const
{
    // The ip as a whole is not tested for validity here; its parts are tested one by one, and each
    // part tried dispatches again on the other segment's kind.
    return IntersectIpParts(*this, other, [&](const CGenericSegment& part) { return part.Intersect(other, points); });
}

bool CGenericIp::IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const
{
    return IntersectIpParts(*this, spiral,
                            [&](const CGenericSegment& part) { return part.IntersectSpiral(spiral, points); });
}

bool CGenericIp::IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const
{
    return IntersectIpParts(*this, arc, [&](const CGenericSegment& part) { return part.IntersectArc(arc, points); });
}

bool CGenericIp::IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const
{
    return IntersectIpParts(*this, line, [&](const CGenericSegment& part) { return part.IntersectLine(line, points); });
}

bool CGenericIp::IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const
{
    // Both sides are split in turn: a part of this ip calls the pair method of the other ip, which
    // runs that part against its own parts. The first pair to report a point ends both loops.
    return IntersectIpParts(*this, ip, [&](const CGenericSegment& part) { return part.IntersectIp(ip, points); });
}
