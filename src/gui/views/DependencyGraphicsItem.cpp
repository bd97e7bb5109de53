#include "gui/views/DependencyGraphicsItem.h"

#include "gui/framework/DurationText.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/views/TaskItem.h"

#include "domain/Material.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QColor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

constexpr double CORNER_RADIUS = 40.0;
constexpr double HEAD_SIZE = 5.0;
constexpr double HIT_WIDTH = 5.0;
// Every arrow's.
const QColor COLOR(Qt::red);

TaskItem* FindTaskItem(const GraphicalView& view, const domain::Task* task)
{
    TaskItem* found = nullptr;
    if (task) {
        const auto items = view.GetObjectItems().find(const_cast<domain::Task*>(task));
        if (items != view.GetObjectItems().end()) {
            for (QGraphicsItem* item : items->second) {
                if (auto* taskItem = dynamic_cast<TaskItem*>(item)) {
                    found = taskItem;
                    break;
                }
            }
        }
    }
    HL_ASSERT(found);
    return found;
}

} // namespace

DependencyGraphicsItem::DependencyGraphicsItem(
    GraphicalView& view, domain::Dependency& dependency, QGraphicsItem* parent)
    : DependencyGraphicsItem(view, FindTaskItem(view, dependency.GetPredecessor()),
          FindTaskItem(view, dependency.successor()), dependency.type(),
          dependency.hard() ? domain::DependencyHardness::Hard : domain::DependencyHardness::Soft, &dependency,
          parent)
{
}

DependencyGraphicsItem::DependencyGraphicsItem(
    GraphicalView& view, const domain::MaterialDependency& link, QGraphicsItem* parent)
    : DependencyGraphicsItem(view, FindTaskItem(view, link.predecessor), FindTaskItem(view, link.successor),
          domain::DependencyType::FinishStart, domain::DependencyHardness::Material, nullptr, parent)
{
}

DependencyGraphicsItem::DependencyGraphicsItem(GraphicalView& view, TaskItem* predecessor, TaskItem* successor,
    domain::DependencyType type, domain::DependencyHardness hardness, domain::Dependency* dependency,
    QGraphicsItem* parent)
    : GraphicsItem(*view.GetSceneWidget(), parent)
    , m_dependency(dependency)
    , m_predecessor(predecessor)
    , m_successor(successor)
    , m_type(static_cast<std::uint8_t>(type))
    , m_hardness(static_cast<std::uint8_t>(hardness))
{
    // The predecessor's view is the arrow's.
    HL_ASSERT(!m_predecessor || &m_predecessor->GetView() == &view);
    HL_ASSERT(m_predecessor);
    setFlag(ItemIsSelectable, true);
    setAcceptHoverEvents(true);
    SetPixelMargin(5);
    m_predecessor->AddFollower(*this);
    if (m_successor) {
        m_successor->AddFollower(*this);
    }
}

void DependencyGraphicsItem::SetSuccessor(TaskItem* successor)
{
    m_successor = successor;
    Update();
}

Qt::PenStyle DependencyGraphicsItem::GetPenStyle() const
{
    return GetPenStyle(GetHardness());
}

Qt::PenStyle DependencyGraphicsItem::GetPenStyle(domain::DependencyHardness hardness)
{
    switch (hardness) {
    case domain::DependencyHardness::Soft:
        return Qt::DotLine;
    case domain::DependencyHardness::Material:
        return Qt::DashLine;
    default:
        return Qt::SolidLine;
    }
}

