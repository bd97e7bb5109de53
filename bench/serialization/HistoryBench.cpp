// Costs of the undo history: one commit among many objects, a commit of many
// changes, undo and redo of those steps, and the memory the history keeps
// after many commits.

#include "AllocatedBytes.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StaticProperty.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"

#include <benchmark/benchmark.h>
#include <boost/uuid/random_generator.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace hl::serialization;

// A small object with an int, a double and a string. The benchmarks change only m_value; the other
// two stay at their defaults.
class BenchItem : public StateObject {
public:
    static boost::uuids::uuid ClassId()
    {
        // Parsed once, as a real class keeps its id in a constant.
        static const boost::uuids::uuid id = ParseUuid("3c5e0d8b-7a41-4e2f-9b63-0f1e2d3c4b5a");
        return id;
    }

    BenchItem(StateManager& manager, const boost::uuids::uuid& objectId)
        : StateObject(manager, objectId)
    {
    }
    const char* GetClassName() const override { return "BenchItem"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }

    StaticValueProperty<int, "value"> m_value {this, 0};
    StaticValueProperty<double, "amount"> m_amount {this, 1.5};
    StaticValueProperty<std::string, "name"> m_name {this, "item"};
};

// Every Document calls this, and call_once keeps the class from being registered a second time in
// the shared factory.
void RegisterBenchClasses()
{
    static std::once_flag once;
    std::call_once(once, [] { ObjectFactory::GetInstance().Register<BenchItem>(BenchItem::ClassId()); });
}

// A document of count committed objects, with transactions required.
struct Document {
    explicit Document(std::size_t count)
    {
        RegisterBenchClasses();
        boost::uuids::random_generator generator;
        {
            // All objects are created in one transaction and so form a single commit. The inner
            // scope ends the transaction before transactions become required.
            Transaction transaction(manager.GetTransactionManager());
            items.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                items.push_back(Create<BenchItem>(manager, generator()));
            }
            transaction.Commit("create");
        }
        manager.SetTransactionRequired(true);
    }

    // Sets m_value on count neighbouring items, wrapping at the end of the list: with 100,000
    // items, first 99,950 and count 100 reach items 99,950 to 99,999 and then 0 to 49. The items
    // differ as long as count is at most their number. The list must not be empty, and the caller
    // opens the transaction.
    void Change(std::size_t first, std::size_t count, int value)
    {
        for (std::size_t i = 0; i < count; ++i) {
            items[(first + i) % items.size()]->m_value.SetValueImpl(value);
        }
    }

    // The items are plain pointers to objects created in this manager, so they are usable only as
    // long as it lives.
    StateManager manager {boost::uuids::uuid {}, false};
    std::vector<BenchItem*> items;
};

void CommitChanges(benchmark::State& state)
{
    const auto objectCount = static_cast<std::size_t>(state.range(0));
    const auto changeCount = static_cast<std::size_t>(state.range(1));
    Document document(objectCount);
    int value = 0;
    // The time covers opening the transaction, the changes and the commit. The document is built
    // before the loop and shared by the iterations, so its history grows as they run.
    for (auto _ : state) {
        Transaction transaction(document.manager.GetTransactionManager());
        document.Change(static_cast<std::size_t>(value) * changeCount, changeCount, ++value);
        transaction.Commit("change");
    }
}
BENCHMARK(CommitChanges)->Args({100000, 1})->Args({100000, 5000})->Unit(benchmark::kMillisecond);

void UndoRedo(benchmark::State& state)
{
    const auto objectCount = static_cast<std::size_t>(state.range(0));
    const auto changeCount = static_cast<std::size_t>(state.range(1));
    Document document(objectCount);
    {
        Transaction transaction(document.manager.GetTransactionManager());
        // Items start at 0, so setting 1 is a real change for each of them.
        document.Change(0, changeCount, 1);
        transaction.Commit("change");
    }
    HistoryManager& history = document.manager.GetHistoryManager();
    // Each pair takes back the last step and applies it again, so every iteration starts from the
    // same state and the history gets no longer. The reported time is that of both together.
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
}
BENCHMARK(UndoRedo)->Args({100000, 1})->Args({100000, 5000})->Unit(benchmark::kMillisecond);

// Memory still allocated after 1,000 commits of 100 changes each among
// 10,000 objects, beyond what the objects and their first commit take.
void MemoryAfterCommits(benchmark::State& state)
{
    for (auto _ : state) {
        // Taken before the document exists; the one of an earlier iteration is already destroyed
        // here.
        const std::int64_t before = hl::bench::GetAllocatedBytes();
        Document document(10000);
        const std::int64_t afterCreate = hl::bench::GetAllocatedBytes();
        for (int commit = 1; commit <= 1000; ++commit) {
            Transaction transaction(document.manager.GetTransactionManager());
            // Each commit moves on by 100 items, so 100 commits touch all 10,000 once and the
            // whole run touches each ten times. Commit 100 starts at 10,000, which wraps to item
            // 0. The commit number serves as the value, so an item never gets the value it already
            // has.
            document.Change(static_cast<std::size_t>(commit) * 100, 100, commit);
            transaction.Commit("change");
        }
        const std::int64_t afterCommits = hl::bench::GetAllocatedBytes();
        state.counters["document_MB"] = static_cast<double>(afterCreate - before) / 1e6;
        state.counters["history_growth_MB"] = static_cast<double>(afterCommits - afterCreate) / 1e6;
        // The divisor is 1,000 commits times 100 changes and has to follow if either number is
        // altered.
        state.counters["bytes_per_change"] = static_cast<double>(afterCommits - afterCreate) / 100000.0;
    }
}
BENCHMARK(MemoryAfterCommits)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
