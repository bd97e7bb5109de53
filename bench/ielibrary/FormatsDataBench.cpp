/*
 * Times building the format registry from nothing, fetching the shared instance, and finding
 * formats by extension and by id. The benchmarks on the shared instance call Instance before their
 * loops, so the one-time building of its tables is not counted.
 */
#include "ieDefinitions/IEFormatsData.h"

#include <benchmark/benchmark.h>

namespace {

using jov::ie::DexFormatsData;
using jov_text::CJovStringW;

// What the first Instance call does: both tables built into an empty registry.
void BM_BuildRegistry(benchmark::State& state)
{
    for (auto _ : state) {
        // The registry is local to the iteration, so its destruction is timed along with the two
        // Init calls.
        DexFormatsData registry;
        registry.InitDataTypes();
        registry.InitFormats();
        benchmark::DoNotOptimize(registry.GetFormats().data());
    }
}
BENCHMARK(BM_BuildRegistry)->Unit(benchmark::kMicrosecond);

void BM_InstanceAfterFirstCall(benchmark::State& state)
{
    DexFormatsData::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(DexFormatsData::Instance());
}
BENCHMARK(BM_InstanceAfterFirstCall);

// From the first row to an extension no row has (every row compared).
void BM_FindFormatByExtension(benchmark::State& state, const char16_t* extension)
{
    const DexFormatsData* registry = DexFormatsData::Instance();
    const CJovStringW text(extension);
    for (auto _ : state)
        benchmark::DoNotOptimize(registry->FindFormatByExtension(text, true));
}
// The second argument becomes part of the reported name, as in BM_FindFormatByExtension/first_row,
// and the third is passed on as the extension.
BENCHMARK_CAPTURE(BM_FindFormatByExtension, first_row, u".oxl");
BENCHMARK_CAPTURE(BM_FindFormatByExtension, last_row, u".in2");
BENCHMARK_CAPTURE(BM_FindFormatByExtension, no_row, u".nothing");

void BM_FindFormatById(benchmark::State& state)
{
    const DexFormatsData* registry = DexFormatsData::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(registry->FindFormatById(42));
}
BENCHMARK(BM_FindFormatById);

} // namespace
