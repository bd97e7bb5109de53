/*
 * Draws one task in the time-location chart as a line through stations and dates or as a box over
 * station ranges, together with its movable label. SetUp fixes the scene coordinates and picks the
 * form; summary tasks get their box in a constructor of their own. UpdateGeometry then derives
 * paths, hit shapes and bounds for one view transform, and readers from outside it call
 * EnsureGeometry first. An item made from a layer's record shares the record's line and leaves
 * painting to the layer until it is dragged or its label is pressed or slid. Mouse events go to
 * the label where it is hit, otherwise to TaskItem.
 */
#include "gui/views/TimeLocationTask.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/WorkPeriodCache.h"
#include "gui/views/TimeLocationTaskLayerItem.h"
#include "gui/views/TimeLocationTaskLine.h"
#include "gui/views/TimeLocationView.h"

#include "date/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include <boost/icl/interval_set.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace hl::gui {

namespace {

// These sizes are in view pixels, not scene units, so they look the same at each zoom: the height
// of a box with one date, the stroke width of the critical outline and the drop of a dependency
// arrow before it turns.
constexpr double BOX_PIXELS = 50.0;
constexpr double CRITICAL_WIDTH = 15.0;
constexpr double ROUTE_DROP = 20.0;

// The path has to be mapped to pixels before the call. Stroked in scene units, the width would be
// stretched differently along x and y, as stations and dates have scales of their own. The result
// is in pixels too.
QPainterPath StrokePixels(const QPainterPath& pixels, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(pixels);
}

// Gives the middle of the range in which half of the total length is reached, not the halfway
// point itself, so the result lies on a range and not in a gap. For 0 to 10 and 20 to 50 the total
// is 40; the sum reaches 20 in the second range, and the result is 35. Reversed ranges count by
// their absolute length, and an empty list gives 0.
double FindMiddle(const std::vector<std::pair<double, double>>& ranges)
{
    double total = 0.0;
    for (const auto& [x0, x1] : ranges) {
        total += std::abs(x1 - x0);
    }
    double sum = 0.0;
    for (const auto& [x0, x1] : ranges) {
        sum += std::abs(x1 - x0);
        if (sum >= total / 2.0) {
            return x0 + (x1 - x0) / 2.0;
        }
    }
    return 0.0;
}

} // namespace

// What the item keeps past the task item's part, its line in place.
static_assert(sizeof(void*) != 8 || sizeof(TimeLocationTask) - sizeof(TaskItem) <= 272);

TimeLocationTask::TimeLocationTask(TimeLocationView& view, const domain::Task& task,
    const std::vector<domain::TaskSegment>& segments, std::shared_ptr<WorkPeriodCache> workPeriods,
    const TimingFrame* frame)
    : TaskItem(view, task, nullptr, false, false, &view.GetCalendarAxis(), frame)
{
    setFlag(ItemIsSelectable, true);
    SetUp(task, segments, std::move(workPeriods));
}

// The label is moved out of the record, so the record holds none afterwards. It has to be told its
// new item, as it was made before this item existed. No work periods are passed on, because the
// line comes ready from the record.
TimeLocationTask::TimeLocationTask(
    TimeLocationView& view, TimeLocationTaskLayerItem& layer, TimeLocationTaskRecord& record, const TimingFrame* frame)
    : TaskItem(view, *record.task, nullptr, false, false, &view.GetCalendarAxis(), frame)
    , m_layer(&layer)
{
    setFlag(ItemIsSelectable, true);
    SetUp(*record.task, {}, nullptr, &record.line);
    if (record.label) {
        m_label = std::move(record.label);
        m_label->SetItem(*this);
    }
}

// Turns the item over to another record. The task is reset before SetUp, which reads the timing
// from the base class. The label is assigned even when the record has none, so that the former
// task's label does not stay behind. On false, the line, box and label are as they were.
bool TimeLocationTask::Reuse(TimeLocationTaskRecord& record, const TimingFrame* frame)
{
    if (!m_layer || !ResetTask(*record.task, frame)) {
        return false;
    }
    ClearGeometry();
    SetUp(*record.task, {}, nullptr, &record.line);
    m_line.SetLabelSlid(false);
    m_label = std::move(record.label);
    if (m_label) {
        m_label->SetItem(*this);
    }
    return true;
}

// The bounds have to be emptied here, since UpdateGeometry only lets them grow: a reused item
// would otherwise keep the area of its former task. The label is left alone; the callers decide
// about it.
void TimeLocationTask::ClearGeometry()
{
    m_line.reset();
    m_box.reset();
    m_criticalShape = QPainterPath();
    m_rect = QRectF();
    m_xStart = m_xEnd = m_yStart = m_yFinish = 0.0;
}

