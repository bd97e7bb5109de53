// Cutting a task's quantity into chunks, the amounts existing hauls take
// from them, their work times and haul windows, and the haul groups.

#include "HaulFixture.h"

#include "domain/Chunk.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Builds a task's quantity map from {from, to, density} triples. The intervals are right-open, so
// neighbours such as 0 to 50 and 50 to 80 share a station without overlapping. An entry's amount
// is its length times its density: {0, 250, 10} holds 2500.
Task::Intervals Entries(std::initializer_list<std::tuple<double, double, double>> entries)
{
    Task::Intervals intervals;
    for (const auto& [from, to, density] : entries) {
        intervals.add({Task::Interval::right_open(from, to), density});
    }
    return intervals;
}

using Cut = std::tuple<double, double, double>;

// Reads rangeBegin and rangeEnd, the cut range, not begin and end, which tell where the amount
// lies. The doubles are compared exactly, which holds because the test numbers divide without
// rounding.
std::vector<Cut> Ranges(const Chunks& chunks)
{
    std::vector<Cut> result;
    for (const Chunk& chunk : chunks) {
        result.emplace_back(chunk.rangeBegin, chunk.rangeEnd, chunk.amount);
    }
    return result;
}

// Keeps the order of the list. GetChunks lists chunks by rising station even for a HIGH task, so
// the first value belongs to the lowest stations.
std::vector<double> Hauled(const Chunks& chunks)
{
    std::vector<double> result;
    for (const Chunk& chunk : chunks) {
        result.push_back(chunk.hauledAmount);
    }
    return result;
}

// Adds short ways to make a cut, haul from it and change a property. Each helper runs its own
// Edit, so what it did is in place when it returns and the next check sees it.
class Chunking : public HaulFixture {
protected:
    Task* AddCut(const Task::Intervals& intervals)
    {
        Task* task = nullptr;
        Edit([&] {
            task = serialization::Create<Task>(*project.rootTask(), sample.rock, sample.sectionA, intervals);
        });
        return task;
    }

    // The source range is the caller's, its middle the mean of both ends. The destination is fixed
    // at stations 0 to 100 of the fill task, so every haul made here arrives spread over those 100
    // stations whatever its source. Both dates are left unset.
    Haul* HaulFrom(Task& source, double from, double to, double quantity)
    {
        Haul* haul = nullptr;
        Edit([&] {
            haul = serialization::Create<Haul>(source, from, (from + to) / 2, to, *sample.fillTask, 0.0, 50.0, 100.0,
                quantity, *sample.rock, nullptr, 400.0, route, date::Date(), date::Date(), false);
        });
        return haul;
    }

    // T is deduced from the argument and the any holds exactly that type, so pass a value of the
    // property's own type, such as Task::Intervals() or Task::Order::HIGH, not something that
    // merely converts to it.
    template <class T>
    void Set(Object& object, const std::string& property, const T& value)
    {
        Edit([&] { object.GetProperty(property)->SetValue(std::any(value)); });
    }
};

} // namespace

TEST_F(Chunking, StepCutsAtTheGridFromTheFirstStation)
{
    const Task* task = AddCut(Entries({{0.0, 250.0, 10.0}}));
    // A full cell holds 100 stations times 10, so 1000. The last one is cut short at the task's
    // end and holds 50 times 10.
    EXPECT_EQ(Ranges(GetChunks(*task, 100, false)),
        (std::vector<Cut> {{0.0, 100.0, 1000.0}, {100.0, 200.0, 1000.0}, {200.0, 250.0, 500.0}}));
    EXPECT_EQ(Ranges(GetChunks(*task, 0, false)), (std::vector<Cut> {{0.0, 250.0, 2500.0}})) << "one per entry";

    // Starting at 30 shows where the grid lies: its lines stay on multiples of the step, so the
    // cells are 30 to 100, 100 to 200 and 200 to 250, not 30 to 130 and onwards. The first holds
    // 70 times 10.
    const Task* later = AddCut(Entries({{30.0, 250.0, 10.0}}));
    const Chunks chunks = GetChunks(*later, 100, false);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(Ranges(chunks).front(), Cut(30.0, 100.0, 700.0));
    EXPECT_EQ(chunks.front().center, 65.0);
    EXPECT_EQ(chunks.front().task, later);
    EXPECT_EQ(chunks.front().start, date::Date::Min()) << "untimed chunks start at the minimum date";
    EXPECT_FALSE(chunks.front().timed);
}

