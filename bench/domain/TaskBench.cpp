// Costs of the task model: listing a large plan's tasks, reading the
// quantity map of a task with many intervals, and taking a baseline of a
// large plan.

#include "domain/Baseline.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace hl;

namespace {

// Builds a plan of tasks in memory and times three operations on it: listing its tasks, reading
// amounts from one task's interval map, and storing all timings in a baseline. MakeTaskPlan does
// the setup for each benchmark ahead of its timed loop. The state manager owns the plan, and the
// raw pointers beside it refer to objects created in it, so they must not outlive it. Changes run
// inside a transaction and end with a commit, while the two reading benchmarks open none in their
// loops.
struct TaskPlan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Task*> tasks;
};

// Tasks in groups of 20 under the root task, 100 to a location, each with a
// start and a duration.
TaskPlan MakeTaskPlan(int taskCount)
{
    domain::RegisterDomainClasses();
    TaskPlan plan;
    plan.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    plan.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    plan.project = serialization::Create<domain::Project>(*plan.manager);
    domain::Task* group = nullptr;
    domain::Location* location = nullptr;
    for (int i = 0; i < taskCount; ++i) {
        // Both pointers start null, but i = 0 meets this test and the next, so a group and a
        // location exist before the first task needs them. 10,000 tasks give 500 groups and 100
        // locations; the groups are not kept in the task list.
        if (i % 20 == 0) {
            group = serialization::Create<domain::Task>(*plan.project->rootTask());
        }
        if (i % 100 == 0) {
            location = serialization::Create<domain::Location>(*plan.project);
        }
        domain::Task* task = serialization::Create<domain::Task>(*group, nullptr, location);
        task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
        // Durations cycle from 1 to 30 hours: i = 29 gives 30, i = 30 gives 1 again.
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
        plan.tasks.push_back(task);
    }
    transaction.Commit("Plan");
    return plan;
}

void GetTasksAllLevels(benchmark::State& state)
{
    const TaskPlan plan = MakeTaskPlan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(plan.project->GetTasks(true));
    }
}
BENCHMARK(GetTasksAllLevels)->Arg(10000)->Unit(benchmark::kMicrosecond);

void QuantityReads(benchmark::State& state)
{
    TaskPlan plan = MakeTaskPlan(1);
    domain::Task* task = plan.tasks.front();
    const int count = static_cast<int>(state.range(0));
    domain::Task::Intervals map;
    for (int i = 0; i < count; ++i) {
        // Neighbouring unit intervals always differ in amount (1 to 7, then 1 again), so they
        // cannot join into longer ones and the map keeps count entries.
        map.add({domain::Task::Interval::right_open(i, i + 1.0), 1.0 + i % 7});
    }
    {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        task->GetProperty("intervals")->SetValue(std::any(map));
        transaction.Commit("Amounts");
    }
    double sink = 0;
    for (auto _ : state) {
        // The results are dereferenced unchecked, which relies on the map set above not being
        // empty. Summing them into sink, which is used after the loop, keeps the reads from being
        // optimized away.
        sink += *task->GetQuantity() + *task->GetCenterOfMass() + *task->GetStartStation() + *task->GetEndStation();
        sink += domain::GetAmountStation(task->GetStoredIntervals(), *task->GetQuantity() * 0.5);
        sink += task->GetAmountsAroundStation(count * 0.5).first;
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(QuantityReads)->Arg(100000)->Unit(benchmark::kMillisecond);

void BaselineSetAllTimings(benchmark::State& state)
{
    TaskPlan plan = MakeTaskPlan(static_cast<int>(state.range(0)));
    domain::Baseline* baseline = nullptr;
    {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        baseline = serialization::Create<domain::Baseline>(static_cast<domain::Object*>(plan.project));
        transaction.Commit("Baseline");
    }
    for (auto _ : state) {
        // Emptying the baseline is untimed, and its transaction closes at the end of the block,
        // before the timed one opens. Each pass therefore fills a cleared baseline.
        state.PauseTiming();
        {
            serialization::Transaction transaction(plan.manager->GetTransactionManager());
            baseline->Clear();
            transaction.Commit("Clear");
        }
        state.ResumeTiming();
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        baseline->SetAllTimings();
        transaction.Commit("Update baseline");
    }
}
BENCHMARK(BaselineSetAllTimings)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
