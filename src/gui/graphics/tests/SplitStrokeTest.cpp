/*
 * Checks special ways of painting haul arrows, covered rectangles and labels against what plain
 * QPainter calls or DrawTextAt paint. Paint runs a drawing function on a fresh white page, and the
 * tests draw the same thing both ways and compare within a tolerance or bit for bit.
 * MakeSplitStroke turns a path into pieces that PaintSplitStroke paints, where CanPaintSplitStroke
 * accepts the painter and the pen. A HaulArrowPaths keeps its pieces between paints; once their
 * outlines are released, they have to be prepared or restored before a worker can paint them.
 */
#include "PictureDifference.h"
#include "ValueTextTestSupport.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextAtLayout.h"
#include "gui/graphics/HaulArrowPaths.h"
#include "gui/graphics/SplitStroke.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace hl::gui {
namespace {

using test::ComparePictures;
using test::PictureDifference;

// Gives each drawing its own page of 400 by 300 with antialiasing on, so two calls share nothing
// but what their functions capture. The painter is ended before the image is handed out. With an
// empty function it gives the blank page that other tests compare against.
QImage Paint(const std::function<void(QPainter&)>& draw)
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter);
    painter.end();
    return image;
}

class SplitStrokeTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so text and widgets find an application whichever test
    // is run alone.
    void SetUp() override { test::EnsureGuiApplication(); }
};

