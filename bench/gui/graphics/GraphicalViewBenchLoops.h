#pragma once

// The measuring loops the graphical-view benchmarks share.

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>

#include <benchmark/benchmark.h>

namespace hl::gui::bench {

// Rebuilds the view's items; the event loop between two rebuilds (the scene
// polishes its new items there) is no part of a rebuild.
inline void MeasureRebuild(benchmark::State& state, GraphicalView& view)
{
    for (auto _ : state) {
        view.Update();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(view.GetScene().items().size());
}

// Paints whole frames of the view's scene widget, as it repaints an
// unchanged view: the first frames after the view was made paint it straight
// and then make the picture it keeps, and are no part of it. Timed, a few
// hundred milliseconds of them would stand for most of the few iterations a
// large view gets.
inline void MeasurePaint(benchmark::State& state, GraphicalView& view)
{
    SceneWidget& sceneWidget = *view.GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    sceneWidget.RenderTo(&frame);
    sceneWidget.RenderTo(&frame);
    for (auto _ : state) {
        sceneWidget.RenderTo(&frame);
    }
}

} // namespace hl::gui::bench
