/*
 * Shows a location as a filled outline with status areas, centerline and label, and lets the user
 * reshape it with the mouse. The constructor copies outline and centerline from the location, and
 * BuildFill turns the tasks into brushes, areas and task stations. Hovering sets an insert marker;
 * a press on it, like MovePoint, changes the item's own copies, which CommitMove writes to the
 * location in one transaction. RemovePoint goes the other way and edits the location directly.
 * Painting maps the points to pixels itself, so pen widths, stripes and text keep their size at
 * any zoom.
 */
#include "gui/map/MapViewLocation.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/LocationStatusAreas.h"
#include "domain/Task.h"
#include "domain/TaskStatus.h"
#include "geometry/Polygon.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace hl::gui {

namespace {

QString LocationItemText(const char* text)
{
    return QCoreApplication::translate("hl::gui::MapViewLocation", text);
}

QPolygonF ToLocationPolygon(const std::vector<geometry::Point>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const geometry::Point& point : points) {
        polygon.append(QPointF(point.x, point.y));
    }
    return polygon;
}

// A property without a value gives a default QColor, which is invalid, so callers can get a colour
// that is not set.
QColor ReadLocationColor(const domain::Location& location, const QString& name)
{
    const std::optional<serialization::Color> color =
        PropertyManager::GetInstance().GetValue<serialization::Color>(location, name);
    return color ? ToQColor(*color, true) : QColor();
}

// The station of the centerline point nearest to the point, interpolated
// along the nearest segment.
double StationOnCenterline(const domain::Location::Centerline& centerline, const QPointF& point)
{
    // With no points there is no station to report, so 0 is returned; a single point returns its
    // own station, as there is no segment to project on.
    if (centerline.empty()) {
        return 0.0;
    }
    double best = std::numeric_limits<double>::infinity();
    double station = centerline.begin()->first;
    auto previous = centerline.begin();
    if (centerline.size() == 1) {
        return station;
    }
    // For each segment the point is projected on the line through a and b. Take stations 100 at
    // (0,0) and 200 at (50,0) and the point (25,10): the dot product is 1250, length2 is 2500, t
    // is 0.5 and the station is 150.
    for (auto current = std::next(previous); current != centerline.end(); previous = current, ++current) {
        const QPointF a(previous->second.x, previous->second.y);
        const QPointF b(current->second.x, current->second.y);
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        // Two centerline points at the same place make length2 zero; t is then 0 instead of a
        // division by zero.
        double t = length2 > 0.0 ? QPointF::dotProduct(point - a, ab) / length2 : 0.0;
        // Clamping keeps the nearest point on the segment, so a point beyond either end of the
        // centerline gets the end's station and not an extrapolated one.
        t = std::clamp(t, 0.0, 1.0);
        const QPointF nearest = a + ab * t;
        const double distance = QLineF(nearest, point).length();
        // The strict comparison lets the earlier segment win a tie, as at a shared corner.
        if (distance < best) {
            best = distance;
            station = previous->first + (current->first - previous->first) * t;
        }
    }
    return station;
}

// One pen for every centre line, rather than one made by each of thousands
// of items at each frame.
const QPen& GetCenterlinePen()
{
    static const QPen pen(Qt::black, 1.0, Qt::DashLine);
    return pen;
}

} // namespace

// The bands are drawn level on a square tile, one per colour, and the brush transform then turns
// the repeated tile by 45 degrees. Three colours give a tile of 15 by 15 pixels with lines centred
// at y = 2.5, 7.5 and 12.5, which fill it without gaps.
QBrush MakeStripedBrush(const std::vector<QColor>& colors)
{
    if (colors.empty()) {
        return QBrush(Qt::NoBrush);
    }
    if (colors.size() == 1) {
        return QBrush(colors.front());
    }
    const int size = 5 * static_cast<int>(colors.size());
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the brush; a pixmap
        // should not be copied while a painter is active on it.
        QPainter painter(&pixmap);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            painter.setPen(QPen(colors[i], 5.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            const double y = 5.0 * static_cast<double>(i) + 2.5;
            painter.drawLine(QPointF(0.0, y), QPointF(size, y));
        }
    }
    QBrush brush(pixmap);
    brush.setTransform(QTransform().rotate(45.0));
    return brush;
}

