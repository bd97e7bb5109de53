/*
 * Times station lookup, projection and building on alignments that MixedAlignment generates. The
 * two lookup benchmarks share one alignment of 5000 elements and differ only in the order of their
 * stations. The projection benchmark makes a smaller alignment and its points before timing
 * starts, while the append benchmark builds a new alignment inside each timed pass. The random
 * generators have fixed seeds, so a repeated run of the same build gets the same input.
 */
#include "alignment/AlntH.h"
#include "alignment/AlntHeArc.h"
#include "alignment/AlntHeSegment.h"
#include "alignment/AlntHeSpiral.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Straight, entry spiral, arc, exit spiral, repeated, turning left and right
// in turn; every element is 10 long.
std::unique_ptr<CAlntH> MixedAlignment(std::size_t count)
{
    auto alignment = std::make_unique<CAlntH>();
    for (std::size_t i = 0; i < count; ++i) {
        // i / 4 numbers the groups of four, so both spirals and the arc of a group turn the same
        // way: elements 0 to 3 left, 4 to 7 right.
        const bool left = (i / 4) % 2 == 0;
        const double radius = 500.0;
        switch (i % 4) {
        case 0: {
            CAlntHeSegment straight;
            straight.GetCurve().GetData().SetLength(10.0);
            if (i == 0)
                straight.SetAzimuth(0.0);
            alignment->AppendElement(straight);
            break;
        }
        case 1:
        case 3: {
            CAlntHeSpiral spiral;
            // The last flag tells the entry spiral from the exit spiral: true for i = 5, false for
            // i = 7. The radius stays positive here, as the turn is passed separately.
            spiral.GetCurve().GetData().Set(10.0, radius, left, i % 4 == 1);
            alignment->AppendElement(spiral);
            break;
        }
        default: {
            CAlntHeArc arc;
            // Unlike the spiral, the arc takes a signed radius, and sign and flag have to agree:
            // 500 with true, -500 with false.
            arc.GetCurve().GetData().SetLengthRadius(10.0, left ? radius : -radius, left);
            alignment->AppendElement(arc);
            break;
        }
        }
    }
    return alignment;
}

const CAlntH& FiftyKilometres()
{
    // 5000 elements of 10 make 50,000. The static is built on the first call, which
    // PointsAtStations makes before its timed loop.
    static const std::unique_ptr<CAlntH> alignment = MixedAlignment(5000);
    return *alignment;
}

std::vector<double> EveryMetre(bool shuffled)
{
    std::vector<double> stations;
    // The half keeps stations off the element joints at multiples of 10: the first element gets
    // 0.5 to 9.5, ten stations in all.
    for (int s = 0; s < 50000; ++s)
        stations.push_back(s + 0.5);
    if (shuffled)
        std::shuffle(stations.begin(), stations.end(), std::mt19937(7));
    return stations;
}

void PointsAtStations(benchmark::State& state, bool shuffled)
{
    const CAlntH& alignment = FiftyKilometres();
    const std::vector<double> stations = EveryMetre(shuffled);
    for (auto _ : state) {
        for (double s : stations) {
            double x = 0.0;
            double y = 0.0;
            benchmark::DoNotOptimize(alignment.GetPointAtStation(s, &x, &y));
            benchmark::DoNotOptimize(x);
        }
    }
    // Counts points, so the rate is per lookup while the reported time covers a whole pass of
    // 50,000.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stations.size()));
}

void BM_PointAtStationInOrder(benchmark::State& state)
{
    PointsAtStations(state, false);
}
BENCHMARK(BM_PointAtStationInOrder)->Unit(benchmark::kMillisecond);

void BM_PointAtStationRandomOrder(benchmark::State& state)
{
    PointsAtStations(state, true);
}
BENCHMARK(BM_PointAtStationRandomOrder)->Unit(benchmark::kMillisecond);

void BM_ProjectPoint(benchmark::State& state)
{
    const std::unique_ptr<CAlntH> alignment = MixedAlignment(1000);
    std::vector<std::pair<double, double>> points;
    std::mt19937 random(11);
    // Matches the length of the alignment above, 1000 elements of 10.
    std::uniform_real_distribution<double> along(0.0, 10000.0);
    std::uniform_real_distribution<double> across(-30.0, 30.0);
    for (int i = 0; i < 1000; ++i) {
        double x = 0.0;
        double y = 0.0;
        alignment->GetPointAtStationOffset(along(random), across(random), &x, &y);
        points.emplace_back(x, y);
    }
    for (auto _ : state) {
        for (const auto& [x, y] : points) {
            double station = 0.0;
            double offset = 0.0;
            benchmark::DoNotOptimize(alignment->ProjectPoint(x, y, &station, &offset));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_ProjectPoint)->Unit(benchmark::kMillisecond);

void BM_Appends(benchmark::State& state)
{
    for (auto _ : state) {
        // The alignment is destroyed at the end of each pass, so the time includes freeing its
        // elements.
        const std::unique_ptr<CAlntH> alignment = MixedAlignment(static_cast<std::size_t>(state.range(0)));
        benchmark::DoNotOptimize(alignment->GetElementCount());
    }
    // N is the element count, which lets the linear fit show whether the cost per append stays
    // level from 1000 to 10,000.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Appends)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
