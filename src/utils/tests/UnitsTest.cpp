/*
 * Checks the unit table, the parsing of unit names, conversion factors, the choice of a handier
 * unit for display, and spreadsheet-style column letters. Conversions come in two forms: between
 * two table units of one dimension, and between named units by way of a pivot unit and a
 * material's own entries, which can link volume to mass or define units the table does not have.
 * Names are brought to a common spelling before they are looked up. Computed factors are compared
 * with a tolerance, and exact comparison is kept for values that must come out unrounded.
 */
#include "utils/Numeric.h"
#include "utils/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace hl::utils;

namespace {

// Factors are products of doubles: compare with the program's tolerance.
::testing::AssertionResult Near(double actual, double expected)
{
    if (AreEqual(actual, expected, 1e-12, 1e-15)) {
        return ::testing::AssertionSuccess();
    }
    // Puts both numbers into the failure text; a plain bool under EXPECT_TRUE would lose them.
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

} // namespace

TEST(Units, TableFactorsFollowTheirDefinitions)
{
    struct Case {
        Unit unit;
        UnitDimension dimension;
        UnitSystem system;
        const char* symbol;
        double factor;
    };
    // Factors lead to the meter, its square and cube, and the kilogram: an are is 100 square
    // meters, a metric ton 1000 kilograms. Areas and volumes follow from the lengths, so a square
    // mile is 1609.344 squared.
    const Case cases[] = {
        {Unit::Millimeter, UnitDimension::Length, UnitSystem::Metric, "mm", 0.001},
        {Unit::Are, UnitDimension::Area, UnitSystem::Metric, "a", 100},
        {Unit::Hectare, UnitDimension::Area, UnitSystem::Metric, "ha", 1e4},
        {Unit::CubicKilometer, UnitDimension::Volume, UnitSystem::Metric, "km3", 1e9},
        {Unit::MetricTon, UnitDimension::Mass, UnitSystem::Metric, "t", 1000},
        {Unit::Foot, UnitDimension::Length, UnitSystem::Customary, "ft", 0.3048},
        {Unit::Mile, UnitDimension::Length, UnitSystem::Customary, "mi", 1609.344},
        {Unit::SquareMile, UnitDimension::Area, UnitSystem::Customary, "mi2", 2589988.110336},
        {Unit::CubicYard, UnitDimension::Volume, UnitSystem::Customary, "yd3", 0.764554857984},
        {Unit::CubicMile, UnitDimension::Volume, UnitSystem::Customary, "mi3", 4168181825.440579584},
        {Unit::LongTon, UnitDimension::Mass, UnitSystem::Customary, "ton", 1016.0469088},
        {Unit::UsSurveyFoot, UnitDimension::Length, UnitSystem::Customary, "usft", 1200.0 / 3937.0},
        {Unit::SquareUsSurveyFoot, UnitDimension::Area, UnitSystem::Customary, "usft2", 0.092903411613275},
        {Unit::CubicUsSurveyFoot, UnitDimension::Volume, UnitSystem::Customary, "usft3", 0.028317016493759},
        {Unit::ShortTon, UnitDimension::Mass, UnitSystem::Customary, "tn", 907.18474},
    };
    for (const Case& c : cases) {
        const UnitInfo info = GetUnitInfo(c.unit);
        EXPECT_EQ(info.dimension, c.dimension) << c.symbol;
        EXPECT_EQ(info.system, c.system) << c.symbol;
        EXPECT_STREQ(info.symbol, c.symbol);
        EXPECT_TRUE(Near(info.factor, c.factor)) << c.symbol;
    }
    // The foot is the product of its definition, not a written 0.3048.
    EXPECT_EQ(GetUnitInfo(Unit::Foot).factor, 0.001 * 25.4 * 12);

    // Valid units are 0 to 33, so 34 is the first value past the end. Such values get a
    // harmless-looking length entry with factor 1; of the four fields checked here, the empty
    // symbol is what gives them away.
    for (const Unit outside : {Unit::Invalid, static_cast<Unit>(34), static_cast<Unit>(-7)}) {
        const UnitInfo info = GetUnitInfo(outside);
        EXPECT_EQ(info.dimension, UnitDimension::Length);
        EXPECT_EQ(info.factor, 1.0);
        EXPECT_EQ(info.system, UnitSystem::Metric);
        EXPECT_STREQ(info.symbol, "");
    }
}

TEST(Units, ParsesTypedAndStoredNames)
{
    struct Case {
        const char* text;
        Unit unit;
    };
    // Case does not matter, and the three tons are told apart by name: "T" is metric, "Ton" the
    // long ton, "US ton" and "tn" the short ton.
    const Case cases[] = {
        {"M\xC2\xB2", Unit::SquareMeter}, // M²
        {"m^2", Unit::SquareMeter},
        {"m2", Unit::SquareMeter},
        {"yd\xC2\xB3", Unit::CubicYard}, // yd³
        {"US ton", Unit::ShortTon},
        {"tn", Unit::ShortTon},
        {"Ton", Unit::LongTon},
        {"T", Unit::MetricTon},
        {"US ft", Unit::UsSurveyFoot},
        {"ft^3", Unit::CubicFoot},
        {"", Unit::Invalid},
        {"sq ft", Unit::Invalid},
        {"m\xC2", Unit::Meter},  // a cut-off UTF-8 sequence is dropped
        {"\xC3\xA9m", Unit::Meter}, // so is any other non-ASCII byte
        {"bucket", Unit::Invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseUnit(c.text), c.unit) << c.text;
    }
    // Normalizing lowers the case and drops spaces but does not turn "sq" into a power, so "sqft"
    // matches no unit and parses as Invalid above.
    EXPECT_EQ(NormalizeUnitName("sq ft"), "sqft");
    EXPECT_EQ(NormalizeUnitName("US ton"), "uston");

    const auto names = GetUnitNames();
    // The loop shows that the 34 units have distinct symbols, all of them keys here, so one of the
    // 35 names is an additional spelling.
    EXPECT_EQ(names.size(), 35u);
    for (int i = 0; i < 34; ++i) {
        const Unit unit = static_cast<Unit>(i);
        EXPECT_EQ(ParseUnit(GetUnitInfo(unit).symbol), unit) << i;
        EXPECT_EQ(names.at(GetUnitInfo(unit).symbol), unit);
    }
}

TEST(Units, ConversionBetweenUnits)
{
    // The factor multiplies a value in the first unit to give the second: 1 meter is 1 / 0.3048,
    // about 3.28 feet.
    EXPECT_TRUE(Near(*GetConversionFactor(Unit::Meter, Unit::Foot), 1 / 0.3048));
    EXPECT_EQ(*GetConversionFactor(Unit::Foot, Unit::Foot), 1.0);
    EXPECT_TRUE(Near(*GetConversionFactor(Unit::Hectare, Unit::Are), 100));
    EXPECT_FALSE(GetConversionFactor(Unit::Meter, Unit::SquareMeter).has_value());
    EXPECT_FALSE(GetConversionFactor(Unit::Invalid, Unit::Meter).has_value());
    // Invalid has no factor even to itself, so equal units alone do not guarantee a result.
    EXPECT_FALSE(GetConversionFactor(Unit::Invalid, Unit::Invalid).has_value());
    EXPECT_FALSE(GetConversionFactor(static_cast<Unit>(99), Unit::Millimeter).has_value());
}

TEST(Units, ConversionThroughAMaterialsEntries)
{
    // The entry says that one m3 weighs 1.8 of the pivot unit, here t. A cubic yard is
    // 0.764554857984 m3, times 1.8 about 1.3762 t. The opposite direction divides by the same
    // entry.
    const ConversionEntries density{{"m3", 1.8}};
    EXPECT_TRUE(Near(*GetConversionFactor("yd3", "t", "t", density), 0.764554857984 * 1.8));
    EXPECT_NEAR(*GetConversionFactor("yd3", "t", "t", density), 1.3762, 1e-4);
    EXPECT_TRUE(Near(*GetConversionFactor("t", "m3", "t", density), 1 / 1.8));
    // A from-unit of the pivot's dimension is found only through an entry of that dimension.
    EXPECT_FALSE(GetConversionFactor("kg", "m3", "t", density).has_value());
    // The kg entry supplies the way to the pivot: 0.001 t per kg, divided by 1.8 t per m3.
    EXPECT_TRUE(Near(*GetConversionFactor("kg", "m3", "t", {{"m3", 1.8}, {"kg", 0.001}}), 0.001 / 1.8));
    EXPECT_TRUE(Near(*GetConversionFactor("ft", "m", "t", {}), 0.3048)); // the unit table alone
    EXPECT_FALSE(GetConversionFactor("m2", "t", "t", density).has_value()); // no area entry
    EXPECT_FALSE(GetConversionFactor("bucket", "t", "t", density).has_value());
    // The unit table has no bucket, so the entry is found by its name, whatever the case: 2.7 t /
    // 1.8 t per m3 is 1.5 m3.
    EXPECT_TRUE(Near(*GetConversionFactor("Bucket", "m3", "t", {{"bucket", 2.7}, {"m3", 1.8}}), 1.5));
}

TEST(Units, ConversionTableKeepsTheFirstEntryOfEachDimension)
{
    // "M3" and "m3" become one name, and the first value, 2.0, stays. The bucket has no known
    // dimension, so it competes with neither.
    const ConversionTable table = MakeConversionTable({{"M3", 2.0}, {"m3", 1.8}, {"bucket", 0.5}});
    EXPECT_EQ(table, (ConversionTable{{"m3", 2.0}, {"bucket", 0.5}}));

    // Unknown names are all kept; a later unknown spelling replaces an earlier one.
    const ConversionTable unknown = MakeConversionTable({{"Load", 3.0}, {"load", 4.0}, {"ft3", 0.05}, {"yd3", 1.4}});
    // ft3 and yd3 are both volumes, so the later yd3 is dropped even though its name differs.
    EXPECT_EQ(unknown, (ConversionTable{{"load", 4.0}, {"ft3", 0.05}}));
}

TEST(Units, UnitFactorsAndTheirStoredFlag)
{
    // The search uses the table it is given: with no entries even kg to t finds nothing, though
    // both are masses. A unit asked for in terms of itself still gives 1.
    EXPECT_FALSE(FindUnitFactor("kg", "t", {}).has_value());
    EXPECT_EQ(FindUnitFactor("t", "t", {}), UnitFactor(1.0, false));

    const ConversionTable table{{"bucket", 2.5}, {"m3", 1.8}};
    // The flag is true when the factor is the table's own entry for that unit. For yd3 the factor
    // is worked out from the m3 entry, so the flag is false.
    EXPECT_EQ(FindUnitFactor("m3", "t", table), UnitFactor(1.8, true));
    const auto viaTable = FindUnitFactor("yd3", "t", table);
    ASSERT_TRUE(viaTable.has_value());
    EXPECT_TRUE(Near(viaTable->first, 0.764554857984 * 1.8));
    EXPECT_FALSE(viaTable->second);

    EXPECT_EQ(GetUnitFactor("bucket", "t", {{"bucket", 2.5}}), UnitFactor(2.5, true));
    // With no entry and no conversion, the result falls back to 1 with the flag set, so a true
    // flag does not prove that the table held an entry.
    EXPECT_EQ(GetUnitFactor("m3", "t", {}), UnitFactor(1.0, true));
    const UnitFactor footToMeter = GetUnitFactor("ft", "m", {});
    EXPECT_TRUE(Near(footToMeter.first, 0.3048));
    EXPECT_FALSE(footToMeter.second);
    EXPECT_EQ(GetUnitFactor("m", "m", {}), UnitFactor(1.0, false));
    EXPECT_EQ(TryGetUnitFactor("M\xC2\xB3", "t", {{"m3", 1.8}}), UnitFactor(1.8, true));
}

TEST(Units, MagnitudeScore)
{
    struct Case {
        double x;
        int score;
    };
    // From 1 upwards the score is the power of ten, so -250 gives 2. Below 1 it is 2 minus that
    // power: 0.5 has power -1 and gives 3, the same as 5000. Fractions therefore rank behind
    // numbers with a few whole digits.
    for (const Case& c : {Case{1, 0}, Case{9.99, 0}, Case{10, 1}, Case{-250, 2}, Case{0.5, 3}, Case{5000, 3},
                          Case{0.05, 4}, Case{1e-300, 302}}) {
        EXPECT_EQ(GetMagnitudeScore(c.x), c.score) << c.x;
    }
    // These values have no power of ten, so they get the worst possible score.
    for (const double none : {0.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(GetMagnitudeScore(none), std::numeric_limits<std::int32_t>::max()) << none;
    }
}

TEST(Units, ShortenStaysInDimensionAndSystem)
{
    struct Case {
        double value;
        Unit unit;
        double shortValue;
        Unit shortUnit;
    };
    // The expected unit is the one whose value scores lowest in the sense of the test above. 0.5 m
    // scores 3, 500 mm scores 2 and 50 cm scores 1, so centimeters win. Feet turn into yards or
    // miles, never into metric units.
    const Case cases[] = {
        {1500, Unit::Meter, 1.5, Unit::Kilometer},
        {0.5, Unit::Meter, 50, Unit::Centimeter},
        {0.004, Unit::Meter, 4, Unit::Millimeter},
        {5, Unit::Meter, 5, Unit::Meter},
        {12, Unit::Foot, 4, Unit::Yard},
        {50000, Unit::Foot, 50000 * 0.3048 / 1609.344, Unit::Mile},
        {25000, Unit::SquareMeter, 2.5, Unit::Hectare},
        {123456, Unit::Kilogram, 123.456, Unit::MetricTon},
        {0.3, Unit::MetricTon, 300, Unit::Kilogram},
        {-1500, Unit::Meter, -1.5, Unit::Kilometer},
        {0, Unit::Meter, 0, Unit::Meter},
        {1500, Unit::Invalid, 1500, Unit::Invalid},
    };
    for (const Case& c : cases) {
        const auto [value, unit] = Shorten(c.value, c.unit);
        EXPECT_EQ(unit, c.shortUnit) << c.value << " " << GetUnitInfo(c.unit).symbol;
        EXPECT_TRUE(Near(value, c.shortValue)) << c.value << " " << GetUnitInfo(c.unit).symbol;
    }
    EXPECT_NEAR(Shorten(50000, Unit::Foot).first, 9.4697, 1e-4);

    // Infinity and NaN stay in their unit, since no other unit would make them shorter.
    const auto infinite = Shorten(std::numeric_limits<double>::infinity(), Unit::Meter);
    EXPECT_TRUE(std::isinf(infinite.first));
    EXPECT_EQ(infinite.second, Unit::Meter);
    EXPECT_TRUE(std::isnan(Shorten(std::nan(""), Unit::Kilogram).first));
    EXPECT_EQ(Shorten(7, static_cast<Unit>(77)).second, static_cast<Unit>(77));
}

TEST(Units, ColumnLetters)
{
    struct Case {
        int index;
        const char* letters;
    };
    // Letters act as digits from 1 to 26 with no zero, so Z is followed by AA. 28 is 1 * 26 + 2,
    // "AB", and 16384 is 24 * 676 + 6 * 26 + 4, "XFD". Indexes below 1 have no letters.
    for (const Case& c : {Case{1, "A"}, Case{26, "Z"}, Case{27, "AA"}, Case{28, "AB"}, Case{52, "AZ"},
                          Case{53, "BA"}, Case{702, "ZZ"}, Case{703, "AAA"}, Case{16384, "XFD"}, Case{0, ""},
                          Case{-5, ""}}) {
        EXPECT_EQ(ToColumnLetters(c.index, true), c.letters) << c.index;
    }
    EXPECT_EQ(ToColumnLetters(28, false), "ab");
    // Names of up to six letters end at 321272406, so the largest index needs seven.
    EXPECT_EQ(ToColumnLetters(std::numeric_limits<std::int32_t>::max(), true), "FXSHRXW");
}
