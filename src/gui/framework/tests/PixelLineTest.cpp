/*
 * Paints the same line twice on equal images, once with DrawPixelLine and once with
 * QPainter::drawLine, and expects the images to be equal. A table of cases varies the line and the
 * painter's state; the setup of a case runs for both images, so the drawing call is the one
 * difference between them.
 */
#include "gui/framework/PixelLine.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using hl::gui::DrawPixelLine;

struct PixelLineCase {
    std::string name;
    QLine line;
    // Sets the painter up before the line is drawn.
    std::function<void(QPainter&)> setUp;
};

QImage Paint(const PixelLineCase& one, bool quick)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    // An opaque ground that is not white lets the translucent pen and the opacity case blend with
    // a known colour, so a pixel painted twice shows up as a difference.
    image.fill(QColor(250, 240, 230));
    QPainter painter(&image);
    painter.setPen(QColor(30, 60, 90));
    // An empty function tests false, so a case given {} keeps the plain opaque pen set above.
    if (one.setUp) {
        one.setUp(painter);
    }
    if (quick) {
        DrawPixelLine(painter, one.line.x1(), one.line.y1(), one.line.x2(), one.line.y2());
    } else {
        painter.drawLine(one.line);
    }
    return image;
}

// Whether filled or stroked, the line paints the pixels drawLine paints.
TEST(PixelLine, PaintsThePixelsOfTheDrawnLine)
{
    // The image is 40 by 30, so x from -10 to 60 runs off both sides. Moved by (3, -2), the line
    // from (2, 5) to (20, 5) lands on row 3, from column 5 to 23.
    const std::vector<PixelLineCase> cases = {
        {"level", QLine(3, 7, 30, 7), {}},
        {"upright", QLine(12, 2, 12, 25), {}},
        {"level drawn right to left", QLine(30, 9, 4, 9), {}},
        {"upright drawn upwards", QLine(5, 28, 5, 1), {}},
        {"one point", QLine(8, 8, 8, 8), {}},
        {"beyond the device", QLine(-10, 3, 60, 3), {}},
        {"upright beyond the device", QLine(39, -5, 39, 50), {}},
        {"half transparent", QLine(2, 4, 33, 4), [](QPainter& p) { p.setPen(QColor(200, 0, 0, 100)); }},
        {"cosmetic pen", QLine(2, 5, 2, 20), [](QPainter& p) { p.setPen(QPen(QColor(0, 0, 0), 0)); }},
        {"painter moved by whole pixels", QLine(2, 5, 20, 5), [](QPainter& p) { p.translate(3, -2); }},
        {"clipped", QLine(0, 10, 39, 10), [](QPainter& p) { p.setClipRect(5, 0, 10, 30); }},
        {"with opacity", QLine(0, 11, 39, 11), [](QPainter& p) { p.setOpacity(0.4); }},
        {"composed in place", QLine(0, 12, 39, 12),
            [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }},
        // Lines a rectangle does not paint alike are drawn.
        {"slanted", QLine(1, 1, 30, 20), {}},
        {"flat ends", QLine(3, 6, 25, 6),
            [](QPainter& p) { p.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::FlatCap)); }},
        {"dotted", QLine(3, 6, 35, 6), [](QPainter& p) { p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine)); }},
        {"wide pen", QLine(3, 6, 35, 6), [](QPainter& p) { p.setPen(QPen(QColor(0, 0, 0), 3)); }},
        {"smoothed", QLine(3, 6, 35, 6), [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"scaled", QLine(3, 6, 15, 6), [](QPainter& p) { p.scale(2.0, 2.0); }},
        {"moved by half a pixel", QLine(3, 6, 15, 6), [](QPainter& p) { p.translate(0.5, 0.5); }},
    };
    for (const PixelLineCase& one : cases) {
        EXPECT_EQ(Paint(one, true), Paint(one, false)) << one.name;
    }
}

} // namespace
