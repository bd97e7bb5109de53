/*
 * Handles the mouse on the item of one task in a plan view: a press chooses a drag state, moves
 * shift, resize or link, and the release writes the outcome to the domain tasks in one
 * transaction. While dragging, items are placed by raw scene coordinates; GetNewTiming turns those
 * into snapped dates, both for the tool tip and for the commit, so the user gets the dates last
 * shown. A drag takes in the selected task items as well as the one under the mouse, and each
 * holds its own drag state. What only a touched item needs is made on first use, and ResetTask
 * gives an idle item another task.
 */
#include "gui/views/TaskItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/StatusMessage.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"

#include "date/Calendar.h"
#include "date/Interval.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/CalendarAxisInterval.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace hl::gui {

namespace {

// In widget pixels, measured from the press and separately along and across the time axis. The
// time axis is tested first: 12 pixels along it and 15 across start a move, not a link.
constexpr int DRAG_THRESHOLD = 10;

// A task without a calendar gets one default calendar shared by all such tasks, so callers can
// hold the reference and need no null check.
const date::Calendar& GetTaskCalendar(const domain::Task& task)
{
    static const date::Calendar allDay;
    const domain::Calendar* calendar = task.calendar();
    return calendar ? static_cast<const date::Calendar&>(*calendar) : allDay;
}

// The finest row the axis shows after its layout; rows left empty or not
// resolved never count.
presentation::CalendarAxisInterval GetSnapInterval(const CalendarAxis* axis)
{
    using presentation::CalendarAxisInterval;
    // Max stands for no row found yet. Without an axis, or with only None and Automatic rows, it
    // is still there at the end and the result is Day.
    CalendarAxisInterval finest = CalendarAxisInterval::Max;
    if (axis) {
        for (CalendarAxisInterval row : axis->GetEffectiveIntervals()) {
            if (row != CalendarAxisInterval::None && row != CalendarAxisInterval::Automatic && row < finest) {
                finest = row;
            }
        }
    }
    return finest == CalendarAxisInterval::Max ? CalendarAxisInterval::Day : finest;
}

// Apart from hours, the comparisons rest on the declaration order of the enum: what sorts below
// MonthNarrow snaps to days, MonthNarrow up to MonthYear to weeks, and what comes after to months.
// A value added to the enum gets its unit from its place there.
date::Interval GetSnapUnit(presentation::CalendarAxisInterval interval)
{
    using presentation::CalendarAxisInterval;
    if (interval == CalendarAxisInterval::Hour) {
        return date::Interval::Hour;
    }
    if (interval < CalendarAxisInterval::MonthNarrow) {
        return date::Interval::Day;
    }
    if (interval <= CalendarAxisInterval::MonthYear) {
        return date::Interval::Week;
    }
    return date::Interval::Month;
}

// The dash serves the tool tip of a single task; the table for several tasks passes false and
// takes whatever ToString gives for an invalid date.
QString TimingDateText(const date::Date& date, bool dashWhenInvalid)
{
    return date.IsValid() || !dashWhenInvalid ? ToString(date) : QStringLiteral("-");
}

QString TimingDurationText(const date::TimeDuration& duration, const domain::Task& task, bool dashWhenInvalid)
{
    return duration.IsValid() || !dashWhenInvalid ? ToString(duration, task.calendar()) : QStringLiteral("-");
}

// An invalid date on either side is not later, so a task without a limit raises no warning in the
// tool tip.
bool IsLater(const date::Date& a, const date::Date& b)
{
    return a.IsValid() && b.IsValid() && a > b;
}

// Made once and shared: a scene build makes thousands of items.
const QCursor& GetLinkCursor()
{
    // Local to the function rather than at namespace scope: a QPixmap needs the application
    // object, which does not exist yet during static initialization. The hot spot is the pixel (7,
    // 3) of the picture.
    static const QCursor cursor(QPixmap(QStringLiteral(":/resources/cursors/dependency.png")), 7, 3);
    return cursor;
}

const QCursor& GetMoveCursor()
{
    static const QCursor cursor(Qt::SizeAllCursor);
    return cursor;
}

} // namespace

// What an item needs only once the mouse has reached it. It sits behind a pointer that Touch
// fills, so that the many items nobody touches do not carry it.
struct TaskItem::Interaction {
    // Widget positions of the press and of the latest press or drag step,
    // and the scene time coordinate of the drag's last mouse event.
    QPoint pressPos;
    QPoint lastPos;
    double lastTimeCoord = 0.0;
    // Drawn while linking.
    std::unique_ptr<DependencyGraphicsItem> dependencyLine;
    // Lives from hoverEnterEvent to hoverLeaveEvent.
    std::unique_ptr<StatusMessage> hoverHint;
    // Held for as long as the drag state lasts; SetDragStateImpl exchanges it at each change of
    // state.
    std::unique_ptr<ScopedCursor> dragCursor;
};

