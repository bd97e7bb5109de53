// A haul calculation on a 2 km road with 20 cuts and 20 fills, each 50 m
// long and cut at 20 m, in the plan model and in the schedule model (tasks
// staggered by a day at day resolution, giving about 50 time slots). Each
// phase is timed on its own: the model tasks, the candidate hauls with
// their route lookups, the solve and writing the hauls back. The counters
// give each phase in milliseconds and the solve's share of the whole.

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "haulcalc/HaulCalculator.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <chrono>
#include <memory>

using namespace hl;

namespace {

struct Road {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
};

Road MakeRoad(bool useSchedule)
{
    domain::RegisterDomainClasses();
    Road road;
    road.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    road.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(road.manager->GetTransactionManager());
    road.project = serialization::Create<domain::Project>(*road.manager);
    domain::Project& project = *road.project;
    project.GetProperty("stationResolution")->SetValue(std::any(20.0));
    project.GetProperty("useSchedule")->SetValue(std::any(useSchedule));
    project.GetProperty("timeResolution")->SetValue(std::any(date::Interval::Day));
    auto* rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    auto* fill = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    fill->AddOrUpdateSource(*rock, 1.0);
    auto* location = serialization::Create<domain::Location>(project);
    const date::Date monday(2024, 5, 6);
    for (int i = 0; i < 40; ++i) {
        // Cuts and fills alternate along the road.
        domain::Material* material = i % 2 == 0 ? rock : fill;
        domain::Task::Intervals intervals;
        intervals.add(domain::Task::MakeMapValue(50.0 * i, 50.0 * (i + 1), 1000.0));
        auto* task = serialization::Create<domain::Task>(*project.rootTask(), material, location, intervals);
        task->GetProperty("calendar")->SetValue(std::any(project.nullCalendar()));
        const date::Date start = monday + date::TimeDuration::FromSeconds(24 * 3600 * i);
        task->GetProperty("startTime")->SetValue(std::any(start));
        task->GetProperty("finishTime")->SetValue(std::any(start + date::TimeDuration::FromSeconds(10 * 24 * 3600)));
    }
    transaction.Commit("Road");
    return road;
}

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void RunPhases(benchmark::State& state, bool useSchedule)
{
    Road road = MakeRoad(useSchedule);
    std::atomic<bool> cancel(false);
    double modelTasks = 0;
    double candidates = 0;
    double solve = 0;
    double apply = 0;
    double slots = 0;
    double hauls = 0;
    for (auto _ : state) {
        serialization::Transaction transaction(road.manager->GetTransactionManager());
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        haulcalc::HaulCalculator calculator(*road.project, *road.project->rootTask());
        if (useSchedule) {
            calculator.CreateScheduleModelTasks();
        } else {
            calculator.CreatePlanModelTasks();
        }
        const auto t1 = Clock::now();
        calculator.CreateHauls(*road.project->rootTask());
        const auto t2 = Clock::now();
        const auto solved = calculator.GetModel().Solve(&cancel);
        const auto t3 = Clock::now();
        hauls = calculator.ApplyResults(solved);
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(hauls);
        modelTasks += Milliseconds(t1 - t0);
        candidates += Milliseconds(t2 - t1);
        solve += Milliseconds(t3 - t2);
        apply += Milliseconds(t4 - t3);
        slots = calculator.GetTimeSlotCount();
        // Rolled back here, so every iteration starts from the same plan.
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["modelTasks_ms"] = modelTasks / n;
    state.counters["candidates_ms"] = candidates / n;
    state.counters["solve_ms"] = solve / n;
    state.counters["apply_ms"] = apply / n;
    state.counters["solveShare"] = solve / (modelTasks + candidates + solve + apply);
    state.counters["timeSlots"] = slots;
    state.counters["hauls"] = hauls;
}

void BM_HaulCalculationPlan(benchmark::State& state)
{
    RunPhases(state, false);
}

void BM_HaulCalculationSchedule(benchmark::State& state)
{
    RunPhases(state, true);
}

} // namespace

BENCHMARK(BM_HaulCalculationPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HaulCalculationSchedule)->Unit(benchmark::kMillisecond);
