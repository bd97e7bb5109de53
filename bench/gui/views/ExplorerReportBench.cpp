// The project explorer, the report view and the analysis pane over large
// projects: building the explorer's tree, filtering it by one keystroke,
// filling a report grid, and listing the messages of an analysis.
//
//   gui_bench --benchmark_filter='Explorer|ReportFill|AnalyzeMessages'

#include "GuiBenchApplication.h"
#include "ProjectFiller.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/views/MessageWidget.h"
#include "gui/views/ProjectView.h"
#include "gui/views/ReportView.h"

#include "domain/Material.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A current document of n materials, none of them used.
std::unique_ptr<hl::gui::Document> MakeMaterialDocument(int count)
{
    // Runs before the document and any widget of the callers is made, since Qt widgets can't be
    // constructed without an application object.
    hl::gui::bench::EnsureGuiBenchApplication();
    auto document = std::make_unique<hl::gui::Document>(QString(), false);
    // Only a raw pointer is registered here; the caller owns the document, so each benchmark sets
    // the current document back to null before its unique_ptr goes.
    hl::gui::SetCurrentDocument(document.get());
    hl::gui::test::AddMaterials(*document, count);
    return document;
}

// Neither the view nor Update() is handed the document, so the one made current by
// MakeMaterialDocument has to be in place first.
void BM_ProjectExplorerBuild(benchmark::State& state)
{
    auto document = MakeMaterialDocument(static_cast<int>(state.range(0)));
    hl::gui::ProjectView view;
    for (auto _ : state) {
        view.Update();
        benchmark::DoNotOptimize(view.GetTree()->topLevelItemCount());
    }
    state.counters["items"] = static_cast<double>(view.GetDisplayedObjects().size());
    // Locals go in reverse order after this, the view before the document, so the current pointer
    // never outlives what it points to.
    hl::gui::SetCurrentDocument(nullptr);
}
// The Arg is what state.range(0) returns, here 20000 materials.
BENCHMARK(BM_ProjectExplorerBuild)->Arg(20000)->Unit(benchmark::kMillisecond);

// One keystroke more or less in the filter box.
void BM_ProjectExplorerFilterKeystroke(benchmark::State& state)
{
    auto document = MakeMaterialDocument(static_cast<int>(state.range(0)));
    hl::gui::ProjectView view;
    // Fills the tree outside the timed loop, so that the first keystroke already has rows to
    // filter.
    view.Update();
    bool longer = false;
    for (auto _ : state) {
        // Flipped before use: the first step sets "Material 12", the second "Material 1".
        // QLineEdit signals textChanged only for a text that differs, so setting the same one
        // twice would measure nothing.
        longer = !longer;
        view.GetFilterEdit()->setText(longer ? QStringLiteral("Material 12") : QStringLiteral("Material 1"));
    }
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ProjectExplorerFilterKeystroke)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReportFill(benchmark::State& state)
{
    auto document = MakeMaterialDocument(static_cast<int>(state.range(0)));
    hl::presentation::Report* report = nullptr;
    {
        // The block ends the transaction before the view is built on the report.
        const auto transaction = hl::gui::StartTransaction();
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
        report->SetProperty("classId", hl::domain::Material::ClassId());
        report->SetProperty("columns", hl::presentation::Report::Columns({"name", "comment"}));
        report->SetProperty("grandTotals", true);
        transaction->Commit(QStringLiteral("Report"));
    }
    hl::gui::DocumentViewManager manager;
    {
        // This inner scope destroys the view before its manager and while the document is still
        // current.
        hl::gui::ReportView view(manager, *report);
        for (auto _ : state) {
            view.Update();
        }
        state.counters["rows"] = view.GetGrid()->GetRowCount();
    }
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ReportFill)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every material is unused: one message each.
void BM_AnalyzeMessages(benchmark::State& state)
{
    auto document = MakeMaterialDocument(static_cast<int>(state.range(0)));
    hl::gui::MessageWidget panel;
    for (auto _ : state) {
        panel.Analyze();
    }
    // Read once after the loop, so the counting stays out of the measured time.
    state.counters["messages"] = panel.GetTree()->topLevelItemCount();
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_AnalyzeMessages)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
