// The radix sort and the order of alternating cuts against comparison sorts
// and a part by part selection of the medians.

#include "triangul/TriangulCutOrder.h"
#include "triangul/TriangulRadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace jov_math;

TEST(TriangulRadixSortTests, SortsLikeTheValuesAndKeepsEqualKeysInOrder)
{
    std::mt19937 random(77);
    // Zeros of both signs, a denormal and pairs of opposite sign are where the bit pattern of a
    // double does not sort like its value.
    const std::vector<double> specials = {0.0, -0.0, 1e-300, -1e-300, 1e60, -1e60, 3.5, -3.5,
                                          std::numeric_limits<double>::denorm_min(), 2.0};
    std::vector<double> values;
    for (int i = 0; i < 5000; ++i) {
        // Each seventh value comes from the ten specials, so over 700 entries share ten values and
        // the order among equal keys is really tested.
        if (i % 7 == 0)
            values.push_back(specials[random() % specials.size()]);
        else
            values.push_back(std::uniform_real_distribution<double>(-1e4, 1e4)(random));
    }
    std::vector<TTriangulKeyedIndex> entries(values.size()), scratch(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        entries[i] = TTriangulKeyedIndex{TriangulOrderedKey(values[i]), static_cast<std::int32_t>(i)};
    // The result is read through the returned pointer, without assuming which buffer holds it.
    const TTriangulKeyedIndex* sorted = TriangulRadixSort(entries.data(), scratch.data(), entries.size());

    std::vector<int> expected(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        expected[i] = static_cast<int>(i);
    // Neither zero is less than the other, so the stable sort leaves 0.0 and -0.0 in input order.
    // The keys must treat them as equal too, or the places would differ.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return values[a] < values[b]; });
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(sorted[i].index, expected[i]) << "place " << i;
}

// The cut order as a selection of each part's median finds it.
void SelectCutOrder(std::vector<std::array<double, 3>>& part, std::size_t begin, std::size_t count, int axis)
{
    if (count <= 3) {
        // Arrays compare by x, then y, so a part this small ends in x order whichever axis its
        // turn would have been.
        std::sort(part.begin() + begin, part.begin() + begin + count);
        return;
    }
    // The upper part gets the odd point: 7 splits into 3 and 4, and the 4 into 2 and 2.
    const std::size_t mid = count / 2;
    const auto first = part.begin() + begin;
    // Ties on the cut axis are decided by the other coordinate. Since positions are distinct, the
    // members of both halves are then fully determined, although nth_element leaves their inner
    // order open.
    if (axis == 0)
        std::nth_element(first, first + mid, first + count);
    else
        std::nth_element(first, first + mid, first + count,
                         [](const auto& a, const auto& b) { return a[1] < b[1] || (a[1] == b[1] && a[0] < b[0]); });
    SelectCutOrder(part, begin, mid, 1 - axis);
    SelectCutOrder(part, begin + mid, count - mid, 1 - axis);
}

TEST(TriangulCutOrderTests, PartsAreThoseOfMedianSelections)
{
    std::mt19937 random(4321);
    for (const int count : {2, 3, 4, 5, 7, 16, 101, 1000, 4099}) {
        for (const int spread : {100, 1000000}) {
            SCOPED_TRACE(testing::Message() << count << " points over " << spread);
            // Few distinct coordinates give many equal x and equal y.
            std::vector<std::array<double, 3>> points;
            while (static_cast<int>(points.size()) < count) {
                const std::array<double, 3> p{double(random() % spread), double(random() % spread), 0};
                // Equal positions are kept out because they would leave the choice of the median
                // open. Even 4099 points fit, as the smaller spread still offers 100 * 100
                // positions.
                if (std::none_of(points.begin(), points.end(),
                                 [&](const auto& q) { return q[0] == p[0] && q[1] == p[1]; }))
                    points.push_back(p);
            }
            std::sort(points.begin(), points.end());
            // The third value records the place in x order. It survives the selection as a label
            // and never decides a comparison, because x and y already differ.
            for (int i = 0; i < count; ++i)
                points[i][2] = i;

            std::vector<TTriangulKeyedIndex> byY(count), scratch(count);
            // Filled in x order, so the stable radix sort leaves equal y sorted by x, the same tie
            // rule that the selection uses.
            for (int i = 0; i < count; ++i)
                byY[i] = TTriangulKeyedIndex{TriangulOrderedKey(points[i][1]), i};
            const TTriangulCutOrder order(TriangulRadixSort(byY.data(), scratch.data(), count), count);

            std::vector<std::array<double, 3>> expected = points;
            SelectCutOrder(expected, 0, count, 0);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(order.GetOrder()[i], static_cast<int>(expected[i][2])) << "place " << i;
        }
    }
}

} // namespace
