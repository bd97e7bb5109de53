/*
 * Times creating, copying and transforming a million stations, and reports the memory they take.
 * The benchmarks get their stations from one helper, so they start from the same values.
 */
#include "ieObjects/IECoords.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using jov::ie::DexPosition3D;
using jov::ie::DexStation;

constexpr std::size_t kStations = 1'000'000;

std::vector<DexStation> MakeStations()
{
    // Copies one prototype station into all elements, then the loop gives them coordinates.
    // Station 9, for example, becomes (9, 4.5, 102), as 9 % 7 is 2.
    std::vector<DexStation> stations(kStations,
                                     DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind));
    for (std::size_t i = 0; i < stations.size(); ++i)
        stations[i].Set(double(i), double(i) * 0.5, 100.0 + double(i % 7));
    return stations;
}

// The size of one station with empty texts: the texts share the one empty
// buffer, so sizeof is all it takes.
void BM_StationSize(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<DexStation> stations = MakeStations();
        benchmark::DoNotOptimize(stations.data());
    }
    state.counters["bytes_per_station"] = double(sizeof(DexStation));
    // MB here means 1024 * 1024 bytes, so each byte of sizeof(DexStation) adds about 0.95 to this
    // counter.
    state.counters["MB_per_million"] = double(sizeof(DexStation) * kStations) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StationSize)->Unit(benchmark::kMillisecond);

void BM_StationCopy(benchmark::State& state)
{
    const std::vector<DexStation> source = MakeStations();
    // The targets exist before the loop, so plain assignment between live stations is measured,
    // without construction.
    std::vector<DexStation> target(kStations,
                                   DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind));
    for (auto _ : state) {
        for (std::size_t i = 0; i < kStations; ++i)
            target[i] = source[i];
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kStations));
}
BENCHMARK(BM_StationCopy)->Unit(benchmark::kMillisecond);

void BM_StationTransform(benchmark::State& state)
{
    std::vector<DexStation> stations = MakeStations();
    const DexPosition3D shift(0.5, -0.5, 0.0);
    for (auto _ : state) {
        // The stations are not rebuilt between iterations: what one pass leaves in them is the
        // input of the next.
        for (DexStation& station : stations)
            station.Transform(shift, 1.0, 1.0, 1.0, 0.001);
        benchmark::DoNotOptimize(stations.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kStations));
}
BENCHMARK(BM_StationTransform)->Unit(benchmark::kMillisecond);

} // namespace
