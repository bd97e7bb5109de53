/*
 * Measures the throughput of base64 encoding and decoding on one shared block of random bytes. The
 * block is filled on first use from a fixed seed, so both directions and every run work on the
 * same data. Each benchmark prepares its input and the encoder's output buffer before the timed
 * loop, which leaves the conversion itself to be measured.
 */
#include "jovtext/jov_base64.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPayload = 50u << 20; // 50 MB

const std::vector<std::uint8_t>& Payload()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out(kPayload);
        std::mt19937 random(42);
        for (auto& b : out)
            b = static_cast<std::uint8_t>(random());
        return out;
    }();
    return bytes;
}

void BM_Base64Encode50MB(benchmark::State& state)
{
    const auto& bytes = Payload();
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size()));
        // Makes the compiler treat the written text as observed, so it cannot drop the stores into
        // the buffer.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Encode50MB)->Unit(benchmark::kMillisecond);

void BM_Base64Decode50MB(benchmark::State& state)
{
    const auto& bytes = Payload();
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size());
    // Declared outside the loop, so later iterations can reuse the capacity that the first one
    // gained.
    std::vector<std::uint8_t> decoded;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jov::base64Decode(text.c_str(), decoded));
        benchmark::ClobberMemory();
    }
    // Rated by the decoded bytes, as the encoder.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Decode50MB)->Unit(benchmark::kMillisecond);

} // namespace
