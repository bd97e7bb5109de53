// What live objects and their history cost in a document of many objects of
// eleven properties each (two strings, int, double, float, int64, bool,
// colour, date, a vector of three ints and a parent pointer; about 900 bytes
// of XML each):
// - memory per live object, once committed, and at the peak of an open;
// - opening: the archive read and the restoring of the live objects, against
//   an expat parse of the same bytes with empty handlers;
// - the first edit after an open, one-change commits and undo/redo as the
//   document grows, and a commit of 5,000 changes.
// Targets: at most 3 KB per object with its history share; an open at most
// three times the expat parse; every commit in proportion to the ids it
// touches (the first edit under 5 ms at 100,000 objects, one-change costs
// flat as the document grows); 5,000 changes under 100 ms, their undo plus
// redo under 200 ms.

#include "AllocatedBytes.h"
#include "EmptyExpatHandlers.h"
#include "TimedOpen.h"
#include "serialization/Color.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/StaticProperty.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <expat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace hl::serialization;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

boost::uuids::uuid MakeId(std::uint64_t n)
{
    boost::uuids::uuid id {};
    for (int i = 0; i < 8; ++i) {
        id.data[i] = static_cast<std::uint8_t>(n >> (8 * i));
        id.data[8 + i] = static_cast<std::uint8_t>((n * 2654435761u) >> (8 * i));
    }
    id.data[6] = 0x40 | (id.data[6] & 0x0f);
    id.data[15] ^= 0x5a;
    return id;
}

class Task : public StateObject {
public:
    static boost::uuids::uuid ClassId()
    {
        static const boost::uuids::uuid id = ParseUuid("6a0f2c1e-93b4-4d57-8e21-5c7b9a3d0e46");
        return id;
    }

    Task(StateManager& manager, const boost::uuids::uuid& objectId)
        : StateObject(manager, objectId)
    {
    }
    const char* GetClassName() const override { return "hl::bench::Task"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }

    void Fill(std::size_t i, Task* parent)
    {
        m_name.SetValueImpl("Task " + std::to_string(i));
        m_description.SetValueImpl("Excavation of section " + std::to_string(i) + " along the northern embankment");
        m_count.SetValueImpl(static_cast<int>(i));
        m_length.SetValueImpl(12.5 + static_cast<double>(i));
        m_ratio.SetValueImpl(0.25f * static_cast<float>(i % 7));
        m_serial.SetValueImpl(static_cast<std::int64_t>(i) * 1000003);
        m_done.SetValueImpl(i % 2 == 0);
        m_color.SetValueImpl(Color(0xff336699u + static_cast<std::uint32_t>(i % 255)));
        m_start.SetValueImpl(boost::posix_time::time_from_string("2024-03-04 05:06:07")
            + boost::posix_time::hours(static_cast<long>(i % 1000)));
        m_codes.SetValueImpl({static_cast<int>(i), 2, 3});
        m_parent.SetValueImpl(parent);
    }

    StaticValueProperty<std::string, "name"> m_name {this};
    StaticValueProperty<std::string, "description"> m_description {this};
    StaticValueProperty<int, "count"> m_count {this, 0};
    StaticValueProperty<double, "length"> m_length {this, 0.0};
    StaticValueProperty<float, "ratio"> m_ratio {this, 0.0f};
    StaticValueProperty<std::int64_t, "serial"> m_serial {this, 0};
    StaticValueProperty<bool, "done"> m_done {this, false};
    StaticValueProperty<Color, "color"> m_color {this};
    StaticValueProperty<boost::posix_time::ptime, "start"> m_start {this};
    StaticValueProperty<std::vector<int>, "codes"> m_codes {this};
    StaticValueProperty<Task*, "parent"> m_parent {this, nullptr};
};

void RegisterTask()
{
    static std::once_flag once;
    std::call_once(once, [] { ObjectFactory::GetInstance().Register<Task>(Task::ClassId()); });
}

// Each object's parent is one made before it, so the objects form a tree.
void CreateTasks(StateManager& manager, std::size_t count, std::vector<Task*>& tasks)
{
    tasks.reserve(tasks.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        Task* task = Create<Task>(manager, MakeId(i + 1));
        task->Fill(i, i == 0 ? nullptr : tasks[(i - 1) / 8]);
        tasks.push_back(task);
    }
}

std::vector<Task*> CreateTasks(StateManager& manager, std::size_t count)
{
    std::vector<Task*> tasks;
    CreateTasks(manager, count, tasks);
    return tasks;
}

