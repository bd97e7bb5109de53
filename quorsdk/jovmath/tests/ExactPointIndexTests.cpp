/*
 * Compares a point index, which stores positions in a point vector and finds them by exact
 * coordinates, with a std::map under a long random sequence. A second test covers the
 * two-coordinate variant and signed zeros.
 */
#include "surface/ExactPointIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace {

using jov_math::ExactPointIndex;
using jov_math::TCoords3;

using ExactIndexKey = std::tuple<double, double, double>;

// Random inserts, removals and re-keyings on few distinct positions (long
// probe runs, many equal keys) agree with a plain map at every step.
TEST(ExactPointIndexTests, AgreesWithAMapThroughInsertsAndRemovals)
{
    std::mt19937 random(52);
    std::uniform_int_distribution<int> coord(0, 40);
    std::vector<TCoords3> points;
    // There are 41 * 41 * 3 = 5043 possible points, so 6000 draws must repeat some. The
    // coordinates are multiples of 0.25, which doubles hold exactly.
    for (int i = 0; i < 6000; ++i)
        points.push_back({coord(random) * 0.5, coord(random) * 0.25, static_cast<double>(coord(random) % 3)});
    ExactPointIndex<3> index(&points);
    std::map<ExactIndexKey, int> reference;
    auto keyOf = [&](int i) { return ExactIndexKey{points[i].x, points[i].y, points[i].z}; };

    std::uniform_int_distribution<int> pick(0, static_cast<int>(points.size()) - 1);
    for (int step = 0; step < 20000; ++step) {
        const int i = pick(random);
        const auto found = reference.find(keyOf(i));
        const int expected = found == reference.end() ? -1 : found->second;
        ASSERT_EQ(index.Find(points[i]), expected) << "step " << step;
        // Inserting only after a failed Find keeps one entry per distinct point, as in the map.
        if (expected < 0) {
            index.Insert(i);
            reference[keyOf(i)] = i;
        } else if (step % 3 == 0) {
            ASSERT_TRUE(index.Remove(expected, -1));
            reference.erase(keyOf(i));
        } else if (step % 3 == 1 && expected != i) {
            // The entry now names another position holding the same point.
            ASSERT_TRUE(index.Remove(expected, i));
            reference[keyOf(i)] = i;
        }
        ASSERT_EQ(index.GetCount(), reference.size());
    }
    for (const auto& [key, i] : reference)
        EXPECT_EQ(index.Find(points[i]), i);
    // A position that was not inserted must be refused.
    EXPECT_FALSE(index.Remove(static_cast<int>(points.size()), -1));
}

TEST(ExactPointIndexTests, PlaneIndexIgnoresHeightAndZeroSigns)
{
    std::vector<TCoords3> points = {{0.0, 1.0, 5.0}, {-0.0, 1.0, 7.0}, {0.0, -1.0, 5.0}};
    ExactPointIndex<2> plane(&points);
    plane.Insert(0);
    // Zero and negative zero compare equal but differ in their bits, so hashing the raw bits would
    // lose this match.
    EXPECT_EQ(plane.Find(points[1]), 0);
    EXPECT_EQ(plane.Find(points[2]), -1);
    ExactPointIndex<3> space(&points);
    space.Insert(0);
    EXPECT_EQ(space.Find(points[1]), -1);
    EXPECT_EQ(space.Find({-0.0, 1.0, 5.0}), 0);
}

} // namespace
