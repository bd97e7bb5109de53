/*
 * Times building the mathematical alignment of a long synthetic road and looking up points along
 * it. MakeRoad describes the road as a chain of lines, spirals and curves, and Build turns that
 * description into the geometry. The first benchmark repeats Build on one road; the second builds
 * once, outside the clock, and then asks for the coordinates at each station. Both report a count
 * as a counter, which shows whether the work really produced elements and points.
 */
#include "ieObjects/IEAlignmentPartsDictionary.h"

#include "alignment/HorzAndVertAlnt.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace jov::ie;

// A multiple of four, so the road ends on a complete group: 1,250 groups of 40 m each.
constexpr int kElements = 5'000;
constexpr double kElementLength = 10.0; // 50 km in all

// Tangent, entry spiral, curve, exit spiral, over and over, each following
// the one before; the turning sense alternates so the road stays in place.
std::unique_ptr<DexHorizontalAlignment> MakeRoad()
{
    auto road = std::make_unique<DexHorizontalAlignment>();
    for (int i = 0; i < kElements; ++i) {
        // The sense changes per group of four: elements 0 to 3 turn clockwise, 4 to 7 the other
        // way. Both spirals therefore turn the same way as the curve between them.
        const bool clockwise = (i / 4) % 2 == 0;
        const double radius = 500.0;
        switch (i % 4) {
        case 0: {
            auto line = std::make_unique<DexLine2D>();
            line->SetValue(DexLine2D::Direction, 30.0);
            line->SetValue(DexLine2D::Length, kElementLength);
            // The first line has no element before it to take its azimuth from and relies on the
            // direction set above.
            if (i > 0)
                line->SetAzToPrevEl();
            road->AddElement(std::move(line));
            break;
        }
        case 1:
        case 3: {
            auto spiral = std::make_unique<DexSpiral>();
            spiral->SetValue(DexSpiral::Length, kElementLength);
            // The radius goes on the end that touches the curve: the end of the entry spiral (i %
            // 4 == 1) and the start of the exit spiral (i % 4 == 3). It equals the curve's own
            // 500.
            spiral->SetValue(i % 4 == 1 ? DexSpiral::RadiusEnd : DexSpiral::RadiusStart, radius);
            spiral->SetClockwise(clockwise);
            spiral->SetAzToPrevEl();
            road->AddElement(std::move(spiral));
            break;
        }
        default: {
            auto curve = std::make_unique<DexCurve>();
            curve->SetValue(DexCurve::Radius, radius);
            curve->SetValue(DexCurve::Length, kElementLength);
            curve->SetClockwise(clockwise);
            curve->SetAzToPrevEl();
            road->AddElement(std::move(curve));
            break;
        }
        }
    }
    return road;
}

void BM_AlignmentBuild(benchmark::State& state)
{
    const auto road = MakeRoad();
    for (auto _ : state)
        benchmark::DoNotOptimize(road->Build());
    // Read after the loop, once Build has run on this road.
    state.counters["elements"] = double(road->GetMathAlignment()->GetElementCount());
}
BENCHMARK(BM_AlignmentBuild)->Unit(benchmark::kMillisecond);

// A point every metre along the whole road.
void BM_AlignmentPointEveryMetre(benchmark::State& state)
{
    const auto road = MakeRoad();
    road->Build();
    // 5,000 elements of 10 m give stations 0 to 49,999; the end point at 50,000 is not asked for.
    const int stations = int(kElements * kElementLength);
    int found = 0;
    for (auto _ : state) {
        double x = 0;
        double y = 0;
        // Cleared on each pass, so the counter reports the hits of one pass rather than a sum over
        // all iterations.
        found = 0;
        for (int station = 0; station < stations; ++station)
            found += road->GetPointAtStation(station, x, y) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * stations);
    state.counters["stations_found"] = found;
}
BENCHMARK(BM_AlignmentPointEveryMetre)->Unit(benchmark::kMillisecond);

} // namespace