TEST_F(Chunking, ZeroAmountsAndGaps)
{
    // The last argument of GetChunks drops chunks without amount. With it set, neither a cut per
    // entry nor a cut by step leaves anything of this task.
    const Task* empty = AddCut(Entries({{0.0, 50.0, 0.0}, {50.0, 80.0, 0.0}}));
    EXPECT_TRUE(GetChunks(*empty, 0, true).empty());
    EXPECT_TRUE(GetChunks(*empty, 20, true).empty());
    // The entries touch at 50 and have the same density, yet they stay two chunks.
    const Chunks kept = GetChunks(*empty, 0, false);
    EXPECT_EQ(Ranges(kept), (std::vector<Cut> {{0.0, 50.0, 0.0}, {50.0, 80.0, 0.0}}));

    // A grid cell over a gap of the map gives nothing; one over zero
    // density spans its whole range.
    const Task::Intervals gappy = Entries({{0.0, 10.0, 1.0}, {30.0, 40.0, 0.0}});
    // The cell 12 to 28 lies wholly in the gap between 10 and 30, so there is no chunk even though
    // empty ones may be kept.
    EXPECT_FALSE(GetChunk(gappy, 12.0, 28.0, nullptr, false).has_value());
    const auto zero = GetChunk(gappy, 30.0, 35.0, nullptr, false);
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(std::make_pair(zero->begin, zero->end), std::make_pair(30.0, 35.0));
    EXPECT_FALSE(GetChunk(gappy, 30.0, 35.0, nullptr, true).has_value());
    // The cell reaches over the first entry, the gap and part of the zero entry. Only stations 5
    // to 10 carry anything, 5 in all, and the zero entry does not stretch the end to 35.
    const auto part = GetChunk(gappy, 5.0, 35.0, nullptr, false);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(std::make_tuple(part->begin, part->end, part->amount), std::make_tuple(5.0, 10.0, 5.0))
        << "begin and end where the amount is";
    // A cell must have a length: equal stations are refused, and the thrown text is the condition
    // that failed.
    EXPECT_EQ(ThrownText([&] { GetChunk(gappy, 5.0, 5.0, nullptr, false); }), "station2 > station1");
}

TEST_F(Chunking, HaulsTakeTheirAmountsFromTheChunksTheyCover)
{
    Task* task = AddCut(Entries({{0.0, 100.0, 10.0}}));
    // Stations 80 to 100 hold only 200, but the haul takes 300. All of it is booked on the chunk
    // 50 to 100, because the limit is the chunk's 500, not the part of it the haul covers.
    Haul* haul = HaulFrom(*task, 80.0, 100.0, 300.0);
    EXPECT_EQ(task->GetHauledQuantity(), 300.0);
    EXPECT_EQ(Hauled(GetChunks(*task, 50, false)), (std::vector<double> {0.0, 300.0}));

    // Hauled outside the task's stations: spread in the task's order.
    Edit([&] { haul->Destroy(); });
    // No chunk covers these stations, so the 300 goes to the first chunk in working order, which
    // has room for all of it.
    HaulFrom(*task, 200.0, 300.0, 300.0);
    EXPECT_EQ(Hauled(GetChunks(*task, 50, false)), (std::vector<double> {300.0, 0.0}));
    // Working order now begins at the high stations, so the same haul fills the second chunk. The
    // list itself has not turned round.
    Set(*task, "order", Task::Order::HIGH);
    EXPECT_EQ(Hauled(GetChunks(*task, 50, false)), (std::vector<double> {0.0, 300.0}));

    // More than the task holds: what does not fit is dropped.
    HaulFrom(*task, 0.0, 50.0, 900.0);
    // The hauls add up to 1200 against the 1000 the task holds. Each chunk stops at its 500 and
    // the remaining 200 appears nowhere, so no chunk counts as unhauled.
    EXPECT_EQ(Hauled(GetChunks(*task, 50, false)), (std::vector<double> {500.0, 500.0}));
    EXPECT_EQ(GetUnhauledChunks(GetChunks(*task, 50, false)).size(), 0u);
}

