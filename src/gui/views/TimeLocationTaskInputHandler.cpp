/*
 * Turns a drag in the time-location chart into a new task. The press fixes whether the task is
 * linear, and the band shown during the drag and the task made at its end both read that one flag,
 * so they agree. MakeItem starts the band at the first point and MoveItem keeps it on the two
 * points of the drag. MakeObject maps those points to dates on the vertical axis and to stations
 * on the horizontal one, and adds a task with them below the root task of the location's project.
 */
#include "gui/views/TimeLocationTaskInputHandler.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/graphics/Axis.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsObjectItem.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/views/IntervalPolygons.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace hl::gui {

namespace {

// The band drawn while the new task is dragged out: a line from the first
// point for a linear task, the rectangle of the two points otherwise.
class TaskInputBand : public GraphicsObjectItem {
public:
    // Both points start at the press, so the band has no extent until the first SetPoints.
    TaskInputBand(SceneWidget& sceneWidget, const QPointF& point, bool line)
        : GraphicsObjectItem(nullptr, sceneWidget)
        , m_line(line)
        , m_first(point)
        , m_second(point)
    {
        SetShowHandles(false);
    }

    void SetPoints(const QPointF& first, const QPointF& second)
    {
        // Has to come before the points change: GetRect is worked out from them, and the scene
        // must still see the old bounds to clear them.
        prepareGeometryChange();
        m_first = first;
        m_second = second;
        Update();
    }
    bool IsLine() const { return m_line; }

    int GetPointCount() const override { return 2; }
    QPointF GetPoint(int index) const override { return index == 0 ? m_first : m_second; }
    void MovePoint(int /*index*/, const QPointF& /*sceneOffset*/, const QPoint& /*pixelOffset*/) override {}
    void CommitMove() override {}
    // A drag up or to the left would give a negative size: (10, 5) and (4, 9) become x 4 to 10 and
    // y 5 to 9.
    QRectF GetRect() const override { return QRectF(m_first, m_second).normalized(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        painter->save();
        // The points are mapped by hand and drawn without the view's transform, so the pen stays
        // one device pixel wide however far either axis is zoomed.
        const QTransform transform = painter->transform();
        painter->resetTransform();
        painter->setPen(QPen(Qt::black, 1.0));
        painter->setBrush(Qt::NoBrush);
        if (m_line) {
            painter->drawLine(transform.map(QLineF(m_first, m_second)));
        } else {
            painter->drawPolygon(transform.map(QRectF(m_first, m_second).normalized()));
        }
        painter->restore();
    }

private:
    bool m_line;
    QPointF m_first;
    QPointF m_second;
};

} // namespace

TimeLocationTaskInputHandler::TimeLocationTaskInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertTask"),
          tr("Left click and drag to add non-linear task. Hold Shift to add linear task. Right click or Esc to "
             "cancel."))
{
}

bool TimeLocationTaskInputHandler::LButtonDown(const Event& event)
{
    // Shift counts as it is at the press, for the whole drag.
    m_nonLinear = !(event.shift || (QApplication::keyboardModifiers() & Qt::ShiftModifier));
    // Comes after the flag is set, as MakeItem reads it to choose the form of the band.
    return DualPointInputHandler::LButtonDown(event);
}

std::unique_ptr<GraphicsObjectItem> TimeLocationTaskInputHandler::MakeItem(
    SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    return std::make_unique<TaskInputBand>(sceneWidget, firstPoint, !m_nonLinear);
}

void TimeLocationTaskInputHandler::MoveItem(
    GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    // The cast holds only for an item that MakeItem made.
    static_cast<TaskInputBand&>(item).SetPoints(firstPoint, currentPoint);
}

domain::Object* TimeLocationTaskInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    GraphicalView& view = GetView();
    const Axis* timeAxis = view.GetVerticalAxis();
    HL_ASSERT(timeAxis);
    date::Date start = ToDate(timeAxis->MapFromScene(firstPoint.y()).toDateTime());
    date::Date finish = ToDate(timeAxis->MapFromScene(secondPoint.y()).toDateTime());
    // An upward drag gives the later date first.
    if (finish < start) {
        std::swap(start, finish);
    }
    const auto* locationAxis = dynamic_cast<const LocationAxis*>(view.GetHorizontalAxis());
    HL_ASSERT(locationAxis);
    const LocationAxis::CommonLocation common = locationAxis->FindCommonLocation(firstPoint.x(), secondPoint.x(),
        [&view](const std::unordered_set<const domain::Location*>& candidates) -> const domain::Location* {
            return SelectLocation(&view, candidates, 2);
        });
    // Thrown before the task is created, so a failed insert leaves nothing in the project to undo.
    if (!common.location) {
        throw Exception(tr("Both ends must be on the same location"));
    }
    const double s1 = common.station1;
    const double s2 = common.station2;
    // Compares the stations in the order of the drag: 100 to 250 gives LOW, 250 to 100 gives HIGH,
    // and equal stations give LOW.
    const domain::Task::Order order = m_nonLinear ? domain::Task::Order::NON_LINEAR
        : s1 <= s2                                ? domain::Task::Order::LOW
                                                  : domain::Task::Order::HIGH;
    domain::Project& project = common.location->GetProject();
    auto* task = serialization::Create<domain::Task>(*project.rootTask());
    task->SetProperty("startTime", start);
    task->SetProperty("finishTime", finish);
    task->SetProperty("location", const_cast<domain::Location*>(common.location));
    // The range is added with its lower station first, so 250 and 100 are stored as 100 to 250.
    task->Add(std::min(s1, s2), std::max(s1, s2), 0.0, true);
    task->SetProperty("order", order);
    return task;
}

} // namespace hl::gui
