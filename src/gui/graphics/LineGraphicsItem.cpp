#include "gui/graphics/LineGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/SharedPaintTools.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/SceneWidget.h"

#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hl::gui {

namespace {

// A dash shorter than this (pixels) would take the loop forever.
constexpr double MinimumDashStep = 0.01;
constexpr double MinimumHitWidth = 5.0;
// An outline of fewer subpaths is painted whole however little of it the
// painter's clip holds.
constexpr std::size_t MinimumSubpathsToPart = 8;
// How far the antialiased fringe of a subpath reaches past its points and
// its pen.
constexpr double PaintFringe = 2.0;
// How far a point's handle reaches from it (pixels).
constexpr double HandleReach = 5.0;

QPointF UnitVector(const QPointF& from, const QPointF& to)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // A line of no length still gets heads, in some direction.
    return length > 0.0 ? d / length : QPointF(1.0, 0.0);
}

// Quarter turn counter-clockwise on the screen (y down).
QPointF TurnLeft(const QPointF& d)
{
    return {d.y(), -d.x()};
}

void AddPoint(QPainterPath& path, const QPointF& point, bool move)
{
    if (move) {
        path.moveTo(point);
    } else {
        path.lineTo(point);
    }
}

void AddLineCap(QPainterPath& path, const QPointF& end, const QPointF& d, LineGraphicsItem::HeadType type, double width,
    double length, double thickness, bool move)
{
    using HeadType = LineGraphicsItem::HeadType;
    const QPointF n = TurnLeft(d);
    const QPointF halfWidth = n * (width / 2.0);
    switch (type) {
    case HeadType::FLAT:
        AddPoint(path, end + halfWidth, move);
        path.lineTo(end - halfWidth);
        break;
    case HeadType::SQUARE:
        AddPoint(path, end + halfWidth + d * (width / 2.0), move);
        path.lineTo(end - halfWidth + d * (width / 2.0));
        break;
    case HeadType::ROUND: {
        AddPoint(path, end + halfWidth, move);
        const double radius = width / 2.0;
        const double start = utils::Wrap(QLineF(QPointF(), n).angle(), 0.0, 360.0);
        // Half a turn clockwise on the screen from n through d to -n; a
        // sweep taken from the two angles would pass the wrong side when n
        // points exactly right.
        path.arcTo(QRectF(end.x() - radius, end.y() - radius, width, width), start, -180.0);
        break;
    }
    case HeadType::ARROW: {
        const QPointF base = end - d * length;
        AddPoint(path, base + halfWidth, move);
        path.lineTo(base + n * thickness);
        path.lineTo(end);
        path.lineTo(base - n * thickness);
        path.lineTo(base - halfWidth);
        break;
    }
    default:
        if (move) {
            path.moveTo(end);
        }
        break;
    }
}

// Whether clip holds so little of what bounds hold on the device that
// finding the subpaths there costs less than rasterizing them all.
bool IsSmallPart(const QRectF& clip, const QRectF& bounds, const QPaintDevice& device)
{
    const QRectF shown = bounds.intersected(QRectF(0.0, 0.0, device.width(), device.height()));
    const QRectF part = clip.intersected(shown);
    return part.width() * part.height() < 0.5 * shown.width() * shown.height();
}

