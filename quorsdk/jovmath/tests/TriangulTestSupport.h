/*
 * Feeds the triangulator from plain vectors and judges its output in rational arithmetic, so that
 * rounding inside a check can neither hide an error nor invent one. A test fills a Records through
 * its Add methods or its vectors, calls Run, then reads out directly or passes the Records to one
 * of the Expect checks. Those turn the output doubles into ExactPoint values and decide by the
 * signs of determinants. They index vertices and triangles from 0, so they need a run with the
 * switch z.
 */
#pragma once

// Records and exact checks shared by the triangulator tests.

#include "triangul/Triangulate.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace jov_math::test {

using Rational = boost::multiprecision::cpp_rational;

// The double's exact value.
inline Rational Exact(double x)
{
    if (x == 0)
        return Rational(0);
    int e = 0;
    // frexp gives a magnitude in [0.5, 1) and a double has 53 significant bits, so m * 2^53 is a
    // whole number that fits a long long and the cast drops nothing. For 0.75, m is 0.75 and e is
    // 0, and the result is 0.75 * 2^53 / 2^53 = 3/4. x must be finite.
    const double m = std::frexp(x, &e);
    const auto mantissa = static_cast<long long>(std::ldexp(m, 53));
    e -= 53;
    Rational r(mantissa);
    // The power is taken of |e| because it has to be an integer; the sign of e then picks
    // multiplying or dividing. At e = 0 the mantissa already is the value.
    const boost::multiprecision::cpp_int power = boost::multiprecision::pow(boost::multiprecision::cpp_int(2), std::abs(e));
    if (e > 0)
        r *= Rational(power);
    else if (e < 0)
        r /= Rational(power);
    return r;
}

struct ExactPoint
{
    Rational x, y;
};

inline ExactPoint ExactOf(const double* p)
{
    return {Exact(p[0]), Exact(p[1])};
}

inline int Sign(const Rational& r)
{
    return r > 0 ? 1 : (r < 0 ? -1 : 0);
}

// 1 for a counterclockwise turn a, b, c, -1 for clockwise, 0 for collinear or coinciding points.
// (0, 0), (1, 0), (0, 1) gives 0 * -1 - (-1 * 1) = 1.
inline int ExactOrient(const ExactPoint& a, const ExactPoint& b, const ExactPoint& c)
{
    return Sign((a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x));
}

// Positive when d lies strictly inside the circle through counterclockwise a, b, c.
inline int ExactInCircle(const ExactPoint& a, const ExactPoint& b, const ExactPoint& c, const ExactPoint& d)
{
    // Taking d as the origin leaves a 3x3 determinant. Four cocircular points give 0: for (0, 0),
    // (1, 0), (0, 1) and d = (1, 1) the three terms are -2 + 1 + 1. A clockwise a, b, c would flip
    // the sign.
    const Rational adx = a.x - d.x, ady = a.y - d.y;
    const Rational bdx = b.x - d.x, bdy = b.y - d.y;
    const Rational cdx = c.x - d.x, cdy = c.y - d.y;
    const Rational det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy)
                         + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy)
                         + (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return Sign(det);
}

// Input and output record of one call, freed together.
struct Records
{
    // The input record only borrows the memory of the vectors below; the lists in out are released
    // by the destructor.
    TTriangulIO in;
    TTriangulIO out;
    // Flat lists: two doubles per point and per hole, four per region, one attribute per point.
    std::vector<double> points, attributes, holes, regions;
    std::vector<std::int32_t> markers, segments, segmentMarkers;