// The arrows' routes: up, across and down with rounded corners, the turn
// out to the side when both ends are almost above each other, legs shorter
// than the corners, a turn back along the same line, all at fractional
// places and widths. Where the line runs back over itself both drawings
// darken its antialiased edge, each by its own rule, so more pixels differ
// there.
TEST_F(SplitStrokeTest, PiecesLookLikeTheWholeStrokeToWithinAntialiasing)
{
    // The last field divides the painted pixels into the number that may differ visibly: 50 allows
    // under 2 percent, so fewer than 60 of 3000. The route that runs back over itself gets 2, just
    // under half.
    const struct {
        std::vector<QPointF> route;
        double width;
        int differingShare;
    } cases[] = {
        {{{30.3, 280.6}, {30.3, 40.2}, {350.7, 40.2}, {350.7, 250.1}}, 3.0, 50},
        {{{30.3, 280.6}, {30.3, 40.2}, {350.7, 40.2}, {350.7, 250.1}}, 1.7, 50},
        {{{200.5, 260.25}, {190.5, 260.25}, {190.5, 30.75}, {202.5, 30.75}, {202.5, 200.4}}, 2.6, 50},
        {{{50.4, 120.6}, {50.4, 117.1}, {53.9, 117.1}, {53.9, 290.3}}, 3.0, 50},
        {{{360.2, 20.8}, {360.2, 200.3}, {40.6, 200.3}, {40.6, 60.9}}, 2.9, 50},
        {{{20.0, 150.5}, {300.0, 150.5}, {120.0, 150.5}}, 2.2, 2},
    };
    for (const auto& entry : cases) {
        const QPainterPath path = MakeRoundedPath(entry.route, 40.0);
        const QPen pen(QBrush(QColor(60, 40, 150)), entry.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QImage expected = Paint([&](QPainter& painter) {
            painter.setPen(pen);
            painter.drawPath(path);
        });
        const QImage drawn = Paint([&](QPainter& painter) {
            // A failing ASSERT leaves only this lambda, not the test, so the comparison below
            // still runs, on a page left without the stroke. The optional is checked before it is
            // read.
            ASSERT_TRUE(CanPaintSplitStroke(painter, pen));
            const std::optional<SplitStroke> pieces = MakeSplitStroke(path, pen);
            ASSERT_TRUE(pieces);
            PaintSplitStroke(painter, *pieces, pen);
        });
        const PictureDifference difference = ComparePictures(drawn, expected);
        EXPECT_GT(difference.painted, 300) << entry.width;
        // Two pieces that each cover half of a pixel leave it 1 - 0.5 * 0.5 = 0.75 covered where a
        // single stroke gives 0.5. For this pen's green of 40 on white that is about 54 levels,
        // well within the limit.
        EXPECT_LE(difference.worst, 96) << "an edge pixel blended twice at most, width " << entry.width;
        EXPECT_LT(difference.visible, difference.painted / entry.differingShare)
            << "no gap, seam or shifted edge, width " << entry.width;
    }
}

// Routes meant along the axes whose legs end a rounding off them, as the
// arrows' ends come: the legs are boxes as those exactly along the axes,
// none is stroked as a slanted line, and the pieces paint what those of
// the route along the axes paint.
TEST_F(SplitStrokeTest, LegsARoundingOffTheirAxesAreBoxesAsThoseAlongThem)
{
    // Steps a value by the given number of neighbouring doubles, up for a positive count and down
    // for a negative one. Such an offset is far below a pixel, yet enough for an exact comparison
    // of two coordinates to fail.
    const auto off = [](double value, int ulps) {
        for (int step = 0; step < std::abs(ulps); ++step) {
            value = std::nextafter(value, ulps > 0 ? 1e9 : -1e9);
        }
        return value;
    };
    const std::vector<QPointF> route {{143.64705882352945, 280.6}, {143.64705882352945, 40.2},
        {350.7, 40.2}, {350.7, 250.1}};
    const struct {
        const char* what;
        std::vector<QPointF> route;
    } cases[] = {
        {"first leg's start", {{off(route[0].x(), -3), route[0].y()}, route[1], route[2], route[3]}},
        {"first leg's corner", {route[0], {off(route[1].x(), 2), route[1].y()}, route[2], route[3]}},
        {"level's end", {route[0], route[1], {route[2].x(), off(route[2].y(), 4)}, route[3]}},
        {"last leg's end", {route[0], route[1], route[2], {off(route[3].x(), -1), route[3].y()}}},
    };
    const QPen pen(QBrush(QColor(60, 40, 150)), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto paint = [&](const std::vector<QPointF>& points) {
        const std::optional<SplitStroke> pieces = MakeSplitStroke(MakeRoundedPath(points, 40.0), pen);
        // Four points make three legs, and each has to come out as a box; an entry in lines would
        // mean that a leg was taken as slanted. These checks don't stop the test, so the optional
        // is asked again before it is read.
        EXPECT_TRUE(pieces && pieces->lines.empty());
        EXPECT_EQ(pieces ? pieces->boxes.size() : 0U, 3U);
        return Paint([&](QPainter& painter) {
            if (pieces) {
                PaintSplitStroke(painter, *pieces, pen);
            }
        });
    };
    // The reference is painted from pieces too, not as a whole stroke, which is why the limits
    // below are much tighter than in the test above.
    const QImage along = paint(route);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const QImage drawn = paint(entry.route);
        const PictureDifference difference = ComparePictures(drawn, along);
        EXPECT_GT(difference.painted, 300);
        // A box at an end a rounding off rounds an edge pixel's share at
        // most a step otherwise.
        EXPECT_LE(difference.worst, 1);
        EXPECT_EQ(difference.visible, 0);
    }
}

TEST_F(SplitStrokeTest, CoveredRectMatchesTheAntialiasedFill)
{
    const QColor color(200, 30, 90);
    // Thin upright and level bars with fractional edges, one on whole pixels, and one that runs
    // from -50.5 to 549.5 and past the bottom, so that it is cut on three sides of the page.
    const QRectF rectangles[] = {QRectF(10.3, 20.7, 2.6, 230.1), QRectF(40.0, 10.0, 300.0, 3.0),
        QRectF(60.45, 100.55, 2.6, 4.3), QRectF(100.9, 150.2, 250.6, 1.3), QRectF(-50.5, 280.5, 600.0, 40.0)};
    for (const QRectF& rectangle : rectangles) {
        const QImage expected = Paint([&](QPainter& painter) { painter.fillRect(rectangle, color); });
        const QImage drawn = Paint([&](QPainter& painter) {
            FillCoveredRect(painter, rectangle, color);
            // The fill works on the caller's painter, so a hint it left changed would alter what
            // is painted next.
            EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing)) << "antialiasing is back on";
        });
        EXPECT_LE(ComparePictures(drawn, expected).worst, 3) << "only rounding of the coverage may differ";
    }
}