QRectF DependencyGraphicsItem::MakePixelBox(const std::vector<QPointF>& points)
{
    // The rounded corners cut inside the route's points, so the box of the
    // points holds the route. The outline lies within half its width of the
    // route and the head; a pixel more takes the stroke's flattening of the
    // corners.
    const double reach = HIT_WIDTH / 2.0 + 1.0;
    QRectF route;
    if (!points.empty()) {
        const auto [left, right] = std::minmax_element(
            points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        const auto [top, bottom] = std::minmax_element(
            points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        route = QRectF(QPointF(left->x(), top->y()), QPointF(right->x(), bottom->y()));
    }
    return route.united(MakeArrowPolygon(points, HEAD_SIZE).boundingRect()).adjusted(-reach, -reach, reach, reach);
}

QPainterPath DependencyGraphicsItem::MakePixelOutline(const std::vector<QPointF>& points)
{
    QPainterPathStroker stroker;
    stroker.setWidth(HIT_WIDTH);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath hit = stroker.createStroke(MakeRoundedPath(points, CORNER_RADIUS));
    hit.addPath(MakeArrowPath(points, HEAD_SIZE));
    return hit;
}

void DependencyGraphicsItem::PaintArrow(
    QPainter& painter, const std::vector<QPointF>& points, domain::DependencyHardness hardness)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen = MakeDependencyPen(GetPenStyle(hardness));
    pen.setColor(COLOR);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(MakeRoundedPath(points, CORNER_RADIUS));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(COLOR);
    painter.drawPath(MakeArrowPath(points, HEAD_SIZE));
}

void DependencyGraphicsItem::UpdateGeometry(const QTransform& viewTransform)
{
    m_points = m_predecessor->MakeDependencyLine(viewTransform, m_successor, GetType(), GetHardness());
    // A route the rounding cannot take fails here, as when it was made at
    // once, not in a later paint.
    ValidateRoundedPath(m_points);
    m_pathTransform = viewTransform;
    m_shape = QPainterPath();
    m_shapeMade = false;
    const QRectF pixels = MakePixelBox(m_points);
    m_rect = viewTransform.inverted().mapRect(pixels);
}

bool DependencyGraphicsItem::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    QRectF from;
    QRectF to;
    double fromReach = 0.0;
    double toReach = 0.0;
    if (!m_successor || !m_predecessor->GetDependencyScaleFreeBounds(from, fromReach)
        || !m_successor->GetDependencyScaleFreeBounds(to, toReach) || !IsOnlyMoved()) {
        return false;
    }
    // Not united(): that passes over a rectangle without width and height.
    const QRectF both(QPointF(std::min(from.left(), to.left()), std::min(from.top(), to.top())),
        QPointF(std::max(from.right(), to.right()), std::max(from.bottom(), to.bottom())));
    rect = both.translated(-pos());
    // The head and the outline around the route.
    reachPixels = std::max(fromReach, toReach) + 3.0 * HEAD_SIZE + HIT_WIDTH / 2.0 + 1.0;
    return true;
}

QPainterPath DependencyGraphicsItem::MakeRoute() const
{
    EnsureGeometry();
    return MakeRoundedPath(m_points, CORNER_RADIUS);
}

QPainterPath DependencyGraphicsItem::MakeHead() const
{
    EnsureGeometry();
    return MakeArrowPath(m_points, HEAD_SIZE);
}

QPainterPath DependencyGraphicsItem::shape() const
{
    EnsureGeometry();
    if (!m_shapeMade) {
        m_shape = m_pathTransform.inverted().map(MakePixelOutline(m_points));
        m_shapeMade = true;
    }
    return m_shape;
}

QPointF DependencyGraphicsItem::GetScrollOffset(const QTransform& transform) const
{
    if (m_pathTransform == transform || !HasSameScale(transform, m_pathTransform.Get())) {
        return {};
    }
    const QPointF offset = transform.map(QPointF(0.0, 0.0)) - m_pathTransform.map(QPointF(0.0, 0.0));
    // Ends that snap moved by whole pixels: the route made afresh would lie
    // on whole pixels too.
    return SnapsToPixels() ? QPointF(std::round(offset.x()), std::round(offset.y())) : offset;
}

QPainterPath DependencyGraphicsItem::GetLinePath() const
{
    EnsureGeometry();
    return MakeRoute().translated(GetScrollOffset(GetViewTransform()));
}

QPainterPath DependencyGraphicsItem::GetArrowHead() const
{
    EnsureGeometry();
    return MakeHead().translated(GetScrollOffset(GetViewTransform()));
}

bool DependencyGraphicsItem::IsScrollInvariant() const
{
    return m_successor && m_predecessor->IsScrollInvariant() && m_successor->IsScrollInvariant();
}

bool DependencyGraphicsItem::SnapsToPixels() const
{
    // The route runs between ends that snap: Gantt bars keep to whole
    // pixels, which only a scroll by whole pixels moves along.
    return m_predecessor->SnapsToPixels() || (m_successor && m_successor->SnapsToPixels());
}

void DependencyGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    EnsureGeometry();
    const QPointF offset = GetScrollOffset(GetViewTransform());
    painter->save();
    painter->resetTransform();
    // Scrolled since the paths were made: they move with the view.
    if (!offset.isNull()) {
        painter->translate(offset);
    }
    PaintArrow(*painter, m_points, GetHardness());
    painter->restore();
}

