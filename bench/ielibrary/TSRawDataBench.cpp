/*
 * Times adding observation sessions to a store, finding them by kind and key, and copying raw
 * foresight records, and reports the memory of one foresight. Sessions go in by a shuffled order
 * with a fixed seed, so no benchmark profits from sorted input and repeated runs do the same work.
 * Session ids start with S and surveyor keys with K, so the two cannot be mixed up unnoticed.
 */
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IETSRawSights.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Joins a prefix and a number, so u"S" and 123 give "S123". Widening char by char is enough
// because std::to_string yields just ASCII digits and a sign for an int.
CJovStringW Text(const char16_t* prefix, int number)
{
    std::u16string text(prefix);
    for (char c : std::to_string(number))
        text.push_back(char16_t(c));
    return CJovStringW(text);
}

// Returns the numbers from 0 to count - 1, each once, in an order that the fixed seed makes the
// same for equal counts.
std::vector<int> Shuffled(int count)
{
    std::vector<int> order(std::size_t(count), 0);
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    return order;
}

// Sessions with ids like "S123" added in random order, each with surveyor
// information filed under its own key.
void BM_AddSessions(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<int> order = Shuffled(count);
    // Declared outside the loop so that a store lives on until the next iteration frees it with
    // the timer paused.
    std::unique_ptr<DexObsSessionData> store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset(); // the previous store goes outside the timing
        std::vector<std::unique_ptr<IDexObsSessionInterface>> sessions;
        sessions.reserve(order.size());
        for (int i : order) {
            auto session = std::make_unique<DexTsObsSession>();
            session->SetId(Text(u"S", i));
            DexTSSurveyorInfo surveyor;
            surveyor.Session = Text(u"K", i);
            session->SetSurveyorInfo(surveyor);
            sessions.push_back(std::move(session));
        }
        store = std::make_unique<DexObsSessionData>();
        state.ResumeTiming();
        // The sessions were made while the timer was paused, so this loop measures what the store
        // itself does to file them.
        for (auto& session : sessions)
            store->AddSession(std::move(session));
        benchmark::DoNotOptimize(store->GetSessionCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddSessions)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_FindSession(benchmark::State& state)
{
    constexpr int count = 10'000;
    DexObsSessionData store;
    std::vector<CJovStringW> keys;
    for (int i : Shuffled(count)) {
        std::unique_ptr<IDexObsSessionInterface> session;
        // Odd numbers become GNSS sessions and even ones total station sessions. With the key i /
        // 2, sessions 6 and 7 share K3 and differ in kind, so a lookup has to tell kinds apart
        // under one key.
        if (i % 2)
            session = std::make_unique<DexGnssObsSession>();
        else
            session = std::make_unique<DexTsObsSession>();
        session->SetId(Text(u"S", i));
        DexTSSurveyorInfo surveyor;
        surveyor.Session = Text(u"K", i / 2); // two sessions per key
        session->SetSurveyorInfo(surveyor);
        store.AddSession(std::move(session));
        keys.push_back(surveyor.Session);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // The key is always one in the store and has exactly one GNSS session under it, so this
        // measures successful lookups. The keys come in the shuffled order of insertion, and each
        // of the 5,000 turns up twice per round.
        benchmark::DoNotOptimize(store.FindSession(IDexObsSessionInterface::KindGnss, keys[next]));
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSession);

constexpr int kForesights = 100'000;

// Makes foresights named P0, P1 and so on, each given the same three values as raw and as averaged
// data. One scratch object carries the values, and all three are overwritten per record: number
// 123 gets 1.23, 93 and 33.
std::vector<std::unique_ptr<DexTSRawFS>> MakeForesights(int count)
{
    std::vector<std::unique_ptr<DexTSRawFS>> records;
    records.reserve(std::size_t(count));
    DexTSRawData angles(DexTSRawData::ContentSlopeDistance);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<DexTSRawFS>(DexTSRawFS::MeasureSimpleShot, -1);
        record->SetName(Text(u"P", i));
        angles.SetValue(0, i * 0.01);
        angles.SetValue(1, 90.0 + i % 10);
        angles.SetValue(2, 10.0 + i % 100);
        record->SetTSData(angles);
        record->SetTSAveragedData(angles);
        record->SetCoordinates(DexPosition3D(i, i, 0));
        records.push_back(std::move(record));
    }
    return records;
}

// What one foresight with two measurements keeps: the record, its two
// measurements (their text lists stay empty, so they own nothing more) and
// the buffer of its name (a header of three ints and the characters).
void BM_ForesightMemory(benchmark::State& state)
{
    for (auto _ : state) {
        auto records = MakeForesights(kForesights);
        benchmark::DoNotOptimize(records.data());
    }
    // Counts eight characters for the name, which covers the longest one, P99999, with its six.
    // With ints of four bytes the buffer comes to 12 + 16 = 28 bytes.
    const std::size_t nameBuffer = 3 * sizeof(int) + 8 * sizeof(char16_t);
    // A sum of type sizes, independent of the loop above, which times making and freeing the
    // records. A new heap-owning field in the record would have to be added here by hand.
    const std::size_t perRecord = sizeof(DexTSRawFS) + 2 * sizeof(DexTSRawData) + nameBuffer;
    state.counters["bytes_per_foresight"] = double(perRecord);
    state.counters["MB_per_100k"] = double(perRecord * kForesights) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ForesightMemory)->Unit(benchmark::kMillisecond);

// Copies of foresights with two measurements each, without a cloner: the
// common part, the sight and the foresight's own fields.
void BM_ForesightCopyFrom(benchmark::State& state)
{
    const auto sources = MakeForesights(kForesights);
    auto targets = MakeForesights(kForesights);
    std::size_t next = 0;
    for (auto _ : state) {
        targets[next]->CopyFrom(*sources[next], nullptr);
        // One copy is made per iteration, and moving on through 100,000 records keeps the loop
        // from measuring one pair that stays in the processor cache. The index wraps to 0 after
        // the last record.
        next = (next + 1) % sources.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ForesightCopyFrom);

} // namespace
