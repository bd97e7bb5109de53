/*
 * Times finding codes by name in a large library, walking through the whole library, and setting
 * attribute values by name. The first two share MakeLibrary, whose entries are named by CodeName;
 * the lookup builds its search texts with the same function, so each one matches an entry. The
 * third needs no library: it creates value sets for a single code description and fills in each
 * attribute.
 */
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IEDataDictionary.h"

#include "jovtext/jov_numbers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

constexpr int kEntries = 100'000;
constexpr int kAttributes = 10;

CJovStringW CodeName(int i) { return CJovStringW(u"CODE") + jov_text::IntToString(i); }

std::unique_ptr<DexCodeLibrary> MakeLibrary()
{
    auto library = std::make_unique<DexCodeLibrary>();
    for (int i = 0; i < kEntries; ++i)
        library->InsertEntry(std::make_unique<DexCodeDescription>(CodeName(i)));
    return library;
}

void BM_FindEntry(benchmark::State& state)
{
    const auto library = MakeLibrary();
    std::vector<CJovStringW> codes;
    // 7919 shares no factor with 100,000, so each entry is looked up once per round, in scattered
    // order: i = 13 asks for code 2947. The names are built before the loop, leaving their
    // formatting out of the timing.
    for (int i = 0; i < kEntries; ++i)
        codes.push_back(CodeName((i * 7919) % kEntries)); // not in insertion order
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(library->FindEntry(codes[next]));
        next = (next + 1) % codes.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEntry);

void BM_WalkLibrary(benchmark::State& state)
{
    const auto library = MakeLibrary();
    for (auto _ : state) {
        int count = 0;
        // The position of the walk is kept in the library itself, so each pass has to rewind it
        // before asking for the first entry.
        library->ResetIteration();
        while (library->GetNextEntry())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_WalkLibrary)->Unit(benchmark::kMillisecond);

// One million values set by name on codes of ten attributes.
void BM_SetValueText(benchmark::State& state)
{
    DexCodeDescription entry(u"TREE");
    std::vector<CJovStringW> names;
    for (int i = 0; i < kAttributes; ++i) {
        names.push_back(CJovStringW(u"Attribute") + jov_text::IntToString(i));
        // The description gets the same names that the loop below sets values by, so each
        // SetValueText names an existing attribute.
        entry.AddAttribute(std::make_unique<DexAttributeDescription>(names.back(), DexAttributeDescription::TypeString));
    }
    const CJovStringW value(u"value");
    constexpr int kCodes = 100'000;
    for (auto _ : state) {
        // Created inside the loop, so a pass also pays for allocating the 100,000 value sets and
        // for destroying them at its end.
        std::vector<std::unique_ptr<DexCodeValues>> codes;
        codes.reserve(kCodes);
        for (int i = 0; i < kCodes; ++i) {
            // Each value set is given a pointer to the description, which is declared outside the
            // loop and so outlives them all.
            codes.push_back(std::make_unique<DexCodeValues>(&entry));
            for (const CJovStringW& name : names)
                codes.back()->SetValueText(name, value);
        }
        benchmark::DoNotOptimize(codes.data());
    }
    state.SetItemsProcessed(state.iterations() * kCodes * kAttributes);
}
BENCHMARK(BM_SetValueText)->Unit(benchmark::kMillisecond);

} // namespace
