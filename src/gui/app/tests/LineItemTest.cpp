/*
 * Checks the outline, hit area, dashes and painting of line items, and how rectangle and ellipse
 * items move by their corners. AddLine places a rubber-band line straight in the scene, while
 * AddLineObject goes through a document edit and a view update. Lengths are chosen in pixels:
 * Scene turns them into scene coordinates for the item, and Pixel and PixelPath turn the item's
 * geometry back for the checks. A path read after a setter reflects it, so a test can restyle a
 * line between checks. Some tests call paint directly on an image, which leaves the rest of the
 * scene out.
 */
#include "DrawingTestSupport.h"

#include "gui/graphics/EllipseGraphicsItem.h"
#include "gui/graphics/LineGraphicsItem.h"
#include "gui/graphics/RectangleGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/Ellipse.h"
#include "presentation/Line.h"
#include "presentation/Rectangle.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using hl::gui::LineGraphicsItem;
using HeadType = hl::presentation::Line::HeadType;

class LineItemTest : public hl::gui::test::DrawingViewTest {
protected:
    // A rubber-band line of the given pixel length, horizontal through the
    // middle of the view; owned by the scene.
    LineGraphicsItem* AddLine(double pixels, QPointF start = {})
    {
        // A null start stands for the default place, so pixel (0, 0) cannot be passed as a start.
        // isNull holds just when both coordinates are zero.
        if (start.isNull()) {
            start = Pixel({0.3, 0.5});
        }
        auto* item = new LineGraphicsItem(QLineF(Scene(start), Scene(start + QPointF(pixels, 0.0))),
            QPen(Qt::black, 1.0), QBrush(Qt::darkBlue), *m_view.GetSceneWidget());
        m_view.GetScene().addItem(item);
        return item;
    }
    // The outline in pixels.
    QPainterPath PixelPath(const LineGraphicsItem& item)
    {
        // GetPath is in scene units; the widget's transform turns it into the pixels in which
        // widths and head sizes are given.
        return m_view.GetSceneWidget()->GetTransform().map(item.GetPath());
    }
    // Creates the line and runs adjust inside one edit, so the view first meets the object with
    // its final properties. The update afterwards makes the item that ItemOf looks up.
    hl::presentation::Line* AddLineObject(const QPointF& from, const QPointF& to,
        const std::function<void(hl::presentation::Line&)>& adjust = {})
    {
        hl::presentation::Line* line = nullptr;
        Edit("Line", [&] {
            line = hl::serialization::Create<hl::presentation::Line>(from.x(), from.y(), to.x(), to.y(), Settings());
            if (adjust) {
                adjust(*line);
            }
        });
        m_view.Update();
        return line;
    }
};

bool IsNear(const QPointF& a, const QPointF& b)
{
    return QLineF(a, b).length() < 1e-6;
}

