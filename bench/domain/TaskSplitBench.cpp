// Costs of the planner's daily task edits on long tasks: cutting a task into
// many pieces by station length or amount, merging many tasks back into one,
// and replacing one interval of a map with many. Each edit runs in a
// transaction that is rolled back outside the timing.

#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "domain/TaskSplit.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace hl;

namespace {

struct SplitPlan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    domain::Location* location = nullptr;
    domain::Task* task = nullptr;
};

// One task on a location holding an interval per 10 stations, 100 stations
// per piece to come, working 1 hour per piece.
SplitPlan MakeSplitPlan(int pieces)
{
    domain::RegisterDomainClasses();
    SplitPlan plan;
    plan.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    plan.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    plan.project = serialization::Create<domain::Project>(*plan.manager);
    plan.location = serialization::Create<domain::Location>(*plan.project);
    domain::Task::Intervals map;
    for (int i = 0; i < pieces * 10; ++i) {
        map.add({domain::Task::Interval::right_open(i * 10.0, i * 10.0 + 10.0), 1.0 + i % 3});
    }
    plan.task = serialization::Create<domain::Task>(*plan.project->rootTask(), nullptr, plan.location, map);
    plan.task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
    plan.task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(pieces)));
    transaction.Commit("Plan");
    return plan;
}

template <class Edit>
void RunRolledBack(benchmark::State& state, SplitPlan& plan, const Edit& edit)
{
    for (auto _ : state) {
        auto transaction = std::make_unique<serialization::Transaction>(plan.manager->GetTransactionManager());
        edit();
        state.PauseTiming();
        transaction->Rollback();
        transaction.reset();
        state.ResumeTiming();
    }
}

void SplitByStationLength(benchmark::State& state)
{
    SplitPlan plan = MakeSplitPlan(static_cast<int>(state.range(0)));
    RunRolledBack(state, plan, [&] { benchmark::DoNotOptimize(domain::SplitByStations(*plan.task, 100.0)); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SplitByStationLength)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void SplitByAmount(benchmark::State& state)
{
    SplitPlan plan = MakeSplitPlan(static_cast<int>(state.range(0)));
    // Each piece of 100 stations holds 200 on average.
    RunRolledBack(state, plan, [&] { benchmark::DoNotOptimize(domain::SplitByAmounts(*plan.task, 200.0)); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SplitByAmount)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void MergeSplitPieces(benchmark::State& state)
{
    SplitPlan plan = MakeSplitPlan(static_cast<int>(state.range(0)));
    {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        domain::SplitByStations(*plan.task, 100.0);
        transaction.Commit("Split");
    }
    for (auto _ : state) {
        // A rollback brings the merged pieces back as new objects: list them anew.
        state.PauseTiming();
        domain::Task::Tasks pieces;
        for (domain::Task* piece : plan.project->GetTasks(false)) {
            pieces.insert(piece);
        }
        auto transaction = std::make_unique<serialization::Transaction>(plan.manager->GetTransactionManager());
        state.ResumeTiming();
        benchmark::DoNotOptimize(domain::MergeTasks(pieces));
        state.PauseTiming();
        transaction->Rollback();
        transaction.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MergeSplitPieces)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void ReplaceOneInterval(benchmark::State& state)
{
    SplitPlan plan = MakeSplitPlan(static_cast<int>(state.range(0)) / 10);
    const double middle = state.range(0) * 5.0;
    RunRolledBack(state, plan, [&] { plan.task->Replace(middle, middle + 10.0, middle, middle + 10.0, 7.0, false); });
}
BENCHMARK(ReplaceOneInterval)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
