// The frames of the time-location and Gantt charts on the real-shaped plan
// of RealPlanViewsBench.cpp (10,000 tasks of ten crews over two years, 3,333
// links, task labels on), each view at 1600 x 1000, at every zoom level:
// "days" in view 750 (the whole plan), 61, 7 and 1. A frame is a repaint, a
// wheel scroll step, a Ctrl+wheel zoom step or a drag step of a task, each
// with its new picture; the opening counts the build, the view rectangle
// and the first frame, with the memory the open view holds.
//
//   gui_views_bench --benchmark_filter='RealPlanFrame' --benchmark_repetitions=3
//
// Targets: every frame 16 ms; opening 500 ms; 1 KB a task.

#include "../../ProcessMemory.h"
#include "SampleBenchDocument.h"

#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttViewTask.h"
#include "gui/views/MassHaulView.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskLayerItem.h"
#include "gui/views/TimeLocationTaskRecord.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace real_plan_bench {
// The plan of RealPlanViewsBench.cpp, made once for the process.
hl::gui::bench::SampleBenchDocument& RealPlan();
} // namespace real_plan_bench

namespace real_plan_frame_bench {

using hl::date::Date;
using hl::date::TimeDuration;

constexpr int TASKS = 10000;
const Date PLAN_START(2024, 5, 6);

bool IsGantt(const benchmark::State& state)
{
    return state.range(0) != 0;
}

std::unique_ptr<hl::gui::GraphicalView> MakeView(bool gantt)
{
    hl::gui::bench::SampleBenchDocument& plan = real_plan_bench::RealPlan();
    if (gantt) {
        return std::make_unique<hl::gui::GanttView>(*plan.manager);
    }
    return std::make_unique<hl::gui::TimeLocationView>(*plan.manager);
}

const hl::gui::CalendarAxis& AxisOf(hl::gui::GraphicalView& view, bool gantt)
{
    return gantt ? static_cast<hl::gui::GanttView&>(view).GetCalendarAxis()
                 : static_cast<hl::gui::TimeLocationView&>(view).GetCalendarAxis();
}

// The days from the middle of the plan's first year across the dates; the
// whole plan from five days before its start.
void ShowDays(hl::gui::GraphicalView& view, bool gantt, double days)
{
    hl::gui::SceneWidget& widget = *view.GetSceneWidget();
    const bool whole = days > 700.0;
    const Date from = PLAN_START + TimeDuration::FromHours(24.0 * (whole ? -5.0 : 150.0));
    const Date to = from + TimeDuration::FromHours(24.0 * days);
    const hl::gui::CalendarAxis& axis = AxisOf(view, gantt);
    const double a = axis.MapToScene(from);
    const double b = axis.MapToScene(to);
    const QRectF rect = widget.GetViewRect();
    widget.SetViewRect(gantt ? QRectF(a, rect.top(), b - a, rect.height()) : QRectF(rect.left(), a, rect.width(), b - a));
    QCoreApplication::processEvents();
}

struct OpenedView {
    std::unique_ptr<hl::gui::GraphicalView> view;
    QImage frame;

