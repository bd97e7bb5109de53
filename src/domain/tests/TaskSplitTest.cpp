/*
 * Checks how a task is cut in two or more: at a station, into pieces of a given length or amount,
 * or by a percentage of its amounts. A cut at a station leaves the lower stations with the
 * original task and returns a new task for the upper ones. The tests build a task of ten working
 * days, split it inside a document transaction and then follow what has to be shared out: amounts,
 * duration, start times, dependencies, hauls and actuals. A split with nothing to divide returns
 * null and leaves the document as it was, while an unusable piece size throws.
 */
#include "HaulFixture.h"
#include "IntervalEntries.h"

#include "domain/Dependency.h"
#include "domain/Resource.h"
#include "domain/TaskSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Serves as an invalid input and, in Ranges, as the mark of a station that is not set.
const double NaN_ = std::numeric_limits<double>::quiet_NaN();
// Working days of the sample calendar.
date::TimeDuration Days(double count)
{
    // A working day has eight hours, so the ten days given to most tasks are 80 hours. Expected
    // shares in hours are parts of that 80.
    return date::TimeDuration::FromHours(8.0 * count);
}

// The sample plan with its crossing: the cut task holds 5000 m3 over
// Section A [0, 500) and works 10 days from Monday 2024-05-06 07:00.
struct TaskSplit : HaulFixture {
    // Can be set here because the base class, which holds sample, is constructed first.
    Task* cut = sample.cutTask;

    // A task on Section A holding the entries, working 10 days from Monday.
    Task* MakeTask(const std::vector<Entry>& entries, const std::string& name = "Piece")
    {
        Task* made = nullptr;
        Edit([&] {
            made = serialization::Create<Task>(*project.rootTask(), sample.rock, sample.sectionA, MakeIntervals(entries));
            made->SetName(name);
            SetByName(*made, "startTime", date::Date(2024, 5, 6, 7));
            // The duration is set explicitly so that a split has a fixed 80 hours to share out.
            SetByName(*made, "duration", Days(10));
        });
        return made;
    }

    // Returns the new task, or null when the station does not divide the task.
    Task* SplitAt(Task& task, double station)
    {
        Task* part = nullptr;
        document->Edit("Split tasks by station", [&] { part = task.SplitByStation(station); });
        return part;
    }

    // The first task is the predecessor and the second the successor.
    Dependency* Link(Task& from, Task& to, DependencyType type)
    {
        Dependency* made = nullptr;
        Edit([&] { made = serialization::Create<Dependency>(from, to, type, date::TimeDuration(), true, false); });
        return made;
    }

    static std::vector<Entry> Map(const Task& task) { return Entries(task.GetStoredIntervals()); }
};

bool Near(double a, double b)
{
    // Cuts at multiples such as 3 x 7.7 carry rounding errors, so stations are compared within
    // 1e-9, relative for expected values above 1.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// The stations the tasks cover, each as [start, end).
std::vector<std::pair<double, double>> Ranges(const std::vector<Task*>& tasks)
{
    std::vector<std::pair<double, double>> ranges;
    for (const Task* task : tasks) {
        // A missing station becomes NaN, which is near nothing, so it fails the comparison instead
        // of passing as some number.
        ranges.emplace_back(task->GetStartStation().value_or(NaN_), task->GetEndStation().value_or(NaN_));
    }
    return ranges;
}

void ExpectRanges(const std::vector<Task*>& tasks, const std::vector<std::pair<double, double>>& expected)
{
    const auto ranges = Ranges(tasks);
    ASSERT_EQ(ranges.size(), expected.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_TRUE(Near(ranges[i].first, expected[i].first) && Near(ranges[i].second, expected[i].second))
            << i << ": [" << ranges[i].first << ", " << ranges[i].second << ") instead of [" << expected[i].first
            << ", " << expected[i].second << ")";
    }
}

} // namespace

