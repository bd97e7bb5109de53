/*
 * Keeps one task's bar in scene coordinates and turns it into pixels when they are asked for. The
 * constructor places the bar by its row and the task's timing and puts the rarer parts in
 * m_extras; MoveToRow, MoveStart and MoveFinish change the place later. The pixel getters go
 * through FollowView, which runs MakePixels again when the view's transform differs from the one
 * m_pixels was made at. Painting and the text positions both start from MakePicture and so work
 * from the same values. The static functions give shape, span and baseline without a bar, and the
 * constructor builds on them too.
 */
#include "gui/views/GanttViewTask.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TightText.h"
#include "gui/graphics/FontPool.h"
#include "gui/graphics/KeptTransform.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/views/GanttBarLooks.h"
#include "gui/views/GanttBarPicture.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttViewTaskActual.h"

#include "date/Calendar.h"
#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace hl::gui {

namespace {

// Stroke width of the critical highlight, in pixels. The stroke is centred on the bar's outline,
// so half of it, 7.5 pixels, lies outside.
constexpr double kCriticalWidth = 15.0;

const date::Calendar& GetWorkCalendar(const domain::Task& task)
{
    // Shared by the tasks without a calendar of their own; being static, it outlives the reference
    // returned.
    static const date::Calendar allDay;
    const domain::Calendar* calendar = task.calendar();
    return calendar ? static_cast<const date::Calendar&>(*calendar) : allDay;
}

// A pixel rectangle at least half as wide as it is high.
QRect MakeVisible(const QRect& rect)
{
    // A bar with no width, such as one with just a start, would otherwise leave nothing to see or
    // click. At 8 pixels high the least width is 4: a width of 1 becomes 4, a width of 5 stays.
    QRect result = rect;
    if (result.width() < result.height() / 2.0) {
        result.setWidth(static_cast<int>(std::lround(result.height() / 2.0)));
    }
    return result;
}

// The bar's upper edge in its row.
double GetBarTop(int rowTop, int rowHeight)
{
    // A row at 100 that is 20 high puts the top at 100 + floor(10 - 4) = 106, so the 8 units of
    // the bar run from 106 to 114, centred in the row. The floor keeps the top whole in rows of
    // odd height.
    return rowTop + std::floor(rowHeight * 0.5 - 4);
}

// The row across all dates.
QRectF MakeRowRect(const GanttView& view, int rowTop, int rowHeight)
{
    const auto [minX, maxX] = view.GetRowSpan();
    return QRectF(minX, rowTop, maxX - minX, rowHeight);
}

} // namespace

double GetGanttCompletion(const domain::Task& task)
{
    const double completion = std::clamp(task.completion(), 0.0, 1.0);
    const date::TimeDuration duration = task.duration();
    if (!duration.IsValid() || !task.startTime().IsValid() || !task.finishTime().IsValid()) {
        return completion;
    }
    const std::int64_t span = (task.finishTime() - task.startTime()).GetTotalSeconds();
    // A bar without length has nothing to divide: its completion is drawn
    // as the plain share.
    if (span <= 0) {
        return completion;
    }
    const date::Date done = GetWorkCalendar(task).AddWorkTime(
        task.startTime(), duration * completion, date::WorkTimeType::EndOfWork);
    if (!done.IsValid()) {
        return completion;
    }
    const double fraction = static_cast<double>((done - task.startTime()).GetTotalSeconds()) / static_cast<double>(span);
    return std::clamp(fraction, 0.0, 1.0);
}

int GanttViewTask::GetShapeOf(const domain::Task& task)
{
    // The milestone test comes first, so a sum task marked as a milestone is drawn as a milestone.
    return task.milestone() ? Milestone : task.IsSumTask() ? Summary : Bar;
}

// START and FINISH give a point of no width, which MakeBarPixelRect later widens. A timing without
// a case here gives {0, 0}.
std::pair<double, double> GanttViewTask::MakeBarSpan(const GanttView& view, const domain::Task& task, int timing)
{
    double left = 0.0;
    double width = 0.0;
    switch (timing) {
    case ALL:
        left = view.GetCoordinateAtDate(task.startTime());
        width = view.GetCoordinateAtDate(task.finishTime()) - left;
        break;
    case START:
        left = view.GetCoordinateAtDate(task.startTime());
        break;
    case FINISH:
        left = view.GetCoordinateAtDate(task.finishTime());
        break;
    // A duration alone has no place in time, so it is laid out from the project's start. Without a
    // valid project start, or when the calendar finds no finish, the width is 0.
    case DURATION: {
        const date::Date start = task.GetProject().startTime();
        left = view.GetCoordinateAtDate(start);
        const date::Date finish = start.IsValid()
            ? GetWorkCalendar(task).AddWorkTime(start, task.duration(), date::WorkTimeType::EndOfWork)
            : date::Date();
        width = finish.IsValid() ? view.GetCoordinateAtDate(finish) - left : 0.0;
        break;
    }
    default:
        break;
    }
    return {left, width};
}

