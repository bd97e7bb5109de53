#include "HauloraImportFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraProjectRecord;

// Materials A (100), B (110) and C (120) and the dependencies between them
// (predecessor, successor, days).
void AddHauloraOrderedMaterials(
    HauloraArchiveWriter& writer, const std::vector<std::tuple<std::uint64_t, std::uint64_t, int>>& dependencies)
{
    test::AddHauloraUnit(writer, 10, "m3");
    test::AddHauloraBasicMaterial(writer, 100, "A", 10);
    test::AddHauloraBasicMaterial(writer, 110, "B", 10);
    test::AddHauloraBasicMaterial(writer, 120, "C", 10);
    std::uint64_t number = 200;
    for (const auto& [predecessor, successor, days] : dependencies) {
        AddHauloraObject(writer, number++, 50, "dependency").Ref(200, predecessor).Ref(201, successor).Int(202, days);
    }
}

TEST(HauloraDrawOrder, MaterialsFollowTheirDependencies)
{
    // The materials are numbered in the project's order of them, which
    // follows the order the records are met in: the expected order is
    // worked out from it.
    struct Case {
        const char* name;
        std::vector<std::tuple<std::uint64_t, std::uint64_t, int>> dependencies;
    };
    const Case cases[] = {
        {"no dependencies", {}},
        {"A before C", {{100, 120, 3}}},
        {"C before A", {{120, 100, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraArchiveWriter writer;
        AddHauloraOrderedMaterials(writer, c.dependencies);
        HauloraImport import;
        import.Run(writer);
        const std::vector<domain::Material*> materials = import.Project().GetMaterials();
        std::vector<const domain::Material*> expected(materials.begin(), materials.end());
        // A successor comes before its predecessor: moved there when the
        // project lists it after.
        for (const auto& [predecessorNumber, successorNumber, days] : c.dependencies) {
            const domain::Material* predecessor = import.Find<domain::Material>(predecessorNumber);
            const domain::Material* successor = import.Find<domain::Material>(successorNumber);
            const auto p = std::find(expected.begin(), expected.end(), predecessor);
            const auto s = std::find(expected.begin(), expected.end(), successor);
            if (s > p) {
                expected.erase(s);
                expected.insert(std::find(expected.begin(), expected.end(), predecessor), successor);
            }
        }
        std::vector<int> orders;
        std::vector<int> wanted;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            orders.push_back(expected[i]->GetProperty<int>("MassHaulView/drawOrder", -1));
            wanted.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(orders, wanted);
    }
}

TEST(HauloraDrawOrder, MaterialDependenciesGetTheirDelay)
{
    HauloraArchiveWriter writer;
    AddHauloraOrderedMaterials(writer, {{100, 120, 3}});
    HauloraImport import;
    import.Run(writer);
    const domain::Material* a = import.Find<domain::Material>(100);
    const domain::Material* c = import.Find<domain::Material>(120);
    EXPECT_EQ(c->GetPredecessorDelay(*a), date::TimeDuration::FromHours(72));
    EXPECT_TRUE(c->HasPredecessor(*a, false));

    HauloraArchiveWriter loose;
    AddHauloraOrderedMaterials(loose, {{100, 0, 1}});
    EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(loose); }),
        "a material dependency links a material that the archive does not hold");
}

// A project whose map lists the objects given, whose map order puts L1
// (600) before the area P (400) that becomes L2 (610), with L3 (620), the
// shapes X (300) and Y (310), and a note shown on the map as a text box
// (700); the layout lists that text box and one that does not exist.
HauloraArchiveWriter HauloraMapFile(const std::vector<std::uint64_t>& mapObjects)
{
    HauloraArchiveWriter writer;
    HauloraProjectRecord project;
    project.mapOrder = {{600, 400}};
    project.mapObjects = mapObjects;
    project.textBoxes = {999, 700};
    test::AddHauloraProject(writer, project);
    AddHauloraPlainLocation(writer, 600, "L1");
    AddHauloraPlainLocation(writer, 610, "L2");
    AddHauloraPlainLocation(writer, 620, "L3");
    for (const auto& [number, location] : {std::pair<std::uint64_t, std::uint64_t> {300, 0}, {310, 0}, {400, 610}}) {
        HauloraBytes points;
        points.U32(1).U8(test::HauloraPair).U32(2).U8(13).F64(1).U8(13).F64(2);
        AddHauloraObject(writer, number, 150, "shape").Ref(200, location).Field(300, test::HauloraList, points);
    }
    test::HauloraRecord& note = AddHauloraObject(writer, 700, 132, "note")
                                    .Text(200, "Blasting")
                                    .Ref(202, 701)
                                    .Ref(203, 0)
                                    .Text(204, "")
                                    .Bool(205, false)
                                    .Date(206, 0)
                                    .Date(207, 0);
    test::AddHauloraIntRefMap(note, 201, {{4, 703}});
    AddHauloraObject(writer, 701, 221, "style").UInt(200, 0).Ref(217, 702);
    test::AddHauloraFont(writer, 702, {});
    AddHauloraObject(writer, 703, 222, "placement").Bool(204, true).Double(200, 1).Double(201, 2);
    return writer;
}

// The draw list as object numbers (the area as the location it became);
// 0 for the placeholder.
std::vector<std::uint64_t> HauloraDrawList(HauloraImport& import)
{
    std::map<const domain::Object*, std::uint64_t> numbers {{nullptr, 0}};
    for (const std::uint64_t number : {300, 310, 600, 610, 620, 700}) {
        numbers[dynamic_cast<const domain::Object*>(import.Manager().GetObjectManager().GetObject(import.Id(number)))]
            = number;
    }
    std::vector<std::uint64_t> list;
    for (const domain::Object* object : import.Settings().mapViewSettings()->graphicsObjects()) {
        const auto found = numbers.find(object);
        list.push_back(found != numbers.end() ? found->second : 1);
    }
    return list;
}

// The map order as the project record left it, with the area as L2.
std::vector<std::uint64_t> HauloraMapOrder(HauloraImport& import)
{
    std::vector<std::uint64_t> order;
    for (const boost::uuids::uuid& id : HauloraArchiveTestAccess::MapOrder(import.Archive())) {
        order.push_back(id == import.Id(600) ? 600 : 610);
    }
    return order;
}

TEST(HauloraDrawOrder, MapListsObjectsThenLocationsThenTextBoxes)
{
    struct Case {
        const char* name;
        std::vector<std::uint64_t> mapObjects;
        std::vector<std::uint64_t> head;
        // Drawings that no list names.
        std::vector<std::uint64_t> tail;
    };
    const Case cases[] = {
        {"shapes", {300, 310}, {0, 300, 310}, {}},
        // Each object once, and the area as its location.
        {"repeats", {300, 600, 400, 300}, {0, 300, 600, 610}, {310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraImport import;
        import.Run(HauloraMapFile(c.mapObjects));
        std::vector<std::uint64_t> expected = c.head;
        for (const std::uint64_t location : HauloraMapOrder(import)) {
            if (std::find(expected.begin(), expected.end(), location) == expected.end()) {
                expected.push_back(location);
            }
        }
        expected.push_back(620);
        expected.push_back(700);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(HauloraDrawList(import), expected);
        EXPECT_NE(import.Find<presentation::TextBox>(700), nullptr);
        import.Manager().GetObjectManager().CheckObjects();
    }
}

TEST(HauloraDrawOrder, MapObjectThatDoesNotExistAborts)
{
    EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(HauloraMapFile({300, 888})); }),
        "the map view draws object 888, which the archive does not hold");
}

} // namespace
} // namespace hl::importexport
