// Rows packed as runs, or kept as pixels where runs would take more room,
// read back as they were, and a single pixel changed anywhere tells.

#include "gui/graphics/PackedImageRows.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using hl::gui::PackedImageRows;

// Gives every picture the same 37 by 11 white ground, so that the pixel positions probed further
// down exist in each of them.
QImage Picture(const std::function<void(QImage&)>& paint)
{
    QImage image(37, 11, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    paint(image);
    return image;
}

// The pictures range from one colour throughout, which suits runs, to neighbours that all differ,
// which does not. The last one mixes both kinds of row in a single image.
const struct {
    const char* what;
    std::function<void(QImage&)> paint;
} Pictures[] = {
    {"flat", [](QImage&) {}},
    {"bands and a line",
        [](QImage& image) {
            QPainter painter(&image);
            painter.fillRect(QRect(0, 2, 37, 3), QColor(220, 230, 250));
            // The half-transparent line is blended over white and band, so it breaks the runs of
            // every row at x = 11 while the pixels stay opaque.
            painter.fillRect(QRect(11, 0, 1, 11), QColor(10, 10, 10, 128));
        }},
    {"every pixel its own",
        [](QImage& image) {
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Red reaches 36 * 7 = 252 and green 10 * 13 = 130, so neither wraps and no
                    // two neighbours in a row are alike.
                    image.setPixel(x, y, qRgb(x * 7, y * 13, (x * y) % 256));
                }
            }
        }},
    {"half noisy, half flat",
        [](QImage& image) {
            // Only even rows are written; odd ones stay white.
            for (int y = 0; y < image.height(); y += 2) {
                for (int x = 0; x < image.width(); ++x) {
                    image.setPixel(x, y, qRgb(x * 7, 0, x % 3));
                }
            }
        }},
};

TEST(PackedImageRowsTest, RowsReadBackAsTheyWere)
{
    for (const auto& entry : Pictures) {
        const QImage image = Picture(entry.paint);
        const PackedImageRows packed(image);
        ASSERT_EQ(packed.GetSize(), image.size()) << entry.what;
        EXPECT_EQ(packed.GetFormat(), image.format()) << entry.what;
        // ReadRow gets a bare pointer, so the buffer must hold a full row, one 32-bit value per
        // pixel.
        std::vector<std::uint32_t> row(static_cast<std::size_t>(image.width()));
        for (int y = 0; y < image.height(); ++y) {
            packed.ReadRow(y, row.data());
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            EXPECT_EQ(row, std::vector<std::uint32_t>(pixels, pixels + image.width())) << entry.what << ", row " << y;
        }
        EXPECT_TRUE(packed.IsEqual(image)) << entry.what;
        // Written over whatever another image of its size held.
        QImage written(image.size(), image.format());
        written.fill(QColor(90, 10, 200, 70));
        packed.WriteTo(written);
        EXPECT_EQ(written, image) << entry.what << ": written back";
    }
}

TEST(PackedImageRowsTest, OnePixelChangedAnywhereTells)
{
    for (const auto& entry : Pictures) {
        const QImage image = Picture(entry.paint);
        const PackedImageRows packed(image);
        // The first and last pixel, then spots around the bands picture: on the line within the
        // band, right beside it in the band's last row, and in the band's first row.
        for (const QPoint at : {QPoint(0, 0), QPoint(36, 10), QPoint(11, 3), QPoint(12, 4), QPoint(20, 2)}) {
            QImage changed = image;
            // Flips the lowest bit of red, the smallest change there is: white goes from 255 to
            // 254.
            changed.setPixel(at, changed.pixel(at) ^ 0x00010000u);
            EXPECT_FALSE(packed.IsEqual(changed)) << entry.what << " at " << at.x() << ", " << at.y();
        }
        EXPECT_FALSE(packed.IsEqual(image.copy(0, 0, 36, 11))) << entry.what << ": another size";
        // The pictures are opaque, so the format is what has to make the difference here.
        EXPECT_FALSE(packed.IsEqual(image.convertToFormat(QImage::Format_RGB32))) << entry.what << ": another format";
    }
}

TEST(PackedImageRowsTest, OnlyThirtyTwoBitImagesArePacked)
{
    // A default object, a null image and an 8-bit image all end up null.
    EXPECT_TRUE(PackedImageRows().IsNull());
    EXPECT_TRUE(PackedImageRows(QImage()).IsNull());
    EXPECT_TRUE(PackedImageRows(QImage(4, 4, QImage::Format_Grayscale8)).IsNull());
    EXPECT_FALSE(PackedImageRows(QImage(4, 4, QImage::Format_RGB32)).IsNull());
}

} // namespace
