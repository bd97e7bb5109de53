/*
 * Checks that Flags combines enumerators bit by bit, answers queries for single bits, and compares
 * by the bits set, whatever the order in which they were added.
 */
#include "utils/Flags.h"

#include <gtest/gtest.h>

using hl::utils::Flags;

namespace {

// High occupies the sign bit of int, so its value is negative; the test covers this edge of the
// underlying type as well.
enum class Option { First = 1, Second = 2, Third = 4, High = 1 << 31 };

// Flags are typically taken by value with a single enumerator passed in.
bool HasSecond(Flags<Option> flags)
{
    return flags.IsSet(Option::Second);
}

} // namespace

TEST(Flags, CombinesAndQueriesEnumeratorBits)
{
    constexpr Flags<Option> none;
    static_assert(!none.IsSet(Option::First));

    const auto flags = Flags<Option>(Option::First) | Option::Third;
    EXPECT_TRUE(flags.IsSet(Option::First));
    EXPECT_FALSE(flags.IsSet(Option::Second));
    EXPECT_TRUE(flags.IsSet(Option::Third));

    // The enumerator converts to Flags implicitly in this call.
    EXPECT_TRUE(HasSecond(Option::Second));
    EXPECT_FALSE(HasSecond(flags));

    Flags<Option> accumulated;
    accumulated |= Option::High;
    accumulated |= flags;
    EXPECT_TRUE(accumulated.IsSet(Option::High));
    EXPECT_EQ(accumulated, Flags<Option>(Option::Third) | Option::First | Option::High);
    EXPECT_NE(accumulated, flags);
}