// The order in the body matters: BuildFill looks at m_centerline, filled in the initializer list,
// and UpdateCenter reads the points already given to the base class. Opacity falls back to 0.7 and
// the lock to off when the properties are not set.
MapViewLocation::MapViewLocation(domain::Location& location, const std::unordered_set<domain::Task*>& tasks,
    GraphicalView& view, QGraphicsItem* parent)
    : PolygonGraphicsItem(ToLocationPolygon(location.polygon()), *view.GetSceneWidget(), parent)
    , m_location(&location)
    , m_centerline(location.centerline())
    , m_customPolygon(location.customPolygon())
    , m_label(MakeObjectLabel(location, view))
    , m_fontColor(GetObjectFontColor(location))
    , m_font(MakeObjectFont(location))
    , m_toolTip(MakeToolTip(location, {}, {}))
{
    const PropertyManager& properties = PropertyManager::GetInstance();
    const std::optional<bool> locked = properties.GetValue<bool>(location, QStringLiteral("MapView/locked"));
    SetLocked(locked.value_or(false));
    const std::optional<double> opacity = properties.GetValue<double>(location, QStringLiteral("MapView/opacity"));
    setOpacity(opacity.value_or(0.7));
    BuildFill(tasks);
    UpdateCenter();
    UpdateCenterlineBounds();
    Update();
}

// Chooses between three fills. An unknown status gives one plain colour; a location with a
// centerline is white with separate areas per station range; one without a centerline is filled as
// a whole. The first case returns with m_statusAreas and m_taskStations still empty, so paint has
// no areas to draw. The method appends to both members and does not clear them, which suits its
// single call from the constructor.
void MapViewLocation::BuildFill(const std::unordered_set<domain::Task*>& tasks)
{
    const domain::TaskStatus status = m_location->status();
    if (status == domain::TaskStatus::Unknown) {
        SetBrush(QBrush(GetObjectColor(*m_location, 1.0, false)));
        return;
    }
    const bool taskColors = PropertyManager::GetInstance()
                                .GetValue<bool>(*m_location, QStringLiteral("useInProgressTaskColors"))
                                .value_or(false);
    if (!m_centerline.empty()) {
        SetBrush(QBrush(Qt::white));
        LocationStatusAreas progress;
        const QColor locationColor = ReadLocationColor(*m_location, QStringLiteral("colorInProgress"));
        // All tasks are added before the areas are read, because the areas come from the combined
        // progress. The colour passed along is the task's own or the location's shared one, as the
        // property decides.
        for (domain::Task* task : tasks) {
            progress.AddTask(task, domain::GetStationStatusMap(*task),
                taskColors ? GetObjectColor(*task, 1.0, false) : locationColor);
        }
        m_taskStations = progress.GetTaskStations();
        for (const LocationStatusAreas::Area& statusArea : progress.GetAreas()) {
            // Cuts the piece of the location between the two stations out of its stored geometry;
            // a range that yields no points is skipped.
            const QPolygonF area = ToLocationPolygon(m_location->GetPolygon(statusArea.lower, statusArea.upper));
            if (area.isEmpty()) {
                continue;
            }
            // Ranges in progress can carry several colours at once, one band each; the other
            // statuses take a single colour from the location's property for that state.
            if (statusArea.status == domain::TaskStatus::InProgress) {
                m_statusAreas.emplace_back(area, MakeStripedBrush(statusArea.colors));
            } else {
                m_statusAreas.emplace_back(area, QBrush(ReadLocationColor(*m_location, GetStateColorProperty(statusArea.status))));
            }
        }
        return;
    }
    ColorSet colors;
    if (taskColors) {
        for (domain::Task* task : m_location->GetTasks()) {
            if (task->status() == domain::TaskStatus::InProgress) {
                // Collected as rgba values in a set, so tasks of the same colour share one band.
                colors.colors.insert(GetObjectColor(*task, 1.0, false).rgba());
                m_taskStations[task].insert(0.0);
            }
        }
    }
    if (colors.colors.empty()) {
        SetBrush(QBrush(GetObjectColor(*m_location, 1.0, true)));
    } else {
        SetBrush(MakeStripedBrush(colors.ToColors()));
    }
}

