/*
 * Builds in memory one archive whose records point at each other by number, imports it and checks
 * the result as a whole. HauloraWholeProject writes the records, and both tests use it. The first
 * imports them, saves, opens the saved text and saves again, compares the class and id lists that
 * HauloraObjectsOf takes from the two texts, and then runs the scheduler and compares task starts
 * with finishes. The second hands over the first half of the same bytes and expects an error and
 * an empty manager. Records often name numbers that are written further down, so both ends must be
 * changed together.
 */
#include "HauloraImportFixture.h"

#include "domain/Scheduler.h"
#include "domain/Task.h"
#include "serialization/ObjectManager.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace hl::importexport {
namespace {

using test::AddHauloraBasicMaterial;
using test::AddHauloraIntRefMap;
using test::AddHauloraMaterial;
using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::AddHauloraRefIntMap;
using test::AddHauloraStyle;
using test::AddHauloraUnit;
using test::AddHauloraWorkSite;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraRecord;
using test::HauloraSeconds;

// Writes a triangle moved by x along the first coordinate: for x = 50 the points are (50, 0), (60,
// 0) and (60, 10). The 3 written first is the number of points and must match the list in the
// loop; each point states its own length of 2 in the same way.
void AddHauloraPoints(HauloraRecord& record, std::uint32_t field, double x)
{
    HauloraBytes points;
    points.U32(3);
    for (const auto& [dx, y] : {std::pair {0.0, 0.0}, std::pair {10.0, 0.0}, std::pair {10.0, 10.0}}) {
        points.U8(test::HauloraPair).U32(2).U8(13).F64(x + dx).U8(13).F64(y);
    }
    record.Field(field, test::HauloraList, points);
}

// The two intersections pass 0 for begin and end, that is no record, while the closure passes the
// sites 1000 and 1050. The dates do not depend on the caller: 1 to 31 May 2012.
void AddHauloraTimingWindow(HauloraRecord& record, int beginType, int endType, std::uint64_t begin, std::uint64_t end)
{
    record.Ref(200, begin)
        .Ref(201, end)
        .Int(202, beginType)
        .Int(203, endType)
        .Date(204, HauloraSeconds("2012-05-01 00:00:00"))
        .Date(205, HauloraSeconds("2012-05-31 00:00:00"));
}

// A calendar block of one work week: eight hours from 08:00 every day.
std::string HauloraEveryDayCalendarBlock()
{
    // The block carries no field numbers, so the order and width of the writes give each value its
    // meaning, and moving one shifts all that follows. The name goes in as its length, 9, and then
    // one 32-bit number for each character.
    HauloraBytes block;
    block.BigI32(14).BigI32(1).BigI32(1);
    const std::string name = "Every day";
    block.BigI32(static_cast<std::int32_t>(name.size()));
    for (const char c : name) {
        block.BigI32(c);
    }
    block.I64(0).I64(HauloraSeconds("2150-01-01 00:00:00"));
    // Each of the seven days is a 1 followed by one span in seconds of the day, 28800 to 57600.
    for (int day = 0; day < 7; ++day) {
        block.I64(1).BigI32(8 * 3600).BigI32(16 * 3600);
    }
    // These totals follow from the days above: 8 hours a day, 7 * 8 = 56, 30 * 8 = 240 and 365 * 8
    // = 2920. Other working hours need other totals too.
    return block.F64(8).F64(56).F64(240).F64(2920).Str();
}

// A file with a record of every class the conversion knows, each referring
// to the others the way a project of the former product does.
HauloraArchiveWriter HauloraWholeProject()
{
    HauloraArchiveWriter writer;
    test::HauloraProjectRecord project;
    // The numbers set here belong to records added further down, from calendar 20 to the sites
    // 1000 and 1050, so the import has to resolve references to records that come later in the
    // archive.
    project.defaultCalendar = 20;
    project.mapOrder = {{600, 650}};
    project.mapObjects = {660};
    project.textBoxes = {700};
    project.columns = {{1, 0, 120, true}};
    project.rows = {1000, 1050};
    project.expanded = {190};
    test::AddHauloraProject(writer, project);

    AddHauloraObject(writer, 20, 100, "Day shift").Binary(100, HauloraEveryDayCalendarBlock());
    AddHauloraUnit(writer, 10, "m3");
    AddHauloraUnit(writer, 11, "t");

    AddHauloraPlainLocation(writer, 600, "Main road");
    AddHauloraPlainLocation(writer, 610, "Pit");
    AddHauloraPlainLocation(writer, 620, "Ramp");
    // A location with a chain behind it: 630 refers to the main road 600 and to style 631, which
    // in turn refers to font 632.
    AddHauloraObject(writer, 630, 23, "Access")
        .Ref(217, 600)
        .Ref(216, 631)
        .Double(316, 8)
        .Map(317, 13, 23, {})
        .Bool(318, false)
        .Int(319, 0)
        .Double(300, 250);
    AddHauloraObject(writer, 631, 220, "style").Map(202, 7, 6, {}).Double(206, 1).Ref(201, 632);
    test::AddHauloraFont(writer, 632, {});
    AddHauloraPoints(AddHauloraObject(writer, 650, 150, "Pit area").Ref(200, 610), 300, 0);
    // The area above names the pit, 610, and this one names 0, so the archive holds both a drawing
    // tied to a location and one tied to none.
    AddHauloraPoints(AddHauloraObject(writer, 660, 150, "Fence").Ref(200, 0), 300, 50);

    // Rock is listed with 1 for m3 and 1.8 for t. It also names 110, the record on the next line,
    // which refers to t through number 11.
    AddHauloraMaterial(writer, 100, "Rock", 10, {{10, 1}, {11, 1.8}}, {110});
    AddHauloraObject(writer, 110, 49, "Rock to fill").Ref(210, 11).Int(404, 1);
    AddHauloraBasicMaterial(writer, 120, "Sand", 10);
    AddHauloraStyle(writer, 131);
    AddHauloraObject(writer, 130, 52, "Topsoil").Ref(210, 10).Ref(201, 131);

    // Each intersection takes three numbers: 140 has its two ends in 141 and 142, and 150 has them
    // in 151 and 152. Classes 26 and 89 get the same fields this way, with one end on the main
    // road and the other on the ramp.
    for (const auto& [number, classNumber] : {std::pair<std::uint64_t, std::uint32_t> {140, 26}, {150, 89}}) {
        HauloraRecord& intersection = AddHauloraObject(writer, number, classNumber, "").Bool(206, false);
        AddHauloraTimingWindow(intersection, 1, 1, 0, 0);
        intersection.Ref(202, number + 1).Ref(203, number + 2).Double(201, 12).Bool(206, true);
        AddHauloraObject(writer, number + 1, 250, "from").Ref(203, 600).Double(204, 300);
        AddHauloraObject(writer, number + 2, 250, "to").Ref(203, 620).Double(204, 0);
    }
    AddHauloraStyle(writer, 161);
    HauloraRecord& usageBreak
        = AddHauloraObject(writer, 160, 25, "Closure").Ref(304, 600).Int(300, 120).Int(301, 180).Ref(312, 161);
    AddHauloraTimingWindow(usageBreak, 2, 2, 1000, 1050);

    AddHauloraStyle(writer, 191);
    AddHauloraObject(writer, 190, 9, "Earthworks").Ref(206, 0).Text(211, "").Ref(223, 191).Bool(207, true).Bool(233, false);

    // Work sites of every class, on the main road under the group.
    const std::vector<std::tuple<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint64_t>>,
        std::vector<std::pair<std::uint32_t, int>>>>
        sites = {
            {5, {{402, 100}}, {{404, 0}}},
            {2, {{402, 120}}, {{404, 1}, {405, 2}}},
            {3, {{400, 120}}, {{402, 1}, {403, 1}}},
            {4, {{402, 100}}, {{416, 0}, {407, 0}}},
            {14, {{401, 100}, {400, 120}}, {}},
            {7, {{301, 130}}, {}},
            {8, {{400, 120}}, {}},
            {10, {{401, 120}}, {{402, 1}}},
        };
    // Numbers follow the order of the list in steps of 50: class 5 is 1000, class 2 is 1050, class
    // 3 is 1100, and so on to class 10 at 1350. Other records rely on this; progress record 390,
    // for example, names 1200, the site of class 14. Reordering the list changes what they point
    // at.
    std::uint64_t number = 1000;
    for (const auto& [classNumber, materials, flags] : sites) {
        test::HauloraWorkPart part;
        part.location = 600;
        // Lays the sites end to end, each 100 long: 1000 covers 0 to 100, 1050 covers 100 to 200
        // and 1350 covers 700 to 800.
        part.startStation = 100 * double(number - 1000) / 50;
        part.endStation = part.startStation + 100;
        part.cut = 1000;
        part.fill = 800;
        part.other = 50;
        test::HauloraWorkSiteRecord site;
        site.parent = 190;
        site.calendar = 20;
        site.parts = {part};
        site.resources = {{0, 340}};
        site.labels = {{0, 0}, {4, 9}};
        HauloraRecord& record
            = AddHauloraWorkSite(writer, number, classNumber, "Site " + std::to_string(classNumber), site);
        for (const auto& [field, material] : materials) {
            record.Ref(field, material);
        }
        for (const auto& [field, value] : flags) {
            // The table keeps flags and numbers alike as int, and the field number decides how a
            // value is written: {405, 2} goes in as the number 2, {404, 1} as true. A further
            // numeric field must be added to this condition, or it is written as a flag.
            if (field == 405 || field == 403 || field == 407) {
                record.Int(field, value);
            } else {
                record.Bool(field, value != 0);
            }
        }
        number += 50;
    }

    // Joins the first two sites of the loop, 1000 and 1050, which gives the round trip below
    // linked sites to work on.
    AddHauloraObject(writer, 300, 28, "link")
        .Ref(201, 1000)
        .Ref(202, 1050)
        .Int(203, 1)
        .Int(206, 2)
        .Int(207, 2)
        .Bool(209, true)
        .Bool(210, true)
        .Bool(211, true);
    AddHauloraObject(writer, 310, 147, "Survey")
        .Binary(200, "image")
        .Double(201, 0)
        .Double(202, 100)
        .Double(203, 0)
        .Double(204, 100)
        .Double(205, 0)
        .Double(206, 0)
        .Double(207, 500)
        .Double(208, 500)
        .Bool(210, true)
        .Date(211, HauloraSeconds("2012-04-01 00:00:00"))
        .Date(212, HauloraSeconds("2012-04-15 00:00:00"));
    AddHauloraObject(writer, 320, 93, "Handover")
        .Bool(210, false)
        .Bool(212, false)
        .Refs(206, {})
        .Refs(207, {1000})
        .Date(301, HauloraSeconds("2012-07-01 00:00:00"))
        .Date(302, HauloraSeconds("2012-07-01 00:00:00"));

    AddHauloraStyle(writer, 341);
    AddHauloraRefIntMap(AddHauloraObject(writer, 340, 38, "Excavator").Ref(203, 341), 200, {{1000, 2}});
    AddHauloraStyle(writer, 351);
    AddHauloraObject(writer, 350, 41, "Truck")
        .Double(300, 20)
        .Ref(304, 11)
        .Map(303, test::HauloraDouble, test::HauloraDouble, {{HauloraBytes().F64(1000), HauloraBytes().F64(20)}})
        .Refs(305, {620})
        .Ref(203, 351);
    HauloraRecord& group = AddHauloraObject(writer, 330, 44, "Fleet").Ref(214, 350);
    AddHauloraRefIntMap(group, 212, {{340, 2}});
    group.Map(213, test::HauloraReference, test::HauloraPair,
        {{HauloraBytes().U64(100), HauloraBytes().U32(2).U8(13).F64(3600).U8(13).F64(0)}});

    AddHauloraObject(writer, 360, 82, "Rock only")
        .Bool(210, true)
        .Refs(202, {100})
        .Bool(212, true)
        .Map(204, test::HauloraReference, test::HauloraPair,
            {{HauloraBytes().U64(600), HauloraBytes().U32(2).U8(13).F64(0).U8(13).F64(1)}})
        .Refs(206, {1100})
        .Refs(207, {1000});
    AddHauloraObject(writer, 370, 50, "Rock before sand").Ref(200, 100).Ref(201, 120).Int(202, 2);
    HauloraBytes entries;
    // The 2 is the number of references that follow and must match them. Both entries, 381 and
    // 382, are added right after the record that holds the map.
    entries.U32(2).U8(test::HauloraReference).U64(381).U64(382);
    AddHauloraObject(writer, 380, 141, "layouts")
        .Map(201, test::HauloraReference, test::HauloraVector, {{HauloraBytes().U64(600), entries}});
    AddHauloraObject(writer, 381, 250, "entry").Ref(201, 620).Int(202, 500).Double(203, 1).Bool(204, false);
    AddHauloraObject(writer, 382, 250, "entry").Ref(201, 630).Int(202, 900).Double(203, 1).Bool(204, true);

    AddHauloraObject(writer, 390, 86, "progress")
        .Ref(201, 1200)
        .Date(202, HauloraSeconds("2012-04-02 00:00:00"))
        .Date(203, HauloraSeconds("2012-04-03 00:00:00"))
        .Ref(206, 120)
        .Bool(211, false)
        .Double(215, 40);
    AddHauloraObject(writer, 395, 135, "progress")
        .Ref(201, 1000)
        .Date(202, HauloraSeconds("2012-04-02 00:00:00"))
        .Date(203, HauloraSeconds("2012-04-04 00:00:00"))
        .Double(300, 25);
    AddHauloraStyle(writer, 401);
    AddHauloraObject(writer, 400, 145, "Balance").Refs(200, {100}).Refs(201, {120}).Ref(202, 401);

    HauloraRecord& note = AddHauloraObject(writer, 700, 132, "note")
                              .Text(200, "Blasting")
                              .Ref(202, 701)
                              .Ref(203, 0)
                              .Text(204, "")
                              .Bool(205, true)
                              .Date(206, HauloraSeconds("2012-04-02 00:00:00"))
                              .Date(207, HauloraSeconds("2012-04-03 00:00:00"));
    // The note reaches its placement 703 through key 4 of this map, and its font 702 by way of
    // style 701.
    AddHauloraIntRefMap(note, 201, {{4, 703}});
    AddHauloraObject(writer, 701, 221, "style").UInt(200, 0).Ref(217, 702);
    test::AddHauloraFont(writer, 702, {});
    AddHauloraObject(writer, 703, 222, "placement").Bool(204, true).Double(200, 1).Double(201, 2);
    return writer;
}

// The class and id of every object of a saved project.
std::multiset<std::string> HauloraObjectsOf(const std::string& saved)
{
    // Matches only where classId and objectId follow the element name in this order with single
    // spaces between them, so a change in how attributes are written would leave the list empty.
    static const std::regex element(R"re(<(hl__\w+) classId="[^"]*" objectId="([^"]*)")re");
    // A multiset keeps repeats, so an object saved twice does not compare equal to one saved once.
    std::multiset<std::string> objects;
    for (auto it = std::sregex_iterator(saved.begin(), saved.end(), element); it != std::sregex_iterator(); ++it) {
        objects.insert((*it)[1].str() + " " + (*it)[2].str());
    }
    return objects;
}

