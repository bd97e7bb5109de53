#pragma once

// An item without a picture of its own that the scene paints right after a
// chart's series: it closes the frame of the chart's kept picture. Its
// bounds hold those of the series, so that it is painted whenever one of
// them is; no pointer ever hits it.

#include <QGraphicsItem>
#include <QPainterPath>
#include <QRectF>

namespace hl::charts {

class TimeSeriesChart;

class SeriesPictureEnd : public QGraphicsItem {
public:
    // Above the series and below the cursor.
    static constexpr double Z_VALUE = 999.0;

    explicit SeriesPictureEnd(TimeSeriesChart& chart);

    QRectF boundingRect() const override { return m_bounds; }
    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // To be called when the chart's rectangle or a series' bounds change.
    void UpdateBounds();

private:
    TimeSeriesChart& m_chart;
    QRectF m_bounds;
};

} // namespace hl::charts
