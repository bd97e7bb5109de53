/*
 * Keeps for each pixel of an area the highest place of an item that covers it, so that an earlier
 * item can ask whether later ones hide it. Reset has to set the area before Add has any effect,
 * and Covers answers for the items added so far.
 */
#include "gui/graphics/PixelCover.h"

#include <algorithm>
#include <cmath>

namespace hl::gui {

void PixelCover::Reset(const QRect& area)
{
    m_area = area.isValid() ? area : QRect();
    // -1 lies below every place from 0 up, so an untouched pixel counts as uncovered.
    m_last.assign(static_cast<std::size_t>(m_area.width()) * static_cast<std::size_t>(m_area.height()), -1);
    m_empty = true;
}

void PixelCover::Release()
{
    m_area = QRect();
    // Swapping with an empty vector gives the memory back, which clear would not.
    std::vector<std::int32_t>().swap(m_last);
    m_empty = true;
}

void PixelCover::Add(const QRect& pixels, int place)
{
    const QRect part = pixels & m_area;
    if (part.isEmpty()) {
        return;
    }
    m_empty = false;
    const int width = m_area.width();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::int32_t* row = m_last.data() + static_cast<std::size_t>(y - m_area.top()) * width;
        // QRect's right edge is its last pixel, hence the 1 added for the end.
        std::int32_t* const end = row + (part.right() + 1 - m_area.left());
        for (std::int32_t* pixel = row + (part.left() - m_area.left()); pixel != end; ++pixel) {
            *pixel = std::max(*pixel, place);
        }
    }
}

bool PixelCover::Covers(const QRect& pixels, int place) const
{
    if (m_empty || pixels.isEmpty() || !m_area.contains(pixels)) {
        return false;
    }
    const int width = m_area.width();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const std::int32_t* row = m_last.data() + static_cast<std::size_t>(y - m_area.top()) * width;
        const std::int32_t* from = row + (pixels.left() - m_area.left());
        const std::int32_t* to = row + (pixels.right() + 1 - m_area.left());
        // An item does not cover itself: a pixel last covered at place 3 is covered for place 2
        // but not for place 3.
        if (std::any_of(from, to, [place](std::int32_t last) { return last <= place; })) {
            return false;
        }
    }
    return true;
}

bool PixelCoverAbove::CoversAround(const QRectF& bounds) const
{
    // The limits keep the casts to int below in range, and the negated comparisons also turn away
    // a width or height that is NaN.
    if (!m_cover || !(bounds.width() >= 0.0) || !(bounds.height() >= 0.0) || std::abs(bounds.left()) > 1e8
        || std::abs(bounds.top()) > 1e8 || std::abs(bounds.right()) > 1e8 || std::abs(bounds.bottom()) > 1e8) {
        return false;
    }
    // Bounds from 2.3 to 5.0 ask for pixels 1 to 6.
    return Covers(QRect(QPoint(static_cast<int>(std::floor(bounds.left())) - 1,
                            static_cast<int>(std::floor(bounds.top())) - 1),
        QPoint(static_cast<int>(std::floor(bounds.right())) + 1, static_cast<int>(std::floor(bounds.bottom())) + 1)));
}

} // namespace hl::gui
