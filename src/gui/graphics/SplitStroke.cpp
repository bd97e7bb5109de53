/*
 * Strokes a path as separate simple pieces instead of one antialiased outline. MakeSplitStroke
 * sorts the path's segments into boxes for runs along an axis, lines for slanted runs, stroked
 * outlines for bends, and discs for round ends and corners. PaintSplitStroke then fills those
 * pieces, which overlap at their seams, so the result is right only for an opaque pen and a
 * painter that CanPaintSplitStroke accepts. Boxes go through FillCoveredRect, which works out each
 * edge pixel's share itself and writes straight into the image where FindDirectPixels finds one it
 * can use.
 */
#include "gui/graphics/SplitStroke.h"

#include "gui/graphics/PainterImagePixels.h"
#include "gui/graphics/PixelChannels.h"
#include "gui/graphics/PixelCover.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPaintDevice>
#include <QPen>
#include <QImage>
#include <QRect>
#include <QRgba64>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hl::gui {

namespace {

// Straight runs shorter than this stay in the bends around them, so that a
// bend's reach into its neighbours never passes their far end.
constexpr double MIN_RUN_PIXELS = 4.0;
// How far a bend reaches into the runs beside it, to close the seam.
constexpr double BEND_REACH_PIXELS = 1.0;

// How far, in pixels, a run may lie off an axis and still be taken along
// it: routes meant along the axes come with ends a rounding apart, which
// made a few of their legs slanted lines, stroked antialiased over hundreds
// of rows, beside legs alike filled as boxes.
constexpr double AXIS_TOLERANCE_PIXELS = 1e-9;

// Finer than the raster engine flattens curves when it strokes them.
constexpr double BEND_CURVE_THRESHOLD = 0.1;

// Pixels [first, last) along one axis, each covered by that share.
struct Band {
    // As last is excluded, last - first is the number of pixels.
    int first = 0;
    int last = 0;
    double coverage = 0.0;
};

// Splits [low, high) into the partly covered pixel at each end and the
// wholly covered ones between.
int MakeBands(double low, double high, Band* bands)
{
    // From 2.25 to 5.5, first is 2 and last is 6, which gives pixel 2 at 0.75, pixels 3 and 4 at
    // 1.0 and pixel 5 at 0.5. The caller's array needs room for three bands.
    const int first = static_cast<int>(std::floor(low));
    const int last = static_cast<int>(std::ceil(high));
    // Both ends lie in the same pixel, so its share is the plain length: 2.25 to 2.75 covers half
    // of pixel 2. Treating the ends apart would count that pixel twice.
    if (last - first <= 1) {
        bands[0] = {first, first + 1, high - low};
        return 1;
    }
    int count = 0;
    bands[count++] = {first, first + 1, first + 1 - low};
    if (last - first > 2) {
        bands[count++] = {first + 1, last - 1, 1.0};
    }
    // An end on a whole number yields a share of exactly 1.0 here, as does a whole start above;
    // GetCoveredRectInterior relies on that.
    bands[count++] = {last - 1, last, high - (last - 1)};
    return count;
}

// For a line the two control points just repeat its start and end; only curves use them.
struct Segment {
    bool curve = false;
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
};

QPointF UnitDirection(const QLineF& line)
{
    const double length = line.length();
    // A line without length has no direction and gives a zero vector rather than a division by
    // zero.
    return length > 0.0 ? (line.p2() - line.p1()) / length : QPointF();
}

// Splits a single open subpath into its segments; none for anything else.
std::optional<std::vector<Segment>> ReadSegments(const QPainterPath& path)
{
    std::vector<Segment> segments;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            // A move before the first segment only sets the start; one after it would begin a
            // second subpath, which the single pair of end discs could not close.
            if (!segments.empty()) {
                return std::nullopt;
            }
            current = point;
            break;
        case QPainterPath::LineToElement:
            segments.push_back({false, current, current, point, point});
            current = point;
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= path.elementCount()) {
                return std::nullopt;
            }
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            const QPointF endPoint(end.x, end.y);
            segments.push_back({true, current, point, QPointF(second.x, second.y), endPoint});
            current = endPoint;
            // A curve takes three elements, its first control point here and two data elements
            // after it, so the loop must step over those two.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            return std::nullopt;
        }
    }
    if (segments.empty()) {
        return std::nullopt;
    }
    return segments;
}

} // namespace

