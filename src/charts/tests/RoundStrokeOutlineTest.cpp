#include "ChartTestView.h"

#include "charts/RoundStrokeOutline.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace hl::charts::testing {
namespace {

constexpr int OUTLINE_PICTURE_WIDTH = 300;
constexpr int OUTLINE_PICTURE_HEIGHT = 160;
const QColor OUTLINE_INK(200, 30, 60);

QPen MakeRoundOutlinePen(double width)
{
    QPen pen(OUTLINE_INK, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QImage MakeBlankOutlinePicture()
{
    QImage image(OUTLINE_PICTURE_WIDTH, OUTLINE_PICTURE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage Stroke(const QPainterPath& line, double width)
{
    QImage image = MakeBlankOutlinePicture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(line, MakeRoundOutlinePen(width));
    return image;
}

QImage FillOutline(const QPainterPath& outline)
{
    QImage image = MakeBlankOutlinePicture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outline, OUTLINE_INK);
    return image;
}

// A step line of resource usage: level runs and jumps, some a pixel apart.
QPainterPath MakeSteps()
{
    QPainterPath line;
    line.moveTo(5.0, 140.0);
    const double levels[] = {140.0, 40.0, 140.0, 90.5, 20.25, 140.0, 139.0, 60.0};
    double x = 5.0;
    for (int i = 0; i < 40; ++i) {
        const double y = levels[i % 8];
        x += i % 3 == 0 ? 1.2 : 13.7;
        line.lineTo(x, line.currentPosition().y());
        line.lineTo(x, y);
    }
    return line;
}

// Slanted segments that cross each other.
QPainterPath MakeZigzag()
{
    QPainterPath line;
    line.moveTo(10.0, 80.0);
    for (int i = 1; i < 30; ++i) {
        line.lineTo(10.0 + i * 9.3, i % 2 == 0 ? 12.0 + i : 150.0 - 2.0 * i);
    }
    line.moveTo(40.0, 20.0); // a second subpath across the first
    line.lineTo(280.0, 140.0);
    return line;
}

// Noise as the decimation leaves it: up to four points in every half column.
QPainterPath MakeNoise()
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> height(30.0, 130.0);
    QPainterPath line;
    line.moveTo(2.0, 80.0);
    for (double x = 2.0; x < 298.0; x += 0.125) {
        line.lineTo(x, height(random));
    }
    return line;
}

struct OutlineCase {
    const char* name;
    std::function<QPainterPath()> make;
    double width;
};

// The stroke's true coverage of every pixel, counted on 8 x 8 samples of a
// stroke drawn without antialiasing at eight times the size.
QImage StrokeBySamples(const QPainterPath& line, double width)
{
    constexpr int FACTOR = 8;
    QImage samples(OUTLINE_PICTURE_WIDTH * FACTOR, OUTLINE_PICTURE_HEIGHT * FACTOR, QImage::Format_ARGB32_Premultiplied);
    samples.fill(Qt::white);
    {
        QPainter painter(&samples);
        painter.scale(FACTOR, FACTOR);
        painter.strokePath(line, MakeRoundOutlinePen(width));
    }
    QImage image = MakeBlankOutlinePicture();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int covered = 0;
            for (int sy = 0; sy < FACTOR; ++sy) {
                for (int sx = 0; sx < FACTOR; ++sx) {
                    covered += samples.pixel(x * FACTOR + sx, y * FACTOR + sy) == OUTLINE_INK.rgb() ? 1 : 0;
                }
            }
            const double part = covered / double(FACTOR * FACTOR);
            const auto mix = [part](int ink, int paper) { return static_cast<int>(std::lround(paper + part * (ink - paper))); };
            image.setPixel(x, y, qRgb(mix(OUTLINE_INK.red(), 255), mix(OUTLINE_INK.green(), 255), mix(OUTLINE_INK.blue(), 255)));
        }
    }
    return image;
}

class RoundStrokeOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Filling the outline paints the stroke's true coverage, and so what the
// stroke paints except in pixels it covers in part. There the stroke adds
// up the outlines of its segments, counting twice where two overlap, while
// the outline is their union and counts once.
TEST_P(RoundStrokeOutlineTest, FillPaintsTheStrokeToWithinItsEdges)
{
    const QPainterPath line = GetParam().make();
    const double width = GetParam().width;
    const std::optional<QPainterPath> outline =
        MakeRoundStrokeOutline(line, width, 0.125, -1.0, OUTLINE_PICTURE_WIDTH + 1.0);
    ASSERT_TRUE(outline);
    const QImage stroked = Stroke(line, width);
    const QImage filled = FillOutline(*outline);
    const QImage sampled = StrokeBySamples(line, width);
    SaveChartScreenshot(filled, QStringLiteral("charts-round-outline-%1").arg(QString::fromLatin1(GetParam().name)));

    const QRgb paper = QColor(Qt::white).rgb();
    int painted = 0;
    int largestWhereSure = 0;
    for (int y = 0; y < OUTLINE_PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < OUTLINE_PICTURE_WIDTH; ++x) {
            const QRgb truth = sampled.pixel(x, y);
            painted += truth != paper ? 1 : 0;
            if (truth == paper || truth == OUTLINE_INK.rgb()) {
                const QRgb a = filled.pixel(x, y);
                const QRgb b = stroked.pixel(x, y);
                largestWhereSure = std::max({largestWhereSure, std::abs(qRed(a) - qRed(b)),
                                             std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
    }
    ASSERT_GT(painted, 0);
    // Where all samples agree, a pixel is covered wholly or not at all to
    // within a 64th: there both pictures agree to within a tenth.
    EXPECT_LE(largestWhereSure, 24);
    // Samples count coverage in 64ths, and the two outlines flatten round
    // ends each in their own way.
    EXPECT_LE(ComparePictures(sampled, filled, 24).pixelsOverThreshold, painted / 1000);
    EXPECT_LE(ComparePictures(sampled, filled, 0).largest, 64);
}

INSTANTIATE_TEST_SUITE_P(Lines, RoundStrokeOutlineTest,
                         ::testing::Values(OutlineCase{"steps", MakeSteps, 5.0}, OutlineCase{"zigzag", MakeZigzag, 5.0},
                                           OutlineCase{"narrow_zigzag", MakeZigzag, 2.0},
                                           OutlineCase{"noise", MakeNoise, 5.0}),
                         [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

TEST(RoundStrokeOutlineRangeTest, CrossSectionsStayWithinTheRange)
{
    QPainterPath line;
    line.moveTo(-1000.0, 50.0);
    line.lineTo(5000.0, 60.0);
    const std::optional<QPainterPath> outline = MakeRoundStrokeOutline(line, 4.0, 0.125, 0.0, 300.0);
    ASSERT_TRUE(outline);
    const QRectF bounds = outline->boundingRect();
    EXPECT_GE(bounds.left(), 0.0);
    EXPECT_LE(bounds.right(), 300.0);
    // The line runs from 51.67 at the left edge to 52.17 at the right.
    EXPECT_NEAR(bounds.top(), 50.0 + 10.0 / 6.0 - 2.0, 0.01);
    EXPECT_NEAR(bounds.bottom(), 50.0 + 13.0 / 6.0 + 2.0, 0.01);
}

TEST(RoundStrokeOutlineRangeTest, CurvesAreLeftToTheStrokerAndNoSegmentsGiveNoOutline)
{
    QPainterPath curve;
    curve.moveTo(0.0, 0.0);
    curve.cubicTo(10.0, 10.0, 20.0, 10.0, 30.0, 0.0);
    EXPECT_FALSE(MakeRoundStrokeOutline(curve, 5.0, 0.125, 0.0, 100.0));
    QPainterPath point;
    point.moveTo(10.0, 10.0);
    const std::optional<QPainterPath> outline = MakeRoundStrokeOutline(point, 5.0, 0.125, 0.0, 100.0);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->isEmpty());
}

} // namespace
} // namespace hl::charts::testing
