#include "gui/views/IntervalPolygons.h"
#include "gui/views/PackedPolygonsPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using hl::gui::PackedPolygons;
using hl::gui::PackedPolygonsPool;
using hl::gui::PolygonNumbers;
using hl::gui::StackedRectangle;

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Rectangles side by side, every edge, base and height its own number.
std::vector<StackedRectangle> Steps(double start, int count)
{
    std::vector<StackedRectangle> rectangles;
    for (int index = 0; index < count; ++index) {
        const double left = start + 2 * index;
        rectangles.push_back({left, left + 1.0, start + 0.5 * index, 1.0 + start + 0.25 * index});
    }
    return rectangles;
}

// Every rectangle as it was made, to the bit, in the runs it was made in.
void ExpectRectangles(const PackedPolygons& packed, const std::vector<StackedRectangle>& rectangles, const char* name)
{
    std::size_t index = 0;
    for (const hl::gui::PolygonPoints polygon : packed) {
        for (const QRectF& rectangle : polygon) {
            ASSERT_LT(index, rectangles.size()) << name;
            const QRectF expected = rectangles[index].ToRect();
            EXPECT_TRUE(SameBits(rectangle.left(), expected.left()) && SameBits(rectangle.right(), expected.right())
                && SameBits(rectangle.top(), expected.top()) && SameBits(rectangle.bottom(), expected.bottom()))
                << name << ": rectangle " << index;
            ++index;
        }
    }
    EXPECT_EQ(index, rectangles.size()) << name;
}

// Numbers that differ in their bits alone stay apart in the pool, and the
// polygons read the same whether they keep their numbers in it or not.
TEST(PackedPolygonsPoolTest, PooledNumbersReadBackToTheBit)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* name;
        std::vector<StackedRectangle> rectangles;
    } cases[] = {
        {"zero and minus zero", {{-1.0, -0.0, 0.0, 1.0}, {1.0, 2.0, -0.0, 1.0}, {3.0, 4.0, 0.0, -0.0}}},
        {"neighbours apart by one bit", {{0.1, std::nextafter(0.1, 1.0), 0.1, std::nextafter(0.1, 0.0)}}},
        {"the smallest and largest", {{tiny, 1e300, -tiny, 1e-300}, {1e300, 2e300, tiny, 1e-300}}},
        {"a long run", Steps(0.125, 300)},
    };
    for (const auto& numbersCase : cases) {
        const PackedPolygons pooled(numbersCase.rectangles);
        const PackedPolygons own(numbersCase.rectangles, PolygonNumbers::Own);
        EXPECT_TRUE(pooled.IsPooled()) << numbersCase.name;
        EXPECT_FALSE(own.IsPooled()) << numbersCase.name;
        ExpectRectangles(pooled, numbersCase.rectangles, numbersCase.name);
        ExpectRectangles(own, numbersCase.rectangles, numbersCase.name);
        EXPECT_TRUE(pooled.IsSameAs(own)) << numbersCase.name;
        EXPECT_TRUE(own.IsSameAs(pooled)) << numbersCase.name;
        // Copied and moved, they hold the pool as the first did.
        PackedPolygons copy = pooled;
        PackedPolygons moved = std::move(copy);
        ExpectRectangles(moved, numbersCase.rectangles, numbersCase.name);
        hl::gui::AmountPieces fromPooled;
        hl::gui::AmountPieces fromOwn;
        pooled.ReadBase(fromPooled);
        own.ReadBase(fromOwn);
        ASSERT_EQ(fromPooled.size(), fromOwn.size()) << numbersCase.name;
        for (std::size_t index = 0; index < fromOwn.size(); ++index) {
            EXPECT_TRUE(SameBits(fromPooled[index].lower, fromOwn[index].lower)
                && SameBits(fromPooled[index].upper, fromOwn[index].upper)
                && SameBits(fromPooled[index].value, fromOwn[index].value))
                << numbersCase.name << ": base " << index;
        }
    }
    // One bit apart is not the same.
    const PackedPolygons zero(std::vector<StackedRectangle> {{0.0, 1.0, 0.0, 1.0}});
    const PackedPolygons minusZero(std::vector<StackedRectangle> {{0.0, 1.0, -0.0, 1.0}}, PolygonNumbers::Own);
    EXPECT_FALSE(zero.IsSameAs(minusZero));
    EXPECT_FALSE(minusZero.IsSameAs(zero));
}

