#include "gui/graphics/PixelChannels.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Black at each alpha laid over pixels of every channel value, four
// different values in each pixel: what shows through is each channel times
// the rest of the alpha as the raster engine rounds it, to the bit, no
// channel reaching into its neighbour.
TEST(PixelChannelsTest, WhatShowsThroughAColourIsAsTheRasterEngineBlends)
{
    QImage image(256, 1, QImage::Format_ARGB32_Premultiplied);
    const auto pixelOf = [](std::uint32_t value) {
        return qRgba(value ^ 0x5a, 255 - value, (value * 7) & 0xff, value);
    };
    for (int alpha = 1; alpha <= 255; ++alpha) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(0));
        for (std::uint32_t value = 0; value <= 255; ++value) {
            line[value] = pixelOf(value);
        }
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), QColor(0, 0, 0, alpha));
        }
        line = reinterpret_cast<QRgb*>(image.scanLine(0));
        for (std::uint32_t value = 0; value <= 255; ++value) {
            const QRgb through = hl::gui::MultiplyPixelChannels(pixelOf(value), 255 - static_cast<std::uint32_t>(alpha));
            const QRgb expected = through + (static_cast<QRgb>(alpha) << 24);
            ASSERT_EQ(line[value], expected) << "value " << value << " under alpha " << alpha;
        }
    }
}

// A full alpha keeps the pixel, none clears it.
TEST(PixelChannelsTest, FullAlphaKeepsThePixelAndNoneClearsIt)
{
    for (const QRgb pixel : {0xffffffffU, 0x80402010U, 0x01020304U, 0U}) {
        EXPECT_EQ(hl::gui::MultiplyPixelChannels(pixel, 255), pixel);
        EXPECT_EQ(hl::gui::MultiplyPixelChannels(pixel, 0), 0U);
    }
}

} // namespace
