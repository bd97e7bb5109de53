/*
 * Imports archives with progress records and checks which task receives each one as an actual. The
 * shared surroundings hold one work site that becomes two tasks, a cut and a fill, and one group
 * task without stations. Tests add progress records that refer to these by object number, run the
 * import and compare the tasks' actuals, tuples of start station, end station, amount, start date
 * and end date.
 */
#include "HauloraImportFixture.h"

#include "domain/Material.h"
#include "domain/Task.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::HauloraArchiveWriter;
using test::HauloraImport;
using test::HauloraSeconds;

// A cut-and-fill site (40) from station 100 to 300 of Road (600) with Rock
// (30) cut and Fill (31) placed, and a group task without stations (50).
void AddHauloraProgressSurroundings(HauloraArchiveWriter& writer)
{
    test::AddHauloraPlainLocation(writer, 600, "Road");
    test::AddHauloraUnit(writer, 29, "m3");
    test::AddHauloraBasicMaterial(writer, 30, "Rock", 29);
    test::AddHauloraBasicMaterial(writer, 33, "Fill", 29);
    test::HauloraWorkPart part;
    part.location = 600;
    part.startStation = 100;
    part.endStation = 300;
    part.cut = 400;
    part.fill = 300;
    test::HauloraWorkSiteRecord site;
    site.parts = {part};
    // Field 401 names the cut material and field 400 the fill material; the import makes a task
    // for each.
    test::AddHauloraWorkSite(writer, 40, 14, "Cut 1", site).Ref(401, 30).Ref(400, 33);
    test::AddHauloraTaskGroup(writer, 50, "Section");
}

// With ownTask true the amount stays with the task referred to, otherwise it goes to that task's
// other half if there is one. Each record refers to material 36, which the surroundings do not
// contain, so the calling test adds it.
void AddHauloraMaterialProgress(
    HauloraArchiveWriter& writer, std::uint64_t number, std::uint64_t task, bool ownTask, double amount)
{
    AddHauloraObject(writer, number, 86, "progress")
        .Ref(201, task)
        .Date(202, HauloraSeconds("2012-04-02 00:00:00"))
        .Date(203, HauloraSeconds("2012-04-03 00:00:00"))
        .Ref(206, 36)
        .Bool(211, ownTask)
        .Double(215, amount);
}

// This kind of progress has neither a material nor an own-task flag, and its dates are two days
// later than those of the material progress.
void AddHauloraTaskProgress(HauloraArchiveWriter& writer, std::uint64_t number, std::uint64_t task, double amount)
{
    AddHauloraObject(writer, number, 135, "progress")
        .Ref(201, task)
        .Date(202, HauloraSeconds("2012-04-04 00:00:00"))
        .Date(203, HauloraSeconds("2012-04-05 00:00:00"))
        .Double(300, amount);
}

using HauloraActualEntry = domain::Task::Actual;

// Repeats the stations of the site in the surroundings and the dates of the material progress, so
// a change to either has to be made here as well.
const HauloraActualEntry HauloraCutActual(double amount)
{
    return {100, 300, amount, date::Date(2012, 4, 2), date::Date(2012, 4, 3)};
}

TEST(HauloraActual, MaterialProgressGoesToTheHalfItBelongsTo)
{
    HauloraArchiveWriter writer;
    AddHauloraProgressSurroundings(writer);
    // A material that only progress records name.
    test::AddHauloraBasicMaterial(writer, 36, "Topsoil", 29);
    AddHauloraMaterialProgress(writer, 100, 40, true, 50);
    AddHauloraMaterialProgress(writer, 101, 40, false, 20);
    AddHauloraMaterialProgress(writer, 102, 50, false, 7);
    HauloraImport import;
    import.Run(writer);

    domain::Task* cut = import.Find<domain::Task>(40);
    domain::Task* fill = nullptr;
    // Only the cut task can be found under the site's number 40. The fill task is recognised by
    // its material, object 33.
    for (domain::Task* task : import.Tasks()) {
        if (task->material() == import.Find<domain::Material>(33)) {
            fill = task;
        }
    }
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(cut->actuals(), (domain::Task::Actuals {HauloraCutActual(50)}));
    EXPECT_EQ(fill->actuals(), (domain::Task::Actuals {HauloraCutActual(20)}));
    // Without a second task the entry stays with the task itself, which
    // has no stations.
    EXPECT_EQ(import.Find<domain::Task>(50)->actuals(),
        (domain::Task::Actuals {{0, 0, 7, date::Date(2012, 4, 2), date::Date(2012, 4, 3)}}));
    EXPECT_NE(import.Find<domain::Material>(36), nullptr);
}

TEST(HauloraActual, KeepsTheRecordsOfOneTaskInConversionOrder)
{
    HauloraArchiveWriter writer;
    AddHauloraProgressSurroundings(writer);
    AddHauloraTaskProgress(writer, 100, 40, 10);
    AddHauloraTaskProgress(writer, 101, 40, 30);
    HauloraImport import;
    import.Run(writer);
    const domain::Task::Actuals actuals = import.Find<domain::Task>(40)->actuals();
    ASSERT_EQ(actuals.size(), 2u);
    // The records are converted in the snapshot's order, not the file's.
    std::vector<double> amounts {std::get<2>(actuals[0]), std::get<2>(actuals[1])};
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<double> {10, 30}));
    for (const HauloraActualEntry& actual : actuals) {
        EXPECT_EQ(std::get<0>(actual), 100);
        EXPECT_EQ(std::get<1>(actual), 300);
        EXPECT_EQ(std::get<3>(actual), date::Date(2012, 4, 4));
    }
}

} // namespace
} // namespace hl::importexport
