// Costs of scheduling: whole plans of 1,000 to 10,000 tasks with three links
// each on a work week with holidays, flat and as sum tasks of 100 leaves; a
// one-task edit committed on those plans, which reschedules what it reaches,
// and its undo and redo; levelling 2,000 tasks on 20 resources.

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/IncrementalScheduler.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Resource.h"
#include "domain/RollUpBatch.h"
#include "domain/Scheduler.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include "UndoRedoTiming.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace hl;

namespace {

struct Network {
    Network() = default;
    Network(Network&&) = default;
    // Taking a large plan down is slow and not what is measured here: the
    // state is left to the end of the program.
    ~Network() { static_cast<void>(manager.release()); }

    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Task*> leaves;
};

domain::Calendar* AddCalendar(domain::Project& project)
{
    auto* calendar = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&project));
    auto week = std::make_unique<date::WorkWeekGenerator>();
    for (date::WeekDay day : {date::SUN, date::SAT}) {
        week->ClearWorkTimeSpans(day);
    }
    for (date::WeekDay day : {date::MON, date::TUE, date::WED, date::THU, date::FRI}) {
        week->AddWorkTimeSpan(day, 7 * 3600, 15 * 3600);
    }
    calendar->SetGenerator(std::move(week));
    int index = 1;
    for (const auto& [month, day] : {std::pair {date::Month::January, 1}, std::pair {date::Month::May, 1},
             std::pair {date::Month::December, 25}, std::pair {date::Month::December, 26}}) {
        auto holiday = std::make_unique<date::ExceptionGenerator>();
        holiday->RemoveWorkTime();
        holiday->SetYearly(month, day);
        calendar->InsertGenerator(std::move(holiday), index++);
    }
    calendar->CalculateTimePeriods();
    return calendar;
}

// Each leaf gets three links from earlier leaves of mixed types; with
// summaries, the leaves sit under sum tasks of 100. With groups, they sit
// under that many sum tasks instead, each linked to the next.
Network MakeNetwork(int taskCount, bool summaries, int resources = 0, int groups = 0)
{
    domain::RegisterDomainClasses();
    Network network;
    network.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    network.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(network.manager->GetTransactionManager());
    network.project = serialization::Create<domain::Project>(*network.manager);
    domain::Project& project = *network.project;
    project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 1, 1)));
    project.GetProperty("defaultCalendar")->SetValue(std::any(AddCalendar(project)));
    std::vector<domain::Resource*> crews;
    for (int i = 0; i < resources; ++i) {
        crews.push_back(serialization::Create<domain::Resource>(static_cast<domain::Object*>(&project)));
        crews.back()->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(2)));
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<int> hours(1, 40);
    domain::Task* parent = project.rootTask();
    std::vector<domain::Task*> sums;
    for (int i = 0; i < taskCount; ++i) {
        if ((summaries && i % 100 == 0) || (groups != 0 && i * groups / taskCount == static_cast<int>(sums.size()))) {
            parent = serialization::Create<domain::Task>(*project.rootTask());
            sums.push_back(parent);
        }
        auto* task = serialization::Create<domain::Task>(*parent);
        task->GetProperty("constraintType")->SetValue(std::any(domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE));
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(hours(random))));
        if (!crews.empty()) {
            task->SetResourceUnits(*crews[i % crews.size()], 1.0);
        }
        network.leaves.push_back(task);
    }
    for (int i = 1; i < taskCount; ++i) {
        // Links reach back at most 50 tasks, so that chains stay short of the calendar's end.
        std::uniform_int_distribution<int> back(std::max(0, i - 50), i - 1);
        for (int k = 0; k < 3; ++k) {
            const auto type = static_cast<domain::DependencyType>((i + k) % 4);
            serialization::Create<domain::Dependency>(*network.leaves[back(random)], *network.leaves[i], type,
                date::TimeDuration::FromHours(k), true, true);
        }
    }
    for (std::size_t i = 0; groups != 0 && i + 1 < sums.size(); ++i) {
        serialization::Create<domain::Dependency>(
            *sums[i], *sums[i + 1], domain::DependencyType::FinishStart, date::TimeDuration::FromHours(2), true, true);
    }
    transaction.Commit("Plan");
    return network;
}

