#include "gui/framework/SharedPaintTools.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PenCase {
    QRgb rgba;
    double width;
    bool cosmetic;
};

// More brushes and pens than are kept, asked for in turn and again: each
// is the one made anew, whichever were kept before.
TEST(SharedPaintToolsTest, SharedBrushesAndPensAreThoseMadeAnew)
{
    std::vector<PenCase> cases;
    for (int index = 0; index < 12; ++index) {
        const QRgb rgba = qRgba(20 * index, 255 - 10 * index, 7 * index, index % 2 == 0 ? 255 : 128);
        cases.push_back({rgba, 1.0 + index % 3, index % 4 == 0});
    }
    // Widths equal as numbers but not as bits, and a width no other equals.
    cases.push_back({0xFF102030u, 0.0, true});
    cases.push_back({0xFF102030u, -0.0, true});
    cases.push_back({0xFF102030u, 2.0, false});
    cases.push_back({0xFF102030u, 2.0, true});
    for (int round = 0; round < 3; ++round) {
        for (const PenCase& penCase : cases) {
            const QBrush brush = hl::gui::GetSharedBrush(penCase.rgba);
            EXPECT_EQ(brush, QBrush(QColor::fromRgba(penCase.rgba))) << std::hex << penCase.rgba;
            QPen expected(QBrush(QColor::fromRgba(penCase.rgba)), penCase.width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
            expected.setCosmetic(penCase.cosmetic);
            const QPen pen = hl::gui::GetSharedPen(penCase.rgba, penCase.width, penCase.cosmetic);
            EXPECT_EQ(pen, expected) << std::hex << penCase.rgba << std::dec << " " << penCase.width;
            EXPECT_EQ(std::signbit(pen.widthF()), std::signbit(penCase.width));
        }
    }
    // A copy changed is that copy's own.
    QBrush changed = hl::gui::GetSharedBrush(0xFF102030u);
    changed.setColor(Qt::red);
    EXPECT_EQ(hl::gui::GetSharedBrush(0xFF102030u).color(), QColor::fromRgba(0xFF102030u));
}

} // namespace