// The test for recorded progress matches the constructor's. A baseline does not count here;
// FindBaseline answers for that.
bool GanttViewTask::HasExtraParts(const domain::Task& task, int flags, const TimingFrame& frame)
{
    if (frame.showCriticalPath && task.IsCritical()) {
        return true;
    }
    return (flags & ShowActual) && (task.actualStartTime().IsValid() || task.actualFinishTime().IsValid());
}

// Writes startX and finishX only when it returns true. Both baseline dates are needed: with one
// alone there is no baseline.
bool GanttViewTask::FindBaseline(const GanttView& view, const domain::Task& task, int flags, double& startX, double& finishX)
{
    if (!(flags & ShowBaseline)) {
        return false;
    }
    const date::Date baselineStart = task.GetBaselineStart();
    const date::Date baselineFinish = task.GetBaselineFinish();
    if (!baselineStart.IsValid() || !baselineFinish.IsValid()) {
        return false;
    }
    startX = view.GetCoordinateAtDate(baselineStart);
    finishX = view.GetCoordinateAtDate(baselineFinish);
    return true;
}

QRect GanttViewTask::MakeBaselinePixelRect(const QTransform& viewTransform, const QRectF& barRect, double startX, double finishX)
{
    // Top and height stay the bar's, so the baseline is rounded and widened like the bar and lines
    // up with it vertically.
    QRectF baseline = barRect;
    baseline.setLeft(startX);
    baseline.setRight(finishX);
    return MakeBarPixelRect(viewTransform, baseline);
}

double GanttViewTask::GetRowBarTop(int rowTop, int rowHeight)
{
    return hl::gui::GetBarTop(rowTop, rowHeight);
}

QRect GanttViewTask::MakeBarPixelRect(const QTransform& viewTransform, const QRectF& barRect)
{
    // Widening after the rounding makes the least width hold in whole pixels, whatever the zoom.
    return MakeVisible(viewTransform.mapRect(barRect).toRect());
}

struct GanttViewTask::Pixels {
    // The view transform they were made at.
    KeptTransform transform;
    // Two coordinate systems meet here: barPixelRect, completionWidth, criticalPath and
    // baselinePath are in view pixels, while path, shape and reach are in scene coordinates.
    QRect barPixelRect;
    int completionWidth = 0;
    QPainterPath path;
    QPainterPath shape;
    QPainterPath criticalPath;
    QPainterPath baselinePath;
    // The bounds a highlight widened beyond the row, until the row moves:
    // only a highlighted bar, which makes its pixels at once, has any.
    std::optional<QRectF> reach;
};