void BM_ScheduleWholePlan(benchmark::State& state)
{
    Network network = MakeNetwork(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        serialization::Transaction transaction(network.manager->GetTransactionManager());
        domain::Scheduler::CalculateTimings(*network.project);
        transaction.Commit("Schedule");
    }
    state.SetComplexityN(state.range(0));
    state.counters["tasks"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScheduleWholePlan)
    ->ArgsProduct({{1000, 3000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The forward and the backward pass alone over the same plans, with the graph
// and the order made beforehand: what a whole run costs at the least.
void BM_BareForwardBackwardPasses(benchmark::State& state)
{
    Network network = MakeNetwork(static_cast<int>(state.range(0)), state.range(1) != 0);
    domain::Project& project = *network.project;
    {
        // The first run places every task, as the measured runs find them.
        serialization::Transaction transaction(network.manager->GetTransactionManager());
        domain::Scheduler::CalculateTimings(project);
        transaction.Commit("Schedule");
    }
    const domain::TaskGraph graph(project);
    const domain::TaskOrder order = graph.GetSchedulingOrder();
    for (auto _ : state) {
        serialization::Transaction transaction(network.manager->GetTransactionManager());
        {
            domain::RollUpBatch batch;
            domain::ScheduleForward(graph, project, order, domain::SchedulerFlag::InitialPass, domain::ExcludedTasks());
            batch.Flush();
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                domain::CalculateLateDates(graph, project, const_cast<domain::Task&>(**it));
            }
            batch.Flush();
        }
        transaction.Commit("Passes");
    }
    state.SetComplexityN(state.range(0));
    state.counters["tasks"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BareForwardBackwardPasses)
    ->ArgsProduct({{1000, 3000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The order in which the leaves are placed, in a plan of ten sum tasks whose
// leaves carry the links of the plan above, with each sum task linked to
// the next: every link between two sum tasks binds all the leaves of one to
// all of the other, and the order must not pay for each pair.
void BM_SchedulingOrderOfLinkedSumTasks(benchmark::State& state)
{
    Network network = MakeNetwork(static_cast<int>(state.range(0)), false, 0, 10);
    const domain::Project& project = *network.project;
    const domain::TaskGraph graph(project);
    std::size_t placed = 0;
    for (auto _ : state) {
        placed = graph.GetSchedulingOrder().size();
    }
    state.SetComplexityN(state.range(0));
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_SchedulingOrderOfLinkedSumTasks)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One task's duration changes; the commit reschedules what the change
// reaches. The counters give the tasks the last run placed again and those
// whose late dates it worked out again.
void BM_CommitOneTaskEdit(benchmark::State& state)
{
    Network network = MakeNetwork(static_cast<int>(state.range(0)), state.range(1) != 0);
    domain::Task* task = network.leaves[network.leaves.size() / 2];
    int hours = 1;
    for (auto _ : state) {
        serialization::Transaction transaction(network.manager->GetTransactionManager());
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1 + hours++ % 30)));
        transaction.Commit("Edit");
    }
    const domain::IncrementalScheduler::RunStats& run = network.project->GetScheduler()->GetLastRun();
    state.counters["placed"] = static_cast<double>(run.forward);
    state.counters["lateDates"] = static_cast<double>(run.backward);
}
BENCHMARK(BM_CommitOneTaskEdit)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

// That edit taken back (undo) or brought back again (redo); the other
// direction is left out of the time.
void BM_UndoRedoOneTaskEdit(benchmark::State& state)
{
    const bool undo = state.range(1) == 0;
    Network network = MakeNetwork(static_cast<int>(state.range(0)), false);
    domain::Task* task = network.leaves[network.leaves.size() / 2];
    {
        serialization::Transaction transaction(network.manager->GetTransactionManager());
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(33)));
        transaction.Commit("Edit");
    }
    serialization::HistoryManager& history = network.manager->GetHistoryManager();
    hl::bench::TimeUndoOrRedo(state, history, undo);
}
BENCHMARK(BM_UndoRedoOneTaskEdit)->ArgsProduct({{10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_LevelResources(benchmark::State& state)
{
    Network network = MakeNetwork(static_cast<int>(state.range(0)), false, 20);
    for (auto _ : state) {
        serialization::Transaction transaction(network.manager->GetTransactionManager());
        domain::Scheduler::CalculateTimings(*network.project);
        transaction.Commit("Level");
    }
}
BENCHMARK(BM_LevelResources)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