TEST_F(Chunking, HauledIntervalsFollowTheMaterial)
{
    Task* task = AddCut(Entries({{0.0, 100.0, 10.0}}));
    HaulFrom(*task, 0.0, 60.0, 600.0);
    HaulFrom(*task, 40.0, 100.0, 300.0);
    // Each haul is spread evenly over its source stations: 600 over 60 gives 10, and 300 over 60
    // gives 5. Where both lie, from 40 to 60, the result is 15, above the task's own density of
    // 10, so the sum is not capped.
    const Task::Intervals cut = task->GetHauledIntervals();
    EXPECT_EQ(cut, Entries({{0.0, 40.0, 10.0}, {40.0, 60.0, 15.0}, {60.0, 100.0, 5.0}})) << "overlaps add";
    // The fill task counts what arrives, over its destination stations.
    EXPECT_EQ(sample.fillTask->GetHauledIntervals(), Entries({{0.0, 100.0, 9.0}}));
    // Both hauls arrive on stations 0 to 100, which makes 6 plus 3, a density of 9 and 900 in all.
    EXPECT_EQ(sample.fillTask->GetHauledQuantity(), 900.0);
}

TEST_F(Chunking, TaskWithoutHaulingIsOneChunk)
{
    Task* task = AddCut(Entries({{10.0, 60.0, 2.0}}));
    // With mustHaul off the step of 10 is ignored: the whole task becomes one chunk of 50 stations
    // times 2, and it carries the full 40 of the haul.
    Set(*task, "mustHaul", false);
    HaulFrom(*task, 10.0, 20.0, 40.0);
    const Chunks chunks = GetChunks(*task, 10, false);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(std::make_tuple(chunks[0].begin, chunks[0].end, chunks[0].amount, chunks[0].hauledAmount),
        std::make_tuple(10.0, 60.0, 100.0, 40.0));
    EXPECT_FALSE(chunks[0].start.IsValid()) << "dates stay unset until timed";

    // Without amounts there is nothing to cut, and no chunk to carry hauls.
    Set(*task, "intervals", Task::Intervals());
    EXPECT_TRUE(GetChunks(*task, 10, false).empty());
    Chunks none;
    // The haul still exists on the task, but an empty list is accepted and left alone. Any other
    // list for such a task must hold exactly one chunk, as the two below show.
    EXPECT_NO_THROW(CalculateHauledChunks(*task, none));
    Chunks two(2);
    EXPECT_EQ(ThrownText([&] { CalculateHauledChunks(*task, two); }), "chunks.size() == 1");
}

TEST_F(Chunking, FacilityKeepsItsChunkWithoutAmount)
{
    Material* plant = nullptr;
    Task* task = nullptr;
    Edit([&] {
        plant = serialization::Create<Material>(static_cast<Object*>(&project));
        // The refining entry is what gives the material its Facility usage, and with it a task
        // that need not be hauled.
        plant->AddOrUpdateRefining(*sample.rock, *sample.fill, 1.0);
        task = serialization::Create<Task>(
            *project.rootTask(), plant, sample.sectionA, Entries({{0.0, 100.0, 0.0}}));
    });
    ASSERT_EQ(plant->massUsage(), MassUsage::Facility);
    EXPECT_FALSE(task->mustHaul());
    // Asking to drop empty chunks does not drop this one, unlike the empty cut tasks above.
    EXPECT_EQ(GetChunks(*task, 0, true).size(), 1u);
    // A fixed start at 7:00 and a duration of eight hours give the task valid timing, so the timed
    // list can be checked as well. It keeps the chunk too.
    Edit([&] {
        task->GetProperty("constraintType")->SetValue(std::any(Task::ConstraintType::MUST_START_ON));
        task->GetProperty("constraintDate")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(8.0)));
    });
    ASSERT_TRUE(task->HasValidTiming());
    EXPECT_EQ(GetTimedChunks(*task, 0, true).size(), 1u);
}

