/*
 * Checks that the outline MakeCrossSectionOutline builds for a figure fills the same pixels as the
 * figure itself. Each parameterized case makes a path, and FillFigure paints it and its outline
 * with the same brush, so that the two images can be compared. The figures have straight edges
 * that may touch but never cross; a separate test expects an empty result for a path that crosses
 * itself and for one with curves.
 */
#include "ChartTestView.h"

#include "charts/CrossSectionOutline.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <functional>
#include <random>

namespace hl::charts::testing {
namespace {

constexpr int SECTION_PICTURE_WIDTH = 260;
constexpr int SECTION_PICTURE_HEIGHT = 140;

QImage FillFigure(const QPainterPath& figure)
{
    QImage image(SECTION_PICTURE_WIDTH, SECTION_PICTURE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(figure, QColor(30, 120, 90, 204));
    return image;
}

// A band of a stack of step series: its top forward, the top of the band
// below backward; both drop to zero together now and then.
QPainterPath MakeStackedStepBand()
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> units(0, 3);
    std::vector<QPointF> below;
    std::vector<QPointF> top;
    double x = 5.0;
    double lower = 130.0;
    double upper = 130.0;
    for (int i = 0; i < 120; ++i) {
        // Steps run 0.3, 0.85, 1.4, 1.95, 2.5 and repeat: 7 for every five, so 120 steps end at x
        // = 173, inside the picture. Several edges can thus fall in one pixel column.
        x += 0.3 + (i % 5) * 0.55;
        const int night = i % 4 == 0 ? 0 : 1;
        const double nextLower = 130.0 - night * 15.0 * units(random);
        // Subtracting from nextLower keeps the top at or above the lower edge, so the two never
        // cross. Draws of 2 and 1 give 100 and 88; a second draw of 0 leaves the band without
        // height there.
        const double nextUpper = nextLower - night * 12.0 * units(random);
        below.insert(below.end(), {QPointF(x, lower), QPointF(x, nextLower)});
        top.insert(top.end(), {QPointF(x, upper), QPointF(x, nextUpper)});
        lower = nextLower;
        upper = nextUpper;
    }
    QPainterPath band;
    band.moveTo(5.0, 130.0);
    for (const QPointF& point : top) {
        band.lineTo(point);
    }
    for (auto point = below.rbegin(); point != below.rend(); ++point) {
        band.lineTo(*point);
    }
    band.closeSubpath();
    return band;
}

QPainterPath MakeSlantedRing()
{
    QPainterPath ring;
    ring.addPolygon(QPolygonF({QPointF(10.5, 10.25), QPointF(250.0, 30.0), QPointF(200.0, 130.7), QPointF(20.0, 120.0)}));
    ring.closeSubpath();
    ring.addPolygon(QPolygonF({QPointF(60.0, 50.0), QPointF(150.3, 40.0), QPointF(120.0, 100.0)}));
    ring.closeSubpath();
    // Both polygons turn the same way, so a winding fill would paint the triangle too; by parity
    // it is a hole.
    ring.setFillRule(Qt::OddEvenFill);
    return ring;
}

struct SectionCase {
    const char* name;
    std::function<QPainterPath()> make;
};

class CrossSectionOutlineTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(CrossSectionOutlineTest, OutlineFillsTheFiguresRegion)
{
    const QPainterPath figure = GetParam().make();
    const std::optional<QPainterPath> outline = MakeCrossSectionOutline(figure, -1.0, SECTION_PICTURE_WIDTH + 1.0);
    // Stops the case here when there is no outline, as the lines below dereference it.
    ASSERT_TRUE(outline);
    SaveChartScreenshot(FillFigure(*outline), QStringLiteral("charts-cross-section-%1").arg(QString::fromLatin1(GetParam().name)));
    const PictureDifference difference = ComparePictures(FillFigure(figure), FillFigure(*outline), 4);
    EXPECT_LE(difference.largest, 4);
    EXPECT_EQ(difference.pixelsOverThreshold, 0);
}

INSTANTIATE_TEST_SUITE_P(Figures, CrossSectionOutlineTest,
                         ::testing::Values(SectionCase{"stacked_band", MakeStackedStepBand},
                                           SectionCase{"slanted_ring", MakeSlantedRing}),
                         [](const ::testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

TEST(CrossSectionOutlineCaseTest, CrossingEdgesAndCurvesGiveNothing)
{
    QPainterPath bow;
    bow.moveTo(10.0, 10.0);
    bow.lineTo(100.0, 100.0);
    bow.lineTo(100.0, 10.0);
    bow.lineTo(10.0, 100.0);
    // The two diagonals cross at (55, 55), between their ends.
    bow.closeSubpath();
    EXPECT_FALSE(MakeCrossSectionOutline(bow, 0.0, 200.0));
    QPainterPath round;
    round.addEllipse(QPointF(50.0, 50.0), 20.0, 10.0);
    EXPECT_FALSE(MakeCrossSectionOutline(round, 0.0, 200.0));
}

} // namespace
} // namespace hl::charts::testing