TaskItem::TaskItem(GraphicalView& view, const domain::Task& task, QGraphicsItem* parent, bool timeHorizontal,
    bool ignoreTiming, CalendarAxis* axis, const TimingFrame* frame)
    : GraphicsItem(*view.GetSceneWidget(), parent)
    , m_task(&task)
    , m_axis(axis)
    , m_view(&view)
    , m_timeHorizontal(timeHorizontal)
    , m_ignoreTiming(ignoreTiming)
{
    SetPixelMargin(5);
    setAcceptHoverEvents(true);
    // A caller that makes many items can work out the frame once and pass it; with null, each item
    // works out its own.
    SetUpTiming(task, ignoreTiming, frame ? *frame : MakeTimingFrame(view, timeHorizontal));
}

TaskItem::~TaskItem() = default;

// Makes the record at the first call and returns the same one from then on. Code that only has
// something to clear, such as hoverLeaveEvent, tests m_interaction instead, so that it does not
// make one for nothing.
TaskItem::Interaction& TaskItem::Touch()
{
    if (!m_interaction) {
        m_interaction = std::make_unique<Interaction>();
    }
    return *m_interaction;
}

const QPoint& TaskItem::GetLastPos() const
{
    // Returned by reference, so an item never touched needs a null point that outlives the call.
    static const QPoint none;
    return m_interaction ? m_interaction->lastPos : none;
}

DependencyGraphicsItem* TaskItem::GetDependencyLine() const
{
    return m_interaction ? m_interaction->dependencyLine.get() : nullptr;
}

// Count, capacity and pointers share one allocation. The alignment makes the size of this header a
// multiple of what a pointer needs, so the address just after it suits the first one. Slots below
// size hold constructed pointers, those from size to capacity are raw memory; every change of the
// list has to keep this.
struct alignas(GraphicsItemPointer<GraphicsItem>) TaskItem::Followers {
    using Pointer = GraphicsItemPointer<GraphicsItem>;

    std::uint32_t size = 0;
    std::uint32_t capacity = 0;

    // The pointers follow the count in the same block.
    Pointer* Items() { return reinterpret_cast<Pointer*>(this + 1); }

    static Followers* Make(std::uint32_t capacity)
    {
        // Only the header is constructed. Whoever fills a slot constructs the pointer in place and
        // then raises size.
        void* block = ::operator new(sizeof(Followers) + capacity * sizeof(Pointer));
        auto* followers = new (block) Followers;
        followers->capacity = capacity;
        return followers;
    }
    static void Free(Followers* followers)
    {
        // Undoes Make in reverse: the constructed pointers, the header, then the raw block. Slots
        // from size on were never constructed or are destroyed already, so they are left alone.
        Pointer* items = followers->Items();
        for (std::uint32_t index = 0; index < followers->size; ++index) {
            items[index].~Pointer();
        }
        followers->~Followers();
        ::operator delete(followers);
    }
};

// The block comes from ::operator new with room behind the header, so the default deleter of
// unique_ptr would not match it.
void TaskItem::FollowersDelete::operator()(Followers* followers) const
{
    Followers::Free(followers);
}

// Adds an item once, reusing the room of followers that are gone before growing. With a capacity
// of 2 and one of two followers gone, the other moves to slot 0 and the new one takes slot 1
// without an allocation.
void TaskItem::AddFollower(GraphicsItem& item)
{
    using Pointer = Followers::Pointer;
    if (m_followers) {
        // Those gone make room first; one that follows already is not added
        // again (an arrow layer follows each of its items once).
        Pointer* items = m_followers->Items();
        std::uint32_t kept = 0;
        // The whole list is searched before anything is moved, so the early return leaves it as it
        // was.
        for (std::uint32_t index = 0; index < m_followers->size; ++index) {
            if (items[index].get() == &item) {
                return;
            }
        }
        // Closes the gaps in place and keeps the order. kept never passes index, so a slot written
        // to has been looked at before.
        for (std::uint32_t index = 0; index < m_followers->size; ++index) {
            if (!items[index].isNull()) {
                if (kept != index) {
                    items[kept] = std::move(items[index]);
                }
                ++kept;
            }
        }
        // The slots behind the kept ones still hold pointer objects, null or moved from. They are
        // destroyed to become raw memory again, as the construction in place at the end expects.
        for (std::uint32_t index = kept; index < m_followers->size; ++index) {
            items[index].~Pointer();
        }
        m_followers->size = kept;
    }
    if (!m_followers || m_followers->size == m_followers->capacity) {
        const std::uint32_t size = m_followers ? m_followers->size : 0;
        // Room doubles from one: 1, 2, 4. It is only reached with no list or a full one, so twice
        // the size is twice the capacity.
        std::unique_ptr<Followers, FollowersDelete> grown(Followers::Make(size == 0 ? 1 : 2 * size));
        for (std::uint32_t index = 0; index < size; ++index) {
            new (grown->Items() + index) Pointer(std::move(m_followers->Items()[index]));
            // Raised with each pointer, so that the deleter of the new block destroys exactly
            // those constructed, also when it is left early. The old block keeps its size and
            // destroys its moved-from pointers itself.
            ++grown->size;
        }
        m_followers = std::move(grown);
    }
    new (m_followers->Items() + m_followers->size) Pointer(&item);
    ++m_followers->size;
}

