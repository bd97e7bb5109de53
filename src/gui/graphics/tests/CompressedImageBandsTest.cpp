// An image compressed in bands of rows reads back as it was, bands that
// pack badly are held as they are, and drawing it band by band, whole or
// only the rows a clip reaches, draws what the image itself draws.

#include "gui/graphics/CompressedImageBands.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

using hl::gui::CompressedImageBands;

// Opaque pixels of no pattern a compressor finds, the same on every run.
void FillWithNoise(QImage& image, const QRect& rows)
{
    std::uint32_t state = 2463534242U;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = rows.left(); x <= rows.right(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            pixels[x] = 0xff000000U | (state & 0xffffffU);
        }
    }
}

const struct {
    const char* what;
    QSize size;
    int bandRows;
    std::function<void(QImage&)> paint;
    // Bands held as they are.
    int rawBands;
} Pictures[] = {
    {"flat", QSize(64, 40), 8, [](QImage&) {}, 0},
    {"translucent shapes, the last band short", QSize(70, 45), 16,
        [](QImage& image) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(QColor(0, 0, 160), 1.7));
            painter.setBrush(QColor(200, 30, 30, 110));
            painter.drawEllipse(QRectF(3.3, 4.9, 61.4, 35.3));
        },
        0},
    {"noise over two whole bands", QSize(64, 40), 8,
        [](QImage& image) { FillWithNoise(image, QRect(0, 8, 64, 16)); }, 2},
    {"noise over all", QSize(33, 17), 5, [](QImage& image) { FillWithNoise(image, image.rect()); }, 4},
    {"one band", QSize(20, 6), 32, [](QImage& image) { image.setPixel(3, 4, qRgb(1, 2, 3)); }, 0},
};

QImage Picture(const QSize& size, const std::function<void(QImage&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 250, 240, 200));
    paint(image);
    return image;
}

QImage Underneath(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 120, 30));
    return image;
}

TEST(CompressedImageBandsTest, ReadsBackAsItWasAndHoldsBadBandsRaw)
{
    for (const auto& entry : Pictures) {
        for (const double ratio : {1.0, 2.0}) {
            QImage image = Picture(entry.size, entry.paint);
            image.setDevicePixelRatio(ratio);
            for (const std::size_t threads : {std::size_t(1), std::size_t(3)}) {
                const CompressedImageBands bands(image, entry.bandRows, threads);
                ASSERT_FALSE(bands.IsNull()) << entry.what;
                EXPECT_EQ(bands.CountBands(), (entry.size.height() + entry.bandRows - 1) / entry.bandRows)
                    << entry.what;
                EXPECT_EQ(bands.CountRawBands(), entry.rawBands) << entry.what;
                const QImage back = bands.ToImage(threads);
                EXPECT_EQ(back, image) << entry.what << " on " << threads << " threads";
                EXPECT_EQ(back.devicePixelRatio(), ratio) << entry.what;
                if (entry.rawBands == 0) {
                    EXPECT_LT(bands.GetBytes(), static_cast<std::size_t>(image.sizeInBytes())) << entry.what;
                }
            }
        }
    }
}

TEST(CompressedImageBandsTest, PacksDenselyBandByBandToTheSamePixels)
{
    for (const auto& entry : Pictures) {
        const QImage image = Picture(entry.size, entry.paint);
        CompressedImageBands bands(image, entry.bandRows, 2);
        const std::size_t before = bands.GetBytes();
        int steps = 0;
        while (bands.PackNextBandDensely()) {
            ++steps;
            // A band packed tighter reads back as it was while the others
            // are still as first packed.
            ASSERT_EQ(bands.ToImage(1), image) << entry.what << " after " << steps << " bands";
        }
        EXPECT_EQ(steps + 1, bands.CountBands()) << entry.what;
        EXPECT_TRUE(bands.IsPackedDensely()) << entry.what;
        EXPECT_FALSE(bands.PackNextBandDensely()) << entry.what;
        EXPECT_EQ(bands.ToImage(2), image) << entry.what;
        EXPECT_LE(bands.GetBytes(), before) << entry.what;
        EXPECT_EQ(bands.CountRawBands(), entry.rawBands) << entry.what;
    }
    // Lines and text as a diagram paints them pack tighter.
    QImage drawing(QSize(300, 64), QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::white);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int line = 0; line < 40; ++line) {
            painter.setPen(QPen(QColor::fromHsv((line * 37) % 360, 200, 180), 1.0 + line % 3));
            painter.drawLine(QPointF(line * 7.3, 0.5), QPointF(300 - line * 5.1, 63.5));
        }
    }
    CompressedImageBands bands(drawing, 16, 1);
    const std::size_t before = bands.GetBytes();
    while (bands.PackNextBandDensely()) {
    }
    EXPECT_LT(bands.GetBytes(), before);
    EXPECT_EQ(bands.ToImage(1), drawing);
}

