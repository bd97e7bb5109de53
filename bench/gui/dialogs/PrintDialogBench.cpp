// What a user waits for in the print and options dialogs: the preview of a
// Gantt-like view of about fifty pages when the print dialog opens, its
// refresh after a margin change, and the options dialog opening.
//
//   gui_bench --benchmark_filter='PrintPreview|OptionsDialog' --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/dialogs/OptionsDialog.h"
#include "gui/dialogs/PrintDialog.h"
#include "gui/dialogs/PrintPageTab.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicalViewTable.h"

#include "presentation/GanttViewSettings.h"
#include "presentation/PrintSettings.h"
#include "presentation/Settings.h"

#include <QDoubleSpinBox>
#include <QGraphicsScene>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the print dialog's opening, its refresh after a margin change, and the options dialog's
// opening. The print cases share a setup that shows a view with 40 rows per requested page, so 50
// pages ask for 2,000 rows. The view writes the same rows into its table and its scene, and the
// dialog paginates them. The page count it arrives at is reported beside the time, as it need not
// equal the requested one.
constexpr int kRowsPerPage = 40;

// A task table beside a bar per row, as a Gantt chart prints.
class PrintBenchView : public hl::gui::GraphicalView {
public:
    PrintBenchView(hl::gui::DocumentViewManager& manager, int rows)
        : GraphicalView(manager, hl::presentation::GanttViewSettings::ClassId(), SceneFeature | GridFeature)
        , m_rows(rows)
    {
    }
    // Called here while the object is still a PrintBenchView; once a base destructor runs, virtual
    // calls no longer reach the overrides below.
    ~PrintBenchView() override { RemoveFromManager(); }

    const hl::serialization::StateObject* GetViewSettings() const override
    {
        // The cast selects the non-const overload; without it this method would call itself
        // without end.
        return const_cast<PrintBenchView*>(this)->GetViewSettings();
    }
    hl::serialization::StateObject* GetViewSettings() override
    {
        const auto children = hl::gui::GetSettings()->GetChildrenOfClass(GetId());
        // The first settings object of the view's class is used, and null is returned when the
        // document has none.
        return children.empty() ? nullptr : children.front();
    }
    hl::gui::ObjectSet GetObjects() const override { return {}; }
    void UpdateScene(QGraphicsScene& scene) override
    {
        const Table* grid = GetGrid();
        for (int row = 0; row < m_rows; ++row) {
            // Bars take their height position from the table's rows so that both line up. Without
            // a table, rows lie one unit apart.
            const double top = grid ? grid->rowViewportPosition(row) : row;
            // The left edge cycles every 37 rows: row 0 starts at 0, row 36 at 0.9, row 37 at 0
            // again.
            scene.addRect(QRectF((row % 37) / 40.0, top + 2.0, 0.2, 12.0), QPen(Qt::NoPen), QBrush(Qt::darkCyan));
        }
    }
    void UpdateGridHeaders() override {}
    void UpdateGridContents() override
    {
        Table& grid = *GetGrid();
        // The whole refill sits between BeginReset and EndReset, so both calls have to stay paired
        // around it.
        grid.BeginReset();
        grid.SetColumnCount(4);
        for (int row = 0; row < m_rows; ++row) {
            grid.SetData(row, 0, QStringLiteral("Task %1").arg(row + 1));
            grid.SetData(row, 1, row * 10);
            grid.SetData(row, 2, row * 10 + 250);
            grid.SetData(row, 3, 1000 + row);
        }
        grid.EndReset();
    }

private:
    int m_rows;
};

struct PrintBenchSetup {
    explicit PrintBenchSetup(int pages)
    {
        // Qt needs the application object before any widget is created, so this comes first. The
        // document is made current before the view exists, because the view's settings are looked
        // up without naming a document.
        hl::gui::bench::EnsureGuiBenchApplication();
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::SetCurrentDocument(document.get());
        manager = std::make_unique<hl::gui::DocumentViewManager>();
        view = std::make_unique<PrintBenchView>(*manager, pages * kRowsPerPage);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
    }
    // Tears down in reverse order of construction: the view still needs its manager when it
    // removes itself, and the document goes last, once it is no longer current.
    ~PrintBenchSetup()
    {
        view.reset();
        manager.reset();
        hl::gui::SetCurrentDocument(nullptr);
    }

    hl::presentation::PrintSettings& Settings() const { return *hl::gui::DocumentView::GetPrintSettings(); }

    std::unique_ptr<hl::gui::Document> document;
    std::unique_ptr<hl::gui::DocumentViewManager> manager;
    std::unique_ptr<PrintBenchView> view;
};

// Target: 3 s at about 50 pages.
void BM_PrintPreviewOpen(benchmark::State& state)
{
    PrintBenchSetup setup(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so closing the dialog is part of the measured time.
        hl::gui::PrintDialog dialog(setup.Settings(), *setup.view, nullptr);
        pages = dialog.GetPageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintPreviewOpen)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

// Target: 300 ms at about 50 pages, from the change to the refreshed
// preview (the margin's undo step included).
void BM_PrintPreviewMarginChange(benchmark::State& state)
{
    PrintBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::PrintDialog dialog(setup.Settings(), *setup.view, nullptr);
    // Found by object name, so renaming the spin box in the page tab means changing this string
    // too.
    auto* left = dialog.GetPageTab()->findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
    double margin = 10.0;
    for (auto _ : state) {
        // The value has to differ each round, since a spin box signals only real changes. Three
        // iterations set 15, 10 and 15.
        margin = margin == 10.0 ? 15.0 : 10.0;
        left->setValue(margin);
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = dialog.GetPageCount();
}
BENCHMARK(BM_PrintPreviewMarginChange)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// Target: 200 ms.
void BM_OptionsDialogOpen(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    for (auto _ : state) {
        hl::gui::OptionsDialog dialog(nullptr);
        benchmark::DoNotOptimize(dialog.GetPageList());
    }
}
BENCHMARK(BM_OptionsDialogOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