// The interior told as covered must be exactly the pixels the fill paints in
// its colour over anything: one pixel too many there lets an item below
// leave out a pixel that shows through.
TEST_F(SplitStrokeTest, CoveredInteriorIsWhatTheFillPaintsOpaque)
{
    const QColor color(200, 30, 90);
    const QRectF rectangles[] = {QRectF(10.3, 20.7, 2.6, 230.1), QRectF(40.0, 10.0, 300.0, 3.0),
        QRectF(60.45, 100.55, 2.6, 4.3), QRectF(100.9, 150.2, 250.6, 1.3), QRectF(-50.5, 280.5, 600.0, 40.0),
        QRectF(20.0, 30.0, 1.0, 1.0), QRectF(20.5, 30.0, 1.0, 5.0), QRectF(70.2, 40.1, 1.9, 60.0),
        QRectF(80.0, 50.0, 2.0, 0.6), QRectF(390.5, 120.0, 30.0, 2.5), QRectF(150.0, 160.0, 0.0, 5.0)};
    for (const QRectF& rectangle : rectangles) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        // On a transparent page a pixel has the exact opaque colour only if it was covered in
        // full; a partly covered one keeps a lower alpha. The first rectangle spans x 10.3 to 12.9
        // and y 20.7 to 250.8, so its interior is column 11, rows 21 to 249. One from 20.5 to 21.5
        // covers two columns by half and has no interior, nor has the one without width.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        FillCoveredRect(painter, rectangle, color);
        const QRect interior = GetCoveredRectInterior(rectangle, image);
        painter.end();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool opaque = image.pixel(x, y) == color.rgba();
                ASSERT_EQ(opaque, interior.contains(x, y)) << "pixel " << x << ", " << y << " of " << rectangle.x()
                                                           << ", " << rectangle.y() << " " << rectangle.width()
                                                           << " x " << rectangle.height();
            }
        }
    }
}

