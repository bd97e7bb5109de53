// The graphical view's own work over n scene items: a full rebuild, the
// paint of one frame, one wheel step of zoom (every item follows the new
// transform); and the calendar axis: its layout at a transform change and
// the paint of an Hour row over the whole century.
//
//   gui_bench --benchmark_filter='GraphicalView|CalendarAxis' --benchmark_repetitions=3

#include "GraphicalViewBenchLoops.h"
#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A bar of one scene unit with a margin of a few pixels.
class BenchBarItem : public hl::gui::GraphicsItem {
public:
    BenchBarItem(hl::gui::SceneWidget& sceneWidget, const QRectF& rect)
        : GraphicsItem(sceneWidget)
        , m_rect(rect)
    {
        SetPixelMargin(2);
    }
    // The bar's rectangle is fixed in scene units, so a new transform leaves nothing to recompute
    // here. The zoom benchmark therefore measures what the view spends on each item, not the
    // item's own geometry work.
    void UpdateGeometry(const QTransform& /*viewTransform*/) override {}
    QRectF GetRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        painter->fillRect(m_rect, Qt::darkCyan);
    }

private:
    QRectF m_rect;
};

class BenchGraphicalView : public hl::gui::GraphicalView {
public:
    BenchGraphicalView(hl::gui::DocumentViewManager& manager, int items)
        : GraphicalView(manager, hl::presentation::GanttViewSettings::ClassId(), SceneFeature)
        , m_items(items)
    {
        // The axis benchmarks downcast GetHorizontalAxis() to CalendarAxis with a static_cast, so
        // the axis set here has to stay of that type.
        SetHorizontalAxis(new hl::gui::CalendarAxis(this));
    }
    // Leaves the manager while the derived object is still whole, which means that the manager has
    // to outlive the view.
    ~BenchGraphicalView() override { RemoveFromManager(); }

    const hl::serialization::StateObject* GetViewSettings() const override
    {
        // The cast selects the non-const overload below. Without it this method would call itself
        // without end.
        return const_cast<BenchGraphicalView*>(this)->GetViewSettings();
    }
    hl::serialization::StateObject* GetViewSettings() override
    {
        hl::presentation::Settings* settings = hl::gui::GetSettings();
        const auto children = settings->GetChildrenOfClass(GetId());
        // The first settings child of this view's class is used, and null is returned when there
        // is none.
        return children.empty() ? nullptr : children.front();
    }
    hl::gui::ObjectSet GetObjects() const override { return {}; }
    void PrintContents(QPainter&, const QRectF&, int) const override {}
    int GetPageCount(QPainter&, const QRectF&) const override { return 0; }
    void UpdateScene(QGraphicsScene& scene) override
    {
        // Bars in rows of a hundred, spread over the default view.
        for (int index = 0; index < m_items; ++index) {
            // The remainder gives the column and the integer quotient the row. With 1000 items,
            // index 250 lands at x = 0.50 and y = 2 / 11 = 0.18. The added 1.0 keeps the divisor
            // above zero and the last row inside the unit square: row 9 ends at 9.5 / 11 = 0.86.
            const double x = (index % 100) / 100.0;
            const double y = (index / 100) / (m_items / 100.0 + 1.0);
            // The scene takes ownership of the item. A bar fills 0.008 of its 0.01 column step and
            // half of its row step, so neighbours don't overlap.
            scene.addItem(new BenchBarItem(*GetSceneWidget(), QRectF(x, y, 0.008, 0.5 / (m_items / 100.0 + 1.0))));
        }
    }
    QRectF GetDefaultViewRect() const override { return {0.0, 0.0, 1.0, 1.0}; }

private:
    int m_items;
};

// Holds what a benchmark needs in order of dependence: the application first, then a current
// document, the manager and the view that is registered with it. All of it is built before the
// measuring loop starts, so none of it is timed.
struct GraphicalViewBenchSetup {
    explicit GraphicalViewBenchSetup(int items)
    {
        hl::gui::bench::EnsureGuiBenchApplication();
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::SetCurrentDocument(document.get());
        manager = std::make_unique<hl::gui::DocumentViewManager>();
        view = std::make_unique<BenchGraphicalView>(*manager, items);
        view->resize(1200, 800);
        view->show();
        // Lets the pending show and resize events be handled before the first rebuild, so that
        // this work doesn't fall into a measured loop.
        QCoreApplication::processEvents();
        view->Update();
    }
    ~GraphicalViewBenchSetup()
    {
        // The view goes first because its destructor still calls on the manager. The document is
        // destroyed last, as a member after this body, when it is no longer the current one.
        view.reset();
        manager.reset();
        hl::gui::SetCurrentDocument(nullptr);
    }