void TaskItem::UpdateFollowers()
{
    if (!m_followers) {
        return;
    }
    // An arrow layer makes the items of this item's arrows, which follow it
    // from then on: the list grows meanwhile.
    std::vector<GraphicsItem*> followers;
    followers.reserve(m_followers->size);
    for (std::uint32_t index = 0; index < m_followers->size; ++index) {
        if (GraphicsItem* follower = m_followers->Items()[index]) {
            followers.push_back(follower);
        }
    }
    // The copy holds plain pointers, so updating one follower must not destroy another. Arrow
    // items made in this loop join m_followers but not the copy; they are visited from the next
    // call on.
    for (GraphicsItem* follower : followers) {
        if (auto* layer = dynamic_cast<DependencyLayerItem*>(follower)) {
            layer->RealizeArrowsOf(*this);
        } else {
            follower->Update();
        }
    }
}

const QCursor& TaskItem::GetResizeCursor() const
{
    static const QCursor horizontal(Qt::SizeHorCursor);
    static const QCursor vertical(Qt::SizeVerCursor);
    return m_timeHorizontal ? horizontal : vertical;
}

// Gives the item another task in place of making a new item. It refuses, and changes nothing,
// while the item is dragged, has a link line or holds the mouse, since the running drag would then
// go on with the wrong task; the caller has to heed the result.
bool TaskItem::ResetTask(const domain::Task& task, const TimingFrame* frame)
{
    if (m_dragState != Idle || GetDependencyLine() || (scene() && scene()->mouseGrabberItem() == this)) {
        return false;
    }
    m_task = &task;
    // Cleared here because SetUpTiming leaves the timing as it is for an item that ignores timing.
    m_timing = NONE;
    m_dragged = 0;
    m_resizeAtFinish = true;
    if (m_interaction) {
        m_interaction->pressPos = m_interaction->lastPos = QPoint();
        m_interaction->lastTimeCoord = 0.0;
    }
    m_toolTip.clear();
    // The text is cached for each task; without this the next hover would show that of the former
    // one.
    m_toolTipMade = false;
    if (!toolTip().isEmpty()) {
        setToolTip(QString());
    }
    if (hasCursor()) {
        unsetCursor();
    }
    SetUpTiming(task, m_ignoreTiming, frame ? *frame : MakeTimingFrame(*m_view, m_timeHorizontal));
    return true;
}

// The coordinates of the earliest and the latest date limit how far an edge can be dragged. They
// depend on the view and not on a task, so one frame serves many items. Without view settings the
// critical path counts as not shown.
TaskItem::TimingFrame TaskItem::MakeTimingFrame(const GraphicalView& view, bool timeHorizontal)
{
    const Qt::Orientation orientation = timeHorizontal ? Qt::Horizontal : Qt::Vertical;
    const serialization::StateObject* settings = view.GetViewSettings();
    return TimingFrame {view.ToCoordinate(orientation, ToQDateTime(date::Date::Min())),
        view.ToCoordinate(orientation, ToQDateTime(date::Date::Max())),
        settings && settings->GetProperty<bool>("showCriticalPath", false)};
}

// Two dates win over one, and one date over a duration: a task with a valid start and duration but
// no finish gives START, not DURATION.
int TaskItem::FindTiming(const domain::Task& task, bool ignoreTiming)
{
    if (ignoreTiming) {
        return NONE;
    }
    if (task.startTime().IsValid() && task.finishTime().IsValid()) {
        return ALL;
    }
    if (task.startTime().IsValid()) {
        return START;
    }
    if (task.finishTime().IsValid()) {
        return FINISH;
    }
    return task.duration().IsValid() ? DURATION : NONE;
}

void TaskItem::SetUpTiming(const domain::Task& task, bool ignoreTiming, const TimingFrame& frame)
{
    if (!ignoreTiming) {
        m_timing = static_cast<std::uint8_t>(FindTiming(task, false));
    }
    // An item without timing can be neither moved nor resized; a press on it starts a link at
    // once.
    m_movable = m_resizable = m_timing != NONE;
    // A task with a finish date alone is anchored there and resized at its start; the others are
    // resized at their finish.
    m_resizeAtFinish = m_timing != FINISH;
    m_minTimeCoord = frame.minTimeCoord;
    m_maxTimeCoord = frame.maxTimeCoord;
    m_critical = frame.showCriticalPath && task.IsCritical();
}