// Leaves the item without a label. The slid mark is cleared as well, as it speaks of the label
// that goes away.
std::unique_ptr<TimeLocationTaskLabel> TimeLocationTask::TakeLabel()
{
    m_line.SetLabelSlid(false);
    return std::move(m_label);
}

// The layer paints a task as its record has it. Once the item departs from that, it has to paint
// itself. Both paint and MayPaintOver ask here, so that what is painted and what is announced
// agree.
bool TimeLocationTask::PaintsOwnLine() const
{
    return !m_layer || GetDragState() != Idle || IsDraggedSinceBuild() || HasSlidLabel()
        || (m_label && m_label->IsPressed());
}

// The cast holds because each constructor takes a TimeLocationView and passes it to the base.
TimeLocationView& TimeLocationTask::GetTimeLocationView() const
{
    return static_cast<TimeLocationView&>(GetView());
}

// A summary box is refused, because its ranges come from child tasks that SetUp does not get. The
// test stands before ResetTask, so a refused summary keeps its task. The label stays in place for
// SetLabel to reuse or replace.
bool TimeLocationTask::Reuse(const domain::Task& task, const std::vector<domain::TaskSegment>& segments,
    std::shared_ptr<WorkPeriodCache> workPeriods, const TimingFrame* frame)
{
    if ((m_box && m_box->summary) || !ResetTask(task, frame)) {
        return false;
    }
    ClearGeometry();
    SetUp(task, segments, std::move(workPeriods));
    return true;
}

// Sets the time coordinates first, then the line or box, then the station coordinates. On reuse
// ClearGeometry has to run before it: a timing without dates and a task without a location leave
// their coordinates untouched here.
void TimeLocationTask::SetUp(const domain::Task& task, const std::vector<domain::TaskSegment>& segments,
    std::shared_ptr<WorkPeriodCache> workPeriods, TimeLocationTaskLine* shared)
{
    TimeLocationView& view = GetTimeLocationView();
    const CalendarAxis& axis = view.GetCalendarAxis();
    switch (GetTiming()) {
    case ALL:
        m_yStart = axis.MapToScene(task.startTime());
        m_yFinish = axis.MapToScene(task.finishTime());
        break;
    case START:
        m_yStart = m_yFinish = axis.MapToScene(task.startTime());
        break;
    case FINISH:
        m_yStart = m_yFinish = axis.MapToScene(task.finishTime());
        break;
    // A task with a duration but no dates has no place in time of its own, so its box begins at
    // the project start, or at the earliest date if the project has none. The end is found in
    // working time, with the calendar of the work periods first, then the task's, then one made by
    // default. If no valid end comes out, the box runs to the latest date.
    case DURATION: {
        const date::Date projectStart = task.GetProject().startTime();
        const date::Date begin = projectStart.IsValid() ? projectStart : date::Date::Min();
        static const date::Calendar allDay;
        const date::Calendar* workCalendar = workPeriods ? workPeriods->GetCalendar().get() : task.calendar();
        if (!workCalendar) {
            workCalendar = &allDay;
        }
        const date::Date end = workCalendar->AddWorkTime(begin, task.duration(), date::WorkTimeType::EndOfWork);
        m_yStart = axis.MapToScene(begin);
        m_yFinish = axis.MapToScene(end.IsValid() ? end : date::Date::Max());
        break;
    }
    default:
        break;
    }
    // A shared line wins over the timing; without one, a line is made for a task with both dates
    // and a box for the rest. Later code asks for the line first, so a line left over from an
    // earlier task would hide a new box.
    if (shared) {
        m_line.Share(*shared);
    } else if (GetTiming() == ALL) {
        // The line draws with the task's own pen and brush.
        m_line.emplace(view, task, segments, workPeriods, false);
    } else {
        m_box = std::make_unique<Box>();
        m_box->pen = MakeObjectPen(task, 1.0);
        m_box->brush = MakeObjectBrush(task, 0.25);
    }
    const domain::Location* location = task.location();
    const std::optional<double> startStation = task.GetStartStation();
    const std::optional<double> endStation = task.GetEndStation();
    std::vector<std::pair<double, double>> ranges;
    // Without a location or one of the stations the ranges stay empty, and a box then has nothing
    // to draw.
    if (location && startStation && endStation) {
        const LocationAxis& locations = view.GetLocationAxis();
        ranges = locations.MapStationRangeToScene(*location, *startStation, *endStation);
        m_xStart = locations.MapStationToScene(*location, *startStation, false).value_or(0.0);
        m_xEnd = locations.MapStationToScene(*location, *endStation, true).value_or(0.0);
    }
    // Only a box is drawn over the ranges: the thousands of lines keep none.
    if (m_box) {
        // The middle has to be taken before the ranges are moved away.
        m_box->xMid = FindMiddle(ranges);
        m_box->xRanges = std::move(ranges);
    }
}

