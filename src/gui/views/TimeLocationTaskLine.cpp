#include "gui/views/TimeLocationTaskLine.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/PropertyManager.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/WorkPeriodCache.h"
#include "gui/views/StraightCubic.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/TimeLocationViewSettings.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

#include <boost/icl/interval_set.hpp>

#include <algorithm>
#include <any>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>

namespace hl::gui {

namespace {

constexpr double HIT_EXTRA = 5.0;

// A presentation property's name in both forms, made once: every line of a
// build reads the same few.
struct PresentationName {
    explicit PresentationName(const char* text)
        : name(QString::fromLatin1(text))
        , key(text)
    {
    }
    QString name;
    std::string key;
};

template <class T>
T ReadPresentationValue(const domain::Task& task, const PresentationName& name, T fallback)
{
    try {
        return PropertyManager::GetInstance().GetValue<T>(task, name.name, name.key).value_or(fallback);
    } catch (const std::bad_any_cast&) {
        return fallback;
    }
}

std::int64_t WholeSeconds(const date::Date& from, const date::Date& to)
{
    return (to - from).GetTotalSeconds();
}

double GetSlope(const TimeLocationTaskLine::Segment& segment, const date::Calendar& calendar)
{
    if (!(segment.date1 < segment.date2)) {
        return 0.0;
    }
    const auto work = calendar.GetWorkTimeBetween(segment.date1, segment.date2).GetTotalSeconds();
    return work == 0 ? 0.0 : (segment.x2 - segment.x1) / static_cast<double>(work);
}

QPainterPath StrokeLinePath(const QPainterPath& scenePath, const QTransform& transform, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return transform.inverted().map(stroker.createStroke(transform.map(scenePath)));
}

// The block of the parts given: the last one made on this thread where it
// holds them bit for bit, as it does for every line a view lays out at one
// scale, else a new one.
std::shared_ptr<const std::array<double, 4>> ShareStrokeParts(const std::array<double, 4>& parts)
{
    thread_local std::shared_ptr<const std::array<double, 4>> last;
    const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    if (!last || !std::equal(parts.begin(), parts.end(), last->begin(), same)) {
        last = std::make_shared<const std::array<double, 4>>(parts);
    }
    return last;
}

} // namespace

// Ten thousand lines, each in its task item: what a plain one keeps.
static_assert(sizeof(void*) != 8 || sizeof(TimeLocationTaskLine) <= 96);

std::vector<TimeLocationTaskLine::Segment> GetSegments(const TimeLocationView& view,
    const domain::Location& location, double s1, double s2, const date::Date& date1, const date::Date& date2)
{
    HL_ASSERT(date1.IsValid() && date2.IsValid());
    std::vector<TimeLocationTaskLine::Segment> segments;
    const auto pieces = view.GetLocationAxis().MapStationRangeToScene(location, s1, s2);
    if (pieces.empty()) {
        return segments;
    }
    double width = 0.0;
    for (const auto& [x1, x2] : pieces) {
        width += std::abs(x2 - x1);
    }
    const std::int64_t seconds = WholeSeconds(date1, date2);
    date::Date current = date1;
    for (const auto& [x1, x2] : pieces) {
        if (seconds == 0 || width <= 0.0) {
            segments.push_back({x1, date1, x2, date2});
            continue;
        }
        const auto share = static_cast<std::int64_t>(std::round(static_cast<double>(seconds) / width * std::abs(x2 - x1)));
        const date::Date next = current + date::TimeDuration::FromSeconds(share);
        segments.push_back({x1, current, x2, next});
        current = next;
    }
    return segments;
}

TimeLocationTaskLine::TimeLocationTaskLine(TimeLocationView& view, const domain::Task& task,
    const std::vector<domain::TaskSegment>& segments, std::shared_ptr<WorkPeriodCache> workPeriods, bool actual)
    : m_nonLinear(task.order() == domain::Task::Order::NON_LINEAR && !actual)
    , m_firstDayOfWeek(task.GetProject().firstDayOfWeek())
{
    std::vector<Segment> lineSegments;
    if (!workPeriods) {
        workPeriods = std::make_shared<WorkPeriodCache>(std::make_shared<date::Calendar>());
    }
    auto [pen, brush] = MakeObjectPenAndBrush(task, 1.0, 0.25);
    m_context = ShareContext({&view, std::move(workPeriods), std::move(pen)});
    const date::Calendar& calendar = *m_context->workPeriods->GetCalendar();
    // Only the rectangles are filled.
    if (m_nonLinear) {
        GetExtra().brush = std::move(brush);
    }
    static const PresentationName symbolName("lineMarkerSymbol");
    static const PresentationName sizeName("lineMarkerSize");
    static const PresentationName distanceName("lineMarkerDistance");
    static const PresentationName offsetName("lineMarkerOffset");
    // Without a symbol there are no markers, whatever their size and steps.
    QString symbol = QString::fromStdString(ReadPresentationValue<std::string>(task, symbolName, {}));
    if (!symbol.isEmpty()) {
        const Markers& markers = GetExtra().markers.emplace(Markers {std::move(symbol),
            static_cast<double>(ReadPresentationValue<int>(task, sizeName, 0)),
            static_cast<double>(ReadPresentationValue<int>(task, distanceName, 0)),
            static_cast<double>(ReadPresentationValue<int>(task, offsetName, 0))});
        m_showMarkers = !m_nonLinear && markers.size > 0;
    }
    const auto* settings = view.GetTimeLocationSettings();
    // Only the rectangles of a non-linear task carry the label.
    if (m_nonLinear && (!settings || settings->showTaskLabels())) {
        QString label = MakeObjectLabel(task, view);
        if (!label.isEmpty()) {
            GetExtra().label.emplace(Label {std::move(label), GetObjectFontColor(task), MakeObjectFont(task)});
        }
    }
    const domain::Location* location = task.location();
    if (m_nonLinear) {
        boost::icl::interval_set<double> ranges;
        for (const domain::TaskSegment& segment : segments) {
            const double a = std::min(segment.start.station, segment.finish.station);
            const double b = std::max(segment.start.station, segment.finish.station);
            if (a < b) {
                ranges.add(boost::icl::interval<double>::right_open(a, b));
            }
        }
        if (!segments.empty() && location) {
            // The whole time span of the task, also when the segments come
            // cut into work periods.
            date::Date start = segments.front().start.time;
            date::Date finish = segments.front().finish.time;
            for (const domain::TaskSegment& segment : segments) {
                start = std::min(start, segment.start.time);
                finish = std::max(finish, segment.finish.time);
            }
            for (const auto& range : ranges) {
                for (const auto& [x1, x2] : view.GetLocationAxis().MapStationRangeToScene(
                         *location, range.lower(), range.upper())) {
                    lineSegments.push_back({x1, start, x2, finish});
                }
            }
        }
    } else if (location) {
        const bool reverse = task.order() == domain::Task::Order::HIGH && !actual;
        for (const domain::TaskSegment& segment : segments) {
            if (!segment.start.time.IsValid() || !segment.finish.time.IsValid()) {
                continue;
            }
            // Stations in ascending order, whichever way the segment was
            // recorded, then turned for a task that works downwards.
            double s1 = std::min(segment.start.station, segment.finish.station);
            double s2 = std::max(segment.start.station, segment.finish.station);
            if (actual) {
                s1 = segment.start.station;
                s2 = segment.finish.station;
            } else if (reverse) {
                std::swap(s1, s2);
            }
            for (const Segment& part : gui::GetSegments(view, *location, s1, s2, segment.start.time, segment.finish.time)) {
                lineSegments.push_back(part);
            }
        }
    }
    // Continuing pieces at one rate without work between them are one. A
    // piece's rate is worked out once, not again as the previous piece.
    std::optional<double> previousSlope;
    for (std::size_t i = 1; i < lineSegments.size();) {
        Segment& previous = lineSegments[i - 1];
        const Segment& current = lineSegments[i];
        bool continues = utils::AreEqual(previous.x2, current.x1)
            && calendar.GetWorkTimeBetween(previous.date2, current.date1).GetTotalSeconds() == 0;
        std::optional<double> currentSlope;
        if (continues) {
            if (!previousSlope) {
                previousSlope = GetSlope(previous, calendar);
            }
            currentSlope = GetSlope(current, calendar);
            continues = utils::AreEqual(*previousSlope, *currentSlope);
        }
        if (continues) {
            previous.x2 = current.x2;
            previous.date2 = current.date2;
            lineSegments.erase(lineSegments.begin() + static_cast<std::ptrdiff_t>(i));
            previousSlope.reset();
        } else {
            ++i;
            previousSlope = currentSlope;
        }
    }
    // One segment in place, as most lines have; more in a block of their
    // own, which ten thousand lines each took for one.
    if (lineSegments.size() == 1) {
        m_segment = lineSegments.front();
        m_oneSegment = true;
    } else if (!lineSegments.empty()) {
        lineSegments.shrink_to_fit();
        m_moreSegments = std::make_unique<const std::vector<Segment>>(std::move(lineSegments));
    }
}

double TimeLocationTaskLine::Y(const date::Date& date) const
{
    return m_context->view->GetCalendarAxis().MapToScene(date);
}

std::shared_ptr<const TimeLocationTaskLine::Context> TimeLocationTaskLine::ShareContext(Context context)
{
    // Lines come in runs of one look, and a plan has few looks: the one
    // found last is tried first. Held weakly, so that a cache of a
    // calendar goes with its last line.
    constexpr std::size_t MOST = 32;
    thread_local std::vector<std::weak_ptr<const Context>> made;
    thread_local std::size_t last = 0;
    const auto same = [&context](const Context& other) {
        return other.view == context.view && other.workPeriods == context.workPeriods && other.pen == context.pen;
    };
    std::optional<std::size_t> free;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::size_t at = (last + i) % made.size();
        if (std::shared_ptr<const Context> found = made[at].lock()) {
            if (same(*found)) {
                last = at;
                return found;
            }
        } else if (!free) {
            free = at;
        }
    }
    auto shared = std::make_shared<const Context>(std::move(context));
    if (!free && made.size() < MOST) {
        free = made.size();
        made.emplace_back();
    }
    // With as many looks in use as places, the one after the last found
    // gives way.
    last = free.value_or((last + 1) % MOST);
    made[last] = shared;
    return shared;
}

