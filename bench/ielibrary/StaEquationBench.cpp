#include "ieObjects/IEStaEquation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using jov::ie::DexStaEquation;
using jov::ie::DexStaEquationSet;

// Equations every 10 m with a jump of 1 m, added out of order and without
// names or backs, so Validate sorts, completes and numbers all of them.
void BM_ValidateEquations(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<int> order(std::size_t(count), 0);
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));

    std::unique_ptr<DexStaEquationSet> set;
    for (auto _ : state) {
        state.PauseTiming();
        set = std::make_unique<DexStaEquationSet>(); // the previous set goes outside the timing
        for (int i : order) {
            DexStaEquation equation;
            equation.SetValue(DexStaEquation::Internal, 10.0 * i);
            equation.SetValue(DexStaEquation::Ahead, 11.0 * i);
            set->AddEquation(&equation);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->Validate());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ValidateEquations)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