// Builds the box of a summary task from its children. No line is made, and the box is marked as a
// summary so that Reuse turns it down. The timing has to be ALL, which also makes GetBoxAlphas
// draw it without fading.
TimeLocationTask::TimeLocationTask(
    TimeLocationView& view, const domain::Task& task, const std::vector<const domain::Task*>& children)
    : TaskItem(view, task, nullptr, false, false, &view.GetCalendarAxis())
    , m_box(std::make_unique<Box>())
{
    m_box->summary = true;
    m_box->pen = MakeObjectPen(task, 1.0);
    m_box->brush = MakeObjectBrush(task, 0.25);
    setFlag(ItemIsSelectable, true);
    HL_ASSERT(task.IsSumTask());
    HL_ASSERT(GetTiming() == ALL);
    m_yStart = view.GetCalendarAxis().MapToScene(task.startTime());
    m_yFinish = view.GetCalendarAxis().MapToScene(task.finishTime());
    std::map<const domain::Location*, std::pair<double, double>> stations;
    for (const domain::Task* child : children) {
        const domain::Location* location = child->location();
        const std::optional<double> start = child->GetStartStation();
        const std::optional<double> end = child->GetEndStation();
        if (!location || !start || !end) {
            continue;
        }
        // Children at the same location are widened into one station range, gaps included:
        // stations 0 to 0.2 and 0.6 to 1 become 0 to 1. Children without a location or stations
        // are passed over above.
        const auto [entry, inserted] = stations.try_emplace(location, *start, *end);
        if (!inserted) {
            entry->second.first = std::min(entry->second.first, *start);
            entry->second.second = std::max(entry->second.second, *end);
        }
    }
    // The set merges ranges that overlap or touch: 0 to 10 and 10 to 25 become 0 to 25, while 30
    // to 40 stays apart. It also sorts them, which the map cannot do as its keys are pointers. The
    // front and back taken below are therefore the leftmost and rightmost ends.
    boost::icl::interval_set<double> joined;
    for (const auto& [location, range] : stations) {
        for (const auto& [x0, x1] : view.GetLocationAxis().MapStationRangeToScene(*location, range.first, range.second)) {
            if (x0 < x1) {
                joined.add(boost::icl::interval<double>::right_open(x0, x1));
            }
        }
    }
    std::vector<std::pair<double, double>>& ranges = m_box->xRanges;
    for (const auto& range : joined) {
        ranges.emplace_back(range.lower(), range.upper());
    }
    if (!ranges.empty()) {
        m_xStart = ranges.front().first;
        m_xEnd = ranges.back().second;
    }
    m_box->xMid = FindMiddle(ranges);
}

TimeLocationTask::~TimeLocationTask() = default;

// Gives a default duration if the task's duration or one of its dates is invalid; UpdateGeometry
// then leaves the line unscaled.
date::TimeDuration TimeLocationTask::GetSpan() const
{
    const domain::Task& task = GetTask();
    if (task.duration().IsValid() && task.startTime().IsValid() && task.finishTime().IsValid()) {
        return task.finishTime() - task.startTime();
    }
    return {};
}

double TimeLocationTask::GetMiddleX() const
{
    if (m_box) {
        return m_box->xMid;
    }
    // A non-linear line's, over its task's stations as the line was made.
    const domain::Task& task = GetTask();
    const domain::Location* location = task.location();
    const std::optional<double> startStation = task.GetStartStation();
    const std::optional<double> endStation = task.GetEndStation();
    if (!location || !startStation || !endStation) {
        return FindMiddle({});
    }
    return FindMiddle(
        GetTimeLocationView().GetLocationAxis().MapStationRangeToScene(*location, *startStation, *endStation));
}

const std::vector<std::pair<double, double>>& TimeLocationTask::GetXRanges() const
{
    static const std::vector<std::pair<double, double>> none;
    return m_box ? m_box->xRanges : none;
}

const QPainterPath& TimeLocationTask::GetBoxPath() const
{
    static const QPainterPath none;
    EnsureGeometry();
    return m_box ? m_box->path : none;
}

// A non-linear line counts as box form too, for its end points and its resize handle. Code behind
// this test must therefore not take m_box as set.
bool TimeLocationTask::IsBoxForm() const
{
    return !m_line || m_line->IsNonLinear();
}

// The geometry has to be made first, as a box with one date gets its other end in UpdateGeometry.
// The rectangle is not normalized: its width is negative where m_xEnd is less than m_xStart.
QRectF TimeLocationTask::GetSceneRect() const
{
    EnsureGeometry();
    return QRectF(QPointF(m_xStart, m_yStart), QPointF(m_xEnd, m_yFinish));
}