void TimeLocationTaskLine::SetDottedPen()
{
    Context dotted = *m_context;
    dotted.pen.setStyle(Qt::DotLine);
    m_context = ShareContext(std::move(dotted));
}

TimeLocationTaskLine::Extra& TimeLocationTaskLine::GetExtra()
{
    if (!m_extra) {
        m_extra = std::make_unique<Extra>();
    }
    return *m_extra;
}

const TimeLocationTaskLine::Markers* TimeLocationTaskLine::GetMarkers() const
{
    return m_extra && m_extra->markers ? &*m_extra->markers : nullptr;
}

date::Date TimeLocationTaskLine::GetBuiltStart() const
{
    return m_extra ? m_extra->builtStart : date::Date();
}

double TimeLocationTaskLine::GetBuiltScale() const
{
    return m_extra ? m_extra->builtScale : 1.0;
}

void TimeLocationTaskLine::KeepStrokeTransform(const QTransform& transform)
{
    // Exactly, not as QTransform::isAffine or type() tell it.
    const bool scaleAndMove = transform.m12() == 0.0 && transform.m21() == 0.0 && transform.m13() == 0.0
        && transform.m23() == 0.0 && transform.m33() == 1.0;
    if (!scaleAndMove) {
        GetExtra().strokeOther = transform;
        return;
    }
    m_strokeParts = ShareStrokeParts({transform.m11(), transform.m22(), transform.dx(), transform.dy()});
    if (m_extra) {
        m_extra->strokeOther.reset();
    }
}

