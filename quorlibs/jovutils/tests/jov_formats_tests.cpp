#include "formats/jov_formats.h"

#include "CommaLocale.h"
#include "jov_check_log.h"
#include "jovtext/jov_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace jf = jov::formats;

using jov::test::CommaLocale;
using jov::test::Utf8;

namespace {

struct FeetCase {
    double feet;
    int precision;
    const char* expected;
};

TEST(FormatFeetAndInches, WritesFeetInchesAndReducedFractions)
{
    const FeetCase cases[] = {
        {5.5, 0, "5'6\""},
        {-0.5, 0, "-0'6\""},
        {3.5 / 12, 0, "0'4\""},          // odd 3 rounds up on the tie
        {2.5 / 12, 0, "0'2\""},          // even 2 stays
        {2.6 / 12, 0, "0'3\""},
        {3.5 / 12, 1, "0'3\"1/2"},       // 4/8 halved twice
        {11.99 / 12, 1, "1'0\""},        // 8/8 adds an inch, 12 inches a foot
        {(12 + 3.0 / 16) / 12, 2, "1'0\"3/16"},
        {(12 + 3.0 / 16) / 12, 1, "1'0\"1/4"}, // 1.5/8 rounds half to even: 2/8
        {1.0 / 256 / 12, 6, "0'0\"1/256"},
        {1.0 / 256 / 12, -1, "0'0\"1/256"},
        {1.0 / 128 / 12, 5, "0'0\"1/128"},
        {0.0, 3, "0'0\""},
        {-0.001 / 12, 0, "-0'0\""},      // the sign stays when all rounds to zero
        {100.0, 0, "100'0\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(jf::FormatFeetAndInches(c.feet, c.precision)), c.expected)
            << c.feet << " ft, precision " << c.precision;
}

TEST(FormatFeetAndInches, LengthsBeyondTheTextGiveHashes)
{
    const int before = CountLogLines(" ; DBGCHK length too large ");
    EXPECT_EQ(Utf8(jf::FormatFeetAndInches(1e20, 0)), "#####");
    EXPECT_EQ(Utf8(jf::FormatFeetAndInches(-1e20, 2)), "#####");
    EXPECT_EQ(Utf8(jf::FormatFeetAndInches(INFINITY, 2)), "#####");
    if (before >= 0)
        EXPECT_EQ(CountLogLines(" ; DBGCHK length too large "), before + 3);
    // The last length below 2^63 inches still has its text.
    EXPECT_EQ(Utf8(jf::FormatFeetAndInches(0x1p63 / 12 * (1 - 0x1p-52), 0)), "768614336404564480'0\"");
}

TEST(FormatFeetAndInches, NaNGivesAnEmptyText)
{
    EXPECT_TRUE(jf::FormatFeetAndInches(std::numeric_limits<double>::quiet_NaN(), 2).IsEmpty());
}

struct DoubleCase {
    double value;
    const char* expected;
};

TEST(FormatDouble, SpecialValuesAndSixSignificantDigits)
{
    const DoubleCase cases[] = {
        {DBL_MAX, "INF"},   {DBL_MIN, "-INF"},         {-DBL_MAX, "-1.79769e+308"},
        {0.1, "0.1"},       {100.0, "100"},            {1234567.0, "1.23457e+06"},
        {1e-5, "1e-05"},    {-2.5, "-2.5"},            {0.0, "0"},
        {INFINITY, "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(jf::FormatDouble(c.value)), c.expected) << c.value;
    EXPECT_EQ(Utf8(jf::FormatDouble(std::numeric_limits<double>::quiet_NaN())), "NaN");
}

struct PrecisionCase {
    double value;
    int precision;
    const char* expected;
};

TEST(FormatDouble, WithPrecisionKeepsExponentsElseTrimsFixedText)
{
    const PrecisionCase cases[] = {
        {0.00001234, 6, "1.234e-05"}, {0.0001234, 6, "0.000123"}, {12.5, 6, "12.5"},
        {3.0, 6, "3"},                {100.0, 6, "100"},          {-0.25, 1, "-0.2"},
        {DBL_MAX, 6, "INF"},          {DBL_MIN, 6, "-INF"},       {1234.5678, 2, "1234.57"},
        // Without decimals only zeros behind a point go: 100 stays 100.
        {100.0, 0, "100"},            {2500.4, 0, "2500"},        {0.0, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(jf::FormatDouble(c.value, c.precision)), c.expected) << c.value << ", " << c.precision;
    EXPECT_EQ(Utf8(jf::FormatDouble(std::numeric_limits<double>::quiet_NaN(), 6)), "NaN");
}

TEST(ParseDouble, ReadsSpecialTextsAndNumbers)
{
    EXPECT_TRUE(std::isnan(jf::ParseDouble(u" NaN ")));
    EXPECT_EQ(jf::ParseDouble(u"INF"), DBL_MAX);
    EXPECT_EQ(jf::ParseDouble(u"\t-INF\n"), DBL_MIN);
    EXPECT_EQ(jf::ParseDouble(u""), 0.0);
    EXPECT_EQ(jf::ParseDouble(nullptr), 0.0);
    EXPECT_EQ(jf::ParseDouble(u"12.5"), 12.5);
    EXPECT_EQ(jf::ParseDouble(u"  -1.5e3xyz"), -1500.0);
    EXPECT_EQ(jf::ParseDouble(u"+7"), 7.0);
    EXPECT_EQ(jf::ParseDouble(u"0x10"), 16.0);
    EXPECT_EQ(jf::ParseDouble(u"-0x1.8p1"), -3.0);
    EXPECT_EQ(jf::ParseDouble(u".5"), 0.5);
    EXPECT_EQ(jf::ParseDouble(u"- 5"), 0.0);
    EXPECT_EQ(jf::ParseDouble(u"abc"), 0.0);
    EXPECT_EQ(jf::ParseDouble(u"1e999"), HUGE_VAL);
    EXPECT_EQ(jf::ParseDouble(u"-1e999"), -HUGE_VAL);
    EXPECT_EQ(jf::ParseDouble(u"1e-999"), 0.0);
    // The special texts are case-sensitive; others go to the number reader.
    EXPECT_TRUE(std::isnan(jf::ParseDouble(u"nan")));
    EXPECT_EQ(jf::ParseDouble(u"inf"), INFINITY);
    EXPECT_EQ(jf::ParseDouble(u"Infinity"), INFINITY);
}

TEST(ParseDouble, RoundTripsFormattedValues)
{
    for (double v : {0.1, -2.5, 1e-5, 1234567.0, DBL_MAX, DBL_MIN, 3.0})
        EXPECT_EQ(jf::ParseDouble(jf::FormatDouble(v, 6)), jf::ParseDouble(jf::FormatDouble(v))) << v;
    EXPECT_EQ(jf::ParseDouble(jf::FormatDouble(DBL_MAX)), DBL_MAX);
    EXPECT_EQ(jf::ParseDouble(jf::FormatDouble(DBL_MIN)), DBL_MIN);
}

TEST_F(CommaLocale, NumberTextsKeepThePoint)
{
    EXPECT_EQ(Utf8(jf::FormatDouble(12.5)), "12.5");
    EXPECT_EQ(Utf8(jf::FormatDouble(12.5, 6)), "12.5");
    EXPECT_EQ(jf::ParseDouble(u"12.5"), 12.5);
    EXPECT_EQ(jf::ParseDouble(u"12,5"), 12.0);
    EXPECT_EQ(Utf8(jov_text::DoubleToString(12.5)), "12.5");
    EXPECT_EQ(Utf8(jov_text::DoubleToString(12.5, 2)), "12.50");
    EXPECT_EQ(Utf8(jf::FormatFeetAndInches(1.0, 0)), "1'0\"");
}

TEST(IsIntegerText, DigitsWithAnOptionalLeadingMinus)
{
    EXPECT_TRUE(jf::IsIntegerText(u"0"));
    EXPECT_TRUE(jf::IsIntegerText(u"-123"));
    EXPECT_TRUE(jf::IsIntegerText(std::u16string(40, u'9').c_str()));
    EXPECT_FALSE(jf::IsIntegerText(std::u16string(41, u'9').c_str()));
    EXPECT_FALSE(jf::IsIntegerText(u""));
    EXPECT_FALSE(jf::IsIntegerText(nullptr));
    EXPECT_FALSE(jf::IsIntegerText(u"12-3"));
    EXPECT_FALSE(jf::IsIntegerText(u"+12"));
    EXPECT_FALSE(jf::IsIntegerText(u"1.0"));
    EXPECT_FALSE(jf::IsIntegerText(u" 12"));
    EXPECT_FALSE(jf::IsIntegerText(u"-"));
}

TEST(TrimTrailing, RemovesTheLongestTailOfTheSet)
{
    jov_text::CJovStringW text(u"12.500");
    jf::TrimTrailing(text, u"0");
    EXPECT_EQ(Utf8(text), "12.5");
    jf::TrimTrailing(text, u"5.");
    EXPECT_EQ(Utf8(text), "12");
    jf::TrimTrailing(text, u"21");
    EXPECT_TRUE(text.IsEmpty());
    jov_text::CJovStringW shared(u"a00");
    jov_text::CJovStringW copy = shared;
    jf::TrimTrailing(copy, u"0");
    EXPECT_EQ(Utf8(copy), "a");
    EXPECT_EQ(Utf8(shared), "a00");
}

TEST(UInt64ToString, WritesTheWholeRange)
{
    EXPECT_EQ(Utf8(jov_text::UInt64ToString(0)), "0");
    EXPECT_EQ(Utf8(jov_text::UInt64ToString(18446744073709551615ull)), "18446744073709551615");
}

} // namespace
