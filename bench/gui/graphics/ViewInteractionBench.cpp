// What a user waits for in a graphical view: a click and a band selecting
// among n scene items, the statistics of n selected grid cells, the refill
// of a kernel table of n rows and a grid view printed to PDF over n pages.
//
//   gui_bench --benchmark_filter='ViewClick|ViewBand|GridStatistics|KernelTable|GridViewPrint' \
//       --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/panels/KernelTableWidget.h"

#include "domain/Project.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"

#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// n selectable squares in rows of a hundred, all standing for the project,
// and a grid of n cells when it has one.
class InteractionBenchView : public hl::gui::GraphicalView {
public:
    InteractionBenchView(hl::gui::DocumentViewManager& manager, int features, int items, int gridRows)
        : GraphicalView(manager, hl::presentation::GanttViewSettings::ClassId(), features)
        , m_items(items)
        , m_gridRows(gridRows)
    {
    }
    ~InteractionBenchView() override { RemoveFromManager(); }

    const hl::serialization::StateObject* GetViewSettings() const override
    {
        return const_cast<InteractionBenchView*>(this)->GetViewSettings();
    }
    hl::serialization::StateObject* GetViewSettings() override
    {
        const auto children = hl::gui::GetSettings()->GetChildrenOfClass(GetId());
        return children.empty() ? nullptr : children.front();
    }
    hl::gui::ObjectSet GetObjects() const override { return {}; }
    void UpdateScene(QGraphicsScene& scene) override
    {
        const int rows = m_items / 100 + 1;
        for (int index = 0; index < m_items; ++index) {
            // No pen: a pen's width is in scene units, which would make
            // every square cover the whole scene.
            auto* item = scene.addRect(QRectF((index % 100) / 100.0, (index / 100) / double(rows), 0.008, 0.5 / rows),
                QPen(Qt::NoPen), QBrush(Qt::darkCyan));
            item->setFlag(QGraphicsItem::ItemIsSelectable);
            AddItem(item, hl::gui::GetProject());
        }
    }
    void UpdateGridHeaders() override {}
    void UpdateGridContents() override
    {
        Table& grid = *GetGrid();
        grid.BeginReset();
        grid.SetColumnCount(10);
        for (int row = 0; row < m_gridRows; ++row) {
            for (int column = 0; column < 10; ++column) {
                grid.SetData(row, column, row * 10 + column);
            }
        }
        grid.EndReset();
    }
    QRectF GetDefaultViewRect() const override
    {
        return GetGrid() ? GraphicalView::GetDefaultViewRect() : QRectF(0.0, 0.0, 1.0, 1.0);
    }

private:
    int m_items;
    int m_gridRows;
};

struct InteractionBenchSetup {
    InteractionBenchSetup(int features, int items, int gridRows)
    {
        hl::gui::bench::EnsureGuiBenchApplication();
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::SetCurrentDocument(document.get());
        manager = std::make_unique<hl::gui::DocumentViewManager>();
        view = std::make_unique<InteractionBenchView>(*manager, features, items, gridRows);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        // The scene builds its item index at the first query after a
        // rebuild (seconds for 10,000 items); that is measured apart.
        QElapsedTimer timer;
        timer.start();
        view->GetScene().items(QPointF(0.0, 0.0));
        indexMilliseconds = static_cast<double>(timer.elapsed());
    }
    ~InteractionBenchSetup()
    {
        view.reset();
        manager.reset();
        hl::gui::SetCurrentDocument(nullptr);
    }

    std::unique_ptr<hl::gui::Document> document;
    std::unique_ptr<hl::gui::DocumentViewManager> manager;
    std::unique_ptr<InteractionBenchView> view;
    double indexMilliseconds = 0.0;
};

// Target: 2 ms at 10,000 items.
void BM_ViewClickSelect(benchmark::State& state)
{
    InteractionBenchSetup setup(hl::gui::GraphicalView::SceneFeature, static_cast<int>(state.range(0)), 0);
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    const QPoint point = sceneWidget.MapFromScene(QPointF(0.504, 0.01));
    const hl::gui::SelectFlags toggle = hl::gui::SelectFlags(hl::gui::SelectFlag::Add) | hl::gui::SelectFlag::Toggle;
    for (auto _ : state) {
        setup.view->SelectObjectAt(point, toggle);
    }
    state.counters["index_ms"] = setup.indexMilliseconds;
}
BENCHMARK(BM_ViewClickSelect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Target: 16 ms at 10,000 items, the band over a quarter of them.
void BM_ViewBandSelect(benchmark::State& state)
{
    InteractionBenchSetup setup(hl::gui::GraphicalView::SceneFeature, static_cast<int>(state.range(0)), 0);
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    const QRect band = QRect(sceneWidget.MapFromScene(QPointF(0.0, 0.0)), sceneWidget.MapFromScene(QPointF(0.5, 0.5)))
                           .normalized();
    bool add = false;
    for (auto _ : state) {
        setup.view->SelectObjects(band, add ? hl::gui::SelectFlags(hl::gui::SelectFlag::Add) : hl::gui::SelectFlags());
        add = !add;
    }
}
BENCHMARK(BM_ViewBandSelect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Target: 50 ms at 100,000 cells.
void BM_GridStatistics(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    InteractionBenchSetup setup(hl::gui::GraphicalView::GridFeature, 0, cells / 10);
    setup.view->GetGrid()->selectAll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.view->MakeGridStatisticsText());
    }
}
BENCHMARK(BM_GridStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

class BenchKernelTable : public hl::gui::KernelTableWidget {
public:
    explicit BenchKernelTable(int rows)
        : KernelTableWidget({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Note")}, nullptr)
        , m_rows(rows)
    {
        m_emptyLastRow = true;
    }
    void Update() override
    {
        SetColumnCount(3);
        for (int row = 0; row < m_rows; ++row) {
            SetData(row, 0, QStringLiteral("Entry %1").arg(row));
            SetData(row, 1, row * 0.5);
            SetData(row, 2, QStringLiteral("note"));
        }
    }
    void SetCellData(int /*row*/, int /*column*/) override {}

private:
    int m_rows;
};

// Target: 200 ms at 10,000 rows.
void BM_KernelTableRefill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    BenchKernelTable table(static_cast<int>(state.range(0)));
    table.resize(600, 400);
    table.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        table.Refresh();
    }
}
BENCHMARK(BM_KernelTableRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Target: 10 s at 50 pages, memory flat (the peak resident size is
// reported; it should not grow with the pages).
void BM_GridViewPrintPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0)) * 40;
    InteractionBenchSetup setup(
        hl::gui::GraphicalView::SceneFeature | hl::gui::GraphicalView::GridFeature, rows, rows);
    QTemporaryDir folder;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("view.pdf")));
        pages = setup.view->Print(printer);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GridViewPrintPdf)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