QTransform TimeLocationTaskLine::GetStrokeTransform() const
{
    if (m_extra && m_extra->strokeOther) {
        return *m_extra->strokeOther;
    }
    if (!m_strokeParts) {
        return QTransform(1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    }
    const std::array<double, 4>& parts = *m_strokeParts;
    return QTransform(parts[0], 0.0, 0.0, parts[1], parts[2], parts[3]);
}

const QBrush& TimeLocationTaskLine::GetBrush() const
{
    static const QBrush none;
    return m_nonLinear && m_extra ? m_extra->brush : none;
}

QPainterPath TimeLocationTaskLine::GetLabelPath() const
{
    if (!m_nonLinear) {
        return GetPath();
    }
    return m_extra ? m_extra->labelPath : QPainterPath();
}

std::span<const QPointF> TimeLocationTaskLine::GetPoints(std::array<QPointF, 2>& ends) const
{
    if (!m_endsOnly) {
        return std::span<const QPointF>(m_points.get(), m_pointCount);
    }
    const Segment& segment = m_segment;
    ends = {QPointF(segment.x1, Y(segment.date1)), QPointF(segment.x2, Y(segment.date2))};
    return ends;
}

void TimeLocationTaskLine::BuildPath(
    const QTransform& /*viewTransform*/, const std::optional<date::Date>& start, double scale)
{
    if (m_nonLinear) {
        QPainterPath& rectangles = GetExtra().path;
        rectangles = QPainterPath();
        for (const Segment& segment : GetSegments()) {
            double y1 = Y(segment.date1);
            double y2 = Y(segment.date2);
            if (start) {
                y1 = Y(*start);
                const date::Date end = *start + (segment.date2 - segment.date1) * scale;
                y2 = end.IsValid() ? Y(end) : Y(date::Date::Max());
            }
            const double left = std::min(segment.x1, segment.x2);
            const double right = std::max(segment.x1, segment.x2);
            rectangles.addRect(QRectF(QPointF(left, y1), QPointF(right, y2)));
        }
        return;
    }
    const date::Interval interval = m_context->view->GetCalendarAxis().GetFinestDateInterval();
    // Room for every element at once; the points kept take only what they
    // hold.
    std::vector<std::shared_ptr<const std::vector<date::Period>>> periodsOf;
    const std::span<const Segment> segments = GetSegments();
    periodsOf.reserve(segments.size());
    int elements = 0;
    for (const Segment& segment : segments) {
        periodsOf.push_back(m_context->workPeriods->GetWorkPeriods(segment.date1, segment.date2, interval, m_firstDayOfWeek));
        elements += 2 + 2 * static_cast<int>(periodsOf.back()->size());
    }
    QPainterPath path;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        const QPointF first(segment.x1, Y(segment.date1));
        if (path.elementCount() == 0) {
            path = QPainterPath(first);
            path.reserve(elements);
        } else if (utils::AreEqual(path.currentPosition().x(), first.x())) {
            path.lineTo(first);
        } else {
            path.moveTo(first);
        }
        const std::vector<date::Period>& periods = *periodsOf[i];
        double total = 0.0;
        for (const date::Period& period : periods) {
            total += static_cast<double>(WholeSeconds(period.first, period.second));
        }
        if (periods.empty() || total <= 0.0) {
            path.lineTo(segment.x2, Y(segment.date2));
            continue;
        }
        double x = segment.x1;
        for (const date::Period& period : periods) {
            const double advance =
                (segment.x2 - segment.x1) * static_cast<double>(WholeSeconds(period.first, period.second)) / total;
            path.lineTo(x, Y(period.first));
            x += advance;
            path.lineTo(x, Y(period.second));
        }
        path.lineTo(segment.x2, Y(segment.date2));
    }
    if (start && !segments.empty()) {
        const double origin = Y(segments.front().date1);
        const double target = Y(*start);
        path = QTransform(1.0, 0.0, 0.0, scale, 0.0, target - origin * scale).map(path);
    }
    KeepPoints(path);
}

