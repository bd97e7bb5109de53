/*
 * Draws a crossing as one line whose ends are read from the two locations at construction, so an
 * existing item keeps its line when stations change later, and opens the object's dialog on a
 * double click.
 */
#include "gui/map/MapViewIntersection.h"

#include "gui/framework/ObjectDialogRunner.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "utils/Exception.h"

#include <QGraphicsSceneMouseEvent>

namespace hl::gui {

namespace {

QPen MakeIntersectionPen()
{
    return QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPointF IntersectionEnd(const domain::Location& location, double station)
{
    const geometry::Point point = location.GetCoordinateAtStation(station);
    return {point.x, point.y};
}

} // namespace

MapViewIntersection::MapViewIntersection(domain::Intersection* intersection, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : LineGraphicsItem(QLineF(), MakeIntersectionPen(), QBrush(Qt::lightGray), sceneWidget, parent)
    , m_intersection(intersection)
{
    SetHeadLength(5.0);
    SetHeadThickness(5.0);
    // The null test comes first because the rubber band has no object to ask; it takes the same
    // arrow as a two-way crossing.
    SetStartType(!intersection || intersection->twoWay() ? HeadType::ARROW : HeadType::SQUARE);
    SetEndType(HeadType::ARROW);
    SetLineStyle(Qt::DashLine);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    // Without an object the line stays the empty QLineF handed to the base class.
    if (intersection) {
        SetLine(QLineF(IntersectionEnd(*intersection->locationFrom(), intersection->stationFrom()),
            IntersectionEnd(*intersection->locationTo(), intersection->stationTo())));
    }
}

void MapViewIntersection::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepted before the null test, so a double click on the rubber band ends here too.
    event->accept();
    if (!m_intersection) {
        return;
    }
    try {
        RunObjectDialog(*m_intersection, nullptr);
    } catch (const utils::UserCancelledException&) {
        // Cancelled: the dialog rolled its own transaction back.
    }
}

} // namespace hl::gui
