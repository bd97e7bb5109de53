// The lists and choosers at the sizes users reach: one keystroke in the
// filter of a list builder of n items, opening the object selection dialog
// over n tasks and one keystroke in its filter, and filling the undo list of
// a history of n steps.
//
//   gui_bench --benchmark_filter=Chooser --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/widgets/HistoryListWidget.h"
#include "gui/widgets/ListBuilderWidget.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "SampleProject.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two filter texts typed in turn: a whole prefix, then one more digit.
const QString g_chooserFilters[] = {QStringLiteral("Item 1"), QStringLiteral("Item 12")};

// Times one filter change on a visible list builder. The items are built and shown before the
// loop, so only the text change and the event handling after it are measured.
void BM_ChooserListBuilderFilter(benchmark::State& state)
{
    // Qt needs the application object before the first widget is constructed, so this call comes
    // first.
    hl::gui::bench::EnsureGuiBenchApplication();
    const int count = static_cast<int>(state.range(0));
    std::vector<hl::gui::ListBuilderItem> items;
    for (int index = 0; index < count; ++index) {
        const QString text = QStringLiteral("Item %1").arg(index);
        items.push_back({text, text, {}, {}, {}, false});
    }
    hl::gui::ListBuilderWidget builder(hl::gui::ListBuilderWidget::AvailableList
                                       | hl::gui::ListBuilderWidget::SelectedList);
    builder.SetAvailableItems(items);
    builder.resize(600, 400);
    builder.show();
    int turn = 0;
    for (auto _ : state) {
        // The turn alternates the two texts, so each call really changes the edit; QLineEdit emits
        // no textChanged for an unchanged text. Of 500 items, 111 begin with "Item 1" (1, 10 to
        // 19, 100 to 199) and 11 with "Item 12" (12, 120 to 129).
        builder.GetFilterEdit()->setText(g_chooserFilters[turn++ % 2]);
        // Runs pending events, such as repaints, inside the timed step instead of letting them
        // pile up.
        QApplication::processEvents();
    }
    // One item is one keystroke, whatever the length of the list.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChooserListBuilderFilter)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A document of n tasks under the root task, made once per size.
hl::gui::Document& GetChooserTaskDocument(int count)
{
    // Static, because the library may call a benchmark function several times while it settles the
    // iteration count; later calls with the same count reuse the document.
    static std::map<int, std::unique_ptr<hl::gui::Document>> documents;
    // For a new count, operator[] inserts a null pointer; the reference lets the assignment below
    // fill that map slot.
    std::unique_ptr<hl::gui::Document>& document = documents[count];
    if (!document) {
        document = std::make_unique<hl::gui::Document>(QString(), false);
        // Comes before the two calls below, which are given no document of their own.
        hl::gui::SetCurrentDocument(document.get());
        const auto transaction = hl::gui::StartTransaction();
        hl::domain::Project* project = hl::gui::GetProject();
        for (int index = 0; index < count; ++index) {
            auto* task = hl::serialization::Create<hl::domain::Task>(*project->rootTask());
            task->SetName("Item " + std::to_string(index));
        }
        transaction->Commit(QStringLiteral("Tasks"));
    }
    // Repeated for a reused document, since the benchmarks set the current document to null when
    // they end.
    hl::gui::SetCurrentDocument(document.get());
    return *document;
}

void BM_ChooserSelectionDialogOpen(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    // Called for its side effect of making the document current; the returned reference is not
    // needed.
    GetChooserTaskDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Built and destroyed in each iteration, so the time covers both; the dialog is never
        // shown.
        hl::gui::ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), 4, nullptr);
        benchmark::DoNotOptimize(dialog.GetTree()->topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations());
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ChooserSelectionDialogOpen)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ChooserSelectionDialogFilter(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    GetChooserTaskDocument(static_cast<int>(state.range(0)));
    hl::gui::ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), 4, nullptr);
    dialog.resize(600, 400);
    dialog.show();
    int turn = 0;
    for (auto _ : state) {
        dialog.GetFilterEdit()->setText(g_chooserFilters[turn++ % 2]);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ChooserSelectionDialogFilter)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ChooserUndoListFill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    // This document has its own history and is not made the current one.
    hl::domain::test::Document document;
    for (int step = 0; step < state.range(0); ++step) {
        const std::string name = "Step " + std::to_string(step);
        document.Edit(name, [&] { document.GetProject().SetName(name); });
    }
    hl::gui::HistoryListWidget list(0);
    for (auto _ : state) {
        // The same widget is refilled each time, so from the second iteration on it already holds
        // a history.
        list.SetHistory(document.GetManager().GetHistoryManager());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChooserUndoListFill)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
