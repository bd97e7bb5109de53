#pragma once

// The closed set of units of measure: lengths, areas, volumes and masses in a
// metric and a customary system, conversions between them, conversions
// through a material's table of factors, and the choice of a display unit.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace hl::utils {

enum class UnitDimension : std::int32_t { Length = 0, Area = 1, Volume = 2, Mass = 3 };

// Customary takes the inch-based, US survey and pound-based units alike.
enum class UnitSystem : std::int32_t { Metric = 0, Customary = 1 };

// The values are fixed: Shorten walks them in this order.
enum class Unit : int {
    Invalid = -1,
    Millimeter = 0,
    Centimeter = 1,
    Meter = 2,
    Kilometer = 3,
    SquareMillimeter = 4,
    SquareCentimeter = 5,
    SquareMeter = 6,
    SquareKilometer = 7,
    Are = 8,
    Hectare = 9,
    CubicMillimeter = 10,
    CubicCentimeter = 11,
    CubicMeter = 12,
    CubicKilometer = 13,
    Kilogram = 14,
    MetricTon = 15,
    Inch = 16,
    Foot = 17,
    Yard = 18,
    Mile = 19,
    SquareInch = 20,
    SquareFoot = 21,
    SquareYard = 22,
    SquareMile = 23,
    CubicInch = 24,
    CubicFoot = 25,
    CubicYard = 26,
    CubicMile = 27,
    Pound = 28,
    LongTon = 29,
    UsSurveyFoot = 30,
    SquareUsSurveyFoot = 31,
    CubicUsSurveyFoot = 32,
    ShortTon = 33,
};

struct UnitInfo {
    UnitDimension dimension;
    double factor; // base units (m, m2, m3, kg) in one unit
    UnitSystem system;
    const char* symbol; // also the unit's normalised name
};

// Unit text to the number of pivot units in one such unit ("m3" -> 1.8 t),
// ordered byte-wise. A conversion table is the same after MakeConversionTable.
using ConversionEntries = std::map<std::string, double>;
using ConversionTable = std::map<std::string, double>;

// (factor, stored): stored is true for a material's own entry of the
// from-unit, or for the stand-in (1.0, true) when no factor exists.
using UnitFactor = std::pair<double, bool>;

// Invalid and values outside 0 to 33: Length, factor 1, Metric, "".
UnitInfo GetUnitInfo(Unit unit);

// Lower-cases A to Z, turns "²" and "³" into "2" and "3" and drops every
// other character outside a-z and 0-9: 'M²' gives "m2", 'US ton' "uston".
std::string NormalizeUnitName(std::string_view text);

// Invalid for names that no unit bears ("sqft", "").
Unit ParseUnit(std::string_view text);

// Normalised name to unit: the 34 symbols and "uston".
std::unordered_map<std::string, Unit> GetUnitNames();

// Factor from one unit into another of the same dimension; exactly 1 for the
// same unit; empty for Invalid or different dimensions.
std::optional<double> GetConversionFactor(Unit from, Unit to);

// Through the unit table when possible, otherwise through the material's
// entries (each an amount of the pivot unit).
std::optional<double> GetConversionFactor(std::string_view from, std::string_view to, std::string_view pivot,
                                          const ConversionEntries& entries);

// Keys normalised; of several known units of one dimension only the first in
// byte order is kept; names the unit table lacks (a bucket) are all kept.
ConversionTable MakeConversionTable(const ConversionEntries& entries);

// from and to normalised. The table's values are read as factors into to.
std::optional<UnitFactor> FindUnitFactor(std::string_view from, std::string_view to, const ConversionTable& table);

std::optional<UnitFactor> TryGetUnitFactor(std::string_view from, std::string_view to,
                                           const ConversionEntries& entries);

// TryGetUnitFactor, or (1.0, true) when it finds nothing.
UnitFactor GetUnitFactor(std::string_view from, std::string_view to, const ConversionEntries& entries);

// Lower is shorter: [1, 10) scores 0, [10, 100) 1, [0.1, 1) 3. Zero, infinite
// values and NaN have no magnitude and score the largest int.
std::int32_t GetMagnitudeScore(double x);

// The value in the unit of the same dimension and system that writes it
// shortest; the earliest unit wins a tie.
std::pair<double, Unit> Shorten(double value, Unit unit);

// Spreadsheet column letters of a 1-based index: 1 "A", 27 "AA", 703 "AAA";
// empty for 0 or less.
std::string ToColumnLetters(std::int32_t index, bool upperCase);

} // namespace hl::utils
