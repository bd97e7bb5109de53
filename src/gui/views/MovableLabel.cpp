#include "gui/views/MovableLabel.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/PointMapping.h"
#include "gui/framework/TextSize.h"
#include "gui/framework/TightText.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/PointBounds.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/StraightCubic.h"

#include "domain/Object.h"
#include "utils/Exception.h"
#include "utils/HashMix.h"
#include "utils/Numeric.h"

#include <QCursor>
#include <QPainter>
#include <QLineF>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace hl::gui {

namespace {

// Made once: a scene build makes thousands of labels.
const QCursor& GetMoveTextCursor()
{
    static const QCursor cursor(QPixmap(QStringLiteral(":/resources/cursors/movetext.png")), 10, 10);
    return cursor;
}

// The object's font, hinted as the label asks; labels of one font share
// its data.
QFont MakeLabelFont(const domain::Object& object, bool defaultHinting)
{
    QFont font = MakeObjectFont(object);
    font.setHintingPreference(defaultHinting ? QFont::PreferDefaultHinting : QFont::PreferNoHinting);
    return ShareFont(std::move(font));
}

// The point at a fraction of the path's length in pixels and the path's
// angle there, as the mapped path's percentAtLength, pointAtPercent and
// angleAtPercent give them, found in two walks over the points without a
// mapped copy of the path: a zoom step places thousands of labels. None for
// a path with curves or where the path's own queries divide by a piece
// without length; those answer then.
std::optional<std::pair<QPointF, double>> FindStraightPlace(
    const QPainterPath& path, const QTransform& transform, double position)
{
    const int count = path.elementCount();
    if (count < 2) {
        return std::nullopt;
    }
    const PointMapping mapping(transform);
    double total = 0.0;
    QPointF previous = mapping.Map(QPointF(path.elementAt(0)));
    for (int i = 1; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (!element.isMoveTo() && !element.isLineTo()) {
            return std::nullopt;
        }
        const QPointF point = mapping.Map(QPointF(element));
        if (element.isLineTo()) {
            total += QLineF(previous, point).length();
        }
        previous = point;
    }
    if (!(total > 0.0)) {
        return std::nullopt;
    }
    const double length = position * total;
    const double t = length <= 0.0 ? 0.0 : length > total ? 1.0 : length / total;
    double along = 0.0;
    previous = mapping.Map(QPointF(path.elementAt(0)));
    for (int i = 1; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF point = mapping.Map(QPointF(element));
        if (element.isLineTo()) {
            const double piece = QLineF(previous, point).length();
            if (i == count - 1 || (along + piece) / total >= t) {
                if (!(piece > 0.0)) {
                    return std::nullopt;
                }
                const StraightCubic cubic(previous, point);
                const double at = (total * t - along) / piece;
                const QPointF slope = cubic.SlopeAt(at);
                return std::make_pair(
                    cubic.PointAt(std::clamp(at, 0.0, 1.0)), QLineF(0.0, 0.0, slope.x(), slope.y()).angle());
            }
            along += piece;
        }
        previous = point;
    }
    return std::nullopt;
}

// The path's fill rule and elements, bit for bit, folded into one number:
// two paths made from the same points give the same.
std::uint64_t MakePathKey(const QPainterPath& path)
{
    const int count = path.elementCount();
    std::uint64_t key =
        utils::MixHash(static_cast<std::uint64_t>(count), static_cast<std::uint64_t>(path.fillRule()));
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        key = utils::MixHash(key, static_cast<std::uint64_t>(element.type));
        key = utils::MixHash(key, std::bit_cast<std::uint64_t>(element.x));
        key = utils::MixHash(key, std::bit_cast<std::uint64_t>(element.y));
    }
    return key;
}

// Whether a convex outline of four corners and a rectangle overlap:
// neither the rectangle's sides nor any edge of the outline separates them.
bool MeetsRectangle(const std::array<QPointF, 4>& polygon, const QRectF& rectangle)
{
    if (!BoundsOfPoints(polygon).intersects(rectangle)) {
        return false;
    }
    const QPointF corners[] = {
        rectangle.topLeft(), rectangle.topRight(), rectangle.bottomRight(), rectangle.bottomLeft()};
    const auto span = [](auto begin, auto end, const QPointF& axis) {
        double low = QPointF::dotProduct(*begin, axis);
        double high = low;
        for (auto point = begin; point != end; ++point) {
            const double along = QPointF::dotProduct(*point, axis);
            low = std::min(low, along);
            high = std::max(high, along);
        }
        return std::make_pair(low, high);
    };
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF edge = polygon[(i + 1) % count] - polygon[i];
        const QPointF axis(-edge.y(), edge.x());
        const auto [low, high] = span(polygon.begin(), polygon.end(), axis);
        const auto [cornerLow, cornerHigh] = span(std::begin(corners), std::end(corners), axis);
        if (cornerHigh < low || cornerLow > high) {
            return false;
        }
    }
    return true;
}

