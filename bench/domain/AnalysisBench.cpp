// Costs of what the planner is told about a plan: the timed chunks of a
// long task cut at every station, the analysis of a large plan, and the
// precedence question over deep stacks of diamond-shaped links.

#include "domain/Chunk.h"
#include "domain/Dependency.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/ProjectAnalysis.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace hl;
using namespace hl::domain;

namespace {

// A project with two materials inside a transaction that stays open after construction. Callers
// add locations, tasks and links, then call Commit() once before they measure; anything added
// later would no longer belong to that transaction.
struct AnalysisPlan {
    std::unique_ptr<serialization::StateManager> manager;
    Project* project = nullptr;
    Material* rock = nullptr;
    // Declared after the manager, so it is destroyed before the manager it was started on.
    std::unique_ptr<serialization::Transaction> transaction;

    AnalysisPlan()
    {
        // Comes before the manager, which is built on the class id of Project.
        RegisterDomainClasses();
        manager = std::make_unique<serialization::StateManager>(Project::ClassId(), false);
        manager->SetTransactionRequired(true);
        transaction = std::make_unique<serialization::Transaction>(manager->GetTransactionManager());
        project = serialization::Create<Project>(*manager);
        project->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
        rock = serialization::Create<Material>(static_cast<Object*>(project));
        Material* fill = serialization::Create<Material>(static_cast<Object*>(project));
        fill->AddOrUpdateSource(*rock, 1.0);
    }

    // A straight line from (0, 0) to (length, 0), so a station equals its x coordinate.
    Location* AddLocation(double length)
    {
        Location* location = serialization::Create<Location>(*project);
        location->GetProperty("centerline")->SetValue(
            std::any(Location::Centerline {{0.0, {0.0, 0.0}}, {length, {length, 0.0}}}));
        return location;
    }

    // The range is half open: tasks over 0-10 and 10-20 touch at 10 without sharing it. The 8
    // hours are a default that a caller may overwrite before the commit.
    Task* AddTask(Task& parent, Location* location, double from, double to)
    {
        Task::Intervals intervals;
        intervals.add({Task::Interval::right_open(from, to), 10.0});
        Task* task = serialization::Create<Task>(parent, rock, location, intervals);
        task->GetProperty("constraintType")->SetValue(std::any(Task::ConstraintType::AS_SOON_AS_POSSIBLE));
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(8.0)));
        return task;
    }

    // Scheduled once, as a commit would.
    void Commit() { transaction->Commit("Plan"); }
};

// One task over 10,000 stations, cut with a step of 1, is expected to give 10,000 chunks; its
// 1,000 hours come to 6 minutes a chunk on average.
void TimedChunksEveryStation(benchmark::State& state)
{
    AnalysisPlan plan;
    Task* task = plan.AddTask(*plan.project->rootTask(), plan.AddLocation(10000.0), 0.0, 10000.0);
    task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1000.0)));
    plan.Commit();
    // Checked ahead of the loop, since a task without times could give few or no chunks and a
    // meaninglessly fast result. After SkipWithError the loop body does not run.
    if (GetTimedChunks(*task, 1, false).size() != 10000) {
        state.SkipWithError("the task is not timed");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetTimedChunks(*task, 1, false));
    }
}
BENCHMARK(TimedChunksEveryStation)->Unit(benchmark::kMillisecond);

// Tasks in groups of 20, 100 to a location, each group a chain of hard
// links, every tenth task with a crew.
void AnalyzeLargePlan(benchmark::State& state)
{
    AnalysisPlan plan;
    Resource* crew = serialization::Create<Resource>(static_cast<Object*>(plan.project));
    crew->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(2)));
    Task* group = nullptr;
    Task* previous = nullptr;
    Location* location = nullptr;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // A new location for each hundred tasks, so the stations below can start again at 0. Task
        // 250 lies on the third location over 500-510, and the last of a hundred ends at 1000, the
        // location's full length.
        if (i % 100 == 0) {
            location = plan.AddLocation(1000.0);
        }
        if (i % 20 == 0) {
            group = serialization::Create<Task>(*plan.project->rootTask());
            // Ends the chain at the group border. Each group of 20 has 19 links, so 5,000 tasks
            // make 250 groups and 4,750 links.
            previous = nullptr;
        }
        const double from = 10.0 * (i % 100);
        Task* task = plan.AddTask(*group, location, from, from + 10.0);
        if (i % 10 == 0) {
            // Asks for 1, 2 or 3 units in turn (i = 0, 10, 20) against a maximum of 2, so the plan
            // holds demands above the limit as well as within it.
            task->SetResourceUnits(*crew, 1.0 + i % 3);
        }
        if (previous != nullptr) {
            serialization::Create<Dependency>(
                *previous, *task, DependencyType::FinishStart, date::TimeDuration::FromSeconds(0), true, true);
        }
        previous = task;
    }
    // Everything is committed before the loop, which leaves only the analysis in the time.
    plan.Commit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyzeProject(*plan.project));
    }
}
BENCHMARK(AnalyzeLargePlan)->Arg(5000)->Unit(benchmark::kMillisecond);

// Each diamond: a top task linked to two tasks that both lead to the next top.
void PredecessorOverDiamonds(benchmark::State& state)
{
    AnalysisPlan plan;
    Task* root = plan.project->rootTask();
    const auto link = [](Task& from, Task& to) {
        serialization::Create<Dependency>(
            from, to, DependencyType::FinishStart, date::TimeDuration::FromSeconds(0), true, true);
    };
    Task* first = serialization::Create<Task>(*root);
    Task* top = first;
    // Each diamond doubles the number of paths while adding only three tasks. The 30 diamonds have
    // 91 tasks and 120 links, but 2^30, about a billion, paths from first to last; a search that
    // followed each path separately would not finish in useful time.
    for (int i = 0; i < state.range(0); ++i) {
        Task* left = serialization::Create<Task>(*root);
        Task* right = serialization::Create<Task>(*root);
        Task* bottom = serialization::Create<Task>(*root);
        link(*top, *left);
        link(*top, *right);
        link(*left, *bottom);
        link(*right, *bottom);
        // The bottom is the next diamond's top, so after the loop `top` is the last task of the
        // stack.
        top = bottom;
    }
    // Has no links at all, so the search for it cannot succeed.
    Task* stranger = serialization::Create<Task>(*root);
    plan.Commit();
    for (auto _ : state) {
        // Asks from one end of the stack for the task at the other end, the farthest true answer.
        benchmark::DoNotOptimize(top->HasPredecessor(*first, DependencyHardness::Hard, true));
        // Not a predecessor: every path is walked.
        benchmark::DoNotOptimize(top->HasPredecessor(*stranger, DependencyHardness::Hard, true));
    }
}
BENCHMARK(PredecessorOverDiamonds)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
