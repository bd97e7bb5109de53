// The task panels at the sizes users reach: the haul tree of 20 selected
// tasks holding 5,000 hauls (target 100 ms), the quantity summary of 1,000
// tasks (target 100 ms) and the allowed hauls of a cut task among 2,000
// tasks (target 1 s).
//
//   gui_bench --benchmark_filter=TaskPanel --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/AllowedHaulsWidget.h"
#include "gui/panels/CherryTable.h"
#include "gui/panels/HaulWidget.h"
#include "gui/panels/QuantityWidget.h"

#include "SampleProject.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace sample = hl::domain::test;

// A document with the sample plan, current while it lives.
struct BenchPlan {
    // Makes the document current first, because both StartTransaction() and GetProject() are
    // called without naming one. The sample plan is committed before the constructor ends, so the
    // benchmarks can open transactions of their own for the extra objects.
    BenchPlan()
        : document(std::make_unique<hl::gui::Document>(QString(), false))
    {
        hl::gui::SetCurrentDocument(document.get());
        const auto transaction = hl::gui::StartTransaction();
        plan = sample::BuildSampleProject(*hl::gui::GetProject());
        transaction->Commit(QStringLiteral("Sample plan"));
    }
    // Leaves no current document behind, and does so before the document member is destroyed.
    ~BenchPlan() { hl::gui::SetCurrentDocument(nullptr); }

    // Goes through the current document and not through the member, so it is valid only while this
    // plan's document is the current one.
    hl::domain::Project& GetProject() { return *hl::gui::GetProject(); }

    std::unique_ptr<hl::gui::Document> document;
    sample::SampleProject plan;
};

void BM_TaskPanelHaulTree(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int hauls = static_cast<int>(state.range(0));
    BenchPlan bench;
    hl::gui::ObjectSet selection;
    {
        const auto transaction = hl::gui::StartTransaction();
        std::vector<hl::domain::Task*> cuts;
        std::vector<hl::domain::Task*> fills;
        // The ten cuts cover stations 0 to 100 in steps of 10, the ten fills 200 to 300, so cuts
        // and fills never overlap.
        for (int index = 0; index < 10; ++index) {
            cuts.push_back(sample::AddSampleTask(
                bench.GetProject(), *bench.plan.rock, *bench.plan.sectionA, index * 10.0, index * 10.0 + 10, 100));
            fills.push_back(sample::AddSampleTask(bench.GetProject(), *bench.plan.fill, *bench.plan.sectionA,
                200 + index * 10.0, 210 + index * 10.0, 100));
        }
        for (int index = 0; index < hauls; ++index) {
            // The last digit of the index picks the cut and the digit before it the fill: index 37
            // joins cut 7 (from station 70) to fill 3 (from station 230), and index 137 joins the
            // same two again. 5,000 hauls thus spread over 100 pairs with 50 hauls each.
            hl::domain::Task& cut = *cuts[static_cast<std::size_t>(index % 10)];
            hl::domain::Task& fill = *fills[static_cast<std::size_t>(index / 10 % 10)];
            // Dereferenced without a test, which holds because the tasks were just created with
            // explicit stations.
            const double from = *cut.GetStartStation();
            const double to = *fill.GetStartStation();
            hl::serialization::Create<hl::domain::Haul>(cut, from, from + 5, from + 10, fill, to, to + 5, to + 10,
                1.0 + index % 7, *bench.plan.rock, nullptr, 200.0 + index % 50, hl::domain::Haul::Route(),
                hl::date::Date(2024, 6, 3, 7), hl::date::Date(2024, 6, 3, 8), index % 2 == 0);
        }
        selection.insert(cuts.begin(), cuts.end());
        selection.insert(fills.begin(), fills.end());
        transaction->Commit(QStringLiteral("Hauls"));
    }
    hl::gui::HaulWidget panel;
    panel.SetSelection(selection, nullptr);
    for (auto _ : state) {
        panel.Update();
    }
    // Both cuts and fills are selected, yet ten top-level rows are expected, one per cut. Checking
    // after the loop costs no measured time, and a mismatch marks the run as failed instead of
    // reporting a figure for the wrong tree.
    if (panel.GetTree()->topLevelItemCount() != 10) {
        state.SkipWithError("the tree does not hold the ten cut tasks");
    }
    state.SetItemsProcessed(state.iterations() * hauls);
}
BENCHMARK(BM_TaskPanelHaulTree)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TaskPanelQuantitySummary(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int count = static_cast<int>(state.range(0));
    BenchPlan bench;
    hl::gui::ObjectSet selection;
    {
        const auto transaction = hl::gui::StartTransaction();
        hl::domain::Location* locations[] = {bench.plan.sectionA, bench.plan.sectionB, bench.plan.road};
        hl::domain::Material* materials[] = {bench.plan.rock, bench.plan.fill};
        for (int index = 0; index < count; ++index) {
            // Taking the remainders by 2 and by 3 runs through the six pairs of material and
            // location in every six tasks: index 0 is rock in section A, 1 is fill in section B, 5
            // is fill on the road. This is where the six rows checked below come from. Start
            // stations repeat after 400 tasks, so index 437 starts at 37.
            hl::domain::Task* task = sample::AddSampleTask(bench.GetProject(), *materials[index % 2],
                *locations[index % 3], index % 400, index % 400 + 10, 5);
            task->SetName("Task " + std::to_string(index));
            // One task in four gets an actual over the first half of its ten stations. Indices
            // divisible by 4 are even, so these are rock tasks without exception.
            if (index % 4 == 0) {
                task->AddActual(index % 400, index % 400 + 5, 20, hl::date::Date(), hl::date::Date());
            }
            selection.insert(task);
        }
        transaction->Commit(QStringLiteral("Tasks"));
    }
    hl::gui::QuantityWidget panel;
    panel.SetSelection(selection, nullptr);
    for (auto _ : state) {
        panel.Refresh();
    }
    if (panel.GetRowCount() != 6) {
        state.SkipWithError("the summary does not hold two rows for each of three locations");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TaskPanelQuantitySummary)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TaskPanelAllowedHauls(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int count = static_cast<int>(state.range(0));
    BenchPlan bench;
    {
        const auto transaction = hl::gui::StartTransaction();
        // Added to the plan before the tasks, within the same transaction, so the panel finds both
        // when it is built.
        sample::AddSampleNetwork(bench.plan);
        // Even indices are cuts of rock, odd ones fills. Multiples of 3 go to section B and the
        // rest to section A, so both kinds occur in both sections: index 0 is a cut in B, 1 a fill
        // in A, 3 a fill in B.
        for (int index = 0; index < count; ++index) {
            const bool cut = index % 2 == 0;
            sample::AddSampleTask(bench.GetProject(), cut ? *bench.plan.rock : *bench.plan.fill,
                index % 3 == 0 ? *bench.plan.sectionB : *bench.plan.sectionA, index % 400, index % 400 + 10, 5);
        }
        transaction->Commit(QStringLiteral("Tasks"));
    }
    // Built for the sample plan's own cut task, not for one of those added above.
    hl::gui::AllowedHaulsWidget panel(*bench.plan.cutTask, nullptr);
    for (auto _ : state) {
        panel.Update();
    }
    // An empty result could be reached quickly without doing the work, so its time is rejected.
    if (panel.GetTable()->GetPossibleTasks().empty()) {
        state.SkipWithError("no task is allowed");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TaskPanelAllowedHauls)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
