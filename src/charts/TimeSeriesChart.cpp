/*
 * Lays out a set of curves on one shared vertical scale and paints them as children of a chart
 * item. Adding a series only marks the layout stale; the next paint or UpdateGeometry call stacks
 * the series, fits them to the unit square and announces their height. paint lays out first and
 * then begins the kept picture, before the scene goes on to the child items.
 */
#include "charts/TimeSeriesChart.h"

#include "charts/SeriesPicture.h"
#include "charts/SeriesPictureEnd.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesCursor.h"
#include "utils/Numeric.h"
#include "utils/Series.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include <QPalette>

namespace hl::charts {

TimeSeriesChart::TimeSeriesChart(QGraphicsItem* parent, Qt::WindowFlags flags)
    : QGraphicsWidget(parent, flags)
    , m_picture(std::make_unique<SeriesPicture>())
{
    // Owned by this item as its children.
    m_cursor = new TimeSeriesCursor(this);
    // Has to stay above m_pictureEnd's z value: IsPictureKeepable skips only children above that,
    // and the cursor, not being a TimeSeries, would otherwise make it return false.
    m_cursor->setZValue(1000.0);
    m_cursor->SetColor(palette().color(QPalette::Mid));
    m_pictureEnd = new SeriesPictureEnd(*this);
    // The picture's thread asks for the frame that shows what it painted:
    // a whole one, as the frame it took the place of was.
    m_picture->SetFrameRequest([this] {
        // Queued, so the update runs on the chart's own thread; with the chart as context object,
        // a call still pending when the chart is destroyed is dropped.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QGraphicsScene* shown = scene()) {
                    shown->update();
                }
            },
            Qt::QueuedConnection);
    });
    // The cursor's hover area is drawn from the chart's rectangle.
    connect(this, &QGraphicsWidget::geometryChanged, this, [this] {
        m_cursor->UpdateBounds();
        m_pictureEnd->UpdateBounds();
    });
}

// QGraphicsItem's destructor deletes the child series, after this body and after m_picture is
// destroyed, so the work has to stop here.
TimeSeriesChart::~TimeSeriesChart()
{
    // Before the series go.
    m_picture->StopWork(false);
}

void TimeSeriesChart::AddSeries(std::unique_ptr<TimeSeries> series)
{
    TimeSeries* added = series.release();
    added->setParentItem(this);
    m_series.push_back(added);
    m_layoutValid = false;
}

void TimeSeriesChart::SetCursorMode(int mode)
{
    m_cursor->SetMode(mode);
}

void TimeSeriesChart::UpdateGeometry()
{
    if (m_layoutValid) {
        return;
    }
    utils::Series stack;
    QPainterPath outline;
    for (TimeSeries* series : m_series) {
        series->UpdateStack(stack, outline);
    }
    QRectF bounds;
    for (const TimeSeries* series : m_series) {
        bounds = bounds.isNull() ? series->boundingRect() : bounds.united(series->boundingRect());
    }
    double height = bounds.height();
    // Without series, or with only flat ones, the height is 0; 1 avoids the division by zero below
    // and is also the value announced.
    if (utils::AreEqual(height, 0.0, 1e-9, 1e-9)) {
        height = 1.0;
    }
    // y = 0 on the bottom edge (scene y 1), the stacked height on the top edge.
    const QTransform transform = QTransform::fromScale(1.0, -1.0 / height) * QTransform::fromTranslate(0.0, 1.0);
    // The left factor applies first: with a height of 4, y = 1 scales to -0.25 and moves to 0.75,
    // while y = 4 lands on 0.
    for (TimeSeries* series : m_series) {
        series->setTransform(transform);
    }
    m_pictureEnd->UpdateBounds();
    emit MaxVerticalChanged(height);
    m_layoutValid = true;
}

QString TimeSeriesChart::FormatX(double x) const
{
    if (m_xFormatter) {
        return m_xFormatter(x);
    }
    return QString::number(x, 'g', 6);
}

void TimeSeriesChart::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    UpdateGeometry();
    QGraphicsWidget::paint(painter, option, widget);
    m_picture->Begin(*painter, IsPictureKeepable());
}

bool TimeSeriesChart::IsPictureKeepable() const
{
    const auto isPlain = [](const QGraphicsItem& item) {
        return !(item.flags() & (ItemClipsToShape | ItemClipsChildrenToShape | ItemIgnoresTransformations))
            && !item.graphicsEffect() && item.cacheMode() == NoCache;
    };
    // Ancestors count too, since an effect, cache or clip on one of them also changes how the
    // series reach the screen.
    for (const QGraphicsItem* item = this; item; item = item->parentItem()) {
        if (!isPlain(*item)) {
            return false;
        }
    }
    for (const QGraphicsItem* child : childItems()) {
        if (child == m_pictureEnd || child->zValue() > m_pictureEnd->zValue()) {
            continue;
        }
        const auto* series = dynamic_cast<const TimeSeries*>(child);
        // A series at the end item's own z value is refused because sibling order would then
        // decide which paints first; one stacked behind its parent would paint before the chart's
        // paint begins the picture.
        if (!series || !isPlain(*series) || series->zValue() == m_pictureEnd->zValue()
            || (series->flags() & ItemStacksBehindParent) || !series->childItems().isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace hl::charts
