#include "gui/graphics/PixelCover.h"

#include <algorithm>

namespace hl::gui {

void PixelCover::Reset(const QRect& area)
{
    m_area = area.isValid() ? area : QRect();
    m_covered.assign(static_cast<std::size_t>(m_area.width()) * static_cast<std::size_t>(m_area.height()), 0);
    m_empty = true;
}

void PixelCover::Add(const QRect& pixels)
{
    const QRect part = pixels & m_area;
    if (part.isEmpty()) {
        return;
    }
    m_empty = false;
    const int width = m_area.width();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::uint8_t* row = m_covered.data() + static_cast<std::size_t>(y - m_area.top()) * width;
        std::fill(row + (part.left() - m_area.left()), row + (part.right() + 1 - m_area.left()), std::uint8_t(1));
    }
}

bool PixelCover::Covers(const QRect& pixels) const
{
    if (m_empty || pixels.isEmpty() || !m_area.contains(pixels)) {
        return false;
    }
    const int width = m_area.width();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const std::uint8_t* row = m_covered.data() + static_cast<std::size_t>(y - m_area.top()) * width;
        const std::uint8_t* from = row + (pixels.left() - m_area.left());
        const std::uint8_t* to = row + (pixels.right() + 1 - m_area.left());
        if (std::find(from, to, std::uint8_t(0)) != to) {
            return false;
        }
    }
    return true;
}

} // namespace hl::gui
