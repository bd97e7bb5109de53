/*
 * Measures how fast date texts are parsed into a CTime. One benchmark cycles through a thousand
 * ISO 8601 texts that CTime formatted itself, the other repeats a single day-first text.
 */
#include "jovsys/jov_time.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_CTimeParse(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (std::int64_t t = 0; t < 1000; ++t) {
        const auto text = CTime(1583402400 + t * 7919).FormatIso8601(true);
        // Parse takes narrow text, so the formatted characters are copied one by one into a
        // std::string before the timing.
        texts.emplace_back(text.View().begin(), text.View().end());
    }
    std::size_t i = 0;
    CTime parsed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CTime::Parse(texts[i++ % texts.size()].c_str(), parsed));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CTimeParse);

// The last pattern: three patterns are tried and refused first.
void BM_CTimeParseDayFirst(benchmark::State& state)
{
    CTime parsed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CTime::Parse("25.03.2020 10:00:00", parsed));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CTimeParseDayFirst);

} // namespace
