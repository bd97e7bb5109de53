/*
 * Checks that Random gives each new thread the sequence of a Mersenne Twister started from the
 * global seed. Sequences are drawn on fresh threads because the engine of a running thread may
 * have been seeded earlier. Tests that change the seed put it back to 0 at the end.
 */
#include "utils/Random.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

using namespace hl::utils;

namespace {

// Draws on a fresh thread, whose engine is seeded with the global seed of
// that moment.
std::vector<double> DrawOnNewThread(int count)
{
    std::vector<double> values;
    // The thread writes to a local by reference, so it is joined before the vector is returned.
    std::thread([&] {
        for (int i = 0; i < count; ++i) {
            values.push_back(Random());
        }
    }).join();
    return values;
}

std::vector<double> ExpectedSequence(std::uint32_t seed, int count)
{
    std::mt19937 engine(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // Two statements fix the order of the draws, low half first; within one expression it
        // would be unspecified.
        const double low = engine();
        const double high = engine();
        // Joins two 32-bit draws into one 64-bit value and divides by 2^64: low 0 and high 2^31
        // give 0.5.
        values.push_back((low + high * 4294967296.0) / 18446744073709551616.0);
    }
    return values;
}

} // namespace

TEST(Random, EveryThreadRepeatsTheSequenceOfTheGlobalSeed)
{
    SetRandomSeed(0);
    const auto first = DrawOnNewThread(100);
    EXPECT_EQ(first, ExpectedSequence(0, 100));
    EXPECT_EQ(DrawOnNewThread(100), first);

    SetRandomSeed(42);
    const auto seeded = DrawOnNewThread(100);
    EXPECT_EQ(seeded, ExpectedSequence(42, 100));
    EXPECT_NE(seeded, first);
    SetRandomSeed(0);
}

TEST(Random, ValuesLieInTheUnitInterval)
{
    for (const double value : DrawOnNewThread(10000)) {
        ASSERT_GE(value, 0.0);
        // 1.0 itself is allowed, since the largest 64-bit values round up to 2^64 as a double.
        ASSERT_LE(value, 1.0);
    }
}

TEST(Random, ThreadsDrawFromTheirOwnEngines)
{
    SetRandomSeed(7);
    std::vector<double> a;
    std::vector<double> b;
    // Interleaved draws on two threads must not disturb each other.
    std::thread ta([&] {
        for (int i = 0; i < 1000; ++i) {
            a.push_back(Random());
        }
    });
    std::thread tb([&] {
        for (int i = 0; i < 1000; ++i) {
            b.push_back(Random());
        }
    });
    ta.join();
    tb.join();
    EXPECT_EQ(a, ExpectedSequence(7, 1000));
    EXPECT_EQ(b, a);
    SetRandomSeed(0);
}
