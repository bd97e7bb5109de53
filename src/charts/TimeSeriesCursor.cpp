/*
 * Tracks the hovering pointer, draws a dashed cross hair through it and builds the tool tip's
 * table of series values. A hover move stores the scene position and asks for a repaint; unless
 * the mode is CrossHairOnly, it also has MakeToolTip build the HTML and hands that to the ToolTip
 * child. MakeToolTip does more than format: it sets or clears the highlight of each series as it
 * goes. The nearest series is chosen by scene distances, but pixels decide whether it is close
 * enough to mark.
 */
#include "charts/TimeSeriesCursor.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "charts/ToolTip.h"
#include "utils/Numeric.h"

#include <QCollator>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QLineF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <vector>

namespace hl::charts {

namespace {

// Within this many pixels of the pointer the nearest series' point is marked.
constexpr double highlightDistance = 30.0;

// One table row, collected before sorting; index is the series' position in the chart and settles
// the order of equal names.
struct ToolTipRow {
    int index = 0;
    QString swatch; // Base64 PNG, empty for none
    QString name;
    QString value;
    bool bold = false;
};

// The text goes in as markup just as it stands, so MakeToolTip escapes names before passing them.
QString MakeToolTipCell(const QString& text, bool bold)
{
    return bold ? QStringLiteral("<b>%1</b>").arg(text) : text;
}

// The default locale; under the C locale Qt's collator compares code points,
// ignoring numeric mode and case, so the rows then go by English rules.
QLocale MakeToolTipCollatorLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

} // namespace

TimeSeriesCursor::TimeSeriesCursor(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setAcceptHoverEvents(true);
    // Owned by this item as its child.
    m_toolTip = new ToolTip(this);
}

TimeSeriesCursor::~TimeSeriesCursor() = default;

QRectF TimeSeriesCursor::boundingRect() const
{
    const QGraphicsWidget* widget = parentWidget();
    if (!widget) {
        return QRectF();
    }
    const QRectF r = widget->rect();
    // Reaches one full width and height past the chart on each side: (0, 0, 1, 1) gives -1 to 2 on
    // both axes. This is the hover area, the length of the cross hair and, through
    // ToolTip::boundingRect, the tool tip's bounds.
    return r.adjusted(-r.width(), -r.height(), r.width(), r.height());
}

void TimeSeriesCursor::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_visible) {
        return;
    }
    // Scene to device, whatever this item's own place in the scene.
    m_viewTransform = sceneTransform().inverted() * painter->worldTransform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes the pen cosmetic: one pixel wide even though the view scales the unit square
    // up by hundreds.
    painter->setPen(QPen(m_color, 0.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    const QRectF bounds = boundingRect();
    const QPointF pointer = mapFromScene(m_pointer);
    painter->drawLine(QPointF(bounds.left(), pointer.y()), QPointF(bounds.right(), pointer.y()));
    painter->drawLine(QPointF(pointer.x(), bounds.top()), QPointF(pointer.x(), bounds.bottom()));
    painter->restore();
}

void TimeSeriesCursor::UpdateBounds()
{
    prepareGeometryChange();
    m_toolTip->UpdateBounds();
}

// The value is not checked against Mode: anything other than AllSeries or CrossHairOnly acts as
// NearestOnly.
void TimeSeriesCursor::SetMode(int mode)
{
    m_mode = mode;
    update();
}

void TimeSeriesCursor::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverMoveEvent(event);
    m_pointer = event->scenePos();
    m_visible = true;
    update();
    if (m_mode == CrossHairOnly) {
        return;
    }
    const auto* chart = dynamic_cast<const TimeSeriesChart*>(parentWidget());
    if (!chart) {
        return;
    }
    // The view under the pointer knows its transform before this item has
    // been painted once.
    QTransform viewTransform = m_viewTransform;
    // The event's widget is the viewport, whose parent is the view. Without them the transform
    // kept by the last visible paint serves.
    if (const QWidget* viewport = event->widget()) {
        if (const auto* view = qobject_cast<const QGraphicsView*>(viewport->parentWidget())) {
            viewTransform = view->viewportTransform();
        }
    }
    m_toolTip->Show(m_pointer, MakeToolTip(m_pointer, viewTransform, *chart, m_mode == AllSeries));
}

void TimeSeriesCursor::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverLeaveEvent(event);
    m_visible = false;
    update();
    m_toolTip->Clear();
}