TEST_F(SplitStrokeTest, PiecesAreRefusedWhereOverlapsWouldShowOrTheStrokeIsNotRound)
{
    const QPen round(QBrush(Qt::blue), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Each of these pens differs from the round one in a single property, so each refusal below
    // has one cause.
    QPen translucent(round);
    translucent.setColor(QColor(0, 0, 255, 128));
    QPen thin(round);
    thin.setWidthF(1.0);
    QPen flat(round);
    flat.setCapStyle(Qt::FlatCap);
    QPen dashed(round);
    dashed.setStyle(Qt::DashLine);
    // Paint serves here to hand over a painter on a fresh page; the picture itself is dropped.
    Paint([&](QPainter& painter) {
        EXPECT_TRUE(CanPaintSplitStroke(painter, round));
        EXPECT_FALSE(CanPaintSplitStroke(painter, translucent));
        EXPECT_FALSE(CanPaintSplitStroke(painter, thin));
        EXPECT_FALSE(CanPaintSplitStroke(painter, flat));
        EXPECT_FALSE(CanPaintSplitStroke(painter, dashed));
        // At half opacity two overlapping pieces would cover their common pixels to 0.75, and the
        // joints would show. The opacity is put back at once, as the transform is later, so that
        // the next refusal can't come from this one.
        painter.setOpacity(0.5);
        EXPECT_FALSE(CanPaintSplitStroke(painter, round)) << "dimmed";
        painter.setOpacity(1.0);
        painter.translate(0.5, 0.0);
        EXPECT_FALSE(CanPaintSplitStroke(painter, round)) << "the pieces are in device pixels";
        painter.resetTransform();
        // After a whole offset each box edge keeps its place within a pixel, unlike after the half
        // pixel above.
        painter.translate(3.0, -2.0);
        EXPECT_TRUE(CanPaintSplitStroke(painter, round)) << "whole pixels away they are still device pixels";
        painter.resetTransform();
        // Comes last because it isn't set back: a check added after it would be refused for this
        // reason.
        painter.setRenderHint(QPainter::Antialiasing, false);
        EXPECT_FALSE(CanPaintSplitStroke(painter, round));
    });
    // At a ratio of 2 one unit of the painter is two device pixels, even though its own transform
    // is the identity.
    QImage highResolution(40, 40, QImage::Format_ARGB32_Premultiplied);
    highResolution.setDevicePixelRatio(2.0);
    QPainter scaled(&highResolution);
    scaled.setRenderHint(QPainter::Antialiasing, true);
    EXPECT_FALSE(CanPaintSplitStroke(scaled, round)) << "a pixel of the painter is no pixel of the device";
    scaled.end();
    // Without a line to split, the result is an empty optional, which callers have to test before
    // painting.
    EXPECT_FALSE(MakeSplitStroke(QPainterPath(), round));
    QPainterPath twoLines;
    twoLines.moveTo(0, 0);
    twoLines.lineTo(10, 0);
    twoLines.moveTo(0, 10);
    twoLines.lineTo(10, 10);
    EXPECT_FALSE(MakeSplitStroke(twoLines, round)) << "one subpath only";
}

// A whole haul arrow, with its head and dot, against the way it was painted
// before: the line stroked whole, head and dot filled and outlined.
TEST_F(SplitStrokeTest, HaulArrowLooksAsStrokedWhole)
{
    const std::vector<QPointF> routes[] = {
        {{40.5, 270.25}, {40.5, 60.75}, {330.25, 60.75}, {330.25, 240.5}},
        {{210.3, 250.6}, {200.3, 250.6}, {200.3, 20.2}, {212.7, 20.2}, {212.7, 180.9}},
    };
    const QColor color(110, 50, 160);
    for (const bool outline : {true, false}) {
        for (const std::vector<QPointF>& route : routes) {
            const HaulArrowPaths paths = MakeHaulArrowPaths(route, QTransform());
            const QPen pen(QBrush(color), 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            const QBrush brush(color);
            const QImage expected = Paint([&](QPainter& painter) {
                // The line is drawn before the brush is set. drawPath fills an open path as if it
                // were closed, so with the brush already there the area between the legs would be
                // filled.
                painter.setPen(pen);
                painter.drawPath(paths.GetLine());
                painter.setPen(outline ? pen : QPen(Qt::NoPen));
                painter.setBrush(brush);
                painter.drawPath(paths.GetHead());
                painter.drawPath(paths.GetDot());
            });
            const QImage drawn = Paint([&](QPainter& painter) { PaintHaulArrow(painter, paths, pen, brush, outline); });
            const PictureDifference difference = ComparePictures(drawn, expected);
            EXPECT_LE(difference.worst, 96) << outline;
            // Allows under 2 percent of the painted pixels to differ visibly, as for most routes
            // of the bare stroke.
            EXPECT_LT(difference.visible, difference.painted / 50) << outline;
            // Painted again with the pieces kept from the first time.
            EXPECT_EQ(Paint([&](QPainter& painter) { PaintHaulArrow(painter, paths, pen, brush, outline); }), drawn);
        }
    }
}

// Between frames an arrow lets go of the outlines of its bends and head:
// its boxes still serve the cover without making them again, a worker's
// paint refuses until they are prepared, and every paint after paints what
// the first did, to the bit, with the same boxes. Made again by a paint,
// they stay but where asked.
TEST_F(SplitStrokeTest, HaulArrowOutlinesLetGoPaintTheSameWhenMadeAgain)
{
    const std::vector<QPointF> routes[] = {
        {{40.5, 270.25}, {40.5, 60.75}, {330.25, 60.75}, {330.25, 240.5}},
        {{210.3, 250.6}, {200.3, 250.6}, {200.3, 20.2}, {212.7, 20.2}, {212.7, 180.9}},
        {{120.5, 280.5}, {120.5, 130.5}, {127.5, 130.5}, {127.5, 200.5}},
    };
    const QColor color(30, 140, 90);
    for (const double width : {1.5, 2.8}) {
        for (const std::vector<QPointF>& route : routes) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", " << route.size() << " points");
            // The object is const, yet the calls below make, release and remake the pieces it
            // keeps. So the order of the calls matters here: each check depends on the state that
            // the one before left.
            const HaulArrowPaths paths = MakeHaulArrowPaths(route, QTransform());
            const QPen pen(QBrush(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            const QBrush brush(color);
            const QImage first = Paint([&](QPainter& painter) { PaintHaulArrow(painter, paths, pen, brush, true); });
            const std::vector<QRectF>* boxes = GetHaulArrowLineBoxes(paths, QTransform(), pen, brush, true);
            ASSERT_NE(boxes, nullptr);
            // A copy, because the pointer leads to storage kept with the arrow; comparing that
            // with itself later would prove nothing.
            const std::vector<QRectF> firstBoxes = *boxes;
            EXPECT_FALSE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));

            ReleaseHaulArrowOutlines(paths);
            EXPECT_TRUE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));
            // The question is tied to the transform the pieces were made for: at an offset of 1
            // there is nothing that was released, so the answer is no.
            EXPECT_FALSE(HasReleasedHaulArrowOutlines(paths, QTransform::fromTranslate(1.0, 0.0), pen));
            ASSERT_NE(GetHaulArrowLineBoxes(paths, QTransform(), pen, brush, true), nullptr);
            EXPECT_EQ(*GetHaulArrowLineBoxes(paths, QTransform(), pen, brush, true), firstBoxes);
            EXPECT_TRUE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen)) << "the boxes made nothing again";
            // Starts as true, so only an actual refusal from the worker's paint can turn it to
            // false. The page also has to stay blank: a refusal comes before the first pixel, not
            // halfway through the arrow.
            bool painted = true;
            const QImage refused = Paint([&](QPainter& painter) {
                painted = PaintHaulArrowOnWorker(painter, paths, pen, brush, true);
            });
            EXPECT_FALSE(painted) << "a worker paints only what was prepared";
            EXPECT_EQ(refused, Paint([](QPainter&) {}));

            const QImage again = Paint([&](QPainter& painter) { PaintHaulArrow(painter, paths, pen, brush, true); });
            EXPECT_FALSE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));
            EXPECT_EQ(again, first);
            // Painted again at this transform, the arrow keeps them from
            // then on, but where asked.
            ReleaseHaulArrowOutlines(paths);
            EXPECT_FALSE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));

            // The second argument is the way to ask for it outright. It is needed because the
            // repaint above made the arrow hold on to its outlines, as the plain call just showed.
            ReleaseHaulArrowOutlines(paths, true);
            EXPECT_TRUE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));
            const QImage prepared = Paint([&](QPainter& painter) {
                // Preparing goes first and takes the painter, pen and brush that the worker's
                // paint is given next. After it that paint finds what it needs and gives the same
                // pixels as the first one.
                PrepareHaulArrow(painter, paths, pen, brush, true);
                painted = PaintHaulArrowOnWorker(painter, paths, pen, brush, true);
            });
            EXPECT_TRUE(painted);
            EXPECT_EQ(prepared, first);

            ReleaseHaulArrowOutlines(paths, true);
            EXPECT_TRUE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));
            // Does the same as preparing, but takes no painter, so outlines can be made again away
            // from a paint. The boxes come out equal to the first ones too.
            RestoreHaulArrowOutlines(paths, brush, true);
            EXPECT_FALSE(HasReleasedHaulArrowOutlines(paths, QTransform(), pen));
            const QImage restored = Paint([&](QPainter& painter) {
                painted = PaintHaulArrowOnWorker(painter, paths, pen, brush, true);
            });
            EXPECT_TRUE(painted);
            EXPECT_EQ(restored, first);
            EXPECT_EQ(*GetHaulArrowLineBoxes(paths, QTransform(), pen, brush, true), firstBoxes);
        }
    }
}

