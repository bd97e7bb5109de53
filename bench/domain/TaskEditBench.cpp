// Costs of building and editing a plan through the model in one transaction:
// a linked plan on many locations built and taken down, links added among
// existing tasks, edits of many sibling tasks (also in a linked plan with
// hauls, and taken back and forth), many first-level tasks and deep
// sum-task nesting.

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include "UndoRedoTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace hl;

namespace {

struct EditPlan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Task*> tasks;
};

EditPlan MakeEmptyEditPlan()
{
    domain::RegisterDomainClasses();
    EditPlan plan;
    plan.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    plan.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    plan.project = serialization::Create<domain::Project>(*plan.manager);
    transaction.Commit("Project");
    return plan;
}

// Tasks under the root task, each on one of 2,000 locations, each with a
// duration and three hard links from earlier tasks, all in one transaction.
void BuildLinkedPlan(EditPlan& plan, int taskCount)
{
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    std::vector<domain::Location*> locations;
    for (int i = 0; i < 2000; ++i) {
        locations.push_back(serialization::Create<domain::Location>(*plan.project));
    }
    std::mt19937 random(7);
    for (int i = 0; i < taskCount; ++i) {
        auto* task = serialization::Create<domain::Task>(
            *plan.project->rootTask(), nullptr, locations[static_cast<std::size_t>(i) % locations.size()]);
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
        if (i == 0) {
            task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
        }
        if (i > 0) {
            std::uniform_int_distribution<int> back(std::max(0, i - 50), i - 1);
            for (int k = 0; k < 3; ++k) {
                serialization::Create<domain::Dependency>(*plan.tasks[static_cast<std::size_t>(back(random))], *task,
                    domain::DependencyType::FinishStart, date::TimeDuration::FromHours(k), true, true);
            }
        }
        plan.tasks.push_back(task);
    }
    transaction.Commit("Plan");
}

