// The cost of opening a saved plan, and the share of it that checking the
// references of every restored object takes. Sizes are numbers of tasks.

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <benchmark/benchmark.h>
#include <boost/log/core.hpp>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace hl;

namespace {

// A saved plan: tasks in groups of ten on their own locations, each linked
// to the one before it.
std::string SaveOpenBenchPlan(int taskCount)
{
    domain::RegisterDomainClasses();
    serialization::StateManager manager(domain::Project::ClassId(), false);
    manager.SetTransactionRequired(true);
    {
        serialization::Transaction transaction(manager.GetTransactionManager());
        auto* project = serialization::Create<domain::Project>(manager);
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(project));
        domain::Location* location = nullptr;
        domain::Task* previous = nullptr;
        for (int i = 0; i < taskCount; ++i) {
            if (i % 10 == 0) {
                location = serialization::Create<domain::Location>(*project->rootLocation());
            }
            domain::Task::Intervals intervals;
            intervals.add({boost::icl::interval<double>::right_open(0.0, 100.0), 1.0});
            auto* task = serialization::Create<domain::Task>(*project->rootTask(), material, location, intervals);
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(8.0)));
            if (previous != nullptr) {
                serialization::Create<domain::Dependency>(*previous, *task, domain::DependencyType::FinishStart,
                    date::TimeDuration(), true, false);
            }
            previous = task;
        }
        transaction.Commit("Plan");
    }
    std::ostringstream out;
    serialization::XmlOutputArchive archive(out, "Bench", "1.0");
    serialization::WriteArchive(
        archive, std::make_unique<const serialization::Snapshot>(manager.GetHistoryManager().GetFullSnapshot()));
    return out.str();
}

std::unique_ptr<serialization::StateManager> OpenBenchPlan(const std::string& text)
{
    std::istringstream in(text);
    const std::unique_ptr<serialization::Snapshot> snapshot = serialization::XmlInputArchive(in).ReadSnapshot(text.size());
    return std::make_unique<serialization::StateManager>(domain::Project::ClassId(), snapshot.get(), false);
}

// What an open adds to check the plan's references, once per object.
void CheckOpenedPlan(serialization::StateManager& manager)
{
    const std::vector<std::string> none;
    for (const auto& entry : manager.GetObjectManager().GetObjects()) {
        entry.second->CheckRestoredReferences(none);
    }
}

// Each iteration opens the plan (checks included) and then runs the checks
// once more on their own; the counters give their shares of the open: the
// references, and the rules of every object checked at the end of the open.
void BM_OpenPlan(benchmark::State& state)
{
    boost::log::core::get()->set_logging_enabled(false);
    const std::string text = SaveOpenBenchPlan(static_cast<int>(state.range(0)));
    double openSeconds = 0.0;
    double checkSeconds = 0.0;
    double ruleSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<serialization::StateManager> manager = OpenBenchPlan(text);
        const auto opened = std::chrono::steady_clock::now();
        state.PauseTiming();
        CheckOpenedPlan(*manager);
        const auto checked = std::chrono::steady_clock::now();
        manager->GetObjectManager().CheckRestoredObjects();
        const auto ruled = std::chrono::steady_clock::now();
        manager.reset();
        state.ResumeTiming();
        openSeconds += std::chrono::duration<double>(opened - start).count();
        checkSeconds += std::chrono::duration<double>(checked - opened).count();
        ruleSeconds += std::chrono::duration<double>(ruled - checked).count();
    }
    boost::log::core::get()->set_logging_enabled(true);
    state.counters["checkShareOfOpen"] = openSeconds > 0.0 ? checkSeconds / openSeconds : 0.0;
    state.counters["ruleShareOfOpen"] = openSeconds > 0.0 ? ruleSeconds / openSeconds : 0.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenPlan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