QString TimeSeriesCursor::MakeToolTip(const QPointF& pointer, const QTransform& viewTransform,
                                      const TimeSeriesChart& chart, bool showAll)
{
    const std::vector<TimeSeries*>& series = chart.GetSeries();

    // The nearest series: by horizontal distance, then by vertical distance.
    double bestDx = std::numeric_limits<double>::max();
    double bestDy = std::numeric_limits<double>::max();
    const TimeSeries* nearest = nullptr;
    QPointF nearestPoint(0.0, 0.0);
    for (const TimeSeries* candidateSeries : series) {
        // A series without points has nothing to point at.
        if (candidateSeries->GetData().GetData().empty()) {
            continue;
        }
        const QPointF local = candidateSeries->mapFromScene(pointer);
        QPointF candidate;
        // A series hovered by value is measured at the pointer's own x, so its dx is practically 0
        // and it competes by dy alone; it beats a series whose nearest point lies clearly to one
        // side.
        if (candidateSeries->IsHoverByValue()) {
            const auto value = candidateSeries->GetValueAt(local.x(), true);
            if (!value) {
                continue;
            }
            candidate = QPointF(local.x(), *value);
        } else {
            candidate = candidateSeries->GetNearestPoint(local, true);
        }
        const QPointF scenePoint = candidateSeries->mapToScene(candidate);
        const double dx = std::abs(scenePoint.x() - pointer.x());
        const double dy = std::abs(scenePoint.y() - pointer.y());
        // Horizontal distance decides and dy only breaks ties: a point at dx 0.01, dy 0.5 wins
        // over one at dx 0.02, dy 0.01. The tolerance keeps rounding in the mapping from deciding
        // between points at the same x.
        const bool sameDx = utils::AreEqual(dx, bestDx, 1e-9, 1e-9);
        if ((sameDx && dy < bestDy) || (!sameDx && dx < bestDx)) {
            bestDx = dx;
            bestDy = dy;
            nearest = candidateSeries;
            nearestPoint = scenePoint;
        }
    }

    std::vector<ToolTipRow> rows;
    for (int i = 0; i < static_cast<int>(series.size()); ++i) {
        TimeSeries* current = series[static_cast<std::size_t>(i)];
        bool bold = false;
        if (current == nearest) {
            // Measured in pixels because the axes may scale differently: in a 400 x 300 view of
            // the unit square, an offset of (0.01, 0.5) is 4 by 150 pixels, too far to mark. In
            // NearestOnly mode that leaves no row and so an empty tool tip.
            const double pixels = QLineF(viewTransform.map(pointer), viewTransform.map(nearestPoint)).length();
            bold = pixels <= highlightDistance;
        }
        // Values are read at the nearest point's x, not the pointer's, so that the rows match the
        // x in the table's heading.
        const double x = current->mapFromScene(nearestPoint).x();
        // Runs before the checks that skip a row, so series without points or without a row lose
        // an old highlight too.
        current->SetReferenceValue(bold ? std::optional<double>(x) : std::nullopt);
        if (current->GetData().GetData().empty()) {
            continue;
        }
        // Without every row only the nearest series' bold row is listed; the
        // walk still goes on so that no other series keeps an old highlight.
        if (!showAll && !bold) {
            continue;
        }
        ToolTipRow row;
        row.index = i;
        row.swatch = m_swatches.GetPngBase64(current->GetLinePen(), current->GetFillBrush());
        row.name = current->GetName();
        // Without a value at this x the row stays, with an empty value cell.
        if (const auto value = current->GetValueAt(x, false)) {
            row.value = current->FormatValue(*value);
        }
        row.bold = bold;
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return QString();
    }

    QCollator collator(MakeToolTipCollatorLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Numeric mode puts "Truck 2" before "Truck 10"; names that compare equal, such as those
    // differing only in case, keep the chart's order.
    std::stable_sort(rows.begin(), rows.end(), [&collator](const ToolTipRow& a, const ToolTipRow& b) {
        const int order = collator.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.index < b.index;
    });

    QString html = QStringLiteral("<table><tr><td colspan='3'>%1</td></tr>").arg(chart.FormatX(nearestPoint.x()));
    for (const ToolTipRow& row : rows) {
        // ToolTip::NameImages looks for this exact prefix and reads to the closing quote, trimming
        // the blank after the comma, so a change of form here has to be matched there. The cells
        // below are filled by a single arg call, so a name containing "%3" stays as typed.
        const QString image =
            row.swatch.isEmpty() ? QString() : QStringLiteral("<img src='data:image/png;base64, %1'>").arg(row.swatch);
        // Names come from project files: they are text, never markup.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align='right'>%3</td></tr>")
                    .arg(image, MakeToolTipCell(row.name.toHtmlEscaped(), row.bold), MakeToolTipCell(row.value, row.bold));
    }
    html += QStringLiteral("</table>");
    return html;
}

} // namespace hl::charts
