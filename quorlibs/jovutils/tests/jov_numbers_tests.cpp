#include "jovtext/jov_numbers.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

using namespace jov_text;

using jov::test::Utf8;

namespace {

TEST(DoubleToString, TwelveDecimalsWithoutTrailingZeros)
{
    EXPECT_EQ(Utf8(DoubleToString(2.5)), "2.5");
    EXPECT_EQ(Utf8(DoubleToString(3.0)), "3");
    EXPECT_EQ(Utf8(DoubleToString(0.1)), "0.1");
    EXPECT_EQ(Utf8(DoubleToString(1e20)), "100000000000000000000");
    EXPECT_EQ(Utf8(DoubleToString(-0.0)), "-0");
    EXPECT_EQ(Utf8(DoubleToString(1e-13)), "0");
    EXPECT_EQ(Utf8(DoubleToString(-1.000000000001)), "-1.000000000001");
    EXPECT_EQ(Utf8(DoubleToString(10.0)), "10");
}

TEST(DoubleToString, UnsetAndUndefinedGiveEmptyText)
{
    EXPECT_TRUE(DoubleToString(DBL_MAX).IsEmpty());
    EXPECT_TRUE(DoubleToString(NAN).IsEmpty());
    EXPECT_TRUE(DoubleToString(DBL_MAX, 2).IsEmpty());
    EXPECT_TRUE(DoubleToString(NAN, 2).IsEmpty());
    EXPECT_FALSE(DoubleToString(-DBL_MAX).IsEmpty());
}

TEST(DoubleToString, WithDecimalsRoundsHalfToEvenAndKeepsZeros)
{
    EXPECT_EQ(Utf8(DoubleToString(2.5, 0)), "2");
    EXPECT_EQ(Utf8(DoubleToString(3.5, 0)), "4");
    EXPECT_EQ(Utf8(DoubleToString(5.0, 1)), "5.0");
    EXPECT_EQ(Utf8(DoubleToString(0.125, 2)), "0.12");
    EXPECT_EQ(Utf8(DoubleToString(1.0, 3)), "1.000");
    EXPECT_EQ(Utf8(DoubleToString(-0.0004, 3)), "0.000");
    EXPECT_EQ(Utf8(DoubleToString(-2.25, 1)), "-2.2");
}

TEST(GetDecimalCount, CountsDecimalsLessTheExponent)
{
    const std::pair<const char16_t*, int> cases[] = {
        {u"1.2345", 4}, {u"1.5e-3", 4}, {u"15e-2", 2}, {u"12", 0},  {u"1.25E2", 0},
        {u"1.25e+1", 1}, {u"0.5E-10", 11}, {u"", 0},   {u"1e-400", 400},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(GetDecimalCount(text), count);
    EXPECT_EQ(GetDecimalCount(nullptr), 0);
}

TEST(IntToString, WritesDecimal)
{
    EXPECT_EQ(Utf8(IntToString(-42)), "-42");
    EXPECT_EQ(Utf8(IntToString(INT_MIN)), "-2147483648");
    EXPECT_EQ(Utf8(Int64ToString(INT64_MIN)), "-9223372036854775808");
    EXPECT_EQ(Utf8(Int64ToString(1234567890123ll)), "1234567890123");
}

TEST(ParseInt, ReadsTheLeadingNumber)
{
    int value = -1;
    EXPECT_TRUE(ParseInt(u"123abc", value));
    EXPECT_EQ(value, 123);
    EXPECT_TRUE(ParseInt(u"  -17", value));
    EXPECT_EQ(value, -17);
    EXPECT_TRUE(ParseInt(u"+8", value));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(ParseInt(u"-2147483648", value));
    EXPECT_EQ(value, INT_MIN);
    EXPECT_TRUE(ParseInt(u"2147483647", value));
    EXPECT_EQ(value, INT_MAX);
}

TEST(ParseInt, TextsWithoutANumberGiveZeroAndFalse)
{
    for (const char16_t* text : {u"", u"abc", u"-", u" ", u"2147483648", u"-2147483649"}) {
        int value = 5;
        EXPECT_FALSE(ParseInt(text, value)) << Utf8(CJovStringW(text));
        EXPECT_EQ(value, 0);
    }
    int value = 5;
    EXPECT_FALSE(ParseInt(nullptr, value));
    EXPECT_EQ(value, 0);
}

TEST(ParseUInt, ReadsUnsignedAndRefusesNegativeNumbers)
{
    unsigned value = 1;
    EXPECT_TRUE(ParseUInt(u"4294967295", value));
    EXPECT_EQ(value, 4294967295u);
    EXPECT_TRUE(ParseUInt(u" 7 apples", value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(ParseUInt(u"-1", value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(ParseUInt(u"4294967296", value));
    EXPECT_FALSE(ParseUInt(u"", value));
}

} // namespace
