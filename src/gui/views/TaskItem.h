#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/GraphicsItemPointer.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Dependency.h"

#include <QCoreApplication>
#include <QPainterPath>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class QCursor;
class QGraphicsScene;

namespace hl::domain {
class Task;
}

namespace hl::gui {

class CalendarAxis;
class DependencyGraphicsItem;
class GraphicalView;
class ScopedCursor;
class StatusMessage;

// A drawing of a task that the user drags along the time axis: a drag along
// it moves the task, a drag of the resize handle changes one end, a drag
// across it draws a dependency to another task. The model changes only at
// the release, in one undo step; meanwhile the drawing, a live tool tip and
// the items attached through AddFollower follow the mouse. Subclasses give the
// geometry.
class TaskItem : public GraphicsItem {
    Q_DECLARE_TR_FUNCTIONS(hl::gui::TaskItem)

public:
    enum DragState { Idle = 0, Pressed = 1, Moving = 2, Resizing = 3, Linking = 4 };
    // Which parts of the timing are set.
    enum Timing { NONE = 0, ALL = 1, START = 2, FINISH = 3, DURATION = 4 };

    struct NewTiming {
        date::TimeDuration duration;
        date::Date finish;
        date::Date start;
    };

    // What the timing of every item of a view reads alike: the time
    // coordinates of the earliest and latest dates, and whether the view
    // shows the critical path. Thousands of items made at once take it made
    // once.
    struct TimingFrame {
        double minTimeCoord = 0.0;
        double maxTimeCoord = 0.0;
        bool showCriticalPath = false;
    };
    static TimingFrame MakeTimingFrame(const GraphicalView& view, bool timeHorizontal);
    // The parts of the task's timing an item shows: NONE where it ignores
    // them.
    static int FindTiming(const domain::Task& task, bool ignoreTiming);

    // frame: as MakeTimingFrame makes it now; null to have it made.
    TaskItem(GraphicalView& view, const domain::Task& task, QGraphicsItem* parent, bool timeHorizontal,
        bool ignoreTiming, CalendarAxis* axis, const TimingFrame* frame = nullptr);
    ~TaskItem() override;

    // Time coordinates of the drawn ends.
    virtual double GetStartX() const = 0;
    virtual double GetFinishX() const = 0;
    // The route of a dependency arrow in device pixels, ending at its tip;
    // without another item it ends at the last mouse position.
    virtual std::vector<QPointF> MakeDependencyLine(const QTransform& transform, const TaskItem* other,
        domain::DependencyType type, domain::DependencyHardness hardness) const = 0;
    // The critical-path highlight in device pixels; empty for none.
    virtual QPainterPath GetShape() const = 0;
    // Strictly closer to the drawn start than to the drawn finish.
    virtual bool IsNearStart(const QPointF& scenePoint) const;
    virtual bool IsMoveArea(const QPoint& widgetPoint) const;
    virtual bool IsOnResizeHandle(const QPoint& widgetPoint) const = 0;
    // Places the drawn start there, keeping the drawn length.
    virtual void MoveStart(double coordinate) = 0;
    // Places the resizable end there.
    virtual void MoveFinish(double coordinate) = 0;
    // Whether the point (item units) in the item's shape lies on the task's
    // own drawing, not on a part drawn with it that is no target of links.
    virtual bool HitsTask(const QPointF& /*point*/) const { return true; }
    // Where the arrows to and from the item run at every scale: a scene
    // rectangle and pixels around it. False where the item cannot tell.
    virtual bool GetDependencyScaleFreeBounds(QRectF& /*sceneRect*/, double& /*reachPixels*/) const { return false; }

    date::Date GetStartDate() const;
    date::Date GetFinishDate() const;