bool DependencyGraphicsItem::MayPaintOver(const QRectF& sceneRect) const
{
    EnsureGeometry();
    const QTransform transform = GetViewTransform();
    // In the pixels of the paths, as the paint moves them along; the pen's
    // half width and antialiasing reach less than this past the route.
    constexpr double reach = 3.0;
    const QRectF area = transform.mapRect(mapRectFromScene(sceneRect))
                            .translated(-GetScrollOffset(transform))
                            .adjusted(-reach, -reach, reach, reach);
    // The head turns about the route's end: its corners lie within its size
    // times the root of two of it. A box that holds it costs no head made
    // for each of thousands of arrows at every part of a frame.
    if (!m_points.empty()) {
        const double headReach = HEAD_SIZE * std::sqrt(2.0) + 0.5;
        const QPointF& tip = m_points.back();
        if (area.intersects(QRectF(tip.x() - headReach, tip.y() - headReach, 2.0 * headReach, 2.0 * headReach))) {
            return true;
        }
    }
    // The rounded route lies within the boxes of each corner with its two
    // neighbours: an arrow that none of them meets needs no route made.
    const auto meets = [&area](const QPointF& a, const QPointF& b, const QPointF& c) {
        const QRectF box(QPointF(std::min({a.x(), b.x(), c.x()}), std::min({a.y(), b.y(), c.y()})),
            QPointF(std::max({a.x(), b.x(), c.x()}), std::max({a.y(), b.y(), c.y()})));
        return area.intersects(box.adjusted(-1.0, -1.0, 1.0, 1.0));
    };
    bool near = m_points.size() == 2 && meets(m_points[0], m_points[1], m_points[1]);
    for (std::size_t i = 1; !near && i + 1 < m_points.size(); ++i) {
        near = meets(m_points[i - 1], m_points[i], m_points[i + 1]);
    }
    if (!near) {
        return false;
    }
    // A segment lies within the box of its points, a curve within that of
    // its control points.
    const QPainterPath path = MakeRoute();
    QPointF previous;
    QRectF box;
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element& element = path.elementAt(index);
        const QPointF point(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            break;
        case QPainterPath::LineToElement:
        case QPainterPath::CurveToElement:
            box = QRectF(previous, previous).normalized();
            [[fallthrough]];
        case QPainterPath::CurveToDataElement:
            box = QRectF(QPointF(std::min(box.left(), point.x()), std::min(box.top(), point.y())),
                QPointF(std::max(box.right(), point.x()), std::max(box.bottom(), point.y())));
            // The segment ends at its last point.
            if (index + 1 >= path.elementCount()
                || path.elementAt(index + 1).type != QPainterPath::CurveToDataElement) {
                if (area.intersects(box.adjusted(-0.5, -0.5, 0.5, 0.5))) {
                    return true;
                }
            }
            break;
        }
        previous = point;
    }
    return false;
}

QString DependencyGraphicsItem::MakeToolTipText() const
{
    const domain::Task& predecessor = m_predecessor->GetTask();
    if (GetHardness() == domain::DependencyHardness::Material && m_successor) {
        const domain::Task& successor = m_successor->GetTask();
        const domain::Material* predecessorMaterial = predecessor.material();
        const domain::Material* successorMaterial = successor.material();
        date::TimeDuration delay;
        if (successorMaterial && predecessorMaterial) {
            const auto& predecessors = successorMaterial->predecessors();
            const auto found = predecessors.find(const_cast<domain::Material*>(predecessorMaterial));
            if (found != predecessors.end()) {
                delay = found->second;
            }
        }
        const auto name = [](const domain::Object* object) { return object ? MakeObjectName(*object).toHtmlEscaped() : QString(); };
        return QStringLiteral("<p style='white-space: pre'><b>%1 &rarr; %2</b></p><p style='white-space: "
                              "pre'>Material: %3 &rarr; %4<br/>Delay: %5</p>")
            .arg(name(&predecessor), name(&successor), name(predecessorMaterial), name(successorMaterial),
                ToString(delay));
    }
    if (m_dependency && m_successor) {
        return MakeToolTip(*m_dependency, {"type", "delay", "min", "hard"},
            // The tool tip escapes its title, so the arrow is the character itself.
            QStringLiteral("%1 \u2192 %2").arg(MakeObjectName(predecessor), MakeObjectName(m_successor->GetTask())));
    }
    return {};
}

void DependencyGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolTip(MakeToolTipText());
    GraphicsItem::hoverMoveEvent(event);
}

void DependencyGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken, so that the press selects the arrow and starts nothing below it.
    event->accept();
}

void DependencyGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    if (m_dependency) {
        RunObjectDialog(*m_dependency, &m_predecessor->GetView());
    }
}

} // namespace hl::gui
