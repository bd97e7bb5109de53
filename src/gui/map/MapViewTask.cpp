/*
 * Places a task's label box beside its location and stores where the user drags it. The
 * constructor finds the station's point and the centerline's direction there, then adds the task's
 * saved polar offset. CommitMove does the reverse and saves the offset again, so constructor and
 * CommitMove must keep the same angle convention.
 */
#include "gui/map/MapViewTask.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "domain/Location.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>

namespace hl::gui {

MapViewTask::MapViewTask(domain::Task& task, double station, GraphicalView& view, QGraphicsItem* parent)
    : TextBoxGraphicsItem(MakeObjectLabel(task, view).toHtmlEscaped(), QPointF(), -1, -1, *view.GetSceneWidget(), parent)
    , m_task(&task)
    , m_angle(task.GetProperty<double>("MapView/angle", 0.0))
    , m_distance(task.GetProperty<double>("MapView/distance", 0.0))
{
    SetBrush(QBrush(GetObjectColor(task, 1.0, false)));
    SetFont(MakeObjectFont(task));
    SetTextColor(GetObjectFontColor(task));
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, true);
    setAcceptedMouseButtons(Qt::AllButtons);
    SetPlainText(true);
    SetShowHandles(false);
    // Follows SetFont, since the size of the text depends on the font.
    AdjustSize();
    double angle = 0.0;
    const domain::Location* location = task.location();
    geometry::Point anchor;
    if (location) {
        anchor = location->GetCoordinateAtStation(station, &angle);
    }
    m_centerlineAngle = angle;
    // Angles are in radians. With distance 10 and a stored angle of pi/2, a road heading along x
    // has its box 10 above the anchor; a road heading up has it 10 to the left, the same side as
    // seen along the road.
    const geometry::Point offset = geometry::Point::FromPolar(m_distance, m_centerlineAngle + m_angle);
    SetAnchors({QPointF(anchor.x, anchor.y)});
    SetPosition(QPointF(anchor.x + offset.x, anchor.y + offset.y));
}

void MapViewTask::CommitMove()
{
    const QPointF position = GetCenterPoint();
    const QPointF anchor = GetAnchors().front();
    const geometry::Point a(anchor.x(), anchor.y());
    const geometry::Point p(position.x(), position.y());
    // Subtracting the road's direction undoes the sum in the constructor: a box at 120 degrees
    // from its anchor on a road at 30 degrees is stored as 90, in radians.
    const double angle = a.GetAngleTo(p) - m_centerlineAngle;
    const double distance = QLineF(anchor, position).length();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_task->SetProperty<double>("MapView/angle", angle);
    m_task->SetProperty<double>("MapView/distance", distance);
    transaction->Commit(QCoreApplication::translate("hl::gui::MapViewTask", "Move task box"));
}

void MapViewTask::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    try {
        RunObjectDialog(*m_task, nullptr);
    } catch (const utils::UserCancelledException&) {
        // Cancelled: the dialog rolled its own transaction back.
    }
}

} // namespace hl::gui
