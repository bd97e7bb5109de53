#pragma once

#include "gui/graphics/PixelChannels.h"

#include <QRgb>

#include <cstdint>

namespace hl::gui {

// The premultiplied colour at a share of coverage out of 255, each channel
// rounded to the nearest, as the raster engine blends a solid colour at a
// pixel's coverage onto transparency; 255 gives the colour itself. A kept
// part in one opaque colour keeps its pixels' coverages alone.
inline QRgb KeptPartColourAt(QRgb colour, std::uint32_t coverage)
{
    return MultiplyPixelChannels(colour, coverage);
}

} // namespace hl::gui
