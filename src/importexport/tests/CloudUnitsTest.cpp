/*
 * Checks the translation between project units and the axis and unit names of the cloud service,
 * in both directions. CloudUnitOf turns one project unit into an axis and a name, two tables hold
 * the pairs, and MakeUnits reduces a cloud material to one default unit plus factors for its other
 * units.
 */
#include "importexport/CloudUnits.h"

#include "vr2/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl::importexport {
namespace {

using jov::cloud::vr2::MaterialMeasurement;
using jov::cloud::vr2::MeasurementConversion;

// A unit without a service name keeps its text under the axis "custom", even if it is a real
// measure such as "ft3" or "ha". Nothing is rejected; the empty unit also passes through.
TEST(CloudUnitOf, ProjectUnitsTakeTheServiceNamesAndOthersStayCustom)
{
    struct UnitCase {
        const char* unit;
        const char* axis;
        const char* cloudUnit;
    };
    const UnitCase cases[] = {
        {"m3", "volume", "cubic_metres"},
        {"TN", "weight", "us_tons"},
        {"US ton", "weight", "us_tons"},
        {"t", "weight", "metric_tons"},
        {"kg", "weight", "kilograms"},
        {"yd3", "volume", "cubic_yards"},
        {"m", "length", "metres"},
        {"mi", "length", "miles"},
        {"ft2", "area", "square_feet"},
        {"cubic foot", "custom", "cubic foot"},
        {"ft3", "custom", "ft3"},
        {"ha", "custom", "ha"},
        {"loads", "custom", "loads"},
        {"", "custom", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(CloudUnitOf(c.unit), std::make_pair(std::string(c.axis), std::string(c.cloudUnit)));
    }
}

TEST(CloudUnitOf, TheTablesAreEachOthersInverse)
{
    EXPECT_EQ(GetCloudUnitNames().size(), 11u);
    for (const auto& [unit, name] : GetCloudUnitNames()) {
        // One cloud name leads back to one project unit. "TN" and "US ton" both give us_tons
        // above, so the table cannot list both of them; a second spelling has to be handled
        // outside it.
        EXPECT_EQ(GetProjectUnitsByCloudName().at(name), unit);
    }
    EXPECT_EQ(GetCloudAxisNames().at(utils::UnitDimension::Mass), "weight");
}

TEST(MakeUnits, TheDefaultUnitAndTheFactorsOfACloudMaterial)
{
    struct MaterialCase {
        const char* name;
        std::vector<MaterialMeasurement> measurements;
        std::vector<MeasurementConversion> conversions;
        std::string unit;
        // How many default units one of the other unit makes. With 1 load = 12 yd3 and yd3 as
        // default, "loads" gets 12.
        std::map<std::string, double> factors;
    };
    // The default unit comes from volume, then weight, then the first remaining axis by name, so
    // area goes before length. Conversions may be written either way round: 1 m3 = 1.8 t gives t
    // the factor 1 / 1.8, about 0.556, in both cases. A conversion counts if one side is the
    // default unit's axis and neither number is 0; of two that match, the later replaces the
    // earlier, here 0.25 instead of 0.5.
    const MaterialCase cases[] = {
        {"volume wins over weight",
            {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}},
            {{u"volume", u"weight", 1.0, 1.8}},
            "m3", {{"t", 1.0 / 1.8}}},
        {"the mirrored conversion",
            {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}},
            {{u"weight", u"volume", 1.8, 1.0}},
            "m3", {{"t", 1.0 / 1.8}}},
        {"weight wins over length", {{u"weight", u"kilograms"}, {u"length", u"metres"}}, {}, "kg", {}},
        {"the first axis by name", {{u"length", u"miles"}, {u"area", u"square_feet"}}, {}, "ft2", {}},
        {"only a custom unit", {{u"custom", u"loads"}}, {}, "loads", {}},
        {"a custom unit beside a volume",
            {{u"volume", u"cubic_yards"}, {u"custom", u"loads"}},
            {{u"custom", u"volume", 1.0, 12.0}},
            "yd3", {{"loads", 12.0}}},
        {"a zero factor is ignored",
            {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}},
            {{u"volume", u"weight", 0.0, 1.8}, {u"volume", u"weight", 1.0, 0.0}},
            "m3", {}},
        {"a conversion between two other units is ignored",
            {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}, {u"length", u"metres"}},
            {{u"weight", u"length", 1.0, 2.0}},
            "m3", {}},
        {"an unknown unit name is ignored", {{u"volume", u"barrels"}, {u"weight", u"kilograms"}}, {}, "kg", {}},
        {"the later matching conversion wins",
            {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}},
            {{u"weight", u"volume", 1.0, 0.5}, {u"weight", u"volume", 1.0, 0.25}},
            "m3", {{"t", 0.25}}},
        {"no measurements", {}, {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jov::cloud::vr2::Material material;
        material.acceptedMeasurements = c.measurements;
        material.states.measurementConversions = c.conversions;
        const CloudUnits units = MakeUnits(material);
        EXPECT_EQ(units.unit, c.unit);
        // Equal sizes plus the lookups below mean that no unexpected unit has a factor.
        ASSERT_EQ(units.factors.size(), c.factors.size());
        for (const auto& [unit, factor] : c.factors) {
            // Stops before at() would throw for a missing unit, and names that unit.
            ASSERT_EQ(units.factors.count(unit), 1u) << unit;
            EXPECT_DOUBLE_EQ(units.factors.at(unit), factor) << unit;
        }
    }
}

} // namespace
} // namespace hl::importexport
