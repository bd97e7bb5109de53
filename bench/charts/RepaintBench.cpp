#include "bench/charts/ChartBenchSeries.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <benchmark/benchmark.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

namespace {

using namespace hl::charts;

// A chart of one laid-out, filled series of `pointCount` points.
class RepaintBenchScene {
public:
    RepaintBenchScene(int pointCount, bool decimated)
    {
        m_chart = bench::AddBenchChart(m_scene);
        auto series = bench::MakeBenchSeries(pointCount, 3, QColor(30, 90, 200));
        series->SetFillOpacity(0.5);
        series->SetDecimated(decimated);
        m_chart->AddSeries(std::move(series));
        m_chart->UpdateGeometry();
    }

    // Paints the unit square into `image`, the part from `left` across.
    void Paint(QImage& image, double left)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        m_scene.render(&painter, QRectF(image.rect()), QRectF(left, 0, 1 - left, 1), Qt::IgnoreAspectRatio);
    }

private:
    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr; // owned by the scene
};

// Repaints at an unchanged transform: arguments point count and decimation
// (1 on, 0 every point drawn).
void BM_ChartRepaint(benchmark::State& state)
{
    RepaintBenchScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    QImage image(1000, 300, QImage::Format_ARGB32_Premultiplied);
    scene.Paint(image, 0.0);
    for (auto _ : state) {
        scene.Paint(image, 0.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Repaints while the transform changes every time (scrolling), so that the
// decimated paths are made again: argument the point count.
void BM_ChartRepaintMoved(benchmark::State& state)
{
    RepaintBenchScene scene(static_cast<int>(state.range(0)), true);
    QImage image(1000, 300, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        scene.Paint(image, (step++ % 2) * 0.001);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_ChartRepaint)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartRepaintMoved)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