// Counts the crossing of the edge from a to b with the ray from the point
// towards smaller x, by its direction, as the painter path's point test
// counts it, to the last bit: an edge whose ends lie level within the
// fuzz never counts, and an edge holds its lower end, not its upper one.
void CountCrossing(const QPointF& a, const QPointF& b, const QPointF& point, int& winding)
{
    double x1 = a.x();
    double y1 = a.y();
    double x2 = b.x();
    double y2 = b.y();
    if (qFuzzyCompare(y1, y2)) {
        return;
    }
    int direction = 1;
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        direction = -1;
    }
    const double y = point.y();
    if (y >= y1 && y < y2) {
        const double x = x1 + ((x2 - x1) / (y2 - y1)) * (y - y1);
        if (x <= point.x()) {
            winding += direction;
        }
    }
}

// Whether the point lies in the path of the corners' polygon, closed, as
// the path's point test answers: within the box of its points, by the
// odd-even rule. Closing, the path takes a last corner within the fuzz of
// the first for the first.
bool OutlineContains(const std::array<QPointF, 4>& corners, const QPointF& point)
{
    std::array<QPointF, 4> points = corners;
    QPointF& last = points[3];
    const QPointF& first = points[0];
    if ((last.x() != first.x() || last.y() != first.y()) && qFuzzyCompare(last.x(), first.x())
        && qFuzzyCompare(last.y(), first.y())) {
        last = first;
    }
    if (!BoundsOfPoints(points).contains(point)) {
        return false;
    }
    int winding = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        CountCrossing(points[i], points[(i + 1) % points.size()], point, winding);
    }
    return winding % 2 != 0;
}

// Whether the path takes the corners as they are: it refuses a point
// that is not finite or lies too far out.
bool AreOrdinaryCorners(const std::array<QPointF, 4>& corners)
{
    return std::all_of(corners.begin(), corners.end(), [](const QPointF& corner) {
        return std::abs(corner.x()) < 1e128 && std::abs(corner.y()) < 1e128;
    });
}

// The pixel transform of the text's own frame: its origin on the path,
// turned with it.
QTransform MakePlacement(const QPainterPath& path, const QTransform& viewTransform, double position)
{
    HL_ASSERT(path.elementCount() > 0);
    const double fraction = std::clamp(position, 0.0, 1.0);
    QPointF point;
    double pathAngle = 0.0;
    if (const auto place = FindStraightPlace(path, viewTransform, fraction)) {
        std::tie(point, pathAngle) = *place;
    } else {
        const QPainterPath pixels = viewTransform.map(path);
        const double percent = pixels.percentAtLength(fraction * pixels.length());
        point = pixels.pointAtPercent(percent);
        pathAngle = pixels.angleAtPercent(percent);
    }
    const double angle = utils::Wrap(-pathAngle, -90.0, 90.0);
    QTransform place;
    place.translate(point.x(), point.y());
    place.rotate(angle);
    return place;
}

// Lays a text of the size out at the position on the path: its
// rectangle's corners in scene units.
void LayOutText(const QPainterPath& path, const QTransform& viewTransform, double position, const QSizeF& size,
    std::array<QPointF, 4>& corners)
{
    const QTransform place = MakePlacement(path, viewTransform, position);
    const QTransform back = viewTransform.inverted();
    const QRectF rectangle(-size.width() / 2.0, -size.height() - 2.0, size.width(), size.height());
    // The rectangle's corners mapped twice, point by point as the
    // transforms map a polygon.
    const QPointF local[] = {rectangle.topLeft(), rectangle.topRight(), rectangle.bottomRight(), rectangle.bottomLeft()};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = back.map(place.map(local[i]));
    }
}

} // namespace

// Ten thousand labels, one on each line.
static_assert(sizeof(void*) != 8 || sizeof(MovableLabel) <= 232);

