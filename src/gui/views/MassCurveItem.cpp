/*
 * Draws a mass curve with the area under it and reads out the amount near the mouse. The
 * constructor turns the scene points into paths once; paint maps those to device pixels.
 * ShowValueAt finds the nearest curve point, then creates or moves a label and a cross there, and
 * HideValue deletes them. The view supplies the conversion from scene height to amount and the
 * stations at a scene x.
 */
#include "gui/views/MassCurveItem.h"

#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/views/CrossItem.h"
#include "gui/views/LabelItem.h"
#include "gui/views/MassCurveView.h"

#include "domain/Location.h"
#include "presentation/MassCurve.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QLocale>
#include <QPainter>

#include <limits>

namespace hl::gui {

namespace {

// In device pixels, so the reach of the read-out is the same at every zoom.
constexpr double READ_OUT_DISTANCE = 100.0;

QPainterPath MakeLine(const std::vector<QPointF>& points)
{
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            path.moveTo(points[i]);
        } else {
            path.lineTo(points[i]);
        }
    }
    return path;
}

// The point of the segment [a, b] nearest to p.
QPointF NearestOnSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    // Both ends coincide, and the division below would be by zero.
    if (length2 <= 0.0) {
        return a;
    }
    // Clamping keeps the point on the segment: for a = (0, 0), b = (10, 0) and p = (13, 4), 130 /
    // 100 = 1.3 becomes 1 and the result is b.
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0);
    return a + t * d;
}

} // namespace

MassCurveItem::MassCurveItem(MassCurveView& view, const presentation::MassCurve& curve, std::vector<QPointF> points)
    : GraphicsItem(*view.GetSceneWidget())
    , m_view(&view)
    , m_points(std::move(points))
    , m_pen(MakeObjectPen(curve, 0.8))
    , m_brush(MakeObjectBrush(curve, 0.4))
    , m_unit(QString::fromStdString(curve.unit()))
{
    m_curvePath = MakeLine(m_points);
    m_linePath = m_curvePath;
    // The outline starts and ends on the zero line at the two edges of the axis, 0 and 1, so
    // closing it runs along that line.
    m_areaPath.moveTo(0.0, 0.0);
    for (const QPointF& point : m_points) {
        m_areaPath.lineTo(point);
    }
    m_areaPath.lineTo(1.0, 0.0);
    m_areaPath.closeSubpath();
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    Update();
}

void MassCurveItem::UpdateGeometry(const QTransform& /*viewTransform*/)
{
    // The paths are in scene units; the pen is applied in pixels when painted.
}

void MassCurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QTransform transform = painter->transform();
    // The paths are mapped by hand and drawn without a transform; otherwise the differing scales
    // of the two axes would distort the pen.
    painter->resetTransform();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_brush);
    painter->drawPath(transform.map(m_areaPath));
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(transform.map(m_curvePath));
    painter->restore();
}

std::optional<QPointF> MassCurveItem::FindNearestPoint(const QPointF& scenePoint) const
{
    if (m_points.size() < 2) {
        return std::nullopt;
    }
    // Distances are measured after mapping, since the nearest point in scene units need not be the
    // nearest on screen. The result is mapped back to the scene at the end.
    const QTransform transform = GetViewTransform();
    const QPointF p = transform.map(scenePoint);
    double best = READ_OUT_DISTANCE;
    std::optional<QPointF> nearest;
    QPointF previous = transform.map(m_points.front());
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const QPointF next = transform.map(m_points[i]);
        const QPointF candidate = NearestOnSegment(p, previous, next);
        const double distance = QLineF(p, candidate).length();
        // Strictly less: a curve exactly 100 pixels away gives no point, and of equally near
        // segments the first wins.
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
        previous = next;
    }
    if (!nearest) {
        return std::nullopt;
    }
    return transform.inverted().map(*nearest);
}

void MassCurveItem::ShowValueAt(const QPointF& scenePoint)
{
    const std::optional<QPointF> nearest = FindNearestPoint(scenePoint);
    if (!nearest) {
        HideValue();
        return;
    }
    QGraphicsScene* itemScene = scene();
    // The label stands for both items. When the scene has deleted them, the label reads as null
    // and the cross pointer is stale, so both are made anew and the old cross is never touched.
    if (!m_label) {
        m_label = new LabelItem(QString(), *nearest, GetSceneWidget(), false, false);
        m_cross = new CrossItem(true, true);
        if (itemScene) {
            itemScene->addItem(m_label);
            itemScene->addItem(m_cross);
        }
    }
    // The inverse of the scaling in the points: at a scale of 200, a scene y of -0.25 reads as 50.
    const double value = m_view->SceneToValue(nearest->y());
    m_label->SetPosition(*nearest, false);
    m_cross->SetPosition(*nearest);
    m_label->SetText(MakeLocationText(nearest->x()) + tr("<br>Amount: ") + ToString(value, QLocale())
        + QStringLiteral(" ") + m_unit);
}

void MassCurveItem::HideValue()
{
    if (!m_label) {
        return;
    }
    // A label that is gone went with the scene, and the cross with it.
    delete m_label.get();
    delete m_cross;
    m_label = nullptr;
    m_cross = nullptr;
}

QString MassCurveItem::MakeLocationText(double sceneX) const
{
    // One station gets a line of its own under the location's name. Several are listed one
    // location to a line, and none gives an empty text.
    const auto stations = m_view->GetLocationAxis().GetStationsAt(sceneX);
    if (stations.size() == 1) {
        return tr("<b>%1</b><br>Station: %2")
            .arg(QString::fromStdString(stations.front().first->GetName()), ToString(stations.front().second, QLocale()));
    }
    QStringList parts;
    for (const auto& [location, station] : stations) {
        parts.append(tr("<b>%1</b>: Station: %2")
                         .arg(QString::fromStdString(location->GetName()), ToString(station, QLocale())));
    }
    return parts.join(QStringLiteral(";<br>"));
}

// The empty mouse handlers keep the base class handling from running when the curve is clicked or
// dragged.
void MassCurveItem::mousePressEvent(QGraphicsSceneMouseEvent* /*event*/) {}

void MassCurveItem::mouseMoveEvent(QGraphicsSceneMouseEvent* /*event*/) {}

void MassCurveItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/) {}

void MassCurveItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/) {}

} // namespace hl::gui
