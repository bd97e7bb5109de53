// The extremes of the leaves below sum tasks, kept while leaves move and
// are reported: after every move each one equals a fresh read of the leaves,
// however many leaves shared the extreme the moved one left.

#include "SchedulingPlan.h"

#include "domain/LeafExtremes.h"
#include "domain/Scheduler.h"
#include "domain/TaskGraph.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// First places set by the test, as a partial run keeps them.
class FirstPlaces : public FirstPassDates {
public:
    std::pair<date::Date, date::Date> DatesOf(const Task& task) const override
    {
        const auto found = places.find(&task);
        return found != places.end() ? found->second : std::pair<date::Date, date::Date>();
    }

    std::map<const Task*, std::pair<date::Date, date::Date>> places;
};

// The bound end, else the other one.
date::Date Base(bool atStart, const date::Date& start, const date::Date& finish)
{
    const date::Date& bound = atStart ? start : finish;
    return bound.IsValid() ? bound : (atStart ? finish : start);
}

// The extreme read afresh from every leaf, as a pass without kept extremes reads it.
date::Date ReadLeaves(LeafExtremes::Kind kind, bool atStart, TaskGraph::TaskList origins, const FirstPlaces& first)
{
    const bool earliest = kind == LeafExtremes::CurrentLate || kind == LeafExtremes::Late;
    date::Date found;
    for (const Task* leaf : origins) {
        date::Date base;
        switch (kind) {
        case LeafExtremes::FirstPass: {
            const auto [start, finish] = first.DatesOf(*leaf);
            base = Base(atStart, start, finish);
            break;
        }
        case LeafExtremes::Early: base = Base(atStart, leaf->earlyStart(), leaf->GetEarlyFinish()); break;
        case LeafExtremes::Late: base = Base(atStart, leaf->lateStart(), leaf->GetLateFinish()); break;
        default: base = Base(atStart, leaf->startTime(), leaf->finishTime()); break;
        }
        if (base.IsValid() && (!found.IsValid() || (earliest ? base < found : found < base))) {
            found = base;
        }
    }
    return found;
}

} // namespace

TEST(LeafExtremes, KeptExtremesFollowEveryReportedMoveOfTheLeavesBelow)
{
    Document document;
    Project& project = document.GetProject();
    // Two sum tasks, one inside the other, with leaves at both levels.
    document.Edit("Plan", [&] {
        project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
        Task* outer = AddTimedTask(project, 1);
        Task* inner = AddTimedTask(project, 1, Task::ConstraintType::AS_SOON_AS_POSSIBLE, outer);
        for (int k = 0; k < 3; ++k) {
            AddTimedTask(project, 2 + k, Task::ConstraintType::AS_SOON_AS_POSSIBLE, outer);
            AddTimedTask(project, 3 + k, Task::ConstraintType::AS_SOON_AS_POSSIBLE, inner);
        }
    });
    const TaskGraph graph(project);
    std::vector<Task*> leaves;
    std::vector<const Task*> sums;
    for (Task* task : project.GetTasks(true)) {
        (task->IsSumTask() ? sums.push_back(task) : leaves.push_back(task));
    }
    ASSERT_EQ(sums.size(), 2u);
    ASSERT_EQ(leaves.size(), 6u);

    FirstPlaces first;
    LeafExtremes extremes(graph, first);
    // Few dates, so that leaves often share an extreme, and some unset ends.
    const auto dateAt = [](unsigned k) { return k == 0 ? date::Date() : date::Date(2024, 5, 6 + k % 4, 8); };
    std::mt19937 random(7);
    document.Edit("Moves", [&] {
        for (int step = 0; step < 600; ++step) {
            Task& leaf = *leaves[random() % leaves.size()];
            const date::Date start = dateAt(random() % 5);
            const date::Date finish = start.IsValid() ? dateAt(random() % 5) : date::Date(2024, 5, 8, 8);
            switch (random() % 4) {
            case 0: leaf.RestoreTiming(start, finish, leaf.duration()); break;
            case 1: leaf.SetEarlyStart(start); break;
            case 2: leaf.SetLateStart(start); break;
            default: first.places[&leaf] = {start, finish}; break;
            }
            extremes.Moved(leaf);
            // Asking now and then, as passes do: the extremes kept in
            // between follow the moves unasked.
            if (step % 3 != 0) {
                continue;
            }
            for (int kind = 0; kind < LeafExtremes::KindCount; ++kind) {
                for (const bool atStart : {false, true}) {
                    for (const Task* sum : sums) {
                        const TaskGraph::TaskList origins = graph.GetTimingOrigins(sum);
                        const auto k = static_cast<LeafExtremes::Kind>(kind);
                        ASSERT_EQ(extremes.Find(k, *sum, atStart, origins), ReadLeaves(k, atStart, origins, first))
                            << "step " << step << " kind " << kind << " start " << atStart << " sum "
                            << (sum == sums.front() ? "outer" : "inner");
                    }
                }
            }
        }
    });
}