TEST_F(Chunking, ChunksAreWorkedInOrderAtTheAverageRate)
{
    Task* task = AddCut(Entries({{0.0, 100.0, 1.0}, {100.0, 200.0, 3.0}}));
    const date::Date start(2024, 5, 6, 7);
    const date::Date finish = start + date::TimeDuration::FromSeconds(400);
    // Offsets from the task's start in seconds, so the expected values read directly as shares of
    // the 400 second span.
    const auto seconds = [&](const Chunk& chunk) {
        return std::make_pair((chunk.start - start).GetTotalSeconds(), (chunk.finish - start).GetTotalSeconds());
    };
    Chunks chunks = GetChunks(*task, 0, false);
    // The list is timed in place. It holds 100 and 300, so 400 seconds means one unit a second:
    // the first chunk ends at 100 and the second takes the remaining 300.
    task->ScheduleChunks(chunks, start, finish);
    EXPECT_EQ(seconds(chunks[0]), std::make_pair(std::int64_t {0}, std::int64_t {100}));
    EXPECT_EQ(seconds(chunks[1]), std::make_pair(std::int64_t {100}, std::int64_t {400}));

    // A HIGH task is worked from its last station. ScheduleChunks reverses the list, so the chunk
    // of 300 comes first and takes seconds 0 to 300.
    Set(*task, "order", Task::Order::HIGH);
    chunks = GetChunks(*task, 0, false);
    task->ScheduleChunks(chunks, start, finish);
    EXPECT_EQ(chunks[0].amount, 300.0) << "the list is reversed";
    EXPECT_EQ(seconds(chunks[0]), std::make_pair(std::int64_t {0}, std::int64_t {300}));
    EXPECT_EQ(seconds(chunks[1]), std::make_pair(std::int64_t {300}, std::int64_t {400}));

    // Without amount every chunk takes the same time.
    Set(*task, "intervals", Entries({{0.0, 100.0, 0.0}, {100.0, 200.0, 0.0}}));
    // With no amount there is no rate to share the time by, so the span is split by count: 400
    // seconds over two chunks, 200 each.
    chunks = GetChunks(*task, 0, false);
    task->ScheduleChunks(chunks, start, finish);
    EXPECT_EQ(seconds(chunks[1]), std::make_pair(std::int64_t {200}, std::int64_t {400}));

    // The rate is quantity per second of work time. An empty span is refused below, since the rate
    // divides by it.
    EXPECT_EQ(MakeProductionRate(*sample.cutTask, start, finish, *sample.cutTask->calendar()), 5000.0 / 400.0);
    EXPECT_EQ(ThrownText([&] { MakeProductionRate(*task, start, start, *task->calendar()); }), "secs > 0");
}

TEST_F(Chunking, HaulWindowsOpenAndCloseByTheMaterial)
{
    Edit([&] {
        // Both tasks get both times, so the checks also show which one each kind leaves out: a cut
        // does not open earlier for the time before, and a fill does not stay open for the time
        // after.
        for (Task* task : {sample.cutTask, sample.fillTask}) {
            task->GetProperty("localStockPileBefore")->SetValue(std::any(date::TimeDuration::FromHours(2.0)));
            task->GetProperty("localStockPileAfter")->SetValue(std::any(date::TimeDuration::FromHours(2.0)));
        }
    });
    const Calendar& calendar = *sample.cutTask->calendar();
    const Chunks cut = GetTimedChunks(*sample.cutTask, 100, false);
    ASSERT_EQ(cut.size(), 5u);
    EXPECT_EQ(cut.front().start, sample.cutTask->startTime());
    EXPECT_EQ(cut.back().finish, sample.cutTask->finishTime());
    // Cut material can be hauled from the moment its own chunk is dug. All cut chunks share one
    // closing time, two work hours after the whole task ends.
    const date::Date cutClose = calendar.AddWorkTime(
        sample.cutTask->finishTime(), date::TimeDuration::FromHours(2.0), date::WorkTimeType::EndOfWork);
    for (const Chunk& chunk : cut) {
        EXPECT_TRUE(chunk.timed);
        EXPECT_EQ(chunk.windowStart, chunk.start);
        EXPECT_EQ(chunk.windowFinish, cutClose);
    }
    const Chunks fill = GetTimedChunks(*sample.fillTask, 100, false);
    ASSERT_EQ(fill.size(), 4u);
    // The fill mirrors this: all its chunks open together, two work hours before the task starts,
    // and each closes when its own work is done.
    const date::Date fillOpen = calendar.AddWorkTime(
        sample.fillTask->startTime(), date::TimeDuration::FromHours(-2.0), date::WorkTimeType::BeginOfWork);
    for (const Chunk& chunk : fill) {
        EXPECT_EQ(chunk.windowStart, fillOpen);
        EXPECT_EQ(chunk.windowFinish, chunk.finish);
    }
    EXPECT_LT(fill[0].finish, fill[1].finish) << "worked one after the other";
}

