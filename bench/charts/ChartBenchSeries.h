#pragma once

// Charts for the benchmarks: a chart in the unit square of a scene, and a
// noisy wave of a given number of points across its width.

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <QGraphicsScene>

#include <QtMath>

#include <memory>
#include <random>

namespace hl::charts::bench {

// A chart added to the scene (which owns it) over the unit square.
inline TimeSeriesChart* AddBenchChart(QGraphicsScene& scene)
{
    auto* chart = new TimeSeriesChart();
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, 1, 1));
    scene.setSceneRect(QRectF(0, 0, 1, 1));
    return chart;
}

inline std::unique_ptr<TimeSeries> MakeBenchSeries(int pointCount, unsigned seed, const QColor& color)
{
    auto series = std::make_unique<TimeSeries>();
    series->SetColor(color);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.2);
    for (int i = 0; i < pointCount; ++i) {
        const double x = i / static_cast<double>(pointCount - 1);
        series->SetPoint(QPointF(x, 2.0 + std::sin(x * 20.0 + seed) + noise(random)));
    }
    return series;
}

} // namespace hl::charts::bench
