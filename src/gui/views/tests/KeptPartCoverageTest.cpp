#include "ShellTestApplication.h"

#include "gui/views/KeptPartCoverage.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The parts of an arrow as the kept paint makes them: one opaque colour
// filled with antialiasing onto transparency, at part pixels.
void PaintParts(QPainter& painter, const QColor& colour)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(10.3, 11.7), 6.25, 6.25);
    painter.drawEllipse(QPointF(30.5, 8.5), 1.6, 1.6);
    QPainterPath head;
    head.moveTo(45.2, 3.1);
    head.lineTo(58.9, 12.4);
    head.lineTo(44.7, 21.05);
    head.closeSubpath();
    painter.drawPath(head);
    QPainterPath bend;
    bend.moveTo(5.5, 40.25);
    bend.cubicTo(20.0, 40.25, 30.3, 45.0, 30.3, 62.8);
    // Bends are filled as the outlines a pen strokes around them.
    for (const double width : {1.5, 2.2, 3.0}) {
        QPainterPathStroker stroker(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(stroker.createStroke(bend.translated(30.0 * width, 0.0)), colour);
    }
}

// Every pixel an opaque colour fills onto transparency is the colour at the
// pixel's alpha as coverage: such a part keeps its coverages alone. (Where
// a paint rounds otherwise, the part keeps its colours, as it checks.)
TEST(KeptPartCoverageTest, AnOpaqueColourPaintsItsColourAtEachPixelsCoverage)
{
    hl::gui::test::EnsureShellTestApplication();
    const QColor colours[] = {QColor(Qt::black), QColor(Qt::white), QColor(200, 30, 90), QColor(1, 254, 128),
        QColor(Qt::gray), QColor(90, 140, 230)};
    for (const QColor& colour : colours) {
        QImage image(140, 70, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            PaintParts(painter, colour);
        }
        int partial = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(hl::gui::KeptPartColourAt(colour.rgba(), qAlpha(line[x])), line[x])
                    << qPrintable(colour.name()) << " at " << x << ", " << y;
                partial += qAlpha(line[x]) > 0 && qAlpha(line[x]) < 255;
            }
        }
        EXPECT_GT(partial, 100) << "the edges are antialiased";
    }
    // Each channel at every coverage, rounded to the nearest.
    for (const QRgb colour : {qRgba(255, 0, 128, 255), qRgba(7, 99, 201, 255), qRgba(100, 60, 20, 200)}) {
        for (int coverage = 0; coverage <= 255; ++coverage) {
            const QRgb at = hl::gui::KeptPartColourAt(colour, static_cast<std::uint32_t>(coverage));
            const auto near = [coverage](int channel) { return (channel * coverage + 127) / 255; };
            EXPECT_LE(std::abs(qAlpha(at) - near(qAlpha(colour))), 1) << coverage;
            EXPECT_LE(std::abs(qRed(at) - near(qRed(colour))), 1) << coverage;
            EXPECT_LE(std::abs(qGreen(at) - near(qGreen(colour))), 1) << coverage;
            EXPECT_LE(std::abs(qBlue(at) - near(qBlue(colour))), 1) << coverage;
        }
        EXPECT_EQ(hl::gui::KeptPartColourAt(colour, 255), colour);
        EXPECT_EQ(hl::gui::KeptPartColourAt(colour, 0), 0U);
    }
}

} // namespace
