#pragma once

// Charts for the benchmarks: a chart in the unit square of a scene, and a
// curve of a given number of points across its width.

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <QGraphicsScene>

#include <cmath>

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

// A random walk from 0 that stays positive: ragged in every pixel column
// like measured data, without noise that fills each column top to bottom
// (whose cost would be the rasterizer's, whatever the number of points).
inline std::unique_ptr<TimeSeries> MakeBenchSeries(int pointCount, unsigned seed, const QColor& color)
{
    auto series = std::make_unique<TimeSeries>();
    series->SetColor(color);
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0.0, 2.0 / std::sqrt(static_cast<double>(pointCount)));
    double y = 0.0;
    for (int i = 0; i < pointCount; ++i) {
        series->SetPoint(QPointF(i / static_cast<double>(pointCount - 1), y));
        y = std::abs(y + step(random));
    }
    return series;
}

} // namespace hl::charts::bench
