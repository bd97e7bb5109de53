#pragma once

#include <QRect>
#include <QRectF>

#include <cstdint>
#include <vector>

namespace hl::gui {

// The pixels of an area that items of a frame paint opaque over whatever
// lies below, each with the place in the frame's order of the last item
// that covers it: what an earlier item paints wholly under them it may
// leave out, the frame looks the same.
class PixelCover {
public:
    // Nothing covered, over the area.
    void Reset(const QRect& area);
    // Nothing covered, over no area, holding no memory.
    void Release();
    // The item at that place covers the pixels.
    void Add(const QRect& pixels, int place);
    bool IsEmpty() const { return m_empty; }
    // Whether items after the place cover every pixel of the rectangle;
    // none outside the area is covered.
    bool Covers(const QRect& pixels, int place) const;

private:
    QRect m_area;
    std::vector<std::int32_t> m_last;
    bool m_empty = true;
};

// What the items painted after one item cover, for that item.
class PixelCoverAbove {
public:
    PixelCoverAbove() = default;
    PixelCoverAbove(const PixelCover& cover, int place)
        : m_cover(&cover)
        , m_place(place)
    {
    }

    explicit operator bool() const { return m_cover != nullptr; }
    bool Covers(const QRect& pixels) const { return m_cover && m_cover->Covers(pixels, m_place); }
    // The pixels a paint within those bounds in device pixels may touch,
    // with a pixel to spare, covered.
    bool CoversAround(const QRectF& bounds) const;

private:
    const PixelCover* m_cover = nullptr;
    int m_place = 0;
};

} // namespace hl::gui
