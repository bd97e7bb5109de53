#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPen;

namespace hl::gui {

class PixelCoverAbove;

// A path stroked with a wide round-capped, round-joined pen, cut into pieces
// the raster engine paints quickly. Its antialiased fills cost a lot for
// every scanline they touch, and the arrows this is for run hundreds of
// pixels up and down; so the straight runs along the axes become boxes
// filled pixel by pixel without antialiasing, each edge pixel in the colour
// at its share of coverage, which is what antialiasing gives them. Other
// straight runs stay flat-capped lines. The bends between runs are stroked
// once, reaching a pixel into the runs on either side, and filled as
// outlines; discs make the round ends and the corners between two
// runs. The pieces look the same to within antialiasing. Where they overlap
// they blend twice, so they are for opaque pens only.
struct SplitStroke {
    std::vector<QRectF> boxes;
    std::vector<QLineF> lines;
    std::vector<QPainterPath> bends;
    // Those of the bends, with their antialiased fringe.
    std::vector<QRectF> bendBounds;
    std::vector<QPointF> discs;
};

// In the coordinates the path is painted in, for that pen; none for a path
// without a segment or of more than one subpath.
std::optional<SplitStroke> MakeSplitStroke(const QPainterPath& path, const QPen& pen);

// Whether the pieces, painted with that pen on the painter as it is now,
// look like the path stroked whole: a raster engine, an opaque solid pen of
// more than a pixel with round caps and joins, full opacity and plain
// blending, no transform left on the painter or its device but a
// whole-pixel offset (pixels are device pixels).
bool CanPaintSplitStroke(const QPainter& painter, const QPen& pen);
// What of that the pen alone decides.
bool CanSplitStrokePen(const QPen& pen);

// A copy of the path with data of its own: painting it leaves the path as
// it was, and threads may paint copies of one path at once.
QPainterPath MakeDetachedCopy(const QPainterPath& path);

// Paints the pieces made for the pen; leaves the painter's pen and brush
// changed. Pieces wholly outside visible, such as the painter's clip, are
// left out: they would paint nothing.
// Pieces that items painted later cover wholly, where a cover is given,
// are left out too. With copies, the bends are filled through copies of
// their own, which leaves the pieces as they were (a fill writes its
// conversion into the path): for paints of them on several threads at once.
void PaintSplitStroke(QPainter& painter, const SplitStroke& pieces, const QPen& pen,
    const QRectF& visible = QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)), const PixelCoverAbove* cover = nullptr,
    bool copies = false);

// The pixels of the image a painter paints on, where it fills a rectangle
// of whole pixels in a solid colour as plainly as writing them: a raster
// engine on a 32-bit premultiplied or opaque image, moved by whole pixels,
// at full opacity with plain blending, clipped to one rectangle at most.
struct DirectPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    // Of the painter's coordinates on the image.
    QPoint offset;
    // What the painter may paint, in the image's pixels.
    QRect clip;
};
// Found once for many fills, while the painter's transform, clip, opacity
// and blending stay; none where the painter does not paint so.
std::optional<DirectPixels> FindDirectPixels(const QPainter& painter);

// Fills an axis-parallel rectangle as antialiasing would, with pixel-aligned
// fills: each pixel in the colour at the share of it the rectangle covers.
// The painter's antialiasing is off while it fills. Through pixels, where
// given for the painter as it is, the pixels are written as the painter's
// fills write them, without its costs for every row of a tall, narrow run.
void FillCoveredRect(
    QPainter& painter, const QRectF& rectangle, const QColor& color, const DirectPixels* pixels = nullptr);
// The pixels FillCoveredRect paints wholly, in the colour itself, where
// they lie on the device (moved by whole pixels at most) or two pixels
// around it; empty where it paints none so.
QRect GetCoveredRectInterior(const QRectF& rectangle, const QPaintDevice& device);

} // namespace hl::gui
