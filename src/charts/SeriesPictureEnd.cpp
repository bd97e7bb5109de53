/*
 * Closes the chart's picture frame when the scene paints this item, whose bounds span the chart's
 * rectangle and its series.
 */
#include "charts/SeriesPictureEnd.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <QPainter>

namespace hl::charts {

SeriesPictureEnd::SeriesPictureEnd(TimeSeriesChart& chart)
    : QGraphicsItem(&chart)
    , m_chart(chart)
{
    setZValue(Z_VALUE);
    setAcceptedMouseButtons(Qt::NoButton);
    // Bounds start out empty, and the scene could pass over the item.
    UpdateBounds();
}

void SeriesPictureEnd::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_chart.GetPicture().End(*painter);
}

void SeriesPictureEnd::UpdateBounds()
{
    QRectF bounds = m_chart.rect();
    for (const TimeSeries* series : m_chart.GetSeries()) {
        bounds = bounds.united(series->mapRectToParent(series->boundingRect()));
    }
    if (bounds != m_bounds) {
        // Must come while boundingRect() still gives the old bounds, or the scene's index goes
        // stale.
        prepareGeometryChange();
        m_bounds = bounds;
    }
}

} // namespace hl::charts
