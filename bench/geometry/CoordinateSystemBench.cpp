#include "geometry/CoordinateSystemManager.h"
#include "utils/Logging.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using hl::geometry::CoordinateSystemManager;
using hl::geometry::Point;

namespace {

constexpr int pointCount = 1000000;

CoordinateSystemManager& Manager()
{
    // PROJ traces every transformation it builds; keep the report readable.
    static const bool quiet = (hl::utils::SetLogLevel(hl::utils::LogLevel::warning), true);
    (void)quiet;
    CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    return CoordinateSystemManager::GetInstance();
}

// One iteration transforms a million points through the cached
// transformation, GetInstance, the cache lookup and the lock included, as
// map tiles do.
void TransformMillionPoints(benchmark::State& state, const char* name)
{
    const std::string crs(name);
    auto& manager = Manager();
    std::vector<Point> points;
    points.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        points.emplace_back(20.0 + (i % 1000) * 0.01, 60.0 + (i / 1000) * 0.01);
    }
    manager.TransformFromWgs84(crs, points.front()); // builds and caches
    for (auto _ : state) {
        for (const Point& point : points) {
            benchmark::DoNotOptimize(CoordinateSystemManager::GetInstance().TransformFromWgs84(crs, point));
        }
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
    // Seconds per point.
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(state.iterations()) * pointCount,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TransformCached_WebMercator(benchmark::State& state)
{
    TransformMillionPoints(state, "EPSG:3857");
}
BENCHMARK(BM_TransformCached_WebMercator)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TransformCached_Tm35Fin(benchmark::State& state)
{
    TransformMillionPoints(state, "EPSG:3067");
}
BENCHMARK(BM_TransformCached_Tm35Fin)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading the list of systems from the database: done once when the service
// is built; callers read the kept copy.
void BM_ListCoordinateSystems(benchmark::State& state)
{
    auto& manager = Manager();
    std::size_t count = 0;
    for (auto _ : state) {
        count = manager.GetCoordinateSystems().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["systems"] = static_cast<double>(count);
}
BENCHMARK(BM_ListCoordinateSystems)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadKnownCoordinateSystems(benchmark::State& state)
{
    auto& manager = Manager();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.GetKnownCoordinateSystems().size());
    }
}
BENCHMARK(BM_ReadKnownCoordinateSystems);

} // namespace
