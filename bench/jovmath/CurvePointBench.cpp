#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "spirals/EulerSpiralTStoSC.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPoints = 1000;

// Points along a positioned arc, as alignments sample them for drawing.
void ArcGetPointAt(benchmark::State& state)
{
    CCurveArc arc;
    arc.SetOrigin(1000.0, 2000.0);
    arc.SetAzimuth(0.3);
    arc.GetData().SetLengthRadius(500.0, -350.0, false);
    const double step = arc.GetLength() / kPoints;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            double x = 0.0;
            double y = 0.0;
            benchmark::DoNotOptimize(arc.GetPointAt(i * step, x, y));
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(ArcGetPointAt);

void SegmentGetPointAt(benchmark::State& state)
{
    CCurveSegment segment;
    segment.SetOrigin(1000.0, 2000.0);
    segment.SetAzimuth(0.3);
    segment.GetData().SetLength(500.0);
    const double step = segment.GetLength() / kPoints;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            double x = 0.0;
            double y = 0.0;
            benchmark::DoNotOptimize(segment.GetPointAt(i * step, x, y));
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(SegmentGetPointAt);

// The clothoid's local points (Fresnel integrals on both sides of the switch).
void ClothoidLocalPoint(benchmark::State& state)
{
    CEulerSpiralTStoSC clothoid;
    clothoid.SetLengthRadius(150.0, 120.0, true);
    const double step = clothoid.GetLength() / kPoints;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            double x = 0.0;
            double y = 0.0;
            benchmark::DoNotOptimize(clothoid.GetLocalPoint(i * step, x, y));
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(ClothoidLocalPoint);

} // namespace
