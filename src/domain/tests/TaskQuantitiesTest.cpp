/*
 * Checks the map of amounts along the stations of a task and what is computed from it. An entry
 * holds a begin, an end and a density, so its amount is density times length. The first tests add
 * and remove stretches and look at the entries, the totals and the errors; free functions are
 * tested on maps built by hand. Later tests cover undo, saved text read back, and the duration
 * that follows from the amounts and the assigned resources. Saved texts are compared before and
 * after a refused edit to show that nothing was changed.
 */
#include "IntervalEntries.h"
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Resource.h"
#include "serialization/Exception.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// A sample plan with one more task on Section A that holds no amounts yet.
class TaskQuantities : public ::testing::Test {
protected:
    // The new task is made through an edit after the document exists, so the sample pointers used
    // here are already filled. Tests start with an empty map.
    TaskQuantities()
        : document(MakeSampleDocument(&sample))
    {
        document->Edit("New task", [&] {
            task = serialization::Create<Task>(*document->GetProject().rootTask(), sample.rock, sample.sectionA);
        });
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    SampleProject sample;
    std::unique_ptr<Document> document;
    Task* task = nullptr;
};

} // namespace

// An amount is spread evenly: 100 over 10 gives density 10. The last argument of Add decides
// whether an overlap is summed up or refused.
TEST_F(TaskQuantities, AddSpreadsTheAmountAndOverlapsSumUpOrAreRefused)
{
    Edit([&] { task->Add(0, 10, 100, false); });
    EXPECT_EQ(Entries(task->intervals()), (std::vector<Entry> {{0, 10, 10}}));
    EXPECT_EQ(task->GetQuantity(), 100.0);
    EXPECT_EQ(task->GetStartStation(), 0.0);
    EXPECT_EQ(task->GetEndStation(), 10.0);
    EXPECT_EQ(task->GetCenterOfMass(), 5.0);

    const std::string before = document->Save();
    EXPECT_EQ(CodeOf([&] { Edit([&] { task->Add(5, 15, 100, false); }); }), ExceptionCode::QUANTITIES_INTERSECT);
    EXPECT_EQ(document->Save(), before) << "a refused add changes nothing";

    // The overlap from 5 to 10 splits the map: densities add up there to 20, and the outer parts
    // keep 10. The total is 50 + 100 + 50 = 200.
    Edit([&] { task->Add(5, 15, 100, true); });
    EXPECT_EQ(Entries(task->intervals()), (std::vector<Entry> {{0, 5, 10}, {5, 10, 20}, {10, 15, 10}}));
    EXPECT_EQ(task->GetQuantity(), 200.0);

    Edit([&] { task->Add(15, 25, 50, false); });
    EXPECT_EQ(Entries(task->intervals()).size(), 4u) << "touching is not intersecting, and entries stay apart";
}

// An entry with amount 0 still marks a stretch, so the stations and the center have values and a
// later overlap is refused. Dropping such entries would lose the extent of the task.
TEST_F(TaskQuantities, ZeroAmountsAreKeptAsEntries)
{
    Edit([&] { task->Add(0, 10, 0, false); });
    EXPECT_EQ(Entries(task->intervals()), (std::vector<Entry> {{0, 10, 0}}));
    EXPECT_EQ(task->GetQuantity(), 0.0);
    EXPECT_EQ(task->GetStartStation(), 0.0);
    EXPECT_EQ(task->GetEndStation(), 10.0);
    EXPECT_EQ(task->GetCenterOfMass(), 5.0);
    EXPECT_TRUE(task->HasZeroQuantity());
    EXPECT_EQ(CodeOf([&] { Edit([&] { task->Add(2, 4, 5, false); }); }), ExceptionCode::QUANTITIES_INTERSECT)
        << "an entry of density 0 is an entry";
}