// Painted under a clip, as a kept picture is painted again over a small
// area, an arrow leaves out the pieces the clip hides and paints every
// pixel inside as it does without the clip.
TEST_F(SplitStrokeTest, ClippedHaulArrowPaintsTheSamePixelsInsideTheClip)
{
    const std::vector<QPointF> route {{40.5, 270.25}, {40.5, 60.75}, {330.25, 60.75}, {330.25, 240.5}};
    const HaulArrowPaths paths = MakeHaulArrowPaths(route, QTransform());
    const QColor color(110, 50, 160);
    const QPen pen(QBrush(color), 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Painted first and without a clip, so the clipped paints that follow find the pieces this one
    // left in the arrow.
    const QImage whole = Paint([&](QPainter& painter) { PaintHaulArrow(painter, paths, pen, QBrush(color), true); });
    const QRect clips[] = {
        {36, 100, 8, 40},     // across the left leg
        {30, 50, 60, 40},     // the left bend
        {300, 55, 40, 12},    // the right bend's start
        {322, 230, 16, 20},   // the head
        {34, 262, 14, 14},    // the dot
        {150, 57, 1, 1},      // one pixel of the top leg
        {44, 64, 6, 6},       // inside the bend, where nothing is painted
        {100, 120, 100, 100}, // far from all
    };
    for (const QRect& clip : clips) {
        const QImage clipped = Paint([&](QPainter& painter) {
            // The clip is set before the arrow is painted, as it is what the arrow goes by in
            // leaving out pieces.
            painter.setClipRect(clip);
            PaintHaulArrow(painter, paths, pen, QBrush(color), true);
        });
        // Builds the expected picture from a blank page and the clip's cut of the whole one.
        // Source and target rectangle are the same, so the pixels are copied unscaled, and
        // anything painted outside the clip shows as a difference.
        QImage expected = Paint([](QPainter&) {});
        QPainter copy(&expected);
        copy.drawImage(clip, whole, clip);
        copy.end();
        EXPECT_EQ(clipped, expected) << clip.x() << ", " << clip.y();
    }
}

// The arrow's parts in scene units are made only when asked, as the device
// pixels' parts mapped back through the transform they were made for, to
// the bit; a route without points has none.
TEST_F(SplitStrokeTest, HaulArrowSceneUnitsAreItsDevicePixelsMappedBack)
{
    const std::vector<QPointF> route {{40.5, 270.25}, {40.5, 60.75}, {330.25, 60.75}, {330.25, 240.5}};
    // The route is given in device pixels and the transform leads from scene units to them. The
    // second one flips y: the device point (40.5, 270.25) goes back to x = (40.5 - 13.25) / 0.37,
    // about 73.65, and y = (270.25 - 700.125) / -2.5 = 171.95.
    const QTransform transforms[] = {QTransform(), QTransform(0.37, 0.0, 0.0, -2.5, 13.25, 700.125),
        QTransform::fromTranslate(-0.5, 3.75)};
    // Compares type and coordinates of each element by their bytes. The path's own comparison
    // allows a tolerance, and would miss parts that were mapped in another order of steps.
    const auto same = [](const QPainterPath& a, const QPainterPath& b) {
        if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) {
            return false;
        }
        for (int index = 0; index < a.elementCount(); ++index) {
            const QPainterPath::Element x = a.elementAt(index);
            const QPainterPath::Element y = b.elementAt(index);
            if (x.type != y.type || std::memcmp(&x.x, &y.x, sizeof x.x) != 0 || std::memcmp(&x.y, &y.y, sizeof x.y) != 0) {
                return false;
            }
        }
        return true;
    };
    for (const QTransform& transform : transforms) {
        const HaulArrowPaths paths = MakeHaulArrowPaths(route, transform);
        const QTransform inverse = transform.inverted();
        // Made here from the route's first point rather than asked from the arrow, so the dot has
        // a reference of its own.
        QPainterPath dot;
        dot.addEllipse(route.front(), HAUL_ARROW_DOT_RADIUS, HAUL_ARROW_DOT_RADIUS);
        EXPECT_TRUE(same(paths.GetLine(), inverse.map(paths.MakeDeviceLine())));
        EXPECT_TRUE(same(paths.GetHead(), inverse.map(paths.MakeDeviceHead())));
        EXPECT_TRUE(same(paths.GetDot(), inverse.map(dot)));
        EXPECT_EQ(paths.MakeDeviceDot(), dot.boundingRect());
        const HaulArrowPaths copy = paths;
        EXPECT_TRUE(same(copy.GetLine(), paths.GetLine())) << "a copy keeps them";
    }
    // With no first point to set a dot at and no last one for a head, all the parts come back
    // empty.
    const HaulArrowPaths none = MakeHaulArrowPaths({}, QTransform::fromScale(2.0, 2.0));
    EXPECT_TRUE(none.GetLine().isEmpty());
    EXPECT_TRUE(none.GetHead().isEmpty());
    EXPECT_TRUE(none.GetDot().isEmpty());
    EXPECT_TRUE(none.MakeDeviceDot().isNull());
}

