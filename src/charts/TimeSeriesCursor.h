#pragma once

// The chart's hover cross hair: it follows the pointer, marks the nearest
// series' point and lists the series' values in a tool tip.

#include "charts/SwatchCache.h"

#include <QColor>
#include <QGraphicsItem>
#include <QTransform>

namespace hl::charts {

class TimeSeriesChart;
class ToolTip;

class TimeSeriesCursor : public QGraphicsItem {
public:
    enum Mode {
        NearestOnly = 0, // only the nearest series' row
        AllSeries = 1,   // a row for every series
        CrossHairOnly = 2,
    };

    explicit TimeSeriesCursor(QGraphicsItem* parent);
    ~TimeSeriesCursor() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // To be called when the chart's rectangle changes: this item's and the
    // tool tip's bounds follow it.
    void UpdateBounds();

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void SetColor(const QColor& color) { m_color = color; }
    bool IsShown() const { return m_visible; }
    ToolTip* GetToolTip() const { return m_toolTip; }

    // The tool tip's HTML table for the pointer (scene coordinates), with
    // pixel distances measured through `viewTransform`; sets every series'
    // highlight. Empty when there is no row.
    QString MakeToolTip(const QPointF& pointer, const QTransform& viewTransform, const TimeSeriesChart& chart,
                        bool showAll);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QPointF m_pointer;
    bool m_visible = false;
    QColor m_color;
    QTransform m_viewTransform;
    int m_mode = NearestOnly;
    ToolTip* m_toolTip = nullptr;
    SwatchCache m_swatches;
};

} // namespace hl::charts
