/*
 * Writes locations, styles and fonts as archive records, runs a whole import and checks the domain
 * objects that come out. Records refer to each other by number: a location names its parent and
 * its style, and the style names its font. After Run, Find turns a record number into the imported
 * object. The last test goes one step lower and applies style records directly to objects it
 * creates in the imported project.
 */
#include "HauloraImportFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "geometry/Polygon.h"
#include "serialization/Transaction.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <map>

namespace hl::importexport {
namespace {

using test::AddHauloraFont;
using test::AddHauloraObject;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraFontRecord;
using test::HauloraImport;
using test::HauloraRecord;

struct HauloraCenterlinePoint {
    double station;
    double x;
    double y;
    // Distance to the left of the line, seen in its direction: 2 at the first bend point, heading
    // east, puts that corner of the corridor at y = 2.
    double third;
    // Distance to the right of the line: 3 at the same point puts the opposite corner at y = -3.
    double fourth;
};

struct HauloraLocationRecord {
    // 0 means no parent in the archive; such a location is placed under the project's root
    // location.
    std::uint64_t parent = 0;
    // Archived colours by state key, with red in the lowest byte. Key 6 gives the general colour
    // and key 1 the one for work in progress; a state without an entry keeps its default.
    std::map<int, std::uint32_t> colors;
    double width = 12;
    std::vector<HauloraCenterlinePoint> centerline;
    bool corridor = false;
    // 2 imports as HIGH_TO_LOW. Values such as 3 or -1 make the whole import fail.
    int direction = 0;
};

// Writes a location with a centerline (class 23) as object number, its
// style and font after it.
void AddHauloraLocation(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, const HauloraLocationRecord& location)
{
    std::vector<std::pair<HauloraBytes, HauloraBytes>> points;
    for (const HauloraCenterlinePoint& p : location.centerline) {
        // The station is the map's key, and the value is a list of four doubles, each with its own
        // code 13 as code 23 requires.
        points.emplace_back(HauloraBytes().F64(p.station),
            HauloraBytes().U32(4).U8(13).F64(p.x).U8(13).F64(p.y).U8(13).F64(p.third).U8(13).F64(p.fourth));
    }
    // Takes three numbers in a row: the location, its style at number + 1 and the font at number +
    // 2. Callers must leave that gap, as 30 and 40 do, or the records collide.
    AddHauloraObject(writer, number, 23, name)
        .Ref(217, location.parent)
        .Ref(216, number + 1)
        .Double(316, location.width)
        .Map(317, 13, 23, points)
        .Bool(318, location.corridor)
        .Int(319, location.direction);
    std::vector<std::pair<HauloraBytes, HauloraBytes>> colors;
    for (const auto& [key, color] : location.colors) {
        colors.emplace_back(HauloraBytes().I32(key), HauloraBytes().U32(color));
    }
    AddHauloraObject(writer, number + 1, 220, "style").Map(202, 7, 6, colors).Double(206, 0.75).Ref(201, number + 2);
    AddHauloraFont(writer, number + 2, {});
}

// Runs 100 east and then 100 north, so the stations 0, 100 and 200 equal the length covered. The
// side distances change at the last point, which tells the left side from the right.
const std::vector<HauloraCenterlinePoint> HauloraBend = {
    {0, 0, 0, 2, 3},
    {100, 100, 0, 2, 3},
    {200, 100, 100, 4, 1},
};

TEST(HauloraLocation, TakesStateColoursOrTheirDefaults)
{
    HauloraLocationRecord plain;
    HauloraLocationRecord colored;
    // Keys 6 and 1 should be taken over. Keys 4 and 5 carry colours that must not turn up in any
    // of the five properties read below.
    colored.colors = {{6, 0x00336699}, {1, 0x7F00FF00}, {4, 0x123456}, {5, 0x654321}};
    HauloraArchiveWriter writer;
    AddHauloraLocation(writer, 30, "Plain", plain);
    AddHauloraLocation(writer, 40, "Colored", colored);
    HauloraImport import;
    import.Run(writer);

    const char* const properties[] = {"color", "colorNotStarted", "colorInProgress", "colorFinished", "colorDowntime"};
    const std::uint32_t plainColors[] = {0xFFFFFFFF, 0xFF646464, 0xFFFF0000, 0xFF00FF00, 0xFF808080};
    // Red and blue change places and the top byte becomes 0xFF: 0x00336699 gives 0xFF996633. The
    // archived 0x7F in 0x7F00FF00 is dropped, so it does not make the colour translucent. The
    // other three stay at the defaults.
    const std::uint32_t coloredColors[] = {0xFF996633, 0xFF646464, 0xFF00FF00, 0xFF00FF00, 0xFF808080};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(import.Find<domain::Location>(30)->GetProperty<serialization::Color>(properties[i], {}).GetValue(),
            plainColors[i])
            << properties[i];
        EXPECT_EQ(import.Find<domain::Location>(40)->GetProperty<serialization::Color>(properties[i], {}).GetValue(),
            coloredColors[i])
            << properties[i];
    }
    EXPECT_EQ(import.Find<domain::Location>(40)->GetProperty<double>("MapView/opacity", 0), 0.75);
}

TEST(HauloraLocation, TakesItsCenterlineAndCorridor)
{
    HauloraLocationRecord road;
    road.centerline = HauloraBend;
    road.corridor = true;
    road.direction = 2;
    // Differs from the road in the corridor flag alone, so any difference in the polygon comes
    // from that flag.
    HauloraLocationRecord plain = road;
    plain.corridor = false;
    HauloraArchiveWriter writer;
    AddHauloraLocation(writer, 30, "Road", road);
    AddHauloraLocation(writer, 40, "Plain", plain);
    HauloraImport import;
    import.Run(writer);

    const domain::Location& location = *import.Find<domain::Location>(30);
    EXPECT_EQ(location.width(), 12);
    // The centerline keeps station and position; the two side distances do not appear in it and
    // are used for the corridor polygon.
    EXPECT_EQ(location.centerline(),
        (domain::Location::Centerline {{0, {0, 0}}, {100, {100, 0}}, {200, {100, 100}}}));
    EXPECT_EQ(location.haulDirection(), domain::Location::Direction::HIGH_TO_LOW);
    const std::vector<geometry::Point> corridor = geometry::MakeCorridorPolygon({
        {{0, 0}, 2, 3},
        {{100, 0}, 2, 3},
        {{100, 100}, 4, 1},
    });
    EXPECT_EQ(location.polygon(), corridor);
    // Heading east, the third value lies to the left (north) and comes first.
    ASSERT_EQ(corridor.size(), 6u);
    EXPECT_NEAR(corridor.front().y, 2, 1e-9);
    EXPECT_NEAR(corridor.back().y, -3, 1e-9);

    const domain::Location& unchanged = *import.Find<domain::Location>(40);
    // Without the flag the side distances are ignored, although the record holds them, and the
    // polygon does not count as a custom one.
    EXPECT_NE(unchanged.polygon(), corridor);
    EXPECT_FALSE(unchanged.customPolygon());
}

TEST(HauloraLocation, RefusesAHaulDirectionItDoesNotKnow)
{
    // 3 is the value right after the valid 2. The message must repeat the number as archived, so
    // -1 and 300 may not be narrowed to a byte on the way; 300 would become 44.
    for (const int direction : {3, -1, 300}) {
        HauloraLocationRecord road;
        road.direction = direction;
        HauloraArchiveWriter writer;
        AddHauloraLocation(writer, 30, "Road", road);
        EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(writer); }),
            "field 319: " + std::to_string(direction) + " is no haul direction");
    }
}

