// UTF-8 to UTF-16 and back over 100 MB, the way the string constructors do
// it: measure, then convert into an exact buffer. Target: 300 MB/s or more.

#include "jovtext/text_traits.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace tt = jov::text_traits;

const std::string& Utf8Text()
{
    static const std::string text = [] {
        // Mostly ASCII with accented letters, a euro sign and an emoji.
        const std::string line = "Aushub Stra\xC3\x9F" "e 12+450 \xE2\x82\xAC 1.234,50 m\xC2\xB3 caf\xC3\xA9 "
                                 "\xF0\x9F\x9A\x9C trench fill and haul of material\n";
        std::string all;
        all.reserve(100 * 1024 * 1024 + line.size());
        while (all.size() < 100 * 1024 * 1024) {
            all += line;
        }
        return all;
    }();
    return text;
}

void Utf8ToUtf16(benchmark::State& state)
{
    const std::string& text = Utf8Text();
    std::u16string out;
    for (auto _ : state) {
        const int length = tt::getConvertedLengthImpl(text.data(), int(text.size()), tt::cpUtf8);
        out.resize(std::size_t(length) + 1);
        benchmark::DoNotOptimize(tt::convertImpl(out.data(), length + 1, text.data(), int(text.size()), tt::cpUtf8));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(Utf8ToUtf16)->Unit(benchmark::kMillisecond);

void Utf16ToUtf8(benchmark::State& state)
{
    const std::string& text = Utf8Text();
    std::u16string units(text.size() + 1, u'\0');
    units.resize(std::size_t(tt::convertImpl(units.data(), int(units.size()), text.data(), int(text.size()), tt::cpUtf8)));
    std::string out;
    for (auto _ : state) {
        const int length = tt::getConvertedLengthImpl(units.data(), int(units.size()), tt::cpUtf8);
        out.resize(std::size_t(length) + 1);
        benchmark::DoNotOptimize(tt::convertImpl(out.data(), length + 1, units.data(), int(units.size()), tt::cpUtf8));
    }
    // Measured in UTF-8 bytes produced, the same 100 MB as the other way.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(Utf16ToUtf8)->Unit(benchmark::kMillisecond);

} // namespace