// A label laid out once draws as DrawTextAt draws it, wherever it goes,
// and follows a change of text.
TEST_F(SplitStrokeTest, KeptTextLayoutDrawsAsTextAt)
{
    const QString texts[] = {QStringLiteral("10 m3, 2400 m"), QStringLiteral("7 m3"),
        QStringLiteral("1,250 m3, 800 m\n30 t, 920 m"), QStringLiteral("3 m3, 1 m\n12,500 t, 1,100 m\n7 m3"),
        QStringLiteral("125,000 m3, 12,800 m")};
    const QPointF points[] = {{180.0, 120.0}, {180.4, 120.7}, {33.13, 250.55}, {301.5, 80.25}, {99.99, 10.01}};
    // One layout serves all texts and points. Within a text it has to redraw what it laid out at a
    // new place, and at the next text it has to notice that its layout no longer fits. The texts
    // run from one line to three.
    TextAtLayout layout;
    for (const QString& text : texts) {
        for (const QPointF& point : points) {
            const auto draw = [&](bool kept) {
                return Paint([&](QPainter& painter) {
                    painter.setPen(Qt::black);
                    painter.setOpacity(0.9);
                    if (kept) {
                        layout.Draw(painter, point, text, QColor(Qt::blue), Qt::white);
                    } else {
                        DrawTextAt(painter, point, text, QColor(Qt::blue), Qt::white);
                    }
                });
            };
            const QImage expected = draw(false);
            // Two blank pages would be equal as well, so the reference first has to show that it
            // holds any ink.
            EXPECT_NE(expected, Paint([](QPainter&) {})) << "something is drawn";
            EXPECT_EQ(draw(true), expected) << text.toStdString() << " at " << point.x() << ", " << point.y();
        }
    }
}