    hl::gui::SceneWidget& Widget() const { return *view->GetSceneWidget(); }
    void Paint() { Widget().RenderTo(&frame); }
};

// Made, shown, built, settled, the days set and painted once, as the window
// opens a view.
OpenedView Open(bool gantt, double days)
{
    OpenedView opened;
    opened.view = MakeView(gantt);
    opened.view->resize(1600, 1000);
    opened.view->show();
    QCoreApplication::processEvents();
    opened.view->Update();
    QCoreApplication::processEvents();
    ShowDays(*opened.view, gantt, days);
    opened.frame = QImage(opened.Widget().size(), QImage::Format_ARGB32_Premultiplied);
    opened.Paint();
    return opened;
}

double Days(const benchmark::State& state)
{
    return static_cast<double>(state.range(1));
}

// The Gantt chart's bars, with their timing, topmost first as the scene
// lists its items: those the bar layer paints and those with items of their
// own alike.
struct GanttBarShown {
    QRectF rect;
    int timing = 0;
};
std::vector<GanttBarShown> FindGanttBars(const QGraphicsScene& scene)
{
    std::vector<GanttBarShown> bars;
    for (const QGraphicsItem* item : scene.items()) {
        if (const auto* layer = dynamic_cast<const hl::gui::GanttBarLayerItem*>(item)) {
            for (std::size_t index = layer->GetRecordCount(); index-- > 0;) {
                const auto at = static_cast<std::uint32_t>(index);
                const hl::gui::GanttViewTask* own = layer->GetRealized(at);
                bars.push_back(
                    GanttBarShown {layer->GetBarRect(at), own ? own->GetTiming() : layer->GetRecord(at).timing});
            }
        }
    }
    return bars;
}

// With HL_BENCH_FRAMES set to a folder, the first frame of each opening is
// saved there, and for the Gantt a second one scrolled down to the first
// bar that starts in the days shown (the top rows' tasks lie before them),
// to be compared with those of another build.
void SaveFrames(OpenedView& opened, bool gantt, double days)
{
    const QString saveTo = qEnvironmentVariable("HL_BENCH_FRAMES");
    if (saveTo.isEmpty()) {
        return;
    }
    const QString name = QString("%1/open-%2-%3").arg(saveTo, gantt ? "gantt" : "tl").arg(days);
    opened.frame.save(name + ".png");
    if (!gantt) {
        return;
    }
    hl::gui::SceneWidget& widget = opened.Widget();
    const QRectF rect = widget.GetViewRect();
    double top = std::numeric_limits<double>::max();
    for (const GanttBarShown& bar : FindGanttBars(opened.view->GetScene())) {
        if (bar.rect.left() >= rect.left() && bar.rect.left() < rect.center().x()) {
            top = std::min(top, bar.rect.top());
        }
    }
    if (top == std::numeric_limits<double>::max()) {
        return;
    }
    widget.SetViewRect(QRectF(rect.left(), top - 40.0, rect.width(), rect.height()));
    QCoreApplication::processEvents();
    opened.Paint();
    opened.frame.save(name + "-bars.png");
}

void BM_RealPlanFrameOpen(benchmark::State& state)
{
    real_plan_bench::RealPlan();
    double memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = hl::bench::HeapInUseBytes();
        state.ResumeTiming();
        OpenedView opened = Open(IsGantt(state), Days(state));
        state.PauseTiming();
        // What the open view holds; the frame stands for the window's
        // backing store, not the view's.
        memory = double(hl::bench::HeapInUseBytes() - before - opened.frame.sizeInBytes()) / TASKS;
        SaveFrames(opened, IsGantt(state), Days(state));
        opened.view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes_per_task"] = memory;
}

void BM_RealPlanFrameRepaint(benchmark::State& state)
{
    OpenedView opened = Open(IsGantt(state), Days(state));
    for (auto _ : state) {
        opened.Paint();
    }
}

// A wheel step along the dates, forth and back in turn, so that no step
// stops at the plan's bounds (Shift+wheel in the Gantt chart, whose dates
// run across).
void BM_RealPlanFrameScroll(benchmark::State& state)
{
    OpenedView opened = Open(IsGantt(state), Days(state));
    hl::gui::SceneWidget& widget = opened.Widget();
    const Qt::KeyboardModifiers modifiers = IsGantt(state) ? Qt::ShiftModifier : Qt::NoModifier;
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    int index = 0;
    double step = 0.0;
    double paint = 0.0;
    for (auto _ : state) {
        QWheelEvent wheel(at, QPointF(widget.mapToGlobal(at.toPoint())), QPoint(),
            QPoint(0, index % 2 == 0 ? -120 : 120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(&widget, &wheel);
        const auto sent = std::chrono::steady_clock::now();
        opened.Paint();
        step += std::chrono::duration<double, std::milli>(sent - start).count();
        paint += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        ++index;
    }
    // Of a frame: moving the view and its items, and the paint, which
    // mends the moved picture where the step uncovered it.
    state.counters["step_ms"] = index > 0 ? step / index : 0.0;
    state.counters["paint_ms"] = index > 0 ? paint / index : 0.0;
}

// A Ctrl+wheel step in at the middle, then out.
void BM_RealPlanFrameZoom(benchmark::State& state)
{
    OpenedView opened = Open(IsGantt(state), Days(state));
    hl::gui::SceneWidget& widget = opened.Widget();
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    int index = 0;
    double step = 0.0;
    double paint = 0.0;
    for (auto _ : state) {
        QWheelEvent wheel(at, QPointF(widget.mapToGlobal(at.toPoint())), QPoint(),
            QPoint(0, index % 2 == 0 ? 120 : -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(&widget, &wheel);
        const auto sent = std::chrono::steady_clock::now();
        opened.Paint();
        step += std::chrono::duration<double, std::milli>(sent - start).count();
        paint += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        ++index;
    }
    // Of a frame: the step's new geometry, and the paint.
    state.counters["step_ms"] = index > 0 ? step / index : 0.0;
    state.counters["paint_ms"] = index > 0 ? paint / index : 0.0;
}

void SendMouse(hl::gui::SceneWidget& widget, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(position), QPointF(widget.mapTo(widget.window(), position)),
        QPointF(widget.mapToGlobal(position)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The Gantt chart's rows follow its grid: the grid scrolls to the row at
// the scene's top.
void ScrollGanttTo(hl::gui::GraphicalView& view, double top)
{
    QScrollBar& bar = *view.GetGrid()->verticalScrollBar();
    int low = bar.minimum();
    int high = bar.maximum();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        bar.setValue(middle);
        QCoreApplication::processEvents();
        if (view.GetSceneWidget()->GetViewRect().top() < top) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    bar.setValue(low);
    QCoreApplication::processEvents();
}

// The bar of a task with dates in the middle of the dates in view, in the
// Gantt chart whose rows show the first tasks.
std::optional<QRectF> FindGanttBar(hl::gui::SceneWidget& widget)
{
    const QRectF view = widget.GetViewRect();
    for (const GanttBarShown& bar : FindGanttBars(widget.GetScene())) {
        if (bar.timing == hl::gui::TaskItem::ALL && bar.rect.left() > view.left() && bar.rect.right() < view.right()
            && std::abs(bar.rect.center().x() - view.center().x()) < view.width() / 4.0) {
            return bar.rect;
        }
    }
    return std::nullopt;
}

// The middle of the first task item in view, in widget pixels: a press there
// takes the task.
std::optional<QPoint> FindTaskPoint(hl::gui::SceneWidget& widget, bool gantt)
{
    const QRectF view = widget.GetViewRect();
    const QPointF middle = view.center();
    QPointF best;
    double bestDistance = -1.0;
    std::vector<QPointF> points;
    if (gantt) {
        for (const GanttBarShown& bar : FindGanttBars(widget.GetScene())) {
            if (bar.timing == hl::gui::TaskItem::ALL) {
                points.push_back(bar.rect.center());
            }
        }
    } else {
        for (QGraphicsItem* item : widget.GetScene().items()) {
            const auto* line = dynamic_cast<const hl::gui::TimeLocationTask*>(item);
            if (line && !line->IsBoxForm()) {
                points.push_back(line->GetPath().pointAtPercent(0.5));
            }
            // The lines a layer paints, found without their items.
            if (const auto* layer = dynamic_cast<const hl::gui::TimeLocationTaskLayerItem*>(item)) {
                for (std::uint32_t index = 0; index < layer->GetRecordCount(); ++index) {
                    const hl::gui::TimeLocationTaskRecord& record = layer->GetRecord(index);
                    if (!layer->GetRealized(index)) {
                        layer->EnsureRecord(record);
                        points.push_back(record.line.GetPath().pointAtPercent(0.5));
                    }
                }
            }
        }
    }
    for (const QPointF& point : points) {
        if (!view.contains(point)) {
            continue;
        }
        const double distance = QLineF(point, middle).length();
        if (bestDistance < 0.0 || distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    if (bestDistance < 0.0) {
        return std::nullopt;
    }
    return widget.MapFromScene(best);
}

// One mouse step of a task dragged along the dates, with the new frame.
void BM_RealPlanFrameDrag(benchmark::State& state)
{
    const bool gantt = IsGantt(state);
    OpenedView opened = Open(gantt, Days(state));
    hl::gui::SceneWidget& widget = opened.Widget();
    if (gantt) {
        if (const std::optional<QRectF> bar = FindGanttBar(widget)) {
            ScrollGanttTo(*opened.view, bar->top() - widget.GetViewRect().height() / 2.0);
            opened.Paint();
        }
    }
    const std::optional<QPoint> press = FindTaskPoint(widget, gantt);
    if (!press) {
        state.SkipWithError("no task in view");
        return;
    }
    const auto along = [gantt](int pixels) { return gantt ? QPoint(pixels, 0) : QPoint(0, pixels); };
    SendMouse(widget, QEvent::MouseButtonPress, *press, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, *press + along(20), Qt::NoButton, Qt::LeftButton);
    opened.Paint();
    int step = 0;
    for (auto _ : state) {
        SendMouse(widget, QEvent::MouseMove, *press + along(20 + step % 40), Qt::NoButton, Qt::LeftButton);
        opened.Paint();
        ++step;
    }
    // Back where it started: the release commits nothing.
    SendMouse(widget, QEvent::MouseMove, *press, Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, *press, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

// A Ctrl+wheel step in at the middle, then out, as the window shows it: the
// first frame painted on the screen after the step (what the user waits
// for), then the turns of the event loop until the sharp picture is on the
// screen, each a slice of it. "view" 0 is the time-location chart at the
// days, 2 the mass-haul diagram of the whole plan; "sliced" 0 paints each
// new picture whole at once, as before slices.
void BM_RealPlanFrameZoomShown(benchmark::State& state)
{
    const bool massHaul = state.range(0) == 2;
    OpenedView opened;
    if (massHaul) {
        opened.view = std::make_unique<hl::gui::MassHaulView>(*real_plan_bench::RealPlan().manager);
        opened.view->resize(1600, 1000);
        opened.view->show();
        QCoreApplication::processEvents();
        opened.view->Update();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    } else {
        opened = Open(false, Days(state));
    }
    hl::gui::SceneWidget& widget = opened.Widget();
    const bool sliced = state.range(2) != 0;
    widget.SetSceneLayerSlicing(8.0, sliced ? 10.0 : std::numeric_limits<double>::infinity());
    // The picture kept, as after any settled frame.
    widget.repaint();
    widget.repaint();
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    int index = 0;
    double step = 0.0;
    double first = 0.0;
    double sharp = 0.0;
    double longestTurn = 0.0;
    double turns = 0.0;
    const auto since = [](const std::chrono::steady_clock::time_point& start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        QWheelEvent wheel(at, QPointF(widget.mapToGlobal(at.toPoint())), QPoint(),
            QPoint(0, index % 2 == 0 ? 120 : -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(&widget, &wheel);
        step += since(start);
        widget.repaint();
        first += since(start);
        while (widget.IsRenderingSceneLayer()) {
            const auto turn = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            longestTurn = std::max(longestTurn, since(turn));
            ++turns;
        }
        if (sliced) {
            // The one update of the complete picture.
            widget.repaint();
        }
        sharp += since(start);
        ++index;
    }
    // Of the first frame: the step's new geometry, then the paint.
    state.counters["step_ms"] = index > 0 ? step / index : 0.0;
    state.counters["first_frame_ms"] = index > 0 ? first / index : 0.0;
    state.counters["sharp_ms"] = index > 0 ? sharp / index : 0.0;
    state.counters["longest_turn_ms"] = longestTurn;
    state.counters["turns"] = index > 0 ? turns / index : 0.0;
}

BENCHMARK(BM_RealPlanFrameZoomShown)
    ->ArgNames({"view", "days", "sliced"})
    ->ArgsProduct({{0}, {750, 61}, {0, 1}})
    ->Args({2, 750, 0})
    ->Args({2, 750, 1})
    ->Unit(benchmark::kMillisecond);

#define REAL_PLAN_FRAMES(name)                                                                                         \
    BENCHMARK(name)                                                                                                    \
        ->ArgNames({"gantt", "days"})                                                                                  \
        ->ArgsProduct({{0, 1}, {750, 61, 7, 1}})                                                                       \
        ->Unit(benchmark::kMillisecond)

REAL_PLAN_FRAMES(BM_RealPlanFrameOpen)->Iterations(3);
REAL_PLAN_FRAMES(BM_RealPlanFrameRepaint);
REAL_PLAN_FRAMES(BM_RealPlanFrameScroll);
REAL_PLAN_FRAMES(BM_RealPlanFrameZoom);
REAL_PLAN_FRAMES(BM_RealPlanFrameDrag);

} // namespace real_plan_frame_bench
