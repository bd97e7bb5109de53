// Plan models of a road with n cuts and n fills, each 1000 m long and cut
// into rows at the station resolution, every cut row a candidate for every
// fill row at the distance between their centres. All tasks must be hauled;
// the fills hold a little less than the cuts so the plan can be met.

#include "haulcalc/Model.h"
#include "haulcalc/SimpleMaterial.h"
#include "haulcalc/SimplexRunner.h"

#include <ClpSimplex.hpp>
#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cmath>

namespace {

using namespace hl::haulcalc;

constexpr double kTaskLength = 1000;

struct Materials {
    Materials() { embankment.AddSource(rock, 1.0); }
    SimpleMaterial rock;
    SimpleMaterial embankment;
};

// Adds one road of n cuts and n fills starting at the station; its tasks form one closure.
void AddRoad(Model& model, const Materials& materials, int n, double resolution, double station)
{
    const int rows = static_cast<int>(std::lround(kTaskLength / resolution));
    std::vector<Cut*> cuts;
    std::vector<Fill*> fills;
    for (int i = 0; i < n; ++i) {
        cuts.push_back(&model.AddCut(materials.rock, rows, 0, 1));
        fills.push_back(&model.AddFill(materials.embankment, rows, 0, 1));
        for (int row = 0; row < rows; ++row) {
            cuts.back()->SetRowMaximum(row, 10.0 * resolution);
            fills.back()->SetRowMaximum(row, 9.0 * resolution + (row % 3));
        }
    }
    const auto centre = [&](int task, int row, bool fill) {
        return station + 2 * kTaskLength * task + (fill ? kTaskLength : 0) + (row + 0.5) * resolution;
    };
    for (int i = 0; i < n; ++i) {
        for (int r = 0; r < rows; ++r) {
            for (int j = 0; j < n; ++j) {
                for (int q = 0; q < rows; ++q) {
                    const double distance = std::fabs(centre(i, r, false) - centre(j, q, true));
                    cuts[static_cast<std::size_t>(i)]->AddHaul(
                        r, 0, *fills[static_cast<std::size_t>(j)], q, distance, distance, {});
                }
            }
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Model::Solve on one road, compared with bare Clp solves of the same closures.
void BM_PlanModel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double resolution = static_cast<double>(state.range(1));
    omp_set_num_threads(1);
    const Materials materials;
    double solveSeconds = 0;
    double bareSeconds = 0;
    double buildSeconds = 0;
    double worstObjectiveDifference = 0;
    int columns = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Model model;
        AddRoad(model, materials, n, resolution, 0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(model.Solve(nullptr));
        solveSeconds += Seconds(start);

        // The same closures again, each dumped before solving and solved bare.
        state.PauseTiming();
        Model twin;
        AddRoad(twin, materials, n, resolution, 0);
        auto build = std::chrono::steady_clock::now();
        for (Task* task : twin.GetTasks()) {
            task->MakeConstraints();
        }
        twin.FindClosures();
        buildSeconds += Seconds(build);
        for (int closure = 0; closure < twin.GetClosureCount(); ++closure) {
            build = std::chrono::steady_clock::now();
            SimplexRunner runner(twin.GetTasks(closure));
            buildSeconds += Seconds(build);
            ClpSimplex bare(runner.GetSimplex());
            SimplexRunner::SetSolverOptions(bare, runner.GetRowCount());
            const auto bareStart = std::chrono::steady_clock::now();
            bare.primal(0, 0);
            bareSeconds += Seconds(bareStart);
            runner.Run();
            const double ours = runner.GetSimplex().objectiveValue();
            worstObjectiveDifference = std::max(
                worstObjectiveDifference, std::fabs(ours - bare.objectiveValue()) / std::max(1.0, std::fabs(ours)));
            columns = runner.GetSimplex().numberColumns();
            rows = runner.GetRowCount();
        }
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["columns"] = columns;
    state.counters["rows"] = rows;
    state.counters["solve_s"] = solveSeconds / iterations;
    state.counters["bare_s"] = bareSeconds / iterations;
    state.counters["build_s"] = buildSeconds / iterations;
    // Everything Solve does beyond the bare solves, and the part of it spent building.
    state.counters["overhead_%"] = 100 * (solveSeconds - bareSeconds) / bareSeconds;
    state.counters["build_%"] = 100 * buildSeconds / bareSeconds;
    state.counters["obj_rel_diff"] = worstObjectiveDifference;
}
BENCHMARK(BM_PlanModel)
    ->ArgsProduct({{5, 10, 20}, {100, 50, 20}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// K equal, independent roads solved with 1 or 2 threads.
void BM_Closures(benchmark::State& state)
{
    const int closures = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    const Materials materials;
    for (auto _ : state) {
        state.PauseTiming();
        Model model;
        for (int k = 0; k < closures; ++k) {
            AddRoad(model, materials, 4, 50, 1e6 * k);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.Solve(nullptr));
    }
    state.counters["closures"] = closures;
    state.counters["threads"] = threads;
}
BENCHMARK(BM_Closures)
    ->ArgsProduct({{1, 2, 8, 32}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