// Comparisons with NaN are false, so a plain test for start >= end would let NaN through. The
// check has to demand that start < end holds, and likewise that the amount is at least 0.
TEST_F(TaskQuantities, BadStationsAndAmountsAreRefusedBeforeAnythingChanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double start;
        double end;
        double amount;
        ExceptionCode code;
    };
    const Case cases[] = {
        {3, 3, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {4, 3, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {nan, 3, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {0, nan, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {nan, nan, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {0, 1, -1, ExceptionCode::NEGATIVE},
        {3, 3, -1, ExceptionCode::NEGATIVE}, // the amount is looked at first
        {0, 1, nan, ExceptionCode::NEGATIVE},
    };
    // One valid entry, of density 1, is in place first. The comparison at the end then also shows
    // that existing amounts survive the refused calls.
    Edit([&] { task->Add(100, 110, 10, false); });
    const std::string before = document->Save();
    for (const Case& c : cases) {
        // The checks must not depend on the overlap flag, so each case runs with both settings.
        for (bool overlap : {false, true}) {
            EXPECT_EQ(CodeOf([&] { Edit([&] { task->Add(c.start, c.end, c.amount, overlap); }); }), c.code)
                << c.start << " " << c.end << " " << c.amount;
        }
    }
    EXPECT_EQ(CodeOf([&] { Edit([&] { task->Remove(nan, 5); }); }),
        ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION);
    EXPECT_EQ(CodeOf([] { Task::MakeInterval(1, std::nan("")); }),
        ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION);
    EXPECT_EQ(document->Save(), before);
    EXPECT_EQ(Entries(task->intervals()), (std::vector<Entry> {{100, 110, 1}}));
}

// Removing 2 to 4 from the middle leaves two entries of unchanged density, and the quantity falls
// by 2 * 10 to 80.
TEST_F(TaskQuantities, RemoveCutsEntriesBackAndIgnoresEmptyStretches)
{
    Edit([&] { task->Add(0, 10, 100, false); });
    Edit([&] { task->Remove(2, 4); });
    EXPECT_EQ(Entries(task->intervals()), (std::vector<Entry> {{0, 2, 10}, {4, 10, 10}}));
    EXPECT_EQ(task->GetQuantity(), 80.0);
    EXPECT_NO_THROW(Edit([&] { task->Remove(20, 30); }));
    EXPECT_EQ(task->GetQuantity(), 80.0);
    Edit([&] { task->Remove(-5, 50); });
    EXPECT_TRUE(task->intervals().empty());
    // A map without entries has no quantity at all. This differs from an entry of amount 0, whose
    // quantity is 0.
    EXPECT_FALSE(task->GetQuantity().has_value());
    EXPECT_FALSE(task->GetCenterOfMass().has_value());
}

// Finds the station where the running amount reaches the given one. For 150, the first entry gives
// 100, the middle one gives 0, and the other 50 at density 10 end at 25.
TEST(TaskQuantityFunctions, AmountStationInterpolatesAndFailsBeyondTheTotal)
{
    const Task::Intervals map = MakeIntervals({{0, 10, 10}, {10, 20, 0}, {20, 30, 10}});
    EXPECT_EQ(GetAmountStation(map, 100), 10.0) << "reached exactly at the end of the first entry";
    EXPECT_EQ(GetAmountStation(map, 150), 25.0);
    EXPECT_EQ(GetAmountStation(map, 40), 4.0);
    // The map holds 200 in total, so 250 is never reached and the function throws instead of
    // returning the last station.
    EXPECT_EQ(ThrownText([&] { GetAmountStation(map, 250); }), "false");
    EXPECT_EQ(ThrownText([&] { GetAmountStation(Task::Intervals(), 1); }), "false");

    EXPECT_EQ(GetBeginOfNonZero(map), 0.0);
    EXPECT_EQ(GetEndOfNonZero(map), 30.0);
    const Task::Intervals zeros = MakeIntervals({{0, 10, 0}});
    EXPECT_EQ(ThrownText([&] { GetBeginOfNonZero(zeros); }), "GetBeginOfNonzero: no amount");
    EXPECT_EQ(ThrownText([&] { GetEndOfNonZero(zeros); }), "GetBeginOfNonzero: no amount");
    // An empty map returns 0, while a map whose entries all have density 0 throws. Callers have to
    // tell these two cases apart.
    EXPECT_EQ(GetBeginOfNonZero(Task::Intervals()), 0.0);
}

// The center is the mean of the entry middles weighted by amount: (100 * 5 + 300 * 15) / 400 =
// 12.5. If the total is 0, weights are useless and the middle of the whole extent is taken, here
// 20.
TEST(TaskQuantityFunctions, TotalAndCenterWeighTheEntries)
{
    EXPECT_EQ(GetTotalAndCenter(Task::Intervals()), std::make_pair(0.0, 0.0));
    EXPECT_EQ(GetTotalAndCenter(MakeIntervals({{0, 10, 10}, {10, 20, 30}})), std::make_pair(400.0, 12.5));
    EXPECT_EQ(GetTotalAndCenter(MakeIntervals({{0, 10, 0}, {30, 40, 0}})), std::make_pair(0.0, 20.0))
        << "no amount: the middle of the stretch";
    // An amount turned into a map value over 2 to 6 and back must come out unchanged.
    EXPECT_EQ(Task::GetMapValueAmount(Task::MakeMapValue(2, 6, 8)), 8.0);
    EXPECT_EQ(CodeOf([] { Task::CheckIntervals(MakeIntervals({{0, 1, 1}, {1, 2, -1}})); }), ExceptionCode::NEGATIVE);
    EXPECT_EQ(CodeOf([] { Task::CheckIntervals(MakeIntervals({{0, 1, std::nan("")}})); }), ExceptionCode::NEGATIVE);
    EXPECT_NO_THROW(Task::CheckIntervals(MakeIntervals({{0, 1, 0}})));
}

// The first function returns the amounts before and after a station, so 4 splits 100 into 40 and
// 60. A station outside the entries puts the whole amount on one side.
TEST_F(TaskQuantities, AmountsAroundAStationAndTheStationOfAnAmount)
{
    EXPECT_EQ(task->GetAmountsAroundStation(4), std::make_pair(0.0, 0.0)) << "no quantity";
    Edit([&] { task->Add(0, 10, 100, false); });
    EXPECT_EQ(task->GetAmountsAroundStation(4), std::make_pair(40.0, 60.0));
    EXPECT_EQ(task->GetAmountsAroundStation(-1), std::make_pair(0.0, 100.0));
    EXPECT_EQ(task->GetAmountsAroundStation(12), std::make_pair(100.0, 0.0));

    // Here the order is turned round: first the amount still to come, then the amount reached,
    // then the station. The input is limited to 0 and the total, so -5 acts as 0 and 150 as 100.
    EXPECT_EQ(task->GetAmountPosition(-5), std::make_tuple(100.0, 0.0, 0.0));
    EXPECT_EQ(task->GetAmountPosition(150), std::make_tuple(0.0, 100.0, 10.0));
    EXPECT_EQ(task->GetAmountPosition(25), std::make_tuple(75.0, 25.0, 2.5));
}

// Once a task has a child, the getters and the property show an empty map, but the stored entries
// are kept. Code that needs the stored ones must ask for them explicitly.
TEST_F(TaskQuantities, ASumTaskShowsNoAmountsOfItsOwn)
{
    Edit([&] { task->Add(0, 10, 100, false); });
    Edit([&] { serialization::Create<Task>(*task); });
    EXPECT_TRUE(task->IsSumTask());
    EXPECT_TRUE(task->intervals().empty());
    EXPECT_FALSE(task->GetStoredIntervals().empty());
    EXPECT_FALSE(task->GetQuantity().has_value());
    EXPECT_FALSE(task->GetStartStation().has_value());
    EXPECT_FALSE(task->GetEndStation().has_value());
    EXPECT_FALSE(task->GetCenterOfMass().has_value());
    EXPECT_TRUE(std::any_cast<Task::Intervals>(task->GetPropertyValue("intervals")).empty());
}

TEST_F(TaskQuantities, UndoAndRedoRestoreTheWholeMap)
{
    Edit([&] { task->Add(0, 10, 100, false); });
    const std::string first = document->Save();
    // Both calls sit in one edit, so a single undo has to take back the two of them together.
    Edit([&] {
        task->Add(5, 15, 100, true);
        task->Remove(0, 2);
    });
    const std::string second = document->Save();
    document->Undo();
    EXPECT_EQ(document->Save(), first);
    EXPECT_EQ(Entries(task->intervals()), (std::vector<Entry> {{0, 10, 10}}));
    document->Redo();
    EXPECT_EQ(document->Save(), second);
}

// Writing and reading must keep entries of amount 0, and saving the reopened document must give
// the same text again.
TEST_F(TaskQuantities, StoredMapsReadBackAndBadElementsAreHandled)
{
    Edit([&] { task->Add(0, 10, 0, false); });
    Edit([&] { task->Add(10, 20, 100, false); });
    const std::string text = document->Save();
    auto reopened = Document::Open(text);
    const auto* copy = FindObject<Task>(reopened->GetManager(), task->GetObjectId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Entries(copy->intervals()), (std::vector<Entry> {{0, 10, 0}, {10, 20, 10}}));
    EXPECT_EQ(reopened->Save(), text);

    // Replaces the intervals field of this task in the saved text with hand-written elements. This
    // allows maps that Add would refuse, such as a stretch from 7 to 3.
    const auto withIntervals = [&](const std::vector<std::vector<std::string>>& elements) {
        std::string field = "<intervals type=\"container\">";
        for (const auto& members : elements) {
            field += "\n      <intervals type=\"container\">";
            for (const std::string& member : members) {
                field += "\n        <intervals type=\"double\">" + member + "</intervals>";
            }
            field += "\n      </intervals>";
        }
        field += "\n    </intervals>";
        return EditObject(text, task->GetObjectId(),
            [&](const std::string& element) { return ReplaceField(element, "intervals", field); });
    };
    // An element with four members is no interval of this map.
    try {
        Document::Open(withIntervals({{"0", "1", "1", "1"}}));
        // Reached only if opening did not throw. Without it the test would pass silently when the
        // element is accepted.
        ADD_FAILURE() << "a four-member element was taken";
    } catch (const serialization::Exception& e) {
        EXPECT_EQ(e.GetCode(), serialization::ExceptionCode::InvalidFieldFormat);
    }
    // A stretch that is no proper interval holds nothing and stays out of the map.
    auto skipped = Document::Open(withIntervals({{"5", "5", "1"}, {"7", "3", "1"}, {"nan", "3", "1"}, {"0", "2", "4"}}));
    const auto* read = FindObject<Task>(skipped->GetManager(), task->GetObjectId());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Entries(read->intervals()), (std::vector<Entry> {{0, 2, 4}}));
    EXPECT_NO_THROW(skipped->CheckObjects());
}

namespace {

// The quantity fixture with a digger that moves 10 m3 of rock an hour.
class AutomaticDuration : public TaskQuantities {
protected:
    // The base constructor has already made the document and the task when this runs. Rates are
    // stored per second, hence the division by 3600.
    AutomaticDuration()
    {
        Edit([&] {
            digger = serialization::Create<Resource>(static_cast<Object*>(&document->GetProject()));
            digger->SetProductionRate(*sample.rock, 10.0 / 3600);
        });
    }

    Resource* digger = nullptr;
};

} // namespace

// Duration is quantity divided by the summed rate of the resources, rounded up to whole seconds.
// An amount worth 10.2 seconds of digging therefore takes 11.
TEST_F(AutomaticDuration, QuantityAndResourcesGiveWholeSecondsRoundedUp)
{
    Edit([&] { task->Add(0, 10, 0.0102 * 10.0 / 3600 * 1000, false); }); // 10.2 seconds of digging
    EXPECT_FALSE(task->CanUseAutoDuration()) << "no resources yet";
    EXPECT_FALSE(task->autoDuration());
    EXPECT_FALSE(task->GetProperty("autoDuration")->IsEditable());

    // Assigning the first resource is enough to switch the automatic duration on; the flag is not
    // set by hand here.
    Edit([&] { task->SetResourceUnits(*digger, 1.0); });
    EXPECT_TRUE(task->CanUseAutoDuration());
    EXPECT_TRUE(task->autoDuration());
    EXPECT_EQ(task->MakeDurationFromResources(), date::TimeDuration::FromSeconds(11));
    EXPECT_EQ(task->duration(), date::TimeDuration::FromSeconds(11));

    // More of the amount, or fewer units, and the duration follows.
    Edit([&] { task->Add(10, 20, 100, false); });
    Edit([&] { task->SetResourceUnits(*digger, 2.0); });
    // Two units dig 20 an hour, so about 100.028 takes 18005.1 seconds, rounded up to 18006.
    EXPECT_EQ(task->duration(), date::TimeDuration::FromSeconds(std::ceil((100 + 0.0283333333) / (20.0 / 3600))));

    // A typed duration ends the automatic one.
    Edit([&] { task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0))); });
    EXPECT_FALSE(task->autoDuration());
    // The added amount must leave the typed hour alone. Switching the flag on again computes the
    // duration at once from the amounts present by then.
    Edit([&] { task->Add(20, 30, 100, false); });
    EXPECT_EQ(task->duration(), date::TimeDuration::FromHours(1.0));
    Edit([&] { task->GetProperty("autoDuration")->SetValue(std::any(true)); });
    EXPECT_EQ(task->duration(), task->MakeDurationFromResources());
}