TEST(HauloraWholeProject, ConvertsSchedulesAndSurvivesSaveAndOpen)
{
    const HauloraArchiveWriter writer = HauloraWholeProject();
    // Both rounds read the same writer, each with its own HauloraImport, so state left behind by
    // the first import would show in the second.
    for (int reading = 0; reading < 2; ++reading) {
        HauloraImport import;
        import.Run(writer);
        serialization::ObjectManager& objects = import.Manager().GetObjectManager();
        objects.CheckObjects();
        // Opening checks every object, and keeps every one of them; the
        // linked sites' dates are worked out again on the way.
        const std::string saved = import.Save();
        const std::string reopened = HauloraImport::OpenAndSave(saved);
        // Guards the comparison below: if nothing matched, both lists would be empty and therefore
        // equal.
        EXPECT_GT(HauloraObjectsOf(saved).size(), 50u);
        EXPECT_EQ(HauloraObjectsOf(reopened), HauloraObjectsOf(saved));

        // Nine tasks of work sites (one of them in two halves), the group,
        // the timing tasks and the milestone.
        EXPECT_GE(import.Tasks().size(), 12u);
        {
            // Scheduling changes the tasks, so it runs inside a transaction that is committed
            // before the objects are checked again. It comes after the round trip, so the texts
            // compared above hold the project as it was imported.
            serialization::Transaction transaction(import.Manager().GetTransactionManager());
            domain::Scheduler::CalculateTimings(import.Project());
            transaction.Commit("Schedule");
        }
        objects.CheckObjects();
        for (const domain::Task* task : import.Tasks()) {
            // A task lacking a valid start or finish has nothing to compare and is passed over.
            // Equal times pass, as for a task that takes no time.
            if (task->startTime().IsValid() && task->finishTime().IsValid()) {
                EXPECT_LE(task->startTime(), task->finishTime()) << task->GetName();
            }
        }
    }
}

TEST(HauloraWholeProject, CutOffCopyMakesNothing)
{
    const std::string file = HauloraWholeProject().File();
    const test::HauloraTestFile cut(file.substr(0, file.size() / 2));
    serialization::StateManager manager(domain::Project::ClassId(), false);
    HauloraInputArchive archive(cut.Path());
    EXPECT_EQ(HauloraErrorOf([&] { archive.Import(manager, nullptr); }), "the archive is cut short");
    // The part before the cut must not survive: after the error the manager holds no object at
    // all, not even a project.
    EXPECT_TRUE(manager.GetObjectManager().GetObjects().empty());
}

} // namespace
} // namespace hl::importexport
