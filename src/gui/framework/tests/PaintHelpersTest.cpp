/*
 * Checks the painting helpers by geometry, comparing points and rectangles with values worked out
 * by hand, and by pixels, counting dark ones on a white image. MakeCanvas() and CountDarkPixels()
 * belong together: the count means something only on a ground known to be light. SetUp() ensures a
 * gui application first, which Qt needs for fonts and widgets. The last test also saves a picture
 * of the helpers' output under test-artifacts.
 */
#include "ValueTextTestSupport.h"

#include "gui/framework/PaintHelpers.h"

#include <QDir>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace hl::gui {
namespace {

class PaintHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureGuiApplication(); }

    static QImage MakeCanvas(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        // A new QImage has undefined content, which could otherwise be counted as dark pixels.
        image.fill(Qt::white);
        return image;
    }

    // Counts pixels with a grey value below 128, so the faint rim of smoothed edges is left out.
    // The area must lie within the image.
    static int CountDarkPixels(const QImage& image, const QRect& area)
    {
        int count = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    ++count;
                }
            }
        }
        return count;
    }
};

// Lists the path's elements as points. A curve contributes its two control points and its end, so
// in a path with arcs not every entry lies on the line.
std::vector<QPointF> PaintPathPoints(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    }
    return points;
}

// Compares by distance, as computed arc ends need not match to the last bit.
bool IsNearPoint(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-6;
}

TEST_F(PaintHelpersTest, RoundedPathTurnsThroughQuarterCircles)
{
    // With radius 2 the first leg ends 2 before the corner, at (8, 0), and the second begins 2
    // after it, at (10, 2).
    const QPainterPath path = MakeRoundedPath({{0, 0}, {10, 0}, {10, 10}}, 2);
    const std::vector<QPointF> points = PaintPathPoints(path);
    ASSERT_GE(points.size(), 4u);
    EXPECT_TRUE(IsNearPoint(points[0], {0, 0}));
    EXPECT_TRUE(IsNearPoint(points[1], {8, 0}));
    EXPECT_TRUE(IsNearPoint(points.back(), {10, 10}));
    EXPECT_TRUE(IsNearPoint(points[points.size() - 2], {10, 2}));
    // The middle of the arc lies 2 from its centre (8, 2), on the diagonal.
    const double arcMiddle = (8 + M_PI / 2) / (16 + M_PI);
    // The path is 8 + π + 8 long, π being a quarter circle of radius 2, so the middle of the arc
    // at 8 + π/2 is half of the whole.
    const QPointF middle = path.pointAtPercent(arcMiddle);
    EXPECT_NEAR(std::hypot(middle.x() - 8, middle.y() - 2), 2, 1e-2);
    EXPECT_NEAR(middle.x() - 8, 2 - middle.y(), 1e-2);
    // The corner radius is at most half the shorter leg.
    const std::vector<QPointF> wide = PaintPathPoints(MakeRoundedPath({{0, 0}, {10, 0}, {10, 10}}, 8));
    // Both legs are 10 long, so the asked radius of 8 is cut to 5.
    EXPECT_TRUE(IsNearPoint(wide[1], {5, 0}));
    EXPECT_TRUE(IsNearPoint(wide[wide.size() - 2], {10, 5}));

    // One point gives an empty path, and two give a plain line, whatever its slope.
    EXPECT_EQ(MakeRoundedPath({{0, 0}}, 2).elementCount(), 0);
    EXPECT_EQ(PaintPathPoints(MakeRoundedPath({{0, 0}, {5, 5}}, 2)).size(), 2u);
    // Slanting legs whose outer ends differ in both x and y are refused. The exception is caught
    // by hand because its message is checked too.
    try {
        MakeRoundedPath({{0, 0}, {5, 5}, {10, 3}}, 2);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "MakeRoundedPath: invalid points");
    }
    // First and last point on one line: straight lines, no check.
    EXPECT_EQ(PaintPathPoints(MakeRoundedPath({{0, 0}, {5, 5}, {10, 0}}, 2)).size(), 3u);
    // A leg that runs straight back also counts as being on one line and gets no arc.
    EXPECT_EQ(PaintPathPoints(MakeRoundedPath({{0, 0}, {10, 0}, {0, 0}}, 2)).size(), 3u);
}

