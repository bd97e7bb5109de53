// The mass-haul diagram over many tasks and hauls: a full rebuild, the paint
// of one frame, one mouse step of the haul input and one refresh of the
// new-haul dialog with its route.
//
//   gui_bench --benchmark_filter='MassHaul|AddHaul' --benchmark_repetitions=3
//
// Targets: rebuild of 5,000 tasks and 2,000 hauls 250 ms, a frame of the
// unchanged diagram and one after a selection 16 ms, a haul-mode move over
// 5,000 tasks 5 ms, the dialog's refresh 50 ms.

#include "GraphicalViewBenchLoops.h"
#include "SampleBenchDocument.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/AddHaulDialog.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulView.h"
#include "gui/widgets/NumberEdit.h"

#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

struct MassHaulBenchSetup {
    MassHaulBenchSetup(int tasks, int hauls)
        : plan([&](hl::domain::Project& project, hl::domain::test::SampleProject& sample) {
            for (int index = 0; index < tasks; ++index) {
                const double from = (index * 37) % 900;
                hl::domain::Material& material = index % 2 == 0 ? *sample.rock : *sample.fill;
                (index % 2 == 0 ? cuts : fills)
                    .push_back(hl::domain::test::AddSampleTask(project, material, *sample.road, from, from + 100.0));
            }
            for (int index = 0; index < hauls; ++index) {
                hl::gui::bench::AddBenchHaul(*cuts[index % cuts.size()], *fills[(index * 7) % fills.size()],
                    *sample.rock, 100.0 * (index % 40), hl::date::Date(), hl::date::Date());
            }
        })
    {
        view = std::make_unique<hl::gui::MassHaulView>(*plan.manager);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        QCoreApplication::processEvents();
        view->GetScene().items(QPointF(0.0, 0.0));
    }

