// Costs of the planning core on plans shaped like real ones:
// - a plan made by the developer generator (random nesting, links between
//   tasks of different sum tasks and from sum tasks, then quantity tasks):
//   building it, opening it from its file, inserting a task and editing a
//   duration in the opened plan;
// - 10,000 tasks and 30,000 links of all four types in one transaction, the
//   links made in an order unrelated to the tasks' creation order, as a
//   schedule import makes them;
// - 2,000 sibling duration edits in one transaction on a flat plan of 2,000
//   tasks on 400 locations with 6,000 links and 4,000 hauls, with undo and
//   redo;
// - 4,000 hauls from 400 cut tasks of a 1,000-task plan into one fill task,
//   with undo and redo.
// Targets: open the 2,101-task generated plan in 1 s, any edit in 20 ms; the
// 30,000 links in 1 s, linear; the sibling edits in 50 ms, undo and redo too;
// the hauls in 60 ms, undo and redo too.

#include "bench/serialization/TextStream.h"
#include "bench/serialization/TimedOpen.h"
#include "date/TimeDuration.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/IncrementalScheduler.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Scheduler.h"
#include "domain/TaskGraph.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace hl;

namespace {

struct ShapedPlan {
    ShapedPlan()
    {
        domain::RegisterDomainClasses();
        manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
        manager->SetTransactionRequired(true);
        serialization::Transaction transaction(manager->GetTransactionManager());
        project = serialization::Create<domain::Project>(*manager);
        project->SetProperty("startTime", date::Date(2024, 5, 6));
        transaction.Commit("Project");
    }

    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Task*> tasks;
};

// The developer generator's draws, as the program makes them.
std::int64_t RandomBelow(std::int64_t n)
{
    return static_cast<std::int64_t>(std::floor(utils::Random() * static_cast<double>(n)));
}

template <class T>
T* PickRandom(const std::vector<T*>& list)
{
    const auto index = std::min<std::int64_t>(
        RandomBelow(static_cast<std::int64_t>(list.size())), static_cast<std::int64_t>(list.size()) - 1);
    return list[static_cast<std::size_t>(index)];
}

date::TimeDuration RandomSeconds(std::int64_t maximum)
{
    return date::TimeDuration::FromSeconds(RandomBelow(maximum + 1));
}

void SetRandomTiming(domain::Task& task, const domain::Project& project, std::int64_t span,
    const std::vector<domain::Calendar*>& calendars)
{
    date::Date time1 = project.startTime() + RandomSeconds(span);
    date::Date time2 = project.startTime() + RandomSeconds(span);
    const date::TimeDuration duration = RandomSeconds(span);
    task.SetOrder(static_cast<domain::Task::Order>(RandomBelow(3)));
    if (time2 < time1) {
        std::swap(time1, time2);
    }
    try {
        switch (RandomBelow(5)) {
        case 0:
            task.SetProperty("startTime", time1);
            task.SetProperty("finishTime", time2);
            break;
        case 1: task.SetProperty("startTime", time1); break;
        case 2: task.SetProperty("finishTime", time2); break;
        case 3: task.SetProperty("duration", duration); break;
        default: break;
        }
        task.SetConstraintType(static_cast<domain::Task::ConstraintType>(RandomBelow(9) - 1));
        task.SetConstraintDate(project.startTime() + RandomSeconds(span));
        task.SetCalendar(PickRandom(calendars));
        task.SetLocalStockPileBefore(RandomSeconds(2592000));
        task.SetLocalStockPileAfter(RandomSeconds(2592000));
        task.SetMilestone(utils::Random() < 0.5);
    } catch (const domain::Exception&) {
    }
}

// The seconds the links took, each with its loop check, go to linkSeconds.
void AddRandomDependencies(
    domain::Task& task, const std::vector<domain::Task*>& parents, const domain::Task* root, double& linkSeconds)
{
    const std::int64_t attempts = RandomBelow(11);
    for (std::int64_t attempt = 0; attempt < attempts; ++attempt) {
        domain::Task* other = PickRandom(parents);
        if (other == root) {
            continue;
        }
        const bool forward = utils::Random() >= 0.5;
        const bool hard = utils::Random() < 0.5;
        if (hard) {
            static_cast<void>(utils::Random());
        }
        const date::TimeDuration delay = RandomSeconds(2592000);
        const auto type = static_cast<domain::DependencyType>(RandomBelow(4));
        const auto start = std::chrono::steady_clock::now();
        try {
            if (forward) {
                serialization::Create<domain::Dependency>(task, *other, type, delay, true, hard);
            } else {
                serialization::Create<domain::Dependency>(*other, task, type, delay, true, hard);
            }
        } catch (const domain::Exception&) {
        }
        linkSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

// The generator's tasks: each under a random earlier task, with random
// timing and up to ten links to or from random earlier tasks.
void GenerateTasks(ShapedPlan& plan, int count, double& linkSeconds)
{
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    domain::Project& project = *plan.project;
    std::vector<domain::Task*> parents = project.GetTasks(true);
    domain::Task* root = project.rootTask();
    parents.push_back(root);
    const std::int64_t span = std::max<std::int64_t>(
        0, project.finishTime().GetAbsoluteSeconds() - project.startTime().GetAbsoluteSeconds());
    const std::vector<domain::Calendar*> calendars = project.GetCalendars();
    for (int index = 0; index < count; ++index) {
        auto* task = serialization::Create<domain::Task>(*PickRandom(parents));
        SetRandomTiming(*task, project, span, calendars);
        const std::int64_t actual = RandomBelow(4);
        if (actual <= 1) {
            task->SetActualStartTime(project.startTime() + RandomSeconds(span));
        } else if (actual == 2) {
            task->SetActualFinishTime(project.startTime() + RandomSeconds(span));
        }
        task->SetCompletion(static_cast<double>(RandomBelow(101)) * 0.01);
        AddRandomDependencies(*task, parents, root, linkSeconds);
        parents.push_back(task);
    }
    transaction.Commit("add tasks");
}

// The generator's quantity tasks on random materials, each with up to a
// hundred quantity intervals.
void GenerateQuantities(ShapedPlan& plan, int count)
{
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    domain::Project& project = *plan.project;
    std::vector<domain::Location*> locations = project.GetLocations(true);
    locations.push_back(project.rootLocation());
    std::vector<domain::Material*> materials = project.GetMaterials();
    materials.push_back(nullptr);
    for (int index = 0; index < count; ++index) {
        domain::Task::Intervals intervals;
        const double a = utils::Random();
        const double b = 10000.0 * utils::Random();
        const double c = 10000.0 * utils::Random();
        const int intervalCount = 1 + static_cast<int>(std::floor(100.0 * a));
        const double rangeStart = std::min(b, c);
        const double width = std::abs(b - c);
        for (int k = 0; k < intervalCount; ++k) {
            const double start = rangeStart + utils::Random() * width;
            const double end = std::max(rangeStart + utils::Random() * width, start + 0.01);
            intervals += std::make_pair(
                domain::Task::Interval::right_open(start, end), std::max(100.0 * utils::Random(), 0.01));
        }
        domain::Material* material = PickRandom(materials);
        if (material == nullptr) {
            material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
            materials.push_back(material);
        }
        serialization::Create<domain::Task>(*project.rootTask(), material, PickRandom(locations), intervals);
    }
    transaction.Commit("add quantities");
}

std::string SavePlan(const ShapedPlan& plan)
{
    std::ostringstream out;
    serialization::XmlOutputArchive archive(out, "Quorvane Project", "1.0");
    serialization::WriteArchive(archive,
        std::make_unique<const serialization::Snapshot>(plan.manager->GetHistoryManager().GetFullSnapshot()));
    return out.str();
}

// Runs the generator on a thread of its own, whose random numbers start
// afresh from the seed, and hands the plan to the last step there.
// The seconds the generator took, and those its links took, go to the
// last arguments.
template <class Step>
auto GenerateOnFreshThread(int taskCount, const Step& last, double* seconds = nullptr, double* linkSeconds = nullptr)
{
    decltype(last(std::declval<ShapedPlan&>())) result {};
    std::thread thread([&] {
        utils::SetRandomSeed(42);
        ShapedPlan plan;
        const auto start = std::chrono::steady_clock::now();
        double links = 0;
        GenerateTasks(plan, taskCount, links);
        GenerateQuantities(plan, taskCount / 20);
        if (seconds != nullptr) {
            *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (linkSeconds != nullptr) {
            *linkSeconds = links;
        }
        result = last(plan);
    });
    thread.join();
    return result;
}

// The generated plan of taskCount tasks and a twentieth as many quantity
// tasks, saved; made once per size, seeded as the program's seed option.
const std::string& GeneratedPlanText(int taskCount)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[taskCount];
    if (text.empty()) {
        text = GenerateOnFreshThread(taskCount, [](ShapedPlan& plan) { return SavePlan(plan); });
    }
    return text;
}

std::size_t CountLinks(const domain::Project& project)
{
    std::size_t links = 0;
    for (const domain::Task* task : project.GetTasks(true)) {
        links += task->successors().size();
    }
    return links;
}

void GeneratedPlanBuild(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::size_t links = 0;
    double linkSeconds = 0;
    for (auto _ : state) {
        double seconds = 0;
        double linking = 0;
        links = GenerateOnFreshThread(
            count, [](ShapedPlan& plan) { return CountLinks(*plan.project); }, &seconds, &linking);
        state.SetIterationTime(seconds);
        linkSeconds += linking;
    }
    state.counters["links"] = static_cast<double>(links);
    // The links alone, each with its loop check, refused ones too.
    state.counters["links_s"] = linkSeconds / static_cast<double>(state.iterations());
    state.SetComplexityN(count);
}
BENCHMARK(GeneratedPlanBuild)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

domain::Project& ProjectOf(serialization::StateManager& manager)
{
    for (const auto& entry : manager.GetObjectManager().GetObjects()) {
        if (auto* project = dynamic_cast<domain::Project*>(entry.second)) {
            return *project;
        }
    }
    throw std::runtime_error("the opened plan has no project");
}

void GeneratedPlanOpen(benchmark::State& state)
{
    const std::string& text = GeneratedPlanText(static_cast<int>(state.range(0)));
    std::size_t tasks = 0;
    double read = 0;
    double live = 0;
    for (auto _ : state) {
        // The program streams the file and never holds the document twice:
        // the text is read in place. A copy of a large plan would be mapped
        // afresh by the heap for each open and fault in page by page, which
        // a smaller one, served again from the heap, does not.
        hl::bench::TextViewStream stream(text);
        hl::bench::TimedOpen open = hl::bench::OpenTimed(stream, text.size(), domain::Project::ClassId());
        state.SetIterationTime(open.readSeconds + open.liveSeconds + open.dropSeconds);
        read += open.readSeconds;
        live += open.liveSeconds;
        tasks = ProjectOf(*open.manager).GetTasks(true).size();
        state.PauseTiming();
        open.manager.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = static_cast<double>(tasks);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    // Reading the file, and making the live objects from what was read.
    state.counters["read_s"] = read / static_cast<double>(state.iterations());
    state.counters["live_s"] = live / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GeneratedPlanOpen)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Edits of the opened generated plan, each one transaction: a new task
// under the root task (Insert, Task), or a new duration of a leaf task.
void GeneratedPlanEdit(benchmark::State& state)
{
    const std::string& text = GeneratedPlanText(static_cast<int>(state.range(0)));
    hl::bench::TimedOpen open = hl::bench::OpenTimed(text, domain::Project::ClassId());
    serialization::StateManager& manager = *open.manager;
    manager.SetTransactionRequired(true);
    domain::Project& project = ProjectOf(manager);
    std::vector<domain::Task*> leaves;
    for (domain::Task* task : project.GetTasks(true)) {
        if (!task->IsSumTask()) {
            leaves.push_back(task);
        }
    }
    int round = 0;
    // What the runs placed again and gave late dates again, and how many were whole.
    double placed = 0;
    double late = 0;
    double whole = 0;
    for (auto _ : state) {
        ++round;
        serialization::Transaction transaction(manager.GetTransactionManager());
        if (state.range(1) == 0) {
            serialization::Create<domain::Task>(*project.rootTask());
        } else {
            domain::Task* task = leaves[static_cast<std::size_t>(round) * 7919 % leaves.size()];
            task->SetProperty("duration", date::TimeDuration::FromHours(1 + round % 40));
        }
        transaction.Commit("Edit");
        const domain::IncrementalScheduler::RunStats& run = project.GetScheduler()->GetLastRun();
        placed += static_cast<double>(run.forward);
        late += static_cast<double>(run.backward);
        whole += run.whole ? 1 : 0;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["tasks"] = static_cast<double>(project.GetTasks(true).size());
    state.counters["placed"] = placed / iterations;
    state.counters["late"] = late / iterations;
    state.counters["whole"] = whole / iterations;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GeneratedPlanEdit)
    ->ArgsProduct({{500, 1000, 2000, 10000}, {0, 1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A whole scheduling run of the opened generated plan, as the open's
// validation runs it: the part of the open that grew faster than the plan.
void GeneratedPlanSchedule(benchmark::State& state)
{
    const std::string& text = GeneratedPlanText(static_cast<int>(state.range(0)));
    hl::bench::TimedOpen open = hl::bench::OpenTimed(text, domain::Project::ClassId());
    serialization::StateManager& manager = *open.manager;
    manager.SetTransactionRequired(true);
    domain::Project& project = ProjectOf(manager);
    for (auto _ : state) {
        serialization::Transaction transaction(manager.GetTransactionManager());
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(domain::Scheduler::ScheduleWholeProject(project));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        transaction.Commit("Schedule");
    }
    state.counters["tasks"] = static_cast<double>(project.GetTasks(true).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GeneratedPlanSchedule)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Tasks in a hidden order unrelated to their creation: each link leads from
// one of the 50 tasks before a task in that order to it, so the links form
// no loop; the links come shuffled, of all four types.
struct RandomOrderLinks {
    std::vector<std::pair<int, int>> links;
    std::vector<domain::DependencyType> types;
};

RandomOrderLinks MakeRandomOrderLinks(int taskCount)
{
    std::mt19937 random(17);
    std::vector<int> hidden(static_cast<std::size_t>(taskCount));
    std::iota(hidden.begin(), hidden.end(), 0);
    std::shuffle(hidden.begin(), hidden.end(), random);
    RandomOrderLinks result;
    for (int i = 1; i < taskCount; ++i) {
        std::uniform_int_distribution<int> back(std::max(0, i - 50), i - 1);
        for (int k = 0; k < 3; ++k) {
            result.links.emplace_back(hidden[static_cast<std::size_t>(back(random))], hidden[static_cast<std::size_t>(i)]);
        }
    }
    std::shuffle(result.links.begin(), result.links.end(), random);
    std::uniform_int_distribution<int> type(0, 3);
    for (std::size_t i = 0; i < result.links.size(); ++i) {
        result.types.push_back(static_cast<domain::DependencyType>(type(random)));
    }
    return result;
}

// Returns the seconds the links took, without the tasks and the commit.
double BuildRandomOrderLinks(ShapedPlan& plan, int taskCount, const RandomOrderLinks& links)
{
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    for (int i = 0; i < taskCount; ++i) {
        auto* task = serialization::Create<domain::Task>(*plan.project->rootTask());
        task->SetProperty("duration", date::TimeDuration::FromHours(1.0 + i % 30));
        plan.tasks.push_back(task);
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < links.links.size(); ++i) {
        const auto [from, to] = links.links[i];
        serialization::Create<domain::Dependency>(*plan.tasks[static_cast<std::size_t>(from)],
            *plan.tasks[static_cast<std::size_t>(to)], links.types[i], date::TimeDuration::FromHours(i % 5), true,
            true);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    transaction.Commit("Import");
    return seconds;
}

void LinksInRandomOrder(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const RandomOrderLinks links = MakeRandomOrderLinks(count);
    double linkSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<ShapedPlan>();
        state.ResumeTiming();
        linkSeconds += BuildRandomOrderLinks(*plan, count, links);
        state.PauseTiming();
        if (CountLinks(*plan->project) != links.links.size()) {
            state.SkipWithError("links went missing");
        }
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["links"] = static_cast<double>(links.links.size());
    // The links alone, each checked for a loop as it is made.
    state.counters["links_s"] = linkSeconds / static_cast<double>(state.iterations());
    state.SetComplexityN(count);
}
BENCHMARK(LinksInRandomOrder)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

struct Earthworks {
    domain::Material* rock = nullptr;
    domain::Material* soil = nullptr;
};

Earthworks AddMaterials(domain::Project& project)
{
    Earthworks materials;
    materials.rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    materials.soil = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    materials.soil->AddOrUpdateSource(*materials.rock, 1.0);
    return materials;
}

domain::Location* AddRoad(domain::Project& project, double y)
{
    auto* road = serialization::Create<domain::Location>(project);
    road->SetProperty("centerline", domain::Location::Centerline {{0.0, {0.0, y}}, {1000.0, {1000.0, y}}});
    return road;
}

domain::Task* AddQuantityTask(domain::Task& parent, domain::Material& material, domain::Location& location,
    double from, double to)
{
    domain::Task::Intervals intervals;
    intervals.add({domain::Task::Interval::right_open(from, to), 10.0});
    return serialization::Create<domain::Task>(parent, &material, &location, intervals);
}

void AddHaul(domain::Task& cut, double from, domain::Task& fill, double to, domain::Material& rock)
{
    serialization::Create<domain::Haul>(cut, from, from + 2.5, from + 5.0, fill, to, to + 2.5, to + 5.0, 0.01,
        rock, nullptr, 500.0, domain::Haul::Route(), date::Date(), date::Date(), false);
}

// Three hard links into each task from the 20 before it, of all four types.
void LinkNearby(const std::vector<domain::Task*>& tasks, int linksPerTask, std::mt19937& random)
{
    for (std::size_t i = 1; i < tasks.size(); ++i) {
        std::uniform_int_distribution<std::size_t> back(i < 20 ? 0 : i - 20, i - 1);
        for (int k = 0; k < linksPerTask; ++k) {
            serialization::Create<domain::Dependency>(*tasks[back(random)], *tasks[i],
                static_cast<domain::DependencyType>((i + k) % 4), date::TimeDuration::FromHours(k), true, true);
        }
    }
}

// 2,000 tasks under the root task, five on each of 400 roads alternating cut
// and fill, three links into every task, and four hauls into every fill
// task from cut tasks of its road.
void BuildHauledFlatPlan(ShapedPlan& plan)
{
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    domain::Project& project = *plan.project;
    const Earthworks materials = AddMaterials(project);
    std::vector<domain::Location*> roads;
    for (int i = 0; i < 400; ++i) {
        roads.push_back(AddRoad(project, 50.0 * i));
    }
    for (int i = 0; i < 2000; ++i) {
        domain::Location& road = *roads[static_cast<std::size_t>(i / 5)];
        const bool cut = i % 5 != 1 && i % 5 != 3;
        const double from = 200.0 * (i % 5);
        domain::Task* task = AddQuantityTask(
            *project.rootTask(), cut ? *materials.rock : *materials.soil, road, from, from + 200.0);
        task->SetProperty("duration", date::TimeDuration::FromHours(1.0 + i % 30));
        plan.tasks.push_back(task);
    }
    std::mt19937 random(5);
    LinkNearby(plan.tasks, 3, random);
    for (std::size_t i = 0; i < plan.tasks.size(); ++i) {
        if (i % 5 != 1 && i % 5 != 3) {
            continue;
        }
        // Two hauls from the cut before and two from the cut after.
        for (int h = 0; h < 4; ++h) {
            domain::Task& cut = *plan.tasks[h < 2 ? i - 1 : i + 1];
            const double cutFrom = 200.0 * static_cast<double>((h < 2 ? i - 1 : i + 1) % 5) + 50.0 * h;
            const double fillFrom = 200.0 * static_cast<double>(i % 5) + 50.0 * h;
            AddHaul(cut, cutFrom, *plan.tasks[i], fillFrom, *materials.rock);
        }
    }
    transaction.Commit("Plan");
}

// Times one step: the edit (its commit with the scheduling run), its undo
// or its redo, by the second argument.
void TimeStep(benchmark::State& state, serialization::HistoryManager& history, const std::function<void(int)>& edit)
{
    int round = 0;
    for (auto _ : state) {
        ++round;
        if (state.range(0) == 0) {
            edit(round);
            state.PauseTiming();
            history.Undo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            edit(round);
            if (state.range(0) == 2) {
                history.Undo();
            }
            state.ResumeTiming();
            if (state.range(0) == 1) {
                history.Undo();
            } else {
                history.Redo();
            }
            state.PauseTiming();
            if (state.range(0) == 2) {
                history.Undo();
            }
            state.ResumeTiming();
        }
    }
}

// Second argument: 0 the edit, 1 its undo, 2 its redo.
void SiblingEditsInHauledPlan(benchmark::State& state)
{
    ShapedPlan plan;
    BuildHauledFlatPlan(plan);
    TimeStep(state, plan.manager->GetHistoryManager(), [&plan](int round) {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        for (std::size_t i = 0; i < plan.tasks.size(); ++i) {
            // Every 30 rounds the pattern comes round to the plan's own
            // durations; the quarter hours keep each round an edit.
            const double hours = 1.0 + static_cast<double>((i + round) % 30) + 0.25 * (round / 30);
            plan.tasks[i]->SetProperty("duration", date::TimeDuration::FromHours(hours));
        }
        transaction.Commit("Durations");
    });
}
BENCHMARK(SiblingEditsInHauledPlan)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond);

// 1,000 linked tasks on one road, 400 of them cut tasks; 4,000 hauls, ten
// from each cut task, into one fill task. Argument: 0 the hauls, 1 their
// undo, 2 their redo.
void HaulsFromManyCutTasks(benchmark::State& state)
{
    ShapedPlan plan;
    domain::Task* fill = nullptr;
    domain::Material* rock = nullptr;
    std::vector<domain::Task*> cuts;
    {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        domain::Project& project = *plan.project;
        const Earthworks materials = AddMaterials(project);
        rock = materials.rock;
        domain::Location& road = *AddRoad(project, 0.0);
        for (int i = 0; i < 1000; ++i) {
            const bool cut = i % 5 < 2;
            domain::Task* task = cut ? AddQuantityTask(*project.rootTask(), *materials.rock, road, 0.0, 500.0)
                                     : AddQuantityTask(*project.rootTask(), *materials.soil, road, 500.0, 1000.0);
            task->SetProperty("duration", date::TimeDuration::FromHours(1.0 + i % 30));
            plan.tasks.push_back(task);
            if (cut) {
                cuts.push_back(task);
            } else if (fill == nullptr) {
                fill = task;
            }
        }
        std::mt19937 random(9);
        LinkNearby(plan.tasks, 2, random);
        transaction.Commit("Plan");
    }
    TimeStep(state, plan.manager->GetHistoryManager(), [&](int) {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        for (int i = 0; i < 4000; ++i) {
            const double from = (i / 400) * 50.0;
            AddHaul(*cuts[static_cast<std::size_t>(i % 400)], from, *fill, 500.0 + from, *rock);
        }
        transaction.Commit("Hauls");
    });
    if (fill->incomingHauls().size() != 0) {
        state.SkipWithError("the hauls were not taken back");
    }
}
BENCHMARK(HaulsFromManyCutTasks)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