// A derived outline has no points to edit and counts as zero, so combined indices then equal
// centerline positions.
int MapViewLocation::GetPolygonPointCount() const
{
    return m_customPolygon ? static_cast<int>(GetPoints().size()) : 0;
}

// Tests the lower bound alone; callers must keep the index below GetPointCount.
bool MapViewLocation::IsCenterlineIndex(int index) const
{
    return index >= GetPolygonPointCount();
}

// With a custom polygon of 4 points and a centerline of 3, indices 0 to 3 are polygon points and 4
// to 6 centerline points, so index 5 gives position 1.
int MapViewLocation::MakeCenterlineIndex(int index) const
{
    HL_ASSERT(IsCenterlineIndex(index));
    return index - GetPolygonPointCount();
}

// The centre anchors the label of a location with fewer than two centerline points, and GetCenter
// hands it out. It is worked out from the item's current points, so it follows a drag before
// anything is stored.
void MapViewLocation::UpdateCenter()
{
    const QPolygonF& points = GetPoints();
    if (points.isEmpty()) {
        m_center = QPointF();
        return;
    }
    std::vector<geometry::Point> polygon;
    polygon.reserve(static_cast<std::size_t>(points.size()));
    for (const QPointF& point : points) {
        polygon.emplace_back(point.x(), point.y());
    }
    const geometry::Point center = geometry::VisualCenter(polygon);
    m_center = QPointF(center.x, center.y);
}

int MapViewLocation::GetPointCount() const
{
    return static_cast<int>(m_centerline.size()) + GetPolygonPointCount();
}

QPointF MapViewLocation::GetPoint(int index) const
{
    if (!IsCenterlineIndex(index)) {
        return GetPoints().at(index);
    }
    const geometry::Point& point = std::next(m_centerline.begin(), MakeCenterlineIndex(index))->second;
    return {point.x, point.y};
}

// A centerline point changes its coordinates but keeps its station, so the order of the points
// stays the same however far it is dragged.
void MapViewLocation::MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset)
{
    if (!IsCenterlineIndex(index)) {
        PolygonGraphicsItem::MovePoint(index, sceneOffset, pixelOffset);
    } else {
        geometry::Point& point = std::next(m_centerline.begin(), MakeCenterlineIndex(index))->second;
        point.x += sceneOffset.x();
        point.y += sceneOffset.y();
        UpdateCenterlineBounds();
        // A derived outline has to follow the centerline, so it is made again from the item's
        // edited copy; a custom one keeps its shape.
        if (!m_customPolygon) {
            SetPoints(ToLocationPolygon(m_location->MakePolygon(m_centerline)));
        }
    }
    UpdateCenter();
}

// Stores the item's copies in the location. The outline is written only when it is custom;
// otherwise the centerline is what the outline is derived from. Both properties go into the same
// transaction, so they are committed together.
void MapViewLocation::CommitMove()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (m_customPolygon) {
        domain::Location::Polygon polygon;
        for (const QPointF& point : GetPoints()) {
            polygon.emplace_back(point.x(), point.y());
        }
        m_location->SetProperty("polygon", polygon);
    }
    m_location->SetProperty("centerline", m_centerline);
    transaction->Commit(LocationItemText("Move location polygon"));
}

