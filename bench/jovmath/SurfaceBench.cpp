#include "../ProcessMemory.h"
#include "ntree/Octree.h"
#include "surface/ExactPointIndex.h"
#include "surface/Surface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using jov_math::Surface;
using jov_math::TCoords3;

std::vector<TCoords3> UniformPoints(int count, double size)
{
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> coord(0, size);
    std::uniform_real_distribution<double> height(100, 200);
    std::vector<TCoords3> points(count);
    for (TCoords3& p : points)
        p = {500000 + coord(random), 4000000 + coord(random), height(random)};
    return points;
}

// Starts a new peak of the resident memory where the system allows it.
void ResetPeakMemory()
{
#ifdef __linux__
    std::ofstream("/proc/self/clear_refs") << "5";
#endif
}

void AddAllPoints(benchmark::State& state, const std::vector<TCoords3>& points)
{
    for (auto _ : state) {
        Surface surface;
        for (const TCoords3& p : points)
            benchmark::DoNotOptimize(surface.AddPoint(p));
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

void BM_SurfaceAddPoint(benchmark::State& state)
{
    AddAllPoints(state, UniformPoints(static_cast<int>(state.range(0)), 10000));
}
BENCHMARK(BM_SurfaceAddPoint)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The point list that a point index reads, filled as AddPoint fills it.
struct BenchPointList
{
    std::vector<TCoords3> points;
    int GetPointCount() const { return static_cast<int>(points.size()); }
    const TCoords3& GetPoint(int i) const { return points[i]; }
};

// Filling an exact-match point index as AddPoint does (look up, append,
// insert), side by side: the hashed index the surface uses (second argument
// 0) and the octree of capacity 10 (1).
void BM_SurfacePointIndexFill(benchmark::State& state)
{
    const std::vector<TCoords3> points = UniformPoints(static_cast<int>(state.range(0)), 10000);
    for (auto _ : state) {
        BenchPointList list;
        list.points.reserve(points.size());
        if (state.range(1) == 0) {
            jov_math::ExactPointIndex<3> index(&list.points);
            for (const TCoords3& p : points) {
                if (index.Find(p) >= 0)
                    continue;
                list.points.push_back(p);
                index.Insert(list.GetPointCount() - 1);
            }
        } else {
            jov_math::Octree<BenchPointList> index(&list, 10);
            for (const TCoords3& p : points) {
                if (index.FindPoint(p) >= 0)
                    continue;
                list.points.push_back(p);
                index.Insert(list.GetPointCount() - 1);
            }
        }
        benchmark::DoNotOptimize(list.points.data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SurfacePointIndexFill)
    ->ArgNames({"points", "octree"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// Points that arrive row by row, as from a scan or a grid: each lookup starts
// in the cell of the one before.
void BM_SurfaceAddPointInRows(benchmark::State& state)
{
    std::vector<TCoords3> points = UniformPoints(static_cast<int>(state.range(0)), 10000);
    std::sort(points.begin(), points.end(), [](const TCoords3& a, const TCoords3& b) {
        const int ra = static_cast<int>(a.y / 10), rb = static_cast<int>(b.y / 10);
        return ra != rb ? ra < rb : a.x < b.x;
    });
    AddAllPoints(state, points);
}
BENCHMARK(BM_SurfaceAddPointInRows)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SurfaceBuild(benchmark::State& state)
{
    const std::vector<TCoords3> points = UniformPoints(static_cast<int>(state.range(0)), 10000);
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = std::make_unique<Surface>();
        for (const TCoords3& p : points)
            surface->AddPoint(p);
        state.ResumeTiming();
        if (!surface->Build(nullptr))
            state.SkipWithError("build failed");
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SurfaceBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);

// CPU seconds of the process (the benchmark runs on one thread), so that
// other work on the machine does not count.
double ThreadSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// AddPoint for every point and one Build, as an import does, with the CPU
// time of the filling (AddPoint) and of the Build each on its own, and the peak
// memory both need above what the process held before.
void BM_SurfaceAddPointAndBuild(benchmark::State& state)
{
    const std::vector<TCoords3> points = UniformPoints(static_cast<int>(state.range(0)), 10000);
    double peakPerPoint = 0;
    double fillSeconds = 0;
    double buildSeconds = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        const long long before = hl::bench::StatusMemoryBytes("VmRSS:");
        {
            Surface surface;
            const double start = ThreadSeconds();
            for (const TCoords3& p : points)
                surface.AddPoint(p);
            const double filled = ThreadSeconds();
            if (!surface.Build(nullptr))
                state.SkipWithError("build failed");
            fillSeconds += filled - start;
            buildSeconds += ThreadSeconds() - filled;
        }
        const long long peak = hl::bench::StatusMemoryBytes("VmHWM:");
        if (peak > before)
            peakPerPoint = static_cast<double>(peak - before) / static_cast<double>(points.size());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points.size()) * iterations,
                                                    benchmark::Counter::kIsRate);
    state.counters["fill s"] = fillSeconds / iterations;
    state.counters["build s"] = buildSeconds / iterations;
    state.counters["peak bytes/point"] = peakPerPoint;
}
BENCHMARK(BM_SurfaceAddPointAndBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100k points with 10,000 breakline segments that cross 1,000 times:
// 20 lines running east and 50 running north, 143 segments each.
void BM_SurfaceBreaklines(benchmark::State& state)
{
    const double size = 10000;
    const std::vector<TCoords3> points = UniformPoints(100000, size);
    std::vector<std::vector<TCoords3>> lines;
    const int segments = 143;
    for (int k = 0; k < 70; ++k) {
        const bool east = k < 20;
        const double across = east ? size * (k + 0.5) / 20 : size * (k - 20 + 0.5) / 50;
        std::vector<TCoords3> line;
        for (int i = 0; i <= segments; ++i) {
            const double along = size * (0.001 + 0.998 * i / segments);
            const double wobble = 3.0 * std::sin(0.7 * i + k);
            line.push_back(east ? TCoords3{500000 + along, 4000000 + across + wobble, 150}
                                : TCoords3{500000 + across + wobble, 4000000 + along, 160});
        }
        lines.push_back(line);
    }
    for (auto _ : state) {
        Surface surface;
        for (const TCoords3& p : points)
            surface.AddPoint(p);
        for (const auto& line : lines)
            surface.AddBreakline(line, 0, false);
        if (!surface.Build(nullptr))
            state.SkipWithError("build failed");
        state.counters["crossings"] = surface.GeneratedEnd - surface.GeneratedBegin;
    }
}
BENCHMARK(BM_SurfaceBreaklines)->Unit(benchmark::kMillisecond);

} // namespace