// Each rectangle's mark (a new run, its own left edge, its own height)
// sits at every place of the ones before, in either half of its byte:
// the rectangles and their runs read back as GroupRectangles makes them,
// and sets that differ in their last rectangle alone are not the same.
TEST(PackedPolygonsPoolTest, MarksReadBackAtEveryPlace)
{
    // After the first: touching at the same height, touching at another,
    // and apart.
    const auto make = [](int count, int shift) {
        std::vector<StackedRectangle> rectangles;
        double left = 0.0;
        double height = 1.0;
        for (int index = 0; index < count; ++index) {
            switch ((index + shift) % 3) {
            case 1:
                height += 0.5;
                break;
            case 2:
                left += 0.75;
                break;
            default:
                break;
            }
            rectangles.push_back({left, left + 1.0, 0.25 * index, height});
            left += 1.0;
        }
        return rectangles;
    };
    for (int count = 1; count <= 7; ++count) {
        for (int shift = 0; shift < 3; ++shift) {
            const std::string name = std::to_string(count) + " rectangles, shifted " + std::to_string(shift);
            const std::vector<StackedRectangle> rectangles = make(count, shift);
            std::vector<QRectF> shown;
            for (const StackedRectangle& rectangle : rectangles) {
                shown.push_back(rectangle.ToRect());
            }
            for (const PolygonNumbers numbers : {PolygonNumbers::Pooled, PolygonNumbers::Own}) {
                const PackedPolygons packed(rectangles, numbers);
                ExpectRectangles(packed, rectangles, name.c_str());
                EXPECT_EQ(packed.size(), hl::gui::GroupRectangles(shown).size()) << name;
                std::vector<StackedRectangle> apart = rectangles;
                apart.back().left += 0.5;
                apart.back().right += 0.5;
                EXPECT_FALSE(packed.IsSameAs(PackedPolygons(apart, numbers))) << name;
                EXPECT_TRUE(packed.IsSameAs(PackedPolygons(rectangles, numbers))) << name;
            }
        }
    }
}

// Numbers held in the pool already, far apart and in no order: their
// indices step back and forth by thousands, and still read back.
TEST(PackedPolygonsPoolTest, NumbersFarApartInThePoolReadBack)
{
    const int count = 3000;
    const double start = 7e5 + 0.5;
    const std::vector<StackedRectangle> steps = Steps(start, count);
    const PackedPolygons held(steps);
    std::vector<StackedRectangle> rectangles;
    for (int index = 0; index < 40; ++index) {
        const StackedRectangle& step = steps[static_cast<std::size_t>(index * 71)];
        rectangles.push_back({step.left, step.right, steps[static_cast<std::size_t>(count - 1 - index * 53)].base,
            steps[static_cast<std::size_t>((index * 1237) % count)].height});
    }
    const PackedPolygons packed(rectangles);
    EXPECT_TRUE(packed.IsPooled());
    ExpectRectangles(packed, rectangles, "far apart");
    EXPECT_TRUE(packed.IsSameAs(PackedPolygons(rectangles, PolygonNumbers::Own)));
    ExpectRectangles(held, steps, "the steps");
}

// Past a pool's room the polygons made after take a new pool; those made
// before keep reading theirs from the old one, which goes with the last.
// Polygons of more numbers than a pool should take keep their own.
TEST(PackedPolygonsPoolTest, AFullPoolGivesWayAndTheOldOneStaysForItsPolygons)
{
    const PackedPolygons first(Steps(0.5, 10));
    ASSERT_TRUE(first.IsPooled());
    // Each set of steps adds about 4 numbers for each rectangle, all new.
    std::vector<std::vector<StackedRectangle>> made;
    std::vector<PackedPolygons> kept;
    for (int set = 0; set < 2 * int(PackedPolygonsPool::CAPACITY) / 2000 + 1; ++set) {
        made.push_back(Steps(1e6 * (set + 1) + 0.25, 500));
        kept.emplace_back(made.back());
        ASSERT_TRUE(kept.back().IsPooled());
    }
    ExpectRectangles(first, Steps(0.5, 10), "the first polygons");
    for (std::size_t set = 0; set < kept.size(); ++set) {
        ExpectRectangles(kept[set], made[set], "a later set");
    }
    // Without the pools' first holders, the last sets still read theirs.
    kept.erase(kept.begin(), kept.begin() + kept.size() / 2);
    made.erase(made.begin(), made.begin() + made.size() / 2);
    for (std::size_t set = 0; set < kept.size(); ++set) {
        ExpectRectangles(kept[set], made[set], "a set kept");
    }
    const std::vector<StackedRectangle> large = Steps(3.0, int(PackedPolygonsPool::CAPACITY) / 8);
    const PackedPolygons own(large);
    EXPECT_FALSE(own.IsPooled());
    ExpectRectangles(own, large, "too large for a pool");
}

// A diagram makes its polygons on several threads at once and paints them
// on others.
TEST(PackedPolygonsPoolTest, PolygonsMadeOnSeveralThreadsAtOnceReadTheirNumbers)
{
    constexpr int THREADS = 4;
    constexpr int SETS = 200;
    std::vector<std::vector<PackedPolygons>> made(THREADS);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < THREADS; ++thread) {
        threads.emplace_back([thread, &made] {
            for (int set = 0; set < SETS; ++set) {
                // Shared numbers and numbers of the thread's own alike.
                made[thread].emplace_back(Steps(set % 7 + (set % 2 ? 0.0 : 1000.0 * (thread + 1)), 40));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int thread = 0; thread < THREADS; ++thread) {
        for (int set = 0; set < SETS; ++set) {
            ExpectRectangles(made[thread][set], Steps(set % 7 + (set % 2 ? 0.0 : 1000.0 * (thread + 1)), 40),
                "made on a thread");
        }
    }
}

} // namespace
