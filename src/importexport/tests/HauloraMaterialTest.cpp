/*
 * Checks how archived materials, resources, haul resources and mass curves turn into domain
 * objects. The tests share one path: a writer collects records under object numbers, a
 * HauloraImport converts them in Run, and Find looks the results up by the same numbers. Records
 * refer to each other by number too, so a number in a factor map, a usage list or a style
 * reference means nothing without a record written under it. Each test writes the units 10, 11 and
 * 12 first, because materials, usages and trucks are measured in them.
 */
#include "HauloraImportFixture.h"

#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/MassCurve.h"

#include <gtest/gtest.h>

namespace hl::importexport {
namespace {

using test::AddHauloraMaterial;
using test::AddHauloraObject;
using test::AddHauloraRefDoubleMap;
using test::AddHauloraRefIntMap;
using test::AddHauloraStyle;
using test::AddHauloraUnit;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraImport;
using test::HauloraRecord;

// The units m3 (10), t (11) and m2 (12).
void AddHauloraUnits(HauloraArchiveWriter& writer)
{
    AddHauloraUnit(writer, 10, "m3");
    AddHauloraUnit(writer, 11, "t");
    AddHauloraUnit(writer, 12, "m2");
}

// Writes a usage as a record of class 49. It does not name its material: the link runs the other
// way, through the usage numbers passed to AddHauloraMaterial. The unit picks the factor of the
// material that applies, and the kind decides whether the usage refines: of the kinds below, 3 and
// 4 have refining coefficients while 2 has no refining source.
void AddHauloraUsage(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name,
    std::uint64_t unit, int kind)
{
    AddHauloraObject(writer, number, 49, name).Ref(210, unit).Int(404, kind);
}

// The coefficient from Rock to a usage is Rock's factor for the usage's unit, not for its own:
// "Rock to fill" is measured in t, so it gets 1.8, and "Rock crushed" in m3 gets 1.
TEST(HauloraMaterial, TakesUnitFactorsAndUsages)
{
    HauloraArchiveWriter writer;
    AddHauloraUnits(writer);
    // Rock: m3, 1.8 t per m3; its usages become materials of their own.
    AddHauloraMaterial(writer, 100, "Rock", 10, {{10, 1}, {11, 1.8}}, {110, 111, 112, 113}, {120, 130});
    AddHauloraUsage(writer, 110, "Rock to fill", 11, 1);
    AddHauloraUsage(writer, 111, "Rock to waste", 12, 2);
    AddHauloraUsage(writer, 112, "Rock crushed", 10, 3);
    AddHauloraUsage(writer, 113, "Rock screened", 11, 4);
    // Outputs of screening: one with a factor for t, one without.
    AddHauloraMaterial(writer, 120, "Gravel", 11, {{11, 0.9}});
    AddHauloraMaterial(writer, 130, "Sand", 10, {{10, 1}});
    HauloraImport import;
    import.Run(writer);

    domain::Material* rock = import.Find<domain::Material>(100);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->unit(), "m3");
    EXPECT_EQ(rock->GetProperty<serialization::Color>("color", {}).GetValue(), 0xFF996633u);
    domain::Material* fill = import.Find<domain::Material>(110);
    domain::Material* waste = import.Find<domain::Material>(111);
    domain::Material* crushed = import.Find<domain::Material>(112);
    domain::Material* screened = import.Find<domain::Material>(113);
    // ASSERT_NE leaves the test at the first missing usage, so the checks below can dereference
    // all four pointers.
    for (domain::Material* usage : {fill, waste, crushed, screened}) {
        ASSERT_NE(usage, nullptr);
    }
    EXPECT_EQ(fill->GetName(), "Rock to fill");
    EXPECT_DOUBLE_EQ(rock->GetCoeffTo(*fill), 1.8);
    // A unit without a factor counts 1.
    EXPECT_DOUBLE_EQ(rock->GetCoeffTo(*waste), 1);
    EXPECT_DOUBLE_EQ(rock->GetCoeffTo(*crushed), 1);
    EXPECT_TRUE(waste->refiningSources().empty());
    // Rock stands here as both source and product. The usage is in m3, for which Rock's factor is
    // 1, so the coefficient is 1 as well.
    EXPECT_DOUBLE_EQ(crushed->GetRefiningCoeff(*rock, *rock), 1);
    // Rock's factor for the usage's unit is divided by the output's factor for that unit: 1.8 /
    // 0.9 = 2 for Gravel in t. Sand has no factor for t and counts 1, which leaves 1.8 in the next
    // check.
    EXPECT_DOUBLE_EQ(screened->GetRefiningCoeff(*rock, *import.Find<domain::Material>(120)), 1.8 / 0.9);
    EXPECT_DOUBLE_EQ(screened->GetRefiningCoeff(*rock, *import.Find<domain::Material>(130)), 1.8);
}

TEST(HauloraMaterial, ResourcesTakeLimitsRatesAndMembers)
{
    HauloraArchiveWriter writer;
    AddHauloraUnits(writer);
    AddHauloraMaterial(writer, 100, "Rock", 10);
    // Two tasks directly under the root task, one under a group.
    test::AddHauloraTaskGroup(writer, 40, "Task 40");
    test::AddHauloraTaskGroup(writer, 50, "Task 50");
    test::AddHauloraTaskGroup(writer, 60, "Task 60", 40);
    AddHauloraStyle(writer, 201);
    // Maps task numbers to units: 2 for task 40 and 3 for task 50. A resource has a single limit,
    // so the conversion has to choose one entry. The Dozer below has an empty map and must end up
    // without a limit rather than with 0.
    AddHauloraRefIntMap(AddHauloraObject(writer, 200, 38, "Excavator").Ref(203, 201), 200, {{40, 2}, {50, 3}});
    AddHauloraStyle(writer, 211);
    AddHauloraRefIntMap(AddHauloraObject(writer, 210, 38, "Dozer").Ref(203, 211), 200, {});
    AddHauloraStyle(writer, 301);
    AddHauloraObject(writer, 300, 41, "Truck")
        .Double(300, 20)
        .Ref(304, 10)
        .Map(303, test::HauloraDouble, test::HauloraDouble, {})
        .Refs(305, {})
        .Ref(203, 301);
    // A resource group: 214 refers to the haul resource, 212 maps member resources to their units
    // and 213 maps materials to production rates. The reference is kept because the two maps are
    // added to the same record in separate statements.
    HauloraRecord& group = AddHauloraObject(writer, 220, 44, "Fleet").Ref(214, 300);
    AddHauloraRefIntMap(group, 212, {{200, 2}, {210, 1}});
    group.Map(213, test::HauloraReference, test::HauloraPair,
        {{HauloraBytes().U64(100), HauloraBytes().U32(2).U8(13).F64(360).U8(13).F64(7)}});

    // Which task record the conversion meets first changes nothing.
    for (int reading = 0; reading < 3; ++reading) {
        // A new import in each round converts the same archive from scratch, so no state of an
        // earlier round can decide the result.
        HauloraImport import;
        import.Run(writer);
        const domain::Resource* excavator = import.Find<domain::Resource>(200);
        ASSERT_NE(excavator, nullptr);
        // Of two tasks near the top, the higher object number wins.
        EXPECT_EQ(excavator->maxUnits(), std::optional<int>(3));
        EXPECT_EQ(import.Find<domain::Resource>(210)->maxUnits(), std::nullopt);
        const domain::Resource* fleet = import.Find<domain::Resource>(220);
        // The archived 360 comes back as 0.1, which is 360 / 3600: a rate per hour turned into one
        // per second. The 7 behind it in the same map value has no part in this result.
        EXPECT_DOUBLE_EQ(fleet->GetProductionRate(*import.Find<domain::Material>(100)), 0.1);
        EXPECT_EQ(fleet->GetResourceUnits(*excavator), std::optional<double>(2));
        EXPECT_EQ(fleet->GetResourceUnits(*import.Find<domain::Resource>(210)), std::optional<double>(1));
        EXPECT_TRUE(fleet->HasHaulResource(*import.Find<domain::HaulResource>(300), false));
    }
}

// What the tests vary in a truck record; the defaults are a capacity of 20 m3 with no distance
// table. The exceptions are object numbers, not names.
struct HauloraTruckRecord {
    double capacity = 20;
    std::uint64_t unit = 10;
    std::vector<std::pair<double, double>> distances;
    std::vector<std::uint64_t> exceptions;
};

// Takes two object numbers, number for the truck and number + 1 for its style, so the caller must
// keep both free.
void AddHauloraTruck(HauloraArchiveWriter& writer, std::uint64_t number, const HauloraTruckRecord& truck)
{
    std::vector<std::pair<HauloraBytes, HauloraBytes>> distances;
    for (const auto& [distance, value] : truck.distances) {
        distances.emplace_back(HauloraBytes().F64(distance), HauloraBytes().F64(value));
    }
    AddHauloraStyle(writer, number + 1);
    AddHauloraObject(writer, number, 41, "Truck")
        .Double(300, truck.capacity)
        .Ref(304, truck.unit)
        .Map(303, test::HauloraDouble, test::HauloraDouble, distances)
        .Refs(305, truck.exceptions)
        .Ref(203, number + 1);
}

TEST(HauloraMaterial, HaulResourcesTakeSpeedsCapacitiesAndRoadClasses)
{
    // An empty speed stands for the default speed, an empty maxDistance for no limit, and an empty
    // rock for a truck that has no capacity for Rock at all.
    struct Case {
        const char* name;
        HauloraTruckRecord truck;
        std::optional<double> speed;
        std::optional<double> maxDistance;
        // Capacities of Rock (1.8 t per m3, 0 per m2) and Sand (no factors).
        std::optional<double> rock;
    };
    // A capacity is converted into the material's unit by dividing by the factor: 20 t of Rock are
    // 20 / 1.8, about 11.1 m3. A factor of 0 cannot be divided by and yields no capacity. A
    // capacity of 0 also makes the distance table count for nothing, so speed and maxDistance stay
    // unset although an entry for 500 exists.
    const Case cases[] = {
        {"in m3", {20, 10, {{500, 30}, {1000, 20}}}, 2, 1000, 20},
        {"in t", {20, 11, {}}, std::nullopt, std::nullopt, 20 / 1.8},
        {"a unit factor of 0", {20, 12, {}}, std::nullopt, std::nullopt, std::nullopt},
        {"a capacity of 0", {0, 10, {{500, 30}}}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraArchiveWriter writer;
        AddHauloraUnits(writer);
        AddHauloraMaterial(writer, 100, "Rock", 10, {{10, 1}, {11, 1.8}, {12, 0}});
        AddHauloraMaterial(writer, 110, "Sand", 10);
        AddHauloraTruck(writer, 300, c.truck);
        HauloraImport import;
        import.Run(writer);
        const domain::HaulResource* truck = import.Find<domain::HaulResource>(300);
        ASSERT_NE(truck, nullptr);
        if (c.speed) {
            EXPECT_DOUBLE_EQ(truck->GetSpeedInUserUnit(), *c.speed);
        } else {
            // The default is compared through speed() and not in the user's unit: 100 / 9 m/s are
            // 40 km/h.
            EXPECT_DOUBLE_EQ(truck->speed(), 100.0 / 9.0);
        }
        EXPECT_EQ(truck->maxDistance(), c.maxDistance);
        EXPECT_TRUE(truck->suitable());
        // The whole map is compared, so an entry for Sand would fail the test. Sand has no
        // factors, and here a missing factor means no capacity, even for a truck measured in
        // Sand's own unit.
        domain::HaulResource::Capacities capacities;
        if (c.rock) {
            capacities[import.Find<domain::Material>(100)] = *c.rock;
        }
        EXPECT_EQ(truck->capacities(), capacities);
    }
}

TEST(HauloraMaterial, HaulResourcesExceptOnlyLocations)
{
    HauloraTruckRecord record;
    // The archive lists excepted objects by number, while the haul resource keeps the road classes
    // of locations. Number 700 exists but is of another class, so it must be dropped without
    // failing the import.
    record.exceptions = {600, 700};
    HauloraArchiveWriter writer;
    AddHauloraUnits(writer);
    test::AddHauloraPlainLocation(writer, 600, "Forest road");
    AddHauloraObject(writer, 700, 249, "not a location");
    AddHauloraTruck(writer, 300, record);
    HauloraImport import;
    import.Run(writer);
    EXPECT_EQ(import.Find<domain::Location>(600)->roadClass(), "Forest road");
    EXPECT_EQ(import.Find<domain::HaulResource>(300)->exceptions(), domain::HaulResource::Exceptions {"Forest road"});
}

TEST(HauloraMaterial, MassCurvesCountCutMaterialsInTheProjectUnit)
{
    HauloraArchiveWriter writer;
    AddHauloraUnits(writer);
    test::HauloraProjectRecord project;
    test::AddHauloraProject(writer, project); // its quantity unit is m3
    // Rock is cut (it has a usage), Loam is cut without a factor for m3,
    // Fill only receives.
    AddHauloraMaterial(writer, 100, "Rock", 10, {{10, 1.25}}, {110});
    AddHauloraObject(writer, 110, 49, "Fill").Ref(210, 10).Int(404, 0);
    AddHauloraMaterial(writer, 120, "Loam", 11, {{11, 1}}, {130});
    AddHauloraObject(writer, 130, 49, "Loam fill").Ref(210, 11).Int(404, 0);
    AddHauloraStyle(writer, 201);
    // Rock (100) stands in both lists but must give a single entry, with its factor as a cut
    // material. Reference 202 is the style.
    AddHauloraObject(writer, 200, 145, "Balance").Refs(200, {100, 120}).Refs(201, {110, 100}).Ref(202, 201);
    HauloraImport import;
    import.Run(writer);

    const auto* curve = import.Find<presentation::MassCurve>(200);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->unit(), "m3");
    // A cut material counts with its factor for the project's unit: 1.25 for Rock, and 0 for Loam,
    // which has a factor for t only. This differs from usages, where a missing factor counts 1.
    // Fill is not cut and counts 1.
    const presentation::MaterialFactors::Map expected {
        {import.Find<domain::Material>(100), 1.25},
        {import.Find<domain::Material>(120), 0},
        {import.Find<domain::Material>(110), 1},
    };
    EXPECT_EQ(curve->materials(), expected);
}

} // namespace
} // namespace hl::importexport
