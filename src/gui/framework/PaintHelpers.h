#pragma once

// Paths, texts, hatch patterns, image quads and rectangle operations of the
// graphical views. The painter's state is restored before they return.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QFont;
class QPainter;
class QWidget;

namespace hl::gui {

class TextBoundsMemo;

// Through orthogonal corners rounded with the radius (at most half the
// shorter leg). Throws std::invalid_argument for a corner between legs that
// are not horizontal or vertical.
// The logical resolution of the painter's device; empty without a device.
QSize GetLogicalDpi(const QPainter& painter);

// The side of the square DrawText lays a text out in: in effect unlimited.
inline constexpr int DrawTextSquareSize = 32767;

QPainterPath MakeRoundedPath(const std::vector<QPointF>& points, double radius);
// Throws as MakeRoundedPath would for the points, without making the path.
void ValidateRoundedPath(const std::vector<QPointF>& points);
// A triangle with its tip on the last point, pointing along the last
// direction; empty when the points have none.
QPainterPath MakeArrowPath(const std::vector<QPointF>& points, double size);
// The corners of that head, the first again at the end; none where it has none.
QPolygonF MakeArrowPolygon(const std::vector<QPointF>& points, double size);
// The fraction of the path's length at the path point nearest the point.
double ClosestPathPercentage(const QPainterPath& path, const QPointF& point);
// Fills with the painter's brush; diagonal hatches become lines 5 line widths
// apart on one device grid, so neighbouring shapes line up.
void FillPathWithPattern(QPainter& painter, const QPainterPath& path, double lineWidth);
// Draws the path with the painter's pen and brush. The paint engine keeps
// its own form of every path it draws with the path, some 3 KB however few
// its points, for as long as the path lives; a path kept by an item for its
// repaints lets go of it here, as ten thousand drawn items held tens of
// megabytes so. A path shared with other copies is detached from them.
void DrawKeptPath(QPainter& painter, QPainterPath& path);
// Replaces the clip by the item rectangle (in the painter's current
// coordinates) mapped to the device, within the clip there was.
void ClipToItemRect(QPainter& painter, const QRectF& itemRect);
// The image's corners on the quad's four points, in order.
void DrawQuadImage(QPainter& painter, const QPolygonF& quad, const QImage& image);
// The alignment says which part of the text sits on the point; without a
// vertical flag the text's lower edge does.
void DrawText(QPainter& painter, const QPointF& point, int flags, const QString& text,
    QRectF* boundingRect = nullptr);
void DrawText(QPainter& painter, double x, double y, int flags, const QString& text, QRectF* boundingRect = nullptr);
// In a framed box, scaled down, wrapped or turned to fit the area.
// textBounds, where the caller keeps it, is GetTextBoundingRect of the text
// in the painter's font with Qt::AlignCenter; fits, where given, keeps the
// other bounds measured for the fit. Measuring costs more than most fits.
void DrawFittedText(QPainter& painter, const QRectF& area, const QString& text, const QColor& frame,
    const QColor& fill, const QRect* textBounds = nullptr, TextBoundsMemo* fits = nullptr);
// How DrawFittedText fits a text into an area, decided once from measures
// of the text: where it paints on a worker thread the measures are taken
// beforehand on the gui thread, and the paint only reads them.
struct FittedText {
    // Where the text is laid out, after the turn: turned, the painter is
    // moved to origin and turned a quarter anticlockwise first.
    QRectF area;
    QPointF origin;
    bool turned = false;
    double pointSize = 0.0;
    int flags = 0;
    QSizeF box;
};
// None where DrawFittedText paints nothing; as it measures.
std::optional<FittedText> FitText(const QFont& font, const QRectF& area, const QString& text,
    const QRect* textBounds = nullptr, TextBoundsMemo* fits = nullptr);
// As DrawFittedText paints the fitted text, in the painter's font scaled
// to the fit's size.
void DrawFittedText(
    QPainter& painter, const FittedText& fitted, const QString& text, const QColor& frame, const QColor& fill);
void DrawFittedText(
    QPainter& painter, const QPolygonF& area, const QString& text, const QColor& frame, const QColor& fill);
// In a framed box centred on the point, at the painter's font size.
void DrawTextAt(QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill);
// The area DrawTextAt fits its text into.
QRectF MakeTextAtArea(const QPointF& point);
// The framed box of that size centred in the area, as the fitted texts draw
// it under their text; false, drawing nothing, for an invalid box. Leaves
// the painter clipped to the area, antialiased, its pen and brush as they
// were.
bool DrawTextBox(QPainter& painter, const QRectF& area, const QSizeF& box, const QColor& frame, const QColor& fill);
// -1 for an unlimited width or height; grown by 2 on every side.
QRect GetTextBoundingRect(const QString& text, const QFont& font, int flags, int width = -1, int height = -1);
// Where the segment crosses the rectangle's edges, nearest its start first.
std::vector<QPointF> IntersectLineRect(const QLineF& segment, const QRectF& rectangle);
QRectF FitRectInto(const QRectF& rectangle, const QRectF& bounds, bool keepAspect);
QRectF ExpandToAspectRatio(const QRectF& rectangle, double width, double height);
QRectF ResizeToAspectRatio(const QRectF& rectangle, double width, double height);
QRectF ExtendRect(const QRectF& rectangle, const QPointF& point);
// The painter device's logical DPI over the widget's, per axis.
std::pair<double, double> GetDeviceScale(const QWidget& widget, const QPainter& painter);
// Gives a painter begun on an image the render hints, pen, brush, font,
// background and layout direction of the painter it paints for.
void CopyPainterState(const QPainter& from, QPainter& to);
// Whether the raster painter maps straight onto device pixels, at the
// device's pixel ratio, a whole-pixel offset, full opacity and plain
// blending: a picture made there and drawn back at that offset paints the
// same.
bool MapsOntoDevicePixels(const QPainter& painter);
// The part of the painter's coordinates without its world transform (those
// after resetTransform) that its clip leaves visible, a pixel wider on every
// side, or the whole plane without a clip: what lies outside paints nothing.
QRectF GetPaintableBounds(const QPainter& painter);

} // namespace hl::gui
