#include "jovtext/JovString.h"

#include "CommaLocale.h"
#include "StringText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>

using jov::test::CommaLocale;
using jov::test::Units;
using jov_text::CJovStringA;
using jov_text::CJovStringW;

TEST(JovFormatTest, NarrowConversionsMatchPrintf)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        CJovStringA actual;
        const char* expected;
    };
    const Case cases[] = {
        {jov_text::Format("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, -42, 42, 42), "42|   42|42   |-0042|+42| 42"},
        {jov_text::Format("%.3d|%.0d|%x|%#X|%#o|%o", 7, 0, 255, 255, 8, 0), "007||ff|0XFF|010|0"},
        {jov_text::Format("%I64d|%I64u|%lld|%llu", -(std::int64_t(1) << 40), ~std::uint64_t(0),
                          std::int64_t(-1), std::uint64_t(1) << 63),
         "-1099511627776|18446744073709551615|-1|9223372036854775808"},
        {jov_text::Format("%hhd|%hd|%u|%ld|%zu", 257, 65537, 4000000000u, -5L, std::size_t(9)), "1|1|4000000000|-5|9"},
        {jov_text::Format("%f|%.2f|%.12lf|%3.1lf|%.0f|%#.0f", 1.5, 2.345, 0.1, 9.96, 2.5, 3.0),
         "1.500000|2.35|0.100000000000|10.0|2|3."},
        {jov_text::Format("%e|%.2E|%g|%g|%g|%G", 12345.678, 0.000123, 0.0001, 100000.0, 1e6, 1e-5),
         "1.234568e+04|1.23E-04|0.0001|100000|1e+06|1E-05"},
        {jov_text::Format("%g|%.3g|%#g|%g|%a", 3.14159, 2.0, 1.0, -0.0, 1.0), "3.14159|2|1.00000|-0|0x1p+0"},
        {jov_text::Format("%f|%F|%5.1f|%-8.2f|%08.2f", nan, -inf, 1.25, -1.5, -1.5), "nan|-INF|  1.2|-1.50   |-0001.50"},
        {jov_text::Format("%s|%5s|%-5s|%.2s|%s", "abc", "ab", "ab", "abc", static_cast<const char*>(nullptr)),
         "abc|   ab|ab   |ab|(null)"},
        {jov_text::Format("%ls|%S|%c|%lc|%%|%*d|%.*f", u"\u00E9", u"w", 'x', u'\u20AC', 4, 7, 1, 0.25),
         "\xC3\xA9|w|x|\xE2\x82\xAC|%|   7|0.2"},
        {jov_text::Format("%n|%q", static_cast<int*>(nullptr)), "|%q"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.actual.GetString(), c.expected);
    }
}

// Every precision up to 100 for the floating conversions, against the C
// library: "%g" probes the exponent with as many digits as it then prints.
TEST(JovFormatTest, LongPrecisionsMatchPrintf)
{
    const double values[] = {0.0,
                             1.0,
                             -0.1,
                             1.0 / 3.0,
                             9.5,
                             0.000012345678901234567,
                             123456789.123456789,
                             1e-5,
                             1e21,
                             -2.5e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min()};
    const char* formats[] = {"%.*g", "%.*G", "%#.*g", "%.*e", "%.*f", "%+30.*g"};
    char expected[2048];
    for (const char* format : formats) {
        for (double value : values) {
            for (int precision = 0; precision <= 100; ++precision) {
                std::snprintf(expected, sizeof expected, format, precision, value);
                EXPECT_STREQ(jov_text::Format(format, precision, value).GetString(), expected)
                    << format << " precision " << precision << " value " << value;
            }
        }
    }
}

TEST(JovFormatTest, WideFormatsTakeWideTexts)
{
    EXPECT_EQ(Units(jov_text::Format(u"%s %I64d", u"\u00E9", std::int64_t(1) << 40)), u"\u00E9 1099511627776");
    EXPECT_EQ(Units(jov_text::Format(u"%ls|%s|%hs|%S|%c|%C", u"a", u"\U0001F600", "\xC3\xA9", "n", u'\u20AC', 'z')),
              u"a|\U0001F600|\u00E9|n|\u20AC|z");
    EXPECT_EQ(Units(jov_text::Format(u"%-4s|%4.1s|%.12lf", u"ab", u"xyz", 1.0 / 3)), u"ab  |   x|0.333333333333");
    EXPECT_EQ(Units(jov_text::Format(u"%08x|%u", 0xBEEFu, 3u)), u"0000beef|3");
}

TEST_F(CommaLocale, FormattedNumbersKeepThePoint)
{
    EXPECT_STREQ(jov_text::Format("%.2f %g %e", 1.5, 2.25, 3.0).GetString(), "1.50 2.25 3.000000e+00");
    EXPECT_EQ(Units(jov_text::Format(u"%.1f", 0.5)), u"0.5");
}

TEST(JovFormatTest, BufferSizesFollowTheTextLength)
{
    const std::u16string thousand(1000, u'x');
    CJovStringW s;
    s.Format(u"%s", thousand.c_str());
    EXPECT_EQ(s.GetLength(), 1000);
    EXPECT_EQ(s.GetAllocLength(), 1001);

    const std::u16string fiveThousand(5000, u'y');
    s.Format(u"%s", fiveThousand.c_str());
    EXPECT_EQ(Units(s), fiveThousand);
    EXPECT_EQ(s.GetAllocLength(), 8192);

    const std::string hundredThousand(100000, 'z');
    CJovStringA narrow;
    narrow.Format("%s", hundredThousand.c_str());
    EXPECT_EQ(narrow.GetLength(), 100000);
    EXPECT_EQ(narrow.GetAllocLength(), 131072);

    // Exactly the largest size still fits; one more gives the marked stub.
    const std::string largest(131072, 'a');
    narrow.Format("%s", largest.c_str());
    EXPECT_EQ(narrow.GetLength(), 131072);

    const std::string tooLong(131073, 'b');
    narrow.Format("%s", tooLong.c_str());
    EXPECT_EQ(std::string(narrow.GetString()), "!#!" + std::string(97, 'b'));

    s.Format(u"%s", u"");
    EXPECT_EQ(s.GetString(), CJovStringW::EmptyData());
}

TEST(JovFormatTest, ArgumentsMayBeTheStringItself)
{
    CJovStringW s(u"abc");
    s.Format(u"%s-%s", s.GetString(), s.GetString());
    EXPECT_EQ(Units(s), u"abc-abc");
}