MovableLabel::MovableLabel(GraphicsItem& host, const QString& text, bool defaultHinting, domain::Object& object,
    const QString& key, double defaultPosition)
    : m_defaultHinting(defaultHinting)
    , m_host(&host)
    , m_text(MakeTight(text))
    , m_font(MakeLabelFont(object, defaultHinting))
    , m_color(GetObjectFontColor(object))
{
    // The text never changes: measured once, not at every layout.
    m_textSize = GetTextBoundingSize(m_font, m_text);
    const std::string propertyKey = key.toStdString();
    SetPosition(object.GetProperty<double>(propertyKey, defaultPosition));
    m_placedByUser = object.GetProperty(propertyKey) != nullptr;
    JoinCrowding(host.GetSceneWidget().GetLabelCrowding());
}

void MovableLabel::EnsureLayout() const
{
    m_host->EnsureGeometry();
}

QPainterPath MovableLabel::GetOutline() const
{
    QPainterPath outline;
    outline.addPolygon(GetPolygon());
    outline.closeSubpath();
    return outline;
}

QPolygonF MovableLabel::GetPolygon() const
{
    EnsureLayout();
    if (!m_hasCorners) {
        return {};
    }
    const Corners& corners = GetCorners();
    return QPolygonF({corners[0], corners[1], corners[2], corners[3]});
}

QRectF MovableLabel::GetRect() const
{
    EnsureLayout();
    if (!m_hasCorners) {
        return {};
    }
    // As the polygon of the corners bounds them.
    return BoundsOfPoints(GetCorners());
}

QRectF MovableLabel::GetBounds() const
{
    const QRectF rect = GetRect();
    if (rect.isNull()) {
        return rect;
    }
    // As an item's margin widens its rectangle: the pixels mapped back at
    // the scale.
    const QTransform transform = m_host->GetViewTransform();
    const QRectF margin =
        transform.inverted().mapRect(QRectF(0.0, 0.0, GetPixelMargin(), GetPixelMargin()));
    return rect.adjusted(-margin.width(), -margin.height(), margin.width(), margin.height());
}

bool MovableLabel::Contains(const QPointF& point) const
{
    if (IsCrowded()) {
        return false;
    }
    EnsureLayout();
    if (!m_hasCorners) {
        return false;
    }
    // Hovered over at every move of the mouse: the path's answer without
    // the path, but where the path would not take the corners as they are.
    if (!AreOrdinaryCorners(GetCorners())) {
        return GetOutline().contains(point);
    }
    return OutlineContains(GetCorners(), point);
}

void MovableLabel::SetHovered(bool hovered)
{
    if (hovered != m_hovered) {
        m_toolTipShown = false;
    }
    m_hovered = hovered;
}

double MovableLabel::GetReachPixels(double pathReachPixels) const
{
    // Each corner of the text rectangle lies this far from its place at
    // most, whichever way it turns.
    return pathReachPixels + std::hypot(m_textSize.width() / 2.0, m_textSize.height() + 2.0) + 1.0;
}

bool MovableLabel::HasCrowdingCorners() const
{
    EnsureLayout();
    // Held by the mouse, the label neither gives way nor crowds others out.
    return !m_pressed && m_hasCorners;
}

void MovableLabel::OnCrowdingChanged()
{
    // Only where the text lies: a host that paints more than the label
    // keeps the rest of its picture.
    if (WasCrowdingDecided()) {
        m_host->update(GetBounds());
    }
}

bool MovableLabel::GetCrowdingScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const
{
    double pathReach = 0.0;
    if (!GetPathSceneBounds(sceneRect, pathReach)) {
        return false;
    }
    reachPixels = GetReachPixels(pathReach);
    return true;
}

bool MovableLabel::Reuse(const QString& text, domain::Object& object, const QString& key, double defaultPosition)
{
    if (m_pressed) {
        return false;
    }
    const QFont font = MakeLabelFont(object, m_defaultHinting);
    // The layout of the last build serves while it was made from the same
    // text, font and transform: it is what a new label would make.
    if (text != m_text || font != m_font) {
        m_text = MakeTight(text);
        m_textSize = GetTextBoundingSize(font, m_text);
        m_laidOut = false;
    }
    if (m_laidOut && m_layoutTransform != m_host->GetViewTransform()) {
        m_laidOut = false;
    }
    m_font = font;
    SetObjectAndKey(object, key);
    m_color = GetObjectFontColor(object);
    const std::string propertyKey = key.toStdString();
    SetPosition(object.GetProperty<double>(propertyKey, defaultPosition));
    m_placedByUser = object.GetProperty(propertyKey) != nullptr;
    NoteCrowdingChange();
    m_moved = false;
    m_toolTipShown = false;
    return true;
}

