// The resource graph, the chart view and the mass curve over a large plan:
// full rebuilds, the paint of one resource-graph frame and one mouse step
// of the mass curve's read-out.
//
//   gui_bench --benchmark_filter='ResourceGraph|ChartView|MassCurve' --benchmark_repetitions=3
//
// Targets: a resource graph of 10,000 tasks and 200 resources rebuilds in
// 300 ms and paints in 16 ms; a chart over 10,000 tasks and 5,000 hauls
// rebuilds in 500 ms; a mass curve over 10,000 tasks rebuilds in 200 ms and
// moves its read-out in 2 ms. The paint is a repaint of an unchanged view
// (an expose, or the cross hair moving without a new highlight). Without
// targets: BM_ResourceGraphHoverPaint paints a frame after each pointer
// step that moves the highlight, BM_ResourceGraphZoomPaint one after each
// zoom step.

#include "GraphicalViewBenchLoops.h"
#include "SampleBenchDocument.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/ChartView.h"
#include "gui/views/MassCurveView.h"
#include "gui/views/ResourceGraphView.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Chart.h"
#include "presentation/MassCurve.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int TASKS = 10000;

// Cut and fill tasks along the road, each a day's work from its own start;
// `resources` resources assigned in turn, `hauls` hauls from cuts to fills,
// a chart of both materials and a mass curve of both.
struct PlanChartBenchSetup {
    PlanChartBenchSetup(int resources, int hauls)
        : plan([&](hl::domain::Project& project, hl::domain::test::SampleProject& sample) {
            auto* root = static_cast<hl::domain::Object*>(&project);
            std::vector<hl::domain::Resource*> machines;
            for (int index = 0; index < resources; ++index) {
                auto* resource = hl::serialization::Create<hl::domain::Resource>(root);
                resource->SetName("Machine " + std::to_string(index));
                machines.push_back(resource);
            }
            for (int index = 0; index < TASKS; ++index) {
                const double from = (index * 37) % 900;
                hl::domain::Material& material = index % 2 == 0 ? *sample.rock : *sample.fill;
                hl::domain::Task* task =
                    hl::domain::test::AddSampleTask(project, material, *sample.road, from, from + 100.0);
                task->GetProperty("startTime")->SetValue(
                    std::any(hl::date::Date(2024, 5, 6, 7) + hl::date::TimeDuration::FromHours(24.0 * (index % 500))));
                task->GetProperty("duration")->SetValue(std::any(hl::date::TimeDuration::FromHours(8.0)));
                if (!machines.empty()) {
                    task->SetResourceUnits(*machines[index % machines.size()], 1.0 + index % 3);
                }
                (index % 2 == 0 ? cuts : fills).push_back(task);
            }
            for (int index = 0; index < hauls; ++index) {
                hl::domain::Task& source = *cuts[index % cuts.size()];
                hl::gui::bench::AddBenchHaul(source, *fills[(index * 7) % fills.size()], *sample.rock, 100.0,
                    source.startTime(), source.finishTime());
            }
            auto* settings = static_cast<hl::domain::Object*>(hl::gui::GetSettings());
            auto* chart = hl::serialization::Create<hl::presentation::Chart>(settings);
            chart->SetMaterialFactor(*sample.rock, 1.0);
            chart->SetMaterialFactor(*sample.fill, 1.0);
            auto* curve = hl::serialization::Create<hl::presentation::MassCurve>(settings);
            curve->SetMaterialFactor(*sample.rock, 1.0);
            curve->SetMaterialFactor(*sample.fill, 1.0);
        })
    {
    }

    template <class View>
    std::unique_ptr<View> Show() const
    {
        auto view = std::make_unique<View>(*plan.manager);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        QCoreApplication::processEvents();
        return view;
    }

    // Filled while the plan is made, so declared before it.
    std::vector<hl::domain::Task*> cuts;
    std::vector<hl::domain::Task*> fills;
    hl::gui::bench::SampleBenchDocument plan;
};

