/*
 * Measures turning doubles into text and back, one value per iteration. Both benchmarks cycle
 * through the same table of values from a fixed seed, and the parser is fed texts that the
 * formatter made before the timing starts.
 */
#include "formats/jov_formats.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<double> Values()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    std::vector<double> values(4096);
    // The random power of ten spreads the magnitudes: a mantissa of 250 gives 0.0000025 with
    // exponent -8 and 25,000,000,000 with exponent 8.
    for (auto& v : values)
        v = mantissa(random) * std::pow(10.0, exponent(random));
    return values;
}

void BM_FormatDouble(benchmark::State& state)
{
    const auto values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jov::formats::FormatDouble(values[i++ % values.size()], 6));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FormatDouble);

void BM_ParseDouble(benchmark::State& state)
{
    std::vector<jov_text::CJovStringW> texts;
    for (double v : Values())
        texts.push_back(jov::formats::FormatDouble(v));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jov::formats::ParseDouble(texts[i++ % texts.size()]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseDouble);

} // namespace
