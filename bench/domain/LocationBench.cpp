// Costs of the location geometry on a long winding centerline: a station's
// coordinate (a logarithmic search), a coordinate's station (every segment
// once), the polygon of a station range (every edge once per cross-section)
// and regenerating the polygon.

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace hl;

namespace {

struct Road {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Location* location = nullptr;
    double length = 0.0;
};

// A centerline of the given number of points, one station unit apart,
// winding gently so that no two segments are parallel.
Road MakeRoad(int points)
{
    domain::RegisterDomainClasses();
    Road road;
    road.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    road.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(road.manager->GetTransactionManager());
    auto* project = serialization::Create<domain::Project>(*road.manager);
    road.location = serialization::Create<domain::Location>(*project);
    domain::Location::Centerline line;
    for (int i = 0; i < points; ++i) {
        line.emplace(static_cast<double>(i), geometry::Point(i, 50.0 * std::sin(i / 200.0)));
    }
    road.location->GetProperty("centerline")->SetValue(std::any(line));
    road.length = points - 1;
    transaction.Commit("Road");
    return road;
}

void BM_CoordinateAtStation(benchmark::State& state)
{
    const Road road = MakeRoad(static_cast<int>(state.range(0)));
    double station = 0.0;
    for (auto _ : state) {
        double angle = 0.0;
        benchmark::DoNotOptimize(road.location->GetCoordinateAtStation(station, &angle));
        station = std::fmod(station + 7.31, road.length);
    }
}
BENCHMARK(BM_CoordinateAtStation)->Arg(1000)->Arg(100000);

void BM_StationAtCoordinate(benchmark::State& state)
{
    const Road road = MakeRoad(static_cast<int>(state.range(0)));
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.location->GetStationAtCoordinate(geometry::Point(x, 3.0)));
        x = std::fmod(x + 7.31, road.length);
    }
}
BENCHMARK(BM_StationAtCoordinate)->Arg(1000)->Arg(100000);

void BM_PolygonOfStationRange(benchmark::State& state)
{
    const Road road = MakeRoad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.location->GetPolygon(road.length * 0.25, road.length * 0.75));
    }
}
BENCHMARK(BM_PolygonOfStationRange)->Arg(1000)->Arg(100000);

void BM_MakePolygon(benchmark::State& state)
{
    const Road road = MakeRoad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.location->MakePolygon(road.location->centerline()));
    }
}
BENCHMARK(BM_MakePolygon)->Arg(1000)->Arg(100000);

} // namespace