    Records()
    {
        InitTriangulIO(&in);
        InitTriangulIO(&out);
    }
    ~Records()
    {
        // A run hands the input's hole and region pointers on to the output. They belong to the
        // vectors, so they are cleared before FreeTriangulIO sees them.
        if (out.holes == in.holes)
            out.holes = nullptr;
        if (out.regions == in.regions)
            out.regions = nullptr;
        FreeTriangulIO(&out);
    }
    // A copy would hold the same output lists, and both destructors would free them.
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // Keeps the three point vectors in step; Run takes the point count from the markers.
    void AddPoint(double x, double y, double z = 0.0, int marker = 0)
    {
        points.push_back(x);
        points.push_back(y);
        attributes.push_back(z);
        markers.push_back(marker);
    }
    // The corners (0, 0), (size, 0), (size, size), (0, size), counterclockwise.
    void AddSquare(double size)
    {
        AddPoint(0, 0);
        AddPoint(size, 0);
        AddPoint(size, size);
        AddPoint(0, size);
    }
    // The end numbers follow the switches of the later run: from 0 with z, from 1 without it.
    void AddSegment(int a, int b, int marker = 0)
    {
        segments.push_back(a);
        segments.push_back(b);
        segmentMarkers.push_back(marker);
    }
    // Points the input record at the vectors; they stay owned here.
    std::int32_t Run(const char16_t* switches, ITriangulProgress* progress = nullptr)
    {
        // Set anew on each run, because adding to a vector may have moved its memory since the
        // last one.
        in.points = points.empty() ? nullptr : points.data();
        in.pointAttributes = attributes.empty() ? nullptr : attributes.data();
        in.pointMarkers = markers.empty() ? nullptr : markers.data();
        in.pointCount = static_cast<std::int32_t>(markers.size());
        in.pointAttributeCount = 1;
        in.segments = segments.empty() ? nullptr : segments.data();
        in.segmentMarkers = segmentMarkers.empty() ? nullptr : segmentMarkers.data();
        in.segmentCount = static_cast<std::int32_t>(segmentMarkers.size());
        in.holes = holes.empty() ? nullptr : holes.data();
        in.holeCount = static_cast<std::int32_t>(holes.size() / 2);
        in.regions = regions.empty() ? nullptr : regions.data();
        in.regionCount = static_cast<std::int32_t>(regions.size() / 4);
        return Triangulate(switches, &in, &out, nullptr, progress);
    }

    std::array<int, 3> Triangle(int t) const { return {out.triangles[3 * t], out.triangles[3 * t + 1], out.triangles[3 * t + 2]}; }
    const double* OutPoint(int v) const { return out.points + 2 * v; }
};

// Gives an edge the same key from either side: (5, 2) and (2, 5) both become (2, 5).
inline std::pair<int, int> EdgeKey(int a, int b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// The edges of the output triangles, each as EdgeKey.
inline std::set<std::pair<int, int>> TriangleEdges(const Records& r)
{
    std::set<std::pair<int, int>> edges;
    for (int t = 0; t < r.out.triangleCount; ++t) {
        const auto c = r.Triangle(t);
        for (int i = 0; i < 3; ++i)
            edges.insert(EdgeKey(c[i], c[(i + 1) % 3]));
    }
    return edges;
}

// Every triangle counterclockwise, every edge shared by at most two
// triangles, neighbour lists symmetric, and the areas summing exactly to
// the area of the convex hull of the output vertices (numbering from 0).
inline void ExpectTilesConvexHull(const Records& r)
{
    const TTriangulIO& out = r.out;
    std::vector<ExactPoint> pts;
    for (int v = 0; v < out.pointCount; ++v)
        pts.push_back(ExactOf(r.OutPoint(v)));
    // Areas are kept doubled, which avoids a division. With each triangle required to be
    // counterclockwise, no negative area can cancel an overlap in the sum.
    Rational area2 = 0;
    std::map<std::pair<int, int>, int> uses;
    for (int t = 0; t < out.triangleCount; ++t) {
        const auto c = r.Triangle(t);
        // A failed ASSERT leaves this function only; the calling test goes on.
        ASSERT_EQ(ExactOrient(pts[c[0]], pts[c[1]], pts[c[2]]), 1) << "triangle " << t;
        area2 += (pts[c[1]].x - pts[c[0]].x) * (pts[c[2]].y - pts[c[0]].y)
                 - (pts[c[1]].y - pts[c[0]].y) * (pts[c[2]].x - pts[c[0]].x);
        for (int i = 0; i < 3; ++i)
            ASSERT_LE(++uses[EdgeKey(c[i], c[(i + 1) % 3])], 2);
        if (out.neighbours) {
            for (int i = 0; i < 3; ++i) {
                // A negative entry means that there is no triangle across that edge.
                const int n = out.neighbours[3 * t + i];
                if (n < 0)
                    continue;
                const int* nn = out.neighbours + 3 * n;
                ASSERT_TRUE(nn[0] == t || nn[1] == t || nn[2] == t) << t << " " << n;
            }
        }
    }
    // Convex hull by the monotone chain, exactly.
    std::vector<int> order;
    for (int v = 0; v < out.pointCount; ++v)
        order.push_back(v);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const double* p = r.OutPoint(a);
        const double* q = r.OutPoint(b);
        return p[0] < q[0] || (p[0] == q[0] && p[1] < q[1]);
    });
    std::vector<int> hull;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass builds the lower chain, the second walks the reversed order for the upper
        // one. start keeps the second pass from popping points of the first.
        const std::size_t start = hull.size();
        for (int v : order) {
            // <= 0 also drops collinear points and repeated ones, so only true corners remain.
            while (hull.size() >= start + 2
                   && ExactOrient(pts[hull[hull.size() - 2]], pts[hull.back()], pts[v]) <= 0)
                hull.pop_back();
            hull.push_back(v);
        }
        // The last point of a pass is the first of the other pass and would otherwise appear
        // twice.
        hull.pop_back();
        std::reverse(order.begin(), order.end());
    }
    // Shoelace sum, doubled like area2: the unit square gives 0 + 1 + 1 + 0 = 2, matching its two
    // triangles of doubled area 1.
    Rational hullArea2 = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const ExactPoint& a = pts[hull[i]];
        const ExactPoint& b = pts[hull[(i + 1) % hull.size()]];
        hullArea2 += a.x * b.y - b.x * a.y;
    }
    EXPECT_EQ(area2, hullArea2);
}