// Removes the point from the location, not from the item's copies. When too few points would
// remain the method returns without a commit, and nothing is removed.
void MapViewLocation::RemovePoint(int index)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (!IsCenterlineIndex(index)) {
        // Three points are the least that enclose an area: four may become three, three stay as
        // they are.
        if (m_location->polygon().size() > 3) {
            m_location->RemovePolygonPoint(index);
            transaction->Commit(LocationItemText("Delete location polygon point"));
        }
        return;
    }
    // A centerline keeps at least two points, the least that give a direction.
    if (m_location->centerline().size() > 2) {
        // The location removes centerline points by station, so the index is first turned into the
        // key found at that position.
        const double station = std::next(m_centerline.begin(), MakeCenterlineIndex(index))->first;
        m_location->RemoveCenterlinePoint(station);
        transaction->Commit(LocationItemText("Delete location centerline point"));
    }
}

// Keeps the edge state that belongs to this geometry, for IsScrollInvariant to compare with the
// state after a scroll.
void MapViewLocation::UpdateGeometry(const QTransform& viewTransform)
{
    PolygonGraphicsItem::UpdateGeometry(viewTransform);
    m_crossedViewEdge = CrossesViewEdge();
}

bool MapViewLocation::IsScrollInvariant() const
{
    // Both states count: a line that crossed the edge before and now lies fully inside must still
    // be painted again.
    return !m_crossedViewEdge && !CrossesViewEdge();
}

void MapViewLocation::UpdateCenterlineBounds()
{
    // The limits start inverted, so the first point sets all four. With an empty centerline they
    // stay infinite, and CrossesViewEdge returns before it would use them.
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double top = left;
    double bottom = -left;
    for (const auto& entry : m_centerline) {
        left = std::min(left, entry.second.x);
        right = std::max(right, entry.second.x);
        top = std::min(top, entry.second.y);
        bottom = std::max(bottom, entry.second.y);
    }
    m_centerlineBounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool MapViewLocation::CrossesViewEdge() const
{
    // Fewer than two points draw no line, and this test also keeps the infinite bounds of an empty
    // centerline out of the mapping below.
    if (m_centerline.size() < 2) {
        return false;
    }
    // In pixels, where the engine cuts it; an antialiased line reaches a
    // pixel past its middle. By sides: the bounds of a level line are
    // empty, which meets nothing.
    const SceneWidget& widget = GetSceneWidget();
    const QRectF line = widget.GetTransform().mapRect(m_centerlineBounds);
    const QRectF shown(widget.rect());
    // The margin of 2 pixels counts a line just outside the view as reaching it, which covers the
    // antialiased rim.
    const bool meets = line.right() >= shown.left() - 2.0 && line.left() <= shown.right() + 2.0
        && line.bottom() >= shown.top() - 2.0 && line.top() <= shown.bottom() + 2.0;
    const bool inside = line.left() >= shown.left() && line.right() <= shown.right() && line.top() >= shown.top()
        && line.bottom() <= shown.bottom();
    // In a view 800 by 600, bounds from x = -50 to 100 and y = 100 to 200 meet the view without
    // being inside, so the result is true; from x = 10 to 700 they are inside and it is false. The
    // bounds stand for the line, so a diagonal whose box overlaps a corner counts even if the line
    // itself passes by.
    return meets && !inside;
}

// Paints the base polygon first, then the centerline, the status areas and the label, each later
// part over the earlier ones. Every save is matched by a restore before the method returns, so
// clip, pen and transform do not leak to the next item.
void MapViewLocation::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    PolygonGraphicsItem::paint(painter, option, widget);
    const QTransform transform = GetViewTransform();
    const QPainterPath area = transform.map(shape());
    // The areas were cut from the stored geometry at construction and are not rebuilt while points
    // move, so they are left out during a drag rather than shown beside the new outline.
    const bool statusAreas = !m_statusAreas.empty() && GetDragMode() == DragMode::NoDrag;
    const bool label = !GetPoints().isEmpty();
    // The centre line and the label are clipped to the area alike: without
    // status areas painted between them one clip serves both, as setting a
    // clip path costs about as much as what it clips. Both keep within the
    // painter's clip: a strip of a kept picture painted again ends there.
    const bool oneClip = !statusAreas && label;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    if (!m_centerline.empty()) {
        painter->save();
        // The points are mapped by hand below, so the painter must not transform them again; the
        // dashes and the pen width are then in pixels.
        painter->resetTransform();
        painter->setClipPath(area, Qt::IntersectClip);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(GetCenterlinePen());
        painter->setBrush(Qt::NoBrush);
        QPolygonF line;
        for (const auto& entry : m_centerline) {
            line.append(transform.map(QPointF(entry.second.x, entry.second.y)));
        }
        painter->drawPolyline(line);
        if (oneClip) {
            // The line needs antialiasing on; the label gets back the setting it would have had in
            // the separate pass at the end.
            painter->setRenderHint(QPainter::Antialiasing, antialiased);
            PaintLabel(*painter, transform);
        }
        painter->restore();
        if (oneClip) {
            return;
        }
    }
    if (statusAreas) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setTransform(transform);
        for (const StatusArea& statusArea : m_statusAreas) {
            QBrush brush = statusArea.second;
            if (brush.style() == Qt::TexturePattern) {
                // A texture follows the painter's transform, which would scale the stripes with
                // the zoom. The inverse cancels that and leaves the 45 degree turn, so bands stay
                // 5 pixels wide. The brush is a copy, so the correction does not pile up from one
                // paint to the next.
                brush.setTransform(brush.transform() * painter->worldTransform().inverted());
            }
            painter->setBrush(brush);
            if (GetSceneWidget().IsPrinting()) {
                QPainterPath path;
                path.addPolygon(statusArea.first);
                FillPathWithPattern(*painter, path, 1.0);
            } else {
                painter->drawPolygon(statusArea.first, Qt::OddEvenFill);
            }
        }
        painter->restore();
    }
    if (!label) {
        return;
    }
    // Reached when status areas were painted or there is no centerline, the cases where the clip
    // could not be shared.
    painter->save();
    painter->resetTransform();
    painter->setClipPath(area, Qt::IntersectClip);
    PaintLabel(*painter, transform);
    painter->restore();
}

