// The time-location chart, the Gantt chart and the mass-haul diagram on a
// plan shaped like a real one: ten crews over two years on a road with two
// sections, 10,000 tasks, every third task linked finish-to-start to the
// crew's next one, task labels on, 2,000 hauls along the road. Each view at
// 1600 x 1000 ("view": 0 time-location, 1 Gantt, 2 mass-haul), the whole
// plan in view or about two months ("two_months"). "edit": 0 a task's
// duration, 1 the deletion of an early task, 2 the undo of that deletion,
// 3 its redo. The opening's counters split it into the build, the view
// rectangle set (a zoom to the plan) and the frame painted after it; an edit's into the
// commit, undo or redo itself, the views' rebuild and the frame's paint.
// The opening's memory is counted shown, once more after the window did
// what it leaves for idle time, and hidden, as behind another tab. Edits
// come as a planner makes them, with a pause before each one.
//
//   gui_views_bench --benchmark_filter='RealPlan' --benchmark_repetitions=3
//
// Targets: opening a view 500 ms; a repaint, a wheel scroll step and a zoom
// step (each with its new frame) 16 ms; one committed edit, undo or redo
// with the three views open (one shown, as the tabs of the window show
// them), the shown view rebuilt and painted, 100 ms; a mass-haul frame with
// 2,000 hauls 16 ms; memory of the open views 1 KB a task.

#include "../../ProcessMemory.h"
#include "SampleBenchDocument.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/GanttView.h"
#include "gui/views/MassHaulView.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace real_plan_bench {

using hl::date::Date;
using hl::date::TimeDuration;

constexpr int CREWS = 10;
constexpr int TASKS = 10000;
constexpr int HAULS = 2000;
constexpr double PLAN_DAYS = 730.0;
const Date PLAN_START(2024, 5, 6);

enum class Kind { TimeLocation, Gantt, MassHaul };

