#pragma once

#include <QRgb>

#include <cstdint>

namespace hl::gui {

// Each channel of a premultiplied pixel times alpha / 255, rounded to the
// nearest as the raster engine's blending rounds it: a solid colour at a
// share of coverage, or what shows through a colour laid over the pixel.
inline QRgb MultiplyPixelChannels(QRgb pixel, std::uint32_t alpha)
{
    std::uint64_t t = ((std::uint64_t(pixel) | (std::uint64_t(pixel) << 24)) & 0x00ff00ff00ff00ffULL) * alpha;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return static_cast<QRgb>(t) | static_cast<QRgb>(t >> 24);
}

} // namespace hl::gui