void TimeLocationTaskLine::KeepPoints(const QPainterPath& path)
{
    const int count = path.elementCount();
    // The very ends of the one segment, bit for bit, need not be kept:
    // they are made again the same.
    if (m_oneSegment && count == 2 && path.elementAt(1).isLineTo()) {
        const Segment& segment = m_segment;
        const double ends[] = {segment.x1, Y(segment.date1), segment.x2, Y(segment.date2)};
        const double made[] = {path.elementAt(0).x, path.elementAt(0).y, path.elementAt(1).x, path.elementAt(1).y};
        if (std::equal(std::begin(made), std::end(made), std::begin(ends), [](double a, double b) {
                return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
            })) {
            m_endsOnly = true;
            m_points.reset();
            m_pointCount = 0;
            return;
        }
    }
    m_endsOnly = false;
    int moves = 0;
    for (int i = 1; i < count; ++i) {
        moves += path.elementAt(i).isMoveTo() ? 1 : 0;
    }
    // Exactly as many as there are: a vector's own part was a block more.
    const auto total = static_cast<std::size_t>(count + moves);
    m_pointCount = 0;
    if (total == 0) {
        m_points.reset();
        return;
    }
    auto points = std::make_unique<QPointF[]>(total);
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        HL_ASSERT(element.isMoveTo() || element.isLineTo());
        if (i > 0 && element.isMoveTo()) {
            points[at++] = QPointF(std::numeric_limits<double>::quiet_NaN(), 0.0);
        }
        points[at++] = QPointF(element.x, element.y);
    }
    m_points = std::move(points);
    m_pointCount = static_cast<std::uint32_t>(total);
}