// GetTiming, which decides the span below, comes from the TaskItem base. The font is kept as a
// pointer, whether from look or from the pool, so it must outlive the bar. No pixels are made
// here; m_pixels stays null until the first reader or a highlight needs them.
GanttViewTask::GanttViewTask(const GanttView& view, const domain::Task& task, int rowTop, int rowHeight,
    int number, QString rightText, QGraphicsItem* parent, int flags, const TimingFrame* frame, const GanttBarLook* look)
    : TaskItem(const_cast<GanttView&>(view), task, parent, true, !(flags & ShowPlanned), &view.GetCalendarAxis(), frame)
    , m_flags(static_cast<std::uint8_t>(flags))
    , m_number(number)
    , m_color(look ? look->color : GetObjectColor(task, 1.0, false).rgba())
    , m_fontColor(look ? look->fontColor : GetObjectFontColor(task).rgba())
    // A text shared with the grid stays shared.
    , m_rightText(rightText.isDetached() ? MakeTight(std::move(rightText)) : std::move(rightText))
    , m_font(look ? look->font : &PoolFont(MakeObjectFont(task)))
{
    setFlag(ItemIsSelectable, true);
    m_barShape = static_cast<std::uint8_t>(GetShapeOf(task));
    const auto [left, width] = MakeBarSpan(view, task, GetTiming());
    m_rowTop = rowTop;
    m_rowHeight = rowHeight;
    SetBarRect(QRectF(left, GetBarTop(), width, BarHeight));
    // Allocates m_extras on first use. GetCompletion and FindActual read a null m_extras as 0 and
    // as no recorded progress, so a bar without these parts needs none.
    const auto extras = [this]() -> Extras& {
        if (!m_extras) {
            m_extras = std::make_unique<Extras>();
        }
        return *m_extras;
    };
    if (const double completion = GetGanttCompletion(task); completion != 0.0) {
        extras().completion = completion;
    }
    // GanttViewTaskActual throws for a task with neither date, so this test must not be looser
    // than its own.
    if ((flags & ShowActual) && (task.actualStartTime().IsValid() || task.actualFinishTime().IsValid())) {
        extras().actual = std::make_unique<GanttViewTaskActual>(view, task, rowTop, rowHeight);
    }
    if (double startX = 0.0, finishX = 0.0; FindBaseline(view, task, flags, startX, finishX)) {
        extras().baselineStartX = startX;
        extras().baselineFinishX = finishX;
    }
    // The span of the rows as the view has it when its bars are made.
    view.GetRowSpan();
}

// Defined here because Pixels and GanttViewTaskActual are incomplete types in the header, and
// unique_ptr needs the full type to delete them.
GanttViewTask::~GanttViewTask() = default;

void GanttViewTask::SetBarRect(const QRectF& rect)
{
    // The top stays where the row puts it.
    m_barLeft = rect.left();
    m_barWidth = rect.width();
}

double GanttViewTask::GetBarTop() const
{
    return hl::gui::GetBarTop(m_rowTop, m_rowHeight);
}

void GanttViewTask::MoveToRow(int rowTop, int rowHeight, int number)
{
    // Qt must hear of a change of bounds before it happens, and GetRect is computed from the row
    // members set next.
    prepareGeometryChange();
    m_rowTop = rowTop;
    m_rowHeight = rowHeight;
    if (m_pixels) {
        // The widened bounds were measured around the old row. Without them GetRect falls back to
        // the plain row.
        m_pixels->reach.reset();
    }
    if (FindActual()) {
        FindActual()->MoveToRow(rowTop, rowHeight);
    }
    m_number = number;
    // Thousands of bars move when an early row comes or goes: as at a zoom
    // step, their pixels wait for their next reader.
    Update();
}

QRectF GanttViewTask::GetSceneRect() const
{
    QRectF rect = GetBarRect();
    // Leaves 5% of the bar's width free on either side: a bar 200 wide gives a rectangle 220 wide.
    // A bar without width gets no margin.
    const double extra = rect.width() * 0.05;
    rect.adjust(-extra, 0, extra, 0);
    return rect;
}

QPainterPath GanttViewTask::MakeBarPath(const QRectF& r, int shape)
{
    const double h = r.height() / 2.0;
    QPainterPath path;
    switch (shape) {
    // A bracket: full height at both ends, half height between them. For x from 100 to 200 and a
    // height of 8, h is 4, and the lower edge runs at half height from 104 to 196.
    case Summary:
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.right() - h, r.top() + h);
        path.lineTo(r.left() + h, r.top() + h);
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    // The tips reach h beyond the rectangle on both sides, so one 4 wide and 8 high gives a
    // milestone 12 wide, centred on the same point.
    case Milestone:
        path.moveTo(r.left() - h, r.top() + h);
        path.lineTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right() + h, r.top() + h);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    default:
        path.addRect(r);
        break;
    }
    return path;
}

const GanttView& GanttViewTask::GetGanttView() const
{
    // The unchecked cast holds because the constructor accepts nothing but a GanttView and hands
    // it to the base.
    return static_cast<const GanttView&>(GetView());
}

