// Costs of linking many hauls to one destination task: creating them in one
// transaction, and taking that transaction back and forth; also from 400 cut
// tasks of a linked 1,000-task plan.

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/HistoryManager.h"

#include "UndoRedoTiming.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace hl;

namespace {

// A project with rock, soil that rock can fill, and a straight road of the
// given length: the ground both plans below stand on.
struct HaulBenchRoad {
    domain::Project* project = nullptr;
    domain::Material* rock = nullptr;
    domain::Material* soil = nullptr;
    domain::Location* road = nullptr;
};

// The classes are registered before the manager is built on Project's class id. Transactions are
// required from here on, so callers open one before they create objects.
std::unique_ptr<serialization::StateManager> MakeHaulBenchManager()
{
    domain::RegisterDomainClasses();
    auto manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    manager->SetTransactionRequired(true);
    return manager;
}

// Expects the caller's transaction to be open and leaves the commit to it, so that the road and
// the tasks added after it land in one history step.
HaulBenchRoad AddHaulBenchRoad(serialization::StateManager& manager, double length)
{
    HaulBenchRoad site;
    site.project = serialization::Create<domain::Project>(manager);
    site.project->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
    site.rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(site.project));
    site.soil = serialization::Create<domain::Material>(static_cast<domain::Object*>(site.project));
    site.soil->AddOrUpdateSource(*site.rock, 1.0);
    site.road = serialization::Create<domain::Location>(*site.project);
    site.road->GetProperty("centerline")->SetValue(
        std::any(domain::Location::Centerline {{0.0, {0.0, 0.0}}, {length, {length, 0.0}}}));
    return site;
}

// A cut task and a fill task on one location, with no hauls yet.
struct HaulLinkPlan {
    // Owns what the raw pointers below refer to; they are of no use once it is gone.
    std::unique_ptr<serialization::StateManager> manager;
    domain::Material* rock = nullptr;
    domain::Task* cut = nullptr;
    domain::Task* fill = nullptr;

    HaulLinkPlan()
    {
        manager = MakeHaulBenchManager();
        // Lives only as long as the constructor, so AddHauls can start a transaction of its own
        // and the hauls become a separate history step.
        serialization::Transaction transaction(manager->GetTransactionManager());
        const HaulBenchRoad site = AddHaulBenchRoad(*manager, 1000.0);
        domain::Project* project = site.project;
        rock = site.rock;
        domain::Material* soil = site.soil;
        domain::Location* road = site.road;
        domain::Task::Intervals cutIntervals;
        // The cut takes 0-500 and the fill 500-1000, both half open, so they meet at 500 without
        // overlapping.
        cutIntervals.add({domain::Task::Interval::right_open(0.0, 500.0), 10.0});
        cut = serialization::Create<domain::Task>(*project->rootTask(), rock, road, cutIntervals);
        domain::Task::Intervals fillIntervals;
        fillIntervals.add({domain::Task::Interval::right_open(500.0, 1000.0), 10.0});
        fill = serialization::Create<domain::Task>(*project->rootTask(), soil, road, fillIntervals);
        transaction.Commit("Plan");
    }

    void AddHauls(int count)
    {
        serialization::Transaction transaction(manager->GetTransactionManager());
        for (int i = 0; i < count; ++i) {
            // The stations repeat after 100 hauls. Haul 130 runs from 150-155 in the cut to
            // 650-655 in the fill, and 1,000 hauls put ten on each stretch of 5, all within the
            // two tasks.
            const double from = (i % 100) * 5.0;
            serialization::Create<domain::Haul>(*cut, from, from + 2.5, from + 5.0, *fill, 500.0 + from,
                502.5 + from, 505.0 + from, 0.01, *rock, nullptr, 500.0, domain::Haul::Route(), date::Date(),
                date::Date(), false);
        }
        transaction.Commit("Hauls");
    }
};

void HaulsIntoOneTask(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Making the plan is not timed, and each iteration needs a fresh one, as hauls left from
        // the last would change both the cost and the count.
        state.PauseTiming();
        auto plan = std::make_unique<HaulLinkPlan>();
        state.ResumeTiming();
        plan->AddHauls(count);
        state.PauseTiming();
        if (static_cast<int>(plan->fill->incomingHauls().size()) != count) {
            state.SkipWithError("the hauls did not arrive");
        }
        // Destroyed while the clock is stopped, so that tearing down the plan is not counted as
        // linking.
        plan.reset();
        state.ResumeTiming();
    }
    // Gives the fit its N. The sizes double, so linear cost doubles from one to the next while
    // quadratic cost grows fourfold.
    state.SetComplexityN(count);
}
BENCHMARK(HaulsIntoOneTask)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

