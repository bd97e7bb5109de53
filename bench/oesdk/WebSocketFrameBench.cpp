// The frame cutter of the live-model web socket: throughput on a stream of
// small frames, and one large frame arriving a byte at a time (the time per
// byte must not grow with the frame).

#include "ws/WebSocketFrameCutter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> BenchWsFrame(std::size_t payload, bool masked)
{
    std::vector<std::uint8_t> frame{0x82};
    const std::uint8_t maskBit = masked ? 0x80 : 0x00;
    if (payload < 126) {
        frame.push_back(static_cast<std::uint8_t>(maskBit | payload));
    } else if (payload <= 0xFFFF) {
        frame.push_back(maskBit | 126);
        frame.push_back(static_cast<std::uint8_t>(payload >> 8));
        frame.push_back(static_cast<std::uint8_t>(payload));
    } else {
        frame.push_back(maskBit | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(payload) >> shift));
    }
    if (masked)
        frame.insert(frame.end(), {1, 2, 3, 4});
    for (std::size_t i = 0; i < payload; ++i)
        frame.push_back(static_cast<std::uint8_t>(i));
    return frame;
}

// 1 KiB frames, handed in pieces of the given size.
void BM_WsCutterSmallFrames(benchmark::State& state)
{
    const std::size_t piece = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 1024; ++i) {
        const auto frame = BenchWsFrame(1024, false);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    std::size_t frames = 0;
    const ws::WebSocketFrameCutter::FrameSink sink = [&](const ws::WebSocketFrame& frame, bool) {
        frames += static_cast<std::size_t>(frame.length > 0);
    };
    ws::WebSocketFrameCutter cutter;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += piece)
            cutter.Append(stream.data() + at, std::min(piece, stream.size() - at), sink);
    }
    benchmark::DoNotOptimize(frames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_WsCutterSmallFrames)->Arg(1 << 10)->Arg(16 << 10)->Arg(64 << 10);

// One masked frame of the given payload, one byte per piece.
void BM_WsCutterFrameByteByByte(benchmark::State& state)
{
    const auto stream = BenchWsFrame(static_cast<std::size_t>(state.range(0)), true);
    std::size_t frames = 0;
    const ws::WebSocketFrameCutter::FrameSink sink = [&](const ws::WebSocketFrame&, bool) { ++frames; };
    for (auto _ : state) {
        ws::WebSocketFrameCutter cutter;
        for (const std::uint8_t& byte : stream)
            cutter.Append(&byte, 1, sink);
    }
    benchmark::DoNotOptimize(frames);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_WsCutterFrameByteByByte)->RangeMultiplier(4)->Range(4 << 10, 256 << 10)->Complexity();

} // namespace
