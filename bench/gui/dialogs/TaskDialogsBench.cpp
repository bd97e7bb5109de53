// What a planner waits for in the task dialogs: the dependency count of the
// dependency creator over two groups of 300 tasks, a split of 1,000 tasks
// into 10 pieces each, and a baseline update of 10,000 tasks.
//
//   gui_bench --benchmark_filter='DependencyCount|IntervalSplit|BaselineUpdate'

#include "SampleBenchDocument.h"

#include "gui/dialogs/DependencyCreatorDialog.h"
#include "gui/dialogs/SplitInIntervalsDialog.h"
#include "gui/dialogs/UpdateBaselineDialog.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Baseline.h"
#include "domain/Dependency.h"
#include "domain/Material.h"
#include "serialization/ObjectFactory.h"

#include <QRadioButton>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using hl::gui::bench::SampleBenchDocument;

// Both materials' tasks on the road, each successor hard-linked to the next,
// so that every loop check walks the chain behind its successor.
void BM_DependencyCount(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    // The document's constructor runs this lambda inside one transaction, so the tasks and links
    // are committed before the dialog below is made.
    SampleBenchDocument document([tasks](hl::domain::Project& project, hl::domain::test::SampleProject& sample) {
        hl::domain::Task* previous = nullptr;
        for (int i = 0; i < tasks; ++i) {
            hl::domain::test::AddSampleTask(project, *sample.rock, *sample.road, i, i + 1.0);
            hl::domain::Task* successor = hl::domain::test::AddSampleTask(project, *sample.fill, *sample.road, i, i + 1.0);
            // The first successor has nothing to follow, so 300 tasks give 299 links. Only the
            // fill tasks are chained; the rock tasks, which serve as predecessors in the dialog,
            // stay unlinked.
            if (previous) {
                hl::serialization::Create<hl::domain::Dependency>(*previous, *successor,
                    hl::domain::DependencyType::FinishStart, hl::date::TimeDuration::FromSeconds(0), true, true);
            }
            previous = successor;
        }
    });
    hl::gui::DependencyCreatorDialog dialog(nullptr);
    // Both materials are chosen before the loop, so the timed part is the recount over the two
    // groups and not the selection.
    dialog.GetPredecessorBox()->SetCurrentObject(document.sample.rock);
    dialog.GetSuccessorBox()->SetCurrentObject(document.sample.fill);
    for (auto _ : state) {
        dialog.UpdateCount();
        benchmark::DoNotOptimize(dialog.GetCount());
    }
    state.counters["pairs"] = dialog.GetCount();
}
BENCHMARK(BM_DependencyCount)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each run splits the tasks anew: the dialog's rollback restores them.
void BM_IntervalSplit(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    // Must be declared before the document, whose constructor runs the lambda that fills this set
    // by reference.
    hl::domain::TaskSet set;
    SampleBenchDocument document([tasks, &set](hl::domain::Project& project, hl::domain::test::SampleProject& sample) {
        for (int i = 0; i < tasks; ++i) {
            // Each task runs from 0 to 1000, so the interval of 100 set below cuts it into 1000 /
            // 100 = 10 pieces.
            set.insert(hl::domain::test::AddSampleTask(project, *sample.rock, *sample.road, 0.0, 1000.0));
        }
    });
    for (auto _ : state) {
        // Made anew in each round and destroyed at the end of it, after the time has been
        // recorded, so the rollback is not measured.
        hl::gui::SplitInIntervalsDialog dialog(set, nullptr);
        dialog.GetIntervalBox()->setValue(100);
        const auto start = std::chrono::steady_clock::now();
        dialog.accept();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Worked out from the setup, not read from the dialog: 1,000 tasks give 10,000. Change the
    // factor together with the task length or the interval.
    state.counters["pieces"] = tasks * 10.0;
}
BENCHMARK(BM_IntervalSplit)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Times accept() alone, by manual timing: building the dialog and choosing its option stay outside
// the clock.
void BM_BaselineUpdate(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    SampleBenchDocument document([tasks](hl::domain::Project& project, hl::domain::test::SampleProject& sample) {
        for (int i = 0; i < tasks; ++i) {
            // The remainder stacks the tasks: with 10,000 of them, tasks 0, 1000, ... 9000 all run
            // from 0 to 1, ten to each place.
            hl::domain::test::AddSampleTask(project, *sample.rock, *sample.road, i % 1000, i % 1000 + 1.0);
        }
        hl::serialization::Create<hl::domain::Baseline>(&project)->Clear();
    });
    for (auto _ : state) {
        hl::gui::UpdateBaselineDialog dialog({}, nullptr);
        // The dialog gets an empty first argument, so this choice is what brings the document's
        // tasks into the update.
        dialog.GetAllTasksButton()->setChecked(true);
        const auto start = std::chrono::steady_clock::now();
        dialog.accept();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_BaselineUpdate)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