QPainterPath TimeLocationTask::GetPath() const
{
    EnsureGeometry();
    return GetLabelPath();
}

// Does not call EnsureGeometry, because UpdateGeometry itself uses it to place the label. Callers
// elsewhere use GetPath or make the geometry first.
QPainterPath TimeLocationTask::GetLabelPath() const
{
    return m_line ? m_line->GetLabelPath() : m_box ? m_box->labelPath : QPainterPath();
}

QPainterPath TimeLocationTask::GetOwnShape() const
{
    EnsureGeometry();
    return m_line ? m_line->GetShape() : m_box ? m_box->hitShape : QPainterPath();
}

QPainterPath TimeLocationTask::shape() const
{
    QPainterPath shape = GetOwnShape();
    if (m_label) {
        const QPainterPath label = m_label->GetShape();
        if (!label.isEmpty()) {
            shape.addPath(label);
        }
    }
    return shape;
}

void TimeLocationTask::AddOutlines(std::vector<QPainterPath>& outlines) const
{
    // The label lies over the line: its outline comes after.
    outlines.push_back(GetOwnShape());
    if (m_label) {
        outlines.push_back(m_label->GetShape());
    }
}

bool TimeLocationTask::contains(const QPointF& point) const
{
    return IsOnLabel(point) || GetOwnShape().contains(point);
}

// Leaves the label out, unlike contains: a point on the label but off the line or box does not
// count.
bool TimeLocationTask::HitsTask(const QPointF& point) const
{
    return GetOwnShape().contains(point);
}

bool TimeLocationTask::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const
{
    if (!m_label || (mode != Qt::IntersectsItemShape && mode != Qt::ContainsItemShape)) {
        return TaskItem::collidesWithPath(path, mode);
    }
    // As for an item of each part: the line's outline or the label's.
    if (path.isEmpty() || !boundingRect().intersects(path.controlPointRect())) {
        return TaskItem::collidesWithPath(path, mode);
    }
    // One part is enough for a hit. Tested against the joined shape, a selection that has to
    // contain the item would need to enclose both line and label; here it may enclose just one of
    // them.
    for (const QPainterPath& part : {GetOwnShape(), m_label->GetShape()}) {
        if (part.isEmpty()) {
            continue;
        }
        if (mode == Qt::IntersectsItemShape ? path.intersects(part) : path.contains(part)) {
            return true;
        }
    }
    return false;
}

QRectF TimeLocationTask::GetRect() const
{
    EnsureGeometry();
    if (m_label) {
        return m_rect.united(m_label->GetRect());
    }
    return m_rect;
}

// With a label, boundingRect would take it in and the centre would shift with the label's place,
// so the item's own bounds are used.
QPointF TimeLocationTask::GetCenter() const
{
    EnsureGeometry();
    if (m_label) {
        return m_rect.center();
    }
    return boundingRect().center();
}

// The returned reference holds until the label is replaced, taken away or dropped with the item.
MovableLabel& TimeLocationTask::SetLabel(const QString& text, domain::Object& object, const QString& key)
{
    if (!m_label || !m_label->Reuse(text, object, key, 0.5)) {
        // The old label leaves the crowding before the new one joins it.
        m_label.reset();
        m_label = std::make_unique<TimeLocationTaskLabel>(*this, GetTimeLocationView(), GetTask(), text);
        m_label->SetItem(*this);
    }
    // At the place its object holds.
    m_line.SetLabelSlid(false);
    return *m_label;
}

// Moving the bounds by pos() is right only while the item has no other transform, hence the test.
// The output arguments may have been written even when the result is false.
bool TimeLocationTask::GetLabelPathSceneBounds(QRectF& sceneRect, double& reachPixels) const
{
    if (!GetOwnScaleFreeBounds(sceneRect, reachPixels) || !IsOnlyMoved()) {
        return false;
    }
    sceneRect.translate(pos());
    return true;
}

// The point halfway along the path by length, or the centre of the bounds when there is no path.
QPointF TimeLocationTask::GetAnchorPoint() const
{
    const QPainterPath path = GetPath();
    return path.isEmpty() ? boundingRect().center() : path.pointAtPercent(0.5);
}

bool TimeLocationTask::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    if (!GetOwnScaleFreeBounds(rect, reachPixels)) {
        return false;
    }
    if (m_label) {
        // Held by the mouse, the label is laid out at once.
        if (m_label->IsPressed() || !IsOnlyMoved()) {
            return false;
        }
        reachPixels = m_label->GetReachPixels(reachPixels);
    }
    return true;
}