// The project file of count objects, made once per size.
const std::string& DocumentText(std::size_t count)
{
    static std::map<std::size_t, std::string> texts;
    std::string& text = texts[count];
    if (text.empty()) {
        RegisterTask();
        StateManager manager(boost::uuids::uuid {}, false);
        CreateTasks(manager, count);
        manager.GetHistoryManager().Commit("create");
        std::ostringstream stream;
        XmlOutputArchive archive(stream, "Quorvane Project", "1.0.0");
        archive.WriteHeader(1);
        archive.WriteSnapshot(manager.GetHistoryManager().GetFullSnapshot());
        archive.WriteFooter();
        text = stream.str();
    }
    return text;
}

struct OpenDocument {
    std::unique_ptr<StateManager> manager;
    std::vector<Task*> tasks;
    double readSeconds = 0;
    double restoreSeconds = 0;
};

// Reads the file and restores its objects, as opening a project does; the
// read snapshot is dropped once the objects are live.
OpenDocument Open(const std::string& text)
{
    hl::bench::TimedOpen open = hl::bench::OpenTimed(text, boost::uuids::uuid {});
    OpenDocument document;
    document.manager = std::move(open.manager);
    document.readSeconds = open.readSeconds;
    document.restoreSeconds = open.liveSeconds;
    document.manager->SetTransactionRequired(true);
    for (const auto& entry : document.manager->GetObjectManager().GetObjects()) {
        document.tasks.push_back(static_cast<Task*>(entry.second));
    }
    return document;
}

double ExpatSeconds(const std::string& text)
{
    const auto start = Clock::now();
    hl::bench::ParseWithEmptyHandlers(text);
    return SecondsSince(start);
}

void ChangeInTransaction(OpenDocument& document, std::size_t first, std::size_t count, int value)
{
    Transaction transaction(document.manager->GetTransactionManager());
    for (std::size_t i = 0; i < count; ++i) {
        document.tasks[(first + i * 7919) % document.tasks.size()]->m_count.SetValueImpl(value);
    }
    transaction.Commit("change");
}

// An opened document per size, shared by the benchmarks that only add steps.
OpenDocument& SharedDocument(std::size_t count)
{
    static std::map<std::size_t, OpenDocument> documents;
    OpenDocument& document = documents[count];
    if (!document.manager) {
        document = Open(DocumentText(count));
        ChangeInTransaction(document, 0, 1, -1); // past the first edit
    }
    return document;
}

void BM_ObjectMemory(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    RegisterTask();
    const std::string& text = DocumentText(count);
    for (auto _ : state) {
        // The benchmark's own list of the objects is not counted.
        std::vector<Task*> tasks;
        tasks.reserve(count);
        const std::int64_t before = hl::bench::GetAllocatedBytes();
        {
            StateManager manager(boost::uuids::uuid {}, false);
            CreateTasks(manager, count, tasks);
            const std::int64_t live = hl::bench::GetAllocatedBytes();
            manager.GetHistoryManager().Commit("create");
            const std::int64_t committed = hl::bench::GetAllocatedBytes();
            state.counters["live_B"] = static_cast<double>(live - before) / static_cast<double>(count);
            state.counters["committed_B"] = static_cast<double>(committed - before) / static_cast<double>(count);
        }
        const std::int64_t beforeOpen = hl::bench::GetAllocatedBytes();
        hl::bench::ResetPeakBytes();
        {
            OpenDocument document = Open(text);
            const std::int64_t opened = hl::bench::GetAllocatedBytes();
            state.counters["opened_B"] = static_cast<double>(opened - beforeOpen) / static_cast<double>(count);
            state.counters["open_peak_B"]
                = static_cast<double>(hl::bench::GetPeakBytes() - beforeOpen) / static_cast<double>(count);
        }
    }
}
BENCHMARK(BM_ObjectMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state)
{
    const std::string& text = DocumentText(static_cast<std::size_t>(state.range(0)));
    double read = 0;
    double restore = 0;
    double expat = 0;
    for (auto _ : state) {
        OpenDocument document = Open(text);
        read += document.readSeconds;
        restore += document.restoreSeconds;
        state.SetIterationTime(document.readSeconds + document.restoreSeconds);
        state.PauseTiming();
        document.manager.reset();
        expat += ExpatSeconds(text);
        state.ResumeTiming();
    }
    hl::bench::SetOpenCounters(state, "restore_s", read, restore, expat, text.size());
}
BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times the first three transactions of one change each on the document,
// and closes the document. The iteration takes the slowest of the three;
// the counters give the slowest first, second and third edit over all
// iterations.
void TimeFirstEdit(benchmark::State& state, OpenDocument& document)
{
    double slowest = 0;
    for (int edit = 1; edit <= 3; ++edit) {
        const auto start = Clock::now();
        ChangeInTransaction(document, static_cast<std::size_t>(edit), 1, -1 - edit);
        const double ms = SecondsSince(start) * 1e3;
        slowest = std::max(slowest, ms);
        const std::string counter = "edit" + std::to_string(edit) + "_ms";
        state.counters[counter] = std::max(static_cast<double>(state.counters[counter]), ms);
    }
    state.SetIterationTime(slowest / 1e3);
    state.PauseTiming();
    document.manager.reset();
    state.ResumeTiming();
}