void UndoRedoHaulsIntoOneTask(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    HaulLinkPlan plan;
    plan.AddHauls(count);
    serialization::HistoryManager& history = plan.manager->GetHistoryManager();
    for (auto _ : state) {
        // The hauls are the latest transaction, so this takes back them alone and leaves the
        // tasks. The redo restores them, so each iteration starts from the same state and the time
        // covers the pair.
        history.Undo();
        history.Redo();
    }
    // Every iteration ends with a redo, so the full count must be there again; fewer would mean
    // the loop timed an incomplete restore.
    if (static_cast<int>(plan.fill->incomingHauls().size()) != count) {
        state.SkipWithError("the hauls did not come back");
    }
    state.SetComplexityN(count);
}
BENCHMARK(UndoRedoHaulsIntoOneTask)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

// 1,000 tasks on one road, each linked to the one before: 400 cut tasks of
// rock, one fill task of soil, and plain tasks between.
struct ManyCutsPlan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Material* rock = nullptr;
    std::vector<domain::Task*> cuts;
    domain::Task* fill = nullptr;

    ManyCutsPlan()
    {
        manager = MakeHaulBenchManager();
        serialization::Transaction transaction(manager->GetTransactionManager());
        const HaulBenchRoad site = AddHaulBenchRoad(*manager, 5000.0);
        domain::Project* project = site.project;
        rock = site.rock;
        domain::Material* soil = site.soil;
        domain::Location* road = site.road;
        domain::Task::Intervals fillIntervals;
        // The cuts cover 0-4000 and the fill the last 1,000 of the road.
        fillIntervals.add({domain::Task::Interval::right_open(4000.0, 5000.0), 10.0});
        fill = serialization::Create<domain::Task>(*project->rootTask(), soil, road, fillIntervals);
        // The fill is the first task of the chain, which is why the loop starts at 1: 999 further
        // tasks make 1,000, joined by 999 links.
        domain::Task* previous = fill;
        for (int i = 1; i < 1000; ++i) {
            domain::Task* task = nullptr;
            if (i <= 400) {
                domain::Task::Intervals intervals;
                // Task 1 covers 0-10 and task 400 covers 3990-4000, side by side without gaps.
                intervals.add({domain::Task::Interval::right_open(10.0 * (i - 1), 10.0 * i), 10.0});
                task = serialization::Create<domain::Task>(*project->rootTask(), rock, road, intervals);
                cuts.push_back(task);
            } else {
                task = serialization::Create<domain::Task>(*project->rootTask());
            }
            // Durations cycle through 1 to 20 hours: i = 19 gives 20, i = 20 gives 1 again.
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 20)));
            serialization::Create<domain::Dependency>(*previous, *task, domain::DependencyType::FinishStart,
                date::TimeDuration::FromHours(1), true, true);
            previous = task;
        }
        transaction.Commit("Plan");
    }

    // Ten hauls from each cut task into the fill task.
    void AddHauls()
    {
        serialization::Transaction transaction(manager->GetTransactionManager());
        for (std::size_t c = 0; c < cuts.size(); ++c) {
            for (int k = 0; k < 10; ++k) {
                // Each haul has its own stretch at both ends, 1 long in the cut and 0.25 in the
                // fill. The last one (c = 399, k = 9) starts at 3999 and lands at 4000 + 997.5 +
                // 2.25 = 4999.75, so it ends exactly at the fill's end, 5000.
                const double from = 10.0 * static_cast<double>(c) + k;
                const double to = 4000.0 + 2.5 * static_cast<double>(c) + 0.25 * k;
                serialization::Create<domain::Haul>(*cuts[c], from, from + 0.5, from + 1.0, *fill, to, to + 0.125,
                    to + 0.25, 1.0, *rock, nullptr, 500.0, domain::Haul::Route(), date::Date(), date::Date(), false);
            }
        }
        transaction.Commit("Hauls");
    }
};

void HaulsFromManyCutsIntoOneTask(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<ManyCutsPlan>();
        state.ResumeTiming();
        plan->AddHauls();
        state.PauseTiming();
        // 400 cuts with ten hauls each.
        if (plan->fill->incomingHauls().size() != 4000) {
            state.SkipWithError("the hauls did not arrive");
        }
        // release() gives up the pointer without deleting it, so destroying the plan does not tear
        // down the manager and its objects; they stay allocated until the process ends.
        static_cast<void>(plan->manager.release());
        state.ResumeTiming();
    }
}
BENCHMARK(HaulsFromManyCutsIntoOneTask)->Unit(benchmark::kMillisecond);

// Takes the hauls back (undo) or brings them back again (redo); the other
// direction is left out of the time.
void UndoRedoHaulsFromManyCuts(benchmark::State& state)
{
    // Argument 0 times the undo, 1 the redo.
    const bool undo = state.range(0) == 0;
    ManyCutsPlan plan;
    plan.AddHauls();
    serialization::HistoryManager& history = plan.manager->GetHistoryManager();
    // The hauls must be the latest history step here. The check below also relies on this call
    // ending with them in place, whichever direction was timed.
    hl::bench::TimeUndoOrRedo(state, history, undo);
    if (plan.fill->incomingHauls().size() != 4000) {
        state.SkipWithError("the hauls did not come back");
    }
    // As above, the manager is left undestroyed and the plan's end costs next to nothing.
    static_cast<void>(plan.manager.release());
}
BENCHMARK(UndoRedoHaulsFromManyCuts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
