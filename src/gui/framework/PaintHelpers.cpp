/*
 * Geometry and drawing helpers on top of QPainter: rounded link paths and arrowheads, hatching,
 * text fitted into an area, rectangle arithmetic and questions about a painter's state. Fitting
 * text takes two steps: FitText measures and chooses size, wrapping and direction, and
 * DrawFittedText replays that choice on a painter with the same font. Measuring and drawing must
 * use the same flags and margins to agree. Some helpers change the painter and leave restoring it
 * to the caller.
 */
#include "gui/framework/PaintHelpers.h"

#include "gui/framework/TextBoundsMemo.h"

#include "geometry/Point.h"
#include "geometry/Segment.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QVector2D>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hl::gui {

namespace {

// The tolerance lets coordinates that differ by rounding still count as aligned.
bool AreCoordinatesEqual(double a, double b)
{
    return utils::AreEqual(a, b, 1e-9, 1e-9);
}

// Equal within 1e-12 of the larger magnitude, or absolutely when either is 0.
bool AreArrowCoordinatesEqual(double a, double b)
{
    if (a == 0 || b == 0) {
        return std::fabs(a - b) <= 1e-12;
    }
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// True when the points share an x or a y, so two coinciding points count as parallel too.
bool IsAxisParallel(const QPointF& a, const QPointF& b)
{
    return AreCoordinatesEqual(a.x(), b.x()) || AreCoordinatesEqual(a.y(), b.y());
}

double PointDistance(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

// Without a device the result is a default QSize, which is invalid, so callers can test for it.
QSize GetLogicalDpi(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? QSize(device->logicalDpiX(), device->logicalDpiY()) : QSize();
}

// Joins the points by straight lines and replaces each right-angled corner by a quarter circle.
// The segments at a corner must run along the axes; otherwise it throws. Fewer than two points
// give an empty path.
QPainterPath MakeRoundedPath(const std::vector<QPointF>& points, double radius)
{
    if (points.size() < 2) {
        return {};
    }
    // Begun by a move, a path keeps room for sixteen elements; one of
    // thousands of links takes only what it may hold: each corner a line
    // and its arc, a line and a curve.
    QPainterPath path(points.front());
    // Two elements for the ends and five for each inner point: four points reserve 2 + 5 * 2 = 12.
    path.reserve(static_cast<int>(2 + 5 * (points.size() - 2)));
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const QPointF& a = points[i - 1];
        const QPointF& b = points[i];
        const QPointF& c = points[i + 1];
        if (IsAxisParallel(a, c)) {
            // A straight run, or a turn back on the same line.
            path.lineTo(b);
            continue;
        }
        if (!IsAxisParallel(a, b) || !IsAxisParallel(b, c)) {
            HL_THROW(std::invalid_argument("MakeRoundedPath: invalid points"));
        }
        // An arc takes at most half of the shorter neighbouring segment, so the arcs at both ends
        // of a segment cannot overlap. With segments of 10 and 4 and a radius of 5, rho is 2.
        const double rho = std::min(radius, 0.5 * std::min(PointDistance(a, b), PointDistance(b, c)));
        // Both unit vectors point away from the corner: u back to the previous point, v on to the
        // next one.
        const QVector2D u = QVector2D(a - b).normalized();
        const QVector2D v = QVector2D(c - b).normalized();
        const QPointF start = b + rho * u.toPointF();
        // For (0,0), (10,0), (10,10) and radius 2, u is (-1,0) and v is (0,1). The arc then starts
        // at (8,0), has its centre at (8,2) and ends at (10,2).
        const QPointF centre = start + rho * v.toPointF();
        path.lineTo(start);
        // Seen from the centre, the arc starts at -rho * v. The y part changes sign because arcTo
        // counts angles counter-clockwise while y grows downwards. In the example above this gives
        // 90 degrees, the top of the circle.
        const double startAngle = std::atan2(rho * v.y(), -rho * v.x()) * 180.0 / M_PI;
        // The sign of the cross product of u and v tells a left turn from a right one. In the
        // example it is -1, so the arc sweeps -90 degrees, clockwise on the screen.
        const double sweep = u.x() * v.y() - v.x() * u.y() > 0 ? 90.0 : -90.0;
        path.arcTo(QRectF(centre.x() - rho, centre.y() - rho, 2 * rho, 2 * rho), startAngle, sweep);
    }
    path.lineTo(points.back());
    return path;
}

// Applies the corner test of MakeRoundedPath, with the same exception, without building a path.
// The two conditions must stay in step, or points accepted here could still fail there. Fewer than
// three points have no corner and pass.
void ValidateRoundedPath(const std::vector<QPointF>& points)
{
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const QPointF& a = points[i - 1];
        const QPointF& b = points[i];
        const QPointF& c = points[i + 1];
        if (!IsAxisParallel(a, c) && (!IsAxisParallel(a, b) || !IsAxisParallel(b, c))) {
            HL_THROW(std::invalid_argument("MakeRoundedPath: invalid points"));
        }
    }
}

QPolygonF MakeArrowPolygon(const std::vector<QPointF>& points, double size)
{
    if (points.size() < 2) {
        return {};
    }
    const QPointF& last = points.back();
    const QPointF* from = nullptr;
    // Walks back over points that coincide with the last one, since a segment without length has
    // no direction. For (0,0), (10,0), (10,0) the direction is taken from (0,0).
    for (auto it = points.rbegin() + 1; it != points.rend(); ++it) {
        if (!AreArrowCoordinatesEqual(it->x(), last.x()) || !AreArrowCoordinatesEqual(it->y(), last.y())) {
            from = &*it;
            break;
        }
    }
    // All points coincide, so there is no direction to draw an arrow in.
    if (from == nullptr) {
        return {};
    }
    QPolygonF triangle;
    // The tip lies at the origin and the arrow points along positive x, size long and twice as
    // wide. The first point is repeated to close the polygon.
    triangle << QPointF(0, 0) << QPointF(-size, -size) << QPointF(-size, size) << QPointF(0, 0);
    QTransform transform;
    // Qt applies the transform added last first: the triangle turns about its tip and is then
    // moved to the end point. In the other order the tip would miss it.
    transform.translate(last.x(), last.y());
    transform.rotate(std::atan2(last.y() - from->y(), last.x() - from->x()) * 180.0 / M_PI);
    return transform.map(triangle);
}

QPainterPath MakeArrowPath(const std::vector<QPointF>& points, double size)
{
    const QPolygonF head = MakeArrowPolygon(points, size);
    if (head.isEmpty()) {
        return {};
    }
    // Begun at its first point, the path takes only the polygon's room.
    QPainterPath arrow(head.first());
    arrow.reserve(head.size());
    arrow.addPolygon(head);
    arrow.closeSubpath();
    return arrow;
}

// Returns the place on the path nearest to the point, as a fraction of the path's length. For the
// path (0,0), (10,0), (10,10) and the point (12,5), the second segment is nearest at half its
// length: (10 + 5) / 20 = 0.75.
double ClosestPathPercentage(const QPainterPath& path, const QPointF& point)
{
    const geometry::Point p(point.x(), point.y());
    double total = 0;
    double best = std::numeric_limits<double>::infinity();
    double bestLength = 0;
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // Only straight paths are accepted: an arc from MakeRoundedPath would trip this assertion.
        HL_ASSERT(!element.isCurveTo());
        const QPointF current(element.x, element.y);
        // A move adds no length, so gaps between subpaths do not count.
        if (element.isLineTo()) {
            const geometry::Point a(previous.x(), previous.y());
            const geometry::Point b(current.x(), current.y());
            const double length = PointDistance(previous, current);
            const double distance = geometry::DistanceToSegment(p, a, b);
            // The strict comparison lets the earlier segment win when two are equally near.
            if (distance < best) {
                best = distance;
                bestLength = total + geometry::GetProjectionParameter(p, a, b) * length;
            }
            total += length;
        }
        previous = current;
    }
    // An empty path, or one without length, gives 0 instead of a division by zero.
    if (total <= 0) {
        return 0;
    }
    return std::clamp(bestLength / total, 0.0, 1.0);
}

