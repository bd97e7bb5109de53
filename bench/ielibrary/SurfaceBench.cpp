/*
 * Times filling a surface record with points, dropping its hidden triangles, and triangulating it
 * beside the maths library's own surface. The fill benchmarks differ just in the order and spread
 * of their points and share one loop, which also estimates memory per point from the growth of the
 * process. Random input comes from a fixed seed, so both triangulations get the same points.
 */
#include "ieObjects/IESurface.h"
#include "ieUtils/IEGeometryUtils.h"

#include "surface/Surface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;

constexpr int kSurfacePoints = 1'000'000;

// Points on a grid of rows, one row after the other, as scanners and
// gridded files deliver them.
std::vector<DexPosition3D> RowPoints(int count)
{
    std::vector<DexPosition3D> points;
    points.reserve(std::size_t(count));
    const int side = 1000;
    for (int i = 0; i < count; ++i)
        points.emplace_back(4000000.0 + (i / side) * 0.5, 500000.0 + (i % side) * 0.5, 100.0 + (i % 17) * 0.1);
    return points;
}

std::vector<DexPosition3D> RandomPoints(int count, double size)
{
    // The generator is created anew with the same seed on each call, so equal arguments give equal
    // points. The two triangulation benchmarks rely on this for a fair comparison.
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> coord(0, size);
    std::uniform_real_distribution<double> height(100, 200);
    std::vector<DexPosition3D> points;
    points.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        points.emplace_back(4000000 + coord(random), 500000 + coord(random), height(random));
    return points;
}

// The resident memory of the process in bytes; 0 where the system does not
// tell.
long long ResidentMemory()
{
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads the file word by word until the VmRSS label; the next word is its value in kB, hence
    // the factor 1024.
    while (status >> key) {
        if (key == "VmRSS:") {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
#endif
    return 0;
}

// Fills a new surface with the given points per iteration. The caller makes the points before the
// loop starts, so that work is not timed. Where ResidentMemory returns 0, the difference and so
// the bytes_per_point counter are 0 too.
void AddAll(benchmark::State& state, const std::vector<DexPosition3D>& points)
{
    double bytesPerPoint = 0;
    for (auto _ : state) {
        const long long before = ResidentMemory();
        auto surface = std::make_unique<DexSurface>();
        for (const DexPosition3D& point : points)
            benchmark::DoNotOptimize(surface->AddPoint(point));
        // The first fill takes fresh memory; later ones may reuse it.
        bytesPerPoint = std::max(bytesPerPoint, double(ResidentMemory() - before) / double(points.size()));
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_point"] = bytesPerPoint;
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}

void BM_SurfaceAddPointInRows(benchmark::State& state)
{
    AddAll(state, RowPoints(kSurfacePoints));
}
BENCHMARK(BM_SurfaceAddPointInRows)->Unit(benchmark::kMillisecond);

void BM_SurfaceAddPointRandom(benchmark::State& state)
{
    AddAll(state, RandomPoints(kSurfacePoints, 10000));
}
BENCHMARK(BM_SurfaceAddPointRandom)->Unit(benchmark::kMillisecond);

void BM_SurfaceDropHiddenTriangles(benchmark::State& state)
{
    constexpr int kTriangles = 2'000'000;
    DexSurface surface;
    for (auto _ : state) {
        state.PauseTiming();
        // The surface outlives the iterations, so the triangles left by the previous pass must go
        // first, or they would add up.
        surface.ResizeTriangles(0);
        surface.ReserveTriangles(kTriangles);
        for (int i = 0; i < kTriangles; ++i) {
            DexTriangle triangle;
            // One vertex gets the running number, which makes the triangles differ from each
            // other.
            triangle.Vertices[0] = i;
            // Hides the triangles 0, 10, 20 and so on: 200,000 of the 2,000,000, spread evenly, so
            // the kept ones lie in short runs between them.
            triangle.Visible = i % 10 != 0;
            surface.AddTriangle(triangle);
        }
        state.ResumeTiming();
        surface.DropHiddenTriangles();
        benchmark::DoNotOptimize(surface.GetTriangleCount());
    }
}
BENCHMARK(BM_SurfaceDropHiddenTriangles)->Unit(benchmark::kMillisecond);

constexpr int kTriangulated = 200'000;

// The surface record triangulated, against the maths library's own build of
// the same points below.
void BM_TriangulateSurfaceRecord(benchmark::State& state)
{
    const auto points = RandomPoints(kTriangulated, 5000);
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = std::make_unique<DexSurface>();
        // Points are reserved and added while the timer is paused, so the time is for
        // TriangulateSurface alone.
        surface->ReservePoints(kTriangulated);
        for (const DexPosition3D& point : points)
            surface->AddPoint(point);
        state.ResumeTiming();
        if (!TriangulateSurface(*surface))
            state.SkipWithError("triangulation failed");
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TriangulateSurfaceRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TriangulateMathsSurface(benchmark::State& state)
{
    const auto points = RandomPoints(kTriangulated, 5000);
    for (auto _ : state) {
        // Creating the surface and adding its points are timed here together with Build, while the
        // benchmark above leaves them out. Allow for that when comparing the two results.
        auto surface = std::make_unique<jov_math::Surface>();
        for (const DexPosition3D& point : points)
            surface->AddPoint({point.X, point.Y, point.Z});
        if (!surface->Build(nullptr))
            state.SkipWithError("build failed");
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TriangulateMathsSurface)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