TEST_F(PaintHelpersTest, ArrowHeadPointsAlongTheLastDirection)
{
    // Without two different points there is no direction, and the path stays empty.
    EXPECT_TRUE(MakeArrowPath({{3, 3}, {3, 3}}, 2).isEmpty());
    EXPECT_TRUE(MakeArrowPath({{3, 3}}, 2).isEmpty());
    // The repeated end point is passed over, so the direction comes from the first two points.
    // With size 2 the tip is at x = 10, the base at x = 8, and the head reaches 2 to either side.
    const QPainterPath arrow = MakeArrowPath({{0, 0}, {10, 0}, {10, 0}}, 2);
    const QRectF bounds = arrow.boundingRect();
    EXPECT_NEAR(bounds.right(), 10, 1e-9);
    EXPECT_NEAR(bounds.left(), 8, 1e-9);
    EXPECT_NEAR(bounds.top(), -2, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 2, 1e-9);
    const QRectF down = MakeArrowPath({{0, 0}, {0, 10}}, 2).boundingRect();
    EXPECT_NEAR(down.bottom(), 10, 1e-9);
    EXPECT_NEAR(down.top(), 8, 1e-9);
}

TEST_F(PaintHelpersTest, ClosestPositionAlongAPath)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 10);
    // The path is 20 long and the result is the share covered up to the nearest point: (5, 3)
    // falls on (5, 0), 5 / 20 = 0.25, and (12, 5) on (10, 5), 15 / 20 = 0.75. Points beyond an end
    // are held to that end.
    const std::pair<QPointF, double> cases[] = {
        {{20, 20}, 1.0},
        {{-5, 0}, 0.0},
        {{5, 3}, 0.25},
        {{12, 5}, 0.75},
        // Equally near both legs: the first one.
        {{7, 3}, 0.35},
    };
    for (const auto& [point, fraction] : cases) {
        EXPECT_NEAR(ClosestPathPercentage(path, point), fraction, 1e-9) << point.x() << "," << point.y();
    }
    QPainterPath curved;
    curved.moveTo(0, 0);
    curved.cubicTo(1, 1, 2, 2, 3, 0);
    // Only straight segments are supported; a curve is refused instead of being approximated.
    EXPECT_THROW(ClosestPathPercentage(curved, {1, 1}), std::runtime_error);
}

TEST_F(PaintHelpersTest, HatchLinesLineUpAcrossNeighbouringShapes)
{
    QImage image = MakeCanvas(60, 20);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        QPainterPath left;
        left.addRect(0, 0, 30, 20);
        QPainterPath right;
        right.addRect(30, 0, 30, 20);
        FillPathWithPattern(painter, left, 1);
        FillPathWithPattern(painter, right, 1);
    }
    // One device grid: every row holds the same number of line crossings, and
    // the lines run on at 45 degrees over the border at x = 30.
    for (int y = 2; y < 18; ++y) {
        // The lines of this pattern rise to the right, so the pixel at (30, y) continues at (31, y
        // - 1): both are dark or both are light.
        const QRgb above = image.pixel(31, y - 1);
        const QRgb below = image.pixel(30, y);
        EXPECT_EQ(qGray(above) < 128, qGray(below) < 128) << y;
    }
    const int row = CountDarkPixels(image, QRect(0, 10, 60, 1));
    // With a line about every 5 pixels, a row of 60 holds about 12 dark ones; the range allows one
    // more or less.
    EXPECT_GE(row, 11);
    EXPECT_LE(row, 13);

    QImage solid = MakeCanvas(10, 10);
    {
        QPainter painter(&solid);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        QPainterPath square;
        square.addRect(0, 0, 10, 10);
        // A solid brush fills the whole square, giving 100 dark pixels, whereas the dense pattern
        // below is neither hatch nor solid and must throw.
        FillPathWithPattern(painter, square, 1);
        QPainterPath other;
        other.addRect(0, 0, 2, 2);
        painter.setBrush(QBrush(Qt::black, Qt::Dense3Pattern));
        EXPECT_THROW(FillPathWithPattern(painter, other, 1), std::runtime_error);
    }
    EXPECT_EQ(CountDarkPixels(solid, QRect(0, 0, 10, 10)), 100);
}