// Fewer than two centerline points give no direction, so the text stands level at the centre.
// Otherwise it starts at the first point and runs along the first segment.
void MapViewLocation::PaintLabel(QPainter& painter, const QTransform& transform) const
{
    // On a painter without a transform, clipped to the area; the painter
    // keeps the pen, font and transform set here.
    painter.setPen(m_fontColor);
    painter.setFont(m_font);
    if (m_centerline.size() < 2) {
        DrawTextAt(painter, transform.map(m_center), m_label.GetText(), Qt::transparent, Qt::white);
    } else {
        const geometry::Point& first = m_centerline.begin()->second;
        const geometry::Point& second = std::next(m_centerline.begin())->second;
        double angle = first.GetAngleTo(second) * 180.0 / std::numbers::pi;
        angle = std::fmod(angle, 360.0);
        // fmod keeps the sign, so -30 stays -30 and becomes 330 here; the test below needs the
        // range from 0 to 360.
        if (angle < 0.0) {
            angle += 360.0;
        }
        // Text on a segment pointing left would stand upside down, so it is turned by half a
        // circle. Exactly 90 and 270 degrees are not flipped.
        const bool flipped = angle > 90.0 && angle < 270.0;
        painter.translate(transform.map(QPointF(first.x, first.y)));
        // Scene angles grow counterclockwise, painter angles clockwise, hence the minus sign. A
        // segment at 30 degrees rotates by -30. One at 150 rotates by -330, the same as 30, and
        // right alignment at -5 makes the text still run along the segment from its first point.
        painter.rotate(flipped ? -angle - 180.0 : -angle);
        const QPointF anchor(flipped ? -5.0 : 5.0, 0.0);
        m_label.Draw(painter, anchor, (flipped ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom);
    }
}

void MapViewLocation::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QString toolTip = m_toolTip;
    if (!m_centerline.empty()) {
        toolTip += QStringLiteral("<p style='white-space: pre'>%1</p>")
                       .arg(LocationItemText("Station: %1").arg(StationOnCenterline(m_centerline, event->scenePos()), 0, 'g', 6));
    }
    setToolTip(toolTip);
    // The marker of the last move is cleared first, so it does not linger when the mouse has left
    // the line.
    SetInsertMarker(QPointF(), -1);
    int handle = -1;
    // A handle under the mouse takes precedence: inserting is offered between points, not on top
    // of one.
    if (isSelected() && !HitHandle(event->scenePos(), handle)) {
        const int count = static_cast<int>(m_centerline.size());
        for (int i = 1; i < count; ++i) {
            const QPointF a = GetPoint(GetPolygonPointCount() + i - 1);
            const QPointF b = GetPoint(GetPolygonPointCount() + i);
            if (const std::optional<QPointF> point = FindPointOnSegment(event->scenePos(), a, b)) {
                // The marker holds the combined index the new point will take. With 4 polygon
                // points and a hit between centerline positions 1 and 2, i is 2 and the index is
                // 6.
                SetInsertMarker(*point, i + GetPolygonPointCount());
                setCursor(Qt::CrossCursor);
                update();
                // Returning here keeps the base class handlers from running after the marker and
                // cursor are set.
                return;
            }
        }
    }
    if (m_customPolygon) {
        PolygonGraphicsItem::hoverMoveEvent(event);
    } else {
        // A derived outline has no points of its own to edit, so the polygon's hover handling is
        // passed over.
        GraphicsObjectItem::hoverMoveEvent(event);
    }
}

