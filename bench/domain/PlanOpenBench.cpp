// Opening a saved plan: a plan of tasks under sum tasks of 100, with a
// location for every five tasks, intersections between neighbouring
// locations, three links into every task and two hauls per task, built
// through the plan model, saved and opened again as the program does (read
// the file, make the live objects, drop what was read). The open is set
// against an expat parse of the same bytes with empty handlers in the same
// run, and its peak resident memory against the file size.
// Targets at 10,000 tasks: the open at most three times the parse; the peak
// memory of the open at most four times the file size.

#include "bench/ProcessMemory.h"
#include "bench/serialization/EmptyExpatHandlers.h"
#include "bench/serialization/TextStream.h"
#include "bench/serialization/TimedOpen.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/XmlOutputArchive.h"

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <any>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace hl;

namespace {

using PlanOpenClock = std::chrono::steady_clock;

double PlanOpenSecondsSince(PlanOpenClock::time_point start)
{
    return std::chrono::duration<double>(PlanOpenClock::now() - start).count();
}

// Processor seconds of this thread: on a busy machine the ratio of these
// stays readable where the wall-clock one is mostly waiting.
double PlanOpenThreadSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Builds the plan of taskCount tasks (a multiple of 100) in one transaction.
void BuildSavedPlan(serialization::StateManager& manager, int taskCount)
{
    serialization::Transaction transaction(manager.GetTransactionManager());
    auto* project = serialization::Create<domain::Project>(manager);
    project->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
    auto* rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(project));
    auto* soil = serialization::Create<domain::Material>(static_cast<domain::Object*>(project));
    soil->AddOrUpdateSource(*rock, 1.0);

    const int locationCount = std::max(1, taskCount / 5);
    std::vector<domain::Location*> locations;
    for (int i = 0; i < locationCount; ++i) {
        auto* location = serialization::Create<domain::Location>(*project);
        const double y = 50.0 * i;
        location->GetProperty("centerline")->SetValue(
            std::any(domain::Location::Centerline {{0.0, {0.0, y}}, {1000.0, {1000.0, y}}}));
        locations.push_back(location);
    }
    // Nine in ten neighbours meet.
    for (int i = 1; i < locationCount; ++i) {
        if (i % 10 != 0) {
            serialization::Create<domain::Intersection>(*locations[i - 1], 900.0, *locations[i], 100.0, 10.0, true);
        }
    }

    // Pairs of a cut on the first half of a location and a fill on its
    // second half; two hauls from the cut into the fill for every task.
    std::vector<domain::Task*> tasks;
    tasks.reserve(static_cast<std::size_t>(taskCount));
    domain::Task* sum = nullptr;
    for (int i = 0; i < taskCount; ++i) {
        if (i % 100 == 0) {
            sum = serialization::Create<domain::Task>(*project->rootTask());
        }
        domain::Location* location = locations[static_cast<std::size_t>(i / 2 % locationCount)];
        const bool cut = i % 2 == 0;
        domain::Task::Intervals intervals;
        intervals.add({cut ? domain::Task::Interval::right_open(0.0, 500.0)
                           : domain::Task::Interval::right_open(500.0, 1000.0),
            10.0});
        auto* task = serialization::Create<domain::Task>(*sum, cut ? rock : soil, location, intervals);
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
        for (int k = 1; k <= 3 && k <= i; ++k) {
            serialization::Create<domain::Dependency>(*tasks[static_cast<std::size_t>(i - k)], *task,
                domain::DependencyType::FinishStart, date::TimeDuration::FromHours(k), true, true);
        }
        if (!cut) {
            domain::Task& source = *tasks.back();
            for (int h = 0; h < 4; ++h) {
                const double from = h * 100.0;
                serialization::Create<domain::Haul>(source, from, from + 50.0, from + 100.0, *task, 500.0 + from,
                    550.0 + from, 600.0 + from, 0.01, *rock, nullptr, 500.0, domain::Haul::Route(), date::Date(),
                    date::Date(), false);
            }
        }
        tasks.push_back(task);
    }
    transaction.Commit("Plan");
}

// The project file of the plan, made once per size.
const std::string& SavedPlanText(int taskCount)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[taskCount];
    if (text.empty()) {
        domain::RegisterDomainClasses();
        serialization::StateManager manager(domain::Project::ClassId(), false);
        manager.SetTransactionRequired(true);
        BuildSavedPlan(manager, taskCount);
        std::ostringstream out;
        serialization::XmlOutputArchive archive(out, "Quorvane Project", "1.0");
        serialization::WriteArchive(archive,
            std::make_unique<const serialization::Snapshot>(manager.GetHistoryManager().GetFullSnapshot()));
        text = out.str();
    }
    return text;
}

