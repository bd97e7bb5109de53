/*
 * Times point evaluation on an arc, a straight and a clothoid, and projection and intersection on
 * the clothoid. The evaluation benchmarks each place a curve and hand it to PointsAlong, which
 * sees it only as a CGenericSegment, so the three are measured by the same loop. Curves and test
 * points are prepared before timing starts.
 */
#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPoints = 1000;

// Points at even steps along a segment, as alignments sample them for drawing.
void PointsAlong(benchmark::State& state, const CGenericSegment& segment)
{
    // The start is sampled but the end is not: for a length of 500 the step is 0.5 and the last
    // distance 499.5.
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

void ArcGetPointAt(benchmark::State& state)
{
    CCurveArc arc;
    arc.SetOrigin(1000.0, 2000.0);
    arc.SetAzimuth(0.3);
    arc.GetData().SetLengthRadius(500.0, -350.0, false);
    PointsAlong(state, arc);
}
BENCHMARK(ArcGetPointAt);

void SegmentGetPointAt(benchmark::State& state)
{
    CCurveSegment segment;
    segment.SetOrigin(1000.0, 2000.0);
    segment.SetAzimuth(0.3);
    segment.GetData().SetLength(500.0);
    PointsAlong(state, segment);
}
BENCHMARK(SegmentGetPointAt);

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
    // The temporary spiral lives until PointsAlong returns, so the reference stays valid
    // throughout the timing.
    PointsAlong(state, PlacedClothoid());
}
BENCHMARK(ClothoidGetPointAt);

// Station and offset of points beside a clothoid.
void ClothoidProjectPoint(benchmark::State& state)
{
    const CCurveSpiral spiral = PlacedClothoid();
    std::vector<CPoint2D> points;
    for (int i = 0; i < 100; ++i) {
        CPoint2D p;
        // Distances are the middles of 100 equal parts, so both ends are left out. Offsets cycle
        // through -3 to 3, which puts points on both sides and, when i % 7 is 3, on the curve
        // itself.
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
        // Keeps hits of earlier passes from piling up; clear leaves the capacity, so the storage
        // is reused.
        points.clear();
        benchmark::DoNotOptimize(spiral.Intersect(line, points));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClothoidLineIntersect);

} // namespace