void GanttViewTask::MakePixels(const QTransform& viewTransform) const
{
    if (!m_pixels) {
        m_pixels = std::make_unique<Pixels>();
    }
    Pixels& pixels = *m_pixels;
    pixels.transform = viewTransform;
    const QTransform inverse = viewTransform.inverted();
    pixels.path = QPainterPath();
    pixels.baselinePath = QPainterPath();
    if (GetTiming() != NONE) {
        pixels.barPixelRect = MakeBarPixelRect(viewTransform, GetBarRect());
        // The outline is built on the rounded pixel rectangle and then mapped back to the scene,
        // so it matches the painted pixels and not the exact dates.
        pixels.path = inverse.map(MakeBarPath(pixels.barPixelRect, m_barShape));
        // The defaults in Extras, 0 and -1, fail this test and so stand for no baseline. One that
        // finishes before it starts is not drawn either.
        if (m_extras && m_extras->baselineStartX <= m_extras->baselineFinishX) {
            pixels.baselinePath = MakeBarPath(
                MakeBaselinePixelRect(viewTransform, GetBarRect(), m_extras->baselineStartX, m_extras->baselineFinishX),
                m_barShape);
        }
    }
    // With a planned bar 101 pixels wide and a completion of 0.25 this gives 25. The fraction of a
    // pixel is cut off.
    pixels.completionWidth = static_cast<int>(GetCompletion() * (pixels.barPixelRect.width() - 1));
    // Must run before the reads of GetPixelRect and GetRect below, which return what this call
    // computes.
    if (FindActual()) {
        FindActual()->UpdateGeometry(viewTransform);
    }
    // A bar with timing NONE has no planned part, so the recorded progress stands in as its
    // rectangle and its clickable shape. Such a bar cannot exist without recorded progress.
    if (GetTiming() == NONE) {
        if (!FindActual()) {
            throw std::runtime_error("no recorded progress");
        }
        pixels.barPixelRect = FindActual()->GetPixelRect().toRect();
    }
    pixels.shape = pixels.path;
    if (GetTiming() == NONE && FindActual()) {
        pixels.shape = QPainterPath();
        pixels.shape.addRect(FindActual()->GetRect());
    }
    pixels.criticalPath = QPainterPath();
    // Stroked in pixels, so the highlight keeps its width at any zoom; UpdateGeometry maps its
    // bounds back to the scene.
    if (IsCritical() && GetTiming() != NONE) {
        QPainterPathStroker stroker;
        stroker.setWidth(kCriticalWidth);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        pixels.criticalPath = stroker.createStroke(MakeBarPath(pixels.barPixelRect, m_barShape));
    }
}

// The reference points into m_pixels, which a later call refills in place once the view has moved:
// read it at once and do not keep it.
const GanttViewTask::Pixels& GanttViewTask::FollowView() const
{
    const QTransform transform = GetViewTransform();
    if (!m_pixels || m_pixels->transform != transform) {
        MakePixels(transform);
    }
    return *m_pixels;
}

void GanttViewTask::UpdateGeometry(const QTransform& viewTransform)
{
    // Of thousands of bars few are in view: their pixels are made when next
    // painted or asked for, at every zoom step too. A highlight reaches
    // beyond the row, which holds the bar's bounds: made now.
    if (!IsCritical()) {
        // The next reader makes them.
        if (m_pixels) {
            // Forgetting the transform makes the comparison in FollowView fail, so the pixels are
            // made again even if the view has not moved.
            m_pixels->transform.Forget();
        }
        return;
    }
    MakePixels(viewTransform);
    // The row spans all dates: only the highlight can reach beyond it.
    if (!m_pixels->criticalPath.isEmpty()) {
        // In a row 20 high at scale 1 the bar's top is 6 below the row's, so the highlight reaches
        // 1.5 above it. GetRect already includes an earlier reach, so the bounds only grow until
        // MoveToRow resets them.
        const QRectF kept = GetRect();
        const QRectF rect = kept.united(viewTransform.inverted().mapRect(m_pixels->criticalPath.boundingRect()));
        if (rect != kept) {
            prepareGeometryChange();
            m_pixels->reach = rect;
        }
    }
}

QRectF GanttViewTask::GetRect() const
{
    // Does not go through FollowView: asking a bar for its bounds must not make its pixels.
    return m_pixels && m_pixels->reach ? *m_pixels->reach : MakeRowRect(GetGanttView(), m_rowTop, m_rowHeight);
}

// Not to be confused with shape(): this is the critical highlight in view pixels, empty for a bar
// that is not critical, while shape() is the clickable area in the scene.
QPainterPath GanttViewTask::GetShape() const
{
    return FollowView().criticalPath;
}

QPainterPath GanttViewTask::shape() const
{
    return FollowView().shape;
}

const QRect& GanttViewTask::GetBarPixelRect() const
{
    return FollowView().barPixelRect;
}

