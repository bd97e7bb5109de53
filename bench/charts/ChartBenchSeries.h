#pragma once

// Series for the chart benchmarks: a noisy wave of a given number of points
// across the chart's unit width.

#include "charts/TimeSeries.h"

#include <QtMath>

#include <memory>
#include <random>

namespace hl::charts::bench {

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
