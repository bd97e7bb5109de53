// Costs of the domain model: a change set that touches many tasks (scheduled
// once, at its commit), and quantity conversions through a material.

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Scheduler.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace hl;

namespace {

// The project and task pointers refer to objects created through the manager and are not owned
// here, so the manager has to live as long as they are used.
struct Plan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Task*> tasks;
};

// The transaction is local and committed before the return, so callers can open their own. A count
// of 0 gives a project with no added tasks.
Plan MakePlan(int taskCount)
{
    domain::RegisterDomainClasses();
    Plan plan;
    plan.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    plan.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    plan.project = serialization::Create<domain::Project>(*plan.manager);
    for (int i = 0; i < taskCount; ++i) {
        plan.tasks.push_back(serialization::Create<domain::Task>(*plan.project));
    }
    transaction.Commit("Plan");
    return plan;
}

// One transaction moves the start of every task; the commit schedules once.
void BM_CommitTaskMoves(benchmark::State& state)
{
    Plan plan = MakePlan(static_cast<int>(state.range(0)));
    int runs = 0;
    // Set after the plan is made, so its commit is not counted. The hook only counts, and it holds
    // a reference to the local `runs`, which is why the previous hook must be put back before this
    // function ends.
    const auto previous = domain::Scheduler::SetHook([&runs](domain::Project&) { ++runs; });
    int day = 0;
    for (auto _ : state) {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        // Days run from 1 to 28 and wrap, always valid in January. Consecutive iterations use
        // different days, so each one really changes the start.
        const date::Date start(2024, 1, 1 + day % 28, 7);
        for (domain::Task* task : plan.tasks) {
            task->GetProperty("startTime")->SetValue(std::any(start));
        }
        transaction.Commit("Move tasks");
        ++day;
    }
    domain::Scheduler::SetHook(previous);
    // A value of 1 means one scheduling run per commit, however many tasks moved; a value that
    // grows with the task count means the changes are scheduled one by one.
    state.counters["schedulingRunsPerCommit"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommitTaskMoves)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_QuantityConversionThroughMaterial(benchmark::State& state)
{
    // No tasks are needed, only a project to hold the material.
    Plan plan = MakePlan(0);
    domain::Material* rock = nullptr;
    {
        // The block ends the transaction before the timed loop starts.
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(plan.project));
        rock->GetProperty("unit")->SetValue(std::any(std::string("m3")));
        rock->GetProperty("unitConversions")->SetValue(std::any(domain::Material::UnitConversions {{"t", 0.5}}));
        transaction.Commit("Material");
    }
    // The quantity is in "t" while the material's unit is "m3", so converting needs the factor
    // stored with the material.
    const domain::Quantity tons(10.0, rock, "t");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tons.ConvertTo("m3"));
    }
}
BENCHMARK(BM_QuantityConversionThroughMaterial);

} // namespace
