// The time-location chart over many tasks: a full rebuild, the paint of one
// frame, a scroll step, a drag step of three selected tasks (tool tip
// included) and a zoom step.
//
//   gui_bench --benchmark_filter='TimeLocation' --benchmark_repetitions=3
//
// Targets: rebuild of 10,000 tasks 250 ms, a frame 16 ms, a drag step 5 ms,
// a zoom step over 5,000 lines 100 ms; a scroll step without a stall.

#include "GraphicalViewBenchLoops.h"
#include "SampleBenchDocument.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using hl::date::Date;
using hl::date::TimeDuration;

struct TimeLocationBenchSetup {
    explicit TimeLocationBenchSetup(int tasks)
        : plan([tasks](hl::domain::Project& project, hl::domain::test::SampleProject& sample) {
            // Tasks of two to five days, a few a day, spread over the road.
            for (int index = 0; index < tasks; ++index) {
                const double from = (index * 37) % 900;
                hl::domain::Task* task =
                    hl::domain::test::AddSampleTask(project, *sample.fill, *sample.road, from, from + 100.0);
                task->SetProperty("startTime", Date(2024, 5, 6, 7) + TimeDuration::FromHours(24.0 * (index / 4)));
                task->SetProperty("duration", TimeDuration::FromHours(8.0 * (2 + index % 4)));
            }
            auto* settings = hl::gui::GetSettings()->timeLocationViewSettings();
            settings->SetProperty("calendarAxisTopInterval", hl::presentation::CalendarAxisInterval::None);
            settings->SetProperty("calendarAxisMidInterval", hl::presentation::CalendarAxisInterval::Month);
            settings->SetProperty("calendarAxisBottomInterval", hl::presentation::CalendarAxisInterval::Day);
        })
    {
        view = std::make_unique<hl::gui::TimeLocationView>(*plan.manager);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        // The axes change their size at the first build: the layout must
        // settle before frames are measured at the widget's real size.
        QCoreApplication::processEvents();
        ShowDays(60.0);
        // The scene's item index is built at its first query.
        view->GetScene().items(QPointF(0.0, 0.0));
    }

    void ShowDays(double days, double offsetDays = 0.0)
    {
        const hl::gui::CalendarAxis& axis = view->GetCalendarAxis();
        const Date from = Date(2024, 5, 6) + TimeDuration::FromHours(24.0 * offsetDays);
        const double y0 = axis.MapToScene(from);
        const double y1 = axis.MapToScene(from + TimeDuration::FromHours(24.0 * days));
        view->GetSceneWidget()->SetViewRect(QRectF(0.0, y0, 1.0, y1 - y0));
    }

    void SendMouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        hl::gui::SceneWidget& widget = *view->GetSceneWidget();
        QMouseEvent event(type, QPointF(position), QPointF(widget.mapTo(widget.window(), position)),
            QPointF(widget.mapToGlobal(position)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    hl::gui::bench::SampleBenchDocument plan;
    std::unique_ptr<hl::gui::TimeLocationView> view;
};

void BM_TimeLocationRebuild(benchmark::State& state)
{
    TimeLocationBenchSetup setup(static_cast<int>(state.range(0)));
    // What the new view rectangle left for the scene to do is done here, not
    // in the first rebuild measured.
    QCoreApplication::processEvents();
    hl::gui::bench::MeasureRebuild(state, *setup.view);
}
BENCHMARK(BM_TimeLocationRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TimeLocationPaint(benchmark::State& state)
{
    TimeLocationBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::bench::MeasurePaint(state, *setup.view);
}
BENCHMARK(BM_TimeLocationPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// One step of scrolling by a day, the new frame painted.
void BM_TimeLocationScroll(benchmark::State& state)
{
    TimeLocationBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    int day = 0;
    for (auto _ : state) {
        setup.ShowDays(60.0, day);
        sceneWidget.RenderTo(&frame);
        day = (day + 1) % 200;
    }
}
BENCHMARK(BM_TimeLocationScroll)->Arg(10000)->Unit(benchmark::kMillisecond);

// One wheel step (a tenth of the view) down, then up, the new frame painted:
// the view keeps its size, so the items keep their scene geometry.
void BM_TimeLocationWheelScroll(benchmark::State& state)
{
    TimeLocationBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    const double step = sceneWidget.GetViewRect().height() * 0.1;
    int index = 0;
    for (auto _ : state) {
        sceneWidget.Scroll(QPointF(0.0, index % 20 < 10 ? step : -step));
        sceneWidget.RenderTo(&frame);
        ++index;
    }
}
BENCHMARK(BM_TimeLocationWheelScroll)->Arg(10000)->Unit(benchmark::kMillisecond);

// Three selected tasks dragged: one mouse step with the tool tip.
void BM_TimeLocationDragStep(benchmark::State& state)
{
    TimeLocationBenchSetup setup(static_cast<int>(state.range(0)));
    const std::vector<hl::domain::Task*> tasks = setup.plan.sample.road->GetProject().GetTasks();
    setup.view->Select({tasks[2], tasks[3], tasks[4]});
    // The task's line, not its label.
    const hl::gui::TimeLocationTask* item = nullptr;
    for (QGraphicsItem* candidate : setup.view->GetObjectItems().at(tasks[3])) {
        if (auto* taskItem = dynamic_cast<const hl::gui::TimeLocationTask*>(candidate)) {
            item = taskItem;
        }
    }
    if (!item) {
        state.SkipWithError("no task item");
        return;
    }
    // The view shows the task, so the press lands on its line.
    const QPainterPath path = item->GetPath();
    const QRectF bounds = path.boundingRect();
    setup.view->GetSceneWidget()->SetViewRect(bounds.adjusted(-bounds.width(), -bounds.height(), bounds.width(), bounds.height()));
    QCoreApplication::processEvents();
    const QPoint press = setup.view->GetSceneWidget()->MapFromScene(path.pointAtPercent(0.5));
    setup.SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    setup.SendMouse(QEvent::MouseMove, press + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        setup.SendMouse(QEvent::MouseMove, press + QPoint(0, 20 + step % 40), Qt::NoButton, Qt::LeftButton);
        ++step;
    }
    state.counters["drag_state"] = item->GetDragState();
    // Back where it started: the release commits nothing.
    setup.SendMouse(QEvent::MouseMove, press, Qt::NoButton, Qt::LeftButton);
    setup.SendMouse(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_TimeLocationDragStep)->Arg(10000)->Unit(benchmark::kMillisecond);

// One zoom step: every line follows the new transform.
void BM_TimeLocationZoom(benchmark::State& state)
{
    TimeLocationBenchSetup setup(static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    bool in = true;
    const QPointF centre = sceneWidget.GetViewRect().center();
    for (auto _ : state) {
        sceneWidget.Zoom(centre, in, 1.3, true, true);
        in = !in;
    }
}
BENCHMARK(BM_TimeLocationZoom)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
