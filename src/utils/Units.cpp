/*
 * Converts between units of length, area, volume and mass through one factor per unit, given in
 * metres, square metres, cubic metres or kilograms. GetUnitInfo is the single source of factors
 * and symbols, from which the name table, parsing and shortening are derived. Where the built-in
 * units do not lead from one name to the other, the caller's entries are made into a table and
 * searched for a bridge, such as kilograms per cubic metre.
 */
#include "utils/Units.h"

#include "utils/Exception.h"

#include <cmath>
#include <limits>

namespace hl::utils {

namespace {

// Each factor follows from the one its definition names, in double precision.
constexpr double meter = 1.0;
constexpr double millimeter = meter * 0.001;
constexpr double centimeter = meter * 0.01;
constexpr double kilometer = meter * 1000.0;
constexpr double inch = millimeter * 25.4;
constexpr double foot = inch * 12.0;
constexpr double yard = foot * 3.0;
constexpr double mile = yard * 1760.0;
constexpr double usSurveyFoot = meter * 0.3048006096012192;
constexpr double kilogram = 1.0;
constexpr double pound = kilogram * 0.45359237;

constexpr double Squared(double length)
{
    return length * length;
}

constexpr double Cubed(double length)
{
    return length * length * length;
}

constexpr UnitInfo Info(UnitDimension dimension, double factor, UnitSystem system, const char* symbol)
{
    return UnitInfo{dimension, factor, system, symbol};
}

// The loops below cast 0 to 33 to Unit, so the units with a symbol must be numbered without a gap.
// A new unit needs a higher count here, or it is neither parsed nor offered by Shorten.
constexpr int unitCount = 34;

const std::unordered_map<std::string, Unit>& UnitNames()
{
    static const std::unordered_map<std::string, Unit> names = [] {
        std::unordered_map<std::string, Unit> table;
        for (int i = 0; i < unitCount; ++i) {
            const Unit unit = static_cast<Unit>(i);
            // A symbol must already be in the form NormalizeUnitName gives, lower-case letters and
            // digits, or ParseUnit never finds it. Of two equal symbols emplace keeps the first.
            table.emplace(GetUnitInfo(unit).symbol, unit);
        }
        table.emplace("uston", Unit::ShortTon);
        return table;
    }();
    return names;
}

} // namespace

UnitInfo GetUnitInfo(Unit unit)
{
    using D = UnitDimension;
    constexpr UnitSystem M = UnitSystem::Metric;
    constexpr UnitSystem C = UnitSystem::Customary;
    switch (unit) {
    case Unit::Invalid: break;
    case Unit::Millimeter: return Info(D::Length, millimeter, M, "mm");
    case Unit::Centimeter: return Info(D::Length, centimeter, M, "cm");
    case Unit::Meter: return Info(D::Length, meter, M, "m");
    case Unit::Kilometer: return Info(D::Length, kilometer, M, "km");
    case Unit::SquareMillimeter: return Info(D::Area, Squared(millimeter), M, "mm2");
    case Unit::SquareCentimeter: return Info(D::Area, Squared(centimeter), M, "cm2");
    case Unit::SquareMeter: return Info(D::Area, Squared(meter), M, "m2");
    case Unit::SquareKilometer: return Info(D::Area, Squared(kilometer), M, "km2");
    // meter is 1.0, so here it counts as one square metre: an are is 100 of them, a hectare 10000.
    case Unit::Are: return Info(D::Area, meter * 100.0, M, "a");
    case Unit::Hectare: return Info(D::Area, meter * 10000.0, M, "ha");
    case Unit::CubicMillimeter: return Info(D::Volume, Cubed(millimeter), M, "mm3");
    case Unit::CubicCentimeter: return Info(D::Volume, Cubed(centimeter), M, "cm3");
    case Unit::CubicMeter: return Info(D::Volume, Cubed(meter), M, "m3");
    case Unit::CubicKilometer: return Info(D::Volume, Cubed(kilometer), M, "km3");
    case Unit::Kilogram: return Info(D::Mass, kilogram, M, "kg");
    case Unit::MetricTon: return Info(D::Mass, kilogram * 1000.0, M, "t");
    case Unit::Inch: return Info(D::Length, inch, C, "in");
    case Unit::Foot: return Info(D::Length, foot, C, "ft");
    case Unit::Yard: return Info(D::Length, yard, C, "yd");
    case Unit::Mile: return Info(D::Length, mile, C, "mi");
    case Unit::SquareInch: return Info(D::Area, Squared(inch), C, "in2");
    case Unit::SquareFoot: return Info(D::Area, Squared(foot), C, "ft2");
    case Unit::SquareYard: return Info(D::Area, Squared(yard), C, "yd2");
    case Unit::SquareMile: return Info(D::Area, Squared(mile), C, "mi2");
    case Unit::CubicInch: return Info(D::Volume, Cubed(inch), C, "in3");
    case Unit::CubicFoot: return Info(D::Volume, Cubed(foot), C, "ft3");
    case Unit::CubicYard: return Info(D::Volume, Cubed(yard), C, "yd3");
    case Unit::CubicMile: return Info(D::Volume, Cubed(mile), C, "mi3");
    case Unit::Pound: return Info(D::Mass, pound, C, "lb");
    // Plain "ton" therefore means 2240 pounds; the 2000-pound ton is "tn" and the metric one "t".
    case Unit::LongTon: return Info(D::Mass, pound * 2240.0, C, "ton");
    case Unit::UsSurveyFoot: return Info(D::Length, usSurveyFoot, C, "usft");
    case Unit::SquareUsSurveyFoot: return Info(D::Area, Squared(usSurveyFoot), C, "usft2");
    case Unit::CubicUsSurveyFoot: return Info(D::Volume, Cubed(usSurveyFoot), C, "usft3");
    case Unit::ShortTon: return Info(D::Mass, pound * 2000.0, C, "tn");
    }
    // Also reached for a value outside the enumeration. The empty symbol marks the result as no
    // unit, and callers must test it, since dimension and factor look like those of a metre.
    return Info(D::Length, 1.0, M, "");
}

// Drops whatever is no ASCII letter or digit, apart from the two superscripts, so "M^2" and "m 2"
// both become "m2". Text without usable characters gives an empty name.
std::string NormalizeUnitName(std::string_view text)
{
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            normalized += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            normalized += c;
        } else if (c == '\xC2' && i + 1 < text.size() && (text[i + 1] == '\xB2' || text[i + 1] == '\xB3')) {
            // UTF-8 superscript two and three
            normalized += text[i + 1] == '\xB2' ? '2' : '3';
            ++i;
        }
    }
    return normalized;
}