QPainterPath TimeLocationTaskLine::GetPath() const
{
    if (m_nonLinear) {
        return m_extra ? m_extra->path : QPainterPath();
    }
    std::array<QPointF, 2> ends;
    const std::span<const QPointF> points = GetPoints(ends);
    if (points.empty()) {
        return QPainterPath();
    }
    // The elements as the build made them: a move where one stood, a line
    // to every other point.
    QPainterPath path(points.front());
    path.reserve(static_cast<int>(points.size()));
    bool move = false;
    for (auto point = points.begin() + 1; point != points.end(); ++point) {
        if (std::isnan(point->x())) {
            move = true;
            continue;
        }
        if (move) {
            path.moveTo(*point);
            move = false;
            continue;
        }
        const int last = path.elementCount() - 1;
        const QPointF previous = path.elementAt(last);
        if (*point == previous) {
            // A path drops a line to where it stands, as the path of a drag
            // mapped onto the one before may hold: drawn to another point
            // and then moved where it was.
            path.lineTo(previous.x() + std::max(1.0, 2.0 * std::abs(previous.x())), previous.y());
            path.setElementPositionAt(last + 1, point->x(), point->y());
        } else {
            path.lineTo(*point);
        }
    }
    return path;
}

QPainterPath TimeLocationTaskLine::GetMappedPath(const QTransform& transform) const
{
    std::array<QPointF, 2> ends;
    const std::span<const QPointF> points = m_nonLinear ? std::span<const QPointF>() : GetPoints(ends);
    if (points.empty() || transform.type() > QTransform::TxScale) {
        return transform.map(GetPath());
    }
    // As GetPath makes its elements, each point mapped as the transform
    // maps a path's elements; points that map onto the one before stay.
    QPainterPath path(transform.map(points.front()));
    path.reserve(static_cast<int>(points.size()));
    bool move = false;
    for (auto point = points.begin() + 1; point != points.end(); ++point) {
        if (std::isnan(point->x())) {
            move = true;
            continue;
        }
        const QPointF mapped = transform.map(*point);
        if (move) {
            path.moveTo(mapped);
            move = false;
            continue;
        }
        const int last = path.elementCount() - 1;
        const QPointF previous = path.elementAt(last);
        if (mapped == previous) {
            path.lineTo(previous.x() + std::max(1.0, 2.0 * std::abs(previous.x())), previous.y());
            path.setElementPositionAt(last + 1, mapped.x(), mapped.y());
        } else {
            path.lineTo(mapped);
        }
    }
    return path;
}

