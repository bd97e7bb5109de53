#include "ShellTestApplication.h"

#include "gui/views/KeptBrushes.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// A picture of every colour, where a fill that blends a pixel otherwise
// would round it otherwise.
QImage MakeNoise(QImage::Format format, std::uint32_t seed)
{
    QImage noise(120, 90, format);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525U + 1013904223U;
            const QRgb value = seed >> 8;
            // Premultiplied pixels keep each channel within the alpha.
            const int alpha = 0x40 + (seed >> 26);
            line[x] = format == QImage::Format_RGB32
                ? 0xff000000U | value
                : qPremultiply(qRgba(qRed(value), qGreen(value), qBlue(value), alpha));
        }
    }
    return noise;
}

// Stacks as the mass-haul view fills them: steps of whole and part
// pixels, far apart and touching, and one of a single pixel.
QPainterPath MakeStacks()
{
    QPainterPath path;
    const QRectF steps[] = {{3.3, 4.6, 17.2, 30.1}, {20.5, 10.0, 9.5, 24.7}, {40.0, 2.0, 30.0, 60.0},
        {70.0, 20.25, 0.6, 40.0}, {80.7, 50.3, 1.0, 1.0}, {85.0, 5.5, 31.4, 80.9}};
    for (const QRectF& step : steps) {
        path.addRect(step);
    }
    return path;
}

// The kept hatch fills what a pattern brush made for the fill fills, to
// the bit, over any picture: at any opacity, moved by whole and part
// pixels, in opaque and translucent colours, on either kind of picture.
TEST(KeptHatchBrushTest, FillsAsTheHatchPattern)
{
    hl::gui::test::EnsureShellTestApplication();
    const QColor colors[] = {QColor(120, 160, 90), QColor(Qt::gray), QColor(250, 20, 200, 130), QColor(0, 0, 0, 1),
        QColor(Qt::white)};
    const double opacities[] = {1.0, 0.9, 0.1};
    const QPointF moves[] = {{0.0, 0.0}, {3.0, 5.0}, {-2.5, 0.3}, {0.71, 6.49}};
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32};
    const QPainterPath stacks = MakeStacks();
    std::uint32_t seed = 17;
    for (const QImage::Format format : formats) {
        for (const QColor& color : colors) {
            for (const double opacity : opacities) {
                for (const QPointF& move : moves) {
                    const QImage noise = MakeNoise(format, ++seed);
                    const auto fill = [&](const QBrush& brush) {
                        QImage image = noise.copy();
                        QPainter painter(&image);
                        painter.translate(move);
                        painter.setOpacity(opacity);
                        painter.fillPath(stacks, brush);
                        painter.end();
                        return image;
                    };
                    const QImage pattern = fill(QBrush(color, Qt::DiagCrossPattern));
                    EXPECT_EQ(fill(hl::gui::GetKeptHatchBrush(color)), pattern)
                        << "format " << format << ", colour " << qPrintable(color.name(QColor::HexArgb))
                        << ", opacity " << opacity << ", moved " << move.x() << ", " << move.y();
                    if (opacity == 1.0 && color.alpha() == 255 && move.isNull()) {
                        EXPECT_NE(pattern, noise) << "the hatch was painted";
                    }
                }
            }
        }
    }
}

// Each colour keeps its own hatch, also when colours come and go by the
// hundred.
TEST(KeptHatchBrushTest, EachColourKeepsItsOwnHatch)
{
    hl::gui::test::EnsureShellTestApplication();
    const QPainterPath stacks = MakeStacks();
    for (int index = 0; index < 300; index += 7) {
        const QColor color = QColor::fromHsv(index % 360, 200, 150 + index % 100);
        const auto fill = [&](const QBrush& brush) {
            QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.fillPath(stacks, brush);
            painter.end();
            return image;
        };
        EXPECT_EQ(fill(hl::gui::GetKeptHatchBrush(color)), fill(QBrush(color, Qt::DiagCrossPattern))) << index;
    }
}

} // namespace
