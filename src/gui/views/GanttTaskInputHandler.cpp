/*
 * Turns a drag across the chart into a new task. The band shown meanwhile and the task made from
 * it take their row from the first point through the same look-up, so they agree however the mouse
 * moves vertically. The horizontal positions of both points give the dates.
 */
#include "gui/views/GanttTaskInputHandler.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/RectangleGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/GanttView.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QHeaderView>

#include <algorithm>
#include <stdexcept>

namespace hl::gui {

GanttTaskInputHandler::GanttTaskInputHandler(GanttView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertTask"))
    , m_view(&view)
{
}

int GanttTaskInputHandler::FindRow(const QPointF& scenePoint) const
{
    const GraphicalView::Table* grid = m_view->GetGrid();
    if (!grid) {
        throw std::runtime_error("grid");
    }
    // The scene's rows are the grid's rows: the widget y of the point is
    // the y in the grid's viewport.
    const QPoint widgetPoint = GetSceneWidget().MapFromScene(scenePoint);
    // rowAt gives -1 where no row lies, and the last row stands in: with 5 rows that is row 4.
    const int row = grid->rowAt(widgetPoint.y());
    return row >= 0 ? row : grid->GetRowCount() - 1;
}

std::unique_ptr<GraphicsObjectItem> GanttTaskInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    // Starts without any size; MoveItem gives the band its extent.
    return std::make_unique<RectangleGraphicsItem>(QRectF(firstPoint, firstPoint), sceneWidget);
}

void GanttTaskInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    const GraphicalView::Table* grid = m_view->GetGrid();
    if (!grid) {
        throw std::runtime_error("grid");
    }
    const int row = FindRow(firstPoint);
    // The reverse of the mapping in FindRow: the row's viewport y is taken as the widget's and
    // mapped back to the scene.
    const double top = GetSceneWidget().MapToScene(QPoint(0, grid->rowViewportPosition(row))).y();
    const double height = grid->rowHeight(row);
    // Centres a band 8 high in the row: top 100 and height 20 give 106 to 114.
    const double y = top + height * 0.5 - 4;
    // The cast relies on MakeItem making this type. Dragging to the left gives a negative width,
    // which normalized() turns round.
    static_cast<RectangleGraphicsItem&>(item).SetRect(
        QRectF(QPointF(firstPoint.x(), y), QPointF(currentPoint.x(), y + 8)).normalized());
}

domain::Object* GanttTaskInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    date::Date start = m_view->GetDateAtCoordinate(firstPoint.x());
    date::Date finish = m_view->GetDateAtCoordinate(secondPoint.x());
    // A drag from right to left yields the later date first.
    if (finish < start) {
        std::swap(start, finish);
    }
    // Runs before the new task exists, and also when there turns out to be no project.
    m_view->SaveRowOrder();
    // The row is found from the mapped point like the band's, so that a
    // scrolled grid gets the task in the row the band was drawn in.
    const int row = FindRow(firstPoint);
    domain::Project* project = GetProject();
    if (!project) {
        return nullptr;
    }
    domain::Task* root = project->rootTask();
    // Without a root task the project itself takes the new task.
    auto* task = root ? serialization::Create<domain::Task>(*root) : serialization::Create<domain::Task>(*project);
    if (root) {
        root->OnBecameSumTask();
    }
    task->SetProperty("startTime", start);
    task->SetProperty("finishTime", finish);
    // The view's own key holds the row; GanttView removes the same property from pasted objects.
    task->SetProperty<int>(m_view->MakeSettingsKey(QStringLiteral("row")).toStdString(), row);
    return task;
}

} // namespace hl::gui
