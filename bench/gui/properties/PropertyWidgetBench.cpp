// The property editor over a selection of n tasks: opening the panel (the
// tree of every shared property, merged over the selection) and its refresh
// after an edit of all of them; and the expansion of a label of ten
// placeholders for one task.
//
//   gui_bench --benchmark_filter='PropertyWidget|ReplacePlaceholders' --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Placeholders.h"
#include "gui/framework/Transaction.h"
#include "gui/properties/PropertyWidget.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A document with n plain tasks under the root task, current while it lives.
class PropertyBenchDocument {
public:
    // Creates the tasks in one transaction on the document just made current, and collects them in
    // m_tasks as it goes, so that the set is ready to be used as a selection. For tasks = 0 the
    // set stays empty.
    explicit PropertyBenchDocument(int tasks)
        : m_document(std::make_unique<hl::gui::Document>(QString(), false))
    {
        hl::gui::SetCurrentDocument(m_document.get());
        const auto transaction = hl::gui::StartTransaction();
        hl::domain::Project& project = *m_document->GetProject();
        for (int i = 0; i < tasks; ++i) {
            auto* task = hl::serialization::Create<hl::domain::Task>(*project.rootTask());
            task->SetName("Task " + std::to_string(i));
            m_tasks.insert(task);
        }
        transaction->Commit(QStringLiteral("Add tasks"));
    }
    // Resets the current document while m_document still exists, since members are destroyed after
    // this body has run.
    ~PropertyBenchDocument() { hl::gui::SetCurrentDocument(nullptr); }
    PropertyBenchDocument(const PropertyBenchDocument&) = delete;
    PropertyBenchDocument& operator=(const PropertyBenchDocument&) = delete;

    const hl::gui::ObjectSet& GetTasks() const { return m_tasks; }

private:
    std::unique_ptr<hl::gui::Document> m_document;
    // Refers to tasks of m_document, so the set is of use only as long as this holder lives.
    hl::gui::ObjectSet m_tasks;
};

void BM_PropertyWidgetOpen(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const PropertyBenchDocument document(static_cast<int>(state.range(0)));
    // One widget serves all rounds, so its construction is not part of the measured opening;
    // SetObjects is.
    hl::gui::PropertyWidget widget(QStringLiteral("PropertyWidgetBench"), nullptr);
    for (auto _ : state) {
        widget.SetObjects(nullptr, document.GetTasks());
        benchmark::DoNotOptimize(widget.GetTree()->topLevelItemCount());
        state.PauseTiming();
        // Empties the selection outside the timing, so that the next round builds the tree from
        // nothing again instead of being handed the selection it already shows.
        widget.SetObjects(nullptr, {});
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyWidgetOpen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// An edit of the name of every task through the tree, then the refresh.
void BM_PropertyWidgetRefreshAfterEdit(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const PropertyBenchDocument document(static_cast<int>(state.range(0)));
    hl::gui::PropertyWidget widget(QStringLiteral("PropertyWidgetBench"), nullptr);
    widget.SetObjects(nullptr, document.GetTasks());
    int round = 0;
    for (auto _ : state) {
        // Finding the row and making the edit are kept out of the figure, which leaves the
        // Update() call below as the measured step.
        state.PauseTiming();
        QTreeWidgetItem* name = nullptr;
        QTreeWidget* tree = widget.GetTree();
        // Looks for the row on the second level, below the groups, by the property name stored
        // under NameRole. The break leaves the inner loop only; the test of name in the outer
        // condition stops the rest. The search is repeated each round, so no item pointer is kept
        // across an Update() that may replace the items.
        for (int i = 0; i < tree->topLevelItemCount() && !name; ++i) {
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
                if (tree->topLevelItem(i)->child(j)->data(0, hl::gui::PropertyWidget::NameRole).toString() == "name") {
                    name = tree->topLevelItem(i)->child(j);
                    break;
                }
            }
        }
        // Setting the edit role of the value column is how an edit in the tree arrives. The
        // counter makes the text new each time ("Task edit 1", "Task edit 2"), so no round writes
        // the name already there.
        name->setData(1, Qt::EditRole, QStringLiteral("Task edit %1").arg(++round));
        state.ResumeTiming();
        widget.Update();
        benchmark::DoNotOptimize(widget.GetTree()->topLevelItemCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyWidgetRefreshAfterEdit)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ReplacePlaceholders(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const PropertyBenchDocument document(1);
    // The first element exists because the document was built with one task.
    const auto* task = *document.GetTasks().begin();
    // Built once before the loop, so that the time is that of the expansion and not of creating
    // the string.
    const QString label = QStringLiteral(
        "[name] [className] [uuid] [duration] [startTime] [finishTime] [completion] [milestone] [material] [calendar]");
    for (auto _ : state) {
        benchmark::DoNotOptimize(hl::gui::ReplacePlaceholders(label, nullptr, -1, -1, task));
    }
}
BENCHMARK(BM_ReplacePlaceholders)->Unit(benchmark::kMicrosecond);

} // namespace
