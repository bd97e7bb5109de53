/*
 * Measures natural and case-insensitive string comparison, both inside a sort of a million names
 * and call by call. One generator with a fixed seed supplies the names, so the two sorts start
 * from the same order and differ only in the predicate passed to the shared template. The
 * single-call benchmarks walk through a small table of neighbouring pairs instead.
 */
#include "jovtext/JovString.h"
#include "jovtext/jov_compare.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Object names as plans have them: a word, a number, sometimes a suffix.
std::vector<std::u16string> Names(std::size_t count)
{
    // Mixed case, spaces, hyphens and underscores are there to exercise the comparison rules, and
    // the few distinct words make long common prefixes frequent.
    const char16_t* words[] = {u"Task ", u"cut ", u"Fill-", u"Section ", u"haul_", u"Road "};
    std::mt19937 random(3);
    std::vector<std::u16string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string name = words[random() % 6];
        const auto digits = std::to_string(random() % 100000);
        name.append(digits.begin(), digits.end());
        // About one name in four gets the suffix.
        if (random() % 4 == 0)
            name += u".b";
        names.push_back(std::move(name));
    }
    return names;
}

// The SDK keeps its names in its own strings: one pointer each, the length
// beside the characters.
template <class Less>
void SortMillionNames(benchmark::State& state, Less less)
{
    std::vector<jov_text::CJovStringW> names;
    for (const auto& name : Names(1'000'000))
        names.emplace_back(name.data(), static_cast<int>(name.size()));
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting works in place, so each iteration needs a fresh unsorted copy; otherwise all but
        // the first would sort sorted data. The copy is made while the timer is paused.
        auto copy = names;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), less);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_SortMillionNamesNaturally(benchmark::State& state)
{
    SortMillionNames(state, [](const jov_text::CJovStringW& a, const jov_text::CJovStringW& b) {
        // The comparison result is three-way, while std::sort needs a strict "less", hence the
        // test for below 0. Equal names must yield false.
        return jov_text::CompareNatural(a.GetLength(), a, b.GetLength(), b) < 0;
    });
}
BENCHMARK(BM_SortMillionNamesNaturally)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same sort by plain code-unit order, as a yardstick for the machine.
void BM_SortMillionNamesByUnits(benchmark::State& state)
{
    SortMillionNames(state, [](const jov_text::CJovStringW& a, const jov_text::CJovStringW& b) {
        return a.View() < b.View();
    });
}
BENCHMARK(BM_SortMillionNamesByUnits)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompareNoCase(benchmark::State& state)
{
    const auto names = Names(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        // Each name is compared with its successor, and the modulo wraps the last pair: i = 4095
        // compares names[4095] with names[0].
        benchmark::DoNotOptimize(jov_text::CompareNoCase(names[i % 4096].c_str(), names[(i + 1) % 4096].c_str()));
        ++i;
    }
}
BENCHMARK(BM_CompareNoCase);

void BM_CompareNatural(benchmark::State& state)
{
    const auto names = Names(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& a = names[i % 4096];
        const auto& b = names[(i + 1) % 4096];
        // Lengths are passed along, so unlike the case-insensitive call this one is not handed
        // bare pointers alone.
        benchmark::DoNotOptimize(jov_text::CompareNatural(static_cast<int>(a.size()), a.data(),
                                                          static_cast<int>(b.size()), b.data()));
        ++i;
    }
}
BENCHMARK(BM_CompareNatural);

} // namespace
