/*
 * Collects one point per left click into a chain, shows the chain as a graphics item and passes
 * the points to MakeObject when the input is finished. The points live in m_points in scene
 * coordinates; the item holds only a polygon copied from them, which has to be set again after a
 * change. The event methods return true to go on with the input and false once it is over,
 * finished or cancelled alike.
 */
#include "gui/graphics/MultiPointInputHandler.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Object.h"

#include <QGraphicsScene>
#include <QPainter>

#include <cstdlib>

namespace hl::gui {

namespace {

constexpr int NearDistance = 5;
constexpr int PointMarkerHalf = 5;
constexpr int MarkerSize = 9;

QPointF ToQPoint(const geometry::Point& point)
{
    return {point.x, point.y};
}

} // namespace

MultiPointInputHandler::Item::Item(SceneWidget& sceneWidget)
    : GraphicsItem(sceneWidget)
{
    SetPixelMargin(5);
}

// The marker keeps its size on screen at every zoom, so it is laid out in device pixels and mapped
// back through the inverse transform to join the scene rectangle. A first point at pixel 100 gives
// a marker that starts at 95 and is 9 wide. Without points both rectangles stay empty.
void MultiPointInputHandler::Item::UpdateGeometry(const QTransform& viewTransform)
{
    m_rect = QRectF();
    m_markerRect = QRect();
    if (m_polygon.isEmpty()) {
        return;
    }
    const QPoint first = viewTransform.map(m_polygon.first()).toPoint();
    m_markerRect = QRect(first.x() - PointMarkerHalf, first.y() - PointMarkerHalf, MarkerSize, MarkerSize);
    m_rect = m_polygon.boundingRect().united(viewTransform.inverted().mapRect(QRectF(m_markerRect)));
}

void MultiPointInputHandler::Item::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    painter->setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (!m_polygon.isEmpty()) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawPolyline(m_polygon);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (m_highlight) {
        painter->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    }
    // The marker is already in device pixels, so the view transform must be off while it is drawn;
    // restore brings it back.
    painter->resetTransform();
    painter->drawRect(m_markerRect);
    painter->restore();
}

MultiPointInputHandler::MultiPointInputHandler(GraphicalView& view, const QString& actionId)
    : InputHandler(view, actionId)
    , m_statusMessage(tr("Left click to add points. Right click or Esc to cancel. Backspace to remove previous point. "
                         "Double-click or Enter to finish."))
{
}

MultiPointInputHandler::~MultiPointInputHandler() = default;

// Measured in widget pixels, so the reach is the same at every zoom: 3 across and 2 down make 5
// and count as near, 3 and 3 make 6 and do not.
bool MultiPointInputHandler::IsNearFirstPoint(const Event& event) const
{
    if (m_points.empty()) {
        return false;
    }
    const QPoint first = GetSceneWidget().MapFromScene(ToQPoint(m_points.front()));
    return (first - event.widgetPosition).manhattanLength() <= NearDistance;
}

QPolygonF MultiPointInputHandler::MakePolygon() const
{
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(m_points.size()) + 1);
    for (const geometry::Point& point : m_points) {
        polygon.append(ToQPoint(point));
    }
    return polygon;
}

bool MultiPointInputHandler::LButtonUp(const Event& event)
{
    if (IsNearFirstPoint(event)) {
        // The chain closes with an exact copy of the first point, not with the clicked position,
        // which may lie some pixels off.
        m_points.push_back(m_points.front());
        Finish();
        return false;
    }
    m_points.emplace_back(event.scenePosition.x(), event.scenePosition.y());
    if (!m_item) {
        m_item = std::make_unique<Item>(GetSceneWidget());
        // A scene deletes the items it still holds, while m_item owns this one too: it has to be
        // reset before the scene goes.
        GetView().GetScene().addItem(m_item.get());
    }
    m_item->SetPolygon(MakePolygon());
    m_item->Update();
    return true;
}

bool MultiPointInputHandler::MouseMove(const Event& event)
{
    if (!m_item) {
        return true;
    }
    const bool near = IsNearFirstPoint(event);
    m_item->SetHighlight(near);
    m_item->update();
    QPolygonF polygon = MakePolygon();
    // The last vertex follows the cursor, or snaps to the first point when near; it is for display
    // only and never enters m_points.
    polygon.append(near ? ToQPoint(m_points.front()) : event.scenePosition);
    m_item->SetPolygon(polygon);
    m_item->Update();
    return true;
}

bool MultiPointInputHandler::LButtonDoubleClick(const Event& event)
{
    if (InputHandler::LButtonDown(event)) {
        Finish();
    }
    return false;
}

bool MultiPointInputHandler::RButtonUp(const Event& /*event*/)
{
    return false;
}

bool MultiPointInputHandler::KeyDown(const Event& event)
{
    switch (event.key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With one point left there is nothing to go back to, so the input ends instead of going
        // on with an empty chain.
        if (m_points.size() <= 1) {
            return false;
        }
        m_points.pop_back();
        if (m_item) {
            m_item->SetPolygon(MakePolygon());
            m_item->Update();
        }
        return true;
    case Qt::Key_Escape:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish();
        return false;
    default:
        return true;
    }
}

std::optional<QCursor> MultiPointInputHandler::GetCursor() const
{
    return QCursor(Qt::CrossCursor);
}

void MultiPointInputHandler::ClearSceneItems()
{
    m_item.reset();
}

void MultiPointInputHandler::Finish()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Object* object = MakeObject(m_points);
    // Without an object the transaction goes out of scope uncommitted.
    if (!object) {
        return;
    }
    CommitNewObject(*transaction, tr("New %1"), *object, GetView());
}

} // namespace hl::gui