void BM_ResourceGraphRebuild(benchmark::State& state)
{
    PlanChartBenchSetup setup(200, 0);
    const auto view = setup.Show<hl::gui::ResourceGraphView>();
    hl::gui::bench::MeasureRebuild(state, *view);
}
BENCHMARK(BM_ResourceGraphRebuild)->Unit(benchmark::kMillisecond);

// Moves the pointer over the widget to a pixel, without a button.
void MovePointer(QWidget& widget, const QPoint& position)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(position), QPointF(widget.mapTo(widget.window(), position)),
        QPointF(widget.mapToGlobal(position)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A shown resource graph of 200 resources and the image its scene widget
// paints frames into, one frame painted.
struct ResourceGraphFrames {
    ResourceGraphFrames()
    {
        Paint();
    }

    void Paint() { sceneWidget.RenderTo(&frame); }

    PlanChartBenchSetup setup {200, 0};
    std::unique_ptr<hl::gui::ResourceGraphView> view = setup.Show<hl::gui::ResourceGraphView>();
    hl::gui::SceneWidget& sceneWidget = *view->GetSceneWidget();
    QImage frame {sceneWidget.size(), QImage::Format_ARGB32_Premultiplied};
};

// The frame before the measured ones kept the chart's picture.
void BM_ResourceGraphPaint(benchmark::State& state)
{
    ResourceGraphFrames frames;
    for (auto _ : state) {
        frames.Paint();
    }
}
BENCHMARK(BM_ResourceGraphPaint)->Unit(benchmark::kMillisecond);

// A pointer step over the chart and its frame: the tool tip follows and the
// nearest series' highlight moves by a few pixels each time.
void BM_ResourceGraphHoverPaint(benchmark::State& state)
{
    ResourceGraphFrames frames;
    hl::gui::SceneWidget& sceneWidget = frames.sceneWidget;
    // On the top line of the stack half way across the chart, where the
    // tool tip shows beside the pointer.
    QPoint on = sceneWidget.rect().center();
    const hl::charts::TimeSeries& top = *frames.view->GetChart()->GetSeries().back();
    const QPointF local = top.mapFromScene(sceneWidget.MapToScene(on));
    if (const std::optional<double> value = top.GetValueAt(local.x(), true)) {
        on = sceneWidget.MapFromScene(top.mapToScene(QPointF(local.x(), *value)));
    }
    const QPoint positions[] = {on, on + QPoint(3, 0)};
    int step = 0;
    double highlighted = 0.0;
    for (auto _ : state) {
        MovePointer(sceneWidget, positions[step % 2]);
        frames.Paint();
        ++step;
        state.PauseTiming();
        for (const hl::charts::TimeSeries* series : frames.view->GetChart()->GetSeries()) {
            highlighted += series->GetReferenceValue() ? 1.0 : 0.0;
        }
        state.ResumeTiming();
    }
    // Highlights shown per frame.
    state.counters["highlights"] = benchmark::Counter(highlighted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResourceGraphHoverPaint)->Unit(benchmark::kMillisecond);

// A zoom step and its frame: zooming in and out in turn, every frame shows
// the chart at another scale than the one before. The frame after the step
// may show the last picture mapped while the series are painted on: untimed,
// the benchmark then waits for them and paints the frame that shows them.
// Counters: "settle_ms", the milliseconds from the step to the end of that
// frame; "previewed", the share of steps whose frame showed a mapped picture.
void BM_ResourceGraphZoomPaint(benchmark::State& state)
{
    const QString saveTo = qEnvironmentVariable("HL_BENCH_FRAMES");
    ResourceGraphFrames frames;
    if (!saveTo.isEmpty()) {
        int index = 0;
        for (const hl::charts::TimeSeries* series : frames.view->GetChart()->GetSeries()) {
            const_cast<hl::charts::TimeSeries*>(series)->SetColor(QColor::fromHsv((index * 47) % 360, 90 + index % 160, 230));
            ++index;
        }
        frames.Paint();
    }
    const QPointF center = frames.sceneWidget.GetViewRect().center();
    bool in = true;
    // With HL_BENCH_FRAMES set to a folder, the series take fixed colours,
    // the zoom steps grow and the first frames are saved there, those
    // shown meanwhile as well, to be compared with those of another build.
    // HL_BENCH_ZOOM_IN=1: every step zooms in, across only (zooming in both
    // ways stops at the value axis' least height, so that zooming in and out
    // in turn shows two scales only); HL_BENCH_AT_ONCE=1: every frame is
    // painted whole at once.
    const bool onlyIn = qEnvironmentVariableIntValue("HL_BENCH_ZOOM_IN") == 1;
    int step = 0;
    hl::charts::SeriesPicture& picture = frames.view->GetChart()->GetPicture();
    if (qEnvironmentVariableIntValue("HL_BENCH_AT_ONCE") == 1) {
        picture.SetProgressive(false);
    }
    double settled = 0.0;
    double previewed = 0.0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        frames.sceneWidget.Zoom(
            center, in, saveTo.isEmpty() ? 1.05 : 1.02 + 0.04 * std::min(step, 8), true, !onlyIn);
        in = onlyIn || !in;
        frames.Paint();
        state.PauseTiming();
        if (picture.WasPreviewed()) {
            previewed += 1.0;
            if (!saveTo.isEmpty() && step < 8) {
                frames.frame.save(saveTo + QString("/meanwhile-%1.png").arg(step));
            }
        }
        if (picture.IsPending()) {
            // The frame that the picture's thread asks for when done; the
            // request itself is left queued, as a shown widget would paint
            // it onto a target of its own.
            picture.WaitForPending();
            frames.Paint();
        }
        settled += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
        state.ResumeTiming();
        if (!saveTo.isEmpty() && step < 8) {
            state.PauseTiming();
            frames.frame.save(saveTo + QString("/zoom-%1.png").arg(step));
            state.ResumeTiming();
        }
        ++step;
    }
    state.counters["settle_ms"] = benchmark::Counter(settled, benchmark::Counter::kAvgIterations);
    state.counters["previewed"] = benchmark::Counter(previewed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResourceGraphZoomPaint)->Unit(benchmark::kMillisecond);

void BM_ChartViewRebuild(benchmark::State& state)
{
    PlanChartBenchSetup setup(0, 5000);
    const auto view = setup.Show<hl::gui::ChartView>();
    hl::gui::bench::MeasureRebuild(state, *view);
}
BENCHMARK(BM_ChartViewRebuild)->Unit(benchmark::kMillisecond);

void BM_MassCurveRebuild(benchmark::State& state)
{
    PlanChartBenchSetup setup(0, 0);
    const auto view = setup.Show<hl::gui::MassCurveView>();
    hl::gui::bench::MeasureRebuild(state, *view);
}
BENCHMARK(BM_MassCurveRebuild)->Unit(benchmark::kMillisecond);

// One mouse step over the scene, near the curve and far from it by turns.
void BM_MassCurveReadOutMove(benchmark::State& state)
{
    PlanChartBenchSetup setup(0, 0);
    const auto view = setup.Show<hl::gui::MassCurveView>();
    hl::gui::SceneWidget& widget = *view->GetSceneWidget();
    const QPoint positions[] = {widget.MapFromScene(QPointF(0.5, 0.0)), widget.MapFromScene(QPointF(0.25, -0.5))};
    int step = 0;
    for (auto _ : state) {
        MovePointer(widget, positions[step % 2]);
        ++step;
    }
}
BENCHMARK(BM_MassCurveReadOutMove)->Unit(benchmark::kMillisecond);

} // namespace
