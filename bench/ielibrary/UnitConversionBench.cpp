/*
 * Times converting 4096 lengths from metres, with input and output vectors allocated before the
 * loop so that allocation is not counted.
 */
#include "ieUtils/IEUtils.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_ConvertLengthFromMeters(benchmark::State& state)
{
    std::vector<double> values(4096);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = double(i) * 0.37;
    std::vector<double> out(values.size());
    for (auto _ : state) {
        // The unit index cycles through 0 to 27, so the result is an average over these units and
        // not the cost of a single one.
        for (std::size_t i = 0; i < values.size(); ++i)
            out[i] = jov::ie::ConvertLengthFromMeters(values[i], int(i % 28));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_ConvertLengthFromMeters);

} // namespace
