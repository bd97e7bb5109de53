/*
 * Checks the unit conversion and text functions against fixed tables, addressing units by integer
 * code. Each conversion family is tried with known codes, codes that pass the value through, and
 * the two special inputs DBL_MAX and NaN. DBL_MAX acts as the "no value" marker: conversions hand
 * it on unchanged and the text functions turn it into an empty string. The last test ties the
 * codes to their words and to the not-set constants of the coordinate-system lists, so codes,
 * words and counts have to change together.
 */
#include "ieUtils/IECsUnits.h"
#include "ieUtils/IEUtils.h"
#include "ieUtils/IEUnitCodes.h"

#include "formats/jov_formats.h"
#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using namespace jov::ie;

// NaN compares unequal even to itself, so an expected NaN is tested with std::isnan and never with
// EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The temporary UTF-8 string lives until the end of the return expression, so its buffer is still
// valid while std::string copies it.
std::string Utf8Text(const jov_text::CJovStringW& text)
{
    return std::string(jov_text::CJovStringUtf8(text).GetString());
}

TEST(UnitConversionTest, Lengths)
{
    // Codes 1 and 3 use 39.37/12 feet per meter and code 2 uses 1/0.3048, which differ from the
    // sixth decimal on. Codes outside the list (27, 99, -1) return the input unchanged. NaN
    // becomes DBL_MAX in this direction.
    const struct {
        double meters;
        int code;
        double expected;
    } fromMeters[] = {
        {1.0, 0, 1.0},  {1.0, 1, 3.2808333333333333}, {1.0, 2, 3.280839895013123}, {1.0, 3, 3.2808333333333333},
        {1.0, 27, 1.0}, {1.0, 99, 1.0}, {1.0, -1, 1.0}, {2.0, 10, 2000.0}, {1.0, 26, 3.2407790389471053e-17},
        {DBL_MAX, 1, DBL_MAX}, {kNaN, 2, DBL_MAX},
    };
    // The comparison is exact, so even a reordered multiplication that changes the last bit of a
    // result fails here.
    for (const auto& c : fromMeters)
        EXPECT_EQ(ConvertLengthFromMeters(c.meters, c.code), c.expected) << c.code;

    const struct {
        double value;
        int code;
        double expected;
    } toMeters[] = {
        {1.0, 14, 2.54e-5}, {1.0, 13, 2.54e-8}, {1.0, 1, 0.3048006096012192}, {1.0, 24, 149597870691.0},
        {1.0, 27, 1.0},     {1.0, 99, 1.0},     {DBL_MAX, 1, DBL_MAX},
    };
    for (const auto& c : toMeters)
        EXPECT_EQ(ConvertLengthToMeters(c.value, c.code), c.expected) << c.code;
    // Unlike the conversion from meters, this direction keeps NaN as NaN.
    EXPECT_TRUE(std::isnan(ConvertLengthToMeters(kNaN, 2)));
}

TEST(UnitConversionTest, Volumes)
{
    // Volume factors are the cubes of the length factors: 3.2808333 cubed is 35.31445 for code 3,
    // and 3.2808399 cubed is 35.31467 for code 4.
    EXPECT_EQ(ConvertVolumeFromCubicMeters(1.0, 3), 35.31445483391204);
    EXPECT_EQ(ConvertVolumeFromCubicMeters(1.0, 4), 35.314666721488585);
    EXPECT_EQ(ConvertVolumeFromCubicMeters(1.0, 12), 1e-9);
    EXPECT_EQ(ConvertVolumeFromCubicMeters(1.0, 27), 1.0);
    EXPECT_EQ(ConvertVolumeFromCubicMeters(kNaN, 1), DBL_MAX);
    // An edge of 0.0254 m cubed gives 1.6387064e-5 cubic meters.
    EXPECT_EQ(ConvertVolumeToCubicMeters(1.0, 8), 1.6387064e-5);
    EXPECT_EQ(ConvertVolumeToCubicMeters(1.0, 26), 2.9379996273776676e49);
    EXPECT_EQ(ConvertVolumeToCubicMeters(1.0, 0), 1.0);
    EXPECT_EQ(ConvertVolumeToCubicMeters(DBL_MAX, 3), DBL_MAX);
    EXPECT_TRUE(std::isnan(ConvertVolumeToCubicMeters(kNaN, 3)));
}

TEST(UnitConversionTest, AnglesToDegrees)
{
    // Full turns are folded away, so 400 in code 1 gives 0. Code 4 packs minutes into the
    // decimals: 10.3 is 10 degrees 30 minutes, hence 10.5. Code 5 divides by 3600, so 7200 gives
    // 2. Codes 3, 6 and 42 return 45 as it came in.
    const struct {
        double value;
        int code;
        double expected;
    } cases[] = {
        {-std::numbers::pi / 2, 0, -90.0}, {400.0, 1, 0.0},   {100.0, 1, 90.0},  {1600.0, 2, 90.0},
        {7200.0, 5, 2.0},                   {36000.0, 5, 10.0}, {45.0, 3, 45.0},   {45.0, 6, 45.0},
        {45.0, 42, 45.0},                   {10.3, 4, 10.5},   {DBL_MAX, 0, DBL_MAX},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ConvertAngleToDegrees(c.value, c.code), c.expected, 1e-12) << c.value << " " << c.code;
    EXPECT_TRUE(std::isnan(ConvertAngleToDegrees(kNaN, 0)));
    // Radians fold keeping the sign.
    EXPECT_NEAR(ConvertAngleToDegrees(-3 * std::numbers::pi, 0), -180.0, 1e-9);
}