const QString& TaskItem::GetToolTipText() const
{
    // Made when first asked for, as building the text for every item of a scene would be wasted on
    // those never hovered. Sum tasks leave out material and quantity.
    if (!m_toolTipMade) {
        m_toolTip = m_task->IsSumTask()
            ? MakeToolTip(*m_task, {"startTime", "finishTime", "duration"}, {})
            : MakeToolTip(*m_task, {"startTime", "finishTime", "duration", "material", "quantity_u"}, {});
        m_toolTipMade = true;
    }
    return m_toolTip;
}

bool TaskItem::IsNearStart(const QPointF& scenePoint) const
{
    const double time = TimeOf(scenePoint);
    // A tie goes to the finish: with the start at 100 and the finish at 200, a time of 150 is 50
    // from both, and 50 < 50 is false.
    return std::abs(time - GetStartX()) < std::abs(time - GetFinishX());
}

bool TaskItem::IsMoveArea(const QPoint& widgetPoint) const
{
    // On an item that cannot be resized, the place of the handle belongs to the move area too.
    return !(m_resizable && IsOnResizeHandle(widgetPoint));
}

date::Date TaskItem::GetStartDate() const
{
    // The date under the edge as drawn, not snapped; the dates a drag would store come from
    // GetNewTiming.
    return m_view->GetDateAtCoordinate(GetStartX());
}

date::Date TaskItem::GetFinishDate() const
{
    return m_view->GetDateAtCoordinate(GetFinishX());
}

// Returns false, with the state unchanged, when the item has no timing to move or resize; Linking
// and Idle are open to any item. Loops over several dragged items rely on this to pass over those
// that cannot follow. Asking for the present state succeeds and leaves the cursor alone.
bool TaskItem::SetDragStateImpl(int state)
{
    if (state == m_dragState) {
        return true;
    }
    if (((state == Pressed || state == Moving) && !m_movable) || (state == Resizing && !m_resizable)) {
        return false;
    }
    m_dragState = static_cast<std::uint8_t>(state);
    if (m_interaction) {
        // Dropped before the next one is made: a plain assignment would construct the new cursor
        // while the old one still exists.
        m_interaction->dragCursor.reset();
    }
    switch (state) {
    case Pressed:
    case Moving:
        Touch().dragCursor = std::make_unique<ScopedCursor>(GetMoveCursor());
        break;
    case Resizing:
        Touch().dragCursor = std::make_unique<ScopedCursor>(GetResizeCursor());
        break;
    case Linking:
        Touch().dragCursor = std::make_unique<ScopedCursor>(GetLinkCursor());
        break;
    default:
        break;
    }
    return true;
}

bool SetDragState(TaskItem& item, int state)
{
    return item.SetDragStateImpl(state);
}

void TaskItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    // During a move or a resize the item paints nothing here.
    if (m_dragState == Moving || m_dragState == Resizing) {
        return;
    }
    const QPainterPath shape = GetShape();
    if (shape.isEmpty()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Without the scene transform the shape is taken in device pixels. The painter's state is
    // saved before and restored after, so that what is painted next is not affected.
    painter->resetTransform();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 0, 0, 150));
    painter->drawPath(shape);
    painter->restore();
}

void TaskItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    Touch().hoverHint = std::make_unique<StatusMessage>(m_timeHorizontal
            ? tr("Drag horizontally to adjust timing. Drag vertically to create dependency.")
            : tr("Drag vertically to adjust timing. Drag horizontally to create dependency."));
    GraphicsItem::hoverEnterEvent(event);
}

void TaskItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Set at each move, since the text is made on demand and ResetTask empties it.
    setToolTip(GetToolTipText());
    // During a drag the cursor held in Interaction applies, so the hover cursor stays as it is.
    if (m_dragState == Idle) {
        const QPoint point = GetSceneWidget().MapFromScene(event->scenePos());
        if (m_resizable && IsOnResizeHandle(point)) {
            setCursor(GetResizeCursor());
        } else if (IsMoveArea(point)) {
            // An item that cannot move shows the link cursor, because that is what a press on it
            // starts.
            setCursor(m_movable ? GetMoveCursor() : GetLinkCursor());
        } else {
            unsetCursor();
        }
    }
    GraphicsItem::hoverMoveEvent(event);
}

void TaskItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    unsetCursor();
    if (m_interaction) {
        m_interaction->hoverHint.reset();
    }
    GraphicsItem::hoverLeaveEvent(event);
}

QPoint TaskItem::WidgetPosition(const QGraphicsSceneMouseEvent& event) const
{
    // From the screen position: exact pixels, where the scene position
    // would round.
    return GetSceneWidget().mapFromGlobal(event.screenPos());
}