TEST(HauloraLocation, PlacesLocationsUnderTheirParents)
{
    HauloraLocationRecord child;
    child.parent = 50;
    child.centerline = HauloraBend;
    HauloraArchiveWriter writer;
    // The child is written before its parent, so the import cannot expect a parent to exist when
    // it meets the reference.
    AddHauloraLocation(writer, 30, "Section", child);
    // Class 148 is a location without centerline fields. It still takes its style, and its
    // centerline stays empty.
    AddHauloraObject(writer, 50, 148, "Corridor").Ref(217, 0).Ref(216, 51);
    // An empty colour map is valid and leaves the state colours at their defaults, while the
    // opacity is still taken.
    AddHauloraObject(writer, 51, 220, "style").Map(202, 7, 6, {}).Double(206, 0.25).Ref(201, 52);
    AddHauloraFont(writer, 52, {});
    HauloraImport import;
    import.Run(writer);
    const domain::Location* corridor = import.Find<domain::Location>(50);
    ASSERT_NE(corridor, nullptr);
    EXPECT_EQ(import.Find<domain::Location>(30)->GetLocationParent(), corridor);
    EXPECT_EQ(corridor->GetLocationParent(), import.Project().rootLocation());
    EXPECT_TRUE(corridor->centerline().empty());
    EXPECT_EQ(corridor->GetProperty<double>("MapView/opacity", 0), 0.25);
    EXPECT_EQ(corridor->GetProperty<serialization::Color>("colorDowntime", {}).GetValue(), 0xFF808080u);
}

