/*
 * Imports archives with images, polygons, mass curves and location layouts and checks the
 * presentation objects made from them. The helpers write one record, or a record with those it
 * depends on, and the tests find the results by number, by task name or among the children of the
 * settings. Records may be converted in an order other than the one they were written in, so the
 * polygon test accepts either outcome and derives its expected values from the one it finds.
 */
#include "HauloraImportFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "presentation/Image.h"
#include "presentation/LocationLayout.h"
#include "presentation/MassCurve.h"
#include "presentation/Polygon.h"
#include "presentation/Settings.h"

#include <gtest/gtest.h>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::AddHauloraStyle;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraImport;
using test::HauloraRecord;
using test::HauloraSeconds;

// The eight coordinates are the distinct values 1 to 8, so that two swapped fields show up in the
// comparison.
void AddHauloraImage(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name,
    std::int64_t start, std::int64_t finish)
{
    AddHauloraObject(writer, number, 147, name)
        .Binary(200, "image bytes")
        .Double(201, 1)
        .Double(202, 2)
        .Double(203, 3)
        .Double(204, 4)
        .Double(205, 5)
        .Double(206, 6)
        .Double(207, 7)
        .Double(208, 8)
        .Bool(210, false)
        .Date(211, start)
        .Date(212, finish);
}

