// The filter panels over large plans: the object filter panel's refill over
// n tasks and its "Include all" committed as one step, and the opening of
// the advanced filter dialog on a filter of n rules.
//
//   gui_bench --benchmark_filter='ObjectFilterWidget|AdvancedFilterDialog' --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/AdvancedFilterDialog.h"
#include "gui/panels/ObjectFilterWidget.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QPushButton>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using hl::presentation::Criterion;

// A document with n plain tasks under the root task and a user filter with
// an object filter of tasks holding the given number of rules, current
// while it lives.
class FilterBenchDocument {
public:
    // StartTransaction takes no document, so the new one is made current first. Tasks, filter and
    // rules are then created in one transaction and committed once, which leaves nothing pending
    // when the constructor returns. With rules == 0 the object filter gets no root criterion.
    FilterBenchDocument(int tasks, int rules)
        : m_document(std::make_unique<hl::gui::Document>(QString(), false))
    {
        hl::gui::SetCurrentDocument(m_document.get());
        const auto transaction = hl::gui::StartTransaction();
        hl::domain::Project& project = *m_document->GetProject();
        for (int i = 0; i < tasks; ++i) {
            auto* task = hl::serialization::Create<hl::domain::Task>(*project.rootTask());
            task->SetName("Task " + std::to_string(i));
        }
        m_filter = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
        m_objectFilter = m_filter->GetOrCreateFilterForClass(hl::domain::Task::ClassId());
        // The rules sit under one AND root and alternate between a text and a number test: rule 0
        // is name CONTAINS "0", rule 1 is quantity GREATER 1.0, rule 2 is name CONTAINS "2". For
        // rules = 20 that makes ten of each kind, plus the root.
        if (rules > 0) {
            auto* root = hl::serialization::Create<Criterion>(m_objectFilter, Criterion::AND);
            for (int i = 0; i < rules; ++i) {
                hl::serialization::Create<Criterion>(root, i % 2 == 0 ? "name" : "quantity",
                    i % 2 == 0 ? Criterion::CONTAINS : Criterion::GREATER,
                    i % 2 == 0 ? hl::domain::Value(std::to_string(i)) : hl::domain::Value(double(i)));
            }
        }
        transaction->Commit(QStringLiteral("Add tasks"));
    }
    // A destructor body runs before the members are destroyed, so the current document is reset
    // while m_document still exists and never points at a deleted one.
    ~FilterBenchDocument() { hl::gui::SetCurrentDocument(nullptr); }
    // A second holder would reset the current document on its own destruction while the first one
    // still relied on it.
    FilterBenchDocument(const FilterBenchDocument&) = delete;
    FilterBenchDocument& operator=(const FilterBenchDocument&) = delete;

    // Gives a mutable reference from a const holder: the benchmarks keep the document const, but
    // the panels take the filter to change it.
    hl::presentation::Filter& GetFilter() const { return *m_filter; }
    hl::presentation::ObjectFilter& GetObjectFilter() const { return *m_objectFilter; }

private:
    std::unique_ptr<hl::gui::Document> m_document;
    // Set in the constructor's transaction. This class never deletes either object, and neither
    // pointer may be used after the document is gone.
    hl::presentation::Filter* m_filter = nullptr;
    hl::presentation::ObjectFilter* m_objectFilter = nullptr;
};

void BM_ObjectFilterWidgetRefresh(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    // Declared before the panel, so that the panel is destroyed first, while the filter it refers
    // to still exists.
    const FilterBenchDocument document(static_cast<int>(state.range(0)), 0);
    hl::gui::ObjectFilterWidget panel(document.GetFilter(), hl::domain::Task::ClassId());
    for (auto _ : state) {
        panel.Update();
        benchmark::DoNotOptimize(panel.GetTree()->topLevelItemCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectFilterWidgetRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// "Include all" over every task and its commit; the picks are cleared again
// outside the timing.
void BM_ObjectFilterWidgetIncludeAll(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const FilterBenchDocument document(static_cast<int>(state.range(0)), 0);
    hl::gui::ObjectFilterWidget panel(document.GetFilter(), hl::domain::Task::ClassId());
    for (auto _ : state) {
        // click() runs the connected handlers before it returns, so the picks fall inside this
        // transaction. The measured time covers starting it, the click and the commit.
        auto transaction = hl::gui::StartTransaction();
        panel.GetIncludeAllButton()->click();
        transaction->Commit(QStringLiteral("Include all"));
        state.PauseTiming();
        benchmark::DoNotOptimize(document.GetObjectFilter().cherries().size());
        // Without this step the second round would start with the tasks already picked and would
        // time a click that has nothing to add.
        transaction = hl::gui::StartTransaction();
        panel.GetClearButton()->click();
        transaction->Commit(QStringLiteral("Clear"));
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectFilterWidgetIncludeAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_AdvancedFilterDialogOpen(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    // The task count stays at ten, so that n changes the number of rules and nothing else.
    const FilterBenchDocument document(10, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Held by pointer so that reset() can destroy the dialog while the timing is paused. The
        // loop neither shows nor executes it, so the figure is the cost of construction.
        auto dialog = std::make_unique<hl::gui::AdvancedFilterDialog>(
            document.GetObjectFilter(), hl::domain::Task::ClassId());
        benchmark::DoNotOptimize(dialog->GetTree()->topLevelItemCount());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AdvancedFilterDialogOpen)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