// Styles and fonts are read once and kept for the objects that share them:
// each location still takes the values of its own records.
TEST(HauloraLocation, LocationsSharingStylesAndFontsTakeTheirOwnRecords)
{
    HauloraArchiveWriter writer;
    const auto addLocation = [&](std::uint64_t number, std::uint64_t style) {
        AddHauloraObject(writer, number, 148, "Location " + std::to_string(number)).Ref(217, 0).Ref(216, style);
    };
    const auto addStyle = [&](std::uint64_t number, std::uint32_t color, double opacity, std::uint64_t font) {
        AddHauloraObject(writer, number, 220, "style")
            .Map(202, 7, 6, {{HauloraBytes().I32(6), HauloraBytes().U32(color)}})
            .Double(206, opacity)
            .Ref(201, font);
    };
    // 30 and 50 share style 31; 60 has its own style 61 on the font of 40's style 41.
    addLocation(30, 31);
    addStyle(31, 0x000011, 0.25, 32);
    AddHauloraFont(writer, 32, {"Arial", 10, false, false, false, false, 0});
    addLocation(40, 41);
    addStyle(41, 0x000022, 0.5, 42);
    AddHauloraFont(writer, 42, {"Courier", 14, true, false, false, false, 0x00FF00});
    addLocation(50, 31);
    addLocation(60, 61);
    addStyle(61, 0x000033, 0.75, 42);
    HauloraImport import;
    // The clock is fixed before Run, so creation and modification times can be compared exactly
    // with this moment.
    const boost::posix_time::ptime now(boost::gregorian::date(2024, 5, 6), boost::posix_time::hours(7));
    import.Manager().SetFixedCurrentTime(now);
    import.Run(writer);

    struct Expected {
        std::uint64_t number;
        std::uint32_t color;
        double opacity;
        const char* family;
        int size;
        bool bold;
    };
    // 30 and 50 must agree in all values, as they share a style. 60 must combine its own colour
    // and opacity with the font of 40, which fails if a kept font is tied to the style it was
    // first read for. Colour 0x000011 becomes 0xFF110000.
    const Expected cases[] = {
        {30, 0xFF110000, 0.25, "Arial", 10, false},
        {40, 0xFF220000, 0.5, "Courier", 14, true},
        {50, 0xFF110000, 0.25, "Arial", 10, false},
        {60, 0xFF330000, 0.75, "Courier", 14, true},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.number);
        const domain::Location* location = import.Find<domain::Location>(expected.number);
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->GetProperty<serialization::Color>("color", {}).GetValue(), expected.color);
        EXPECT_EQ(location->GetProperty<double>("MapView/opacity", 0), expected.opacity);
        EXPECT_EQ(location->GetProperty<std::string>("fontFamily", ""), expected.family);
        EXPECT_EQ(location->GetProperty<int>("fontSize", 0), expected.size);
        // The fallback is the opposite of the expected value, so a property that was never set
        // fails the check instead of passing by chance.
        EXPECT_EQ(location->GetProperty<bool>("fontBold", !expected.bold), expected.bold);
        // The bold Courier is also the font with the archived colour 0x00FF00, so the bold flag
        // can choose the expected colour.
        EXPECT_EQ(location->GetProperty<serialization::Color>("fontColor", {}).GetValue(),
            expected.bold ? 0xFF00FF00u : 0xFF000000u);
        // Made under the archived id at once, and stamped as modified when made.
        EXPECT_EQ(location->GetObjectId(), import.Id(expected.number));
        EXPECT_EQ(location->GetCreationTime(), now);
        EXPECT_EQ(location->GetModificationTime(), now);
    }
}

