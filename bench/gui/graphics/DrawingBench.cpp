// The drawings of a graphical view: a rebuild of ten thousand lines,
// rectangles, ellipses, polygons and text boxes, the paint of one frame of
// them, and a dashed line far longer than the view, whose dashes are made
// only over its visible part.
//
//   gui_bench --benchmark_filter='Drawing' --benchmark_repetitions=3

#include "GraphicalViewBenchLoops.h"
#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/LineGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/Ellipse.h"
#include "presentation/Line.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class BenchDrawingView : public hl::gui::GraphicalView {
public:
    explicit BenchDrawingView(hl::gui::DocumentViewManager& manager)
        : GraphicalView(manager, hl::presentation::MapViewSettings::ClassId(), SceneFeature)
    {
    }
    ~BenchDrawingView() override { RemoveFromManager(); }

    const hl::serialization::StateObject* GetViewSettings() const override
    {
        return const_cast<BenchDrawingView*>(this)->GetViewSettings();
    }
    hl::serialization::StateObject* GetViewSettings() override
    {
        hl::presentation::Settings* settings = hl::gui::GetSettings();
        const auto children = settings->GetChildrenOfClass(GetId());
        return children.empty() ? nullptr : children.front();
    }
    hl::gui::ObjectSet GetObjects() const override { return {}; }
    void PrintContents(QPainter&, const QRectF&, int) const override {}
    int GetPageCount(QPainter&, const QRectF&) const override { return 0; }
    QRectF GetDefaultViewRect() const override { return {0.0, 0.0, 1.0, 1.0}; }
    // Nothing but the drawings.
    void UpdateScene(QGraphicsScene& /*scene*/) override {}
    QString MakePositionIndicatorText(const QPointF& /*scenePoint*/) const override { return {}; }
};

struct DrawingBenchSetup {
    explicit DrawingBenchSetup(int drawings)
    {
        hl::gui::bench::EnsureGuiBenchApplication();
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::SetCurrentDocument(document.get());
        manager = std::make_unique<hl::gui::DocumentViewManager>();
        view = std::make_unique<BenchDrawingView>(*manager);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        AddDrawings(drawings);
        view->Update();
        view->GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    }
    ~DrawingBenchSetup()
    {
        view.reset();
        manager.reset();
        hl::gui::SetCurrentDocument(nullptr);
    }

    // Five kinds in turn, spread over the unit square.
    void AddDrawings(int drawings)
    {
        auto& settings = *static_cast<hl::presentation::ViewSettings*>(view->GetViewSettings());
        const auto transaction = hl::gui::StartTransaction();
        for (int index = 0; index < drawings; ++index) {
            const double x = (index % 100) / 100.0;
            const double y = (index / 100 % 100) / 100.0;
            const double s = 0.008;
            switch (index % 5) {
            case 0:
                hl::serialization::Create<hl::presentation::Line>(x, y, x + s, y + s, settings);
                break;
            case 1:
                hl::serialization::Create<hl::presentation::Rectangle>(x, y, x + s, y + s, settings);
                break;
            case 2:
                hl::serialization::Create<hl::presentation::Ellipse>(x, y, x + s, y + s, settings);
                break;
            case 3:
                hl::serialization::Create<hl::presentation::Polygon>(
                    hl::presentation::Polygon::Points {{x, y}, {x + s, y}, {x + s / 2, y + s}}, settings);
                break;
            default:
                hl::serialization::Create<hl::presentation::TextBox>("<b>T</b>", x + s / 2, y + s / 2, 8, 8, settings);
                break;
            }
        }
        transaction->Commit(QStringLiteral("Drawings"));
    }

    std::unique_ptr<hl::gui::Document> document;
    std::unique_ptr<hl::gui::DocumentViewManager> manager;
    std::unique_ptr<BenchDrawingView> view;
};

// Target: 10,000 drawings rebuild in 100 ms or less.
void BM_DrawingRebuild(benchmark::State& state)
{
    DrawingBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::bench::MeasureRebuild(state, *setup.view);
}
BENCHMARK(BM_DrawingRebuild)->Arg(10000)->Unit(benchmark::kMillisecond);

void RenderFrame(hl::gui::SceneWidget& sceneWidget, QImage& frame)
{
    QPainter painter(&frame);
    sceneWidget.Render(painter);
}

// Target: one frame of 10,000 drawings in 16 ms or less. A repaint of an
// unchanged view: the frames before it laid the text out and kept each
// drawing's painting and the picture of the whole scene.
void BM_DrawingPaint(benchmark::State& state)
{
    DrawingBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    RenderFrame(sceneWidget, frame);
    RenderFrame(sceneWidget, frame);
    for (auto _ : state) {
        RenderFrame(sceneWidget, frame);
    }
}
BENCHMARK(BM_DrawingPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// No target: a zoom step and its frame, where every drawing paints
// straight as it changed. Zooming in and out in turn keeps the view inside
// the scene's bounds; "changed" counts the steps that changed the view.
void BM_DrawingZoomPaint(benchmark::State& state)
{
    DrawingBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    RenderFrame(sceneWidget, frame);
    const QPointF center = sceneWidget.GetViewRect().center();
    bool in = true;
    double changed = 0.0;
    for (auto _ : state) {
        const QTransform before = sceneWidget.GetTransform();
        sceneWidget.Zoom(center, in, 1.05, true, true);
        in = !in;
        changed += sceneWidget.GetTransform() != before ? 1.0 : 0.0;
        RenderFrame(sceneWidget, frame);
    }
    state.counters["changed"] = benchmark::Counter(changed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawingZoomPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// Target: a dashed line a million times longer than the view is outlined
// and painted in 2 ms or less.
void BM_DrawingLongDashedLine(benchmark::State& state)
{
    DrawingBenchSetup setup(0);
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    auto* line = new hl::gui::LineGraphicsItem(QLineF(-5e5, 0.5, 5e5, 0.5), QPen(Qt::black, 1.0),
        QBrush(Qt::darkBlue), sceneWidget);
    setup.view->GetScene().addItem(line);
    line->SetStartWidth(2.0);
    line->SetEndWidth(2.0);
    line->SetLineStyle(Qt::DashDotLine);
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        line->Update();
        QPainter painter(&frame);
        line->paint(&painter, nullptr, nullptr);
    }
    state.counters["elements"] = static_cast<double>(line->GetPath().elementCount());
}
BENCHMARK(BM_DrawingLongDashedLine)->Unit(benchmark::kMillisecond);

} // namespace