TEST(HauloraGraphics, ImagesTakeCornersAndADatedTask)
{
    HauloraArchiveWriter writer;
    AddHauloraImage(writer, 100, "Survey", HauloraSeconds("2012-04-02 00:00:00"), HauloraSeconds("2012-04-30 00:00:00"));
    // The earliest date there is: no window.
    AddHauloraImage(writer, 110, "Orthophoto", 0, HauloraSeconds("2012-04-30 00:00:00"));
    HauloraImport import;
    import.Run(writer);

    const auto* survey = import.Find<presentation::Image>(100);
    const auto* photo = import.Find<presentation::Image>(110);
    ASSERT_NE(survey, nullptr);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(survey->parent(), import.Settings().mapViewSettings());
    EXPECT_EQ(std::string(survey->data().begin(), survey->data().end()), "image bytes");
    // The image corners are stored with both x values before both y values, so fields 201 to 204
    // holding 1, 2, 3, 4 read as x1 = 1, y1 = 3, x2 = 2, y2 = 4. The world corners 5 to 8 are
    // stored as x1, y1, x2, y2 and keep their order.
    EXPECT_EQ(std::vector<double>({survey->imageX1(), survey->imageY1(), survey->imageX2(), survey->imageY2(),
                  survey->worldX1(), survey->worldY1(), survey->worldX2(), survey->worldY2()}),
        std::vector<double>({1, 3, 2, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(survey->visible());
    EXPECT_TRUE(survey->invertY());
    EXPECT_TRUE(survey->locked());
    EXPECT_TRUE(survey->maintainAspectRatio());

    // The image has no dates of its own here: its window is carried by a task of the same name
    // that it links to.
    const auto* task = dynamic_cast<const domain::Task*>(survey->link());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetName(), "Survey");
    EXPECT_EQ(task->GetTaskParent()->GetName(), "Images");
    EXPECT_EQ(task->startTime(), date::Date(2012, 4, 2));
    EXPECT_EQ(task->finishTime(), date::Date(2012, 4, 30));
    // A finish date alone is not enough for a task, so neither the link nor the task may exist.
    EXPECT_EQ(photo->link(), nullptr);
    EXPECT_EQ(import.FindTask("Orthophoto"), nullptr);
}

// Writes a triangle shifted along x by the offset, which tells later which record a set of points
// came from. Location 0 leaves the polygon without one.
void AddHauloraPolygon(
    HauloraArchiveWriter& writer, std::uint64_t number, std::uint64_t location, double offset)
{
    HauloraBytes points;
    points.U32(3);
    for (const auto& [x, y] : {std::pair {0.0, 0.0}, std::pair {10.0, 0.0}, std::pair {10.0, 10.0}}) {
        points.U8(test::HauloraPair).U32(2).U8(13).F64(x + offset).U8(13).F64(y);
    }
    AddHauloraObject(writer, number, 150, "Area").Ref(200, location).Field(300, test::HauloraList, points);
}

TEST(HauloraGraphics, PolygonsFillABareLocationOnceThenDrawOnTheMap)
{
    HauloraArchiveWriter writer;
    AddHauloraPlainLocation(writer, 600, "Pit", 0.25);
    AddHauloraPolygon(writer, 100, 600, 0);
    AddHauloraPolygon(writer, 110, 600, 100);
    AddHauloraPolygon(writer, 120, 0, 200);
    HauloraImport import;
    import.Run(writer);

    const domain::Location* pit = import.Find<domain::Location>(600);
    const auto* first = import.Find<presentation::Polygon>(100);
    const auto* second = import.Find<presentation::Polygon>(110);
    // Whichever record came first filled the location.
    ASSERT_TRUE((first == nullptr) != (second == nullptr));
    const presentation::Polygon* drawn = first != nullptr ? first : second;
    // The record that is no longer a polygon is the one that filled the location, so the offset is
    // that of the other record. If 100 is still drawn, 110 was used up and the pit has the points
    // (100, 0), (110, 0) and (110, 10).
    const double filledOffset = first != nullptr ? 100 : 0;
    EXPECT_EQ(pit->polygon(), (std::vector<geometry::Point> {
                                  {filledOffset, 0}, {filledOffset + 10, 0}, {filledOffset + 10, 10}}));
    EXPECT_TRUE(pit->customPolygon());
    EXPECT_EQ(drawn->link(), pit);
    // The drawn polygon takes the 0.25 given to its location; the one without a location below is
    // opaque at 1.
    EXPECT_EQ(drawn->opacity(), 0.25);
    EXPECT_EQ(drawn->GetName(), "Area");

    const auto* loose = import.Find<presentation::Polygon>(120);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->link(), nullptr);
    EXPECT_EQ(loose->opacity(), 1);
    EXPECT_EQ(loose->points().front(), geometry::Point(200, 0));
}

TEST(HauloraGraphics, MassCurvesCountEachMaterialOnce)
{
    HauloraArchiveWriter writer;
    test::AddHauloraUnit(writer, 10, "m3");
    test::AddHauloraBasicMaterial(writer, 100, "Rock", 10);
    test::AddHauloraBasicMaterial(writer, 110, "Sand", 10);
    AddHauloraStyle(writer, 201);
    // Rock is in both lists and the first list also holds the null reference 0. The result must be
    // Rock and Sand with factor 1 each: Rock is not added up to 2, and 0 leaves no entry.
    AddHauloraObject(writer, 200, 145, "Balance", "cut and fill").Refs(200, {100, 0}).Refs(201, {100, 110}).Ref(202, 201);
    HauloraImport import;
    import.Run(writer);
    const auto* curve = import.Find<presentation::MassCurve>(200);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->parent(), &import.Settings());
    EXPECT_EQ(curve->GetName(), "Balance");
    EXPECT_EQ(curve->GetProperty<std::string>("custom/Description", ""), "cut and fill");
    const presentation::MaterialFactors::Map expected {
        {import.Find<domain::Material>(100), 1},
        {import.Find<domain::Material>(110), 1},
    };
    EXPECT_EQ(curve->materials(), expected);
}

// A location with a centerline (class 23) whose field 300 is its station
// on a parent; its style after it.
void AddHauloraStationedLocation(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, double station)
{
    // Takes up three numbers in a row, for the location, its style and the style's font. Callers
    // have to keep the next two free: 620 also uses 621 and 622.
    AddHauloraObject(writer, number, 23, name)
        .Ref(217, 0)
        .Ref(216, number + 1)
        .Double(316, 10)
        .Map(317, 13, 23, {})
        .Bool(318, false)
        .Int(319, 0)
        .Double(300, station);
    AddHauloraObject(writer, number + 1, 220, "style").Map(202, 7, 6, {}).Double(206, 1).Ref(201, number + 2);
    test::AddHauloraFont(writer, number + 2, {});
}

