/*
 * Times comparing and copying correction tables of a million values. MakeTable allocates a new
 * array on each call, so two calls give equal tables with separate storage, while copying a table
 * gives two that share one array. The benchmarks set these cases against each other: a comparison
 * through all values, one that can stop at the shared array, and the copy itself.
 */
#include "ieObjects/IECorrectionTable.h"

#include <benchmark/benchmark.h>

namespace {

using jov::ie::cs_utils::CorrectionTable;

constexpr int kValues = 1'000'000;

CorrectionTable MakeTable()
{
    // A shared_array releases its memory with delete[], matching the new[] here; the array lives
    // until its last holder is gone.
    boost::shared_array<double> values(new double[kValues]);
    for (int i = 0; i < kValues; ++i)
        values[i] = 0.001 * i;
    CorrectionTable table;
    table.SetValues(values, kValues);
    return table;
}

// Two tables with their own, equal value arrays: every value is compared.
void BM_CorrectionTableEqualOwnValues(benchmark::State& state)
{
    const CorrectionTable a = MakeTable();
    const CorrectionTable b = MakeTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CorrectionTableEqualOwnValues)->Unit(benchmark::kMillisecond);

// A copy shares the values, so equality stops at the array.
void BM_CorrectionTableEqualSharedValues(benchmark::State& state)
{
    const CorrectionTable a = MakeTable();
    const CorrectionTable b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CorrectionTableEqualSharedValues)->Unit(benchmark::kNanosecond);

void BM_CorrectionTableCopy(benchmark::State& state)
{
    const CorrectionTable a = MakeTable();
    for (auto _ : state) {
        // The copy dies at the end of each pass, so its destruction is part of the measured time.
        CorrectionTable copy = a;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CorrectionTableCopy)->Unit(benchmark::kNanosecond);

} // namespace
