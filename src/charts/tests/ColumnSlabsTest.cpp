#include "ChartTestView.h"

#include "charts/ColumnSlabs.h"

#include <gtest/gtest.h>

#include <QPainterPathStroker>

#include <cmath>
#include <functional>
#include <vector>

namespace hl::charts::testing {
namespace {

constexpr int SLAB_PICTURE_WIDTH = 240;
constexpr int SLAB_PICTURE_HEIGHT = 120;

QImage FillPieces(const std::vector<QPainterPath>& pieces)
{
    QImage image(SLAB_PICTURE_WIDTH, SLAB_PICTURE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QPainterPath& piece : pieces) {
        painter.fillPath(piece, QColor(20, 90, 200, 200));
    }
    return image;
}

// A zigzag stroked with a wide round pen: subpaths that overlap each other
// many times, filled by winding.
QPainterPath MakeStrokedZigzag()
{
    QPainterPath line;
    line.moveTo(3.3, 60.0);
    for (int i = 1; i < 60; ++i) {
        line.lineTo(3.3 + i * 3.9, i % 2 == 0 ? 15.25 : 104.5);
    }
    QPen pen(Qt::black, 5.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return QPainterPathStroker(pen).createStroke(line);
}

// A ring filled by parity: its hole is a subpath of its own.
QPainterPath MakeRing()
{
    QPainterPath ring;
    ring.addEllipse(QPointF(120.0, 60.0), 100.3, 50.7);
    ring.addEllipse(QPointF(118.0, 61.0), 60.0, 30.0);
    ring.setFillRule(Qt::OddEvenFill);
    return ring;
}

// A figure that reaches past both sides of the picture.
QPainterPath MakeWideSlantedBand()
{
    QPainterPath band;
    band.moveTo(-500.5, 10.0);
    band.lineTo(800.25, 90.0);
    band.lineTo(800.25, 110.0);
    band.lineTo(-500.5, 30.0);
    band.closeSubpath();
    return band;
}

// A self-crossing polygon filled by winding, edges at fractions of pixels.
QPainterPath MakeStar()
{
    QPainterPath star;
    star.setFillRule(Qt::WindingFill);
    star.moveTo(120.3, 5.7);
    for (int i = 1; i < 5; ++i) {
        const double angle = i * 4.0 * 3.14159265358979 / 5.0;
        star.lineTo(120.3 + 110.0 * std::sin(angle), 60.0 - 54.3 * std::cos(angle));
    }
    star.closeSubpath();
    return star;
}

struct SlabCase {
    const char* name;
    std::function<QPainterPath()> make;
    int slabWidth;
    bool polygonal;
};

class ColumnSlabsTest : public ::testing::TestWithParam<SlabCase> {};

TEST_P(ColumnSlabsTest, PiecesPaintWhatTheWholeFigurePaints)
{
    const QPainterPath figure = GetParam().make();
    const int width = GetParam().slabWidth;
    const std::vector<QPainterPath> pieces = CutIntoColumnSlabs(figure, width, -1.0, SLAB_PICTURE_WIDTH + 1.0);
    ASSERT_GT(pieces.size(), 1U);
    for (const QPainterPath& piece : pieces) {
        // Each piece keeps to its own columns and the figure's fill rule.
        const QRectF bounds = piece.boundingRect();
        EXPECT_EQ(std::floor(bounds.left() / width), std::ceil(bounds.right() / width) - 1.0);
        EXPECT_EQ(piece.fillRule(), figure.fillRule());
    }
    // Coverage is the same up to rounding; the raster engine flattens curves
    // on its own, so edges along curves may differ a little.
    const PictureDifference difference = ComparePictures(FillPieces({figure}), FillPieces(pieces), 8);
    EXPECT_LE(difference.largest, 24);
    EXPECT_LE(difference.pixelsOverThreshold, SLAB_PICTURE_WIDTH * SLAB_PICTURE_HEIGHT / 100);
    if (GetParam().polygonal) {
        EXPECT_LE(difference.largest, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ColumnSlabsTest,
    ::testing::Values(SlabCase{"stroked_zigzag", MakeStrokedZigzag, 32, false},
                      SlabCase{"stroked_zigzag_narrow", MakeStrokedZigzag, 3, false}, SlabCase{"ring", MakeRing, 16, false},
                      SlabCase{"wide_band", MakeWideSlantedBand, 32, true},
                      SlabCase{"star", MakeStar, 8, true}),
    [](const ::testing::TestParamInfo<SlabCase>& info) { return info.param.name; });

TEST(ColumnSlabsRangeTest, OnlyPiecesOverTheRangeAreMade)
{
    const std::vector<QPainterPath> pieces = CutIntoColumnSlabs(MakeWideSlantedBand(), 32, 0.0, 100.0);
    ASSERT_EQ(pieces.size(), 4U); // columns 0 to 127
    EXPECT_EQ(pieces.front().boundingRect().left(), 0.0);
    EXPECT_EQ(pieces.back().boundingRect().right(), 128.0);
    EXPECT_TRUE(CutIntoColumnSlabs(MakeWideSlantedBand(), 32, 900.0, 1000.0).empty());
    EXPECT_TRUE(CutIntoColumnSlabs(QPainterPath(), 32, 0.0, 100.0).empty());
}

} // namespace
} // namespace hl::charts::testing