    void SendMouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        hl::gui::SceneWidget& widget = *view->GetSceneWidget();
        QMouseEvent event(type, QPointF(position), QPointF(widget.mapTo(widget.window(), position)),
            QPointF(widget.mapToGlobal(position)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    QPoint Over(const hl::domain::Task& task) const
    {
        for (QGraphicsItem* item : view->GetScene().items()) {
            if (auto* taskItem = dynamic_cast<hl::gui::MassHaulTask*>(item); taskItem && &taskItem->GetTask() == &task) {
                return view->GetSceneWidget()->MapFromScene(taskItem->GetAnchorPoint());
            }
        }
        return {};
    }

    // Along the axis by their ends: the scene's order of the arrows
    // follows the addresses of their items, which change from run to run.
    QList<QGraphicsItem*> Arrows() const
    {
        std::vector<hl::gui::MassHaulHaul*> found;
        for (QGraphicsItem* item : view->GetScene().items()) {
            if (auto* arrow = dynamic_cast<hl::gui::MassHaulHaul*>(item)) {
                found.push_back(arrow);
            }
        }
        const auto key = [](const hl::gui::MassHaulHaul* arrow) {
            return std::make_tuple(arrow->GetSourcePoint().x(), arrow->GetDestinationPoint().x(), arrow->GetLevel(),
                arrow->GetSourcePoint().y(), arrow->GetDestinationPoint().y());
        };
        std::stable_sort(found.begin(), found.end(), [&key](const auto* a, const auto* b) { return key(a) < key(b); });
        QList<QGraphicsItem*> arrows;
        for (hl::gui::MassHaulHaul* arrow : found) {
            arrows.append(arrow);
        }
        return arrows;
    }

    // Filled while the plan is made, so declared before it.
    std::vector<hl::domain::Task*> cuts;
    std::vector<hl::domain::Task*> fills;
    hl::gui::bench::SampleBenchDocument plan;
    std::unique_ptr<hl::gui::MassHaulView> view;
};

void BM_MassHaulRebuild(benchmark::State& state)
{
    MassHaulBenchSetup setup(5000, static_cast<int>(state.range(0)));
    hl::gui::bench::MeasureRebuild(state, *setup.view);
}
BENCHMARK(BM_MassHaulRebuild)->Arg(2000)->Unit(benchmark::kMillisecond);

// With the hauls, and without them to show what the arrows cost.
void BM_MassHaulPaint(benchmark::State& state)
{
    MassHaulBenchSetup setup(5000, static_cast<int>(state.range(0)));
    hl::gui::bench::MeasurePaint(state, *setup.view);
}
BENCHMARK(BM_MassHaulPaint)->Arg(2000)->Arg(2500)->Arg(0)->Unit(benchmark::kMillisecond);

// Frames after change(arrow, odd) of one arrow in the middle, made with the
// timing paused on odd and even steps by turns, once the picture is kept.
template <typename Change>
void MeasureFramesAfterArrowChange(benchmark::State& state, Change&& change)
{
    MassHaulBenchSetup setup(5000, static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    const QList<QGraphicsItem*> arrows = setup.Arrows();
    if (arrows.isEmpty()) {
        state.SkipWithError("no arrows");
        return;
    }
    auto& arrow = dynamic_cast<hl::gui::MassHaulHaul&>(*arrows[arrows.size() / 2]);
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    sceneWidget.RenderTo(&frame);
    sceneWidget.RenderTo(&frame);
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        odd = !odd;
        change(arrow, odd);
        state.ResumeTiming();
        sceneWidget.RenderTo(&frame);
    }
}

// The frame after the user selected or deselected one arrow, by turns: an
// arrow paints the same either way, so the kept picture stays and the
// selection is drawn over it.
void BM_MassHaulPaintAfterChange(benchmark::State& state)
{
    MeasureFramesAfterArrowChange(state, [](hl::gui::MassHaulHaul& arrow, bool odd) {
        arrow.GetSceneWidget().SelectItem(&arrow, odd);
    });
}
BENCHMARK(BM_MassHaulPaintAfterChange)->Arg(2000)->Unit(benchmark::kMillisecond);

// The frame after one arrow moved to another level and back, by turns: the
// kept picture is painted again where the arrow was and is (no target).
void BM_MassHaulPaintAfterArrowMove(benchmark::State& state)
{
    std::optional<double> level;
    MeasureFramesAfterArrowChange(state, [&](hl::gui::MassHaulHaul& arrow, bool odd) {
        if (!level) {
            level = arrow.GetLevel();
        }
        arrow.SetLevel(odd ? *level * 1.05 : *level);
    });
}
BENCHMARK(BM_MassHaulPaintAfterArrowMove)->Arg(2000)->Unit(benchmark::kMillisecond);

// The frame after a change of the whole scene, which paints every item
// again, once the arrows keep what they paint at this zoom (no target).
void BM_MassHaulPaintAll(benchmark::State& state)
{
    MassHaulBenchSetup setup(5000, static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    const QList<QGraphicsItem*> arrows = setup.Arrows();
    const auto allKept = [&arrows] {
        return std::all_of(arrows.begin(), arrows.end(),
            [](QGraphicsItem* item) { return static_cast<hl::gui::MassHaulHaul*>(item)->KeepsParts(); });
    };
    // Arrows keep their parts within a share of the time passing.
    for (int warm = 0; warm < 50 && !allKept(); ++warm) {
        setup.view->GetScene().update();
        sceneWidget.RenderTo(&frame);
    }
    for (auto _ : state) {
        state.PauseTiming();
        setup.view->GetScene().update();
        state.ResumeTiming();
        sceneWidget.RenderTo(&frame);
    }
}
BENCHMARK(BM_MassHaulPaintAll)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first two frames at a new zoom, in and out by turns: the first
// paints every item straight, the second keeps what the arrows paint.
void BM_MassHaulFirstFramesAfterZoom(benchmark::State& state)
{
    MassHaulBenchSetup setup(5000, static_cast<int>(state.range(0)));
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    sceneWidget.RenderTo(&frame);
    bool in = false;
    for (auto _ : state) {
        state.PauseTiming();
        in = !in;
        sceneWidget.ZoomAtCenter(in, 1.25);
        state.ResumeTiming();
        sceneWidget.RenderTo(&frame);
        sceneWidget.RenderTo(&frame);
    }
}
BENCHMARK(BM_MassHaulFirstFramesAfterZoom)->Arg(2000)->Unit(benchmark::kMillisecond);

// The haul input over the diagram: one mouse step, over a fitting task and
// over an empty place by turns.
void BM_MassHaulHaulModeMove(benchmark::State& state)
{
    MassHaulBenchSetup setup(5000, 2000);
    if (!setup.view->Insert(hl::domain::Haul::ClassId())) {
        state.SkipWithError("no haul mode");
        return;
    }
    const QPoint press = setup.Over(*setup.cuts.front());
    setup.SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    const QPoint over = setup.Over(*setup.fills.front());
    const QPoint empty = setup.view->GetSceneWidget()->MapFromScene(QPointF(0.99, 0.95));
    int step = 0;
    for (auto _ : state) {
        setup.SendMouse(QEvent::MouseMove, step % 2 ? over : empty, Qt::NoButton, Qt::LeftButton);
        ++step;
    }
    setup.view->CancelInsert();
}
BENCHMARK(BM_MassHaulHaulModeMove)->Unit(benchmark::kMillisecond);

// The dialog's refresh after a station edit: route, amounts and checks.
void BM_AddHaulDialogUpdate(benchmark::State& state)
{
    MassHaulBenchSetup setup(5000, 2000);
    hl::gui::AddHaulDialog dialog(setup.cuts.front(), setup.fills.front(), nullptr);
    dialog.Update();
    int step = 0;
    for (auto _ : state) {
        dialog.GetSourceStationEdit(1)->SetValue(*setup.cuts.front()->GetStartStation() + step % 100);
        dialog.Update();
        ++step;
    }
}
BENCHMARK(BM_AddHaulDialogUpdate)->Unit(benchmark::kMillisecond);

} // namespace