TEST(HauloraLocation, StylesObjectsAndTaskLabels)
{
    HauloraArchiveWriter writer;
    // Field numbers have their meaning within a class: 217 names the font here, but the parent in
    // a location record.
    AddHauloraObject(writer, 60, 230, "style").UInt(200, 0x00336699).Int(215, 3).Ref(217, 61);
    AddHauloraFont(writer, 61, {"Verdana", 11, true, false, true, true, 0x0000FF});
    AddHauloraObject(writer, 62, 230, "style").UInt(200, 0).Int(215, 1).Ref(217, 63);
    AddHauloraFont(writer, 63, {"", 8, false, false, false, false, 0});
    HauloraImport import;
    import.Run(writer);

    // Opened before the first object is created and committed after the last check, so creating
    // and styling happen in one transaction.
    serialization::Transaction transaction(import.Manager().GetTransactionManager());
    auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&import.Project()));
    auto* task = serialization::Create<domain::Task>(import.Project());
    auto* unnamed = serialization::Create<domain::Task>(import.Project());
    HauloraInputArchive& archive = import.Archive();
    // One style record is applied to a material and to a task, and the kind of object decides
    // where the values land. The archive is still able to make mementos after the import has
    // finished.
    HauloraArchiveTestAccess::RestoreStyle(archive, *material, *HauloraArchiveTestAccess::MakeMemento(archive, 60));
    HauloraArchiveTestAccess::RestoreStyle(archive, *task, *HauloraArchiveTestAccess::MakeMemento(archive, 60));
    HauloraArchiveTestAccess::RestoreStyle(archive, *unnamed, *HauloraArchiveTestAccess::MakeMemento(archive, 62));

    EXPECT_EQ(material->GetProperty<serialization::Color>("color", {}).GetValue(), 0xFF996633u);
    EXPECT_EQ(material->GetProperty<int>("lineWidth", 0), 3);
    EXPECT_EQ(material->GetProperty<std::string>("fontFamily", ""), "Verdana");
    // A material takes the font as its own properties, so no entry for a task label may appear on
    // it.
    EXPECT_EQ(material->GetProperty("GanttView/name/fontSize"), nullptr);

    EXPECT_EQ(task->GetProperty<std::string>("GanttView/name/fontFamily", ""), "Verdana");
    EXPECT_EQ(task->GetProperty<int>("GanttView/name/fontSize", 0), 11);
    EXPECT_TRUE(task->GetProperty<bool>("GanttView/name/bold", false));
    EXPECT_TRUE(task->GetProperty<bool>("GanttView/name/underline", false));
    // Font colours are converted like the others: 0x0000FF has its low byte as red and becomes
    // opaque red.
    EXPECT_EQ(task->GetProperty<serialization::Color>("GanttView/name/foregroundColor", {}).GetValue(), 0xFFFF0000u);
    // The property is absent altogether, which is why the pointer is checked and not a value with
    // a fallback.
    EXPECT_EQ(task->GetProperty("GanttView/name/strikeout"), nullptr);

    // The font of record 62 leaves the family unset, while its size 8 still arrives, so one unset
    // value does not discard the rest of the font.
    EXPECT_EQ(unnamed->GetProperty("GanttView/name/fontFamily"), nullptr);
    EXPECT_EQ(unnamed->GetProperty<int>("GanttView/name/fontSize", 0), 8);
    transaction.Commit("Style");
}

} // namespace
} // namespace hl::importexport