void MovableLabel::SetPosition(double position)
{
    // Not laid out at a NaN place either, as the layout it had was not.
    if (!(position == m_position)) {
        m_laidOut = false;
    }
    m_position = position;
}

QRectF MovableLabel::GetTextRectangle() const
{
    return {-m_textSize.width() / 2.0, -m_textSize.height() - 2.0, m_textSize.width(), m_textSize.height()};
}

void MovableLabel::UpdateGeometry(const QTransform& viewTransform, const QPainterPath& path, bool makingDeferred)
{
    // The text keeps its place in the scene when the view only scrolls.
    const std::uint64_t pathKey = MakePathKey(path);
    if (m_laidOut && HasSameScale(viewTransform, m_layoutTransform.Get()) && pathKey == m_layoutPathKey) {
        return;
    }
    m_laidOut = true;
    m_layoutTransform = viewTransform;
    m_layoutPathKey = pathKey;
    Corners corners;
    LayOutText(path, viewTransform, m_position, m_textSize, corners);
    SetCorners(corners);
    m_hasCorners = true;
    // Made late at the scale, the outline is what the crowding reads first.
    if (!makingDeferred) {
        NoteCrowdingChange();
    }
}

bool MovableLabel::MayPaintOver(const QRectF& sceneRect) const
{
    const QTransform transform = m_host->GetViewTransform();
    return MayPaintInto(transform.mapRect(sceneRect), transform);
}

bool MovableLabel::MayPaintInto(const QRectF& pixels, const QTransform& transform) const
{
    if (IsCrowded()) {
        return false;
    }
    if (!m_hasCorners) {
        return true;
    }
    // The glyphs reach past the text rectangle no further than the bounds
    // do past its corners.
    const double reach = GetPixelMargin();
    std::array<QPointF, 4> corners;
    std::transform(GetCorners().begin(), GetCorners().end(), corners.begin(),
        [&transform](const QPointF& corner) { return transform.map(corner); });
    return MeetsRectangle(corners, pixels.adjusted(-reach, -reach, reach, reach));
}

void MovableLabel::Paint(QPainter& painter, const QPainterPath& path)
{
    if (IsCrowded()) {
        return;
    }
    // Placed at each paint, not kept per label: the place takes two short
    // walks over the path, and thousands of kept placements held a copy
    // of the transform and the path each.
    const QTransform placement = MakePlacement(path, painter.transform(), m_position);
    // Left so: the host restores the painter's state after the label.
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.setTransform(placement);
    m_textLine.Draw(painter, GetTextRectangle(), m_text);
}

void MovableLabel::HoverMove()
{
    // Made once while the mouse stays over the label, and again where a
    // build cleared the host's tip.
    if (!m_toolTipShown || m_host->toolTip().isEmpty()) {
        m_host->setToolTip(MakeToolTip(GetObject(), GetToolTipProperties(), {}));
        m_toolTipShown = true;
    }
    m_host->setCursor(GetMoveTextCursor());
    // The label hides what the view marks under the mouse.
    GetView().HidePositionMarker();
}

void MovableLabel::Press()
{
    m_pressed = true;
    m_moved = false;
    NoteCrowdingChange();
}

void MovableLabel::Move(const QPointF& scenePoint, const QPainterPath& path)
{
    GetView().HidePositionMarker();
    if (!m_pressed) {
        return;
    }
    SetPosition(ClosestPathPercentage(path, scenePoint));
    m_moved = true;
    m_host->Update();
    m_host->setCursor(GetMoveTextCursor());
}

void MovableLabel::Release()
{
    m_pressed = false;
    NoteCrowdingChange();
    if (!m_moved) {
        return;
    }
    m_placedByUser = true;
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    GetObject().SetProperty<double>(GetKey().toStdString(), m_position);
    transaction->Commit(tr("Move label"));
}

void MovableLabel::DoubleClick()
{
    RunObjectDialog(GetObject(), &GetView());
}

} // namespace hl::gui