// Crew c works its way along its own stretch of the road or of a section,
// task after task, about a day and a half each; a crew's tasks overlap
// their neighbours a little, as crews do.
void FillRealPlan(hl::domain::Project& project, hl::domain::test::SampleProject& sample, int hauls)
{
    std::vector<hl::domain::Task*> cuts;
    std::vector<hl::domain::Task*> fills;
    std::vector<std::vector<hl::domain::Task*>> crews(CREWS);
    const int perCrew = TASKS / CREWS;
    for (int crew = 0; crew < CREWS; ++crew) {
        hl::domain::Location& location = crew < 4 ? *sample.road : crew < 7 ? *sample.sectionA : *sample.sectionB;
        const double length = crew < 4 ? 1000.0 : crew < 7 ? 500.0 : 400.0;
        for (int index = 0; index < perCrew; ++index) {
            const double span = 20.0 + (index * 13 + crew * 7) % 40;
            const double from = std::fmod(index * 17.0 + crew * 53.0, length - span);
            hl::domain::Material& material = (index + crew) % 2 == 0 ? *sample.rock : *sample.fill;
            hl::domain::Task* task = hl::domain::test::AddSampleTask(project, material, location, from, from + span);
            task->SetName("Crew " + std::to_string(crew + 1) + " task " + std::to_string(index + 1));
            const double day = PLAN_DAYS * index / perCrew;
            task->SetProperty("startTime", PLAN_START + TimeDuration::FromHours(24.0 * std::floor(day) + 7.0));
            task->SetProperty("duration", TimeDuration::FromHours(8.0 * (1 + (index + crew) % 3)));
            crews[crew].push_back(task);
            // Hauls run along the road, without a route between locations,
            // over the first 100 m from a task's start.
            if (&location == sample.road && from + 100.0 <= length) {
                ((index + crew) % 2 == 0 ? cuts : fills).push_back(task);
            }
        }
    }
    // A third of the tasks: 3,333 links.
    int links = 0;
    for (int crew = 0; crew < CREWS && links < TASKS / 3; ++crew) {
        for (int index = 0; index + 1 < perCrew && links < TASKS / 3; index += 3) {
            hl::serialization::Create<hl::domain::Dependency>(*crews[crew][index], *crews[crew][index + 1],
                hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
            ++links;
        }
    }
    for (int index = 0; index < hauls; ++index) {
        hl::gui::bench::AddBenchHaul(*cuts[(index * 5) % cuts.size()], *fills[(index * 7) % fills.size()],
            *sample.rock, 10.0 * (1 + index % 20), Date(), Date());
    }
    for (hl::presentation::ViewSettings* settings :
        std::initializer_list<hl::presentation::ViewSettings*> {hl::gui::GetSettings()->timeLocationViewSettings(),
            hl::gui::GetSettings()->ganttViewSettings()}) {
        settings->SetProperty("calendarAxisTopInterval", hl::presentation::CalendarAxisInterval::Year);
        settings->SetProperty("calendarAxisMidInterval", hl::presentation::CalendarAxisInterval::Month);
        settings->SetProperty("calendarAxisBottomInterval", hl::presentation::CalendarAxisInterval::Day);
    }
}

// The plan, with 2,000 hauls between its cuts and fills, is made once for
// the process: 10,000 tasks take a while to make. Edits measured are undone
// before their benchmark ends. It lives to the end of the process, as the
// gui's teardown cannot run in static destruction.
hl::gui::bench::SampleBenchDocument& RealPlan()
{
    static auto* plan = new hl::gui::bench::SampleBenchDocument(
        [](hl::domain::Project& project, hl::domain::test::SampleProject& sample) { FillRealPlan(project, sample, HAULS); });
    return *plan;
}

std::unique_ptr<hl::gui::GraphicalView> MakeView(Kind kind, hl::gui::DocumentViewManager& manager)
{
    switch (kind) {
    case Kind::TimeLocation:
        return std::make_unique<hl::gui::TimeLocationView>(manager);
    case Kind::Gantt:
        return std::make_unique<hl::gui::GanttView>(manager);
    case Kind::MassHaul:
        break;
    }
    return std::make_unique<hl::gui::MassHaulView>(manager);
}

// The whole plan, or two months from the fifth, across the dates; the
// frame follows at the next turn of the event loop.
void ShowPlanDates(Kind kind, hl::gui::GraphicalView& view, bool twoMonths)
{
    hl::gui::SceneWidget& widget = *view.GetSceneWidget();
    const Date from = PLAN_START + TimeDuration::FromHours(24.0 * (twoMonths ? 150.0 : -5.0));
    const Date to = from + TimeDuration::FromHours(24.0 * (twoMonths ? 61.0 : PLAN_DAYS + 15.0));
    if (kind == Kind::TimeLocation) {
        const hl::gui::CalendarAxis& axis = static_cast<hl::gui::TimeLocationView&>(view).GetCalendarAxis();
        const QRectF rect = widget.GetViewRect();
        widget.SetViewRect(QRectF(rect.left(), axis.MapToScene(from), rect.width(), axis.MapToScene(to) - axis.MapToScene(from)));
    } else if (kind == Kind::Gantt) {
        const hl::gui::CalendarAxis& axis = static_cast<hl::gui::GanttView&>(view).GetCalendarAxis();
        const QRectF rect = widget.GetViewRect();
        widget.SetViewRect(QRectF(axis.MapToScene(from), rect.top(), axis.MapToScene(to) - axis.MapToScene(from), rect.height()));
    }
}

// How long the steps of the last opening took, in milliseconds.
struct OpenSteps {
    double build = 0;
    double viewRect = 0;
    double paint = 0;
};

double MillisecondsSince(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The view rectangle of the dates, as a view saved showing them restores
// it; null for the mass-haul view, which opens on its whole plan. Mapping
// the dates takes a built view, made once for each and not timed.
QRectF PlanDatesRect(Kind kind, bool twoMonths)
{
    static std::map<std::pair<Kind, bool>, QRectF> rects;
    const std::pair<Kind, bool> key(kind, twoMonths);
    auto found = rects.find(key);
    if (found == rects.end()) {
        std::unique_ptr<hl::gui::GraphicalView> view = MakeView(kind, *RealPlan().manager);
        view->resize(1600, 1000);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        ShowPlanDates(kind, *view, twoMonths);
        const QRectF rect = kind == Kind::MassHaul ? QRectF() : view->GetSceneWidget()->GetViewRect();
        view.reset();
        QCoreApplication::processEvents();
        found = rects.emplace(key, rect).first;
    }
    return found->second;
}

// A view opened as the window opens it: made and shown, which restores the
// view rectangle it was saved with (here the dates), then built and
// painted, as the window paints it.
std::unique_ptr<hl::gui::GraphicalView> OpenView(Kind kind, bool twoMonths, OpenSteps* steps = nullptr)
{
    hl::gui::bench::SampleBenchDocument& plan = RealPlan();
    const QRectF dates = PlanDatesRect(kind, twoMonths);
    OpenSteps local;
    OpenSteps& times = steps ? *steps : local;
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<hl::gui::GraphicalView> view = MakeView(kind, *plan.manager);
    view->resize(1600, 1000);
    view->show();
    QCoreApplication::processEvents();
    if (!dates.isNull()) {
        view->GetSceneWidget()->SetViewRect(dates);
    }
    times.viewRect = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    view->Update();
    times.build = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    // A second turn takes the layout the build changed (the Gantt view's
    // scroll bar) and the frame painted again at the settled size.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    times.paint = MillisecondsSince(start);
    return view;
}

// The scene widget of an open view painted into a frame of its size.
QImage RenderFrame(hl::gui::GraphicalView& view)
{
    QImage frame(view.GetSceneWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    view.GetSceneWidget()->RenderTo(&frame);
    return frame;
}

// An open view and its frame painted once more, as the benchmarks after
// the opening start from.
std::unique_ptr<hl::gui::GraphicalView> OpenView(Kind kind, bool twoMonths, QImage& frame)
{
    std::unique_ptr<hl::gui::GraphicalView> view = OpenView(kind, twoMonths);
    frame = RenderFrame(*view);
    return view;
}

// Runs the event loop for that long, as the window between the user's
// steps, doing what it leaves for idle time.
void LetIdle(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
// A first look at the opened plan, and a pause between two steps.
constexpr std::chrono::milliseconds FirstLook {1500};
constexpr std::chrono::milliseconds BetweenSteps {300};

Kind KindOf(const benchmark::State& state)
{
    return static_cast<Kind>(state.range(0));
}

void BM_RealPlanOpen(benchmark::State& state)
{
    RealPlan();
    double memory = 0;
    double settledMemory = 0;
    double hiddenMemory = 0;
    OpenSteps steps;
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = hl::bench::HeapInUseBytes();
        state.ResumeTiming();
        std::unique_ptr<hl::gui::GraphicalView> view = OpenView(KindOf(state), state.range(1) != 0, &steps);
        state.PauseTiming();
        // What the open view holds once painted again, as an expose does,
        // with the picture it then keeps; the frame and the window's
        // backing store are the window's, not the view's.
        const QImage frame = RenderFrame(*view);
        QBackingStore* store = view->backingStore();
        const long long backingStore = store ? 4LL * store->size().width() * store->size().height() : 0;
        memory = double(hl::bench::HeapInUseBytes() - before - frame.sizeInBytes() - backingStore) / TASKS;
        // Once the window did what it leaves for idle time.
        LetIdle(FirstLook);
        settledMemory = double(hl::bench::HeapInUseBytes() - before - frame.sizeInBytes() - backingStore) / TASKS;
        // Behind another tab: what the view holds out of sight.
        view->hide();
        QCoreApplication::processEvents();
        hiddenMemory = double(hl::bench::HeapInUseBytes() - before - frame.sizeInBytes() - backingStore) / TASKS;
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes_per_task"] = memory;
    state.counters["settled_bytes_per_task"] = settledMemory;
    state.counters["hidden_bytes_per_task"] = hiddenMemory;
    // The last opening's steps: the view made and shown with its view
    // rectangle, the build, the one frame.
    state.counters["build_ms"] = steps.build;
    state.counters["view_rect_ms"] = steps.viewRect;
    state.counters["paint_ms"] = steps.paint;
}

void BM_RealPlanRepaint(benchmark::State& state)
{
    QImage frame;
    const auto view = OpenView(KindOf(state), state.range(1) != 0, frame);
    for (auto _ : state) {
        view->GetSceneWidget()->RenderTo(&frame);
    }
}

// One wheel step (a tenth of the view) along the dates, forth and back, as
// the mouse wheel sends it; the mass-haul diagram along the stations
// (Shift+wheel, as the Gantt chart).
void BM_RealPlanScroll(benchmark::State& state)
{
    QImage frame;
    const auto view = OpenView(KindOf(state), state.range(1) != 0, frame);
    hl::gui::SceneWidget& widget = *view->GetSceneWidget();
    const Qt::KeyboardModifiers modifiers = KindOf(state) == Kind::TimeLocation ? Qt::NoModifier : Qt::ShiftModifier;
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    int index = 0;
    for (auto _ : state) {
        QWheelEvent wheel(at, QPointF(widget.mapToGlobal(at.toPoint())), QPoint(), QPoint(0, index % 10 < 5 ? -120 : 120), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &wheel);
        widget.RenderTo(&frame);
        ++index;
    }
}

// One Ctrl+wheel step in and the next out, at the middle of the view.
void BM_RealPlanZoom(benchmark::State& state)
{
    QImage frame;
    const auto view = OpenView(KindOf(state), state.range(1) != 0, frame);
    hl::gui::SceneWidget& widget = *view->GetSceneWidget();
    const QPointF centre = widget.GetViewRect().center();
    bool in = true;
    for (auto _ : state) {
        widget.Zoom(centre, in, 1.25, true, true);
        widget.RenderTo(&frame);
        in = !in;
    }
}

#define REAL_PLAN_VIEWS(name)                                                                                          \
    BENCHMARK(name)                                                                                                    \
        ->ArgNames({"view", "two_months"})                                                                             \
        ->Args({0, 0})                                                                                                 \
        ->Args({0, 1})                                                                                                 \
        ->Args({1, 0})                                                                                                 \
        ->Args({1, 1})                                                                                                 \
        ->Args({2, 0})                                                                                                 \
        ->Unit(benchmark::kMillisecond)

REAL_PLAN_VIEWS(BM_RealPlanOpen)->Iterations(3);
REAL_PLAN_VIEWS(BM_RealPlanRepaint);
REAL_PLAN_VIEWS(BM_RealPlanScroll);
REAL_PLAN_VIEWS(BM_RealPlanZoom);

// The three views open as tabs of the window: the one of `shown` on screen,
// the others hidden behind it. The window answers a commit by updating
// every view, then paints the shown one.
struct OpenViews {
    explicit OpenViews(Kind shown, bool twoMonths)
    {
        for (Kind kind : {Kind::TimeLocation, Kind::Gantt, Kind::MassHaul}) {
            QImage frame;
            views.push_back(OpenView(kind, twoMonths, frame));
            if (kind == shown) {
                this->frame = frame;
                visible = views.back().get();
            }
        }
        for (const auto& view : views) {
            if (view.get() != visible) {
                view->hide();
            }
        }
        // The planner looks at the plan before the first edit.
        LetIdle(FirstLook);
    }

    void Answer()
    {
        auto start = std::chrono::steady_clock::now();
        for (const auto& view : views) {
            view->Update();
        }
        rebuild = MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        visible->GetSceneWidget()->RenderTo(&frame);
        paint = MillisecondsSince(start);
    }

    // A step the user takes between the measured ones, answered, and the
    // pause after it.
    template <class Step>
    void AnswerAndLetIdle(Step&& step)
    {
        step();
        Answer();
        LetIdle(BetweenSteps);
    }

    // The last answer's rebuild of the views and paint of the frame, in
    // milliseconds.
    double rebuild = 0;
    double paint = 0;

    std::vector<std::unique_ptr<hl::gui::GraphicalView>> views;
    hl::gui::GraphicalView* visible = nullptr;
    QImage frame;
};

hl::domain::Task* EarlyTask()
{
    // The fourth task of the first crew, one of the plan's earliest, the
    // predecessor of a link.
    return RealPlan().sample.road->GetProject().GetTasks()[5];
}

void Commit(const QString& description, const std::function<void()>& edit)
{
    const auto transaction = hl::gui::StartTransaction();
    edit();
    transaction->Commit(description);
}

// The measured step's parts, in milliseconds: the commit, undo or redo
// itself, the views' rebuild and the frame's paint.
struct StepParts {
    double step = 0;
    double rebuild = 0;
    double paint = 0;
};

// With HL_EDIT_FRAMES set to a folder, the frame after each measured step
// is saved there in turn, to be compared with those of another build.
void SaveEditFrame(const QImage& frame)
{
    const QString folder = qEnvironmentVariable("HL_EDIT_FRAMES");
    if (folder.isEmpty()) {
        return;
    }
    static int saved = 0;
    const QString name = folder + QStringLiteral("/frame%1.png").arg(saved++, 3, 10, QLatin1Char('0'));
    if (!frame.save(name)) {
        qWarning("The frame could not be saved as %s", qPrintable(name));
    }
}

// Runs the step and the window's answer to it, noting the parts.
template <class Step>
void MeasureStep(OpenViews& open, StepParts& parts, Step&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    parts.step = MillisecondsSince(start);
    open.Answer();
    parts.rebuild = open.rebuild;
    parts.paint = open.paint;
    SaveEditFrame(open.frame);
}

enum class Edit { Duration, Deletion, UndoDeletion, RedoDeletion };

// One committed edit with the three views open, answered by the window.
void BM_RealPlanEdit(benchmark::State& state)
{
    const auto edit = static_cast<Edit>(state.range(2));
    OpenViews open(KindOf(state), false);
    hl::gui::Document& document = *hl::gui::GetDocument();
    int step = 0;
    StepParts parts;
    const auto deletion = [] { Commit(QStringLiteral("Delete"), [] { EarlyTask()->Destroy(); }); };
    for (auto _ : state) {
        switch (edit) {
        case Edit::Duration:
            MeasureStep(open, parts, [&] {
                Commit(QStringLiteral("Duration"), [&] {
                    EarlyTask()->SetProperty("duration", TimeDuration::FromHours(8.0 * (2 + step % 2)));
                });
            });
            break;
        case Edit::Deletion:
            MeasureStep(open, parts, deletion);
            state.PauseTiming();
            open.AnswerAndLetIdle([&] { document.Undo(); });
            state.ResumeTiming();
            break;
        case Edit::UndoDeletion:
            state.PauseTiming();
            open.AnswerAndLetIdle(deletion);
            state.ResumeTiming();
            MeasureStep(open, parts, [&] { document.Undo(); });
            break;
        case Edit::RedoDeletion:
            state.PauseTiming();
            open.AnswerAndLetIdle(deletion);
            open.AnswerAndLetIdle([&] { document.Undo(); });
            state.ResumeTiming();
            MeasureStep(open, parts, [&] { document.Redo(); });
            state.PauseTiming();
            open.AnswerAndLetIdle([&] { document.Undo(); });
            state.ResumeTiming();
            break;
        }
        state.PauseTiming();
        LetIdle(BetweenSteps);
        state.ResumeTiming();
        ++step;
    }
    if (edit == Edit::Duration) {
        // Back to the plan the other benchmarks measure.
        if (step % 2 == 1) {
            Commit(QStringLiteral("Duration"), [] { EarlyTask()->SetProperty("duration", TimeDuration::FromHours(8.0)); });
        }
    }
    // The last measured step's parts.
    state.counters["items"] = static_cast<double>(open.visible->GetScene().items().size());
    state.counters["step_ms"] = parts.step;
    state.counters["rebuild_ms"] = parts.rebuild;
    state.counters["paint_ms"] = parts.paint;
}
BENCHMARK(BM_RealPlanEdit)
    ->ArgNames({"view", "two_months", "edit"})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Args({0, 0, 3})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 0, 2})
    ->Args({1, 0, 3})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1})
    ->Args({2, 0, 2})
    ->Args({2, 0, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The commit alone, no view open: the part of an edit's answer that the
// views do not control.
void BM_RealPlanCommitOnly(benchmark::State& state)
{
    RealPlan();
    int step = 0;
    for (auto _ : state) {
        Commit(QStringLiteral("Duration"),
            [&] { EarlyTask()->SetProperty("duration", TimeDuration::FromHours(8.0 * (2 + step % 2))); });
        ++step;
    }
    if (step % 2 == 1) {
        Commit(QStringLiteral("Duration"), [] { EarlyTask()->SetProperty("duration", TimeDuration::FromHours(8.0)); });
    }
}
BENCHMARK(BM_RealPlanCommitOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The time-location view opened as BM_RealPlanOpen opens it, with the task
// labels turned off: what the lines hold without their labels.
void BM_RealPlanOpenWithoutLabels(benchmark::State& state)
{
    RealPlan();
    const auto showLabels = [](bool show) {
        Commit(show ? QStringLiteral("Labels on") : QStringLiteral("Labels off"),
            [show] { hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty("showTaskLabels", show); });
    };
    showLabels(false);
    BM_RealPlanOpen(state);
    showLabels(true);
}
BENCHMARK(BM_RealPlanOpenWithoutLabels)
    ->ArgNames({"view", "two_months"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The deletion of the early task, its undo and its redo ("edit" 1 to 3, as
// above) with no view open: what the history itself takes of those answers.
void BM_RealPlanHistoryOnly(benchmark::State& state)
{
    const auto edit = static_cast<Edit>(state.range(0));
    RealPlan();
    hl::gui::Document& document = *hl::gui::GetDocument();
    const auto deletion = [] { Commit(QStringLiteral("Delete"), [] { EarlyTask()->Destroy(); }); };
    for (auto _ : state) {
        switch (edit) {
        case Edit::Duration:
        case Edit::Deletion:
            deletion();
            state.PauseTiming();
            document.Undo();
            state.ResumeTiming();
            break;
        case Edit::UndoDeletion:
            state.PauseTiming();
            deletion();
            state.ResumeTiming();
            document.Undo();
            break;
        case Edit::RedoDeletion:
            state.PauseTiming();
            deletion();
            document.Undo();
            state.ResumeTiming();
            document.Redo();
            state.PauseTiming();
            document.Undo();
            state.ResumeTiming();
            break;
        }
    }
}
BENCHMARK(BM_RealPlanHistoryOnly)->ArgName("edit")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace real_plan_bench