// Pixels written straight are those the painter's fills write, to the bit,
// over any picture, in either kind of image, moved and clipped.
TEST_F(SplitStrokeTest, DirectPixelsFillAsThePainterFills)
{
    const struct {
        QImage::Format format;
        QPoint translation;
        QRect clip;
        QColor color;
    } cases[] = {
        {QImage::Format_ARGB32_Premultiplied, {0, 0}, {}, QColor(200, 30, 90)},
        {QImage::Format_ARGB32_Premultiplied, {7, -3}, {}, QColor(120, 90, 60)},
        {QImage::Format_ARGB32_Premultiplied, {0, 0}, {15, 25, 200, 180}, QColor(10, 250, 128)},
        {QImage::Format_ARGB32_Premultiplied, {-4, 9}, {0, 0, 90, 300}, QColor(255, 255, 255)},
        {QImage::Format_ARGB32_Premultiplied, {0, 0}, {}, QColor(60, 40, 150, 180)},
        {QImage::Format_RGB32, {0, 0}, {}, QColor(200, 30, 90)},
        {QImage::Format_RGB32, {3, 5}, {40, 10, 100, 100}, QColor(0, 0, 0)},
    };
    const QRectF rectangles[] = {QRectF(10.3, 20.7, 2.6, 230.1), QRectF(40.0, 10.0, 300.0, 3.0),
        QRectF(60.45, 100.55, 2.6, 4.3), QRectF(100.9, 150.2, 250.6, 1.3), QRectF(-50.5, 280.5, 600.0, 40.0),
        QRectF(70.02, 40.98, 1.96, 60.01), QRectF(390.5, 120.0, 30.0, 2.5)};
    for (const auto& entry : cases) {
        // Every channel of the picture below takes many values.
        QImage below(400, 300, entry.format);
        for (int y = 0; y < below.height(); ++y) {
            for (int x = 0; x < below.width(); ++x) {
                // Alpha varies over the page, but is full where the format has none. The colours
                // are scaled by it, since in a premultiplied image none may exceed the alpha: at
                // (10, 20) alpha is 330 % 256 = 74 and red 50 * 74 / 255 = 14.
                const int alpha = entry.format == QImage::Format_RGB32 ? 255 : (x * 7 + y * 13) % 256;
                const auto channel = [alpha](int value) { return value % 256 * alpha / 255; };
                below.setPixel(x, y, qRgba(channel(x * 3 + y), channel(x + y * 5), channel(x * y), alpha));
            }
        }
        for (const QRectF& rectangle : rectangles) {
            const auto fill = [&](bool direct) {
                QImage image = below.copy();
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing, true);
                // The translation comes before the clip, so the clip moves with it: offset (3, 5)
                // takes the clip at (40, 10) to (43, 15) in the image. Offset (-4, 9) pushes a
                // clip partly off the page, where a direct write would leave the row.
                painter.translate(entry.translation);
                if (!entry.clip.isNull()) {
                    painter.setClipRect(entry.clip);
                }
                // Asked only once transform and clip are set, as both decide whether and where
                // pixels may be written. The null pointer otherwise passed to the fill leaves the
                // work to the painter.
                const std::optional<DirectPixels> pixels = direct ? FindDirectPixels(painter) : std::nullopt;
                EXPECT_EQ(direct, pixels.has_value());
                FillCoveredRect(painter, rectangle, entry.color, pixels ? &*pixels : nullptr);
                painter.end();
                return image;
            };
            EXPECT_EQ(fill(true), fill(false)) << "format " << entry.format << ", " << rectangle.x() << ", "
                                               << rectangle.y() << " " << rectangle.width() << " x "
                                               << rectangle.height();
        }
    }
}

// A widget's painter paints on the image behind it, at the widget's place
// and within the region painted: the pixels written straight land where
// the painter's fills put them, and nowhere else.
TEST_F(SplitStrokeTest, DirectPixelsFillAWidgetAsItsPainterFills)
{
    // The test sets direct before a render and reads found after it, since the painter exists only
    // inside paintEvent. Each rectangle gets a lighter colour, so the order of overlapping ones
    // shows.
    class Filler : public QWidget {
    public:
        bool direct = false;
        bool found = false;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing, true);
            const std::optional<DirectPixels> pixels = direct ? FindDirectPixels(painter) : std::nullopt;
            found = pixels.has_value();
            const QRectF rectangles[] = {QRectF(10.3, 20.7, 2.6, 230.1), QRectF(40.0, 10.0, 300.0, 3.0),
                QRectF(100.9, 150.2, 250.6, 1.3), QRectF(-50.5, 180.5, 600.0, 40.0)};
            QColor color(120, 90, 60);
            for (const QRectF& rectangle : rectangles) {
                FillCoveredRect(painter, rectangle, color, pixels ? &*pixels : nullptr);
                color = color.lighter(130);
            }
        }
    };
    // The last case has a region of two rectangles, for which direct pixels are refused. The
    // widget then falls back on the painter, and the picture still has to be the same.
    const struct {
        QPoint offset;
        QRegion region;
        bool direct;
    } cases[] = {
        {{0, 0}, QRegion(), true},
        {{17, 9}, QRegion(), true},
        {{5, 3}, QRegion(30, 15, 150, 200), true},
        {{0, 0}, QRegion(0, 0, 60, 60) + QRegion(100, 100, 80, 80), false},
    };
    Filler widget;
    widget.resize(300, 250);
    for (const auto& entry : cases) {
        const auto render = [&](bool direct) {
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(30, 200, 90));
            widget.direct = direct;
            // The empty flags leave out the window background and the children, so only what
            // paintEvent draws changes the green page, and stray pixels stand out.
            widget.render(&image, entry.offset, entry.region, QWidget::RenderFlags());
            return image;
        };
        const QImage expected = render(false);
        QImage blank(expected.size(), expected.format());
        blank.fill(QColor(30, 200, 90));
        EXPECT_NE(expected, blank) << "something is drawn";
        // Rendered after the reference, because each render overwrites found and the check below
        // is about this one.
        const QImage drawn = render(true);
        EXPECT_EQ(widget.found, entry.direct) << entry.offset.x() << ", " << entry.offset.y();
        EXPECT_EQ(drawn, expected) << entry.offset.x() << ", " << entry.offset.y();
    }
}