// LOW works upwards, so the original with the lower stations goes first; HIGH works downwards, so
// the new part does. The cut at 40 of 100 even stations shares the ten days as four and six.
TEST_F(TaskSplit, TheOrderOfWorkDecidesWhichPieceGoesFirst)
{
    using enum Task::Order;
    const date::Date monday(2024, 5, 6, 7);
    for (const Task::Order order : {LOW, HIGH, NON_LINEAR}) {
        SCOPED_TRACE(static_cast<int>(order));
        Task* task = MakeTask({{0, 100, 1.0}});
        Edit([&] { SetByName(*task, "order", order); });
        Task* part = SplitAt(*task, 40);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Map(*task), (std::vector<Entry> {{0, 40, 1.0}}));
        EXPECT_EQ(Map(*part), (std::vector<Entry> {{40, 100, 1.0}}));
        EXPECT_EQ(part->parent(), task->parent());
        EXPECT_EQ(part->GetName(), task->GetName());
        EXPECT_EQ(part->order(), order);
        EXPECT_EQ(part->material(), sample.rock);
        EXPECT_EQ(part->location(), sample.sectionA);
        // Without an order of work both pieces keep the full ten days and the old start.
        if (order == NON_LINEAR) {
            EXPECT_EQ(task->duration(), Days(10));
            EXPECT_EQ(part->duration(), Days(10));
            EXPECT_EQ(task->startTime(), monday);
            EXPECT_EQ(part->startTime(), monday);
            continue;
        }
        EXPECT_EQ(task->duration(), Days(4));
        EXPECT_EQ(part->duration(), Days(6));
        const Task& first = order == LOW ? *task : *part;
        const Task& second = order == LOW ? *part : *task;
        EXPECT_EQ(first.startTime(), monday);
        // Measured in working time, because a piece may finish at the end of a shift and the next
        // start the following morning. Clock times then differ although no working time lies
        // between them.
        EXPECT_EQ(sample.workCalendar->GetWorkTimeBetween(first.finishTime(), second.startTime()),
            date::TimeDuration::FromSeconds(0))
            << "the second piece starts when the first one finishes";
        EXPECT_GT(second.startTime(), first.startTime());
    }
}

TEST_F(TaskSplit, StationsOnOrOutsideTheTaskSplitNothing)
{
    Task* task = MakeTask({{0, 50, 1.0}, {50, 100, 2.0}});
    Task* sum = MakeTask({{0, 100, 1.0}}, "Sum");
    Task* empty = MakeTask({});
    // The child makes this a sum task, which is not split although it was given a map.
    Edit([&] { serialization::Create<Task>(*sum, sample.rock, sample.sectionA); });
    const std::string before = document->Save();
    // Stations within 1e-10 of an end count as the end, so no sliver is cut off. NaN is also
    // answered with null, not with an exception.
    for (double station : {0.0, 100.0, 1e-10, 100 - 1e-10, -5.0, 150.0, NaN_}) {
        EXPECT_EQ(SplitAt(*task, station), nullptr) << station;
    }
    EXPECT_EQ(SplitAt(*sum, 50), nullptr);
    EXPECT_EQ(SplitAt(*empty, 50), nullptr);
    EXPECT_EQ(document->Save(), before);
}