// Takes the pen as it is, so the caller tests it with CanSplitStrokePen. With a width of 4, the
// path (0,0) to (20,0) to (20,10) gives the boxes (0,-2) to (20,2) and (18,0) to (22,10), and
// discs at the start, the corner and the end.
std::optional<SplitStroke> MakeSplitStroke(const QPainterPath& path, const QPen& pen)
{
    const std::optional<std::vector<Segment>> segments = ReadSegments(path);
    if (!segments) {
        return std::nullopt;
    }
    const double halfWidth = pen.widthF() / 2.0;
    SplitStroke pieces;
    pieces.discs.push_back(segments->front().start);
    QPainterPathStroker stroker(pen);
    // Bends stop flat inside the neighbouring runs; the path's own round ends come from the first
    // and last disc.
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setCurveThreshold(BEND_CURVE_THRESHOLD);
    QPainterPath bend;
    bool inBend = false;
    // The run just before, while no bend came after it.
    std::optional<QLineF> lastRun;
    for (const Segment& segment : *segments) {
        const QLineF chord(segment.start, segment.end);
        if (!segment.curve && chord.length() >= MIN_RUN_PIXELS) {
            const QPointF direction = UnitDirection(chord);
            if (inBend) {
                // The bend runs on one pixel into this run, so that the two overlap and no gap
                // shows between their antialiased edges.
                bend.lineTo(segment.start + BEND_REACH_PIXELS * direction);
                pieces.bends.push_back(stroker.createStroke(bend));
                // Pushed together with the bend, as both lists share one index. The control points
                // enclose the curves, and the extra pixel allows for antialiased edges.
                pieces.bendBounds.push_back(pieces.bends.back().controlPointRect().adjusted(-1.0, -1.0, 1.0, 1.0));
                inBend = false;
            } else if (lastRun && QPointF::dotProduct(UnitDirection(*lastRun), direction) < 1.0 - 1e-9) {
                pieces.discs.push_back(segment.start);
            }
            // The box takes its height from the first point alone, which the tolerance makes
            // harmless: the ends differ by no more than a billionth of a pixel.
            if (std::abs(chord.dy()) <= AXIS_TOLERANCE_PIXELS) {
                pieces.boxes.emplace_back(QPointF(std::min(chord.x1(), chord.x2()), chord.y1() - halfWidth),
                    QPointF(std::max(chord.x1(), chord.x2()), chord.y1() + halfWidth));
            } else if (std::abs(chord.dx()) <= AXIS_TOLERANCE_PIXELS) {
                pieces.boxes.emplace_back(QPointF(chord.x1() - halfWidth, std::min(chord.y1(), chord.y2())),
                    QPointF(chord.x1() + halfWidth, std::max(chord.y1(), chord.y2())));
            } else {
                pieces.lines.push_back(chord);
            }
            lastRun = chord;
            continue;
        }
        if (!inBend) {
            inBend = true;
            bend = QPainterPath();
            if (lastRun) {
                // Starts one pixel back inside the run before, the counterpart of the reach at the
                // bend's other end. Without such a run the bend starts at the path's start, under
                // the first disc.
                bend.moveTo(segment.start - BEND_REACH_PIXELS * UnitDirection(*lastRun));
                bend.lineTo(segment.start);
            } else {
                bend.moveTo(segment.start);
            }
            // From here on the bend joins the runs on either side of it, so the next run must not
            // be compared with the one before the bend.
            lastRun.reset();
        }
        if (segment.curve) {
            bend.cubicTo(segment.control1, segment.control2, segment.end);
        } else {
            bend.lineTo(segment.end);
        }
    }
    // A path that ends in a bend has no following run to close it, so the last outline is made
    // here.
    if (inBend) {
        pieces.bends.push_back(stroker.createStroke(bend));
        pieces.bendBounds.push_back(pieces.bends.back().controlPointRect().adjusted(-1.0, -1.0, 1.0, 1.0));
    }
    pieces.discs.push_back(segments->back().end);
    return pieces;
}

// The limits in MakeSplitStroke count as pixels only while the transform is a whole pixel offset.
// Opacity must be full because the pieces overlap and a translucent seam would be painted twice.
// The engine is null while the painter is not active.
bool CanPaintSplitStroke(const QPainter& painter, const QPen& pen)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.opacity() >= 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && IsWholePixelOffset(painter.deviceTransform()) && painter.testRenderHint(QPainter::Antialiasing)
        && CanSplitStrokePen(pen);
}

bool CanSplitStrokePen(const QPen& pen)
{
    // The discs stand for round caps and round joins only, and the boxes for an unbroken line of
    // one colour. Full alpha keeps the overlaps from showing.
    return pen.style() == Qt::SolidLine && !pen.isCosmetic() && pen.widthF() > 1.0 && pen.capStyle() == Qt::RoundCap
        && pen.joinStyle() == Qt::RoundJoin && pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
}