TEST(UnitConversionTest, AnglesFromDegrees)
{
    // The unit code comes first here, while ConvertAngleToDegrees takes it after the value.
    EXPECT_EQ(ConvertAngleFromDegrees(3, 45.0, 4), 45.0);
    EXPECT_EQ(ConvertAngleFromDegrees(6, 45.0, 4), 45.0);
    EXPECT_NEAR(ConvertAngleFromDegrees(0, 90.0, 0), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(ConvertAngleFromDegrees(1, 90.0, 0), 100.0, 1e-12);
    EXPECT_NEAR(ConvertAngleFromDegrees(2, 90.0, 0), 1600.0, 1e-9);
    // This is the reverse of the packed form: half a degree is 30 minutes, so 10.5 becomes 10.3.
    EXPECT_NEAR(ConvertAngleFromDegrees(4, 10.5, 4), 10.3, 1e-12);
    EXPECT_EQ(ConvertAngleFromDegrees(5, 2.0, 0), 7200.0);
    // DBL_MAX has to come back untouched; scaling it by 400/360 would overflow to infinity.
    EXPECT_EQ(ConvertAngleFromDegrees(1, DBL_MAX, 4), DBL_MAX);
    EXPECT_TRUE(std::isnan(ConvertAngleFromDegrees(4, kNaN, 4)));
    // Round trips through every unit.
    for (int code = 0; code <= 6; ++code)
        EXPECT_NEAR(ConvertAngleToDegrees(ConvertAngleFromDegrees(code, 123.25, 6), code), 123.25, 1e-9) << code;
}

TEST(UnitConversionTest, UnknownTemperatureAndPressureCodesAreReported)
{
    // 20 * 9 / 5 + 32 = 68.
    EXPECT_DOUBLE_EQ(ConvertTemperatureFromCelsius(20.0, 0), 68.0);
    EXPECT_EQ(ConvertTemperatureFromCelsius(20.0, 1), 20.0);
    // The log may already hold matching lines from earlier calls, so only the increase is checked.
    // The search text contains a file name and a number and has to match what the log really
    // carries.
    int before = CountLogLines("IEUtils.cpp:1238");
    // An unknown code is not an error for the caller: the value comes back unconverted and one log
    // line is added.
    EXPECT_EQ(ConvertTemperatureFromCelsius(20.0, 4), 20.0);
    EXPECT_EQ(CountLogLines("IEUtils.cpp:1238"), before + 1);

    EXPECT_EQ(ConvertPressureFromMbar(1013.25, 1), 1013.25);
    EXPECT_EQ(ConvertPressureFromMbar(1013.25, 3), 1013.25);
    // 1013.25 mbar is one standard atmosphere, 760 mm or about 29.92 inches of mercury. The
    // expected values are rounded, hence the wide tolerance.
    EXPECT_NEAR(ConvertPressureFromMbar(1013.25, 0), 760.0, 0.01);
    EXPECT_NEAR(ConvertPressureFromMbar(1013.25, 2), 29.92, 0.01);
    before = CountLogLines("IEUtils.cpp:1257");
    EXPECT_EQ(ConvertPressureFromMbar(1013.25, 4), 1013.25);
    EXPECT_EQ(CountLogLines("IEUtils.cpp:1257"), before + 1);
}

TEST(UnitConversionTest, Scales)
{
    // Both directions start from the same value, so this is not a round trip: for code 1, 0.00001
    // gives 10 when multiplied by a million and 1e-11 when divided by it. Code 3 is a reciprocal
    // both ways, 4 to 0.25, and zero yields DBL_MAX instead of a division by zero.
    const struct {
        double value;
        int code;
        double to;
        double from;
    } cases[] = {
        {0.00001, 1, 10.0, 1e-11}, {2e-9, 2, 2.0, 2e-18}, {4.0, 3, 0.25, 0.25},       {0.0, 3, DBL_MAX, DBL_MAX},
        {0.5, 0, 0.5, 0.5},        {0.5, 4, 0.5, 0.5},    {DBL_MAX, 3, DBL_MAX, DBL_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ConvertScaleToUnit(c.value, c.code), c.to) << c.value << " " << c.code;
        EXPECT_DOUBLE_EQ(ConvertScaleFromUnit(c.value, c.code), c.from) << c.value << " " << c.code;
    }
    EXPECT_TRUE(std::isnan(ConvertScaleToUnit(kNaN, 3)));
    EXPECT_TRUE(std::isnan(ConvertScaleFromUnit(kNaN, 1)));
}

TEST(UnitConversionTest, Texts)
{
    // The old content shows that formatting replaces the text and does not append to it.
    jov_text::CJovStringW text(u"old");
    FormatLength(text, 0, 1.23456, 3, false);
    EXPECT_EQ(Utf8Text(text), "1.235");
    FormatLength(text, 1, 1.0, 1, false);
    EXPECT_EQ(Utf8Text(text), "3.3");
    // The text still holds "3.3" here, so the empty result proves that a missing value clears it.
    FormatLength(text, 0, DBL_MAX, 3, false);
    EXPECT_TRUE(text.IsEmpty());
    FormatLength(text, 0, kNaN, 3, false);
    EXPECT_TRUE(text.IsEmpty());
    // Feet and inches only for the two feet-and-inches units.
    FormatLength(text, 2, 0.3048, 2, true);
    EXPECT_EQ(Utf8Text(text), "1.00");
    // 0.4572 m is 1.5 feet. The expected text comes from the shared formatter, so this checks that
    // the call is forwarded and not how the formatter lays out its text.
    FormatLength(text, 4, 0.3048 * 1.5, 0, true);
    EXPECT_EQ(Utf8Text(text), Utf8Text(jov::formats::FormatFeetAndInches(1.5, 0)));
    EXPECT_NE(Utf8Text(text), "1.5");

    FormatAngle(text, 3, 45.0, 2);
    EXPECT_EQ(Utf8Text(text), "45.00");
    FormatAngle(text, 1, 90.0, 4);
    EXPECT_EQ(Utf8Text(text), "100.0000");
    FormatAngle(text, 4, 10.5, 4);
    EXPECT_EQ(Utf8Text(text), "10.3000");
    FormatAngle(text, 0, DBL_MAX, 4);
    EXPECT_TRUE(text.IsEmpty());

    // 2.5 lies exactly halfway and "2" is expected, so rounding halves up would fail here.
    FormatVolume(text, 0, 2.5, 0);
    EXPECT_EQ(Utf8Text(text), "2");
    FormatVolume(text, 10, 1.0, 1);
    EXPECT_EQ(Utf8Text(text), "1000000000.0");
    FormatVolume(text, 0, kNaN, 2);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(UnitConversionTest, UnitWords)
{
    // A missing word is a null pointer, from which std::u16string must not be built, so it is
    // mapped to a visible marker first.
    const auto word = [](const char16_t* text) { return text ? std::u16string(text) : std::u16string(u"<none>"); };
    EXPECT_EQ(word(LinearUnitWord(0)), u"meters");
    EXPECT_EQ(word(LinearUnitWord(4)), u"int_feet_inches");
    EXPECT_EQ(word(LinearUnitWord(14)), u"mils");
    EXPECT_EQ(word(LinearUnitWord(26)), u"parsecs");
    EXPECT_EQ(word(LinearUnitWord(LINEAR_NOT_SET)), u"<none>");
    EXPECT_EQ(word(LinearUnitWord(-1)), u"<none>");
    EXPECT_EQ(word(VolumeUnitWord(12)), u"cubic_kilometers");
    // The volume list has gaps: 13 and 14 have no word although 16 does, so a null word does not
    // mean the end of the list.
    EXPECT_EQ(word(VolumeUnitWord(13)), u"<none>");
    EXPECT_EQ(word(VolumeUnitWord(14)), u"<none>");
    EXPECT_EQ(word(VolumeUnitWord(16)), u"cubic_us_yards");
    EXPECT_EQ(word(VolumeUnitWord(17)), u"<none>");
    EXPECT_EQ(word(AngleUnitWord(4)), u"dddmmsss");
    EXPECT_EQ(word(AngleUnitWord(ANGLE_NOT_SET)), u"<none>");
    EXPECT_EQ(word(ScaleUnitWord(3)), u"denominator");
    EXPECT_EQ(word(ScaleUnitWord(SCALE_NOT_SET)), u"<none>");
    EXPECT_EQ(word(TemperatureUnitWord(1)), u"celsius");
    EXPECT_EQ(word(TemperatureUnitWord(TEMPERATURE_NOT_SET)), u"<none>");
    EXPECT_EQ(word(PressureUnitWord(3)), u"mbar");
    EXPECT_EQ(word(PressureUnitWord(4)), u"<none>");

    // Coordinate-system parts use the same lists; each not-set code is the
    // count of its list.
    EXPECT_EQ(cs_utils::DistanceUnitsNotSet, 27);
    EXPECT_EQ(cs_utils::AngleUnitsNotSet, 6);
    EXPECT_EQ(cs_utils::ScaleUnitsNotSet, 4);
    // Codes start at 0, so the last word sits at the count minus one: 6 angle units end with
    // arcsec at 5. An entry added to only one of the two sides shows up here.
    EXPECT_EQ(word(LinearUnitWord(cs_utils::DistanceUnitsNotSet - 1)), u"parsecs");
    EXPECT_EQ(word(AngleUnitWord(cs_utils::AngleUnitsNotSet - 1)), u"arcsec");
    EXPECT_EQ(word(ScaleUnitWord(cs_utils::ScaleUnitsNotSet - 1)), u"denominator");
}

} // namespace