Unit ParseUnit(std::string_view text)
{
    const auto& names = UnitNames();
    const auto found = names.find(NormalizeUnitName(text));
    return found == names.end() ? Unit::Invalid : found->second;
}

std::unordered_map<std::string, Unit> GetUnitNames()
{
    return UnitNames();
}

std::optional<double> GetConversionFactor(Unit from, Unit to)
{
    const UnitInfo fromInfo = GetUnitInfo(from);
    const UnitInfo toInfo = GetUnitInfo(to);
    if (*fromInfo.symbol == '\0' || *toInfo.symbol == '\0') {
        return std::nullopt; // Invalid or out of range
    }
    if (from == to) {
        return 1.0;
    }
    if (fromInfo.dimension != toInfo.dimension) {
        return std::nullopt;
    }
    // Both factors lead to the same base, so the quotient is the number of to units in one from
    // unit: foot to inch gives 12.
    return fromInfo.factor / toInfo.factor;
}

std::optional<double> GetConversionFactor(std::string_view from, std::string_view to, std::string_view pivot,
                                          const ConversionEntries& entries)
{
    if (const auto factor = GetConversionFactor(ParseUnit(from), ParseUnit(to))) {
        return factor;
    }
    const ConversionTable table = MakeConversionTable(entries);
    const std::string normalizedPivot = NormalizeUnitName(pivot);
    const auto a = FindUnitFactor(NormalizeUnitName(from), normalizedPivot, table);
    if (!a) {
        return std::nullopt;
    }
    const auto b = FindUnitFactor(NormalizeUnitName(to), normalizedPivot, table);
    if (!b) {
        return std::nullopt;
    }
    // Both are worths in the pivot unit. With the entry ("m3", 2400) and the pivot "kg", going
    // from "m3" to "kg" gives 2400 / 1.
    return a->first / b->first;
}