// Diagonal patterns are drawn as lines in device coordinates, so their width and spacing do not
// change with the painter's scale. Other brushes go straight to drawPath.
void FillPathWithPattern(QPainter& painter, const QPainterPath& path, double lineWidth)
{
    const QBrush brush = painter.brush();
    const Qt::BrushStyle style = brush.style();
    const bool backward = style == Qt::BDiagPattern || style == Qt::DiagCrossPattern;
    const bool forward = style == Qt::FDiagPattern || style == Qt::DiagCrossPattern;
    if (!backward && !forward) {
        // Relies on the order of Qt::BrushStyle: solid, empty, gradient and texture brushes pass,
        // while the dense, horizontal, vertical and cross patterns are refused.
        HL_ASSERT(style < Qt::Dense1Pattern || style > Qt::DiagCrossPattern);
        painter.drawPath(path);
        return;
    }
    const QTransform transform = painter.transform();
    // Mapped while the painter still has its transform, which is reset below.
    const QPainterPath devicePath = transform.map(path);
    const QRectF r = devicePath.boundingRect();

    painter.save();
    painter.resetTransform();
    // Intersecting keeps any clip that the caller has set. The lines overrun the shape and are cut
    // to it here.
    painter.setClipPath(devicePath, Qt::IntersectClip);
    QPen pen(brush.color(), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    // One device grid for every shape, so that neighbours' lines meet.
    const double d = 5 * lineWidth;
    // Rounds the left edge down to a multiple of the spacing: a line width of 2 gives d = 10, and
    // a left edge at 37 starts the grid at 30.
    const double x0 = std::floor(r.left() / d) * d;
    QVector<QLineF> lines;
    // The loops step by d, so a spacing that is not positive must not reach them; no lines are
    // drawn then.
    if (d > 0) {
        if (backward) {
            // These lines lean left on their way down by the full height, so the starts must go on
            // beyond the right edge by that much to fill the lower right corner.
            for (double x = x0; x < r.right() + r.height(); x += d) {
                lines << QLineF(x, r.top(), x - r.height(), r.bottom());
            }
        }
        if (forward) {
            // The mirror case: lines lean right, so they start one height left of the shape to
            // fill its lower left corner.
            for (double x = x0 - r.height(); x < r.right(); x += d) {
                lines << QLineF(x, r.top(), x + r.height(), r.bottom());
            }
        }
    }
    painter.drawLines(lines);
    painter.restore();
}

void DrawQuadImage(QPainter& painter, const QPolygonF& quad, const QImage& image)
{
    // Exactly four corners: a polygon closed by repeating its first point has five and fails.
    HL_ASSERT(quad.size() == 4);
    QTransform toQuad;
    // Testing for a null image first also rules out a zero width or height in the divisions below.
    // A quad that the unit square cannot be mapped onto draws nothing.
    if (image.isNull() || !QTransform::squareToQuad(quad, toQuad)) {
        return;
    }
    painter.save();
    // Combined with the present transform, so the quad is given in the painter's own coordinates.
    painter.setTransform(toQuad, true);
    // Shrinks the image to the unit square before the quad mapping takes it: in an image of 200 by
    // 100, the point (200,100) becomes (1,1) and lands on the third corner.
    painter.scale(1.0 / image.width(), 1.0 / image.height());
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}

void DrawText(QPainter& painter, const QPointF& point, int flags, const QString& text, QRectF* boundingRect)
{
    DrawText(painter, point.x(), point.y(), flags, text, boundingRect);
}

// Draws text anchored at a point by placing a large square around or beside it and letting the
// alignment flags pull the text to the anchor. Without a horizontal flag the text starts at x.
void DrawText(QPainter& painter, double x, double y, int flags, const QString& text, QRectF* boundingRect)
{
    constexpr double size = DrawTextSquareSize;
    double left = x;
    if (flags & Qt::AlignHCenter) {
        left = x - size / 2;
    } else if (flags & Qt::AlignRight) {
        left = x - size;
    }
    double top = y;
    if (flags & Qt::AlignVCenter) {
        top = y - size / 2;
    } else if (!(flags & Qt::AlignTop)) {
        // Without a vertical flag the text stands above y. The bottom flag must be added, because
        // drawText would otherwise align to the top of the square, far from the anchor.
        flags |= Qt::AlignBottom;
        top = y - size;
    }
    painter.drawText(QRectF(left, top, size, size), flags, text, boundingRect);
}

// An area of 32766 on each side centred on the point, so that text fitted into it is in practice
// neither shrunk nor cut.
QRectF MakeTextAtArea(const QPointF& point)
{
    const QPointF reach(16383, 16383);
    return QRectF(point - reach, point + reach);
}

// Draws the box behind a text, centred in the area. The narrowed clip and the antialiasing hint
// stay set on return, so that the text drawn next is clipped too; the caller must save and restore
// the painter.
bool DrawTextBox(QPainter& painter, const QRectF& area, const QSizeF& size, const QColor& frame, const QColor& fill)
{
    QRectF box(QPointF(), size);
    box.moveCenter(area.center());
    // Tested before the painter is touched, so a false result leaves its state unchanged.
    if (!box.isValid()) {
        return false;
    }
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen textPen = painter.pen();
    const QBrush textBrush = painter.brush();
    QColor boxFill(fill);
    // The fill's own alpha is replaced, so what lies below shines through slightly.
    boxFill.setAlphaF(0.9);
    painter.setPen(frame);
    painter.setBrush(boxFill);
    painter.drawRoundedRect(box, 2, 2, Qt::AbsoluteSize);
    // The pen and brush are put back because the pen gives the colour of the text to come.
    painter.setPen(textPen);
    painter.setBrush(textBrush);
    return true;
}

// Chooses between upright and turned, wrapped and unwrapped text by the largest scale that fits.
// No result means that the area is too small, the text is empty or it would become unreadably
// small.
std::optional<FittedText> FitText(
    const QFont& font, const QRectF& area, const QString& text, const QRect* textBounds, TextBoundsMemo* fits)
{
    // Leaves a margin of two units on each side, so an area four units wide or less holds no text.
    QRectF a = area.adjusted(2, 2, -2, -2);
    if (!a.isValid() || text.isEmpty()) {
        return std::nullopt;
    }
    const auto measure = [&text, fits](const QFont& font, int flags, int width = -1, int height = -1) {
        return fits ? fits->Get(text, font, flags, width, height) : GetTextBoundingRect(text, font, flags, width, height);
    };
    // Bounds handed in must have been measured with this font and centred, unwrapped flags, since
    // they replace that measurement.
    const QRect t = textBounds ? *textBounds : measure(font, Qt::AlignCenter);
    if (!t.isValid()) {
        return std::nullopt;
    }
    // The 1.0 means that text is shrunk but never enlarged. Text of 200 by 20 in an area of 100 by
    // 20 gets 0.5 upright, and 20 / 200 = 0.1 turned.
    double upright = std::min({1.0, a.height() / t.height(), a.width() / t.width()});
    double turned = std::min({1.0, a.height() / t.width(), a.width() / t.height()});
    bool uprightWrapped = false;
    bool turnedWrapped = false;
    // Text with line breaks of its own keeps them and is not wrapped further.
    if (!text.contains(QLatin1Char('\n'))) {
        const QRect w = measure(font, Qt::AlignCenter | Qt::TextWordWrap, static_cast<int>(std::floor(a.width())),
            static_cast<int>(std::floor(a.height())));
        if (w.isValid()) {
            const double wrappedUpright = std::min({1.0, a.height() / w.height(), a.width() / w.width()});
            // Wrapping must give a strictly larger scale; on a tie the text stays unwrapped.
            if (wrappedUpright > upright) {
                upright = wrappedUpright;
                uprightWrapped = true;
            }
            const double wrappedTurned = std::min({1.0, a.height() / w.width(), a.width() / w.height()});
            if (wrappedTurned > turned) {
                turned = wrappedTurned;
                turnedWrapped = true;
            }
        }
    }
    // Upright text is easier to read, so turning must gain more than a third: 0.7 against 0.6
    // stays upright, 1.0 against 0.5 is turned.
    const bool turn = 0.75 * turned > upright;
    const double scale = turn ? turned : upright;
    const bool wrapped = turn ? turnedWrapped : uprightWrapped;
    FittedText fitted;
    fitted.pointSize = font.pointSizeF() * scale;
    // The font must have its size in points: one set in pixels reports -1 and gives no result
    // here.
    if (fitted.pointSize < 1) {
        return std::nullopt;
    }
    fitted.turned = turn;
    if (turn) {
        // The origin is taken before the area is replaced. Turned by -90 degrees about the bottom
        // left corner, x runs up and y runs right, so an area of 20 by 100 becomes 100 by 20.
        fitted.origin = a.bottomLeft();
        a = QRectF(0, 0, a.height(), a.width());
    }
    fitted.area = a;
    fitted.flags = Qt::AlignCenter | (wrapped ? Qt::TextWordWrap : 0);
    QFont scaled(font);
    scaled.setPointSizeF(fitted.pointSize);
    // Measured again with the scaled font, because glyph sizes and line breaks do not scale
    // exactly with the point size.
    fitted.box = QRectF(measure(scaled, fitted.flags, wrapped ? static_cast<int>(std::floor(a.width())) : -1)).size();
    return fitted;
}

// The painter must have the font that FitText was given: only the point size is kept in the
// result, the rest of the font comes from the painter.
void DrawFittedText(QPainter& painter, const FittedText& fitted, const QString& text, const QColor& frame,
    const QColor& fill)
{
    painter.save();
    if (fitted.turned) {
        // The move comes before the turn, so the rotation is about the origin that FitText chose.
        painter.translate(fitted.origin);
        painter.rotate(-90);
    }
    QFont scaled(painter.font());
    scaled.setPointSizeF(fitted.pointSize);
    painter.setFont(scaled);
    // The box comes first so that it lies behind the text, and its clip holds for the text as
    // well.
    if (DrawTextBox(painter, fitted.area, fitted.box, frame, fill)) {
        painter.drawText(fitted.area, fitted.flags, text);
    }
    painter.restore();
}

void DrawFittedText(QPainter& painter, const QRectF& area, const QString& text, const QColor& frame,
    const QColor& fill, const QRect* textBounds, TextBoundsMemo* fits)
{
    // Text that does not fit is left out without any sign to the caller.
    if (const std::optional<FittedText> fitted = FitText(painter.font(), area, text, textBounds, fits)) {
        DrawFittedText(painter, *fitted, text, frame, fill);
    }
}

void DrawFittedText(
    QPainter& painter, const QPolygonF& area, const QString& text, const QColor& frame, const QColor& fill)
{
    // Fits to the bounding rectangle, so in a slanted or hollow polygon the text may reach outside
    // the shape itself.
    DrawFittedText(painter, area.boundingRect(), text, frame, fill);
}

void DrawTextAt(QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill)
{
    DrawFittedText(painter, MakeTextAtArea(point), text, frame, fill);
}

// A width or height of -1 stands for the large square that DrawText uses, so the text is not
// limited that way. The result has two units added on each side: a text of 50 by 12 measures 54 by
// 16, which pads the box drawn around it.
QRect GetTextBoundingRect(const QString& text, const QFont& font, int flags, int width, int height)
{
    const QFontMetrics metrics(font);
    const QRect limits(0, 0, width == -1 ? DrawTextSquareSize : width, height == -1 ? DrawTextSquareSize : height);
    return metrics.boundingRect(limits, flags, text).adjusted(-2, -2, 2, 2);
}

// Returns the crossings with the rectangle's outline, ordered from the start of the segment. A
// segment from (-5,5) to (15,5) crosses a 10 by 10 rectangle at the origin in (0,5) and (10,5);
// one lying wholly inside gives none.
std::vector<QPointF> IntersectLineRect(const QLineF& segment, const QRectF& rectangle)
{
    std::vector<QPointF> points;
    if (segment.isNull() || rectangle.isEmpty()) {
        return points;
    }
    const QLineF edges[] = {
        QLineF(rectangle.topLeft(), rectangle.topRight()),
        QLineF(rectangle.topRight(), rectangle.bottomRight()),
        QLineF(rectangle.bottomRight(), rectangle.bottomLeft()),
        QLineF(rectangle.bottomLeft(), rectangle.topLeft()),
    };
    for (const QLineF& edge : edges) {
        QPointF crossing;
        if (segment.intersects(edge, &crossing) == QLineF::BoundedIntersection) {
            points.push_back(crossing);
        }
    }
    const QPointF start = segment.p1();
    // Along one segment the distance from its start identifies a point, so it serves both to sort
    // and to find duplicates. Sorting must come first, as std::unique compares neighbours only.
    std::sort(points.begin(), points.end(),
        [&start](const QPointF& a, const QPointF& b) { return PointDistance(start, a) < PointDistance(start, b); });
    // A corner met by two edges counts once.
    points.erase(std::unique(points.begin(), points.end(),
                     [&start](const QPointF& a, const QPointF& b) { return PointDistance(start, a) == PointDistance(start, b); }),
        points.end());
    return points;
}

// Shrinks the rectangle where it is larger than the bounds, then shifts it inside. With the aspect
// kept, 200 by 100 in bounds of 100 by 100 becomes 100 by 50.
QRectF FitRectInto(const QRectF& rectangle, const QRectF& bounds, bool keepAspect)
{
    if (bounds.isEmpty()) {
        return {};
    }
    QSizeF size = rectangle.size();
    if (size.width() > bounds.width()) {
        if (keepAspect && size.width() > 0) {
            size.setHeight(size.height() * bounds.width() / size.width());
        }
        size.setWidth(bounds.width());
    }
    // Works on the size left by the width step. It can only shrink the width further, so the width
    // still fits.
    if (size.height() > bounds.height()) {
        if (keepAspect && size.height() > 0) {
            size.setWidth(size.width() * bounds.height() / size.height());
        }
        size.setHeight(bounds.height());
    }
    QRectF result(QPointF(), size);
    result.moveCenter(rectangle.center());
    // The size fits by now, so moving one edge inside cannot push the opposite one out. With
    // bounds from 0 to 100, a rectangle from 80 to 120 moves to 60 to 100.
    if (result.left() < bounds.left()) {
        result.moveLeft(bounds.left());
    }
    if (result.right() > bounds.right()) {
        result.moveRight(bounds.right());
    }
    if (result.top() < bounds.top()) {
        result.moveTop(bounds.top());
    }
    if (result.bottom() > bounds.bottom()) {
        result.moveBottom(bounds.bottom());
    }
    return result;
}

// Gives the smallest rectangle of the wanted ratio that covers the given one, about the same
// centre: 100 by 100 at a ratio of 2 to 1 becomes 200 by 100. A ratio with a side that is not
// positive leaves the rectangle as it is.
QRectF ExpandToAspectRatio(const QRectF& rectangle, double width, double height)
{
    if (utils::IsLessOrEqual(width, 0) || utils::IsLessOrEqual(height, 0)) {
        return rectangle;
    }
    const double k = std::max(rectangle.height() / height, rectangle.width() / width);
    QRectF result(0, 0, k * width, k * height);
    result.moveCenter(rectangle.center());
    return result;
}

// Keeps the length of the diagonal and the centre, so one side may shrink while the other grows:
// 60 by 80 at a ratio of 4 to 3 has a half diagonal of 50 and becomes 80 by 60.
QRectF ResizeToAspectRatio(const QRectF& rectangle, double width, double height)
{
    if (utils::IsLessOrEqual(width, 0) || utils::IsLessOrEqual(height, 0)) {
        return rectangle;
    }
    const float halfDiagonal = QVector2D(static_cast<float>(rectangle.width() / 2),
        static_cast<float>(rectangle.height() / 2))
                                   .length();
    const double angle = std::atan2(height, width);
    const double halfWidth = halfDiagonal * std::cos(angle);
    const double halfHeight = halfDiagonal * std::sin(angle);
    const QPointF centre = rectangle.center();
    return QRectF(centre.x() - halfWidth, centre.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
}

// A default QRectF counts as a point at the origin, so extending it draws the origin in. To gather
// points, start from a rectangle at the first one.
QRectF ExtendRect(const QRectF& rectangle, const QPointF& point)
{
    const double left = std::min(rectangle.left(), point.x());
    const double right = std::max(rectangle.right(), point.x());
    const double top = std::min(rectangle.top(), point.y());
    const double bottom = std::max(rectangle.bottom(), point.y());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Tells how much finer the painter's device is than the widget: 600 dpi against 96 gives 6.25.
// Without a device the scale is 1.
std::pair<double, double> GetDeviceScale(const QWidget& widget, const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr) {
        return {1.0, 1.0};
    }
    return {static_cast<double>(device->logicalDpiX()) / widget.logicalDpiX(),
        static_cast<double>(device->logicalDpiY()) / widget.logicalDpiY()};
}

// The path is not const because it is touched after drawing, which frees the form that the paint
// engine stored with it. An empty path has no element to touch.
void DrawKeptPath(QPainter& painter, QPainterPath& path)
{
    painter.drawPath(path);
    if (path.elementCount() > 0) {
        // Any change of the path drops the engine's form; this one moves no
        // point.
        const QPainterPath::Element first = path.elementAt(0);
        path.setElementPositionAt(0, first.x, first.y);
    }
}

// Cuts the clip down to the item and sets it as one plain device rectangle. A former clip of
// another shape counts by its bounding rectangle, and so does an item that is rotated.
void ClipToItemRect(QPainter& painter, const QRectF& itemRect)
{
    const QTransform kept = painter.worldTransform();
    // Must come before the clip is read: clipBoundingRect answers in the current logical
    // coordinates, which have to match those of the mapped rectangle.
    painter.resetTransform();
    QRectF clip = kept.mapRect(itemRect);
    if (painter.hasClipping()) {
        clip = clip.intersected(painter.clipBoundingRect());
    }
    painter.setClipRect(clip, Qt::ReplaceClip);
    painter.setWorldTransform(kept);
}

// Copies hints, pen, brush, font, background and layout direction. Transform, clip, opacity and
// composition mode are left as the target has them.
void CopyPainterState(const QPainter& from, QPainter& to)
{
    // setRenderHints changes just the hints it is given, so those missing in the source are
    // switched off explicitly.
    to.setRenderHints(~from.renderHints(), false);
    to.setRenderHints(from.renderHints(), true);
    to.setPen(from.pen());
    to.setBrush(from.brush());
    to.setFont(from.font());
    to.setBackground(from.background());
    to.setBackgroundMode(from.backgroundMode());
    to.setLayoutDirection(from.layoutDirection());
}

// True when the painter draws plainly onto a raster device, with its scale equal to the device
// pixel ratio and its offset a whole number of pixels.
bool MapsOntoDevicePixels(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device) {
        return false;
    }
    if (painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const double ratio = device->devicePixelRatioF();
    const QTransform deviceTransform = painter.deviceTransform();
    // The comparisons are exact, so any doubt gives false. With a ratio of 2, an offset of (10,
    // 4.5) fails for its half pixel, and a rotated, sheared or mirrored transform fails too.
    return deviceTransform.type() <= QTransform::TxScale && deviceTransform.m11() == ratio
        && deviceTransform.m22() == ratio && deviceTransform.dx() == std::floor(deviceTransform.dx())
        && deviceTransform.dy() == std::floor(deviceTransform.dy());
}

// The result is in coordinates after the world transform, so an item's rectangle must be mapped
// before it is compared. Without a clip the bounds are so wide that practically nothing falls
// outside.
QRectF GetPaintableBounds(const QPainter& painter)
{
    if (!painter.hasClipping()) {
        constexpr double Reach = 1e9;
        return {QPointF(-Reach, -Reach), QPointF(Reach, Reach)};
    }
    // One unit is added on each side so that rounding does not exclude something at the edge of
    // the clip.
    return painter.worldTransform().mapRect(painter.clipBoundingRect()).adjusted(-1.0, -1.0, 1.0, 1.0);
}

} // namespace hl::gui
