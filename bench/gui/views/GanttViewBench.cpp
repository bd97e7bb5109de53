// The Gantt chart and the object grid over many tasks: a full rebuild (the
// row order saved first), the paint of one frame, a scroll step, a cell
// edit through to the rebuilt view, and sorting a large grid.
//
//   gui_bench --benchmark_filter='Gantt|ObjectGrid'
//
// Targets: rebuild of 10,000 tasks 500 ms, a frame 16 ms, a cell edit to the
// rebuilt view 500 ms, sorting 100,000 rows 200 ms. The first save of the
// rows of a plan never sorted is measured on its own.

#include "GraphicalViewBenchLoops.h"
#include "SampleBenchDocument.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/GanttView.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using hl::date::Date;
using hl::date::TimeDuration;

struct GanttBenchSetup {
    GanttBenchSetup(int tasks, bool gantt)
        : plan([tasks](hl::domain::Project& project, hl::domain::test::SampleProject&) {
            // Summaries of ten tasks each, a few days long, a few a day.
            hl::domain::Task* summary = nullptr;
            for (int index = 0; index < tasks; ++index) {
                if (index % 10 == 0) {
                    summary = hl::serialization::Create<hl::domain::Task>(*project.rootTask());
                }
                auto* task = hl::serialization::Create<hl::domain::Task>(*summary);
                task->SetName("Task " + std::to_string((index * 7919) % tasks));
                task->SetProperty("startTime", Date(2024, 5, 6, 7) + TimeDuration::FromHours(24.0 * (index / 20)));
                task->SetProperty("duration", TimeDuration::FromHours(8.0 * (2 + index % 4)));
            }
            auto* settings = hl::gui::GetSettings()->ganttViewSettings();
            settings->SetProperty("calendarAxisTopInterval", hl::presentation::CalendarAxisInterval::None);
            settings->SetProperty("calendarAxisMidInterval", hl::presentation::CalendarAxisInterval::Month);
            settings->SetProperty("calendarAxisBottomInterval", hl::presentation::CalendarAxisInterval::Day);
        })
    {
        view = gantt ? std::make_unique<hl::gui::GanttView>(*plan.manager)
                     : std::make_unique<hl::gui::ObjectGridView>(*plan.manager, hl::domain::Task::ClassId());
        view->resize(1400, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        QCoreApplication::processEvents();
    }

    hl::gui::bench::SampleBenchDocument plan;
    std::unique_ptr<hl::gui::ObjectGridView> view;
};

// The row order saved, then the grid and the bars rebuilt, in a plan whose
// rows have their positions already (it was sorted, or tasks were put
// into the chart, before).
void BM_GanttRebuild(benchmark::State& state)
{
    GanttBenchSetup setup(static_cast<int>(state.range(0)), true);
    setup.view->SaveRowOrder();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        setup.view->SaveRowOrder();
        setup.view->Update();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(setup.view->GetScene().items().size());
}
BENCHMARK(BM_GanttRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same, the first time the rows are saved at all: every task gets its
// first row position.
void BM_GanttFirstRowOrderRebuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<GanttBenchSetup>(static_cast<int>(state.range(0)), true);
        state.ResumeTiming();
        setup->view->SaveRowOrder();
        setup->view->Update();
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GanttFirstRowOrderRebuild)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GanttPaint(benchmark::State& state)
{
    GanttBenchSetup setup(static_cast<int>(state.range(0)), true);
    hl::gui::bench::MeasurePaint(state, *setup.view);
}
BENCHMARK(BM_GanttPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// One scroll step of the grid, which the scene follows, and the new frame.
void BM_GanttScroll(benchmark::State& state)
{
    GanttBenchSetup setup(static_cast<int>(state.range(0)), true);
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QScrollBar& bar = *setup.view->GetGrid()->verticalScrollBar();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        bar.setValue((step * 40) % std::max(1, bar.maximum()));
        sceneWidget.RenderTo(&frame);
        ++step;
    }
}
BENCHMARK(BM_GanttScroll)->Arg(10000)->Unit(benchmark::kMillisecond);

// A typed comment written back as one step, and the view rebuilt from it.
void BM_GanttCellEdit(benchmark::State& state)
{
    GanttBenchSetup setup(static_cast<int>(state.range(0)), true);
    hl::gui::GraphicalView::Table& grid = *setup.view->GetGrid();
    const int column = static_cast<int>(setup.view->GetColumns().indexOf(QStringLiteral("name")));
    int step = 0;
    for (auto _ : state) {
        grid.SetData(5, column, QStringLiteral("Edited %1").arg(step++));
        setup.view->Update();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GanttCellEdit)->Arg(10000)->Unit(benchmark::kMillisecond);

// The grid sorted by name and the new order stored as row positions.
void BM_ObjectGridSort(benchmark::State& state)
{
    GanttBenchSetup setup(static_cast<int>(state.range(0)), false);
    hl::gui::GraphicalView::Table& grid = *setup.view->GetGrid();
    const int column = static_cast<int>(setup.view->GetColumns().indexOf(QStringLiteral("name")));
    grid.setCurrentIndex(grid.model()->index(0, column));
    grid.clearSelection();
    bool ascending = true;
    for (auto _ : state) {
        if (ascending) {
            setup.view->SortAscending();
        } else {
            setup.view->SortDescending();
        }
        ascending = !ascending;
    }
    state.counters["rows"] = grid.GetRowCount();
}
BENCHMARK(BM_ObjectGridSort)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
