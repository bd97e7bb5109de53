/*
 * Translates units both ways between the project and the cloud service. One table of unit names is
 * the source for both directions: CloudUnitOf reads it forwards, and MakeUnits reads the inverse
 * built from it. MakeUnits first collects one project unit per measurement axis, then picks the
 * default unit, and last turns the material's conversions into factors towards that default.
 */
#include "importexport/CloudUnits.h"

#include "restUtils/RestText.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "vr2/Material.h"

namespace hl::importexport {

using utils::Unit;

const std::map<Unit, std::string>& GetCloudUnitNames()
{
    static const std::map<Unit, std::string> names {
        {Unit::Meter, "metres"},
        {Unit::Kilometer, "kilometres"},
        {Unit::Foot, "feet"},
        {Unit::Mile, "miles"},
        {Unit::SquareMeter, "square_metres"},
        {Unit::SquareFoot, "square_feet"},
        {Unit::CubicMeter, "cubic_metres"},
        {Unit::CubicYard, "cubic_yards"},
        {Unit::Kilogram, "kilograms"},
        {Unit::MetricTon, "metric_tons"},
        {Unit::ShortTon, "us_tons"},
    };
    return names;
}

const std::map<std::string, Unit>& GetProjectUnitsByCloudName()
{
    static const std::map<std::string, Unit> units = [] {
        std::map<std::string, Unit> inverse;
        for (const auto& [unit, name] : GetCloudUnitNames()) {
            // emplace would keep the first of two units with the same name; the names above all
            // differ, so no unit is lost.
            inverse.emplace(name, unit);
        }
        return inverse;
    }();
    return units;
}

const std::map<utils::UnitDimension, std::string>& GetCloudAxisNames()
{
    static const std::map<utils::UnitDimension, std::string> names {
        {utils::UnitDimension::Length, "length"},
        {utils::UnitDimension::Area, "area"},
        {utils::UnitDimension::Volume, "volume"},
        {utils::UnitDimension::Mass, "weight"},
    };
    return names;
}

std::pair<std::string, std::string> CloudUnitOf(const std::string& unit)
{
    const Unit parsed = utils::ParseUnit(unit);
    const auto& names = GetCloudUnitNames();
    const auto name = names.find(parsed);
    if (name == names.end()) {
        return {"custom", unit};
    }
    // at() throws for a dimension without an axis name, so a unit added to the name table needs
    // its dimension in the axis table as well.
    return {GetCloudAxisNames().at(utils::GetUnitInfo(parsed).dimension), name->second};
}

CloudUnits MakeUnits(const jov::cloud::vr2::Material& material)
{
    std::map<std::u16string, std::string> unitsByAxis;
    std::string volumeUnit;
    std::string weightUnit;
    std::string customUnit;
    const auto& projectUnits = GetProjectUnitsByCloudName();
    for (const auto& measurement : material.acceptedMeasurements) {
        // The custom unit is free text that the name table cannot translate. It is kept apart so
        // that it becomes the default only when no other axis has a known unit.
        if (measurement.axis == u"custom") {
            customUnit = jov::cloud::ToUtf8(measurement.unit);
            continue;
        }
        const auto found = projectUnits.find(jov::cloud::ToUtf8(measurement.unit));
        if (found == projectUnits.end()) {
            continue;
        }
        const utils::UnitInfo info = utils::GetUnitInfo(found->second);
        if (info.dimension == utils::UnitDimension::Volume) {
            volumeUnit = info.symbol;
        } else if (info.dimension == utils::UnitDimension::Mass) {
            weightUnit = info.symbol;
        }
        // An axis listed twice keeps its last known unit, and volumeUnit and weightUnit are
        // overwritten in the same way, so they agree with the map.
        unitsByAxis[measurement.axis] = info.symbol;
    }
    if (unitsByAxis.empty()) {
        return {customUnit, {}};
    }
    CloudUnits result;
    result.unit = !volumeUnit.empty() ? volumeUnit : !weightUnit.empty() ? weightUnit : unitsByAxis.begin()->second;
    if (!customUnit.empty()) {
        // Added only after the default is chosen, so that the custom unit can get a factor without
        // competing for the default.
        unitsByAxis[u"custom"] = customUnit;
    }
    const auto unitOfAxis = [&unitsByAxis](const std::u16string& axis) {
        const auto found = unitsByAxis.find(axis);
        // An axis without a known unit gives an empty text, which makes the loop below pass over
        // its conversions.
        return found == unitsByAxis.end() ? std::string() : found->second;
    };
    for (const auto& [axis, unit] : unitsByAxis) {
        if (unit == result.unit) {
            continue;
        }
        for (const auto& conversion : material.states.measurementConversions) {
            // The factor is a quotient and may be inverted, so a zero on either side has no usable
            // result.
            if (utils::AreEqual(conversion.leftFactor, 0.0) || utils::AreEqual(conversion.rightFactor, 0.0)) {
                continue;
            }
            std::string from = unitOfAxis(conversion.leftAxis);
            std::string to = unitOfAxis(conversion.rightAxis);
            if (from.empty() || to.empty() || from == to) {
                continue;
            }
            // Only a conversion that links the unit directly to the default counts; conversions
            // are not chained over a third axis. If several link the same pair, the last one wins.
            const bool forward = from == unit && to == result.unit;
            const bool backward = from == result.unit && to == unit;
            if (!forward && !backward) {
                continue;
            }
            // With 1 m3 on the left, 1.8 t on the right and m3 as the default, the quotient 1.8
            // leads from m3 to t. That is backward, so it is inverted to about 0.556, and 9 t
            // become 5 m3.
            double factor = conversion.rightFactor / conversion.leftFactor;
            if (backward) {
                std::swap(from, to);
                factor = 1.0 / factor;
            }
            HL_ASSERT(to == result.unit);
            result.factors[from] = factor;
        }
    }
    return result;
}

} // namespace hl::importexport
