/*
 * Times single pointer moves over a chart of stacked series. The scene class builds, shows and
 * paints the view once, ahead of the timed loop; each iteration then hands one synthetic mouse
 * event to the viewport, so the measured time is that of the event's handling. A QApplication must
 * exist before the benchmark body runs, since the scene creates a widget.
 */
#include "bench/charts/ChartBenchSeries.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "charts/TimeSeriesCursor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>

namespace {

using namespace hl::charts;

// A shown 1000 x 300 view of a chart with `seriesCount` stacked step series
// of `pointCount` points each, read by value as the resource graph does.
class HoverBenchScene {
public:
    HoverBenchScene(int seriesCount, int pointCount)
    {
        m_chart = bench::AddBenchChart(m_scene);
        m_chart->SetCursorMode(TimeSeriesCursor::AllSeries);
        for (int i = 0; i < seriesCount; ++i) {
            // The index is also the seed, so every run draws the same curves.
            auto series = bench::MakeBenchSeries(pointCount, static_cast<unsigned>(i),
                                                 QColor::fromHsv((i * 37) % 360, 200, 200));
            series->SetName(QStringLiteral("Truck %1").arg(i));
            series->SetStacked(true);
            series->SetLineShape(TimeSeries::LineShape::StepAfter);
            series->SetFill(hl::utils::Fill::Previous);
            series->SetHoverByValue(true);
            series->SetFillOpacity(0.8);
            m_chart->AddSeries(std::move(series));
        }
        m_view.setScene(&m_scene);
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The chart fills the unit square, so this scale maps it onto exactly 1000 x 300 pixels; a
        // frame or scroll bars would take part of that.
        m_view.setTransform(QTransform::fromScale(1000, 300));
        m_view.resize(1000, 300);
        m_view.show();
        // Delivers the show and layout events, and the repaint then paints at once, so the first
        // timed move does not pay for them.
        QApplication::processEvents();
        m_view.viewport()->repaint();
    }

    ~HoverBenchScene() { m_view.setScene(nullptr); }

    // One pointer move over the viewport, handled in full.
    void Move(const QPoint& position)
    {
        QMouseEvent move(QEvent::MouseMove, position, m_view.viewport()->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent returns only after the event is handled; a posted event would fall outside the
        // measured time.
        QApplication::sendEvent(m_view.viewport(), &move);
    }

private:
    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr; // owned by the scene
    QGraphicsView m_view;
};

// A hover move: arguments series count and points per series.
void BM_HoverMove(benchmark::State& state)
{
    HoverBenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int step = 0;
    for (auto _ : state) {
        // Stays within x 100-899 and y 50-249, inside the viewport. Step 115 gives x = 100 + 805 %
        // 800 = 105.
        scene.Move(QPoint(100 + (step * 7) % 800, 50 + (step * 13) % 200));
        ++step;
    }
}

BENCHMARK(BM_HoverMove)
    ->Args({10, 10000})
    ->Args({30, 10000})
    ->Args({60, 10000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