// No vertex lies strictly inside the circumcircle of a triangle across any
// edge that is not a segment (the constrained Delaunay condition, checked
// edge by edge through the neighbour lists).
inline void ExpectLocallyDelaunay(const Records& r)
{
    const TTriangulIO& out = r.out;
    ASSERT_NE(out.neighbours, nullptr);
    std::map<std::pair<int, int>, bool> constrained;
    for (int s = 0; s < out.segmentCount && out.segments; ++s)
        constrained[EdgeKey(out.segments[2 * s], out.segments[2 * s + 1])] = true;
    int failures = 0;
    // The limit is tested once per triangle, so up to 4 + 3 = 7 failures can be printed.
    for (int t = 0; t < out.triangleCount && failures < 5; ++t) {
        const auto c = r.Triangle(t);
        for (int i = 0; i < 3; ++i) {
            const int n = out.neighbours[3 * t + i];
            // Skips the hull, and looks at a shared edge only from its lower-numbered triangle;
            // the in-circle condition is the same from both sides.
            if (n < 0 || n < t)
                continue;
            // Neighbour i lies across the edge opposite corner i, so the edge joins the other two
            // corners.
            const int a = c[(i + 1) % 3], b = c[(i + 2) % 3];
            if (constrained.count(EdgeKey(a, b)))
                continue;
            const auto d = r.Triangle(n);
            int opposite = -1;
            for (int k = 0; k < 3; ++k)
                if (d[k] != a && d[k] != b)
                    opposite = d[k];
            ASSERT_GE(opposite, 0);
            // Strictly greater than 0: the corners of a square are cocircular, and either diagonal
            // is accepted.
            if (ExactInCircle(ExactOf(r.OutPoint(c[0])), ExactOf(r.OutPoint(c[1])), ExactOf(r.OutPoint(c[2])),
                              ExactOf(r.OutPoint(opposite)))
                > 0) {
                ADD_FAILURE() << "triangle " << t << " (" << c[0] << ", " << c[1] << ", " << c[2] << ") has vertex "
                              << opposite << " in its circumcircle";
                ++failures;
            }
        }
    }
}

// Collects the reported percentages; cancels at the given question.
class ProgressRecorder : public ITriangulProgress
{
public:
    explicit ProgressRecorder(int cancelAtQuestion = -1)
        : m_cancelAt(cancelAtQuestion)
    {
    }
    void OnProgress(std::int32_t percent) override { reports.push_back(percent); }
    // Questions count from 1, so the default -1 never matches and the run is not cancelled.
    bool IsCancelled() override { return ++questions == m_cancelAt; }

    std::vector<int> reports;
    int questions = 0;

private:
    int m_cancelAt;
};

} // namespace jov_math::test