TEST_F(TaskSplit, TheDurationIsSharedByAmountOrByLength)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        double station;
        date::TimeDuration kept;
    };
    // In the first row 150 of 200 units stay, so 60 of the 80 hours do. In the last row [0, 150)
    // holds 100 + 150 of 400 units, which gives 50 hours. Without amounts 25 of 100 stations keep
    // 20 hours.
    const std::vector<Case> cases {
        {"uneven density", {{0, 50, 3.0}, {50, 100, 1.0}}, 50, date::TimeDuration::FromHours(60.0)},
        {"no amount: by station length", {{0, 100, 0.0}}, 25, date::TimeDuration::FromHours(20.0)},
        {"the cut inside an interval", {{0, 100, 1.0}, {100, 200, 3.0}}, 150, date::TimeDuration::FromHours(50.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = MakeTask(c.entries);
        Task* part = SplitAt(*task, c.station);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(task->duration(), c.kept);
        // The part gets exactly the rest, so no time is lost or added.
        EXPECT_EQ(part->duration(), Days(10) - c.kept);
    }
}

TEST_F(TaskSplit, AnAutomaticDurationFollowsTheNewAmounts)
{
    Task* task = MakeTask({{0, 100, 1.0}});
    Edit([&] {
        Resource* digger = serialization::Create<Resource>(static_cast<Object*>(&project));
        digger->SetProductionRate(*sample.rock, 10.0 / 3600);
        task->SetResourceUnits(*digger, 1.0);
        // MakeTask gave an explicit 80 hours; with the flag on, the 100 units at 10 per hour take
        // 10 hours instead. The cut then leaves 30 units for 3 hours and 70 for 7.
        SetByName(*task, "autoDuration", true);
    });
    ASSERT_TRUE(task->autoDuration());
    ASSERT_EQ(task->duration(), date::TimeDuration::FromHours(10.0));
    Task* part = SplitAt(*task, 30);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(task->duration(), date::TimeDuration::FromHours(3.0));
    EXPECT_EQ(part->duration(), date::TimeDuration::FromHours(7.0));
    EXPECT_TRUE(part->autoDuration());
}

// Which dependencies move to the part: those at the end of the work that the
// part now does.
TEST_F(TaskSplit, DependenciesAtThePartsEndOfTheWorkMove)
{
    using enum DependencyType;
    using enum Task::Order;
    struct Case {
        Task::Order order;
        DependencyType type;
        bool taskIsPredecessor;
        bool moves;
    };
    // The first word of a type names the end of the predecessor that is tied, the second that of
    // the successor. With LOW the part does the end of the work, so links tied to the task's
    // finish move; with HIGH it does the beginning, so links tied to the start move. For example,
    // StartFinish with the task as successor is tied to its finish and moves under LOW. Under
    // NON_LINEAR the links stay.
    const std::vector<Case> cases {
        {LOW, FinishStart, true, true},
        {LOW, FinishFinish, true, true},
        {LOW, StartStart, true, false},
        {LOW, StartFinish, true, false},
        {LOW, FinishFinish, false, true},
        {LOW, StartFinish, false, true},
        {LOW, FinishStart, false, false},
        {LOW, StartStart, false, false},
        {HIGH, StartStart, true, true},
        {HIGH, StartFinish, true, true},
        {HIGH, FinishStart, true, false},
        {HIGH, FinishFinish, true, false},
        {HIGH, FinishStart, false, true},
        {HIGH, StartStart, false, true},
        {HIGH, FinishFinish, false, false},
        {HIGH, StartFinish, false, false},
        {NON_LINEAR, FinishStart, true, false},
        {NON_LINEAR, FinishStart, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.order)) + " " + std::to_string(static_cast<int>(c.type)) + " "
            + (c.taskIsPredecessor ? "successor link" : "predecessor link"));
        Task* task = MakeTask({{0, 100, 1.0}});
        Task* other = MakeTask({{200, 300, 1.0}}, "Other");
        Edit([&] { SetByName(*task, "order", c.order); });
        Link(c.taskIsPredecessor ? *task : *other, c.taskIsPredecessor ? *other : *task, c.type);
        Task* part = SplitAt(*task, 50);
        ASSERT_NE(part, nullptr);
        const Task* linked = c.moves ? part : task;
        const Task* unlinked = c.moves ? task : part;
        const Task::Dependencies& atLinked = c.taskIsPredecessor ? linked->successors() : linked->predecessors();
        ASSERT_EQ(atLinked.size(), 1u);
        EXPECT_EQ(atLinked.front()->type(), c.type);
        EXPECT_EQ(c.taskIsPredecessor ? atLinked.front()->successor() : atLinked.front()->GetPredecessor(), other);
        // The other piece must have no links, so a dependency is moved and not copied.
        EXPECT_TRUE(unlinked->successors().empty() && unlinked->predecessors().empty());
    }
}

TEST_F(TaskSplit, HaulsOnBothSidesAreCutAtTheStation)
{
    // By id: the cut haul is freed.
    const boost::uuids::uuid outgoing = MakeHaul(1000.0)->GetObjectId();
    Task* fillPart = nullptr;
    Task* cutPart = SplitAt(*cut, 200);
    ASSERT_NE(cutPart, nullptr);
    // The split replaces the cut haul by two new ones, so a pointer to it must not be used
    // afterwards.
    EXPECT_EQ(FindObject<Haul>(document->GetManager(), outgoing), nullptr);
    ASSERT_EQ(cut->GetOutgoingHauls().size(), 1u);
    ASSERT_EQ(cutPart->GetOutgoingHauls().size(), 1u);
    const Haul* before = cut->GetOutgoingHauls().front();
    const Haul* after = cutPart->GetOutgoingHauls().front();
    EXPECT_EQ(before->sourceEndStation(), 200.0);
    EXPECT_EQ(after->sourceStartStation(), 200.0);
    // The cut at 200 halves the haul of 1000.
    EXPECT_DOUBLE_EQ(before->quantity(), 500.0);
    EXPECT_DOUBLE_EQ(after->quantity(), 500.0);

    // The fill task now receives both halves. Its own cut divides each again, giving four hauls of
    // 250, two for each piece.
    fillPart = SplitAt(*sample.fillTask, 50);
    ASSERT_NE(fillPart, nullptr);
    EXPECT_EQ(sample.fillTask->incomingHauls().size(), 2u);
    EXPECT_EQ(fillPart->incomingHauls().size(), 2u);
    for (const Haul* haul : fillPart->incomingHauls()) {
        EXPECT_EQ(haul->destinationStartStation(), 50.0);
        EXPECT_DOUBLE_EQ(haul->quantity(), 250.0);
    }
    EXPECT_NO_THROW(document->CheckObjects());
}