void TaskItem::RepaintView()
{
    m_view->update();
    GetSceneWidget().update();
    if (m_axis) {
        m_axis->update();
    }
}

void TaskItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepting the press makes the item the mouse grabber, so the moves and the release come here
    // also when the pointer has left it.
    event->accept();
    Interaction& interaction = Touch();
    // pressPos stays for the whole drag, and both the thresholds and the check at release measure
    // from it; lastPos and the time coordinate go on with each move.
    interaction.pressPos = interaction.lastPos = WidgetPosition(*event);
    interaction.lastTimeCoord = TimeOf(event->scenePos());
    HL_LOG(debug) << "mousePressEvent, m_lastSceneCoord = " << interaction.lastTimeCoord;
    // The handle comes first and starts resizing without a threshold. Elsewhere a movable item
    // waits as Pressed until the direction of the drag is clear.
    if (m_resizable && IsOnResizeHandle(interaction.pressPos)) {
        SetDragState(*this, Resizing);
        if (m_axis) {
            m_axis->SetMovingTask(*m_task);
        }
        RepaintView();
    } else if (IsMoveArea(interaction.pressPos)) {
        SetDragState(*this, m_movable ? Pressed : Linking);
    }
}

void TaskItem::StepMoving(double sceneTime, const QPoint& screenPos)
{
    // The way since the previous event, not since the press: from 100 to 130 every dragged item
    // shifts its start by 30, whatever its own position, so the items keep their distances until
    // one meets a limit.
    const double offset = sceneTime - Touch().lastTimeCoord;
    for (TaskItem* item : GetDragItems(*this)) {
        if (item->m_dragState != Moving && !SetDragState(*item, Moving)) {
            continue;
        }
        // Moving a task that has only a duration gives it a place in time. Left at DURATION,
        // GetNewTiming would set none of its dates.
        if (item->m_timing == DURATION) {
            item->m_timing = ALL;
        }
        const double start = std::clamp(item->GetStartX() + offset, item->m_minTimeCoord, item->m_maxTimeCoord);
        item->m_dragged = 1;
        item->MoveStart(start);
        item->Update();
        // After the item itself, as the arrows that follow it are drawn to its new place.
        item->UpdateFollowers();
    }
    QToolTip::showText(screenPos, MakeChangeTimingToolTip(*this));
}

void TaskItem::StepResizing(double sceneTime, const QPoint& screenPos)
{
    const double offset = sceneTime - Touch().lastTimeCoord;
    HL_LOG(debug) << "mouse move offset = " << offset;
    for (TaskItem* item : GetDragItems(*this)) {
        if (item->m_dragState != Resizing && !SetDragState(*item, Resizing)) {
            continue;
        }
        item->m_timing = ALL;
        double candidate = 0.0;
        if (item->m_resizeAtFinish) {
            candidate = item->GetFinishX() + offset;
            // The dragged edge stops at the other one and never crosses it: with the start at 100,
            // the finish at 130 and an offset of -50, the candidate 80 becomes 100.
            if (candidate <= item->GetStartX()) {
                candidate = item->GetStartX();
            }
        } else {
            candidate = item->GetStartX() + offset;
            if (candidate >= item->GetFinishX()) {
                candidate = item->GetFinishX();
            }
        }
        item->m_dragged = 1;
        item->MoveFinish(std::clamp(candidate, item->m_minTimeCoord, item->m_maxTimeCoord));
        item->Update();
        item->UpdateFollowers();
    }
    QToolTip::showText(screenPos, MakeChangeTimingToolTip(*this));
}

TaskItem* TaskItem::FindTargetAt(const QPointF& scenePoint) const
{
    // The result is null outside a scene or where no other task lies under the point; this item is
    // left out of the search.
    if (!scene()) {
        return nullptr;
    }
    // A view that paints items from records makes them for the look-up.
    GetSceneWidget().PrepareHits(QRectF(scenePoint, QSizeF()));
    return FindTaskItemAt(*scene(), scenePoint, this);
}