TEST_F(Chunking, ActualsAndWhatTheViewsDraw)
{
    const date::Date start(2024, 5, 6, 7);
    // One actual with amount and dates, one without amount and one without dates. The second gives
    // no chunk; the third is kept but stays untimed and names no task.
    Edit([&] {
        sample.cutTask->AddActual(0.0, 100.0, 800.0, start, start + date::TimeDuration::FromHours(8.0));
        sample.cutTask->AddActual(100.0, 150.0, 0.0, start, start + date::TimeDuration::FromHours(8.0));
        sample.cutTask->AddActual(150.0, 200.0, 300.0, date::Date(), date::Date());
    });
    const Chunks actual = GetActualChunks(*sample.cutTask);
    ASSERT_EQ(actual.size(), 2u) << "no chunk without amount";
    EXPECT_TRUE(actual[0].timed);
    EXPECT_EQ(actual[0].task, sample.cutTask);
    EXPECT_EQ(actual[0].center, 50.0);
    EXPECT_FALSE(actual[1].timed);
    EXPECT_EQ(actual[1].task, nullptr);
    // The flag picks the source: true gives the two recorded chunks, false the planned ones,
    // already timed.
    EXPECT_EQ(GetDisplayChunks(*sample.cutTask, true).size(), 2u);
    const Chunks planned = GetDisplayChunks(*sample.cutTask, false);
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_TRUE(planned[0].timed);
}

TEST_F(Chunking, HaulGroupsTakePreferringDescendantsChildrenFirst)
{
    Task* sum = nullptr;
    Task* a = nullptr;
    Task* e = nullptr;
    Task* blocked = nullptr;
    // The children without a name keep their default constraint and must not appear in any group.
    // The hidden task prefers internal hauls but stands below a task that prevents them.
    Edit([&] {
        sum = serialization::Create<Task>(*project.rootTask());
        a = serialization::Create<Task>(*sum);
        serialization::Create<Task>(*sum);
        blocked = serialization::Create<Task>(*sum);
        e = serialization::Create<Task>(*a);
        serialization::Create<Task>(*a);
        Task* hidden = serialization::Create<Task>(*blocked);
        serialization::Create<Task>(*blocked);
        for (Task* task : {a, e, hidden}) {
            task->GetProperty("haulConstraint")->SetValue(std::any(TaskHaulConstraint::PreferInternal));
        }
        blocked->GetProperty("haulConstraint")->SetValue(std::any(TaskHaulConstraint::Prevent));
    });
    // Descendants come before their parent, and the task asked for comes last, even though it has
    // no preference itself. Prevent stops the descent, so neither the blocked task nor the hidden
    // one below it is listed.
    EXPECT_EQ(GetHaulGroupTasks(*sum), (std::vector<Task*> {e, a, sum}));
    EXPECT_EQ(GetHaulGroupTasks(*e), (std::vector<Task*> {e}));
    // A task that prevents internal hauls has no group at all, not even itself.
    EXPECT_TRUE(GetHaulGroupTasks(*blocked).empty());
}