// A haul whose range beyond the cut holds no amount stays whole with the task
// instead of making the split fail.
TEST_F(TaskSplit, AHaulOverAnEmptyPartStaysWhole)
{
    // All amounts now lie below the later cut at 200, so the part gets stations but nothing to
    // haul.
    Edit([&] { SetByName(*cut, "intervals", MakeIntervals({{0, 200, 10.0}, {200, 500, 0.0}})); });
    MakeHaul(1000.0);
    Task* part = SplitAt(*cut, 200);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(cut->GetOutgoingHauls().size(), 1u);
    EXPECT_TRUE(part->GetOutgoingHauls().empty());
    const Haul* kept = cut->GetOutgoingHauls().front();
    EXPECT_DOUBLE_EQ(kept->quantity(), 1000.0);
    // At 10 units per station the 1000 units need 100 stations, so the haul ends exactly at the
    // cut and is centred at 150.
    EXPECT_EQ(kept->sourceStartStation(), 100.0);
    EXPECT_EQ(kept->sourceEndStation(), 200.0);
    EXPECT_DOUBLE_EQ(kept->sourceCenterStation(), 150.0);
}

TEST_F(TaskSplit, ActualsAreDividedAtTheStation)
{
    const date::Date monday(2024, 5, 6, 8);
    const date::Date tuesday(2024, 5, 7, 8);
    const date::Date wednesday(2024, 5, 8, 8);
    Edit([&] {
        // The cut at 200 halves the second actual, 100 over [150, 250), and both halves keep its
        // dates. The third runs downwards from 350 to 250; it lies wholly above the cut and moves
        // with its direction unchanged.
        SetByName(*cut, "actuals",
            Task::Actuals {{0, 100, 50, monday, tuesday}, {150, 250, 100, tuesday, wednesday},
                {350, 250, 80, monday, wednesday}, {300, 400, 20, wednesday, wednesday}});
    });
    Task* part = SplitAt(*cut, 200);
    ASSERT_NE(part, nullptr);
    const Task::Actuals kept {{0, 100, 50, monday, tuesday}, {150, 200, 50, tuesday, wednesday}};
    const Task::Actuals moved {
        {200, 250, 50, tuesday, wednesday}, {350, 250, 80, monday, wednesday}, {300, 400, 20, wednesday, wednesday}};
    EXPECT_EQ(cut->actuals(), kept);
    EXPECT_EQ(part->actuals(), moved);
    // Start and finish follow from the actuals each piece now has. The part starts on Monday
    // because of the actual from 350 to 250.
    EXPECT_EQ(cut->actualStartTime(), monday);
    EXPECT_EQ(cut->actualFinishTime(), wednesday);
    EXPECT_EQ(part->actualStartTime(), monday);
    EXPECT_DOUBLE_EQ(*cut->GetActualQuantity() + *part->GetActualQuantity(), 250.0);
}