QPainterPath MakeDetachedCopy(const QPainterPath& path)
{
    QPainterPath copy(path);
    if (!copy.isEmpty()) {
        // A change detaches the copy; these two leave it as it was.
        const Qt::FillRule rule = copy.fillRule();
        // The first call must set the rule the path does not have, since setting the same one
        // again would change nothing and leave the data shared.
        copy.setFillRule(rule == Qt::OddEvenFill ? Qt::WindingFill : Qt::OddEvenFill);
        copy.setFillRule(rule);
    }
    return copy;
}

// Expects a painter that passes CanPaintSplitStroke and the pen the pieces were made with. It
// leaves the painter's pen and brush changed, so a caller that needs its own must restore them.
void PaintSplitStroke(QPainter& painter, const SplitStroke& pieces, const QPen& pen, const QRectF& visible,
    const PixelCoverAbove* cover, bool copies)
{
    const QColor color = pen.color();
    // Without a cover nothing counts as hidden, and only the visible area decides.
    const auto hidden = [cover](const QRectF& bounds) { return cover && cover->CoversAround(bounds); };
    std::optional<DirectPixels> pixels;
    bool pixelsSought = false;
    for (const QRectF& box : pieces.boxes) {
        if (box.intersects(visible) && !hidden(box)) {
            // The image is looked up once, at the first box that gets painted. The flag is
            // separate from the result because finding none is also an answer that must not be
            // sought again.
            if (!pixelsSought) {
                pixels = FindDirectPixels(painter);
                pixelsSought = true;
            }
            FillCoveredRect(painter, box, color, pixels ? &*pixels : nullptr);
        }
    }
    if (!pieces.lines.empty()) {
        QPen flat(pen);
        flat.setCapStyle(Qt::FlatCap);
        painter.setPen(flat);
        painter.setBrush(Qt::NoBrush);
        painter.drawLines(pieces.lines.data(), static_cast<int>(pieces.lines.size()));
    }
    for (std::size_t index = 0; index < pieces.bends.size(); ++index) {
        // A bend without stored bounds cannot be tested, so it is painted.
        if (index >= pieces.bendBounds.size()
            || (pieces.bendBounds[index].intersects(visible) && !hidden(pieces.bendBounds[index]))) {
            if (copies) {
                painter.fillPath(MakeDetachedCopy(pieces.bends[index]), color);
            } else {
                painter.fillPath(pieces.bends[index], color);
            }
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double radius = pen.widthF() / 2.0;
    // The disc's radius plus a pixel for its antialiased edge: with a width of 6 the test square
    // reaches 4 to each side.
    const QPointF reach(radius + 1.0, radius + 1.0);
    for (const QPointF& disc : pieces.discs) {
        if (QRectF(disc - reach, disc + reach).intersects(visible) && !hidden(QRectF(disc - reach, disc + reach))) {
            painter.drawEllipse(disc, radius, radius);
        }
    }
}

namespace {

// Pixels well off the device take no paint; the cut also keeps the pixel
// numbers in range. Offset by the device transform the device's pixels are
// elsewhere; the cut then only keeps the numbers in range.
QRectF CutToDevice(const QRectF& rectangle, const QPaintDevice* device, bool deviceUntransformed)
{
    // About 16.7 million pixels each way, well inside the range of int. Converting a larger double
    // to int in MakeBands would be undefined.
    constexpr double Reach = 1 << 24;
    return device && deviceUntransformed
        ? rectangle.intersected(QRectF(-2.0, -2.0, device->width() + 4.0, device->height() + 4.0))
        : rectangle.intersected(QRectF(QPointF(-Reach, -Reach), QPointF(Reach, Reach)));
}

} // namespace

// Returns the pixels the rectangle covers wholly, in the device's own pixel numbers, or an empty
// rectangle if there are none. From (2.25,1) to (6.5,4), columns 3 to 5 and rows 1 to 3 remain.
QRect GetCoveredRectInterior(const QRectF& rectangle, const QPaintDevice& device)
{
    const QRectF area = CutToDevice(rectangle, &device, true);
    if (area.isEmpty()) {
        return {};
    }
    Band columns[3];
    Band rows[3];
    const int columnCount = MakeBands(area.left(), area.right(), columns);
    const int rowCount = MakeBands(area.top(), area.bottom(), rows);
    // The wholly covered pixels lie together between the partly covered
    // ones at the ends.
    const auto whole = [](const Band* bands, int count, int& first, int& last) {
        bool found = false;
        for (int index = 0; index < count; ++index) {
            // The exact comparison holds because shares at whole edges come out as exactly 1.0.
            // From 2 to 5 all three bands are whole, so the loop joins them into one range.
            if (bands[index].coverage == 1.0) {
                first = found ? first : bands[index].first;
                last = bands[index].last;
                found = true;
            }
        }
        return found && last > first;
    };
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (!whole(columns, columnCount, left, right) || !whole(rows, rowCount, top, bottom)) {
        return {};
    }
    // The ranges exclude their last pixel but QRect includes its bottom right corner, hence the
    // two subtractions.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

namespace {

// What QPainter::fillRect does with a solid colour on such pixels: the
// colour premultiplied at 16 bits and brought to 8, written where opaque,
// else laid over each pixel.
void FillDirect(const DirectPixels& pixels, const QRect& rect, const QColor& color)
{
    // The clip is applied after the move to image pixels, and it is what keeps the writes below
    // inside the image's rows.
    const QRect area = rect.translated(pixels.offset) & pixels.clip;
    if (area.isEmpty()) {
        return;
    }
    const QRgba64 premultiplied = qPremultiply(color.rgba64());
    if (premultiplied.isTransparent()) {
        return;
    }
    const quint32 value = premultiplied.toArgb32();
    const quint32 rest = 255 - qAlpha(value);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The row offset is in bytes and computed in a wide type, so tall images do not overflow
        // it; the column is added after the cast, in whole pixels.
        auto* line = reinterpret_cast<quint32*>(pixels.bits + qsizetype(y) * pixels.bytesPerLine) + area.left();
        if (rest == 0) {
            std::fill_n(line, area.width(), value);
            continue;
        }
        for (int x = 0; x < area.width(); ++x) {
            // Premultiplied channels are at most the alpha, and the old pixel is scaled by the
            // remainder, so the sum stays within each byte. An alpha of 64 leaves 191 parts in 255
            // of the old pixel.
            line[x] = value + MultiplyPixelChannels(line[x], rest);
        }
    }
}

} // namespace

std::optional<DirectPixels> FindDirectPixels(const QPainter& painter)
{
    const std::optional<PainterImagePixels> image = FindPainterImagePixels(painter);
    // FillDirect lays premultiplied 32-bit values over the old ones, which matches only this mode
    // and these two formats. For others the caller falls back to the painter.
    if (!image || image->mode != QPainter::CompositionMode_SourceOver
        || (image->format != QImage::Format_ARGB32_Premultiplied && image->format != QImage::Format_RGB32)) {
        return std::nullopt;
    }
    DirectPixels pixels;
    pixels.bits = image->bits;
    pixels.bytesPerLine = image->bytesPerLine;
    pixels.offset = image->offset;
    pixels.clip = image->clip;
    return pixels;
}

// Any direct pixels handed in must belong to this same painter; with null the painter does the
// filling. The antialiasing hint is back as it was on return.
void FillCoveredRect(QPainter& painter, const QRectF& rectangle, const QColor& color, const DirectPixels* pixels)
{
    const QRectF area =
        CutToDevice(rectangle, painter.device(), painter.deviceTransform().type() == QTransform::TxNone);
    if (area.isEmpty()) {
        return;
    }
    Band columns[3];
    Band rows[3];
    const int columnCount = MakeBands(area.left(), area.right(), columns);
    const int rowCount = MakeBands(area.top(), area.bottom(), rows);
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    // The cells are whole pixels whose alpha already carries the edge shares, so the painter must
    // not smooth them as well.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int column = 0; column < columnCount; ++column) {
        for (int row = 0; row < rowCount; ++row) {
            // Shares multiply where a column and a row cross: a corner covered 0.75 across and 0.5
            // down gets 0.375 of the colour's alpha. The cells, nine at most, do not overlap, so
            // no pixel is blended twice.
            const double alpha = color.alphaF() * columns[column].coverage * rows[row].coverage;
            // Such a share would round to an alpha of 0 in 8 bits.
            if (alpha * 255.0 < 0.5) {
                continue;
            }
            QColor share(color);
            share.setAlphaF(alpha);
            const QRect cell(columns[column].first, rows[row].first, columns[column].last - columns[column].first,
                rows[row].last - rows[row].first);
            if (pixels) {
                FillDirect(*pixels, cell, share);
            } else {
                painter.fillRect(cell, share);
            }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace hl::gui