// Returns only the layouts directly below the settings, in their order there; nested ones are
// reached through their parents.
std::vector<const presentation::LocationLayout*> HauloraLayouts(HauloraImport& import)
{
    std::vector<const presentation::LocationLayout*> layouts;
    for (const domain::Object* child : import.Settings().children()) {
        if (const auto* layout = dynamic_cast<const presentation::LocationLayout*>(child)) {
            layouts.push_back(layout);
        }
    }
    return layouts;
}

TEST(HauloraGraphics, LocationLayoutsPlaceChildrenOnTheirMainLocation)
{
    HauloraArchiveWriter writer;
    AddHauloraPlainLocation(writer, 600, "Highway");
    AddHauloraPlainLocation(writer, 610, "Bypass");
    AddHauloraStationedLocation(writer, 620, "Ramp", 35.5);
    AddHauloraPlainLocation(writer, 630, "Lane");
    // Each entry names a location, its station on the main location, a scale, and whether it gets
    // a stack station. That station is the location's own: 35.5 for Ramp, 0 for Lane, which has
    // none, and no value at all where the flag is off.
    AddHauloraObject(writer, 700, 250, "entry").Ref(201, 620).Int(202, 1200).Double(203, 2).Bool(204, true);
    AddHauloraObject(writer, 710, 250, "entry").Ref(201, 630).Int(202, 800).Double(203, 1).Bool(204, true);
    AddHauloraObject(writer, 720, 250, "entry").Ref(201, 630).Int(202, 400).Double(203, 0.5).Bool(204, false);
    std::vector<std::pair<HauloraBytes, HauloraBytes>> layouts;
    HauloraBytes entries;
    entries.U32(3).U8(test::HauloraReference).U64(700).U64(710).U64(720);
    layouts.emplace_back(HauloraBytes().U64(600), entries);
    layouts.emplace_back(HauloraBytes().U64(610), HauloraBytes().U32(0));
    AddHauloraObject(writer, 800, 141, "layouts").Map(201, test::HauloraReference, test::HauloraVector, layouts);
    HauloraImport import;
    import.Run(writer);

    const std::vector<const presentation::LocationLayout*> roots = HauloraLayouts(import);
    // An empty list makes no layout.
    const presentation::LocationLayout* root = nullptr;
    // Searches by name instead of expecting a fixed number of layouts, so others may be present as
    // long as none is called Bypass.
    for (const presentation::LocationLayout* layout : roots) {
        EXPECT_NE(layout->GetName(), "Bypass");
        if (layout->GetName() == "Highway") {
            root = layout;
        }
    }
    ASSERT_NE(root, nullptr);
    // The root carries the name and has a single child for the main location itself; the entries
    // hang below that child.
    ASSERT_EQ(root->children().size(), 1u);
    const auto* main = dynamic_cast<const presentation::LocationLayout*>(root->children().front());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->location(), import.Find<domain::Location>(600));
    std::vector<std::tuple<const domain::Location*, double, std::optional<double>, double>> nodes;
    for (const domain::Object* child : main->children()) {
        const auto* node = dynamic_cast<const presentation::LocationLayout*>(child);
        ASSERT_NE(node, nullptr);
        nodes.emplace_back(node->location(), node->stationParent(), node->stackStation(), node->scale());
    }
    const domain::Location* ramp = import.Find<domain::Location>(620);
    const domain::Location* lane = import.Find<domain::Location>(630);
    // Lane appears twice because a node is made for each entry, not for each location, and the
    // nodes keep the order of the entries.
    EXPECT_EQ(nodes, (std::vector<std::tuple<const domain::Location*, double, std::optional<double>, double>> {
                         {ramp, 1200, 35.5, 2}, {lane, 800, 0.0, 1}, {lane, 400, std::nullopt, 0.5}}));
}

} // namespace
} // namespace hl::importexport