TEST_F(TaskSplit, EverySplitIsOneUndoStep)
{
    MakeHaul(1000.0);
    Task* other = MakeTask({{0, 100, 1.0}}, "Other");
    Link(*cut, *other, DependencyType::FinishStart);
    // A haul, a link and actuals are all in place, so Undo has to restore more than the map and
    // the duration.
    Edit([&] { SetByName(*cut, "actuals", Task::Actuals {{150, 250, 100, date::Date(2024, 5, 6, 8), date::Date(2024, 5, 7, 8)}}); });
    const std::vector<std::function<void()>> splits {
        [&] { cut->SplitByStation(200); },
        [&] { SplitByStations(*cut, 100); },
        [&] { SplitByAmounts(*cut, 1200); },
        [&] { cut->SplitByPercentage(0.3); },
    };
    for (std::size_t i = 0; i < splits.size(); ++i) {
        const std::string before = document->Save();
        document->Edit("Split", splits[i]);
        const std::string after = document->Save();
        // Without a change there would be no proof of anything, as the comparisons after Undo and
        // Redo would hold trivially.
        ASSERT_NE(after, before) << i;
        document->Undo();
        EXPECT_EQ(document->Save(), before) << i;
        document->Redo();
        EXPECT_EQ(document->Save(), after) << i;
        // Takes the split back so that the next kind starts from the same uncut task.
        document->Undo();
    }
}