// The first step makes the line and settles the predecessor's end by the edge nearest to the
// pointer. Later steps change only the successor's end: a line begun near the finish is
// FinishStart and turns to FinishFinish when the pointer nears the finish of a target.
void TaskItem::StepLinking(const QPointF& scenePoint, const QPoint& screenPos)
{
    TaskItem* target = FindTargetAt(scenePoint);
    std::unique_ptr<DependencyGraphicsItem>& line = Touch().dependencyLine;
    if (!line) {
        const domain::DependencyType type =
            IsNearStart(scenePoint) ? domain::DependencyType::StartStart : domain::DependencyType::FinishStart;
        line = std::make_unique<DependencyGraphicsItem>(
            *m_view, this, nullptr, type, domain::DependencyHardness::Hard, nullptr, this);
    } else {
        if (target) {
            line->SetType(SetSuccessorEnd(line->GetType(), target->IsNearStart(scenePoint)));
        }
        // Null when the pointer is over no task: the line then loses its successor but keeps the
        // type it had.
        line->SetSuccessor(target);
        line->Update();
    }
    QString text;
    const domain::Object* object = target ? m_view->FindObject(target) : nullptr;
    if (object) {
        const OptionMap texts = PropertyManager::GetInstance().GetOptionTexts<domain::DependencyType>();
        const auto found = texts.find(static_cast<int>(line->GetType()));
        // The names go into rich text, so they are escaped. Both names and the type are filled in
        // by one arg call, so a percent sign with a digit in a name is not taken for a
        // placeholder.
        text = tr("<p><b>Create dependency</b></p><p style='white-space: pre'>%1 &rarr; %2<br>(%3)</p>")
                   .arg(MakeObjectName(*m_task).toHtmlEscaped(), MakeObjectName(*object).toHtmlEscaped(),
                       found != texts.end() ? found->second : QString());
    }
    // Without a target the text is empty, which makes QToolTip hide the tip of the last target.
    QToolTip::showText(screenPos, text);
}

void TaskItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPoint position = WidgetPosition(*event);
    const double sceneTime = TimeOf(event->scenePos());
    // The direction is settled once: along the time axis the items move, across it they link.
    // After that the state is no longer Pressed, and a change of direction does not alter it.
    if (m_dragState == Pressed) {
        const std::vector<TaskItem*> items = GetDragItems(*this);
        if (std::abs(TimeOf(position) - TimeOf(Touch().pressPos)) >= DRAG_THRESHOLD) {
            for (TaskItem* item : items) {
                if (item->m_dragState != Moving && item->m_movable) {
                    SetDragState(*item, Moving);
                }
            }
            // The axis is told of a moving task only when a single item is dragged.
            if (items.size() == 1 && m_axis) {
                m_axis->SetMovingTask(*m_task);
            }
        } else if (std::abs(CrossOf(position) - CrossOf(Touch().pressPos)) >= DRAG_THRESHOLD) {
            for (TaskItem* item : items) {
                if (item->m_dragState != Linking) {
                    SetDragState(*item, Linking);
                }
            }
        }
    }
    // Runs in the same event that ended the Pressed state. The coordinate was kept up to date
    // while waiting, so the first step shifts the items by the last event's way alone and not by
    // the whole threshold.
    switch (m_dragState) {
    case Moving:
        StepMoving(sceneTime, event->screenPos());
        break;
    case Resizing:
        StepResizing(sceneTime, event->screenPos());
        break;
    case Linking:
        // Set ahead of the step, unlike in the other states, so that GetLastPos already gives the
        // present position while the line is made or updated.
        Touch().lastPos = position;
        StepLinking(event->scenePos(), event->screenPos());
        break;
    default:
        break;
    }
    // Only after the step, which takes its offset from the previous value; set earlier, the offset
    // would be zero.
    Touch().lastTimeCoord = sceneTime;
    Touch().lastPos = position;
    if (m_dragState == Moving || m_dragState == Resizing) {
        RepaintView();
    }
}

void TaskItem::Commit(const QPointF& releasePoint)
{
    // One transaction around all dragged items, so that they change together.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (TaskItem* item : GetDragItems(*this)) {
        // Worked out before the task is written to, as it reads the item's coordinates along with
        // the task's own dates and duration.
        const NewTiming timing = GetNewTiming(*item);
        auto& task = const_cast<domain::Task&>(*item->m_task);
        switch (item->m_dragState) {
        case Moving:
            // Only the date that anchors the task is written. For a task with both dates that is
            // the start; the finish worked out for the tool tip is not stored here.
            if (item->m_timing == FINISH) {
                task.SetProperty("finishTime", timing.finish);
            } else {
                task.SetProperty("startTime", timing.start);
            }
            break;
        case Resizing:
            if (item->m_resizeAtFinish && (task.startTime().IsValid() || task.finishTime().IsValid())) {
                task.SetProperty("finishTime", timing.finish);
            } else {
                task.SetProperty("startTime", timing.start);
            }
            break;
        case Linking: {
            // Every dragged item becomes a predecessor of the one task under the release point.
            // The type comes from the line of the item that holds the mouse, the only one
            // StepLinking makes a line for.
            TaskItem* target = FindTargetAt(releasePoint);
            auto* successor = target ? dynamic_cast<domain::Task*>(m_view->FindObject(target)) : nullptr;
            if (successor && Touch().dependencyLine) {
                CreateDependency(task, *successor, Touch().dependencyLine->GetType());
            }
            break;
        }
        default:
            break;
        }
    }
    switch (m_dragState) {
    case Moving:
        transaction->Commit(tr("Move task"));
        break;
    case Resizing:
        transaction->Commit(tr("Resize task"));
        break;
    default:
        transaction->Commit(tr("Create dependency"));
        break;
    }
}