// A press on a centerline marker inserts the point into the item's copy; other presses go to the
// polygon's handling. The point reaches the location when CommitMove runs.
void MapViewLocation::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const int index = GetInsertIndex();
    const int polygonCount = GetPolygonPointCount();
    // Centerline markers start one past polygonCount, because the hover loop starts at 1. With a
    // custom polygon, an index up to polygonCount is therefore left to the base class.
    if (index >= 0 && (!m_customPolygon || index > polygonCount) && (flags() & ItemIsMovable)) {
        const int k = index - polygonCount;
        const auto upper = std::next(m_centerline.begin(), k);
        const auto lower = std::prev(upper);
        const QPointF q = GetInsertPoint();
        const QPointF p0(lower->second.x, lower->second.y);
        const QPointF p1(upper->second.x, upper->second.y);
        const double length = QLineF(p0, p1).length();
        const double t = length > 0.0 ? QLineF(p0, q).length() / length : 0.0;
        // The station is interpolated by distance. Between stations 100 and 200 on a segment 50
        // long, a point 20 from the start gives t = 0.4 and station 140, which sorts it between
        // its neighbours.
        const double station = lower->first + (upper->first - lower->first) * t;
        m_centerline[station] = geometry::Point(q.x(), q.y());
        UpdateCenterlineBounds();
        if (!m_customPolygon) {
            SetPoints(ToLocationPolygon(m_location->MakePolygon(m_centerline)));
        }
        SetInsertMarker(QPointF(), -1);
        Update();
        SetForceCommit(true);
        // Goes past the polygon's press handling, as the insertion is already done here.
        GraphicsObjectItem::mousePressEvent(event);
        return;
    }
    PolygonGraphicsItem::mousePressEvent(event);
}

void MapViewLocation::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepted first, so the event goes no further whatever the dialog does; exceptions other than
    // a cancel leave this handler.
    event->accept();
    try {
        RunObjectDialog(*m_location, nullptr);
    } catch (const utils::UserCancelledException&) {
        // Cancelled: the dialog rolled its own transaction back.
    }
}

} // namespace hl::gui