struct OpenedPlan {
    std::unique_ptr<serialization::StateManager> manager;
    double readSeconds = 0;
    // Making the live objects and dropping what was read.
    double liveSeconds = 0;
};

OpenedPlan OpenSavedPlan(const std::string& text)
{
    // The program streams the file and never holds the document twice: the
    // text is read in place.
    hl::bench::TextViewStream stream(text);
    hl::bench::TimedOpen open = hl::bench::OpenTimed(stream, text.size(), domain::Project::ClassId());
    return {std::move(open.manager), open.readSeconds, open.liveSeconds + open.dropSeconds};
}

double PlanExpatSeconds(const std::string& text)
{
    const auto start = PlanOpenClock::now();
    hl::bench::ParseWithEmptyHandlers(text);
    return PlanOpenSecondsSince(start);
}

// Starts the peak of the resident memory afresh; false where it cannot.
bool ResetResidentPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// The peak resident memory that one open adds, in bytes, or -1.
double MeasureOpenPeakBytes(const std::string& text)
{
#if defined(__GLIBC__)
    malloc_trim(0); // what was freed before does not count
#endif
    const long long before = hl::bench::StatusMemoryBytes("VmRSS:");
    if (before <= 0 || !ResetResidentPeak()) {
        return -1;
    }
    OpenedPlan plan = OpenSavedPlan(text);
    const long long peak = hl::bench::StatusMemoryBytes("VmHWM:");
    return peak <= 0 ? -1 : static_cast<double>(peak - before);
}

void PlanOpen(benchmark::State& state)
{
    const std::string& text = SavedPlanText(static_cast<int>(state.range(0)));
    double read = 0;
    double live = 0;
    double expat = 0;
    std::size_t objects = 0;
    double openThread = 0;
    double expatThread = 0;
    for (auto _ : state) {
        double threadStart = PlanOpenThreadSeconds();
        OpenedPlan plan = OpenSavedPlan(text);
        openThread += PlanOpenThreadSeconds() - threadStart;
        read += plan.readSeconds;
        live += plan.liveSeconds;
        state.SetIterationTime(plan.readSeconds + plan.liveSeconds);
        objects = plan.manager->GetHistoryManager().GetFullSnapshot().GetObjects().size();
        plan.manager.reset();
        threadStart = PlanOpenThreadSeconds();
        expat += PlanExpatSeconds(text);
        expatThread += PlanOpenThreadSeconds() - threadStart;
    }
    hl::bench::SetOpenCounters(state, "live_s", read, live, expat, text.size());
    state.counters["open_per_expat_cpu"] = openThread / expatThread;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["peak_per_file"] = MeasureOpenPeakBytes(text) / static_cast<double>(text.size());
}
BENCHMARK(PlanOpen)->Arg(1000)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Bytes the heap hands out, or -1 where the system does not tell.
double PlanHeapBytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// What the history keeps for each edit of one field: the comments of tasks
// of the opened plan of taskCount tasks are edited one per transaction,
// each on another task, as a planner works through them; the heap growth
// over all edits is the history's (the live objects keep their size).
void PlanCommentEdits(benchmark::State& state)
{
    const std::string& text = SavedPlanText(static_cast<int>(state.range(0)));
    const auto editCount = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        OpenedPlan plan = OpenSavedPlan(text);
        serialization::StateManager& manager = *plan.manager;
        manager.SetTransactionRequired(true);
        std::vector<domain::Task*> tasks;
        for (const auto& entry : manager.GetObjectManager().GetObjects()) {
            if (auto* task = dynamic_cast<domain::Task*>(entry.second)) {
                tasks.push_back(task);
            }
        }
        std::sort(tasks.begin(), tasks.end(),
            [](const domain::Task* a, const domain::Task* b) { return a->GetObjectId() < b->GetObjectId(); });
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        const double before = PlanHeapBytes();
        const auto start = PlanOpenClock::now();
        state.ResumeTiming();
        for (int edit = 0; edit < editCount; ++edit) {
            serialization::Transaction transaction(manager.GetTransactionManager());
            domain::Task* task = tasks[static_cast<std::size_t>(edit) * 7919 % tasks.size()];
            task->GetProperty("comment")->SetValue(std::any("Checked on round " + std::to_string(edit)));
            transaction.Commit("Comment");
        }
        state.PauseTiming();
        const double seconds = PlanOpenSecondsSince(start);
        const double after = PlanHeapBytes();
        state.counters["bytes_per_edit"] = before < 0 ? -1 : (after - before) / editCount;
        state.counters["ms_per_edit"] = seconds * 1e3 / editCount;
        plan.manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PlanCommentEdits)->Args({10000, 2000})->Args({10000, 20000})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
