// The output of fixed inputs, pinned by fingerprints: the set of triangles,
// and the lists in the order they are written (surfaces keep their triangles
// and neighbours in that order), so that work on the triangulator's speed
// cannot change a result unnoticed.

#include "TriangulTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using jov_math::test::Records;

// FNV-1a over 32-bit values.
class PinnedFingerprint
{
public:
    void Add(std::int64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            m_hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffu;
            m_hash *= 1099511628211ull;
        }
    }
    std::uint64_t Get() const { return m_hash; }

private:
    std::uint64_t m_hash = 1469598103934665603ull;
};

// Coordinates from the raw engine output, so that they do not depend on a
// library's distributions: multiples of 1/64 in [0, 1000).
double PinnedCoordinate(std::mt19937& random)
{
    return static_cast<double>(random() % 64000u) / 64.0;
}

struct PinnedCase
{
    std::string name;
    const char16_t* switches;
    int points;
    int duplicates; // repeats of earlier points appended
    int gridSide;   // a unit grid beside the points: cocircular squares
    int segments;   // random breaklines
    std::uint64_t triangleSet;
    std::uint64_t lists;
};

void FillPinnedInput(const PinnedCase& c, Records& r)
{
    std::mt19937 random(20261217u);
    for (int i = 0; i < c.points; ++i) {
        const double x = PinnedCoordinate(random);
        r.AddPoint(x, PinnedCoordinate(random), i);
    }
    for (int i = 0; i < c.duplicates; ++i)
        r.AddPoint(r.points[2 * (3 * i)], r.points[2 * (3 * i) + 1], -i);
    for (int i = 0; i < c.gridSide; ++i)
        for (int j = 0; j < c.gridSide; ++j)
            r.AddPoint(1200.0 + i, 100.0 + j, i + j);
    const int count = static_cast<int>(r.markers.size());
    for (int i = 0; i < c.segments; ++i) {
        const int a = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
        const int b = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
        r.AddSegment(a, b, i % 3);
    }
}

// Each triangle turned to start at its smallest corner, the list sorted.
std::uint64_t PinnedTriangleSet(const Records& r)
{
    std::vector<std::array<int, 3>> triangles;
    for (int t = 0; t < r.out.triangleCount; ++t) {
        auto c = r.Triangle(t);
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        triangles.push_back(c);
    }
    std::sort(triangles.begin(), triangles.end());
    PinnedFingerprint f;
    f.Add(r.out.pointCount);
    for (const auto& c : triangles)
        for (int v : c)
            f.Add(v);
    return f.Get();
}

std::uint64_t PinnedLists(const Records& r)
{
    PinnedFingerprint f;
    const jov_math::TTriangulIO& out = r.out;
    f.Add(out.pointCount);
    for (int i = 0; i < 2 * out.pointCount; ++i)
        f.Add(static_cast<std::int64_t>(out.points[i] * 64.0));
    for (int i = 0; out.pointAttributes && i < out.pointCount; ++i)
        f.Add(static_cast<std::int64_t>(out.pointAttributes[i] * 64.0));
    for (int i = 0; out.pointMarkers && i < out.pointCount; ++i)
        f.Add(out.pointMarkers[i]);
    f.Add(out.triangleCount);
    for (int i = 0; i < 3 * out.triangleCount; ++i)
        f.Add(out.triangles[i]);
    for (int i = 0; out.neighbours && i < 3 * out.triangleCount; ++i)
        f.Add(out.neighbours[i]);
    f.Add(out.segmentCount);
    for (int i = 0; out.segments && i < 2 * out.segmentCount; ++i)
        f.Add(out.segments[i]);
    for (int i = 0; out.segmentMarkers && i < out.segmentCount; ++i)
        f.Add(out.segmentMarkers[i]);
    return f.Get();
}

TEST(TriangulPinnedOutputTests, FixedInputsGiveTheirKnownTriangles)
{
    const std::vector<PinnedCase> cases = {
        {"random points, hull enclosed", u"jpnzQSYc", 20000, 0, 0, 0,
         0xedcaa79207912d4full, 0x0cec8bf1112241e3ull},
        {"random points, duplicates and a grid", u"jpnzQSYc", 20000, 500, 30, 0,
         0x26b688888dc674b5ull, 0xfcf2baca198e744bull},
        {"the same numbered from one, duplicates kept", u"pnQSYc", 20000, 500, 30, 0,
         0x05790f8acbc3f8caull, 0xc85c9417b5ab8036ull},
        {"the same with vertical cuts only", u"nzQl", 20000, 500, 30, 0,
         0xfd0e790a310cbb86ull, 0xda3737b14547b990ull},
        {"breaklines through duplicates", u"jpnQSYc", 3000, 300, 10, 40,
         0xbd1dfd798588b617ull, 0xeebd5d7a7ff22600ull},
    };
    for (const PinnedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Records r;
        FillPinnedInput(c, r);
        ASSERT_EQ(r.Run(c.switches), 0);
        EXPECT_EQ(PinnedTriangleSet(r), c.triangleSet) << std::hex << PinnedTriangleSet(r);
        EXPECT_EQ(PinnedLists(r), c.lists) << std::hex << PinnedLists(r);
    }
}

// Breaklines that enclose a hole and cross each other: the subsegments move
// with flipped edges, stop the carving and come out with their markers.
TEST(TriangulPinnedOutputTests, BreaklinesAroundAHoleGiveTheirKnownTriangles)
{
    const PinnedCase c{"points only", u"jpnzQSYc", 4000, 0, 0, 0, 0, 0};
    Records r;
    FillPinnedInput(c, r);
    const int ring = static_cast<int>(r.markers.size());
    const double corners[][2] = {{300.5, 300.25}, {700.75, 310.5}, {690.25, 720.125}, {310.125, 680.75}};
    for (const auto& corner : corners)
        r.AddPoint(corner[0], corner[1], 7.0, 5);
    for (int i = 0; i < 4; ++i)
        r.AddSegment(ring + i, ring + (i + 1) % 4, 2 + i);
    // Two diagonals through the ring and one line across the whole surface.
    r.AddSegment(ring, ring + 2, 9);
    r.AddSegment(ring + 1, ring + 3, 9);
    r.AddSegment(10, 2000, 4);
    r.holes = {320.0, 500.0};
    ASSERT_EQ(r.Run(u"jpnzQSYc"), 0);
    // The hole took triangles away: fewer than twice the vertices.
    EXPECT_LT(r.out.triangleCount, 2 * r.out.pointCount - 20);
    EXPECT_EQ(PinnedTriangleSet(r), 0x030b9f29bfc45daaull) << std::hex << PinnedTriangleSet(r);
    EXPECT_EQ(PinnedLists(r), 0x6d0a9aafcd222321ull) << std::hex << PinnedLists(r);
}

} // namespace