QRectF TimeLocationTaskLine::GetPathBounds() const
{
    if (m_nonLinear) {
        return m_extra ? m_extra->path.boundingRect() : QRectF();
    }
    std::array<QPointF, 2> ends;
    const std::span<const QPointF> points = GetPoints(ends);
    if (points.empty()) {
        return QRectF();
    }
    // As the path bounds its elements.
    double left = points.front().x();
    double right = left;
    double top = points.front().y();
    double bottom = top;
    for (const QPointF& point : points) {
        if (std::isnan(point.x())) {
            continue;
        }
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return {left, top, right - left, bottom - top};
}

void TimeLocationTaskLine::UpdateGeometry(
    const QTransform& viewTransform, std::optional<date::Date> start, double scale)
{
    // The path lies in scene units and the outlines are pixel widths mapped
    // back: a scroll, which only moves the transform, changes neither.
    const date::Interval interval = m_context->view->GetCalendarAxis().GetFinestDateInterval();
    const bool sameStart = m_builtFromStart == start.has_value() && (!start || GetBuiltStart() == *start);
    const bool samePath = m_built && sameStart && GetBuiltScale() == scale && m_builtInterval == static_cast<std::int8_t>(interval);
    if (samePath && HasSameScale(viewTransform, GetStrokeTransform())) {
        return;
    }
    KeepStrokeTransform(viewTransform);
    if (samePath) {
        StrokeOutlines(viewTransform);
        return;
    }
    BuildPath(viewTransform, start, scale);
    // A line holds a line to at least one point after the first.
    HL_ASSERT(m_nonLinear ? m_extra && !m_extra->path.isEmpty() : m_endsOnly || m_pointCount >= 2);
    m_built = true;
    m_builtFromStart = start.has_value();
    // A drag's start and scale make the block where a plain line has none.
    if (start || scale != 1.0) {
        GetExtra();
    }
    if (m_extra) {
        m_extra->builtStart = start.value_or(date::Date());
        m_extra->builtScale = scale;
    }
    m_builtInterval = static_cast<std::int8_t>(interval);
    if (m_nonLinear) {
        const QPainterPath& rectangles = m_extra->path;
        QPainterPath& top = m_extra->labelPath;
        top = QPainterPath();
        for (int i = 0; i + 1 < rectangles.elementCount(); i += 5) {
            // addRect gives a move to the first corner and lines round it.
            top.moveTo(rectangles.elementAt(i));
            top.lineTo(rectangles.elementAt(i + 1));
        }
    }
    StrokeOutlines(viewTransform);
}

QRectF TimeLocationTaskLine::GetScaleFreeRect() const
{
    // The work periods of a segment lie within its dates, and the path
    // runs through its stations in order.
    double left = 0.0;
    double right = -1.0;
    double top = 0.0;
    double bottom = 0.0;
    for (const Segment& segment : GetSegments()) {
        const double x1 = std::min(segment.x1, segment.x2);
        const double x2 = std::max(segment.x1, segment.x2);
        const double y1 = std::min(Y(segment.date1), Y(segment.date2));
        const double y2 = std::max(Y(segment.date1), Y(segment.date2));
        if (right < left) {
            left = x1;
            right = x2;
            top = y1;
            bottom = y2;
        } else {
            left = std::min(left, x1);
            right = std::max(right, x2);
            top = std::min(top, y1);
            bottom = std::max(bottom, y2);
        }
    }
    return right < left ? QRectF() : QRectF(QPointF(left, top), QPointF(right, bottom));
}

double TimeLocationTaskLine::GetReachPixels() const
{
    const Markers* markers = GetMarkers();
    const double width = m_showMarkers ? GetHitWidth() + std::abs(markers->size) + 2.0 * std::abs(markers->offset)
                                       : GetHitWidth();
    return width / 2.0 * (1.0 + 1e-3);
}

double TimeLocationTaskLine::GetHitWidth() const
{
    return m_context->pen.widthF() + HIT_EXTRA;
}

QRectF TimeLocationTaskLine::ReachAround(const QTransform& viewTransform, double width) const
{
    // A round-capped, round-joined stroke reaches half its width beyond the
    // path's corners and no further; the rectangles allow a little more for
    // the curves the stroker draws the round parts with.
    const QRectF pixels = viewTransform.mapRect(GetPathBounds());
    const double half = width / 2.0 * (1.0 + 1e-3);
    return viewTransform.inverted().mapRect(pixels.adjusted(-half, -half, half, half));
}

void TimeLocationTaskLine::StrokeOutlines(const QTransform& /*viewTransform*/)
{
    // The outline and its rectangle are made when asked, at the transform
    // kept.
    m_shapeMade = false;
}

QRectF TimeLocationTaskLine::GetShapeRect() const
{
    if (!m_built) {
        return QRectF();
    }
    return ReachAround(GetStrokeTransform(), GetHitWidth());
}

QRectF TimeLocationTaskLine::GetBoundsRect() const
{
    // At the transform the outlines were last made at, as they were made.
    const Markers* markers = GetMarkers();
    return m_showMarkers
        ? ReachAround(GetStrokeTransform(), GetHitWidth() + std::abs(markers->size) + 2.0 * std::abs(markers->offset))
        : GetShapeRect();
}

QPointF TimeLocationTaskLine::GetPathPoint(int which) const
{
    const double t = which <= 0 ? 0.0 : which == 1 ? 0.5 : 1.0;
    if (m_nonLinear) {
        return GetPath().pointAtPercent(t);
    }
    // The path's own walk: its length, then the first line whose end lies
    // at or past the fraction of it, taken as the path's cubic. Each point
    // after a NaN is a move, every other one a line from the one before.
    std::array<QPointF, 2> ends;
    const std::span<const QPointF> points = GetPoints(ends);
    if (points.empty()) {
        return QPointF();
    }
    if (points.size() == 1) {
        return points.front();
    }
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!std::isnan(points[i].x()) && !std::isnan(points[i - 1].x())) {
            total += QLineF(points[i - 1], points[i]).length();
        }
    }
    double along = 0.0;
    double before = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (std::isnan(points[i].x()) || std::isnan(points[i - 1].x())) {
            before = along;
            continue;
        }
        const double stretch = QLineF(points[i - 1], points[i]).length();
        along += stretch;
        if (i + 1 == points.size() || along / total >= t) {
            const double at = (total * t - before) / stretch;
            return StraightCubic(points[i - 1], points[i]).PointAt(qBound(0.0, at, 1.0));
        }
        before = along;
    }
    // Ends with a move: the path's empty cubic.
    return QPointF(0.0, 0.0);
}