// Gives bounds that hold at each zoom: a rectangle in item coordinates, and the number of pixels
// the drawing can reach beyond it. False means no such bounds can be given, as during a move or
// resize, when the line follows the mouse.
bool TimeLocationTask::GetOwnScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    const int state = GetDragState();
    if (state == Moving || state == Resizing) {
        return false;
    }
    double left = 0.0;
    // A right edge below the left one marks that nothing was added yet. The first part then
    // replaces the zeros; joined with them, the bounds would stretch to the origin.
    double right = -1.0;
    double top = 0.0;
    double bottom = 0.0;
    const auto add = [&](const QRectF& part) {
        if (right < left) {
            left = part.left();
            right = part.right();
            top = part.top();
            bottom = part.bottom();
            return;
        }
        left = std::min(left, part.left());
        right = std::max(right, part.right());
        top = std::min(top, part.top());
        bottom = std::max(bottom, part.bottom());
    };
    double reach = 0.0;
    if (m_line) {
        const QRectF lineRect = m_line->GetScaleFreeRect();
        if (lineRect.isNull()) {
            return false;
        }
        add(lineRect);
        reach = m_line->GetReachPixels();
    } else if (m_box) {
        // A box with one end set is 50 pixels tall from that end.
        const bool fromStart = GetTiming() == START;
        const bool fromFinish = GetTiming() == FINISH;
        // The end that depends on the zoom is left out. A box with just a start counts as flat at
        // m_yStart, and its height goes into the reach: with a pen 1 pixel wide that is 50 + 1.5 +
        // 1 = 52.5 pixels.
        const double y0 = fromFinish ? m_yFinish : m_yStart;
        const double y1 = fromStart ? m_yStart : m_yFinish;
        for (const auto& [x0, x1] : m_box->xRanges) {
            add(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
        }
        reach = (fromStart || fromFinish ? BOX_PIXELS : 0.0) + (m_box->pen.widthF() + 2.0) / 2.0 + 1.0;
    }
    if (IsCritical()) {
        // The critical outline is wider than the pen, so it can set the reach: for the same box 50
        // + 7.5 + 1 = 58.5 pixels, against 52.5 without it.
        reach = std::max(reach, (!m_line && (GetTiming() == START || GetTiming() == FINISH) ? BOX_PIXELS : 0.0)
                + CRITICAL_WIDTH / 2.0 + 1.0);
    }
    // The bounds only grow: what they held stays in them.
    if (!m_rect.isEmpty()) {
        add(m_rect);
    }
    // Nothing was added, as for a box without ranges that has no earlier bounds.
    if (right < left) {
        return false;
    }
    rect = QRectF(QPointF(left, top), QPointF(right, bottom));
    // A pixel more for the strokes' flattened curves.
    reachPixels = reach + 1.0;
    return true;
}

bool TimeLocationTask::GetDependencyScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const
{
    // The arrows leave and reach the item at points of its line or box and
    // drop below the start point before they turn.
    if (!IsOnlyMoved() || !GetScaleFreeBounds(sceneRect, reachPixels)) {
        return false;
    }
    sceneRect.translate(pos());
    reachPixels += ROUTE_DROP;
    return true;
}