// The part of line inside rect (Liang and Barsky); none where it passes
// beside it.
std::optional<QLineF> ClipToRect(const QLineF& line, const QRectF& rect)
{
    const double dx = line.dx();
    const double dy = line.dy();
    double enter = 0.0;
    double leave = 1.0;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {line.x1() - rect.left(), rect.right() - line.x1(), line.y1() - rect.top(),
        rect.bottom() - line.y1()};
    for (int side = 0; side < 4; ++side) {
        if (p[side] == 0.0) {
            if (q[side] < 0.0) {
                return std::nullopt;
            }
            continue;
        }
        const double t = q[side] / p[side];
        if (p[side] < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    if (enter > leave) {
        return std::nullopt;
    }
    return QLineF(line.pointAt(enter), line.pointAt(leave));
}

std::vector<double> DashPatternOf(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine:
        return {3.0, 1.0};
    case Qt::DotLine:
        return {1.0, 1.0};
    case Qt::DashDotLine:
        return {3.0, 1.0, 1.0, 1.0};
    case Qt::DashDotDotLine:
        return {3.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    default:
        return {};
    }
}

} // namespace

LineGraphicsItem::LineGraphicsItem(presentation::Line& line, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(&line, sceneWidget, parent)
    , m_line(line.x1(), line.y1(), line.x2(), line.y2())
    , m_pen(GetSharedPen(line.strokeColor().GetValue(), line.strokeWidth(), false))
    , m_fillBrush(GetSharedBrush(line.color().GetValue()))
    , m_startWidth(line.startWidth())
    , m_endWidth(line.endWidth())
    , m_headLength(line.headLength())
    , m_headThickness(line.headThickness())
    , m_startType(line.startType())
    , m_endType(line.endType())
    , m_lineObject(&line)
{
}

LineGraphicsItem::LineGraphicsItem(
    const QLineF& line, const QPen& pen, const QBrush& brush, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(nullptr, sceneWidget, parent)
    , m_line(line)
    , m_pen(pen)
    , m_fillBrush(brush)
{
}

LineGraphicsItem::LineGraphicsItem(SceneWidget& sceneWidget, QGraphicsItem* parent)
    : LineGraphicsItem(QLineF(), QPen(), QBrush(), sceneWidget, parent)
{
}

void LineGraphicsItem::SetLine(const QLineF& line)
{
    m_line = line;
    Update();
}

void LineGraphicsItem::SetStartWidth(double width)
{
    m_startWidth = width;
    Update();
}

void LineGraphicsItem::SetEndWidth(double width)
{
    m_endWidth = width;
    Update();
}

void LineGraphicsItem::SetHeadLength(double length)
{
    m_headLength = length;
    Update();
}

void LineGraphicsItem::SetHeadThickness(double thickness)
{
    m_headThickness = thickness;
    Update();
}

void LineGraphicsItem::SetStartType(HeadType type)
{
    m_startType = type;
    Update();
}

void LineGraphicsItem::SetEndType(HeadType type)
{
    m_endType = type;
    Update();
}

void LineGraphicsItem::SetLineStyle(Qt::PenStyle style)
{
    m_lineStyle = style;
    std::vector<double> pattern = DashPatternOf(style);
    if (!pattern.empty()) {
        m_dashPattern = std::move(pattern);
    }
    Update();
}

QPainterPath LineGraphicsItem::MakePixelPath(const QTransform& viewTransform) const
{
    const QPointF a = viewTransform.map(m_line.p1());
    const QPointF b = viewTransform.map(m_line.p2());
    const double half = QLineF(a, b).length() / 2.0;
    // Widths and heads shrink to half the length on the screen; negative
    // sizes count as none.
    const double startWidth = std::clamp(m_startWidth, 0.0, half);
    const double endWidth = std::clamp(m_endWidth, 0.0, half);
    const double headLength = std::clamp(m_headLength, 0.0, half);
    const double headThickness = m_headLength > 0.0 ? m_headThickness * headLength / m_headLength : 0.0;

    QPainterPath path;
    AddLineCap(path, a, UnitVector(b, a), m_startType, startWidth, headLength, headThickness, true);
    bool closedLast = false;
    if (m_lineStyle != Qt::SolidLine) {
        AddDashes(path, viewTransform, a, b, startWidth, endWidth, headLength, closedLast);
    }
    AddLineCap(path, b, UnitVector(a, b), m_endType, endWidth, headLength, headThickness, closedLast);
    path.closeSubpath();
    return path;
}

void LineGraphicsItem::UpdateGeometry(const QTransform& viewTransform)
{
    GraphicsObjectItem::UpdateGeometry(viewTransform);
    const QPointF a = viewTransform.map(m_line.p1());
    const QPointF b = viewTransform.map(m_line.p2());
    const QPainterPath path = MakePixelPath(viewTransform);

    m_inverse = viewTransform.inverted();
    m_pixelPath = path;
    m_paintPath = path;
    m_paintSubpathsFound = false;
    m_paintTransform = viewTransform;
    if (m_lineStyle != Qt::SolidLine && !AnchorsDashes()) {
        m_viewPlace = FindViewPlace(GetSceneWidget().GetViewRect());
    }
    const double halfPen = m_pen.style() == Qt::NoPen ? 0.0 : m_pen.widthF() / 2.0;
    m_extent = m_inverse.mapRect(path.boundingRect().adjusted(-halfPen, -halfPen, halfPen, halfPen));
    // Made again at every scroll, as its dashes start at the view's edge:
    // its bounds keep to the view, so that the kept picture is painted
    // again along the dashes in view rather than over all that the line
    // spans out of it.
    m_viewBounds.reset();
    if (m_lineStyle != Qt::SolidLine && !AnchorsDashes() && m_viewPlace.crossesEdge) {
        m_viewBounds = mapRectFromScene(m_inverse.mapRect(MakeViewBounds(a, b, halfPen)));
    }
    m_pixelStart = a;
    m_pixelEnd = b;
    m_startOut = UnitVector(b, a);
    m_endOut = UnitVector(a, b);
    m_path.reset();
    m_shape.reset();
    update();
}

LineGraphicsItem::ViewPlace LineGraphicsItem::FindViewPlace(const QRectF& viewRect) const
{
    ViewPlace place;
    place.startShown = viewRect.contains(m_line.p1());
    place.endShown = viewRect.contains(m_line.p2());
    if (place.startShown && place.endShown) {
        return place;
    }
    // Most lines of a large map lie wholly beside the view.
    // By value: minmax of two temporaries hands back references to them.
    const double left = std::min(m_line.x1(), m_line.x2());
    const double right = std::max(m_line.x1(), m_line.x2());
    const double top = std::min(m_line.y1(), m_line.y2());
    const double bottom = std::max(m_line.y1(), m_line.y2());
    if (right < viewRect.left() || left > viewRect.right() || bottom < viewRect.top() || top > viewRect.bottom()) {
        return place;
    }
    const QLineF edges[] = {
        {viewRect.topLeft(), viewRect.topRight()},
        {viewRect.topRight(), viewRect.bottomRight()},
        {viewRect.bottomRight(), viewRect.bottomLeft()},
        {viewRect.bottomLeft(), viewRect.topLeft()},
    };
    place.crossesEdge = std::any_of(std::begin(edges), std::end(edges),
        [this](const QLineF& edge) { return m_line.intersects(edge, nullptr) == QLineF::BoundedIntersection; });
    return place;
}

bool LineGraphicsItem::IsScrollInvariant() const
{
    if (m_lineStyle == Qt::SolidLine || AnchorsDashes()) {
        return true;
    }
    // Without a crossing the dashes depend only on which ends are in view.
    const ViewPlace place = FindViewPlace(GetSceneWidget().GetViewRect());
    return place == m_viewPlace && !place.crossesEdge;
}

QPainterPath LineGraphicsItem::GetPath() const
{
    if (!m_path) {
        m_path = m_inverse.map(m_pixelPath);
    }
    return *m_path;
}

const QPainterPath& LineGraphicsItem::GetShape() const
{
    // The sizes and heads are those of the last geometry: each change of
    // them makes it again.
    if (!m_shape) {
        QPainterPath hit;
        AddLineCap(hit, m_pixelStart, m_startOut, m_startType, std::max(m_startWidth, MinimumHitWidth), m_headLength,
            m_headThickness, true);
        AddLineCap(hit, m_pixelEnd, m_endOut, m_endType, std::max(m_endWidth, MinimumHitWidth), m_headLength,
            m_headThickness, false);
        hit.closeSubpath();
        m_shape = m_inverse.map(hit);
    }
    return *m_shape;
}

bool LineGraphicsItem::AnchorsDashes() const
{
    return m_lineStyle != Qt::SolidLine && !m_dashPattern.empty() && m_startWidth == m_endWidth;
}

void LineGraphicsItem::AddAnchoredDashes(QPainterPath& path, const QTransform& viewTransform, const QPointF& a,
    const QPointF& b, double width, double headLength, bool& closedLast) const
{
    const double length = QLineF(a, b).length();
    const double first = m_startType == HeadType::ARROW ? headLength : 0.0;
    const double last = length - (m_endType == HeadType::ARROW ? headLength : 0.0);
    std::vector<double> offsets(m_dashPattern.size() + 1, 0.0);
    for (std::size_t index = 0; index < m_dashPattern.size(); ++index) {
        offsets[index + 1] = offsets[index] + width * m_dashPattern[index];
    }
    const double period = offsets.back();
    const double smallest = width * *std::min_element(m_dashPattern.begin(), m_dashPattern.end());
    // As the walk along the line would: no dashes at all, the heads joined.
    if (!(length > 0.0) || !(smallest >= MinimumDashStep) || first >= last) {
        return;
    }
    // The part of the line within reach of the view, as distances from its
    // start: a dash beside the view may still reach into it by its width
    // and its antialiased edge.
    const double reach = width / 2.0 + (m_pen.style() == Qt::NoPen ? 0.0 : m_pen.widthF()) + 2.0 * PaintFringe;
    const QRectF shownArea =
        viewTransform.mapRect(GetSceneWidget().GetViewRect()).adjusted(-reach, -reach, reach, reach);
    const std::optional<QLineF> shown = ClipToRect(QLineF(a, b), shownArea);
    bool emitted = false;
    if (shown) {
        const double low = QLineF(a, shown->p1()).length();
        const double high = QLineF(a, shown->p2()).length();
        const QPointF direction = (b - a) / length;
        const QPointF half = QPointF(-direction.y(), direction.x()) * (width / 2.0);
        const auto at = [&](double distance) { return a + direction * distance; };
        // Each dash from the number of whole patterns before it, not from
        // a sum along the way: every view finds it at the same place.
        std::int64_t period0 = 0;
        if (low - first > 2.0 * period) {
            period0 = static_cast<std::int64_t>(std::floor((low - first) / period)) - 1;
        }
        bool done = false;
        for (std::int64_t count = period0; !done; ++count) {
            const double base = first + static_cast<double>(count) * period;
            for (std::size_t index = 0; index + 1 < offsets.size(); index += 2) {
                const double start = base + offsets[index];
                if (start >= last || start > high) {
                    done = true;
                    break;
                }
                const double end = base + offsets[index + 1];
                if (end < low) {
                    continue;
                }
                // The first dash of the line goes on from the start head.
                if (count != 0 || index != 0) {
                    if (!emitted) {
                        path.closeSubpath();
                    }
                    path.moveTo(at(start) + half);
                    path.lineTo(at(start) - half);
                }
                emitted = true;
                closedLast = false;
                if (end >= last) {
                    // The last dash goes on into the end head.
                    done = true;
                    break;
                }
                path.lineTo(at(end) - half);
                path.lineTo(at(end) + half);
                path.closeSubpath();
                closedLast = true;
            }
        }
    }
    if (!emitted) {
        path.closeSubpath();
        closedLast = true;
    }
}

void LineGraphicsItem::AddDashes(QPainterPath& path, const QTransform& viewTransform, const QPointF& a,
    const QPointF& b, double startWidth, double endWidth, double headLength, bool& closedLast) const
{
    if (AnchorsDashes()) {
        AddAnchoredDashes(path, viewTransform, a, b, startWidth, headLength, closedLast);
        return;
    }
    const QRectF viewRect = GetSceneWidget().GetViewRect();
    const bool startVisible = viewRect.contains(m_line.p1());
    const bool endVisible = viewRect.contains(m_line.p2());
    if (!startVisible) {
        path.closeSubpath();
        // Nothing is open for the end head to join.
        closedLast = true;
    }
    // Only the visible span gets dashes.
    QPointF s0 = a;
    QPointF s1 = b;
    if (!startVisible || !endVisible) {
        const QLineF edges[] = {
            {viewRect.topLeft(), viewRect.topRight()},
            {viewRect.topRight(), viewRect.bottomRight()},
            {viewRect.bottomRight(), viewRect.bottomLeft()},
            {viewRect.bottomLeft(), viewRect.topLeft()},
        };
        std::vector<std::pair<double, QPointF>> crossings;
        for (const QLineF& edge : edges) {
            QPointF crossing;
            if (m_line.intersects(edge, &crossing) == QLineF::BoundedIntersection) {
                const double distance = QLineF(m_line.p1(), crossing).length();
                const bool known = std::any_of(crossings.begin(), crossings.end(),
                    [distance](const auto& other) { return utils::AreEqual(other.first, distance); });
                if (!known) {
                    crossings.emplace_back(distance, crossing);
                }
            }
        }
        std::sort(crossings.begin(), crossings.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
        if (crossings.empty()) {
            s0 = s1 = a;
        } else {
            if (!startVisible) {
                s0 = viewTransform.map(crossings.front().second);
            }
            if (!endVisible) {
                s1 = viewTransform.map(startVisible ? crossings.front().second : crossings.back().second);
            }
        }
    }
    const double span = QLineF(s0, s1).length();
    if (span <= 0.0 || m_dashPattern.empty()) {
        return;
    }
    const double length = QLineF(a, b).length();
    const auto widthAt = [&](const QPointF& point) {
        return length > 0.0 ? utils::Interpolate(startWidth, endWidth, QLineF(a, point).length() / length) : startWidth;
    };
    const double w0 = widthAt(s0);
    const double w1 = widthAt(s1);
    const QPointF direction = (s1 - s0) / span;
    // The side of the start head's normal.
    const QPointF normal(-direction.y(), direction.x());
    double c = startVisible && m_startType == HeadType::ARROW ? headLength : 0.0;
    const double end = span - (endVisible && m_endType == HeadType::ARROW ? headLength : 0.0);
    std::size_t i = 0;
    bool first = true;
    while (c < end) {
        const double width = utils::Interpolate(w0, w1, c / span);
        const QPointF d = s0 + (s1 - s0) * (c / span);
        const QPointF half = normal * (width / 2.0);
        if (first && !startVisible) {
            // The start head is out of sight and closed: the first dash
            // begins at the edge of the view.
            path.moveTo(d + half);
            path.lineTo(d - half);
            closedLast = false;
        } else if (!first) {
            if (i % 2 == 1) {
                path.lineTo(d - half);
                path.lineTo(d + half);
                path.closeSubpath();
                closedLast = true;
            } else {
                path.moveTo(d + half);
                path.lineTo(d - half);
                closedLast = false;
            }
        }
        first = false;
        const double step = width * m_dashPattern[i];
        if (!(step >= MinimumDashStep)) {
            break;
        }
        c += step;
        i = (i + 1) % m_dashPattern.size();
    }
}

bool LineGraphicsItem::MakePaintedPart(const QRectF& clip, QPainterPath& part) const
{
    if (clip.contains(ItemPaintCache::PadForPen(m_paintPath.boundingRect(), m_pen))) {
        return false;
    }
    if (!m_paintSubpathsFound) {
        m_paintSubpathsFound = true;
        m_paintSubpaths.clear();
        const int count = m_paintPath.elementCount();
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        const auto close = [&](int end) {
            if (!m_paintSubpaths.empty()) {
                m_paintSubpaths.back().end = end;
                m_paintSubpaths.back().bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
            }
        };
        for (int index = 0; index < count; ++index) {
            const QPainterPath::Element& element = m_paintPath.elementAt(index);
            if (element.isMoveTo() || m_paintSubpaths.empty()) {
                close(index);
                m_paintSubpaths.push_back({index, index, QRectF()});
                left = right = element.x;
                top = bottom = element.y;
                continue;
            }
            // The control points of a curve hold it.
            left = std::min(left, element.x);
            right = std::max(right, element.x);
            top = std::min(top, element.y);
            bottom = std::max(bottom, element.y);
        }
        close(count);
    }
    if (m_paintSubpaths.size() < MinimumSubpathsToPart) {
        return false;
    }
    const double reach = (m_pen.style() == Qt::NoPen ? 0.0 : m_pen.widthF() / 2.0) + PaintFringe;
    const QRectF area = clip.adjusted(-reach, -reach, reach, reach);
    part = QPainterPath();
    part.setFillRule(m_paintPath.fillRule());
    std::size_t taken = 0;
    for (const Subpath& subpath : m_paintSubpaths) {
        // A dash along an axis has bounds without width or height.
        const QRectF& bounds = subpath.bounds;
        if (bounds.right() < area.left() || bounds.left() > area.right() || bounds.bottom() < area.top()
            || bounds.top() > area.bottom()) {
            continue;
        }
        ++taken;
        for (int index = subpath.first; index < subpath.end; ++index) {
            const QPainterPath::Element& element = m_paintPath.elementAt(index);
            switch (element.type) {
            case QPainterPath::MoveToElement:
                part.moveTo(element);
                break;
            case QPainterPath::LineToElement:
                part.lineTo(element);
                break;
            case QPainterPath::CurveToElement:
                if (index + 2 < subpath.end) {
                    part.cubicTo(element, m_paintPath.elementAt(index + 1), m_paintPath.elementAt(index + 2));
                    index += 2;
                }
                break;
            default:
                break;
            }
        }
    }
    return taken < m_paintSubpaths.size();
}

QRectF LineGraphicsItem::MakeViewBounds(const QPointF& a, const QPointF& b, double halfPen) const
{
    const QRectF widget(GetSceneWidget().rect());
    QRectF bounds;
    // The band along the part of the line in view, as wide as the line.
    if (const std::optional<QLineF> shown = ClipToRect(QLineF(a, b), widget)) {
        const double reach = std::max({m_startWidth, m_endWidth, 0.0}) / 2.0 + halfPen + PaintFringe;
        bounds = QRectF(shown->p1(), shown->p2()).normalized().adjusted(-reach, -reach, reach, reach);
    }
    // Each end's head and handle where they may reach into the view: an
    // arrow's barbs lie a head's length back and its thickness aside.
    const double halfWidth = std::max({m_startWidth, m_endWidth, 0.0}) / 2.0;
    const double headReach = std::max(std::hypot(std::max(m_headLength, halfWidth), std::max(m_headThickness, halfWidth)),
                                 HandleReach)
        + halfPen + PaintFringe;
    for (const QPointF& end : {a, b}) {
        const QRectF head(end.x() - headReach, end.y() - headReach, 2.0 * headReach, 2.0 * headReach);
        if (head.intersects(widget)) {
            bounds = bounds.united(head);
        }
    }
    return bounds.intersected(widget);
}

QRectF LineGraphicsItem::GetRect() const
{
    return m_viewBounds ? *m_viewBounds : GraphicsObjectItem::GetRect().united(m_extent);
}

QPointF LineGraphicsItem::GetPoint(int index) const
{
    switch (index) {
    case 0:
        return m_line.p1();
    case 1:
        return m_line.p2();
    default:
        HL_ASSERT(false);
    }
    return {};
}

void LineGraphicsItem::MovePoint(int index, const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    switch (index) {
    case 0:
        m_line.setP1(m_line.p1() + sceneOffset);
        break;
    case 1:
        m_line.setP2(m_line.p2() + sceneOffset);
        break;
    default:
        HL_ASSERT(false);
    }
}

void LineGraphicsItem::CommitMove()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    HL_ASSERT(m_lineObject);
    m_lineObject->SetProperty("x1", m_line.x1());
    m_lineObject->SetProperty("y1", m_line.y1());
    m_lineObject->SetProperty("x2", m_line.x2());
    m_lineObject->SetProperty("y2", m_line.y2());
    transaction->Commit(QCoreApplication::translate("hl::gui::LineGraphicsItem", "Move line"));
}

void LineGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Made at the transform a view opened here makes it at, so a scrolled
    // view paints what that view paints.
    const QTransform& transform = GetSceneWidget().GetTransform();
    if (m_paintTransform != transform) {
        m_paintPath = MakePixelPath(transform);
        m_paintSubpathsFound = false;
        m_paintTransform = transform;
    }
    const QRectF bounds = ItemPaintCache::PadForPen(m_paintPath.boundingRect(), m_pen);
    if (!PaintKept(*painter, bounds)) {
        painter->save();
        PreparePainter(*painter);
        painter->resetTransform();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(m_pen);
        painter->setBrush(m_fillBrush);
        // A strip of the view painted again meets few of a long line's
        // dashes: only those are rasterized, which paints the strip's
        // pixels as the whole outline does. Vector output gets it whole.
        QPainterPath part;
        const bool raster = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
        if (raster && painter->hasClipping() && IsSmallPart(painter->clipBoundingRect(), bounds, *painter->device())
            && MakePaintedPart(painter->clipBoundingRect(), part)) {
            painter->drawPath(part);
        } else {
            PaintCached(*painter, bounds, IsPlainBrush(m_pen.brush()) && IsPlainBrush(m_fillBrush),
                [this](QPainter& target) { target.drawPath(m_paintPath); });
        }
        painter->restore();
    }
    GraphicsObjectItem::paint(painter, option, widget);
}

} // namespace hl::gui
