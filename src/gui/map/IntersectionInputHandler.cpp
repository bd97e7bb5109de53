/*
 * Turns a drag on the map into an intersection between two locations, or between two stations of
 * one location. MakeItem resolves the press to a location and station, MoveItem resolves the
 * pointer again at each move, and MakeObject builds the object from what those two left in the
 * members. FindLocationItem does the lookup for both. The state belongs to one drag, and MakeItem
 * has to succeed before the other two run.
 */
#include "gui/map/IntersectionInputHandler.h"

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/map/MapViewIntersection.h"
#include "gui/map/MapViewLocation.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "geometry/Polygon.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QGraphicsScene>

#include <cmath>
#include <limits>

namespace hl::gui {

namespace {

constexpr double kLocationSearchDistance = 30.0;

QPointF LocationPointAt(const domain::Location& location, double station)
{
    const geometry::Point point = location.GetCoordinateAtStation(station);
    return {point.x, point.y};
}

} // namespace

IntersectionInputHandler::IntersectionInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertIntersection"))
{
}

MapViewLocation* IntersectionInputHandler::FindLocationItem(const QPointF& scenePoint) const
{
    QGraphicsScene& scene = GetView().GetScene();
    GraphicsObjectItem* band = GetItem();
    const bool bandVisible = band && band->isVisible();
    // Scene queries at a point return visible items, so hiding the band keeps it from covering the
    // location beneath; its former visibility is put back afterwards.
    if (band) {
        band->setVisible(false);
    }
    MapViewLocation* found = nullptr;
    const QList<QGraphicsItem*> items = scene.items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder);
    if (!items.isEmpty()) {
        // Just the topmost item counts; if it is something else, the search by distance below
        // decides.
        found = dynamic_cast<MapViewLocation*>(items.front());
    }
    if (band) {
        band->setVisible(bandVisible);
    }
    if (found) {
        return found;
    }
    double best = std::numeric_limits<double>::infinity();
    const geometry::Point point(scenePoint.x(), scenePoint.y());
    for (QGraphicsItem* item : scene.items(Qt::DescendingOrder)) {
        auto* location = dynamic_cast<MapViewLocation*>(item);
        if (!location) {
            continue;
        }
        std::vector<geometry::Point> polygon;
        for (const QPointF& corner : location->GetPoints()) {
            polygon.emplace_back(corner.x(), corner.y());
        }
        const double distance = geometry::DistanceToPolygon(point, polygon);
        // Strictly less keeps the upper of two equally near items. Distances of 25 and 12 pick the
        // one at 12; a single one at 31 gives null, as does a scene without locations, where best
        // stays infinite.
        if (distance < best) {
            best = distance;
            found = location;
        }
    }
    return best <= kLocationSearchDistance ? found : nullptr;
}

std::unique_ptr<GraphicsObjectItem> IntersectionInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    MapViewLocation* item = FindLocationItem(firstPoint);
    if (!item) {
        return nullptr;
    }
    m_locationFrom = &item->GetLocation();
    m_stationFrom = m_locationFrom->GetStationAtCoordinate(geometry::Point(firstPoint.x(), firstPoint.y()));
    // Drops the target of the last drag, so that a release without a move cannot use it.
    m_locationTo = nullptr;
    return std::make_unique<MapViewIntersection>(nullptr, sceneWidget);
}

void IntersectionInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& /*firstPoint*/, const QPointF& currentPoint)
{
    HL_ASSERT(m_locationFrom);
    m_locationTo = nullptr;
    if (MapViewLocation* target = FindLocationItem(currentPoint)) {
        m_locationTo = &target->GetLocation();
        m_stationTo = m_locationTo->GetStationAtCoordinate(geometry::Point(currentPoint.x(), currentPoint.y()));
        // A drag back to its own start is no intersection; another station of the same location
        // is.
        if (m_locationTo == m_locationFrom && utils::AreEqual(m_stationFrom, m_stationTo, 1e-9, 1e-9)) {
            m_locationTo = nullptr;
        }
    }
    const QPointF start = LocationPointAt(*m_locationFrom, m_stationFrom);
    const QPointF end = m_locationTo ? LocationPointAt(*m_locationTo, m_stationTo) : currentPoint;
    static_cast<MapViewIntersection&>(item).SetLine(QLineF(start, end));
}

domain::Object* IntersectionInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    HL_ASSERT(m_locationFrom);
    if (!m_locationTo) {
        return nullptr;
    }
    // The length between the pointer positions, in double precision: the
    // coordinates of a projected plane reach millions.
    const double length = std::hypot(secondPoint.x() - firstPoint.x(), secondPoint.y() - firstPoint.y());
    // The length follows the pointer, not the drawn line, whose ends lie on the stations: from
    // (0,0) to (30,40) it is 50.
    return serialization::Create<domain::Intersection>(
        *m_locationFrom, m_stationFrom, *m_locationTo, m_stationTo, length, true);
}

} // namespace hl::gui