// Runs for one view transform, and the order matters: the ends of one-date boxes, then the paths,
// the critical outline and the bounds, and last the label, which is placed along the new path.
void TimeLocationTask::UpdateGeometry(const QTransform& viewTransform)
{
    m_criticalShape = QPainterPath();
    if (GetTiming() == START || GetTiming() == FINISH) {
        // The inverse transform turns 50 pixels into scene units: at 2 pixels per unit the height
        // is 25, so a finish at 300 puts the start at 275. The given date stays fixed and the
        // other end is worked out anew each time.
        const double height = viewTransform.inverted().mapRect(QRectF(0.0, 0.0, BOX_PIXELS, BOX_PIXELS)).height();
        if (GetTiming() == FINISH) {
            m_yStart = m_yFinish - height;
        } else {
            m_yFinish = m_yStart + height;
        }
    }
    QRectF boundsRect;
    QPainterPath critical;
    if (m_line) {
        const int state = GetDragState();
        if (state == Moving || state == Resizing) {
            double scale = 1.0;
            // A resize stretches the line by the ratio of the dragged span to the task's own: 10
            // days pulled to 15 give 1.5. A move takes a default duration, which fails the test
            // below, and keeps 1. The test also prevents a division by zero, and a finish dragged
            // before the start is held at 0.
            const date::TimeDuration span = state == Resizing ? GetSpan() : date::TimeDuration();
            if (span.IsValid() && span.GetTotalSeconds() > 0) {
                const double seconds = static_cast<double>((GetFinishDate() - GetStartDate()).GetTotalSeconds());
                scale = std::max(0.0, seconds / static_cast<double>(span.GetTotalSeconds()));
            }
            m_line->UpdateGeometry(viewTransform, GetStartDate(), scale);
        } else {
            m_line->UpdateGeometry(viewTransform, std::nullopt, 1.0);
        }
        boundsRect = m_line->GetBoundsRect();
        if (IsCritical()) {
            critical = m_line->GetPath();
        }
    } else if (m_box) {
        Box& box = *m_box;
        box.path = QPainterPath();
        box.hitShape = QPainterPath();
        box.labelPath = QPainterPath();
        for (const auto& [x0, x1] : box.xRanges) {
            box.path.addRect(QRectF(x0, m_yStart, x1 - x0, m_yFinish - m_yStart));
            box.labelPath.moveTo(x0, m_yStart);
            box.labelPath.lineTo(x1, m_yStart);
        }
        // Stroked in pixels and mapped back, so the edge can be hit with the same tolerance at
        // each zoom: the pen's width and 2 pixels more.
        box.hitShape.addPath(
            viewTransform.inverted().map(StrokePixels(viewTransform.map(box.path), box.pen.widthF() + 2.0)));
        boundsRect = box.hitShape.boundingRect();
        if (IsCritical()) {
            critical = box.path;
        }
    }
    if (IsCritical()) {
        // The critical shape stays in pixels, unlike the other paths, and is mapped back just for
        // the bounds.
        m_criticalShape = StrokePixels(viewTransform.map(critical), CRITICAL_WIDTH);
        boundsRect = boundsRect.united(viewTransform.inverted().map(m_criticalShape).boundingRect());
    }
    // The bounds grow but do not shrink. After zooming in they may be larger than the new geometry
    // needs, until ClearGeometry empties them.
    if (m_rect.isEmpty()) {
        m_rect = boundsRect;
    } else if (!m_rect.contains(boundsRect)) {
        m_rect = m_rect.united(boundsRect);
    }
    if (m_label) {
        m_label->UpdateGeometry(viewTransform, GetLabelPath(), IsMakingDeferredGeometry());
    }
}

// The opacity at the start, middle and finish of the box, in that order. An end whose date is
// missing fades out: a task with just a start goes from 1 through 0.5 to 0, one with just a
// duration fades at both ends.
std::array<double, 3> TimeLocationTask::GetBoxAlphas() const
{
    switch (GetTiming()) {
    case ALL:
        return {1.0, 1.0, 1.0};
    case START:
        return {1.0, 0.5, 0.0};
    case FINISH:
        return {0.0, 0.5, 1.0};
    case DURATION:
        return {0.0, 1.0, 0.0};
    default:
        return {0.0, 0.5, 0.0};
    }
}

bool TimeLocationTask::OwnMayPaintInto(const QRectF& pixels, const QTransform& transform) const
{
    const double margin = GetPixelMargin();
    return pixels.intersects(transform.mapRect(GetOwnRect()).adjusted(-margin, -margin, margin, margin));
}

void TimeLocationTask::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The layer paints what its record shows.
    if (!PaintsOwnLine()) {
        return;
    }
    EnsureGeometry();
    if (!m_label) {
        PaintOwn(painter, option, widget);
        return;
    }
    // A frame painted again in part, as a scroll's strip, mostly meets a
    // long line far from its label or a label far from the rest of its
    // line: each part is left out where it cannot reach into the clip, as
    // an item of its own would not be painted.
    bool own = true;
    bool label = true;
    if (painter->hasClipping()) {
        const QTransform& transform = painter->transform();
        const QRectF clip = transform.mapRect(painter->clipBoundingRect());
        own = OwnMayPaintInto(clip, transform);
        label = m_label->MayPaintInto(clip, transform);
    } else {
        // Without a clip there is no area to test against, so only crowding can keep the label
        // from being painted.
        label = !m_label->IsCrowded();
    }
    if (!label) {
        if (own) {
            PaintOwn(painter, option, widget);
        }
        return;
    }
    // The label paints from the state the scene gave the item, as an item
    // of its own after the line would.
    if (own) {
        painter->save();
        PaintOwn(painter, option, widget);
        painter->restore();
    }
    m_label->Paint(*painter, GetLabelPath());
}

bool TimeLocationTask::MayPaintOver(const QRectF& sceneRect) const
{
    if (!PaintsOwnLine()) {
        return false;
    }
    // Without a label the area is not tested, so true means that the item may paint there, not
    // that it does.
    if (!m_label) {
        return true;
    }
    // The label's test is the dearer: its decision may wait to be made.
    const QTransform transform = GetViewTransform();
    const QRectF pixels = transform.mapRect(sceneRect);
    return OwnMayPaintInto(pixels, transform) || m_label->MayPaintInto(pixels, transform);
}

