/*
 * Checks the conversions between text and numbers, Base64, natural ordering, wide and UTF-8 text,
 * and Unicode character names. Number tests run ToString and FromString against fixed texts, then
 * feed written text back to the reader to show that the two agree. Rejected input goes through one
 * helper, which expects the same error message for every target type. Where == would hide a
 * difference, as with NaN or the sign of zero, values are compared by bits, by sign or by their
 * text. The tests share no state and can run in any order.
 */
#include "ThrownText.h"
#include "utils/StringConversion.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace hl::utils;
using hl::utils::test::ThrownText;

namespace {

// T appears only in the body, so callers must name it. ThrownText catches std::runtime_error
// alone: a text that is accepted shows up as "no exception", while an exception of another kind
// leaves the helper and fails the test.
template <class T>
void ExpectFromStringFails(const std::string& text)
{
    EXPECT_EQ(ThrownText([&] { FromString<T>(text); }), "FromString failed") << "\"" << text << "\"";
}

// Bit patterns are the way to name one particular NaN, since a literal cannot choose its sign and
// payload.
double DoubleFromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// Comparing bits tells -0.0 from 0.0, which == treats as equal.
std::uint64_t BitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

TEST(StringConversion, IntegersWriteAsPlainDecimalDigits)
{
    EXPECT_EQ(ToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToString(0), "0");
    // The character types must come out as numbers: streamed as a character, 65 would give "A".
    EXPECT_EQ(ToString(static_cast<signed char>(65)), "65");
    EXPECT_EQ(ToString(static_cast<signed char>(-128)), "-128");
    EXPECT_EQ(ToString(static_cast<unsigned char>(255)), "255");
    EXPECT_EQ(ToString(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

TEST(StringConversion, IntegersReadOnlyWholeInRangeDecimalTexts)
{
    EXPECT_EQ(FromString<int>("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(FromString<int>("007"), 7);
    // A minus sign before zero is fine for a signed type, but the unsigned reader below refuses
    // any minus sign, even in "-0".
    EXPECT_EQ(FromString<int>("-0"), 0);
    EXPECT_EQ(FromString<unsigned char>("255"), 255);
    EXPECT_EQ(FromString<signed char>("-128"), -128);
    EXPECT_EQ(FromString<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());

    // The whole text has to be used up, so spaces, a plus sign, a trailing letter, hex and
    // exponents all fail. 2147483648 and -2147483649 lie one step outside a 32-bit int and must
    // raise the error instead of wrapping.
    for (const char* text : {"", "+7", " 7", "7 ", "7a", "-", "2147483648", "-2147483649", "0x10", "1e3", "7.0"}) {
        ExpectFromStringFails<int>(text);
    }
    for (const char* text : {"-1", "-0", "4294967296", "+1"}) {
        ExpectFromStringFails<unsigned int>(text);
    }
    ExpectFromStringFails<unsigned char>("256");
    ExpectFromStringFails<signed char>("128");
    ExpectFromStringFails<signed char>("-129");
    ExpectFromStringFails<std::uint64_t>("18446744073709551616");
}

TEST(StringConversion, FloatingPointWritesShortestRoundTripText)
{
    struct Case {
        double value;
        const char* text;
    };
    // The text has just enough digits to read back as the same double. 0.1 + 0.2 is a different
    // double from 0.3, so it needs 17 digits. Exponent form appears when it is shorter: 1e21 takes
    // five characters instead of 22, while 100 stays plain.
    const Case cases[] = {
        {0.1, "0.1"},
        {100.0, "100"},
        {1e21, "1e+21"},
        {1e-5, "1e-05"},
        {-0.0, "-0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.3, "0.3"},
        {-1.5, "-1.5"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value), c.text);
    }
    // A float must be written with float precision. Widened to double first, 0.1f would need the
    // longer text 0.10000000149011612.
    EXPECT_EQ(ToString(0.1f), "0.1");
    EXPECT_EQ(ToString(16777216.0f), "16777216");
    EXPECT_EQ(ToString(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(StringConversion, NanKindsAndSignsSurviveTheRoundTrip)
{
    struct Case {
        std::uint64_t bits;
        const char* text;
    };
    // The top bit is the sign, and the highest fraction bit marks a quiet NaN. A negative quiet
    // NaN with no other fraction bits is written "-nan(ind)"; adding payload 0x123 makes it
    // "-nan". In 0xFFF4000000000000 the quiet bit is clear but the fraction is not zero, so it is
    // a signaling NaN.
    const Case cases[] = {
        {0xFFF8000000000000u, "-nan(ind)"},
        {0x7FF8000000000000u, "nan"},
        {0x7FF8000000000123u, "nan"},
        {0xFFF8000000000123u, "-nan"},
        {0x7FF0000000000001u, "nan(snan)"},
        {0xFFF4000000000000u, "-nan(snan)"},
    };
    for (const auto& c : cases) {
        const std::string text = ToString(DoubleFromBits(c.bits));
        EXPECT_EQ(text, c.text);
        const double back = FromString<double>(text);
        ASSERT_TRUE(std::isnan(back)) << text;
        // Compares texts, not bits: "nan" does not say that the payload was 0x123, so the kind and
        // sign survive but the payload need not.
        EXPECT_EQ(ToString(back), text);
    }
    EXPECT_EQ(ToString(std::numeric_limits<double>::quiet_NaN()), "nan");

    // The same kinds for float.
    EXPECT_EQ(ToString(std::bit_cast<float>(0xFFC00000u)), "-nan(ind)");
    EXPECT_EQ(ToString(std::bit_cast<float>(0x7F800001u)), "nan(snan)");
    for (const char* text : {"-nan(ind)", "nan", "-nan", "nan(snan)", "-nan(snan)"}) {
        EXPECT_EQ(ToString(FromString<float>(text)), text);
    }
}

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
TEST(StringConversion, ZeroDividedByZeroIsTheNegativeDefaultNan)
{
    // volatile keeps the compiler from working out the division itself, so the processor produces
    // the NaN. On x86 that one has its sign bit set.
    volatile double zero = 0.0;
    EXPECT_EQ(ToString(zero / zero), "-nan(ind)");
}
#endif

TEST(StringConversion, FloatingPointReadsWholeNumbersAndSpecialWords)
{
    // Digits may be missing on one side of the point, but "." alone is among the failures below.
    EXPECT_EQ(FromString<double>("1."), 1.0);
    EXPECT_EQ(FromString<double>(".5"), 0.5);
    EXPECT_EQ(FromString<double>("1E3"), 1000.0);
    EXPECT_EQ(FromString<double>("2e-3"), 0.002);
    EXPECT_EQ(FromString<double>("1e+2"), 100.0);
    EXPECT_EQ(FromString<double>("-inf"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(FromString<double>("INFINITY"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(FromString<double>("NaN")));
    // The brackets after nan may hold letters, digits and underscores. The space in "nan(a b)" and
    // the missing bracket in "nan(" make those texts fail.
    EXPECT_TRUE(std::isnan(FromString<double>("nan(abc_12)")));
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(FromString<double>("-0")));
    EXPECT_EQ(FromString<float>("0.1"), 0.1f);

    for (const char* text : {"0x10", "+1", "1e", "1e400", "-1e400", "", " 1", "1 ", ".", "-", "e5", "1e+", "inf ",
             "infin", "nan(", "nan(a b)", "nanx", "1,5", "--1"}) {
        ExpectFromStringFails<double>(text);
    }
    // 1e39 fits a double but is above the largest float, about 3.4e38, so the range check has to
    // use the target type.
    ExpectFromStringFails<float>("1e39");
}

TEST(StringConversion, EveryWrittenFloatingPointValueReadsBackExactly)
{
    // The fixed seed gives the same sequence on each run, so a failing value can be reproduced.
    std::mt19937_64 engine(12345);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = engine();
        const double value = DoubleFromBits(bits);
        // NaN is left out because its text does not carry the payload, so the bits could differ.
        if (std::isnan(value)) {
            continue;
        }
        const std::string text = ToString(value);
        ASSERT_EQ(BitsOf(FromString<double>(text)), bits) << text;
        // Small magnitudes and denormals too.
        const double small = DoubleFromBits(bits & 0x801FFFFFFFFFFFFFu);
        // The mask keeps the sign, the fraction and the lowest exponent bit. The exponent field is
        // then 0 or 1, which gives denormals and the smallest normal numbers, never a NaN. Random
        // bits alone would rarely reach this range.
        ASSERT_EQ(BitsOf(FromString<double>(ToString(small))), BitsOf(small)) << ToString(small);

        // The low 32 bits serve as a float of their own and may be a NaN even when the double is
        // not, hence the second check.
        const auto floatBits = static_cast<std::uint32_t>(bits);
        const float f = std::bit_cast<float>(floatBits);
        if (!std::isnan(f)) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(FromString<float>(ToString(f))), floatBits) << ToString(f);
        }
    }
}

TEST(StringConversion, BoolReadsWordsInAnyCaseOrAnyNumber)
{
    struct Case {
        const char* text;
        bool value;
    };
    // A text that is not a word counts as a number, true when it is not zero. NaN is the
    // exception: it differs from zero, yet reads as false.
    const Case cases[] = {
        {"TRUE", true}, {"False", false}, {"true", true}, {"2", true}, {"-2.5", true}, {"inf", true},
        {"0", false}, {"0.0", false}, {"nan", false}, {"-0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromString<bool>(c.text), c.value) << c.text;
    }
    for (const char* text : {"yes", "", "truee", " true", "t"}) {
        ExpectFromStringFails<bool>(text);
    }
}

TEST(StringConversion, Base64EncodesAndDecodesWithPadding)
{
    struct Case {
        const char* bytes;
        const char* text;
    };
    // One leftover byte gives two characters and "==", two give three characters and "=".
    const Case cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text);
        EXPECT_EQ(DecodeBase64(c.text), c.bytes);
    }

    std::string allBytes;
    for (int i = 0; i < 256; ++i) {
        allBytes += static_cast<char>(i);
    }
    const std::string encoded = EncodeBase64(allBytes);
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of four characters: 344.
    EXPECT_EQ(encoded.size(), 344u);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_EQ(DecodeBase64(encoded), allBytes);
}

TEST(StringConversion, Base64DecodingStopsAtTheFirstForeignCharacter)
{
    EXPECT_EQ(DecodeBase64("YWJj\nYWJj"), "abc");
    EXPECT_EQ(DecodeBase64("YWJj YWJj"), "abc");
    EXPECT_EQ(DecodeBase64("YWI"), "ab");   // padding not required
    // One character holds 6 bits, too few for a byte, so the fifth character adds nothing.
    EXPECT_EQ(DecodeBase64("YWJjY"), "abc"); // a lone last character gives nothing
    EXPECT_EQ(DecodeBase64("YQ==YWJj"), "a");
    EXPECT_EQ(DecodeBase64("*YWJj"), "");
}

TEST(StringConversion, NaturalCompareOrdersDigitRunsByValue)
{
    struct Case {
        std::string_view a;
        std::string_view b;
        bool fold;
        int sign;
    };
    // Digit runs usually compare as whole numbers, so "1.10" follows "1.9". A leading zero changes
    // that: "x09" is expected before "x1" although nine is more than one. Spaces are ignored, and
    // without folding capitals come first, as 'N' is 78 and 'n' is 110.
    const Case cases[] = {
        {"x9", "x10", true, -1},
        {"x10", "x9", true, 1},
        {"x09", "x1", true, -1},
        {"x1", "x09", true, 1},
        {"x012", "x012", true, 0},
        {" a", "a", true, 0},
        {"a b", "ab", true, 0},
        {"a", "B", false, 1},
        {"a", "B", true, -1},
        {"Name", "name", true, 0},
        {"Name", "name", false, -1},
        {"Task 2", "task 10", true, -1},
        {"abc", "abcd", true, -1},
        {"2 apples", "10 apples", true, -1},
        {"1.10", "1.9", true, 1},
        {"", "", true, 0},
        {"a\xE9", "aZ", true, -1}, // bytes above 127 compare as negative
        {std::string_view("x10", 2), "x1", true, 0}, // the view's end ends the text
        {std::string_view("x1\0zz", 5), "x1", true, 0},
    };
    for (const auto& c : cases) {
        const int result = NaturalCompare(c.a, c.b, c.fold);
        // Reduces the result to -1, 0 or 1, because the size of a nonzero result is not part of
        // what is checked.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << "\"" << c.a << "\" vs \"" << c.b << "\"";
    }
}

TEST(StringConversion, ToWideConvertsUtf8AndReplacesBrokenSequences)
{
    EXPECT_EQ(ToWide(""), L"");
    EXPECT_EQ(ToWide("abc"), L"abc");
    EXPECT_EQ(ToWide("\xC3\xA9t\xC3\xA9"), L"\u00E9t\u00E9");
    // The literal is split because 'b' is a hex digit and would otherwise become part of the \xFF
    // escape.
    EXPECT_EQ(ToWide("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(ToWide("a\xC3"), L"a\uFFFD");
    EXPECT_EQ(ToWide(std::string_view("ab\0cd", 5)), L"ab");

    const std::wstring emoji = ToWide("\xF0\x9F\x98\x80");
    // With a two-byte wchar_t, a character above 0xFFFF takes a surrogate pair. 0x1F600 - 0x10000
    // is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
    if constexpr (sizeof(wchar_t) == 2) {
        ASSERT_EQ(emoji.size(), 2u);
        EXPECT_EQ(static_cast<unsigned>(emoji[0]), 0xD83Du);
        EXPECT_EQ(static_cast<unsigned>(emoji[1]), 0xDE00u);
    } else {
        ASSERT_EQ(emoji.size(), 1u);
        EXPECT_EQ(static_cast<unsigned>(emoji[0]), 0x1F600u);
    }
}

TEST(StringConversion, ToUtf8DecodesTheCodePage)
{
    EXPECT_EQ(ToUtf8(""), "");
    EXPECT_EQ(ToUtf8("plain text 123"), "plain text 123");

    // The expected bytes depend on the default converter of the machine. ucnv_compareNames ignores
    // case and punctuation, so "utf8" matches too. Under other code pages 0xFF may be a real
    // character, so the rest is skipped.
    const std::string name = ucnv_getDefaultName();
    const bool utf8 = ucnv_compareNames(name.c_str(), "UTF-8") == 0;
    const bool ascii = ucnv_compareNames(name.c_str(), "US-ASCII") == 0;
    if (!utf8 && !ascii) {
        GTEST_SKIP() << "default code page " << name;
    }
    EXPECT_EQ(ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    if (utf8) {
        EXPECT_EQ(ToUtf8("\xC3\xA9"), "\xC3\xA9");
    }
}

TEST(StringConversion, CharacterNamesComeFromTheUnicodeDatabase)
{
    EXPECT_EQ(GetCharacterName(0x41), "LATIN CAPITAL LETTER A");
    EXPECT_EQ(GetCharacterName(0x2300), "DIAMETER SIGN");
    EXPECT_EQ(GetCharacterName(0x1F600), "GRINNING FACE");
    // Code points run from 0 to 0x10FFFF; a value on either side gives an empty name, not an
    // error.
    EXPECT_EQ(GetCharacterName(-1), "");
    EXPECT_EQ(GetCharacterName(0x110000), "");
}