const QPainterPath& TimeLocationTaskLine::GetShape() const
{
    if (!m_extra) {
        m_extra = std::make_unique<Extra>();
    }
    if (!m_shapeMade) {
        m_extra->shape = StrokeLinePath(GetPath(), GetStrokeTransform(), GetHitWidth());
        m_shapeMade = true;
    }
    return m_extra->shape;
}

std::vector<double> TimeLocationTaskLine::GetMarkerFractions(double pixelLength) const
{
    std::vector<double> fractions;
    const Markers* markers = GetMarkers();
    const double distance = markers ? std::abs(markers->distance) : 0.0;
    if (pixelLength <= 0.0 || distance <= 0.0) {
        // No step along the line: one marker where it starts.
        fractions.push_back(0.0);
        return fractions;
    }
    for (double along = 0.0; along <= pixelLength * (1.0 + 1e-12); along += distance) {
        fractions.push_back(std::min(1.0, along / pixelLength));
    }
    return fractions;
}

void TimeLocationTaskLine::PaintMarkers(QPainter& painter, const QTransform& transform) const
{
    const QPainterPath path = transform.map(GetLabelPath());
    const Markers& markers = *GetMarkers();
    QFont font = QApplication::font();
    font.setPointSizeF(markers.size);
    painter.setFont(font);
    painter.setPen(m_context->pen.color());
    for (double fraction : GetMarkerFractions(path.length())) {
        const double percent = path.percentAtLength(fraction * path.length());
        const QPointF point = path.pointAtPercent(percent);
        double angle = -path.angleAtPercent(percent);
        while (angle <= -90.0) {
            angle += 180.0;
        }
        while (angle > 90.0) {
            angle -= 180.0;
        }
        painter.save();
        painter.translate(point);
        painter.rotate(angle);
        DrawText(painter, QPointF(0.0, -markers.offset), Qt::AlignCenter, markers.symbol);
        painter.restore();
    }
}

void TimeLocationTaskLine::Paint(QPainter* painter) const
{
    const QTransform transform = painter->transform();
    // Made for each paint and let go after it, not kept with the line: a
    // kept picture of the scene leaves few repaints at one transform, and
    // the paint engine's form of a drawn path would stay with it too.
    const QPainterPath pixels = GetMappedPath(transform);
    // The painter's state is left as the line leaves it: the items paint
    // it last, and the scene saves and restores the state around each
    // item. A state saved here too cost ten thousand lines a tenth of
    // their paint. The label of the rectangles is drawn in the state the
    // line was given.
    const Label* label = m_nonLinear && m_extra && m_extra->label ? &*m_extra->label : nullptr;
    const bool labelled = label != nullptr;
    if (labelled) {
        painter->save();
    }
    painter->setRenderHint(QPainter::Antialiasing, !m_nonLinear);
    painter->setPen(m_context->pen);
    painter->setBrush(m_nonLinear ? GetBrush() : QBrush(Qt::NoBrush));
    painter->resetTransform();
    painter->drawPath(pixels);
    if (m_showMarkers) {
        PaintMarkers(*painter, transform);
    }
    if (labelled) {
        painter->restore();
        painter->resetTransform();
        painter->setFont(label->font);
        painter->setPen(label->color);
        for (const QPolygonF& rectangle : pixels.toSubpathPolygons()) {
            DrawFittedText(*painter, rectangle.boundingRect(), label->text, Qt::transparent, QColor(255, 255, 255, 230));
        }
    }
}

} // namespace hl::gui