void TaskItem::EndDrag()
{
    // Ends the drag for all items that took part, not only for the one that had the mouse; an item
    // left in another state would refuse ResetTask and, when moving or resizing, stay unpainted.
    for (TaskItem* item : GetDragItems(*this)) {
        if (item->m_dragState != Idle) {
            SetDragState(*item, Idle);
        }
    }
    if (m_axis) {
        m_axis->ClearMovingTask();
    }
    RepaintView();
    if (m_interaction) {
        m_interaction->dependencyLine.reset();
        m_interaction->dragCursor.reset();
    }
}

void TaskItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The destructor ends the drag after the commit, and also when the commit throws.
    struct Cleanup {
        TaskItem* item;
        ~Cleanup() { item->EndDrag(); }
    } cleanup {this};
    const QPoint position = WidgetPosition(*event);
    // A release on the very pixel of the press commits nothing. This matters for the resize
    // handle, where the press alone sets Resizing: a mere click there must not snap the date.
    if ((position - Touch().pressPos).manhattanLength() >= 1
        && (m_dragState == Moving || m_dragState == Resizing || m_dragState == Linking)) {
        Commit(event->scenePos());
    }
}

void TaskItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    RunObjectDialog(const_cast<domain::Task&>(*m_task), m_view);
}

// The selected task items and the given one, which is added at the end when it is not selected:
// with B and C selected, dragging A gives B, C and A. The result is never empty and holds the item
// once.
std::vector<TaskItem*> GetDragItems(TaskItem& item)
{
    std::vector<TaskItem*> items;
    bool found = false;
    if (QGraphicsScene* scene = item.scene()) {
        for (QGraphicsItem* selected : scene->selectedItems()) {
            if (auto* taskItem = dynamic_cast<TaskItem*>(selected)) {
                items.push_back(taskItem);
                found = found || taskItem == &item;
            }
        }
    }
    if (!found) {
        items.push_back(&item);
    }
    return items;
}

TaskItem* FindTaskItemAt(const QGraphicsScene& scene, const QPointF& scenePoint, const TaskItem* excluded)
{
    // Topmost first, so that of overlapping tasks the one on top is found. The shape only
    // preselects; HitsTask decides, in the item's own coordinates.
    for (QGraphicsItem* candidate : scene.items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        auto* item = dynamic_cast<TaskItem*>(candidate);
        if (item && item != excluded && item->HitsTask(item->mapFromScene(scenePoint))) {
            return item;
        }
    }
    return nullptr;
}

// The dates the item's task would get if the drag ended now. StepMoving and StepResizing show them
// through the tool tip and Commit stores from them, so a change here affects both.
TaskItem::NewTiming GetNewTiming(const TaskItem& item)
{
    const domain::Task& task = item.GetTask();
    const date::Calendar& calendar = GetTaskCalendar(task);
    TaskItem::NewTiming timing;
    const GraphicalView& view = item.GetView();
    switch (item.GetDragState()) {
    case TaskItem::Moving:
        if (item.GetTiming() == TaskItem::ALL) {
            timing.start = SnapDate(item, view.GetDateAtCoordinate(item.GetStartX()), true);
            timing.duration = task.duration();
            // The finish follows from the start and the working time, not from the drawn finish,
            // so that the duration holds across days off: with work from Monday to Friday, two
            // working days begun on a Friday morning end on Monday.
            timing.finish = timing.start.IsValid() && timing.duration.IsValid()
                ? calendar.AddWorkTime(timing.start, timing.duration, date::WorkTimeType::EndOfWork)
                : date::Date();
        } else if (item.GetTiming() == TaskItem::START) {
            timing.start = SnapDate(item, view.GetDateAtCoordinate(item.GetStartX()), true);
        } else if (item.GetTiming() == TaskItem::FINISH) {
            timing.finish = SnapDate(item, view.GetDateAtCoordinate(item.GetFinishX()), false);
        }
        break;
    case TaskItem::Resizing:
        if (item.IsResizeAtFinish()) {
            // The edge that stays is read from the task and not snapped, so resizing one end does
            // not shift the other.
            timing.start = task.startTime();
            timing.finish = SnapDate(item, view.GetDateAtCoordinate(item.GetFinishX()), false);
        } else {
            timing.start = SnapDate(item, view.GetDateAtCoordinate(item.GetStartX()), true);
            timing.finish = task.finishTime();
        }
        timing.duration = calendar.GetWorkTimeBetween(timing.start, timing.finish);
        break;
    default:
        // Items not being moved or resized keep what their task has.
        timing.start = task.startTime();
        timing.finish = task.finishTime();
        timing.duration = task.duration();
        break;
    }
    return timing;
}

