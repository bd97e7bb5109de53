/*
 * Times creating GNSS positions and copying them onto existing ones, and reports the size of one.
 * Both benchmarks take their positions from the same helper, so they work on equal data.
 */
#include "ieObjects/IEGpsRawData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jov::ie;

constexpr std::size_t kPositions = 100'000;

std::vector<std::unique_ptr<DexGpsPosition>> MakePositions()
{
    std::vector<std::unique_ptr<DexGpsPosition>> positions;
    positions.reserve(kPositions);
    for (std::size_t i = 0; i < kPositions; ++i) {
        auto position = std::make_unique<DexGpsPosition>();
        position->GetStation().Set(double(i), 2.0, 3.0);
        position->SetTypeSolution(DexGpsPosition::SolutionPhaseDiffFixed);
        positions.push_back(std::move(position));
    }
    return positions;
}

// A position with empty texts and no optional parts owns nothing on the
// heap: its size is the object itself.
void BM_GnssPositionSize(benchmark::State& state)
{
    for (auto _ : state) {
        auto positions = MakePositions();
        benchmark::DoNotOptimize(positions.data());
    }
    // The counter comes from sizeof; the loop above times creating and freeing the positions and
    // has no part in this number.
    state.counters["bytes_per_position"] = double(sizeof(DexGpsPosition));
}
BENCHMARK(BM_GnssPositionSize)->Unit(benchmark::kMillisecond);

void BM_GnssPositionCopyFrom(benchmark::State& state)
{
    const auto sources = MakePositions();
    // The targets are complete positions made in advance, so the loop measures overwriting
    // existing objects, not allocating new ones.
    auto targets = MakePositions();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPositions; ++i)
            targets[i]->CopyFrom(*sources[i], nullptr);
        // Makes the compiler treat the copied data as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kPositions));
}
BENCHMARK(BM_GnssPositionCopyFrom)->Unit(benchmark::kMillisecond);

} // namespace
