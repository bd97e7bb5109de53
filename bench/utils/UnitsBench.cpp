#include "utils/Units.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace hl::utils;

// Unit texts as users type them and as files store them.
const std::vector<std::string>& TypedNames()
{
    static const std::vector<std::string> names = {"m", "M\xC2\xB2", "yd\xC2\xB3", "US ton", "Ton", "ft^3",
                                                   "km", "usft3", "bucket", "sq ft", "kg", "mi2"};
    return names;
}

// Name-table lookups are by hash of the normalised text.
void BM_ParseUnit(benchmark::State& state)
{
    const auto& names = TypedNames();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseUnit(names[i++ % names.size()]));
    }
}
BENCHMARK(BM_ParseUnit);

// Shorten reads the description of every unit; GetUnitInfo must stay a plain switch.
void BM_Shorten(benchmark::State& state)
{
    const double values[] = {1500.0, 0.004, 25000.0, 123456.0, 50000.0, 0.3};
    const Unit units[] = {Unit::Meter, Unit::Meter, Unit::SquareMeter, Unit::Kilogram, Unit::Foot, Unit::MetricTon};
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % std::size(values);
        benchmark::DoNotOptimize(Shorten(values[k], units[k]));
    }
}
BENCHMARK(BM_Shorten);

// A material's conversion: the table is built from the entries on every call.
void BM_ConversionThroughEntries(benchmark::State& state)
{
    const ConversionEntries entries{{"bucket", 0.5}, {"m3", 1.8}, {"truck", 12.0}, {"yd3", 1.4}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetConversionFactor("yd3", "kg", "t", entries));
    }
}
BENCHMARK(BM_ConversionThroughEntries);

} // namespace
