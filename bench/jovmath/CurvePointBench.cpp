#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"
#include "spirals/EulerSpiralTStoSC.h"

#include <benchmark/benchmark.h>

#include <vector>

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

namespace {

CCurveSpiral PlacedClothoid()
{
    CCurveSpiral spiral;
    spiral.SetOrigin(1000.0, 2000.0);
    spiral.SetAzimuth(0.3);
    spiral.GetData().Set(150.0, 120.0, true, true);
    return spiral;
}

// Points along a positioned clothoid.
void ClothoidGetPointAt(benchmark::State& state)
{
    const CCurveSpiral spiral = PlacedClothoid();
    const double step = spiral.GetLength() / kPoints;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            double x = 0.0;
            double y = 0.0;
            benchmark::DoNotOptimize(spiral.GetPointAt(i * step, x, y));
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(ClothoidGetPointAt);

// Station and offset of points beside a clothoid.
void ClothoidProjectPoint(benchmark::State& state)
{
    const CCurveSpiral spiral = PlacedClothoid();
    std::vector<CPoint2D> points;
    for (int i = 0; i < 100; ++i) {
        CPoint2D p;
        spiral.GetPointAtOffset(spiral.GetLength() * (i + 0.5) / 100, (i % 7) - 3.0, p);
        points.push_back(p);
    }
    for (auto _ : state) {
        for (const CPoint2D& p : points) {
            double distance = 0.0;
            double offset = 0.0;
            benchmark::DoNotOptimize(spiral.ProjectPoint(p, distance, offset));
            benchmark::DoNotOptimize(distance);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(ClothoidProjectPoint);

// A clothoid crossed by a line.
void ClothoidLineIntersect(benchmark::State& state)
{
    const CCurveSpiral spiral = PlacedClothoid();
    CCurveSegment line;
    line.SetOrigin(1060.0, 1950.0);
    line.SetAzimuth(1.4);
    line.GetData().SetLength(200.0);
    std::vector<CPoint2D> points;
    for (auto _ : state) {
        points.clear();
        benchmark::DoNotOptimize(spiral.Intersect(line, points));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClothoidLineIntersect);

} // namespace
