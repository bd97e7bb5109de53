/*
 * Turns filter records into archives, imports them and compares the object filters for materials,
 * locations and tasks with the expected picks. The surroundings supply the objects that the
 * records refer to by number, so they have to go into the same writer as the filter. Expected
 * picks are kept as numbers and resolved to pointers after the import, because the objects exist
 * only then. A second test covers a filter that refers to a material written after it.
 */
#include "HauloraImportFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraImport;
using test::HauloraRecord;

// The defaults select nothing. Materials and locations have a flag besides their list, while tasks
// have only the two lists, so a task filter depends on one of them being filled.
struct HauloraFilterRecord {
    bool materials = false;
    std::vector<std::uint64_t> materialList;
    bool locations = false;
    std::vector<std::uint64_t> locationList;
    std::vector<std::uint64_t> excluded;
    std::vector<std::uint64_t> included;
};

HauloraRecord& AddHauloraFilter(
    HauloraArchiveWriter& writer, std::uint64_t number, std::uint32_t classNumber, const HauloraFilterRecord& filter)
{
    HauloraRecord& record = AddHauloraObject(writer, number, classNumber, "Phase 1", "first phase")
                                .Bool(210, filter.materials)
                                .Refs(202, filter.materialList)
                                .Bool(212, filter.locations)
                                .Refs(206, filter.excluded)
                                .Refs(207, filter.included);
    // Locations are stored as a map rather than a plain list: the key is the location's number and
    // the value a pair of doubles, here 0 and 1. The tests check only which locations are picked.
    std::vector<std::pair<HauloraBytes, HauloraBytes>> places;
    for (const std::uint64_t location : filter.locationList) {
        places.emplace_back(HauloraBytes().U64(location), HauloraBytes().U32(2).U8(13).F64(0).U8(13).F64(1));
    }
    return record.Map(204, test::HauloraReference, test::HauloraPair, places);
}

// Materials Rock (500) and Sand (510), locations Road (600) and Ramp
// (610), plain tasks Clearing (40) and Paving (50).
void AddHauloraFilterSurroundings(HauloraArchiveWriter& writer)
{
    test::AddHauloraUnit(writer, 490, "m3");
    test::AddHauloraBasicMaterial(writer, 500, "Rock", 490);
    test::AddHauloraBasicMaterial(writer, 510, "Sand", 490);
    AddHauloraPlainLocation(writer, 600, "Road");
    AddHauloraPlainLocation(writer, 610, "Ramp");
    test::AddHauloraTaskGroup(writer, 40, "Clearing");
    test::AddHauloraTaskGroup(writer, 50, "Paving");
}

using HauloraCherries = presentation::ObjectFilter::Cherries;

TEST(HauloraFilter, PicksWhatTheRecordSelects)
{
    struct Case {
        const char* name;
        HauloraFilterRecord record;
        // No value means that the filter must not have this object filter at all; an empty list
        // means that it exists without picks. A record with the materials flag on and no materials
        // gives the second.
        std::optional<std::vector<std::pair<std::uint64_t, bool>>> materials;
        std::optional<std::vector<std::pair<std::uint64_t, bool>>> locations;
        std::optional<std::vector<std::pair<std::uint64_t, bool>>> tasks;
    };
    using Picks = std::vector<std::pair<std::uint64_t, bool>>;
    // Exclusion wins over inclusion: with 40 excluded and both 40 and 50 included, 40 maps to
    // false and 50 to true.
    const Case cases[] = {
        {"nothing selected", {}, std::nullopt, std::nullopt, std::nullopt},
        {"materials without picks", {true}, Picks {}, std::nullopt, std::nullopt},
        {"materials and locations", {true, {500}, true, {600, 610}}, Picks {{500, true}},
            Picks {{600, true}, {610, true}}, std::nullopt},
        {"a task in both lists is excluded", {false, {}, false, {}, {40}, {40, 50}}, std::nullopt, std::nullopt,
            Picks {{40, false}, {50, true}}},
        {"only exclusions", {false, {}, false, {}, {50}, {}}, std::nullopt, std::nullopt, Picks {{50, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraArchiveWriter writer;
        AddHauloraFilterSurroundings(writer);
        AddHauloraFilter(writer, 100, 82, c.record);
        HauloraImport import;
        import.Run(writer);
        const auto* filter = import.Find<presentation::Filter>(100);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetName(), "Phase 1");
        EXPECT_EQ(filter->GetProperty<std::string>("custom/Description", ""), "first phase");
        EXPECT_EQ(filter->haulFilter(), nullptr);
        // The fatal assertion leaves only this lambda, so the checks of the other object filters
        // still run after one fails.
        const auto check = [&](const presentation::ObjectFilter* objectFilter, const std::optional<Picks>& picks) {
            if (!picks) {
                EXPECT_EQ(objectFilter, nullptr);
                return;
            }
            ASSERT_NE(objectFilter, nullptr);
            HauloraCherries expected;
            for (const auto& [number, include] : *picks) {
                // The picks are keyed by object address, so each number is looked up in this
                // import's object manager. Going through the common base lets one loop serve
                // materials, locations and tasks.
                expected[dynamic_cast<const domain::Object*>(import.Manager().GetObjectManager().GetObject(import.Id(number)))]
                = include;
            }
            EXPECT_EQ(objectFilter->cherries(), expected);
        };
        check(filter->materialFilter(), c.materials);
        check(filter->locationFilter(), c.locations);
        check(filter->taskFilter(), c.tasks);
    }
}

TEST(HauloraFilter, MakesAReferencedMaterialEarlyAndLetsItsRecordCompleteIt)
{
    HauloraFilterRecord record;
    record.materials = true;
    // Material 700 is written after the filter, so the reference can be met before the material's
    // own record.
    record.materialList = {700};
    HauloraArchiveWriter writer;
    AddHauloraFilterSurroundings(writer);
    AddHauloraFilter(writer, 100, 82, record);
    test::AddHauloraUnit(writer, 690, "t");
    test::AddHauloraBasicMaterial(writer, 700, "Gravel", 690);
    // Whichever record the conversion meets first, one material results.
    for (int reading = 0; reading < 3; ++reading) {
        HauloraImport import;
        import.Run(writer);
        const auto* gravel = import.Find<domain::Material>(700);
        ASSERT_NE(gravel, nullptr);
        // The name and unit stand only in the material's own record, so they show that it
        // completed the object the filter refers to.
        EXPECT_EQ(gravel->GetName(), "Gravel");
        EXPECT_EQ(gravel->unit(), "t");
        EXPECT_EQ(import.Find<presentation::Filter>(100)->materialFilter()->cherries(), (HauloraCherries {{gravel, true}}));
        const std::vector<domain::Material*> materials = import.Project().GetMaterials();
        // Equal pointers above rule out a second object for the filter; the count rules out the
        // same material being listed twice in the project.
        EXPECT_EQ(std::count(materials.begin(), materials.end(), gravel), 1);
    }
}

} // namespace
} // namespace hl::importexport