int GanttViewTask::GetCompletionWidth() const
{
    return FollowView().completionWidth;
}

const QPainterPath& GanttViewTask::GetOutlinePath() const
{
    return FollowView().path;
}

const QPainterPath& GanttViewTask::GetBaselinePath() const
{
    return FollowView().baselinePath;
}

const GanttViewTaskActual* GanttViewTask::GetActual() const
{
    // Called for its effect: MakePixels also updates the geometry of the recorded progress, whose
    // rectangles could otherwise belong to an earlier transform.
    FollowView();
    return FindActual();
}

// The handle reaches up to 10 pixels into the bar, but no more than half its width, and 5 pixels
// beyond its end. For a bar from 100 to 200 the finish handle covers 190 to 205; for one from 100
// to 108 it covers 104 to 113, leaving the other half for dragging.
bool GanttViewTask::IsOnResizeHandle(const QPoint& p) const
{
    const QRect& r = FollowView().barPixelRect;
    const int k = std::min(r.width() / 2, 10);
    if (p.y() < r.top() || p.y() > r.top() + r.height()) {
        return false;
    }
    const int right = r.left() + r.width();
    if (IsResizeAtFinish()) {
        return p.x() >= right - k && p.x() <= right + 5;
    }
    return p.x() >= r.left() - 5 && p.x() <= r.left() + k;
}

// The width stays, so the whole bar shifts. FollowView compares transforms alone, so after this or
// MoveFinish kept pixels show the old place until UpdateGeometry runs or the view moves.
void GanttViewTask::MoveStart(double coordinate)
{
    m_barLeft = coordinate;
}

void GanttViewTask::MoveFinish(double coordinate)
{
    // Setting one edge of a QRectF leaves the opposite edge in place, so the width changes, unlike
    // in MoveStart.
    QRectF rect = GetBarRect();
    if (IsResizeAtFinish()) {
        rect.setRight(coordinate);
    } else {
        rect.setLeft(coordinate);
    }
    SetBarRect(rect);
}

std::vector<QPointF> GanttViewTask::MakeDependencyLine(const QTransform& transform, const TaskItem* other,
    domain::DependencyType type, domain::DependencyHardness hardness) const
{
    const QRect a = transform.mapRect(GetBarRect()).toRect();
    // Without another item the line ends in a single pixel at GetLastPos(). Another Gantt bar
    // offers its whole rectangle, and a different kind of task item just a pixel at its start, at
    // scene height 0.
    QRect b(GetLastPos(), QSize(1, 1));
    if (const auto* bar = dynamic_cast<const GanttViewTask*>(other)) {
        b = transform.mapRect(bar->GetBarRect()).toRect();
    } else if (other) {
        const QPointF start = transform.map(QPointF(other->GetStartX(), 0));
        b = QRect(start.toPoint(), QSize(1, 1));
    }
    return MakeGanttDependencyRoute(a, b, type, hardness);
}

// The picture borrows the baseline path, the text, the font and the recorded progress by pointer,
// so it is good only while the bar lives and its pixels are not made again.
GanttBarPicture GanttViewTask::MakePicture() const
{
    const Pixels& pixels = FollowView();
    GanttBarPicture picture;
    picture.barPixelRect = pixels.barPixelRect;
    // A plain bar is described by barPixelRect alone; the other shapes need their outline, mapped
    // from the scene back to pixels.
    if (GetTiming() != NONE && m_barShape != Bar) {
        picture.shapePath = pixels.transform.map(pixels.path);
    }
    picture.baselinePath = &m_pixels->baselinePath;
    picture.completionWidth = pixels.completionWidth;
    picture.timing = GetTiming();
    picture.shape = m_barShape;
    picture.flags = m_flags;
    picture.color = m_color;
    picture.fontColor = m_fontColor;
    picture.font = m_font;
    picture.number = m_number;
    picture.rightText = &m_rightText;
    picture.actual = FindActual();
    return picture;
}

int GanttViewTask::GetLeftTextX() const
{
    return GetGanttLeftTextX(MakePicture());
}

int GanttViewTask::GetRightTextX() const
{
    return GetGanttRightTextX(MakePicture());
}

void GanttViewTask::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Made first, which brings the pixels up to the view's transform. What TaskItem paints then
    // lies beneath the bar.
    const GanttBarPicture picture = MakePicture();
    TaskItem::paint(painter, option, widget);
    PaintGanttBar(*painter, picture);
}

} // namespace hl::gui
