// Costs of the work-breakdown codes of a flat plan: every first-level task's
// code read once after the order of the tasks changed.

#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace hl;

namespace {

// Builds a plan whose tasks all hang directly under the project's root task, then times reading
// each task's code after a reorder. The constructor creates the tasks in one committed transaction
// and keeps pointers to them in creation order. The benchmark commits each reorder in a
// transaction of its own while the clock is stopped, so only the reading loop is measured.
struct WbsFlatPlan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Task*> tasks;

    explicit WbsFlatPlan(int taskCount)
    {
        domain::RegisterDomainClasses();
        manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
        manager->SetTransactionRequired(true);
        serialization::Transaction transaction(manager->GetTransactionManager());
        project = serialization::Create<domain::Project>(*manager);
        for (int i = 0; i < taskCount; ++i) {
            tasks.push_back(serialization::Create<domain::Task>(*project->rootTask()));
        }
        transaction.Commit("Plan");
    }
};

void WbsOfFlatPlan(benchmark::State& state)
{
    WbsFlatPlan plan(static_cast<int>(state.range(0)));
    domain::Task& root = *plan.project->rootTask();
    std::size_t length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The last two tasks swap places, which renews the codes' numbering.
            serialization::Transaction transaction(plan.manager->GetTransactionManager());
            // Taken anew each round, because the previous swap changed which task is last. With
            // 1000 tasks, entry 999 moves relative to entry 998, so the plan needs at least two
            // tasks.
            const std::vector<domain::Task*> order = root.GetTasks();
            root.MoveChild(*order.back(), order[order.size() - 2]);
            transaction.Commit("Move");
        }
        state.ResumeTiming();
        for (const domain::Task* task : plan.tasks) {
            length += task->GetWBS().size();
        }
    }
    // Handing over the summed lengths keeps the reads from being optimized away.
    benchmark::DoNotOptimize(length);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WbsOfFlatPlan)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