TEST(CompressedImageBandsTest, TakesNoImageOfAnotherDepth)
{
    EXPECT_TRUE(CompressedImageBands(QImage(), 8, 1).IsNull());
    QImage grey(10, 10, QImage::Format_Grayscale8);
    grey.fill(0);
    EXPECT_TRUE(CompressedImageBands(grey, 8, 1).IsNull());
    EXPECT_EQ(CompressedImageBands().GetBytes(), 0U);
}

// Blended over what the device holds, or copied with the source
// composition, and clipped to rows that part bands: the rows drawn are the
// image's own, and those beyond the clip stay as they were.
TEST(CompressedImageBandsTest, DrawsWhatTheImageDraws)
{
    const struct {
        const char* what;
        QPainter::CompositionMode mode;
        QRect clip;
    } draws[] = {
        {"blended, whole", QPainter::CompositionMode_SourceOver, QRect()},
        {"copied, whole", QPainter::CompositionMode_Source, QRect()},
        {"blended, rows across bands", QPainter::CompositionMode_SourceOver, QRect(5, 11, 30, 14)},
        {"copied, one row", QPainter::CompositionMode_Source, QRect(0, 17, 64, 1)},
    };
    // At a ratio of one the bands are drawn on worker threads, each with a
    // painter of its own; at two through the painter itself.
    for (const auto& [entry, ratio] : [] {
             std::vector<std::pair<const decltype(Pictures[0])&, double>> all;
             for (const auto& picture : Pictures) {
                 all.emplace_back(picture, 1.0);
                 all.emplace_back(picture, 2.0);
             }
             return all;
         }()) {
        QImage image = Picture(entry.size, entry.paint);
        image.setDevicePixelRatio(ratio);
        const CompressedImageBands bands(image, entry.bandRows, 2);
        // On a device of the image's width, and on a wider one.
        for (const auto& [draw, wider] : [&] {
                 std::vector<std::pair<const decltype(draws[0])&, int>> all;
                 for (const auto& one : draws) {
                     all.emplace_back(one, 0);
                     all.emplace_back(one, 13);
                 }
                 return all;
             }()) {
            const auto paint = [&](const std::function<void(QPainter&)>& drawImage) {
                QImage frame = Underneath(entry.size + QSize(wider, 0));
                frame.setDevicePixelRatio(ratio);
                QPainter painter(&frame);
                if (!draw.clip.isNull()) {
                    painter.setClipRect(draw.clip);
                }
                painter.setCompositionMode(draw.mode);
                drawImage(painter);
                return frame;
            };
            const QImage expected = paint([&](QPainter& painter) { painter.drawImage(QPointF(0.0, 0.0), image); });
            // The rows of the clip, with one on either side, as a paint
            // asks for them.
            const int first = draw.clip.isNull() ? 0 : static_cast<int>(draw.clip.top() * ratio) - 1;
            const int last =
                draw.clip.isNull() ? entry.size.height() - 1 : static_cast<int>((draw.clip.bottom() + 1) * ratio);
            for (const std::size_t threads : {std::size_t(1), std::size_t(3)}) {
                EXPECT_EQ(paint([&](QPainter& painter) { bands.Draw(painter, first, last, threads); }), expected)
                    << entry.what << ", " << draw.what << " at ratio " << ratio << " on " << threads
                    << " threads, the device wider by " << wider;
                EXPECT_EQ(paint([&](QPainter& painter) { bands.Draw(painter, -50, 5000, threads); }), expected)
                    << entry.what << ", " << draw.what << ": rows beyond the image at ratio " << ratio;
            }
        }
        // Rows outside those asked for are left as they were.
        QImage frame = Underneath(entry.size);
        frame.setDevicePixelRatio(ratio);
        {
            QPainter painter(&frame);
            bands.Draw(painter, entry.size.height(), entry.size.height() + 10, 1);
        }
        QImage untouched = Underneath(entry.size);
        untouched.setDevicePixelRatio(ratio);
        EXPECT_EQ(frame, untouched) << entry.what << ": no row asked for";
    }
}

} // namespace
