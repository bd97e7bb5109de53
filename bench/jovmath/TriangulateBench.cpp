/*
 * Times Triangulate on scattered points and on a regular grid. Both generators return one flat
 * vector of alternating x and y, which RunTriangulate passes on with one attribute per point. The
 * input is made once before timing, while each timed pass sets up the structures, triangulates and
 * frees the result.
 */
#include "triangul/Triangulate.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace jov_math;

std::vector<double> UniformPoints(int count)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coord(0, 10000);
    std::vector<double> xy(2 * static_cast<std::size_t>(count));
    for (double& v : xy)
        v = coord(random);
    return xy;
}

std::vector<double> GridPoints(int side)
{
    std::vector<double> xy;
    xy.reserve(2 * static_cast<std::size_t>(side) * side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            // Whole numbers of this size are exact in a double, so the squares have sides of
            // exactly 1 and their corners are exactly cocircular.
            xy.push_back(500000.0 + i);
            xy.push_back(4000000.0 + j);
        }
    return xy;
}

void RunTriangulate(benchmark::State& state, std::vector<double>& xy)
{
    const int count = static_cast<int>(xy.size() / 2);
    std::vector<double> z(count, 1.0);
    for (auto _ : state) {
        TTriangulIO in, out;
        InitTriangulIO(&in);
        InitTriangulIO(&out);
        // The input only borrows the storage of xy and z, which the vectors release themselves;
        // that is why only out is freed below.
        in.points = xy.data();
        in.pointAttributes = z.data();
        in.pointAttributeCount = 1;
        in.pointCount = count;
        const int result = Triangulate(u"jpnzQSYc", &in, &out, nullptr, nullptr);
        if (result != 0)
            state.SkipWithError("triangulation failed");
        benchmark::DoNotOptimize(out.triangleCount);
        // Freed in every pass, so results do not pile up in memory; the cost counts towards the
        // time.
        FreeTriangulIO(&out);
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

void BM_TriangulateUniform(benchmark::State& state)
{
    std::vector<double> xy = UniformPoints(static_cast<int>(state.range(0)));
    RunTriangulate(state, xy);
}
BENCHMARK(BM_TriangulateUniform)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every square of the grid has four cocircular corners.
void BM_TriangulateGrid(benchmark::State& state)
{
    std::vector<double> xy = GridPoints(static_cast<int>(state.range(0)));
    RunTriangulate(state, xy);
}
// The argument is the side of the grid: 1000 gives 1,000,000 points, as many as the larger uniform
// run.
BENCHMARK(BM_TriangulateGrid)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