// Element for element and bit for bit; QPainterPath's own comparison allows
// for rounding.
bool AreSamePaths(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) {
        return false;
    }
    for (int index = 0; index < a.elementCount(); ++index) {
        const QPainterPath::Element& left = a.elementAt(index);
        const QPainterPath::Element& right = b.elementAt(index);
        // memcmp tells apart values that == calls equal, such as 0.0 and -0.0, and takes a NaN as
        // equal to one with the same bits.
        if (left.type != right.type || std::memcmp(&left.x, &right.x, sizeof(double)) != 0
            || std::memcmp(&left.y, &right.y, sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(LineItemTest, ShortLinesCapWidthsAndHeadsAtHalfTheirLength)
{
    LineGraphicsItem* line = AddLine(8.0);
    // Both widths ask for 10, but the line is 8 long, so the cap is 8 / 2 = 4: the outline reaches
    // 2 to each side of the axis.
    line->SetStartWidth(10.0);
    line->SetEndWidth(10.0);
    QRectF bounds = PixelPath(*line).boundingRect();
    EXPECT_NEAR(bounds.height(), 4.0, 1e-6) << "widths are capped at half the length";
    EXPECT_NEAR(bounds.width(), 8.0, 1e-6);

    line->SetHeadLength(10.0);
    line->SetHeadThickness(5.0);
    line->SetStartType(HeadType::ARROW);
    // The head length of 10 falls to 4 in the same way. The tip sits on the line's start, and the
    // base lies 4 further on, at 2 above and 2 below the axis, so the height stays 4.
    const QPointF a = Pixel(line->GetLine().p1());
    const QPainterPath path = PixelPath(*line);
    // Tip and base: the head is 4 long and reaches 2 off the axis.
    const auto hasPoint = [&path](const QPointF& point) {
        for (int index = 0; index < path.elementCount(); ++index) {
            if (IsNear(path.elementAt(index), point)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasPoint(a));
    EXPECT_TRUE(hasPoint(a + QPointF(4.0, 2.0)));
    EXPECT_TRUE(hasPoint(a + QPointF(4.0, -2.0)));
    EXPECT_NEAR(path.boundingRect().height(), 4.0, 1e-6);
}

TEST_F(LineItemTest, AThinLineIsHitWithinFivePixels)
{
    LineGraphicsItem* line = AddLine(100.0);
    line->SetStartWidth(1.0);
    line->SetEndWidth(1.0);
    const QPointF middle = Pixel(line->GetLine().center());
    EXPECT_TRUE(line->contains(Scene(middle + QPointF(0.0, 2.0))));
    EXPECT_TRUE(line->contains(Scene(middle - QPointF(0.0, 2.0))));
    EXPECT_FALSE(line->contains(Scene(middle + QPointF(0.0, 3.5))));
    EXPECT_FALSE(PixelPath(*line).contains(middle + QPointF(0.0, 2.0))) << "the drawn line stays thin";
}

// The outline and the hit area in scene units are made when first asked
// for: a line asked after a move but before its update answers with its
// last geometry, as a line made there does, and after the update as a line
// made at the new place.
TEST_F(LineItemTest, OutlineAndHitAreaAreThoseOfTheLastGeometry)
{
    // Heads, widths and dashes all shape both paths.
    const auto styled = [](LineGraphicsItem* line) {
        line->SetStartWidth(3.0);
        line->SetEndWidth(7.0);
        line->SetHeadLength(6.0);
        line->SetHeadThickness(4.0);
        line->SetStartType(HeadType::ARROW);
        line->SetEndType(HeadType::ROUND);
        line->SetLineStyle(Qt::DashLine);
        return line;
    };
    // Neither added to the scene nor updated, so both paths are empty rather than made from the
    // line passed in.
    LineGraphicsItem unplaced(QLineF(0.1, 0.1, 0.4, 0.2), QPen(Qt::black, 1.0), QBrush(Qt::red),
        *m_view.GetSceneWidget());
    EXPECT_TRUE(unplaced.GetPath().isEmpty()) << "no geometry yet";
    EXPECT_TRUE(unplaced.shape().isEmpty());

    const QPointF start = Pixel({0.3, 0.5});
    LineGraphicsItem* moved = styled(AddLine(120.0, start));
    // The end moves by (30, 30) pixels, given in scene units and in pixels. The test reads no path
    // before this, so the next read is the first and still has to answer with the geometry from
    // before the move.
    moved->MovePoint(1, Scene(start + QPointF(150.0, 30.0)) - Scene(start + QPointF(120.0, 0.0)), QPoint(30, 30));
    LineGraphicsItem* before = styled(AddLine(120.0, start));
    // Guards the comparisons below, which two empty paths would pass.
    ASSERT_GT(before->GetPath().elementCount(), 8) << "heads and dashes";
    ASSERT_GT(before->shape().elementCount(), 4);
    EXPECT_TRUE(AreSamePaths(moved->GetPath(), before->GetPath()));
    EXPECT_TRUE(AreSamePaths(moved->shape(), before->shape()));

    moved->Update();
    // Made 1 pixel long and then given the moved line, so its geometry comes by another route; the
    // paths still have to match to the last bit.
    LineGraphicsItem* after = AddLine(1.0, start);
    after->SetLine(moved->GetLine());
    styled(after);
    EXPECT_TRUE(AreSamePaths(moved->GetPath(), after->GetPath()));
    EXPECT_TRUE(AreSamePaths(moved->GetShape(), after->GetShape()));
    EXPECT_FALSE(AreSamePaths(moved->GetPath(), before->GetPath())) << "the update made the outline again";
}

TEST_F(LineItemTest, FlatHeadsDrawATaperedQuadrilateralInTheObjectsColours)
{
    hl::presentation::Line* object = AddLineObject({0.2, 0.5}, {0.8, 0.5}, [](hl::presentation::Line& line) {
        line.SetProperty("startWidth", 10.0);
        line.SetProperty("endWidth", 40.0);
        line.SetColor(hl::serialization::Color(0xFF00C000u));
        line.SetStrokeColor(hl::serialization::Color(0xFFC00000u));
        line.SetStrokeWidth(3.0);
    });
    auto* item = ItemOf<LineGraphicsItem>(object);
    ASSERT_NE(item, nullptr);
    // The four corners lie half a width off the axis: 10 / 2 = 5 at the start and 40 / 2 = 20 at
    // the end.
    const QPolygonF polygon = PixelPath(*item).toFillPolygon();
    const QPointF a = Pixel({0.2, 0.5});
    const QPointF b = Pixel({0.8, 0.5});
    for (const QPointF& corner : {a + QPointF(0, 5), a - QPointF(0, 5), b + QPointF(0, 20), b - QPointF(0, 20)}) {
        EXPECT_TRUE(std::any_of(polygon.begin(), polygon.end(), [&](const QPointF& p) { return IsNear(p, corner); }))
            << corner.x() << ", " << corner.y();
    }
    const QImage image = Grab();
    const QPoint inside = ((a + b) / 2.0).toPoint();
    EXPECT_EQ(QColor(image.pixel(inside)), QColor(0, 0xC0, 0)) << "filled with color";
    // One pixel before the end, on the upper edge of the taper, where the stroke of 3 pixels
    // covers the fill.
    const QPoint edge = (b - QPointF(1.0, 20.0)).toPoint();
    EXPECT_EQ(QColor(image.pixel(edge)), QColor(0xC0, 0, 0)) << "outlined with strokeColor";
}

TEST_F(LineItemTest, DashesStartAtTheArrowBaseAndOnlyWhereVisible)
{
    LineGraphicsItem* line = AddLine(200.0);
    line->SetStartWidth(4.0);
    line->SetEndWidth(4.0);
    line->SetHeadLength(12.0);
    line->SetHeadThickness(6.0);
    line->SetStartType(HeadType::ARROW);
    line->SetLineStyle(Qt::DashLine);
    // With a width of 4 the pattern is a dash of 12 and a gap of 4, counted from the base of the
    // head at 12: dash 12 to 24, gap 24 to 28, dash from 28. The points at 26 and 30 fall in the
    // gap and the next dash.
    const QPointF a = Pixel(line->GetLine().p1());
    QPainterPath path = PixelPath(*line);
    // After the five points of the head the first dash runs on from its
    // base to 3 widths further.
    ASSERT_GT(path.elementCount(), 6);
    EXPECT_TRUE(path.elementAt(5).isLineTo());
    EXPECT_NEAR(path.elementAt(5).x, a.x() + 12.0 + 3 * 4.0, 1e-6);
    EXPECT_FALSE(path.contains(a + QPointF(12.0 + 3 * 4.0 + 2.0, 0.0))) << "then a gap";
    EXPECT_TRUE(path.contains(a + QPointF(12.0 + 4 * 4.0 + 2.0, 0.0))) << "then the next dash";

    // Wholly outside the view: the heads, nothing between them.
    const QPointF outside = Pixel({1.5, 1.5});
    LineGraphicsItem* hidden = AddLine(200.0, outside);
    hidden->SetStartWidth(4.0);
    hidden->SetEndWidth(4.0);
    hidden->SetLineStyle(Qt::DashDotLine);
    path = PixelPath(*hidden);
    EXPECT_FALSE(path.contains(outside + QPointF(100.0, 0.0)));
    EXPECT_LE(path.elementCount(), 8);
}

// Made again at every scroll, as its dashes start at the view's edge, a
// long line across the edge keeps its bounds to the view; a part of the
// view painted again gets there the very pixels of the whole line.
TEST_F(LineItemTest, ALineAcrossTheViewsEdgeKeepsToTheViewAndPaintsInParts)
{
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    const QPointF start = Pixel({0.2, 0.3});
    LineGraphicsItem* line = AddLine(6000.0, start);
    line->SetLine(QLineF(Scene(start), Scene(start + QPointF(6000.0, 700.0))));
    line->SetStartWidth(2.0);
    line->SetEndWidth(3.0);
    line->SetHeadLength(5.0);
    line->SetHeadThickness(5.0);
    line->SetStartType(HeadType::ARROW);
    line->SetEndType(HeadType::ARROW);
    line->SetLineStyle(Qt::DashLine);

    const QRectF shown(widget.rect());
    const QRectF bounds = widget.GetTransform().mapRect(line->sceneBoundingRect());
    // With the margin every item has about its bounds.
    EXPECT_TRUE(shown.adjusted(-8.0, -8.0, 8.0, 8.0).contains(bounds)) << "bounds in the view";
    EXPECT_LT(bounds.height(), 0.5 * shown.height()) << "a band along the line";
    EXPECT_GT(widget.GetTransform().mapRect(line->GetSceneRect()).width(), 5000.0) << "zooming takes all of it";

    const QStyleOptionGraphicsItem option;
    QImage whole(widget.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        line->paint(&painter, &option, nullptr);
    }
    QImage parts(widget.size(), QImage::Format_ARGB32_Premultiplied);
    parts.fill(Qt::white);
    // Strips across the dashes, and squares, at odd places.
    std::vector<QRect> areas;
    // The areas cover the widget once, without gaps or overlaps: strips 37 wide over the upper
    // half, then tiles of 29 by 23 over the rest. An overlap would blend antialiased edges twice
    // and spoil the exact comparison.
    for (int x = 0; x < widget.width(); x += 37) {
        areas.emplace_back(x, 0, 37, widget.height() / 2);
    }
    for (int y = widget.height() / 2; y < widget.height(); y += 23) {
        for (int x = 0; x < widget.width(); x += 29) {
            areas.emplace_back(x, y, 29, 23);
        }
    }
    for (const QRect& area : areas) {
        QPainter painter(&parts);
        painter.setClipRect(area);
        line->paint(&painter, &option, nullptr);
    }
    int painted = 0;
    for (int y = 0; y < whole.height(); ++y) {
        // A scan line may be read as QRgb because the format has 32 bits a pixel, and opaque white
        // has the same value when premultiplied.
        const auto* row = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        painted += static_cast<int>(std::count_if(row, row + whole.width(), [](QRgb pixel) { return pixel != qRgb(255, 255, 255); }));
    }
    // Keeps two blank images from passing as equal.
    EXPECT_GT(painted, 1000);
    EXPECT_TRUE(whole == parts) << "painted in parts as whole";
}

// Dashes of one width keep their place along the line, counted from its
// start, whatever part of it the view shows: a line moved by whole pixels
// across the view's edge paints its dashes moved by as much, which is what
// a scroll shows, and the line is left as it is by one. Only the dashes
// near the view are made, however long the line is. Dashes of a changing
// width still start where the line enters the view.
TEST_F(LineItemTest, DashesOfOneWidthKeepTheirPlaceAlongTheLineWhereverTheViewCutsIt)
{
    struct Case {
        const char* what;
        Qt::PenStyle style;
        double width;
        HeadType start;
        HeadType end;
    };
    const Case cases[] = {
        {"dashes between arrows", Qt::DashLine, 2.0, HeadType::ARROW, HeadType::ARROW},
        {"dots between flat ends", Qt::DotLine, 1.0, HeadType::FLAT, HeadType::FLAT},
        {"dash dot from an arrow to a square", Qt::DashDotLine, 3.0, HeadType::ARROW, HeadType::SQUARE},
        {"dash dot dot from a round end to an arrow", Qt::DashDotDotLine, 1.5, HeadType::ROUND, HeadType::ARROW},
    };
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    const QStyleOptionGraphicsItem option;
    const auto paint = [&](LineGraphicsItem& item) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        item.paint(&painter, &option, nullptr);
        return image;
    };
    const QPointF start = Pixel({0.2, 0.3});
    // The diagonal is the longest stretch of a line that the view can show. For the width of 2 and
    // a diagonal of 1000, the limit below allows 12 * (1000 / 4 + 8) = 3096 elements, while dashes
    // of 3 widths and gaps of 1 along all 20000 pixels would take about 10000.
    const double diagonal = std::hypot(widget.width(), widget.height());
    for (const Case& test : cases) {
        const auto make = [&](const QPointF& offset) {
            const QPointF from = start + offset;
            // The scene holds the item too, but a QGraphicsItem takes itself out of its scene when
            // deleted, so the unique_ptr may delete it. This also keeps the lines of earlier
            // offsets from gathering in the scene.
            std::unique_ptr<LineGraphicsItem> item(AddLine(100.0, from));
            item->SetLine(QLineF(Scene(from), Scene(from + QPointF(20000.0, 2300.0))));
            item->SetStartWidth(test.width);
            item->SetEndWidth(test.width);
            item->SetHeadLength(6.0);
            item->SetHeadThickness(4.0);
            item->SetStartType(test.start);
            item->SetEndType(test.end);
            item->SetLineStyle(test.style);
            return item;
        };
        const std::unique_ptr<LineGraphicsItem> line = make({});
        EXPECT_TRUE(line->IsScrollInvariant()) << test.what;
        // Four elements a dash and at most three dashes a pattern of at
        // least two widths: the dashes in reach of the view, not the
        // thousands along the line.
        EXPECT_LT(PixelPath(*line).elementCount(), 12.0 * (diagonal / (2.0 * test.width) + 8.0)) << test.what;
        const QImage first = paint(*line);
        // Back past the view's left edge, and on, with the start in and out.
        for (const QPoint& offset : {QPoint(-13, 0), QPoint(-131, 17), QPoint(-240, -25), QPoint(7, -4)}) {
            // The offsets are whole pixels, so antialiasing falls the same way and the images can
            // be compared pixel by pixel. The item lives until the end of this statement.
            const QImage moved = paint(*make(offset));
            int painted = 0;
            int differing = 0;
            for (int y = 0; y < moved.height(); ++y) {
                for (int x = 0; x < moved.width(); ++x) {
                    // The same point of the line in the first image. With an offset of (-13, 0),
                    // pixel (100, 50) is compared with (113, 50); pixels that came from beyond the
                    // first image have nothing to compare with.
                    const QPoint before = QPoint(x, y) - offset;
                    if (!first.rect().contains(before)) {
                        continue;
                    }
                    const QRgb was = first.pixel(before);
                    const QRgb is = moved.pixel(x, y);
                    painted += was != qRgb(255, 255, 255);
                    // Past the rounding of an antialiased edge, as a
                    // scroll keeps it.
                    const int channel = std::max({std::abs(qRed(was) - qRed(is)), std::abs(qGreen(was) - qGreen(is)),
                        std::abs(qBlue(was) - qBlue(is))});
                    differing += channel > 24;
                }
            }
            EXPECT_GT(painted, 500) << test.what;
            EXPECT_EQ(differing, 0) << test.what << ": moved by " << offset.x() << ", " << offset.y();
        }
    }

    // Its dashes start where the line enters the view and so shift along it with a scroll, which
    // is why the item must not claim to be scroll invariant.
    std::unique_ptr<LineGraphicsItem> widening(AddLine(100.0, start));
    widening->SetLine(QLineF(Scene(start), Scene(start + QPointF(20000.0, 2300.0))));
    widening->SetStartWidth(2.0);
    widening->SetEndWidth(3.0);
    widening->SetLineStyle(Qt::DashLine);
    EXPECT_FALSE(widening->IsScrollInvariant()) << "a changing width across the view's edge";
}

TEST_F(LineItemTest, DegenerateSizesDrawWithoutHangingOrNaN)
{
    struct BadCase {
        const char* name;
        double width;
        double headLength;
        Qt::PenStyle style;
        double pixels;
    };
    // A dash pattern is measured in widths, so a width of 0 would not advance along the line, a
    // negative one would go backwards, and 1e-9 would need billions of dashes for 300 pixels. The
    // zero length also brings the cap on widths and heads down to 0.
    const std::vector<BadCase> cases = {
        {"zero width dashed", 0.0, 10.0, Qt::DashLine, 300.0},
        {"negative width dotted", -3.0, 10.0, Qt::DotLine, 300.0},
        {"tiny width dashed", 1e-9, 10.0, Qt::DashDotDotLine, 300.0},
        {"no dash pattern", 4.0, 10.0, Qt::CustomDashLine, 300.0},
        {"zero head length", 4.0, 0.0, Qt::DashLine, 300.0},
        {"zero length", 4.0, 10.0, Qt::DashLine, 0.0},
    };
    for (const BadCase& badCase : cases) {
        LineGraphicsItem* line = AddLine(badCase.pixels);
        line->SetStartWidth(badCase.width);
        line->SetEndWidth(badCase.width);
        line->SetHeadLength(badCase.headLength);
        line->SetStartType(HeadType::ARROW);
        line->SetEndType(HeadType::ROUND);
        line->SetLineStyle(badCase.style);
        const QPainterPath& path = line->GetPath();
        for (int index = 0; index < path.elementCount(); ++index) {
            ASSERT_TRUE(std::isfinite(path.elementAt(index).x) && std::isfinite(path.elementAt(index).y))
                << badCase.name;
        }
        EXPECT_LT(path.elementCount(), 10000) << badCase.name;
        EXPECT_TRUE(std::isfinite(line->boundingRect().width())) << badCase.name;
    }
}

TEST_F(LineItemTest, PointsOutsideTheLineThrow)
{
    LineGraphicsItem* line = AddLine(50.0);
    EXPECT_THROW(line->GetPoint(2), std::runtime_error);
    EXPECT_THROW(line->MovePoint(-1, {}, {}), std::runtime_error);
    EXPECT_THROW(line->CommitMove(), std::runtime_error) << "a rubber band has no object to write";
}

TEST_F(LineItemTest, HeadsAndDashStylesScreenshot)
{
    // Nothing is asserted here: the lines on the left show each head type at both ends of a taper,
    // those on the right each line style with an arrow at the end. The loop bounds 4 and 5 are the
    // sizes of these arrays and have to follow them.
    const HeadType heads[] = {HeadType::FLAT, HeadType::SQUARE, HeadType::ROUND, HeadType::ARROW};
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    for (int row = 0; row < 4; ++row) {
        LineGraphicsItem* line = AddLine(150.0, Pixel({0.05, 0.1 + 0.1 * row}));
        line->SetStartWidth(6.0);
        line->SetEndWidth(16.0);
        line->SetHeadLength(20.0);
        line->SetHeadThickness(14.0);
        line->SetStartType(heads[row]);
        line->SetEndType(heads[row]);
    }
    for (int row = 0; row < 5; ++row) {
        LineGraphicsItem* line = AddLine(180.0, Pixel({0.5, 0.1 + 0.1 * row}));
        line->SetStartWidth(4.0);
        line->SetEndWidth(8.0);
        line->SetHeadLength(14.0);
        line->SetHeadThickness(8.0);
        line->SetEndType(HeadType::ARROW);
        line->SetLineStyle(styles[row]);
    }
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("line-heads-and-dash-styles"));
}

class CornerItemTest : public hl::gui::test::DrawingViewTest {};

TEST_F(CornerItemTest, HandlesMoveTheirCornersAndStayAsDragged)
{
    hl::presentation::Rectangle* rectangle = nullptr;
    hl::presentation::Ellipse* ellipse = nullptr;
    Edit("Shapes", [&] {
        // The four numbers are two opposite corners, not a corner and a size.
        rectangle = hl::serialization::Create<hl::presentation::Rectangle>(0.2, 0.2, 0.4, 0.4, Settings());
        ellipse = hl::serialization::Create<hl::presentation::Ellipse>(0.5, 0.5, 0.7, 0.8, Settings());
    });
    m_view.Update();
    m_view.Select({rectangle, ellipse});
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("rectangle-ellipse-handles"));

    auto* item = ItemOf<hl::gui::RectangleGraphicsItem>(rectangle);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetPointCount(), 4);
    // The handles go round the rectangle from (x1, y1): 1 is (x2, y1), 2 is (x2, y2) and 3 is (x1,
    // y2). Moving 2 by (0.1, 0.05) therefore changes x2 from 0.4 to 0.5 and y2 from 0.4 to 0.45,
    // and leaves x1 and y1.
    EXPECT_EQ(item->GetPoint(1), QPointF(0.4, 0.2));
    EXPECT_EQ(item->GetPoint(3), QPointF(0.2, 0.4));
    item->MovePoint(2, {0.1, 0.05}, {});
    item->CommitMove();
    EXPECT_EQ(LastChange(), QStringLiteral("Move rectangle"));
    EXPECT_DOUBLE_EQ(rectangle->x1(), 0.2);
    EXPECT_DOUBLE_EQ(rectangle->y1(), 0.2);
    EXPECT_DOUBLE_EQ(rectangle->x2(), 0.5);
    EXPECT_DOUBLE_EQ(rectangle->y2(), 0.45);

    m_view.Update();
    // Looked up again after each update, so the test does not rely on the update keeping the same
    // item.
    item = ItemOf<hl::gui::RectangleGraphicsItem>(rectangle);
    // x1 goes from 0.2 to 0.7, past x2 at 0.5. The stored corners stay crossed, while the item
    // covers x from 0.5 to 0.7 and thus the point (0.6, 0.3) checked below.
    item->MovePoint(0, {0.5, 0.0}, {});
    item->CommitMove();
    EXPECT_DOUBLE_EQ(rectangle->x1(), 0.7) << "stored as dragged, past the other corner";
    EXPECT_DOUBLE_EQ(rectangle->x2(), 0.5);
    m_view.Update();
    item = ItemOf<hl::gui::RectangleGraphicsItem>(rectangle);
    EXPECT_TRUE(item->contains(QPointF(0.6, 0.3))) << "drawn normalised";
    m_view.Deselect();
    EXPECT_EQ(QColor(Grab().pixel(Pixel({0.6, 0.3}).toPoint())), QColor(Qt::white));

    // Dragging the whole ellipse moves both corners.
    m_view.Select({ellipse});
    // The drag starts at the centre of the ellipse, away from the corner handles, and moves it by
    // 0.05 both ways. The wider tolerance allows for rounding to mouse positions, while the width
    // keeps to 1e-9 since both corners get the same shift.
    Drag({0.6, 0.65}, {0.65, 0.7});
    EXPECT_NEAR(ellipse->x1(), 0.55, 0.005);
    EXPECT_NEAR(ellipse->y2(), 0.85, 0.005);
    EXPECT_NEAR(ellipse->x2() - ellipse->x1(), 0.2, 1e-9);
    EXPECT_THROW(hl::gui::EllipseGraphicsItem(QRectF(), *m_view.GetSceneWidget()).CommitMove(), std::runtime_error);
}

} // namespace