// The value 1e-12 is positive but so small that it counts as zero. The refusal is an exception,
// and the assignment must not be stored in part.
TEST_F(AutomaticDuration, UnitsOfZeroOrLessAreRefused)
{
    const std::string before = document->Save();
    for (double units : {0.0, -1.0, 1e-12, std::nan("")}) {
        EXPECT_EQ(CodeOf([&] {
            Edit([&] { task->GetProperty("resourceUnits")->SetValue(std::any(ResourceUnits {{digger, units}})); });
        }),
            ExceptionCode::NEGATIVE_OR_ZERO)
            << units;
    }
    EXPECT_EQ(document->Save(), before);
}

TEST_F(AutomaticDuration, FacilitiesAndSumTasksHaveNone)
{
    Edit([&] {
        task->Add(0, 10, 100, false);
        task->SetResourceUnits(*digger, 1.0);
    });
    ASSERT_TRUE(task->CanUseAutoDuration());
    // A task that need not be hauled loses the automatic duration even though its amounts and
    // resources are unchanged. Its production rate then comes straight from the digger.
    Edit([&] { task->GetProperty("mustHaul")->SetValue(std::any(false)); });
    EXPECT_FALSE(task->CanUseAutoDuration());
    EXPECT_EQ(task->GetProductionRate(), 10.0 / 3600) << "taken from the resources";
    // Hauling is restored first, so that the new child is the only reason left for the last check
    // to fail the task.
    Edit([&] { task->GetProperty("mustHaul")->SetValue(std::any(true)); });
    Edit([&] { serialization::Create<Task>(*task); });
    EXPECT_FALSE(task->CanUseAutoDuration());
}