// Pieces by station length lie between multiples of the length counted from
// station 0; pieces by amount end where the running amount reaches it.
TEST_F(TaskSplit, PiecesByLengthOrByAmount)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        bool byAmount;
        double size;
        std::vector<std::pair<double, double>> ranges;
    };
    // Multiples also count downwards from 0, so -25 is first cut at -20. In the gap row 15 falls
    // between the intervals and 30 on the start of one, so no interval is cut. By amount, 100
    // units at density 3 end at 100 / 3. Rounding must not add a tiny last piece: 2.1 units in
    // pieces of 0.7 give three.
    const std::vector<Case> cases {
        {"multiples counted from station 0", {{120, 480, 1.0}}, false, 100,
            {{120, 200}, {200, 300}, {300, 400}, {400, 480}}},
        {"a fractional length", {{0, 50, 1.0}}, false, 7.7,
            {{0, 7.7}, {7.7, 15.4}, {15.4, 23.1}, {23.1, 30.8}, {30.8, 38.5}, {38.5, 46.2}, {46.2, 50}}},
        {"3 x 0.7 falls short of the third multiple", {{0, 3.5, 1.0}}, false, 0.7,
            {{0, 0.7}, {0.7, 1.4}, {1.4, 2.1}, {2.1, 2.8}, {2.8, 3.5}}},
        {"ends on multiples", {{100, 300, 1.0}}, false, 100, {{100, 200}, {200, 300}}},
        {"shorter than the length", {{10, 20, 1.0}}, false, 100, {{10, 20}}},
        {"a gap between intervals", {{0, 10, 1.0}, {30, 40, 1.0}}, false, 15, {{0, 10}, {30, 40}}},
        {"below station 0", {{-25, 25, 1.0}}, false, 10,
            {{-25, -20}, {-20, -10}, {-10, 0}, {0, 10}, {10, 20}, {20, 25}}},
        {"two halves", {{0, 100, 5.0}}, true, 250, {{0, 50}, {50, 100}}},
        {"more than the task holds", {{0, 100, 5.0}}, true, 600, {{0, 100}}},
        {"exactly what the task holds", {{0, 100, 5.0}}, true, 500, {{0, 100}}},
        {"the rest in the last piece", {{0, 100, 1.0}}, true, 30, {{0, 30}, {30, 60}, {60, 90}, {90, 100}}},
        {"over uneven intervals", {{0, 50, 3.0}, {50, 100, 1.0}}, true, 100, {{0, 100 / 3.0}, {100 / 3.0, 100}}},
        {"fractional amounts", {{0, 2.1, 1.0}}, true, 0.7, {{0, 0.7}, {0.7, 1.4}, {1.4, 2.1}}},
        {"nothing to divide", {{0, 10, 0.0}}, true, 5, {{0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = MakeTask(c.entries);
        // Each row has entries, so there is a quantity to read even where it is 0.
        const double total = *task->GetQuantity();
        std::vector<Task*> pieces;
        Edit([&] { pieces = c.byAmount ? SplitByAmounts(*task, c.size) : SplitByStations(*task, c.size); });
        ASSERT_FALSE(pieces.empty());
        // The original task stays in use as the first and lowest piece.
        EXPECT_EQ(pieces.front(), task);
        ExpectRanges(pieces, c.ranges);
        double sum = 0.0;
        for (const Task* piece : pieces) {
            sum += *piece->GetQuantity();
        }
        EXPECT_NEAR(sum, total, 1e-9);
    }
}

TEST_F(TaskSplit, LengthsAndAmountsOfZeroOrLessAreRefused)
{
    const std::string before = document->Save();
    // A size of 1e-12 counts as zero, which keeps a split from producing a vast number of pieces.
    for (double value : {0.0, -1.0, 1e-12, NaN_}) {
        EXPECT_EQ(CodeOf([&] { Edit([&] { SplitByStations(*cut, value); }); }), ExceptionCode::NEGATIVE_OR_ZERO)
            << value;
        EXPECT_EQ(CodeOf([&] { Edit([&] { SplitByAmounts(*cut, value); }); }), ExceptionCode::NEGATIVE_OR_ZERO)
            << value;
    }
    EXPECT_EQ(document->Save(), before);
}

TEST_F(TaskSplit, SplitByPercentageDividesEveryInterval)
{
    Task* task = MakeTask({{0, 50, 2.0}, {50, 100, 6.0}});
    Task* other = MakeTask({{200, 300, 1.0}}, "Other");
    Link(*task, *other, DependencyType::FinishStart);
    Task* part = nullptr;
    // The fraction is the share that goes to the part. With 0.25, density 2 becomes 1.5 and 0.5,
    // density 6 becomes 4.5 and 1.5, and the 80 hours become 60 and 20. Both pieces cover the same
    // stations and start together.
    document->Edit("Split quantities by percentage", [&] { part = task->SplitByPercentage(0.25); });
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Map(*task), (std::vector<Entry> {{0, 50, 1.5}, {50, 100, 4.5}}));
    EXPECT_EQ(Map(*part), (std::vector<Entry> {{0, 50, 0.5}, {50, 100, 1.5}}));
    EXPECT_DOUBLE_EQ(*task->GetQuantity(), 300.0);
    EXPECT_DOUBLE_EQ(*part->GetQuantity(), 100.0);
    EXPECT_EQ(task->duration(), date::TimeDuration::FromHours(60.0));
    EXPECT_EQ(part->duration(), date::TimeDuration::FromHours(20.0));
    EXPECT_EQ(part->startTime(), task->startTime());
    EXPECT_EQ(task->successors().size(), 1u) << "links stay with the task";
    EXPECT_TRUE(part->successors().empty() && part->predecessors().empty());

    const std::string before = document->Save();
    // At or within 1e-10 of 0 and 1 one side would get practically nothing, so these return null
    // like the values outside the range.
    for (double fraction : {0.0, 1.0, 1e-10, 1 - 1e-10, -0.5, 1.5, NaN_}) {
        Edit([&] { EXPECT_EQ(task->SplitByPercentage(fraction), nullptr) << fraction; });
    }
    EXPECT_EQ(document->Save(), before);
}

TEST_F(TaskSplit, SplitByPercentageLeavesTheHaulsWithTheTask)
{
    MakeHaul(1000.0);
    Task* part = nullptr;
    // The task keeps 2500 of its 5000 units, still enough for the haul of 1000, which is neither
    // divided nor moved.
    Edit([&] { part = cut->SplitByPercentage(0.5); });
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(cut->GetOutgoingHauls().size(), 1u);
    EXPECT_TRUE(part->GetOutgoingHauls().empty());
}

TEST_F(TaskSplit, PiecesStayUnderTheSameSumTask)
{
    Task* group = MakeTask({}, "Group");
    Task* task = nullptr;
    Edit([&] {
        // Created under the group, this child makes it a sum task.
        task = serialization::Create<Task>(*group, sample.rock, sample.sectionA, MakeIntervals({{0, 100, 1.0}}));
        SetByName(*task, "startTime", date::Date(2024, 5, 6, 7));
        SetByName(*task, "duration", Days(10));
    });
    const date::Date finish = task->finishTime();
    Task* part = SplitAt(*task, 50);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetTaskParent(), group);
    // The part joins the group directly after the task it was cut from.
    EXPECT_EQ(group->GetTasks(), (std::vector<Task*> {task, part}));
    EXPECT_EQ(group->startTime(), task->startTime());
    // Each half takes five days, one after the other, so the group ends with the part and no later
    // than the uncut task did.
    EXPECT_EQ(group->finishTime(), part->finishTime()) << "the sum covers both pieces";
    EXPECT_EQ(part->finishTime(), finish) << "two halves take the time of the whole";
    EXPECT_NE(part->materialBasedId(), task->materialBasedId());
    Edit([&] { EXPECT_EQ(group->SplitByPercentage(0.5), nullptr) << "a sum task holds no amounts of its own"; });
}