void TimeLocationTask::PaintOwn(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    TaskItem::paint(painter, option, widget);
    if (m_line) {
        m_line->Paint(painter);
        return;
    }
    if (!m_box) {
        return;
    }
    const Box& box = *m_box;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The transform has to be read before it is reset. From here on the box is drawn in pixels, so
    // the pen keeps its width at each zoom.
    const QTransform transform = painter->transform();
    painter->resetTransform();
    const std::array<double, 3> alphas = GetBoxAlphas();
    const double yStartPixels = transform.map(QPointF(0.0, m_yStart)).y();
    const double yFinishPixels = transform.map(QPointF(0.0, m_yFinish)).y();
    QLinearGradient fill(0.0, yStartPixels, 0.0, yFinishPixels);
    QLinearGradient line(0.0, yStartPixels, 0.0, yFinishPixels);
    const std::array<double, 3> stops = {0.0, 0.5, 1.0};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        QColor brushColor = box.brush.color();
        // The factor is applied to the brush's own opacity: 0.25 with a factor of 0.5 gives 0.125
        // at the middle of the box.
        brushColor.setAlphaF(brushColor.alphaF() * alphas[i]);
        fill.setColorAt(stops[i], brushColor);
        line.setColorAt(stops[i], MakeColor(box.pen.color(), alphas[i]));
    }
    QPen pen = box.pen;
    pen.setBrush(line);
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawPath(transform.map(box.path));
    painter->restore();
}

// On the label, TaskItem is passed over and GraphicsItem is called directly, so the task's own
// hover handling does not start.
void TimeLocationTask::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (IsOnLabel(event->pos())) {
        m_label->SetHovered(true);
        GraphicsItem::hoverEnterEvent(event);
        return;
    }
    TaskItem::hoverEnterEvent(event);
}

void TimeLocationTask::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const bool onLabel = IsOnLabel(event->pos());
    // The mouse goes from one part to the other as from one item to
    // another: the one it leaves is told first.
    if (m_label && onLabel != m_label->IsHovered()) {
        m_label->SetHovered(onLabel);
        if (onLabel) {
            TaskItem::hoverLeaveEvent(event);
            GraphicsItem::hoverEnterEvent(event);
        } else {
            GraphicsItem::hoverLeaveEvent(event);
            TaskItem::hoverEnterEvent(event);
        }
    }
    if (!onLabel) {
        TaskItem::hoverMoveEvent(event);
        return;
    }
    m_label->HoverMove();
    GraphicsItem::hoverMoveEvent(event);
}

void TimeLocationTask::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_label && m_label->IsHovered()) {
        m_label->SetHovered(false);
        GraphicsItem::hoverLeaveEvent(event);
        return;
    }
    TaskItem::hoverLeaveEvent(event);
}

// A press on the label does not reach TaskItem, so no drag of the task begins. Accepting it makes
// the item the mouse grabber, which brings the following moves and the release here.
void TimeLocationTask::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsOnLabel(event->pos())) {
        m_label->Press();
        event->accept();
        return;
    }
    TaskItem::mousePressEvent(event);
}

void TimeLocationTask::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Asks whether the label is held, not whether the mouse is over it, so the drag goes on when
    // the mouse runs ahead of the label.
    if (m_label && m_label->IsPressed()) {
        m_label->Move(event->scenePos(), GetPath());
        m_line.SetLabelSlid(true);
        return;
    }
    TaskItem::mouseMoveEvent(event);
}

void TimeLocationTask::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_label && m_label->IsPressed()) {
        // The commit may build the view again: nothing of the item is read
        // after it.
        m_label->Release();
        return;
    }
    TaskItem::mouseReleaseEvent(event);
}

void TimeLocationTask::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsOnLabel(event->pos())) {
        m_label->DoubleClick();
        return;
    }
    TaskItem::mouseDoubleClickEvent(event);
}

// The finish has to move first, as it needs the old start. With start 100 and finish 160, a move
// to 130 gives finish 190 and start 130. The other way round the difference would be 0 and the
// length would change.
void TimeLocationTask::MoveStart(double coordinate)
{
    m_yFinish += coordinate - m_yStart;
    m_yStart = coordinate;
}

// Moves the end that is being resized, which is the start when the resize is not at the finish.
// The opposite end stays.
void TimeLocationTask::MoveFinish(double coordinate)
{
    if (IsResizeAtFinish()) {
        m_yFinish = coordinate;
    } else {
        m_yStart = coordinate;
    }
}

bool TimeLocationTask::IsNearStart(const QPointF& scenePoint) const
{
    EnsureGeometry();
    if (IsBoxForm()) {
        return TaskItem::IsNearStart(scenePoint);
    }
    // Near the start means that the closest point of the path lies in its first half.
    return ClosestPathPercentage(m_line->GetLabelPath(), scenePoint) < 0.5;
}