ConversionTable MakeConversionTable(const ConversionEntries& entries)
{
    ConversionTable table;
    bool seen[4] = {false, false, false, false};
    for (const auto& [name, value] : entries) {
        const Unit unit = ParseUnit(name);
        if (unit != Unit::Invalid) {
            bool& dimensionSeen = seen[static_cast<int>(GetUnitInfo(unit).dimension)];
            // Keeps the first known unit of each dimension: after "m3" an entry for "cm3" is
            // skipped. FindUnitFactor thus meets at most one entry it can derive from, and its
            // answer does not depend on the table's order. Unknown names are all kept, the last of
            // equal ones winning.
            if (dimensionSeen) {
                continue;
            }
            dimensionSeen = true;
        }
        table[NormalizeUnitName(name)] = value;
    }
    return table;
}

// Both names must be normalised already, as they are compared and looked up as they are. The
// table's values are taken to be in the to unit. The flag in the result is true just for a factor
// read directly from the table.
std::optional<UnitFactor> FindUnitFactor(std::string_view from, std::string_view to, const ConversionTable& table)
{
    if (from == to) {
        return UnitFactor(1.0, false);
    }
    const std::string fromName(from);
    if (const auto own = table.find(fromName); own != table.end()) {
        return UnitFactor(own->second, true);
    }
    const Unit fromUnit = ParseUnit(from);
    if (fromUnit == Unit::Invalid) {
        return std::nullopt;
    }
    for (const auto& [name, value] : table) {
        // Scales the entry of a related unit: with ("m3", 2400), "cm3" gives 0.000001 * 2400 =
        // 0.0024.
        if (const auto factor = GetConversionFactor(fromUnit, ParseUnit(name))) {
            return UnitFactor(*factor * value, false);
        }
    }
    return std::nullopt;
}

std::optional<UnitFactor> TryGetUnitFactor(std::string_view from, std::string_view to,
                                           const ConversionEntries& entries)
{
    if (const auto factor = GetConversionFactor(ParseUnit(from), ParseUnit(to))) {
        return UnitFactor(*factor, false);
    }
    return FindUnitFactor(NormalizeUnitName(from), NormalizeUnitName(to), MakeConversionTable(entries));
}

// A failed search gives 1.0 with the flag set, the same pair as a table entry of 1.0;
// TryGetUnitFactor keeps the two cases apart.
UnitFactor GetUnitFactor(std::string_view from, std::string_view to, const ConversionEntries& entries)
{
    return TryGetUnitFactor(from, to, entries).value_or(UnitFactor(1.0, true));
}

// Lower is better. From 1 upwards the score is the number of digits before the point less one, so
// 50 scores 1. Values below 1 are penalised: 0.5 has magnitude -1 and scores 3, like 5000. Zero
// and non-finite values score worst.
std::int32_t GetMagnitudeScore(double x)
{
    if (x == 0.0 || !std::isfinite(x)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    const auto magnitude = static_cast<std::int32_t>(std::floor(std::log10(std::abs(x))));
    return magnitude >= 0 ? magnitude : 2 - magnitude;
}

std::pair<double, Unit> Shorten(double value, Unit unit)
{
    const UnitInfo info = GetUnitInfo(unit);
    if (*info.symbol == '\0' || value == 0.0 || !std::isfinite(value)) {
        return {value, unit};
    }
    std::pair<double, Unit> result(value, unit);
    std::int32_t best = GetMagnitudeScore(value);
    // A score of 0, one digit before the point, cannot be beaten and ends the search. 0.5 m scores
    // 3, as 500 mm it scores 2 and as 50 cm 1, so centimetres win.
    for (int i = 0; i < unitCount && best != 0; ++i) {
        const Unit candidate = static_cast<Unit>(i);
        const UnitInfo candidateInfo = GetUnitInfo(candidate);
        if (candidateInfo.dimension != info.dimension || candidateInfo.system != info.system) {
            continue;
        }
        const std::optional<double> valueCandidate = GetConversionFactor(unit, candidate);
        HL_ASSERT(valueCandidate);
        const double converted = value * *valueCandidate;
        const std::int32_t score = GetMagnitudeScore(converted);
        // Strictly less, so on a tie the given unit stays, and among candidates the one numbered
        // first.
        if (score < best) {
            best = score;
            result = {converted, candidate};
        }
    }
    return result;
}

std::string ToColumnLetters(std::int32_t index, bool upperCase)
{
    std::string letters;
    const char first = upperCase ? 'A' : 'a';
    // The letters stand for 1 to 26 with no zero, hence the n - 1. 28 gives 'B' and leaves 1,
    // which gives 'A' in front: "AB". Zero and negative indexes give an empty text.
    for (std::int64_t n = index; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>(first + (n - 1) % 26));
    }
    return letters;
}

} // namespace hl::utils