// Where the painter blends, maps or clips otherwise, or the image holds its
// pixels otherwise, the pixels are left to it.
TEST_F(SplitStrokeTest, DirectPixelsAreRefusedWhereThePainterPaintsOtherwise)
{
    // Each entry changes one thing from a painter that would be accepted, which the plain one
    // after the loop shows. Without that last check a function that refused everything would pass.
    const struct {
        const char* what;
        QImage::Format format;
        std::function<void(QPainter&)> setUp;
    } cases[] = {
        {"half opacity", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); }},
        {"another blend", QImage::Format_ARGB32_Premultiplied,
            [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"part of a pixel", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(0.5, 0.0); }},
        {"a scale", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.scale(2.0, 2.0); }},
        {"a clip of two rectangles", QImage::Format_ARGB32_Premultiplied,
            [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10)); }},
        {"a clip off the pixels", QImage::Format_ARGB32_Premultiplied,
            [](QPainter& p) { p.setClipRect(QRectF(0.5, 0.0, 100.0, 100.0)); }},
        {"plain alpha", QImage::Format_ARGB32, [](QPainter&) {}},
        {"16 bits", QImage::Format_RGB16, [](QPainter&) {}},
    };
    for (const auto& entry : cases) {
        QImage image(100, 100, entry.format);
        QPainter painter(&image);
        entry.setUp(painter);
        EXPECT_FALSE(FindDirectPixels(painter)) << entry.what;
    }
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_TRUE(FindDirectPixels(painter)) << "a plain painter";
}

// Layouts of the same text share what they laid out: each still draws as
// DrawTextAt in its own font, whichever layout laid the text out first and
// in whatever font.
TEST_F(SplitStrokeTest, LayoutsOfOneTextDrawAsTextAtInTheirFonts)
{
    const struct {
        const char* text;
        double pointSize;
        bool bold;
        QPointF point;
    } cases[] = {
        {"10 m3, 150 m", 9.0, false, {120.3, 80.6}},
        {"10 m3, 150 m", 9.0, false, {240.75, 150.2}},
        {"10 m3, 150 m", 12.0, false, {120.3, 80.6}},
        {"10 m3, 150 m", 9.0, true, {60.5, 200.5}},
        {"10 m3, 160 m", 9.0, false, {120.3, 80.6}},
        {"10 m3, 150 m", 12.0, false, {300.1, 40.9}},
    };
    // The cases take turns on two layouts: the first gets cases 0, 2 and 4, the second 1, 3 and 5.
    // So the second meets a text that the first has already laid out, in the same font for case 1
    // and in another for case 3. In case 5 it goes to the 12 point size that the first used in
    // case 2.
    std::vector<TextAtLayout> layouts(2);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& entry = cases[index];
        const QString text = QString::fromLatin1(entry.text);
        QFont font;
        font.setPointSizeF(entry.pointSize);
        font.setBold(entry.bold);
        const auto draw = [&](bool kept) {
            return Paint([&](QPainter& painter) {
                // Set on the painter, not passed along, so the kept layout has to take the font
                // from there to notice that it changed.
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.setOpacity(0.9);
                if (kept) {
                    layouts[index % layouts.size()].Draw(painter, entry.point, text, QColor(Qt::blue), Qt::white);
                } else {
                    DrawTextAt(painter, entry.point, text, QColor(Qt::blue), Qt::white);
                }
            });
        };
        const QImage expected = draw(false);
        EXPECT_NE(expected, Paint([](QPainter&) {})) << "something is drawn";
        EXPECT_EQ(draw(true), expected) << entry.text << " in " << entry.pointSize << (entry.bold ? " bold" : "");
    }
}

} // namespace
} // namespace hl::gui
