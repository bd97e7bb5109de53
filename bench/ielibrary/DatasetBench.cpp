/*
 * Times filling a dataset with points, splitting gapped lines with and without an object list, and
 * finding tasks by uuid. The dataset benchmarks build their input and destroy the dataset while
 * the timer is paused, so the figures are for AddObject or SplitLines. They need a new dataset per
 * iteration because the measured call changes it. The task benchmark fills one plan before its
 * loop and reuses it for all iterations.
 */
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jov::ie;

constexpr std::size_t kPoints = 100'000;
constexpr std::size_t kLines = 100'000;
constexpr std::uint32_t kTasks = 20'000;

// Design points with empty texts go into a dataset; the points are made
// outside the timing. Memory per point is the point and its list slot.
void BM_DatasetAddDesignPoints(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<DexObject>> points;
        points.reserve(kPoints);
        for (std::size_t i = 0; i < kPoints; ++i) {
            auto point = std::make_unique<DexDesignPoint>();
            point->GetStation().Set(double(i), 0.5 * double(i), 10.0);
            points.push_back(std::move(point));
        }
        auto dataset = std::make_unique<DexDataset>();
        state.ResumeTiming();
        // The pointer is passed as an lvalue, so AddObject has to take it by reference: a
        // unique_ptr cannot be copied.
        for (auto& point : points)
            dataset->AddObject(point);
        benchmark::DoNotOptimize(dataset->GetObjectCount());
        state.PauseTiming();
        // Destroying the dataset here, with the timer paused, keeps the cost of freeing its
        // objects out of the result.
        dataset.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kPoints));
    // Worked out from the type sizes, not measured, so allocator overhead and spare vector
    // capacity are not in it.
    state.counters["bytes_per_point"] = double(sizeof(DexDesignPoint) + sizeof(std::unique_ptr<DexObject>));
}
BENCHMARK(BM_DatasetAddDesignPoints)->Unit(benchmark::kMillisecond);

// Lines of four vertices with a gap in the middle: each becomes two pieces.
void BM_DatasetSplitLines(benchmark::State& state)
{
    // One station serves as scratch for all vertices; Set overwrites its coordinates before each
    // AddVertex.
    DexStation station(DexStation::DefaultPointFlags, 4);
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<DexDataset>();
        DexDataset& dataset = *owned;
        for (std::size_t i = 0; i < kLines; ++i) {
            auto line = std::make_unique<DexPolyLine>(false);
            for (int v = 0; v < 4; ++v) {
                station.Set(double(v), double(i), 0.0);
                // The flag is true for the second vertex alone, so line i has its gap between (1,
                // i) and (2, i), with two vertices left on either side.
                line->AddVertex(station, v == 1);
            }
            dataset.AddObject(std::unique_ptr<DexObject>(std::move(line)));
        }
        state.ResumeTiming();
        dataset.SplitLines();
        benchmark::DoNotOptimize(dataset.GetObjectCount());
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kLines));
}
BENCHMARK(BM_DatasetSplitLines)->Unit(benchmark::kMillisecond);

// The same lines, all held by an object list as well: each split line
// leaves the list. Sizes 2k to 16k lines show how the cost grows.
void BM_DatasetSplitLinesInObjectList(benchmark::State& state)
{
    const auto lines = std::size_t(state.range(0));
    DexStation station(DexStation::DefaultPointFlags, 4);
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<DexDataset>();
        DexDataset& dataset = *owned;
        auto list = std::make_unique<DexObjectList>();
        list->SetName(u"all");
        for (std::size_t i = 0; i < lines; ++i) {
            auto line = std::make_unique<DexPolyLine>(false);
            for (int v = 0; v < 4; ++v) {
                station.Set(double(v), double(i), 0.0);
                line->AddVertex(station, v == 1);
            }
            // The ids L0, L1 and so on differ, so no two lines in the list share one.
            line->SetId(jov_text::Format(u"L%zu", i));
            // The list gets the raw pointer before the next statement moves the line away; after
            // that move line.get() would be null.
            list->AddObject(line.get());
            dataset.AddObject(std::unique_ptr<DexObject>(std::move(line)));
        }
        dataset.AddObjectList(list);
        state.ResumeTiming();
        dataset.SplitLines();
        benchmark::DoNotOptimize(dataset.GetObjectList(0)->GetObjectCount());
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(lines));
}
// Runs with 2048, 4096, 8192 and 16384 lines. From one size to the next, a doubled time means
// linear cost and a fourfold time means quadratic cost.
BENCHMARK(BM_DatasetSplitLinesInObjectList)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond);

// Makes a repeatable uuid from a task number. The product wraps modulo 2^32, and since the factor
// is odd, different numbers give different Data1 values: 1 gives 2654435761 and 2 gives
// 1013904226. The other two fields hold bits of the number itself, so 300 gives Data2 = 300 and a
// last byte of 1.
GUID TaskGuid(std::uint32_t i)
{
    GUID guid{};
    guid.Data1 = i * 2654435761u;
    guid.Data2 = std::uint16_t(i);
    guid.Data4[7] = std::uint8_t(i >> 8);
    return guid;
}

// Every task looked up once by its uuid, as a plan read back does.
void BM_ManagementFindTaskByGuid(benchmark::State& state)
{
    DexManagement management;
    for (std::uint32_t i = 0; i < kTasks; ++i) {
        auto task = boost::make_shared<DexTask>();
        task->SetName(u"task");
        task->SetGuid(TaskGuid(i));
        management.AddTask(task);
    }
    for (auto _ : state) {
        // Looks tasks up from the last one added to the first, and all of them exist. A search
        // from the front of a list would need 20,000 * 20,001 / 2, about 200 million comparisons
        // per iteration, so a loss of fast lookup shows clearly here.
        for (std::uint32_t i = 0; i < kTasks; ++i)
            benchmark::DoNotOptimize(management.FindTaskByGuid(TaskGuid(kTasks - 1 - i)).get());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kTasks));
}
BENCHMARK(BM_ManagementFindTaskByGuid)->Unit(benchmark::kMillisecond);

} // namespace