    std::unique_ptr<hl::gui::Document> document;
    std::unique_ptr<hl::gui::DocumentViewManager> manager;
    std::unique_ptr<BenchGraphicalView> view;
};

void BM_GraphicalViewRebuild(benchmark::State& state)
{
    GraphicalViewBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::bench::MeasureRebuild(state, *setup.view);
}
BENCHMARK(BM_GraphicalViewRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GraphicalViewPaint(benchmark::State& state)
{
    GraphicalViewBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::bench::MeasurePaint(state, *setup.view);
}
BENCHMARK(BM_GraphicalViewPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GraphicalViewWheelZoom(benchmark::State& state)
{
    GraphicalViewBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    bool in = true;
    for (auto _ : state) {
        // Alternating in and out keeps the scale near where it began, however many iterations run.
        // Zooming one way only would soon leave the bars outside the view or shrunk to nothing.
        sceneWidget.Zoom(QPointF(0.5, 0.5), in, 1.3, true, true);
        in = !in;
    }
}
BENCHMARK(BM_GraphicalViewWheelZoom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The axis laid out at a transform change over a range of days shown.
void BM_CalendarAxisLayout(benchmark::State& state)
{
    // No items are added, so the scene's bars take no part in the axis figures.
    GraphicalViewBenchSetup setup(0);
    auto& axis = static_cast<hl::gui::CalendarAxis&>(*setup.view->GetHorizontalAxis());
    const hl::date::Date start(2000, 1, 1);
    const double from = axis.MapToScene(start);
    // The argument counts days: 7 gives 168 hours, and 36500 gives 876,000 hours, about a century.
    const double to = axis.MapToScene(start + hl::date::TimeDuration::FromHours(24.0 * state.range(0)));
    setup.view->GetSceneWidget()->SetViewRect(QRectF(QPointF(from, 0.0), QPointF(to, 1.0)));
    for (auto _ : state) {
        // The layout is called directly and the view rectangle stays as set above, so each pass
        // covers the same range of days.
        axis.UpdateLayout();
    }
}
BENCHMARK(BM_CalendarAxisLayout)->Arg(7)->Arg(60)->Arg(3650)->Arg(36500)->Unit(benchmark::kMicrosecond);

// An Hour row over the years shown, painted.
void BM_CalendarAxisHourRowPaint(benchmark::State& state)
{
    GraphicalViewBenchSetup setup(0);
    auto& axis = static_cast<hl::gui::CalendarAxis&>(*setup.view->GetHorizontalAxis());
    {
        // The scope ends the transaction before the axis is updated below, so the update comes
        // after the new intervals are committed.
        const auto transaction = hl::gui::StartTransaction();
        auto* settings = setup.view->GetViewSettings();
        settings->SetProperty("calendarAxisTopInterval", hl::presentation::CalendarAxisInterval::Hour);
        // The other two rows are switched off, which leaves the Hour row alone to be painted.
        settings->SetProperty("calendarAxisMidInterval", hl::presentation::CalendarAxisInterval::None);
        settings->SetProperty("calendarAxisBottomInterval", hl::presentation::CalendarAxisInterval::None);
        transaction->Commit(QStringLiteral("Hour row"));
    }
    axis.Update();
    const hl::date::Date start(2000, 1, 1);
    // The argument counts years of 8766 hours on average, so 99 years put about 867,800 hours
    // across the width of the axis.
    const double to = axis.MapToScene(start + hl::date::TimeDuration::FromHours(24.0 * 365.25 * state.range(0)));
    setup.view->GetSceneWidget()->SetViewRect(QRectF(QPointF(0.0, 0.0), QPointF(to, 1.0)));
    // One image of the axis's size serves all passes, which keeps its allocation out of the
    // timing.
    QImage image(axis.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        axis.RenderTo(&image);
    }
}
BENCHMARK(BM_CalendarAxisHourRowPaint)->Arg(1)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace
