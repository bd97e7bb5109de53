#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <utility>

class QPainter;
class QPen;

namespace hl::gui {

// Keeps what one item paints in widget pixels as a small image and blits
// it while nothing the painting depends on changes, so a view of thousands
// of drawings does not rasterize every outline and text again each frame.
//
// The image is made on the second paint of the same content only: zooming
// and scrolling, which change every item on every frame, paint straight
// and pay for no images they would throw away. The image keeps the item's
// fractional position, so a blit covers the very pixels a straight paint
// would. Straight painting is kept for what an image cannot match: other
// paint engines (printing, vector output), a transform beyond a whole-pixel
// offset, opacity below one (parts would blend as one layer), other
// composition modes, brushes with a pattern and large items.
class ItemPaintCache {
public:
    ItemPaintCache() = default;
    ~ItemPaintCache();
    ItemPaintCache(const ItemPaintCache&) = delete;
    ItemPaintCache& operator=(const ItemPaintCache&) = delete;

    // Paints draw(painter) or its image. The painter's world transform is
    // the identity (widget pixels); bounds hold all that draw paints and
    // version changes whenever what it paints changes. draw takes the
    // painter's pen, brush, font and render hints as they are on entry;
    // allowed false paints straight.
    template <typename Draw>
    void Paint(QPainter& painter, const QRectF& bounds, std::uint64_t version, bool allowed, Draw&& draw)
    {
        switch (Prepare(painter, bounds, version, allowed)) {
        case Use::Image:
            Blit(painter);
            return;
        case Use::Make: {
            QPainter* imagePainter = BeginImage(painter);
            draw(*imagePainter);
            EndImage();
            Blit(painter);
            return;
        }
        case Use::Straight:
            break;
        }
        std::forward<Draw>(draw)(painter);
    }

    // Blits the image when it is still that of bounds and version and
    // returns whether it did. The painter may have any world transform and
    // is left as it was: no state is saved for an item that only blits.
    bool BlitKept(QPainter& painter, const QRectF& bounds, std::uint64_t version) const;

    // Drops the image; the next paints make it again.
    void Clear();

    // The bounds of what a pen paints along geometry in widget pixels,
    // with the antialiased fringe.
    static QRectF PadForPen(const QRectF& geometry, const QPen& pen);
    // Whether a painter can take an image for its straight painting.
    static bool CanTake(const QPainter& painter);
    // Bytes held by the images of all items.
    static std::size_t GetTotalBytes();
    // Paints of new content by all items, painted straight, after each of
    // which the next paint of the same makes the item's image, which may
    // round a pixel the other way.
    static std::uint64_t CountFirstPaints();

private:
    enum class Use { Straight, Make, Image };

    // The checks of CanTake but for the world transform.
    static bool CanTakeOnDevice(const QPainter& painter);
    Use Prepare(const QPainter& painter, const QRectF& bounds, std::uint64_t version, bool allowed);
    QPainter* BeginImage(const QPainter& painter);
    void EndImage();
    void Blit(QPainter& painter) const;
    void SetImage(QImage image);

    QImage m_image;
    // The widget pixel of the image's top left corner.
    QPoint m_origin;
    QRectF m_bounds;
    std::uint64_t m_version = 0;
};

} // namespace hl::gui