    const domain::Task& GetTask() const { return *m_task; }
    CalendarAxis* GetAxis() const { return m_axis; }
    GraphicalView& GetView() const { return *m_view; }
    int GetTiming() const { return m_timing; }
    void SetTiming(int timing) { m_timing = static_cast<std::uint8_t>(timing); }
    int GetDragState() const { return m_dragState; }
    // Moved or stretched by the mouse since the item was made or reset: its
    // drawing may no longer be its task's, even where the task is as it was
    // at the last build (the drag undone before the views updated).
    bool IsDraggedSinceBuild() const { return m_dragged; }
    bool IsResizeAtFinish() const { return m_resizeAtFinish; }
    bool IsMovable() const { return m_movable; }
    bool IsResizable() const { return m_resizable; }
    bool IsTimeHorizontal() const { return m_timeHorizontal; }
    bool IsCritical() const { return m_critical; }
    const QPoint& GetLastPos() const;
    // Made at the first hover: most items are never hovered.
    const QString& GetToolTipText() const;
    DependencyGraphicsItem* GetDependencyLine() const;
    double GetMinTimeCoord() const { return m_minTimeCoord; }
    double GetMaxTimeCoord() const { return m_maxTimeCoord; }
    // The cursor this drag state holds; false when the state is refused.
    bool SetDragStateImpl(int state);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // An item drawn from this one, its label or the arrow of one of its
    // links, is updated after every drag step that changed the drawing. A
    // list rather than a signal: a connection costs each of ten thousand
    // items far more than the pointer.
    void AddFollower(GraphicsItem& item);

protected:
    // A task item updated in place for a new build: the timing and what
    // hangs on it as the constructor makes them, no drag, no tool tip yet.
    // False when the item is busy with the mouse and cannot start again.
    // frame as for the constructor.
    bool ResetTask(const domain::Task& task, const TimingFrame* frame = nullptr);

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void SetUpTiming(const domain::Task& task, bool ignoreTiming, const TimingFrame& frame);
    const QCursor& GetResizeCursor() const;
    double TimeOf(const QPointF& point) const { return m_timeHorizontal ? point.x() : point.y(); }
    int TimeOf(const QPoint& point) const { return m_timeHorizontal ? point.x() : point.y(); }
    int CrossOf(const QPoint& point) const { return m_timeHorizontal ? point.y() : point.x(); }
    QPoint WidgetPosition(const QGraphicsSceneMouseEvent& event) const;
    void StepMoving(double sceneTime, const QPoint& screenPos);
    void StepResizing(double sceneTime, const QPoint& screenPos);
    // The task item a link drawn from this one ends at.
    TaskItem* FindTargetAt(const QPointF& scenePoint) const;
    void StepLinking(const QPointF& scenePoint, const QPoint& screenPos);
    void Commit(const QPointF& releasePoint);
    void EndDrag();
    void UpdateFollowers();
    void RepaintView();

    const domain::Task* m_task;
    CalendarAxis* m_axis;
    GraphicalView* m_view;
    // A DragState, the dragged bit and a Timing, in one byte: with the
    // flags after them they fill the room before the coordinates.
    std::uint8_t m_dragState : 3 = Idle;
    std::uint8_t m_dragged : 1 = 0;
    std::uint8_t m_timing : 4 = NONE;
    bool m_resizeAtFinish = true;
    bool m_timeHorizontal = false;
    bool m_ignoreTiming = false;
    bool m_movable = false;
    bool m_resizable = false;
    mutable bool m_toolTipMade = false;
    bool m_critical = false;
    double m_minTimeCoord = 0.0;
    double m_maxTimeCoord = 1.0;
    mutable QString m_toolTip;
    // What the mouse over the item and a drag of it hold, made at the first
    // hover or press: few of thousands of items are ever touched.
    struct Interaction;
    Interaction& Touch();
    std::unique_ptr<Interaction> m_interaction;
    // Followers gone are left out when the item moves. They are kept in
    // one block on the heap that starts with their count: most tasks have
    // one or two, and the item holds a pointer alone instead of a vector.
    struct Followers;
    struct FollowersDelete {
        void operator()(Followers* followers) const;
    };
    std::unique_ptr<Followers, FollowersDelete> m_followers;
};

// The scene's selected task items in scene order, then the item when it is
// not among them.
std::vector<TaskItem*> GetDragItems(TaskItem& item);
// The topmost task item at the point other than the excluded one.
TaskItem* FindTaskItemAt(const QGraphicsScene& scene, const QPointF& scenePoint, const TaskItem* excluded);
TaskItem::NewTiming GetNewTiming(const TaskItem& item);
// Rounded to the calendar axis' finest row and moved into work time.
date::Date SnapDate(const TaskItem& item, const date::Date& date, bool isStart);
QString MakeChangeTimingToolTip(TaskItem& item);
// Hard, minimum, without delay; the creation is notified.
domain::Dependency* CreateDependency(
    domain::Task& predecessor, domain::Task& successor, domain::DependencyType type);
bool SetDragState(TaskItem& item, int state);
// Keeps the predecessor end and sets the successor end.
domain::DependencyType SetSuccessorEnd(domain::DependencyType type, bool atStart);

} // namespace hl::gui
