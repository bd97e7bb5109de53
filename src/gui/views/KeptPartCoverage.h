#pragma once

#include <QRgb>

#include <cstdint>

namespace hl::gui {

// The premultiplied colour at a share of coverage out of 255, each channel
// rounded to the nearest, as the raster engine blends a solid colour at a
// pixel's coverage onto transparency; 255 gives the colour itself. A kept
// part in one opaque colour keeps its pixels' coverages alone.
inline QRgb KeptPartColourAt(QRgb colour, std::uint32_t coverage)
{
    std::uint32_t redBlue = (colour & 0xff00ff) * coverage;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t alphaGreen = ((colour >> 8) & 0xff00ff) * coverage;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

} // namespace hl::gui