// Goes to the nearer boundary of the snap unit, then out of time off: a start forwards and a
// finish backwards, so that a task neither begins nor ends on a day without work. An invalid date
// is returned as it is.
date::Date SnapDate(const TaskItem& item, const date::Date& date, bool isStart)
{
    if (!date.IsValid()) {
        return date;
    }
    const domain::Task& task = item.GetTask();
    const date::WeekDay firstDay = task.GetProject().firstDayOfWeek();
    const date::Interval unit = GetSnapUnit(GetSnapInterval(item.GetAxis()));
    const date::Date down = date::RoundDown(date, unit, firstDay);
    const date::Date up = date::RoundUp(date, unit, firstDay, false);
    date::Date snapped = date;
    if (down.IsValid() && up.IsValid()) {
        const auto below = (date - down).GetTotalSeconds();
        const auto above = (up - date).GetTotalSeconds();
        // A tie goes up: at noon with a unit of one day both distances are 43200 seconds, and the
        // next midnight is taken.
        snapped = below < above ? down : up;
    } else if (down.IsValid()) {
        snapped = down;
    }
    const date::Calendar& calendar = GetTaskCalendar(task);
    return isStart ? calendar.GetNextBeginOfWorkIfHoliday(snapped) : calendar.GetPreviousEndOfWorkIfHoliday(snapped);
}

// One dragged task gets a line for each value, several get a table with a row for each. The
// warnings stand once below, whichever of the tasks raised them.
QString MakeChangeTimingToolTip(TaskItem& item)
{
    const std::vector<TaskItem*> items = GetDragItems(item);
    QStringList lines;
    bool successors = false;
    bool deadline = false;
    for (TaskItem* dragged : items) {
        const domain::Task& task = dragged->GetTask();
        const TaskItem::NewTiming timing = GetNewTiming(*dragged);
        if (items.size() == 1) {
            lines.append(TaskItem::tr("<p style='white-space: pre'>Start time: %1<br/>Finish time: %2<br/>Duration: "
                                      "%3</p>")
                             .arg(TimingDateText(timing.start, true), TimingDateText(timing.finish, true),
                                 TimingDurationText(timing.duration, task, true)));
        } else {
            lines.append(QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                             .arg(MakeObjectName(task).toHtmlEscaped(), TimingDateText(timing.start, false), TimingDateText(timing.finish, false),
                                 TimingDurationText(timing.duration, task, false)));
        }
        // A task without successors raises no such warning, however late it gets. Once a flag is
        // set, the later tasks are not checked for it.
        if (!successors && !task.successors().empty()
            && (IsLater(timing.start, task.latestFreeStart()) || IsLater(timing.finish, task.GetLatestFreeFinish()))) {
            successors = true;
        }
        if (!deadline && (IsLater(timing.start, task.lateStart()) || IsLater(timing.finish, task.GetLateFinish()))) {
            deadline = true;
        }
    }
    QString text = items.size() == 1
        ? TaskItem::tr("<p><b>Change timing</b></p>%1").arg(lines.join(QStringLiteral("\n")))
        : TaskItem::tr("<p><b>Change timing</b></p><p><table>%1</table></p>").arg(lines.join(QStringLiteral("\n")));
    QStringList warnings;
    if (successors) {
        warnings.append(TaskItem::tr("Successors will be affected."));
    }
    if (deadline) {
        // Whether the project works out its own finish decides between a deadline that shifts and
        // one that is missed.
        warnings.append(item.GetTask().GetProject().autoFinishTime()
                ? TaskItem::tr("Project deadline will be affected.")
                : TaskItem::tr("Project deadline will be missed."));
    }
    if (!warnings.empty()) {
        text += QStringLiteral("<p>") + warnings.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    }
    return text;
}

domain::Dependency* CreateDependency(
    domain::Task& predecessor, domain::Task& successor, domain::DependencyType type)
{
    return serialization::Create<domain::Dependency>(
        predecessor, successor, type, date::TimeDuration::FromSeconds(0), true, true);
}

// Changes the second half of the type and keeps the first, the predecessor's end: FinishStart with
// atStart false gives FinishFinish, StartFinish with atStart true gives StartStart.
domain::DependencyType SetSuccessorEnd(domain::DependencyType type, bool atStart)
{
    using domain::DependencyType;
    switch (type) {
    case DependencyType::FinishFinish:
    case DependencyType::FinishStart:
        return atStart ? DependencyType::FinishStart : DependencyType::FinishFinish;
    case DependencyType::StartFinish:
    case DependencyType::StartStart:
        return atStart ? DependencyType::StartStart : DependencyType::StartFinish;
    }
    HL_ASSERT(false);
}

} // namespace hl::gui