// Times the build on a fresh empty plan, without making and taking down the plan.
void TimeBuildOnFreshPlan(benchmark::State& state, const std::function<void(EditPlan&)>& build)
{
    for (auto _ : state) {
        state.PauseTiming();
        EditPlan plan = MakeEmptyEditPlan();
        state.ResumeTiming();
        build(plan);
        state.PauseTiming();
        plan = EditPlan();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BuildLinkedPlanInOneTransaction(benchmark::State& state)
{
    TimeBuildOnFreshPlan(state, [&state](EditPlan& plan) { BuildLinkedPlan(plan, static_cast<int>(state.range(0))); });
}
BENCHMARK(BuildLinkedPlanInOneTransaction)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void DestroyLinkedPlan(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<EditPlan>(MakeEmptyEditPlan());
        BuildLinkedPlan(*plan, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        plan.reset();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DestroyLinkedPlan)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Adds three hard links into each of n existing tasks in one transaction, in
// a shuffled order as a paste or an import brings them, each from one of the
// 50 tasks before it: every link is checked for a loop against a plan whose
// links already reach far ahead and behind.
void LinkExistingTasksInOneTransaction(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(11);
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i < count; ++i) {
        std::uniform_int_distribution<int> back(std::max(0, i - 50), i - 1);
        for (int k = 0; k < 3; ++k) {
            links.emplace_back(back(random), i);
        }
    }
    std::shuffle(links.begin(), links.end(), random);
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<EditPlan>(MakeEmptyEditPlan());
        {
            serialization::Transaction transaction(plan->manager->GetTransactionManager());
            for (int i = 0; i < count; ++i) {
                auto* task = serialization::Create<domain::Task>(*plan->project->rootTask());
                task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
                plan->tasks.push_back(task);
            }
            transaction.Commit("Tasks");
        }
        state.ResumeTiming();
        {
            serialization::Transaction transaction(plan->manager->GetTransactionManager());
            for (const auto& [from, to] : links) {
                serialization::Create<domain::Dependency>(*plan->tasks[static_cast<std::size_t>(from)],
                    *plan->tasks[static_cast<std::size_t>(to)], domain::DependencyType::FinishStart,
                    date::TimeDuration::FromHours(1), true, true);
            }
            transaction.Commit("Links");
        }
        state.PauseTiming();
        plan.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LinkExistingTasksInOneTransaction)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Sets the duration of every one of n sibling tasks in one transaction; the
// siblings sit under the root task or under one sum task.
void SiblingEditsInOneTransaction(benchmark::State& state)
{
    EditPlan plan = MakeEmptyEditPlan();
    const int count = static_cast<int>(state.range(0));
    {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        domain::Task* parent = plan.project->rootTask();
        if (state.range(1) != 0) {
            parent = serialization::Create<domain::Task>(*parent);
        }
        for (int i = 0; i < count; ++i) {
            auto* task = serialization::Create<domain::Task>(*parent);
            task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
            plan.tasks.push_back(task);
        }
        transaction.Commit("Plan");
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        for (int i = 0; i < count; ++i) {
            plan.tasks[static_cast<std::size_t>(i)]->GetProperty("duration")->SetValue(
                std::any(date::TimeDuration::FromHours(1.0 + (i + round) % 30)));
        }
        transaction.Commit("Durations");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SiblingEditsInOneTransaction)
    ->ArgsProduct({{500, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A flat plan of 2,000 tasks on 400 roads, five to a road: three links
// into each task from the 50 before it, and every cut task (rock) hauling
// to the fill tasks (soil) of its road, 4,000 hauls in all.
EditPlan MakeHauledPlan()
{
    EditPlan plan = MakeEmptyEditPlan();
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    domain::Project& project = *plan.project;
    project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
    auto* rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    auto* soil = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    soil->AddOrUpdateSource(*rock, 1.0);
    std::mt19937 random(5);
    for (int road = 0; road < 400; ++road) {
        auto* location = serialization::Create<domain::Location>(project);
        location->GetProperty("centerline")->SetValue(
            std::any(domain::Location::Centerline {{0.0, {0.0, 0.0}}, {1000.0, {1000.0, 0.0}}}));
        std::vector<domain::Task*> cuts;
        std::vector<domain::Task*> fills;
        for (int k = 0; k < 5; ++k) {
            const bool cut = k % 2 == 0;
            domain::Task::Intervals intervals;
            intervals.add({domain::Task::Interval::right_open(200.0 * k, 200.0 * k + 200.0), 10.0});
            auto* task = serialization::Create<domain::Task>(
                *project.rootTask(), cut ? rock : soil, location, intervals);
            const int i = static_cast<int>(plan.tasks.size());
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
            if (i > 0) {
                std::uniform_int_distribution<int> back(std::max(0, i - 50), i - 1);
                for (int link = 0; link < 3; ++link) {
                    serialization::Create<domain::Dependency>(*plan.tasks[static_cast<std::size_t>(back(random))],
                        *task, domain::DependencyType::FinishStart, date::TimeDuration::FromHours(link), true, true);
                }
            }
            (cut ? cuts : fills).push_back(task);
            plan.tasks.push_back(task);
        }
        // Three cuts and two fills: ten hauls on each road.
        for (int haul = 0; haul < 10; ++haul) {
            domain::Task& cut = *cuts[static_cast<std::size_t>(haul) % cuts.size()];
            domain::Task& fill = *fills[static_cast<std::size_t>(haul) % fills.size()];
            const double from = *cut.GetStartStation() + 10.0 * haul;
            const double to = *fill.GetStartStation() + 10.0 * haul;
            serialization::Create<domain::Haul>(cut, from, from + 5.0, from + 10.0, fill, to, to + 5.0, to + 10.0, 1.0,
                *rock, nullptr, 500.0, domain::Haul::Route(), date::Date(), date::Date(), false);
        }
    }
    transaction.Commit("Plan");
    return plan;
}

void SetAllDurations(EditPlan& plan, int round)
{
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    for (std::size_t i = 0; i < plan.tasks.size(); ++i) {
        plan.tasks[i]->GetProperty("duration")->SetValue(
            std::any(date::TimeDuration::FromHours(1.0 + static_cast<double>((i + static_cast<std::size_t>(round)) % 30))));
    }
    transaction.Commit("Durations");
}

// Sets the duration of all 2,000 tasks of the hauled plan in one
// transaction; its commit schedules the plan.
void SiblingEditsOnHauledPlan(benchmark::State& state)
{
    EditPlan plan = MakeHauledPlan();
    int round = 0;
    for (auto _ : state) {
        SetAllDurations(plan, ++round);
    }
    static_cast<void>(plan.manager.release());
}
BENCHMARK(SiblingEditsOnHauledPlan)->Unit(benchmark::kMillisecond);

// Takes that transaction back (undo) or brings it back again (redo); the
// other direction is left out of the time.
void UndoRedoSiblingEditsOnHauledPlan(benchmark::State& state)
{
    const bool undo = state.range(0) == 0;
    EditPlan plan = MakeHauledPlan();
    SetAllDurations(plan, 1);
    serialization::HistoryManager& history = plan.manager->GetHistoryManager();
    hl::bench::TimeUndoOrRedo(state, history, undo);
    static_cast<void>(plan.manager.release());
}
BENCHMARK(UndoRedoSiblingEditsOnHauledPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CreateFirstLevelTasks(benchmark::State& state)
{
    TimeBuildOnFreshPlan(state, [&state](EditPlan& plan) {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        for (int i = 0; i < state.range(0); ++i) {
            serialization::Create<domain::Task>(*plan.project->rootTask());
        }
        transaction.Commit("Tasks");
    });
}
BENCHMARK(CreateFirstLevelTasks)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A chain of sum tasks, each the only child of the one above, with a leaf at
// the bottom that has a duration.
void BuildDeepNesting(benchmark::State& state)
{
    TimeBuildOnFreshPlan(state, [&state](EditPlan& plan) {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        domain::Task* parent = plan.project->rootTask();
        for (int i = 0; i < state.range(0); ++i) {
            parent = serialization::Create<domain::Task>(*parent);
            parent->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
            parent->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
        }
        transaction.Commit("Nesting");
    });
}
BENCHMARK(BuildDeepNesting)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