// The flag passed to these methods chooses between direct assignments and those reached through a
// group. Units multiply on the way down: 1 crew with 2 diggers gives 2 diggers.
TEST_F(AutomaticDuration, GroupsExpandIntoTheirMembers)
{
    Resource* crew = nullptr;
    Edit([&] {
        crew = serialization::Create<Resource>(static_cast<Object*>(&document->GetProject()), ResourceUnits {{digger, 2.0}});
        task->SetResourceUnits(*crew, 1.0);
    });
    EXPECT_TRUE(task->HasResource(*crew, false));
    EXPECT_FALSE(task->HasResource(*digger, false));
    EXPECT_TRUE(task->HasResource(*digger, true));
    EXPECT_EQ(task->GetAllResourceUnits(false).size(), 1u);
    const ResourceUnits all = task->GetAllResourceUnits(true);
    // The expanded result keeps the group itself next to its member, so code adding up over it
    // meets both.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at(digger), 2.0);
    EXPECT_EQ(task->GetResourceUnits(*crew), 1.0);
    // Asking for the units of one resource looks at direct assignments only, and the digger is
    // there just through the crew.
    EXPECT_FALSE(task->GetResourceUnits(*digger).has_value());

    Edit([&] { crew->Destroy(); });
    EXPECT_TRUE(task->resourceUnits().empty()) << "a destroyed resource leaves the task";
    EXPECT_NO_THROW(document->CheckObjects());
}