bool TimeLocationTask::IsOnResizeHandle(const QPoint& widgetPoint) const
{
    EnsureGeometry();
    if (!IsResizeAtFinish()) {
        return false;
    }
    const QTransform transform = GetViewTransform();
    double length = 0.0;
    double distance = 0.0;
    if (IsBoxForm()) {
        const double yStartPixels = transform.map(QPointF(0.0, m_yStart)).y();
        const double yFinishPixels = transform.map(QPointF(0.0, m_yFinish)).y();
        length = yFinishPixels - yStartPixels;
        distance = std::abs(widgetPoint.y() - yFinishPixels);
    } else {
        length = transform.map(m_line->GetPath()).length();
        distance = QLineF(QPointF(widgetPoint), transform.map(QPointF(m_xEnd, m_yFinish))).length();
    }
    // The handle reaches 5 pixels from the end, but on a short item at most half its length: 30
    // pixels long gives 5, 6 pixels long gives 3. The half towards the start stays free for other
    // presses.
    return length > 10.0 ? distance <= 5.0 : distance <= length / 2.0;
}

// Gives a point in pixels: 0 is the start, 1 the middle and 2 the finish, the numbers GetRouteEnds
// returns. In box form the point lies at the middle x of the ranges, otherwise on the line itself.
QPointF TimeLocationTask::GetEndPoint(const QTransform& transform, int which) const
{
    EnsureGeometry();
    if (IsBoxForm()) {
        double y = 0.0;
        switch (which) {
        case 0:
            y = m_yStart;
            break;
        case 1:
            y = (m_yStart + m_yFinish) / 2.0;
            break;
        case 2:
            y = m_yFinish;
            break;
        default:
            break;
        }
        return transform.map(QPointF(GetMiddleX(), y));
    }
    return transform.map(m_line->GetPathPoint(which == 1 || which == 2 ? which : 0));
}

// Returns the numbers GetEndPoint takes, for the task the arrow leaves and the one it reaches.
// FinishStart gives 2 and 0, StartFinish gives 0 and 2. A material dependency joins the middles
// whatever its type.
std::pair<int, int> TimeLocationTask::GetRouteEnds(domain::DependencyType type, domain::DependencyHardness hardness)
{
    using domain::DependencyType;
    if (hardness == domain::DependencyHardness::Material) {
        return {1, 1};
    }
    const bool fromStart = type == DependencyType::StartFinish || type == DependencyType::StartStart;
    const bool toStart = type == DependencyType::FinishStart || type == DependencyType::StartStart;
    return {fromStart ? 0 : 2, toStart ? 0 : 2};
}

std::vector<QPointF> TimeLocationTask::MakeRoute(const QPointF& a, const QPointF& b, domain::DependencyHardness hardness)
{
    if (hardness == domain::DependencyHardness::Material) {
        const double middle = (a.y() + b.y()) / 2.0;
        return {a, QPointF(a.x(), middle), QPointF(b.x(), middle), b};
    }
    // From (10, 100) to (50, 200) the arrow drops to 120, crosses to x 50 and goes on down to 200.
    // With the target at 110, above the drop, it goes straight to that height and then across,
    // which takes three points instead of four.
    const double k = a.y() + ROUTE_DROP;
    if (b.y() > k) {
        return {a, QPointF(a.x(), k), QPointF(b.x(), k), b};
    }
    return {a, QPointF(a.x(), b.y()), b};
}

std::vector<QPointF> TimeLocationTask::MakeDependencyLine(const QTransform& transform, const TaskItem* other,
    domain::DependencyType type, domain::DependencyHardness hardness) const
{
    const auto* otherTask = dynamic_cast<const TimeLocationTask*>(other);
    // A material arrow ends at the middle of the other task, which only GetEndPoint of this class
    // provides, so it needs a target of this class.
    if (hardness == domain::DependencyHardness::Material) {
        HL_ASSERT(otherTask);
    }
    const auto [from, to] = GetRouteEnds(type, hardness);
    const QPointF a = GetEndPoint(transform, from);
    QPointF b;
    if (otherTask) {
        b = otherTask->GetEndPoint(transform, to);
    } else if (other) {
        // For an item of another class, GetStartX and GetFinishX supply the time coordinate, which
        // runs along y here.
        b = transform.map(QPointF(other->boundingRect().center().x(), to == 0 ? other->GetStartX() : other->GetFinishX()));
    } else {
        // With no target yet, the arrow ends at the last position, which is taken as pixels and
        // not mapped.
        b = QPointF(GetLastPos());
    }
    return MakeRoute(a, b, hardness);
}

} // namespace hl::gui