// The first transactions after an open: one change each.
void BM_FirstEdit(benchmark::State& state)
{
    const std::string& text = DocumentText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        OpenDocument document = Open(text);
        TimeFirstEdit(state, document);
    }
}
BENCHMARK(BM_FirstEdit)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommitOne(benchmark::State& state)
{
    OpenDocument& document = SharedDocument(static_cast<std::size_t>(state.range(0)));
    // Kept over repetitions on the shared document: a value set again would
    // change nothing.
    static int value = 0;
    for (auto _ : state) {
        ChangeInTransaction(document, static_cast<std::size_t>(value), 1, value + 100);
        ++value;
    }
}
BENCHMARK(BM_CommitOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoOne(benchmark::State& state)
{
    OpenDocument& document = SharedDocument(static_cast<std::size_t>(state.range(0)));
    ChangeInTransaction(document, 3, 1, -3);
    HistoryManager& history = document.manager->GetHistoryManager();
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
}
BENCHMARK(BM_UndoRedoOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Commit5000(benchmark::State& state)
{
    OpenDocument& document = SharedDocument(static_cast<std::size_t>(state.range(0)));
    // Kept over repetitions on the shared document: a value set again would
    // change nothing.
    static int value = 0;
    for (auto _ : state) {
        ChangeInTransaction(document, static_cast<std::size_t>(value) * 5000, 5000, value + 1000);
        ++value;
    }
}
BENCHMARK(BM_Commit5000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UndoRedo5000(benchmark::State& state)
{
    OpenDocument& document = SharedDocument(static_cast<std::size_t>(state.range(0)));
    ChangeInTransaction(document, 11, 5000, -5);
    HistoryManager& history = document.manager->GetHistoryManager();
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
}
BENCHMARK(BM_UndoRedo5000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the history keeps for each step that changes one field of one object,
// each step on another object of the opened document of count objects.
// Target: at most 2 KB a step.
void BM_HistoryPerEdit(benchmark::State& state)
{
    const std::string& text = DocumentText(static_cast<std::size_t>(state.range(0)));
    const auto editCount = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        OpenDocument document = Open(text);
        ChangeInTransaction(document, 0, 1, -1);
        const std::int64_t before = hl::bench::GetAllocatedBytes();
        state.ResumeTiming();
        for (std::size_t edit = 1; edit <= editCount; ++edit) {
            ChangeInTransaction(document, edit, 1, static_cast<int>(edit) + 7);
        }
        state.PauseTiming();
        state.counters["bytes_per_edit"]
            = static_cast<double>(hl::bench::GetAllocatedBytes() - before) / static_cast<double>(editCount);
        document.manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryPerEdit)->Args({100000, 10000})->Iterations(1)->Unit(benchmark::kMillisecond);

// The first transactions after a bulk creation of count objects: one change
// each.
void BM_FirstEditAfterCreation(benchmark::State& state)
{
    RegisterTask();
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        OpenDocument document;
        document.manager = std::make_unique<StateManager>(boost::uuids::uuid {}, false);
        {
            Transaction transaction(document.manager->GetTransactionManager());
            document.tasks = CreateTasks(*document.manager, count);
            transaction.Commit("create");
        }
        state.ResumeTiming();
        TimeFirstEdit(state, document);
    }
}
BENCHMARK(BM_FirstEditAfterCreation)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same at a million objects, only when HL_BENCH_MILLION is set: the
// document and its file take several gigabytes.
const bool g_millionRegistered = [] {
    if (std::getenv("HL_BENCH_MILLION") == nullptr) {
        return false;
    }
    constexpr std::int64_t million = 1000000;
    benchmark::RegisterBenchmark("Million/Open", BM_Open)
        ->Arg(million)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Million/FirstEdit", BM_FirstEdit)
        ->Arg(million)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Million/CommitOne", BM_CommitOne)->Arg(million)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Million/UndoRedoOne", BM_UndoRedoOne)->Arg(million)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
