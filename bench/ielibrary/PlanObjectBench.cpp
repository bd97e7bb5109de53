/*
 * Times creating and cloning design points, appending vertices to a polyline, and splitting a long
 * polyline where it comes back to its start. The point benchmarks share one helper for their
 * input. The split benchmark builds its line with the timer paused and also checks the number of
 * pieces, so a wrong result is reported as an error and not as a time.
 */
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jov::ie;

constexpr std::size_t kPoints = 100'000;
constexpr int kVertices = 1'000'000;

std::vector<std::unique_ptr<DexObject>> MakeDesignPoints()
{
    std::vector<std::unique_ptr<DexObject>> points;
    points.reserve(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        auto point = std::make_unique<DexDesignPoint>();
        point->GetStation().Set(double(i), double(i) * 0.5, 10.0);
        points.push_back(std::move(point));
    }
    return points;
}

// A point with empty texts owns nothing on the heap: its texts share the one
// empty buffer, so its size is the object itself.
void BM_DesignPointSize(benchmark::State& state)
{
    for (auto _ : state) {
        auto points = MakeDesignPoints();
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["bytes_per_point"] = double(sizeof(DexDesignPoint));
}
BENCHMARK(BM_DesignPointSize)->Unit(benchmark::kMillisecond);

void BM_DesignPointClone(benchmark::State& state)
{
    const auto points = MakeDesignPoints();
    for (auto _ : state) {
        for (const auto& point : points) {
            // The copy dies at the end of the loop body, so the time per item covers cloning and
            // freeing one point.
            auto copy = point->Clone();
            benchmark::DoNotOptimize(copy.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kPoints));
}
BENCHMARK(BM_DesignPointClone)->Unit(benchmark::kMillisecond);

void BM_PolyLineAddVertex(benchmark::State& state)
{
    DexStation station(DexStation::DefaultPointFlags, 4);
    for (auto _ : state) {
        // No vertices are reserved, so the cost of growing the storage to a million vertices is
        // part of the measurement.
        DexPolyLine line(false);
        for (int i = 0; i < kVertices; ++i) {
            station.X = double(i);
            // The mask keeps the low ten bits, so Y runs from 0 to 1023 and starts again: i = 1025
            // gives 1.
            station.Y = double(i & 1023);
            station.Z = 1.0;
            line.AddVertex(station, false);
        }
        benchmark::DoNotOptimize(line.GetVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PolyLineAddVertex)->Unit(benchmark::kMillisecond);

// 1,000 returns to the start spread over a line of a million vertices.
void BM_PolyLineSplitAtReturns(benchmark::State& state)
{
    constexpr int kReturns = 1000;
    constexpr int kStride = kVertices / kReturns;
    DexStation station(DexStation::DefaultPointFlags, 4);
    for (auto _ : state) {
        state.PauseTiming();
        auto line = std::make_unique<DexPolyLine>(false);
        line->ReserveVertices(kVertices);
        for (int i = 0; i < kVertices; ++i) {
            // With a stride of 1,000, the vertices at i = 0, 1000, 2000 up to 999000 lie on the
            // origin. The others lie at (i, 1), which never meets the start.
            const bool atStart = i % kStride == 0;
            station.X = atStart ? 0.0 : double(i);
            station.Y = atStart ? 0.0 : 1.0;
            station.Z = 0.0;
            line->AddVertex(station, false);
        }
        std::vector<DexPolyLine*> pieces;
        state.ResumeTiming();
        auto created = line->SplitAtReturns(pieces);
        benchmark::DoNotOptimize(created.data());
        state.PauseTiming();
        // The first of the 1,000 origin vertices is the start itself. The 999 later ones cut the
        // line, which gives 999 pieces and the rest after i = 999000, so 1,000 in all.
        if (pieces.size() != std::size_t(kReturns))
            state.SkipWithError("wrong number of pieces");
        created.clear();
        line.reset();
        state.ResumeTiming();
    }
}
// The iteration count is fixed because the library otherwise chooses it from the timed part alone,
// and the untimed building of a million vertices per iteration could make the run very long.
BENCHMARK(BM_PolyLineSplitAtReturns)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
