#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace hl::gui {

// The pixels of an area that items painted later in a frame paint opaque
// over whatever lies below: what an earlier item paints wholly under them
// it may leave out, the frame looks the same.
class PixelCover {
public:
    // Nothing covered, over the area.
    void Reset(const QRect& area);
    void Add(const QRect& pixels);
    bool IsEmpty() const { return m_empty; }
    // Whether every pixel of the rectangle is covered; none outside the
    // area is.
    bool Covers(const QRect& pixels) const;

private:
    QRect m_area;
    std::vector<std::uint8_t> m_covered;
    bool m_empty = true;
};

} // namespace hl::gui