TEST_F(PaintHelpersTest, FittedTextShrinksTurnsOrStaysAway)
{
    QImage image = MakeCanvas(200, 200);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSizeF(20);
    painter.setFont(font);
    // Nothing in an area of 4 by 4 pixels.
    DrawFittedText(painter, QRectF(10, 10, 4, 4), "Label", Qt::black, Qt::yellow);
    // Yellow has a grey value of 215 and counts as light, so this sees the black but not the
    // yellow.
    EXPECT_EQ(CountDarkPixels(image, image.rect()), 0);
    // A null rectangle has to be accepted without an exception.
    DrawFittedText(painter, QRectF(), "Label", Qt::black, Qt::yellow);
    // The font is never enlarged and the painter keeps its own.
    DrawFittedText(painter, QRectF(0, 0, 200, 200), "Label", Qt::black, Qt::yellow);
    // Any smaller font used for fitting must be undone before the call returns.
    EXPECT_EQ(painter.font().pointSizeF(), 20);
    const QRect upright = GetTextBoundingRect("Label", font, Qt::AlignCenter);
    EXPECT_GT(upright.width(), upright.height());
    painter.end();

    // A one-word label in a tall narrow area reads upwards.
    QImage tall = MakeCanvas(40, 300);
    QPainter tallPainter(&tall);
    tallPainter.setFont(font);
    DrawFittedText(tallPainter, QRectF(0, 0, 40, 300), "Longlabel", Qt::black, Qt::white);
    tallPainter.end();
    // Start values for an empty result: if no dark pixel is found, bottom - top stays at -300 and
    // the check fails.
    int top = tall.height();
    int bottom = 0;
    for (int y = 0; y < tall.height(); ++y) {
        if (CountDarkPixels(tall, QRect(0, y, tall.width(), 1)) > 0) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The area is only 40 wide, so a single word spread over more than 80 rows must have been
    // turned.
    EXPECT_GT(bottom - top, 80);
}

TEST_F(PaintHelpersTest, AnchoredTextSitsOnItsPoint)
{
    QImage image = MakeCanvas(200, 100);
    QPainter painter(&image);
    QRectF centred;
    // The alignment says which part of the text lies on the point; the last argument receives the
    // rectangle the text takes up.
    DrawText(painter, QPointF(100, 50), Qt::AlignHCenter | Qt::AlignVCenter, "Centre", &centred);
    EXPECT_NEAR(centred.center().x(), 100, 1);
    EXPECT_NEAR(centred.center().y(), 50, 1);
    QRectF onBase;
    // Without a vertical flag the rectangle's bottom edge lies on the given y.
    DrawText(painter, 20, 80, Qt::AlignLeft, "Base", &onBase);
    EXPECT_NEAR(onBase.bottom(), 80, 1e-6);
    EXPECT_NEAR(onBase.left(), 20, 1e-6);
}

TEST_F(PaintHelpersTest, RectangleOperations)
{
    // The line enters through the corner, where two edges meet, and ends inside; the shared point
    // must be reported once.
    const std::vector<QPointF> corner = IntersectLineRect(QLineF(-5, -5, 5, 5), QRectF(0, 0, 10, 10));
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_TRUE(IsNearPoint(corner[0], {0, 0}));
    const std::vector<QPointF> through = IntersectLineRect(QLineF(-5, 5, 15, 5), QRectF(0, 0, 10, 10));
    ASSERT_EQ(through.size(), 2u);
    EXPECT_TRUE(IsNearPoint(through[0], {0, 5}));
    EXPECT_TRUE(IsNearPoint(through[1], {10, 5}));
    EXPECT_TRUE(IntersectLineRect(QLineF(), QRectF(0, 0, 1, 1)).empty());

    // Too wide by a factor of 2, the rectangle is halved to 100 by 50 and centred, which leaves 25
    // above.
    EXPECT_EQ(FitRectInto(QRectF(0, 0, 200, 100), QRectF(0, 0, 100, 100), true), QRectF(0, 25, 100, 50));
    // A rectangle that is small enough keeps its size and is only moved: its right edge at 110
    // goes back to 100, so x becomes 80.
    EXPECT_EQ(FitRectInto(QRectF(90, 0, 20, 20), QRectF(0, 0, 100, 100), true), QRectF(80, 0, 20, 20));
    EXPECT_TRUE(FitRectInto(QRectF(0, 0, 1, 1), QRectF(), true).isNull());
    // The rectangle grows about its centre: a height of 10 at 2 to 1 needs a width of 20, 5 more
    // on each side. A ratio with a zero leaves it as it is.
    EXPECT_EQ(ExpandToAspectRatio(QRectF(0, 0, 10, 10), 2, 1), QRectF(-5, 0, 20, 10));
    EXPECT_EQ(ExpandToAspectRatio(QRectF(0, 0, 10, 10), 0, 1), QRectF(0, 0, 10, 10));
    // Centre and diagonal are kept: 6 by 8 has a diagonal of 10, so the square has sides of about
    // 7.07.
    const QRectF resized = ResizeToAspectRatio(QRectF(0, 0, 6, 8), 1, 1);
    EXPECT_NEAR(resized.width(), resized.height(), 1e-4);
    EXPECT_NEAR(std::hypot(resized.width(), resized.height()), 10, 1e-4);
    EXPECT_EQ(resized.center(), QPointF(3, 4));
    // The rectangle stretches just far enough to take in the point: x from 0 to 5, y from -2 to 1.
    EXPECT_EQ(ExtendRect(QRectF(0, 0, 1, 1), QPointF(5, -2)), QRectF(QPointF(0, -2), QPointF(5, 1)));
    QWidget widget;
    QImage image = MakeCanvas(4, 4);
    QPainter painter(&image);
    const auto [x, y] = GetDeviceScale(widget, painter);
    // The expected scale is taken from the two devices themselves, so the test does not depend on
    // the screen's resolution.
    EXPECT_DOUBLE_EQ(x, static_cast<double>(image.logicalDpiX()) / widget.logicalDpiX());
    EXPECT_DOUBLE_EQ(y, static_cast<double>(image.logicalDpiY()) / widget.logicalDpiY());
}

// A sheet of what the helpers draw, for looking at.
TEST_F(PaintHelpersTest, SheetOfPathsHatchesAndTexts)
{
    QImage sheet = MakeCanvas(640, 420);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(Qt::darkBlue, 2));
    // The legs meet at right angles, as rounding needs, and the shortest is 80 long, so the radius
    // of 12 is not cut.
    const std::vector<QPointF> route {{20, 20}, {140, 20}, {140, 120}, {260, 120}, {260, 40}};
    painter.drawPath(MakeRoundedPath(route, 12));
    painter.setBrush(Qt::darkBlue);
    painter.drawPath(MakeArrowPath(route, 8));

    painter.setPen(Qt::NoPen);
    const Qt::BrushStyle styles[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern, Qt::SolidPattern};
    const QColor colors[] = {Qt::darkGreen, Qt::darkRed, Qt::darkMagenta, QColor(255, 200, 0)};
    // Rectangles and ellipses alternate in touching cells 80 wide, so the sheet shows how the
    // patterns run from one shape to the next.
    for (int i = 0; i < 4; ++i) {
        QPainterPath shape;
        if (i % 2 == 0) {
            shape.addRect(300 + i * 80, 20, 80, 100);
        } else {
            shape.addEllipse(300 + i * 80, 20, 80, 100);
        }
        painter.setBrush(QBrush(colors[i], styles[i]));
        FillPathWithPattern(painter, shape, 1.5);
    }

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Areas and labels go together by index; the second area is narrow and tall, for a word that
    // has to turn.
    const QRectF areas[] = {{20, 160, 200, 60}, {250, 160, 34, 240}, {320, 160, 120, 40}, {460, 160, 160, 120}};
    const char* labels[] = {"Fitted label", "Turned", "A rather long label that wraps", "Two\nlines"};
    for (int i = 0; i < 4; ++i) {
        painter.drawRect(areas[i]);
        DrawFittedText(painter, areas[i], labels[i], Qt::darkGray, QColor(255, 255, 200));
    }
    DrawTextAt(painter, QPointF(120, 300), "At a point", Qt::blue, QColor(220, 235, 255));
    // Marks the anchor, so that the sheet shows how the text lies relative to it.
    painter.drawEllipse(QPointF(120, 360), 2, 2);
    DrawText(painter, QPointF(120, 360), Qt::AlignHCenter | Qt::AlignTop, "Anchored below");

    QImage tile(40, 40, QImage::Format_ARGB32);
    tile.fill(QColor(120, 180, 255));
    QPainter tilePainter(&tile);
    tilePainter.drawLine(0, 0, 40, 40);
    // Ended here, so that the tile is complete before it is drawn into the quad.
    tilePainter.end();
    QPolygonF quad;
    quad << QPointF(460, 300) << QPointF(600, 310) << QPointF(620, 400) << QPointF(470, 390);
    DrawQuadImage(painter, quad, tile);
    painter.end();

    // The path is relative to the working directory. mkpath() also succeeds if the directory
    // exists already.
    ASSERT_TRUE(QDir().mkpath("test-artifacts"));
    EXPECT_TRUE(sheet.save("test-artifacts/paint-helpers-sheet.png"));
    EXPECT_GT(CountDarkPixels(sheet, QRect(20, 160, 200, 60)), 0);
    // The quad's image covers its middle.
    EXPECT_EQ(sheet.pixelColor(570, 330), QColor(120, 180, 255));
}

} // namespace
} // namespace hl::gui
