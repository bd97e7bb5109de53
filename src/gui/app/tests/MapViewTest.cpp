/*
 * Tests how the map view turns a project into graphics and how mouse input on it turns back into
 * project data. The first tests build status areas and striped brushes directly; the others run on
 * a fixture holding a document and a shown view, change the project through named edits, and look
 * up the item that stands for an object. The pan tests scroll the view and compare its frame with
 * that of a second view opened at the same rectangle. The drawing tests start an insert mode, send
 * clicks or drags, and then read the resulting objects and the name of the last change. Items are
 * looked up again after edits and selections rather than kept across them.
 */
#include "MapViewTestSupport.h"

#include "GraphicalViewTestSupport.h"
#include "ModalTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/graphics/WmsMapGraphicsItem.h"
#include "gui/map/IntersectionInputHandler.h"
#include "gui/rendering/RenderManagers.h"
#include "geometry/CoordinateSystemManager.h"
#include "geometry/Rectangle.h"
#include "presentation/WmsMap.h"
#include "LoopbackFeedServer.h"
#include "MapTestSupport.h"
#include "PictureDifference.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxGraphicsItem.h"
#include "gui/map/LocationInputHandler.h"
#include "gui/map/MapViewIntersection.h"
#include "gui/map/MapViewLocation.h"
#include "gui/map/MapViewTask.h"
#include "gui/views/LocationStatusAreas.h"
#include "date/Date.h"
#include "domain/Intersection.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Settings.h"
#include "presentation/Line.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/TextBox.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>

#include <cmath>
#include <numbers>

namespace {

using hl::domain::Location;
using hl::domain::TaskStatus;
using hl::geometry::Point;
using hl::gui::LocationStatusAreas;

using StationInterval = boost::icl::right_open_interval<int>;

// The interval is half-open, so a map made for 100 to 200 holds station 199 but not 200. Two maps
// that meet at a bound therefore do not overlap.
hl::domain::StationStatusMap MakeStatusMap(int from, int to, TaskStatus status)
{
    hl::domain::StationStatusMap map;
    map.add(std::make_pair(StationInterval(from, to), status));
    return map;
}

// The result must not be dereferenced, as no task lives at that address. The callers pass 8 and
// 16, which give two distinct keys that are not null.
hl::domain::Task* FakeTask(std::uintptr_t id)
{
    // Only the address is used as a key.
    return reinterpret_cast<hl::domain::Task*>(id);
}

TEST(LocationStatusAreasTest, OverlappingTasksInProgressShareStripesAndKeepTheirBoxes)
{
    // The intervals [100, 200) and [150, 300) are cut wherever the set of tasks changes: [100,
    // 150) is red, [150, 200) has both colours and [200, 300) is blue, which makes three areas.
    LocationStatusAreas areas;
    areas.AddTask(FakeTask(8), MakeStatusMap(100, 200, TaskStatus::InProgress), Qt::red);
    areas.AddTask(FakeTask(16), MakeStatusMap(150, 300, TaskStatus::InProgress), Qt::blue);
    const std::vector<LocationStatusAreas::Area> result = areas.GetAreas();
    ASSERT_EQ(result.size(), 3U);
    EXPECT_EQ(result[0].lower, 100);
    EXPECT_EQ(result[0].upper, 150);
    EXPECT_EQ(result[0].colors.size(), 1U);
    EXPECT_EQ(result[1].lower, 150);
    EXPECT_EQ(result[1].upper, 200);
    // Both colours, in the order of their ARGB values.
    ASSERT_EQ(result[1].colors.size(), 2U);
    // Blue is 0xff0000ff and red is 0xffff0000, so blue comes first although the red task was
    // added first. The order of the stripes thus does not depend on the order of the tasks.
    EXPECT_LT(result[1].colors[0].rgba(), result[1].colors[1].rgba());
    // A box is placed by the whole interval of its task and not by the pieces the overlap cuts it
    // into: (100 + 200) / 2 = 150 and (150 + 300) / 2 = 225.
    EXPECT_EQ(areas.GetTaskStations().at(FakeTask(8)), std::set<double>({150.0}));
    EXPECT_EQ(areas.GetTaskStations().at(FakeTask(16)), std::set<double>({225.0}));
}

TEST(LocationStatusAreasTest, InProgressIsPaintedOverTheOtherStatuses)
{
    // Both tasks have the same colour, so what keeps their areas apart here is the status alone.
    // The finished interval [150, 250) loses its part below 200 to the task in progress, and the
    // area in progress comes last in the list.
    LocationStatusAreas areas;
    areas.AddTask(FakeTask(8), MakeStatusMap(100, 200, TaskStatus::InProgress), Qt::blue);
    areas.AddTask(FakeTask(16), MakeStatusMap(150, 250, TaskStatus::Finished), Qt::blue);
    const std::vector<LocationStatusAreas::Area> result = areas.GetAreas();
    ASSERT_EQ(result.size(), 2U);
    EXPECT_EQ(result[0].status, TaskStatus::Finished);
    EXPECT_EQ(result[0].lower, 200);
    EXPECT_EQ(result[0].upper, 250);
    EXPECT_EQ(result[1].status, TaskStatus::InProgress);
    EXPECT_EQ(result[1].lower, 100);
    EXPECT_EQ(result[1].upper, 200);
    // A finished task gets no station for a box, even though part of its interval is still shown.
    EXPECT_EQ(areas.GetTaskStations().count(FakeTask(16)), 0U);
}

TEST(LocationStatusAreasTest, ABoxSitsInTheMiddleOfItsStationInterval)
{
    LocationStatusAreas areas;
    // One station wide, the interval has its middle at 100.5. Halving the sum of the bounds as
    // integers would give 100 and fail here.
    areas.AddTask(FakeTask(8), MakeStatusMap(100, 101, TaskStatus::InProgress), Qt::blue);
    EXPECT_EQ(areas.GetTaskStations().at(FakeTask(8)), std::set<double>({100.5}));
}

TEST(StripedBrushTest, BandsOfFivePixelsPerColour)
{
    // Reading the brush's texture works on a pixmap, which Qt allows only once a GUI application
    // exists.
    hl::gui::test::EnsureShellTestApplication();
    EXPECT_EQ(hl::gui::MakeStripedBrush({}).style(), Qt::NoBrush);
    EXPECT_EQ(hl::gui::MakeStripedBrush({Qt::red}).style(), Qt::SolidPattern);
    const QBrush brush = hl::gui::MakeStripedBrush({Qt::red, Qt::blue});
    ASSERT_EQ(brush.style(), Qt::TexturePattern);
    const QImage tile = brush.texture().toImage();
    // Two colours at five pixels each make a tile ten pixels high. Rows 0 to 4 are red and rows 5
    // to 9 blue, and the samples at rows 2 and 7 lie in the middle of their bands.
    ASSERT_EQ(tile.size(), QSize(10, 10));
    EXPECT_EQ(tile.pixelColor(5, 2), QColor(Qt::red));
    EXPECT_EQ(tile.pixelColor(5, 7), QColor(Qt::blue));
    // The tile itself holds level bands; the slant comes from the brush's transform alone.
    EXPECT_EQ(brush.transform(), QTransform().rotate(45.0));
}

// Adds the comparison of a scrolled view with a freshly opened one. The helpers use the fixture's
// own view and leave it where the scroll took it, so successive calls build on each other.
class MapViewTest : public hl::gui::test::MapViewFixture {
protected:
    // Scrolls the view by pixels and expects the frame a map opened at the
    // new view rectangle paints (but for the rounding of antialiased edges
    // a scroll keeps).
    void ExpectPanPaintsAsOpened(const QPointF& pixels, const std::string& what)
    {
        hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
        const QTransform& toScene = widget.GetInverseTransform();
        // Scroll takes an offset in scene units. Subtracting the mapped origin removes the
        // translation and keeps only scale and direction: if x mapped as 2 * x + 100, 20 pixels
        // would give 140 - 100 = 40. Both points are mapped before the scroll starts, hence with
        // the same transform.
        widget.Scroll(toScene.map(pixels) - toScene.map(QPointF(0.0, 0.0)));
        const QImage panned = hl::gui::test::RenderOnWhite(widget);
        const QRectF viewRect = widget.GetViewRect();
        // Declared before the view that uses it, so that it is destroyed after it.
        hl::gui::DocumentViewManager freshManager;
        hl::gui::MapView fresh(freshManager);
        // With the same size, the same view rectangle gives the same scale, and the two pictures
        // can be compared pixel by pixel.
        fresh.resize(m_view.size());
        fresh.show();
        // The view rectangle is set only once the window is exposed, so that the resizing that
        // comes with showing it cannot change the rectangle afterwards. A failed ASSERT leaves
        // only this helper; the calling test goes on with its next step.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        fresh.Update();
        fresh.GetSceneWidget()->SetViewRect(viewRect);
        // The rectangles must be exactly equal. Even a small shift would move the edges and show
        // up as a difference that has nothing to do with panning.
        ASSERT_EQ(fresh.GetSceneWidget()->GetViewRect(), viewRect) << what;
        const QImage opened = hl::gui::test::RenderOnWhite(*fresh.GetSceneWidget());
        ASSERT_EQ(panned.size(), opened.size()) << what;
        const hl::gui::test::PictureDifference difference = hl::gui::test::ComparePictures(panned, opened);
        // Two empty pictures would also be equal, so a minimum of painted pixels is required
        // before the lack of visible differences means anything.
        EXPECT_GT(difference.painted, 2000) << what;
        EXPECT_EQ(difference.visible, 0) << what;
    }
    // Each step in turn, named by its place and pixels.
    void ExpectPanStepsPaintAsOpened(const std::vector<QPointF>& steps)
    {
        // The steps add up, as the view is not reset between them: {20, 0} followed by {-20, 0}
        // ends where it began. A failure at one step can therefore depend on the ones before it,
        // which is why the index is part of the name.
        for (std::size_t index = 0; index < steps.size(); ++index) {
            ExpectPanPaintsAsOpened(steps[index],
                "step " + std::to_string(index) + " by " + std::to_string(steps[index].x()) + ", "
                    + std::to_string(steps[index].y()));
        }
    }
};

TEST_F(MapViewTest, LocationsWithoutPolygonGetNoItemAndIntersectionsNeedBothEnds)
{
    Location* placed = AddLocation({{0.0, Point(100, 100)}, {300.0, Point(400, 100)}});
    Location* other = AddLocation({{0.0, Point(100, 500)}, {300.0, Point(400, 500)}});
    Location* bare = nullptr;
    hl::domain::Intersection* drawn = nullptr;
    hl::domain::Intersection* hidden = nullptr;
    Edit("Network", [&] {
        // This location gets no centerline and no polygon, so there is no place on the map for an
        // arrow to end at. It has to exist before the intersection that refers to it.
        bare = hl::serialization::Create<Location>(Project());
        drawn = hl::serialization::Create<hl::domain::Intersection>(*placed, 100.0, *other, 200.0, 400.0, false);
        hidden = hl::serialization::Create<hl::domain::Intersection>(*placed, 0.0, *bare, 0.0, 10.0, true);
    });
    EXPECT_NE(ItemOf<hl::gui::MapViewLocation>(placed), nullptr);
    EXPECT_EQ(m_view.FindItem(bare), nullptr);
    auto* arrow = ItemOf<hl::gui::MapViewIntersection>(drawn);
    ASSERT_NE(arrow, nullptr);
    // Stations run along the centerline from its first point: station 100 from (100, 100) is (200,
    // 100), and station 200 from (100, 500) is (300, 500).
    EXPECT_EQ(arrow->GetLine(), QLineF(QPointF(200, 100), QPointF(300, 500)));
    EXPECT_EQ(m_view.FindItem(hidden), nullptr);
    // Intersections lie above the locations.
    const QList<QGraphicsItem*> stack = m_view.GetScene().items(Qt::DescendingOrder);
    // In descending order the topmost item comes first, so the smaller index is the higher item.
    EXPECT_LT(stack.indexOf(arrow), stack.indexOf(ItemOf<hl::gui::MapViewLocation>(placed)));
}

TEST_F(MapViewTest, AnIdleLocationIsWhiteAndItsTasksShowTheirStatus)
{
    Location* section = m_document.GetSample().sectionA;
    // This status date comes before any work on the section, which is what the next assertion
    // makes sure of.
    Edit("Status", [&] { Project().SetProperty("statusStartTime", hl::date::Date(2024, 5, 1)); });
    ASSERT_EQ(section->status(), TaskStatus::NotStarted);
    // This item is built by hand with an empty second argument and has no status areas, while the
    // view's own item for the same section has some. Both are filled white, so the white comes
    // from the location's status and not from its tasks.
    hl::gui::MapViewLocation idle(*section, {}, m_view);
    EXPECT_EQ(idle.GetFill().color(), QColor(Qt::white));
    EXPECT_TRUE(idle.GetStatusAreas().empty());
    auto* item = ItemOf<hl::gui::MapViewLocation>(section);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFill().color(), QColor(Qt::white));
    EXPECT_FALSE(item->GetStatusAreas().empty());
    // Without any task the status is unknown: the location's own colour.
    Location* unused = AddLocation({{0.0, Point(100, 100)}, {300.0, Point(400, 100)}});
    ASSERT_EQ(unused->status(), TaskStatus::Unknown);
    auto* plain = ItemOf<hl::gui::MapViewLocation>(unused);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GetFill().color(), QColor(Qt::white));
    EXPECT_TRUE(plain->GetStatusAreas().empty());

    // The cut in progress: striped over its stations and a box at their middle.
    Edit("Status", [&] {
        Project().SetProperty("statusStartTime", hl::date::Date(2024, 5, 7));
        Project().SetProperty("statusFinishTime", hl::date::Date(2024, 5, 9));
    });
    // The range from 7 to 9 May puts the cut in progress, and only then does the view list a
    // station for it and make a box.
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    ASSERT_EQ(cut->status(), TaskStatus::InProgress);
    ASSERT_EQ(m_view.GetTaskStations().count(cut), 1U);
    auto* box = ItemOf<hl::gui::MapViewTask>(cut);
    ASSERT_NE(box, nullptr);
    // Fetched anew, since the edit above may have made the view replace its items and the earlier
    // pointer may no longer be valid.
    item = ItemOf<hl::gui::MapViewLocation>(section);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->GetStatusAreas().empty());
    // Areas in progress come last in the list, so the last one belongs to the cut even if others
    // lie before it.
    EXPECT_EQ(item->GetStatusAreas().back().second.color(), QColor(Qt::blue));
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("MapView_progress"));
}

TEST_F(MapViewTest, DefaultViewAndPositionText)
{
    // With every location hidden there is nothing to fit, and the default view falls back to a
    // square 2000 units wide around the origin.
    Edit("Hide", [&] {
        for (Location* location : Project().GetLocations(true)) {
            location->SetProperty("MapView/visible", false);
        }
    });
    EXPECT_EQ(m_view.GetDefaultViewRect(), QRectF(QPointF(-1000, -1000), QPointF(1000, 1000)));
    Edit("Decimals", [&] { Project().SetProperty("decimalPlaces", 2); });
    EXPECT_EQ(m_view.MakePositionIndicatorText({250.5, 300.0}), "Easting (X): 250.50\tNorthing (Y): 300.00");
    // Seven digits before the point must come out in full, not as an exponent. A float could not
    // hold 6700000.25, as its steps are 0.5 wide at that size.
    EXPECT_EQ(m_view.MakePositionIndicatorText({2500000.0, 6700000.25}),
        "Easting (X): 2500000.00\tNorthing (Y): 6700000.25");
    AddPolygonLocation({Point(0, 0), Point(100, 0), Point(100, 200)});
    // Only the new polygon is visible, as the others were hidden before it was added. Its box of
    // 100 by 200 grows by five percent on each side: 5 units left and right, 10 units at the top
    // and bottom.
    const QRectF rect = m_view.GetDefaultViewRect();
    EXPECT_NEAR(rect.left(), -5.0, 1.0);
    EXPECT_NEAR(rect.right(), 105.0, 1.0);
    EXPECT_NEAR(rect.top(), -10.0, 1.0);
    EXPECT_NEAR(rect.bottom(), 210.0, 1.0);
}

TEST_F(MapViewTest, APannedMapPaintsWhatAMapOpenedThereDoes)
{
    PlaceSampleLocations();
    Location* west = AddLocation({{0.0, Point(100, 300)}, {300.0, Point(400, 320)}});
    Location* east = AddLocation({{0.0, Point(600, 500)}, {300.0, Point(900, 560)}});
    AddPolygonLocation({Point(150, 600), Point(450, 620), Point(400, 850), Point(180, 800)});
    // Lies about 5000 units to the east, so that an arrow between its own ends stays out of view
    // while one from the western road has to cross the edge.
    Location* far = AddLocation({{0.0, Point(5000, 300)}, {300.0, Point(5300, 900)}});
    Edit("Network and drawings", [&] {
        // One arrow in view, one beyond it and one across its edge, whose
        // dashes keep their place along it.
        hl::serialization::Create<hl::domain::Intersection>(*west, 300.0, *east, 0.0, 300.0, true);
        hl::serialization::Create<hl::domain::Intersection>(*far, 0.0, *far, 300.0, 100.0, false);
        hl::serialization::Create<hl::domain::Intersection>(*west, 0.0, *far, 300.0, 5000.0, false);
        // Drawings make the view keep its picture, which a pan moves.
        hl::presentation::MapViewSettings& settings = *hl::gui::GetSettings()->mapViewSettings();
        hl::serialization::Create<hl::presentation::Line>(700.0, 100.0, 950.0, 250.0, settings);
        hl::serialization::Create<hl::presentation::Polygon>(
            hl::presentation::Polygon::Points {{650.0, 700.0}, {900.0, 720.0}, {850.0, 900.0}}, settings);
    });
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    ASSERT_TRUE(widget.KeepsSceneLayer());
    // The picture is expected only after two frames. Without it the pans below would paint
    // everything from scratch, and the comparisons would say nothing about moving a kept picture.
    hl::gui::test::RenderOnWhite(widget);
    hl::gui::test::RenderOnWhite(widget);
    ASSERT_TRUE(widget.HasSceneLayerPicture());

    struct Step {
        const char* what;
        QPointF pixels;
    };
    // The offsets add up: the view is back at its start after two steps, then at (-13, -31),
    // (-5.75, -27.5), (144.25, -27.5) and finally (144.25, 392.5) pixels. The fourth step leaves
    // the pixel grid, so it cannot be met by moving a picture by whole pixels.
    const Step steps[] = {
        {"right by whole pixels", {20.0, 0.0}},
        {"back", {-20.0, 0.0}},
        {"up and left", {-13.0, -31.0}},
        {"by parts of a pixel", {7.25, 3.5}},
        {"the far end of the long arrow nearer", {150.0, 0.0}},
        {"the arrow in view out of it", {0.0, 420.0}},
    };
    for (const Step& step : steps) {
        ExpectPanPaintsAsOpened(step.pixels, step.what);
    }
}

// Long dashed arrows that wrap from the end of one row of roads to the
// start of the next cross the view's edges, their dashes made only near the
// view: every
// step of a pan back and forth, by whole pixels as a drag moves, paints
// what a map opened at the same place paints (but for the rounding of the
// antialiased edges of the roads, whose outlines a scroll keeps).
TEST_F(MapViewTest, EveryStepOfAPanOverLongArrowsPaintsWhatAMapOpenedThereDoes)
{
    PlaceSampleLocations();
    constexpr int PerRow = 8;
    std::vector<Location*> roads;
    // Makes four rows of eight roads, 300 units apart. Station 200 is the last point of a road, so
    // arrows that leave from it start at the road's very end.
    for (int index = 0; index < 4 * PerRow; ++index) {
        const double x = (index % PerRow) * 300.0;
        const double y = (index / PerRow) * 300.0;
        roads.push_back(AddLocation({{0.0, Point(x, y)}, {200.0, Point(x + 200.0, y + 50.0)}}));
    }
    Edit("Arrows along the rows", [&] {
        // Links each road to the next, which gives 31 arrows for 32 roads. Within a row they are
        // short, but from road 7 to road 8 the arrow runs from (2300, 50) back to (0, 300), across
        // the whole width of the view. The same happens after roads 15 and 23.
        for (std::size_t index = 0; index + 1 < roads.size(); ++index) {
            hl::serialization::Create<hl::domain::Intersection>(
                *roads[index], 200.0, *roads[index + 1], 0.0, 100.0, index % 2 == 0);
        }
        // A drawing makes the view keep its picture, which a pan moves.
        hl::presentation::MapViewSettings& settings = *hl::gui::GetSettings()->mapViewSettings();
        hl::serialization::Create<hl::presentation::Line>(650.0, 120.0, 1250.0, 480.0, settings);
    });
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    // Starts inside the rows, so that roads and arrows continue beyond the left and right edges.
    ShowRect(QRectF(450.0, -50.0, 1200.0, 800.0));
    ASSERT_TRUE(widget.KeepsSceneLayer());
    hl::gui::test::RenderOnWhite(widget);
    hl::gui::test::RenderOnWhite(widget);
    ASSERT_TRUE(widget.HasSceneLayerPicture());

    // The view goes 60 pixels one way and then 80 back, and likewise 30 and 45 in the other
    // direction. It thus passes its starting point on both axes, and strips are uncovered at
    // opposite edges. The last two steps are diagonal and cancel each other.
    ExpectPanStepsPaintAsOpened({{20.0, 0.0}, {20.0, 0.0}, {20.0, 0.0}, {-20.0, 0.0}, {-20.0, 0.0}, {-20.0, 0.0},
        {-20.0, 0.0}, {0.0, 15.0}, {0.0, 15.0}, {0.0, -15.0}, {0.0, -15.0}, {0.0, -15.0}, {12.0, -9.0},
        {-12.0, 9.0}});
}

// Without arrows across the view's edge a pan keeps the picture: it moves
// and only the strips it uncovers are painted again. Roads whose dashed
// centre lines run past the view's edges must come out as a map opened
// there paints them, their dashes neither doubled in a strip nor left
// where they were.
TEST_F(MapViewTest, APanThatKeepsThePicturePaintsRoadsAcrossTheEdgesAsAMapOpenedThere)
{
    PlaceSampleLocations();
    // Three columns in four rows. The first column spans x from -200 to 250 and the last from 800
    // to 1250, so both cross an edge of a view from 0 to 900, while the middle one, from 300 to
    // 750, stays inside. No intersections are added here.
    for (int index = 0; index < 12; ++index) {
        const double x = (index % 3) * 500.0 - 200.0;
        const double y = (index / 3) * 220.0;
        AddLocation({{0.0, Point(x, y)}, {450.0, Point(x + 450.0, y + 60.0)}});
    }
    Edit("A drawing", [&] {
        hl::presentation::MapViewSettings& settings = *hl::gui::GetSettings()->mapViewSettings();
        hl::serialization::Create<hl::presentation::Line>(100.0, 100.0, 600.0, 400.0, settings);
    });
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    ShowRect(QRectF(0.0, -20.0, 900.0, 600.0));
    ASSERT_TRUE(widget.KeepsSceneLayer());
    hl::gui::test::RenderOnWhite(widget);
    hl::gui::test::RenderOnWhite(widget);
    ASSERT_TRUE(widget.HasSceneLayerPicture());

    // The steps uncover strips at opposite edges and, with the last two, at two edges at once,
    // where the corner belongs to both strips.
    ExpectPanStepsPaintAsOpened({{20.0, 0.0}, {20.0, 0.0}, {-20.0, 0.0}, {-20.0, 0.0}, {-20.0, 0.0}, {0.0, 15.0},
        {0.0, -15.0}, {0.0, -15.0}, {12.0, -9.0}, {-12.0, 9.0}});
}

// Paints nothing and counts its paints: a pan that keeps the picture does
// not paint again what lies in the middle of the view.
class PaintCounter : public QGraphicsItem {
public:
    explicit PaintCounter(const QRectF& rect)
        : m_rect(rect)
    {
    }
    // The rectangle never changes after construction, so the scene needs no notice of a geometry
    // change. The item is not moved either, which makes these scene coordinates as well.
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override { ++paints; }

    // Counts since the last reset; the test sets it to zero before each step.
    int paints = 0;

private:
    QRectF m_rect;
};

// Roads across all four edges of the view, more of them than the picture
// mends one by one, and long dashed arrows across it: a pan keeps the
// picture (an item in the middle is not painted again) and every step
// paints what a map opened there paints.
TEST_F(MapViewTest, APanOverRoadsAlongEveryEdgeAndArrowsAcrossTheViewKeepsThePicture)
{
    PlaceSampleLocations();
    constexpr int PerRow = 13;
    std::vector<Location*> roads;
    // The grid is laid so that roads straddle each edge of a view from 0 to 1000. Column 1 spans x
    // from -50 to 10 and column 11 from 950 to 1010; row 1 spans y from -5 to 10 and row 11 from
    // 995 to 1010.
    for (int index = 0; index < 13 * PerRow; ++index) {
        const double x = (index % PerRow) * 100.0 - 150.0;
        const double y = (index / PerRow) * 100.0 - 105.0;
        roads.push_back(AddLocation({{0.0, Point(x, y)}, {60.0, Point(x + 60.0, y + 15.0)}}, 8.0));
    }
    Edit("Arrows along the rows", [&] {
        // Every thirteenth arrow joins the end of one row to the start of the next, for example
        // from (1110, -90) to (-150, -5), and so crosses the full width of the view.
        for (std::size_t index = 0; index + 1 < roads.size(); ++index) {
            hl::serialization::Create<hl::domain::Intersection>(
                *roads[index], 60.0, *roads[index + 1], 0.0, 100.0, index % 2 == 0);
        }
        hl::presentation::MapViewSettings& settings = *hl::gui::GetSettings()->mapViewSettings();
        hl::serialization::Create<hl::presentation::Line>(100.0, 130.0, 700.0, 480.0, settings);
    });
    auto* middle = new PaintCounter(QRectF(470.0, 470.0, 60.0, 60.0));
    // The scene takes ownership of the item, so the test must not delete it. The pointer stays
    // usable as long as the item is in the scene.
    m_view.GetScene().addItem(middle);
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    ShowRect(QRectF(0.0, 0.0, 1000.0, 1000.0));
    ASSERT_TRUE(widget.KeepsSceneLayer());
    hl::gui::test::RenderOnWhite(widget);
    hl::gui::test::RenderOnWhite(widget);
    ASSERT_TRUE(widget.HasSceneLayerPicture());
    // Shows that the counter does count. Otherwise a count of zero after each pan would also hold
    // for an item that is never painted at all.
    ASSERT_GT(middle->paints, 0) << "painted with the rest";

    // The shifts stay within a few dozen pixels, so the strips they uncover remain far from the
    // counter in the middle.
    const QPointF steps[] = {{20.0, 0.0}, {20.0, 0.0}, {-20.0, 0.0}, {-20.0, 0.0}, {-20.0, 0.0}, {0.0, 15.0},
        {0.0, 15.0}, {0.0, -15.0}, {0.0, -15.0}, {0.0, -15.0}, {12.0, -9.0}, {-12.0, 9.0}};
    for (std::size_t index = 0; index < std::size(steps); ++index) {
        const std::string what = "step " + std::to_string(index);
        // Reset before each step, as the count must cover the pan and its repaint only. This is
        // why the loop is written out here and does not use the fixture's helper for a list of
        // steps.
        middle->paints = 0;
        ExpectPanPaintsAsOpened(steps[index], what);
        EXPECT_EQ(middle->paints, 0) << what << ": the picture was kept";
    }
}

// A road whose centre line a drag moves past the view's edge is painted
// again at each scroll from then on, as its dashes move there.
TEST_F(MapViewTest, ACentrePointDraggedPastTheViewsEdgeMakesTheRoadFollowScrolls)
{
    Location* location = AddLocation({{0.0, Point(300, 300)}, {200.0, Point(500, 300)}, {400.0, Point(700, 300)}});
    auto* item = ItemOf<hl::gui::MapViewLocation>(location);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsScrollInvariant()) << "in the view";
    const int last = item->GetPointCount() - 1;
    ASSERT_TRUE(item->IsCenterlineIndex(last));
    // The arguments are offsets and not positions: the last point goes from x = 700 to 1300,
    // beyond the right edge, and the opposite offset below brings it back to 700.
    item->MovePoint(last, QPointF(600.0, 0.0), QPoint(360, 0));
    EXPECT_FALSE(item->IsScrollInvariant()) << "across the right edge";
    item->MovePoint(last, QPointF(-600.0, 0.0), QPoint(-360, 0));
    // The outline is rebuilt for the current transform before the item is asked again, so that the
    // answer rests on the point's final place.
    item->UpdateGeometry(m_view.GetSceneWidget()->GetTransform());
    EXPECT_TRUE(item->IsScrollInvariant()) << "back in the view";
}

TEST_F(MapViewTest, CenterlinePointsAreInsertedAndDeletedOnTheMap)
{
    Location* location = AddLocation({{0.0, Point(100, 300)}, {200.0, Point(300, 300)}, {400.0, Point(500, 300)}});
    auto* item = ItemOf<hl::gui::MapViewLocation>(location);
    ASSERT_NE(item, nullptr);
    m_view.Select({location});
    // Looked up again after the selection, before the item is asked for its own selected state.
    item = ItemOf<hl::gui::MapViewLocation>(location);
    ASSERT_TRUE(item->isSelected());
    // A click on the first segment inserts a point at its interpolated station.
    QTest::mouseMove(Window(), At({150, 300}));
    QTest::mouseMove(Window(), At({151, 300}));
    Click({151, 300});
    EXPECT_EQ(LastChange(), "Move objects");
    ASSERT_EQ(location->centerline().size(), 4U);
    // The centerline is ordered by station, so the new point is the second entry. The click at x =
    // 151 is 51 units from the start at x = 100, where the station is 0. The tolerance covers the
    // rounding of the mouse position to whole pixels.
    EXPECT_NEAR(std::next(location->centerline().begin())->first, 51.0, 2.0);

    // Deleting: 4 points, 3, 2, then nothing.
    for (const std::size_t expected : {3U, 2U, 2U}) {
        item = ItemOf<hl::gui::MapViewLocation>(location);
        ASSERT_NE(item, nullptr);
        // Removes the last point on each pass. The third pass is refused, since a centerline keeps
        // at least two points, and so the size stays at 2.
        item->RemovePoint(item->GetPointCount() - 1);
        m_view.Update();
        EXPECT_EQ(location->centerline().size(), expected);
    }
    EXPECT_EQ(LastChange(), "Delete location centerline point");
}

TEST_F(MapViewTest, ACustomPolygonTakesCenterlinePointsOnItsFirstCenterlineSegment)
{
    Location* location = AddLocation({{0.0, Point(100, 300)}, {400.0, Point(500, 300)}});
    Edit("Polygon", [&] {
        location->SetProperty("polygon", Location::Polygon {Point(50, 250), Point(550, 250), Point(550, 350), Point(50, 350)});
    });
    m_view.Select({location});
    auto* item = ItemOf<hl::gui::MapViewLocation>(location);
    ASSERT_NE(item, nullptr);
    // The four polygon corners come first, at indices 0 to 3, and the two centerline points follow
    // at 4 and 5.
    EXPECT_EQ(item->GetPointCount(), 6);
    EXPECT_EQ(item->GetPoint(4), QPointF(100, 300));
    EXPECT_TRUE(item->IsCenterlineIndex(4));
    QTest::mouseMove(Window(), At({300, 301}));
    Click({300, 300});
    // The click lies halfway along the centerline and well away from the outline. The centerline
    // grows from two points to three, and the polygon keeps its four corners.
    EXPECT_EQ(location->centerline().size(), 3U);
    EXPECT_EQ(location->polygon().size(), 4U);
}

TEST_F(MapViewTest, DrawnPointsBecomeAPolygonOrACenterline)
{
    PlaceSampleLocations();
    ASSERT_TRUE(m_view.Insert(Location::ClassId()));
    ASSERT_NE(dynamic_cast<hl::gui::LocationInputHandler*>(m_view.GetInputHandler()), nullptr);
    Click({100, 100});
    Click({400, 100});
    Click({400, 400});
    // A click on the first point closes the chain and creates the location without a call to
    // Finish. It adds no corner of its own, which is why four clicks give three points.
    Click({100, 100});
    std::vector<Location*> created;
    for (Location* location : Project().GetLocations(true)) {
        if (location->customPolygon()) {
            created.push_back(location);
        }
    }
    ASSERT_EQ(created.size(), 1U);
    EXPECT_EQ(created.front()->polygon().size(), 3U);
    EXPECT_EQ(LastChange(), "New Location");

    const std::size_t before = Project().GetLocations(true).size();
    ASSERT_TRUE(m_view.Insert(Location::ClassId()));
    Click({100, 600});
    // Ends the drawing by hand, as a single point can never close a chain. The number of locations
    // has to stay the same.
    static_cast<hl::gui::MultiPointInputHandler*>(m_view.GetInputHandler())->Finish();
    const std::vector<Location*> after = Project().GetLocations(true);
    ASSERT_EQ(after.size(), before) << "one point makes nothing";
}

TEST_F(MapViewTest, AnOpenChainBecomesACenterlineFromZeroToItsLength)
{
    PlaceSampleLocations();
    const std::size_t before = Project().GetLocations(true).size();
    ASSERT_TRUE(m_view.Insert(Location::ClassId()));
    Click({100, 600});
    Click({400, 600});
    // The answer has to be arranged before Finish is called, because a modal dialog holds that
    // call until someone answers it.
    hl::gui::test::AnswerNextModal(true);
    static_cast<hl::gui::MultiPointInputHandler*>(m_view.GetInputHandler())->Finish();
    const std::vector<Location*> after = Project().GetLocations(true);
    ASSERT_EQ(after.size(), before + 1);
    Location* created = nullptr;
    for (Location* location : after) {
        // The new location is recognised by its place: it was drawn at y = 600, so its first
        // centerline point lies above 500.
        if (!location->centerline().empty() && location->centerline().begin()->second.y > 500) {
            created = location;
        }
    }
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->centerline().size(), 2U);
    EXPECT_DOUBLE_EQ(created->centerline().begin()->first, 0.0);
    // The two clicks are 300 units apart, and stations count from zero along the line. The
    // tolerance allows for clicks landing on whole pixels.
    EXPECT_NEAR(std::prev(created->centerline().end())->first, 300.0, 4.0);
}

TEST_F(MapViewTest, IntersectionsAreDrawnFromNearALocationToAnother)
{
    Location* from = AddPolygonLocation({Point(100, 100), Point(300, 100), Point(300, 200), Point(100, 200)});
    Location* to = AddPolygonLocation({Point(500, 100), Point(700, 100), Point(700, 200), Point(500, 200)});
    // Asks the project afresh at each call, so the counts before and after a drag are not taken
    // from one stored list.
    const auto intersections = [&] { return Project().GetIntersections(); };
    const std::size_t before = intersections().size();
    ASSERT_TRUE(m_view.Insert(hl::domain::Intersection::ClassId()));
    // 20 units below the polygon still starts on it.
    Drag({200, 80}, {{400, 150}, {600, 150}});
    ASSERT_EQ(intersections().size(), before + 1);
    const hl::domain::Intersection* made = nullptr;
    for (const hl::domain::Intersection* intersection : intersections()) {
        if (intersection->locationFrom() == from) {
            made = intersection;
        }
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->locationTo(), to);
    EXPECT_TRUE(made->twoWay());
    // The length is the straight distance from press to release, (200, 80) to (600, 150), which is
    // about 406. It is not shortened to the gap between the polygons.
    EXPECT_NEAR(made->length(), std::hypot(400.0, 70.0), 4.0);

    // A press far from every location ends the mode.
    ASSERT_TRUE(m_view.Insert(hl::domain::Intersection::ClassId()));
    // The press is 400 units from the nearer polygon, against 20 in the drag above. Although the
    // release lies on a location, no intersection is made.
    Drag({200, 600}, {{600, 150}});
    EXPECT_EQ(intersections().size(), before + 1);
}

TEST_F(MapViewTest, ReleasingElsewhereOnTheSameLocationMakesASelfIntersection)
{
    Location* road = AddLocation({{0.0, Point(100, 300)}, {600.0, Point(700, 300)}});
    const std::size_t before = Project().GetIntersections().size();
    ASSERT_TRUE(m_view.Insert(hl::domain::Intersection::ClassId()));
    Drag({150, 300}, {{400, 300}, {650, 300}});
    ASSERT_EQ(Project().GetIntersections().size(), before + 1);
    for (const hl::domain::Intersection* intersection : Project().GetIntersections()) {
        if (intersection->locationFrom() == road) {
            EXPECT_EQ(intersection->locationTo(), road);
            // The road starts at x = 100 with station 0, so the press at x = 150 gives station 50
            // and the release at x = 650 gives 550. Both ends are kept as stations of the same
            // road.
            EXPECT_NEAR(intersection->stationFrom(), 50.0, 4.0);
            EXPECT_NEAR(intersection->stationTo(), 550.0, 4.0);
        }
    }
}

TEST_F(MapViewTest, TheIntersectionLengthKeepsDoublePrecision)
{
    // At coordinates in the millions a float steps by 0.25 or 0.5, so a length that passed through
    // one could not agree to within 1e-6.
    const double east = 3385000.0;
    ShowRect(QRectF(east, 6675000.0, 1000.0, 1000.0));
    AddPolygonLocation({Point(east + 100, 6675100), Point(east + 300, 6675100), Point(east + 300, 6675200)});
    AddPolygonLocation({Point(east + 600, 6675100), Point(east + 800, 6675100), Point(east + 800, 6675200)});
    // Sets the view again after the locations are added, so that the drag and the mapping back at
    // the end both go through this rectangle.
    ShowRect(QRectF(east, 6675000.0, 1000.0, 1000.0));
    ASSERT_TRUE(m_view.Insert(hl::domain::Intersection::ClassId()));
    const QPointF press(east + 250.3, 6675120.7);
    const QPointF release(east + 750.1, 6675130.2);
    Drag(press, {release});
    const hl::domain::Intersection* made = nullptr;
    for (const hl::domain::Intersection* intersection : Project().GetIntersections()) {
        // The triangles are told apart from the sample's own locations by their three corners.
        if (intersection->locationFrom() && intersection->locationFrom()->polygon().size() == 3) {
            made = intersection;
        }
    }
    ASSERT_NE(made, nullptr);
    // The mouse moves in whole pixels, so the drag does not start and end exactly at the given
    // points. Mapping each point to its pixel and back gives the positions the view really saw,
    // and the expected length is taken from those.
    const QPointF a = m_view.GetSceneWidget()->MapToScene(m_view.GetSceneWidget()->MapFromScene(press));
    const QPointF b = m_view.GetSceneWidget()->MapToScene(m_view.GetSceneWidget()->MapFromScene(release));
    EXPECT_NEAR(made->length(), std::hypot(b.x() - a.x(), b.y() - a.y()), 1e-6);
}

TEST_F(MapViewTest, AMovedTaskBoxStoresItsOffsetAlongTheCenterline)
{
    Location* location = AddLocation({{0.0, Point(100, 300)}, {400.0, Point(500, 300)}});
    hl::domain::Task* task = nullptr;
    Edit("Task", [&] {
        task = hl::domain::test::AddSampleTask(Project(), *m_document.GetSample().rock, *location, 0.0, 200.0);
    });
    hl::gui::MapViewTask box(*task, 100.0, m_view);
    // Station 100 on a line that starts at (100, 300) is (200, 300). With no stored offset the box
    // sits right on its anchor.
    EXPECT_EQ(box.GetCenterPoint(), QPointF(200, 300));
    EXPECT_DOUBLE_EQ(box.GetCenterlineAngle(), 0.0);
    box.SetPosition(QPointF(200, 310));
    box.CommitMove();
    EXPECT_EQ(LastChange(), "Move task box");
    // The offset is kept relative to the direction of the centerline. A shift of (0, 10) from a
    // line running east is a quarter turn at distance 10, so the box will follow when the line is
    // turned.
    EXPECT_NEAR(task->GetProperty<double>("MapView/angle", 0.0), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(task->GetProperty<double>("MapView/distance", 0.0), 10.0, 1e-9);

    // A centerline running north puts the box west of its anchor.
    Edit("North", [&] { location->SetProperty("centerline", Location::Centerline {{0.0, Point(100, 0)}, {400.0, Point(100, 400)}}); });
    // A new box is built so that it starts from the angle and distance stored in the task. The
    // line's own quarter turn and the stored one add up to half a turn, which takes the box from
    // its anchor at (100, 100) to (90, 100).
    hl::gui::MapViewTask turned(*task, 100.0, m_view);
    EXPECT_NEAR(turned.GetCenterPoint().x(), 90.0, 1e-9);
    EXPECT_NEAR(turned.GetCenterPoint().y(), 100.0, 1e-9);
}

TEST_F(MapViewTest, ATextBoxPointsAtAStationOfItsLocation)
{
    Location* location = AddLocation({{1000.0, Point(100, 300)}, {1500.0, Point(600, 300)}});
    hl::presentation::TextBox* textBox = nullptr;
    Edit("Text box", [&] {
        textBox = hl::serialization::Create<hl::presentation::TextBox>(
            std::string("Culvert @1250"), 300.0, 600.0, 80, 30, *hl::gui::GetSettings()->mapViewSettings());
        // The link names the location, and the number after the @ in the text names the station on
        // it.
        textBox->SetLink(location);
    });
    const std::optional<QPointF> anchor = hl::gui::TextBoxGraphicsItem::FindAnchor(*textBox, m_view);
    ASSERT_TRUE(anchor.has_value());
    // The centerline starts at station 1000 and not at zero: 1250 - 1000 = 250 units from x = 100
    // gives 350. The text box's own position plays no part in this.
    EXPECT_NEAR(anchor->x(), 350.0, 1e-9);
    EXPECT_NEAR(anchor->y(), 300.0, 1e-9);
}

TEST_F(MapViewTest, AWmsLayerLiesUnderLocationsIntersectionsAndTaskBoxes)
{
    // Set before the first use of the coordinate systems, as the transformation to degrees below
    // looks up its definitions there.
    hl::geometry::CoordinateSystemManager::SetDataFilePath(
        hl::gui::GetDataPath(QStringLiteral("proj.db")).toStdString());
    // A picture of the asked size, so that it covers the layer.
    hl::gui::test::LoopbackFeedServer server([](const QString& path) {
        const QUrlQuery query(QUrl(path).query());
        // A missing or unreadable size converts to 0 and is raised to 1, so the answer is a real
        // picture in any case. The upper bound keeps a very large request from producing a huge
        // one.
        const int width = std::clamp(query.queryItemValue(QStringLiteral("width")).toInt(), 1, 4000);
        const int height = std::clamp(query.queryItemValue(QStringLiteral("height")).toInt(), 1, 4000);
        return hl::gui::test::LoopbackFeedServer::Answer {
            200, "image/png", hl::gui::test::MakePngBytes(width, height, QColor(150, 200, 150)), false};
    });
    hl::presentation::WmsMap* layer = nullptr;
    Edit("Background", [&] {
        Project().SetProperty("coordinateSystem", std::string("EPSG:3067"));
        Project().SetProperty("statusStartTime", hl::date::Date(2024, 5, 7));
        Project().SetProperty("statusFinishTime", hl::date::Date(2024, 5, 9));
        hl::serialization::Create<hl::domain::Intersection>(
            *m_document.GetSample().sectionA, 400.0, *m_document.GetSample().sectionB, 100.0, 10.0, false);
        // The layer is bounded in degrees, while the test thinks in map units. The wanted
        // rectangle is therefore transformed first, and its smallest x and y become the west and
        // south bounds.
        const hl::geometry::Rectangle box = hl::geometry::CoordinateSystemManager::GetInstance().TransformBoundsToWgs84(
            "EPSG:3067", hl::geometry::Rectangle(-200.0, -300.0, 1200.0, 300.0, true));
        layer = hl::serialization::Create<hl::presentation::WmsMap>(*hl::gui::GetSettings()->mapViewSettings());
        layer->SetProperty("url", (server.GetBaseAddress() + "wms?version=1.3.0&format=image/png&layers=a").toStdString());
        layer->SetProperty("tiled", false);
        layer->SetProperty("westBoundLongitude", box.GetMin().x);
        layer->SetProperty("southBoundLatitude", box.GetMin().y);
        layer->SetProperty("eastBoundLongitude", box.GetMax().x);
        layer->SetProperty("northBoundLatitude", box.GetMax().y);
    });
    ShowRect(QRectF(-150.0, -400.0, 1300.0, 800.0));
    auto* map = ItemOf<hl::gui::WmsMapGraphicsItem>(layer);
    ASSERT_NE(map, nullptr);
    const QList<QGraphicsItem*> stack = m_view.GetScene().items(Qt::DescendingOrder);
    auto* section = ItemOf<hl::gui::MapViewLocation>(m_document.GetSample().sectionA);
    ASSERT_NE(section, nullptr);
    // The larger index in descending order is the lower item, so the background lies beneath the
    // section.
    EXPECT_GT(stack.indexOf(map), stack.indexOf(section));
    EXPECT_NE(ItemOf<hl::gui::MapViewTask>(m_document.GetSample().cutTask), nullptr);
    // Connected before the first grab, because painting is what asks for the picture and the
    // signal could otherwise be missed.
    QSignalSpy finished(&GetWmsRenderManager(m_document.GetDocument()), &hl::gui::RenderManagerBase::RenderFinished);
    m_view.GetSceneWidget()->grab();
    // The rendering may already have finished during the grab. Waiting alone would then run into
    // its timeout, so the count is looked at first.
    EXPECT_TRUE(finished.count() > 0 || finished.wait(5000));
    QCoreApplication::processEvents();
    const QImage frame = m_view.GetSceneWidget()->grab().toImage();
    const QPoint inside = m_view.GetSceneWidget()->MapFromScene(QPointF(650.0, 150.0));
    // The point is inside the layer and clear of the drawn objects. The served picture has a green
    // value of 200, whereas a bare white background would give 255.
    EXPECT_EQ(frame.pixelColor(inside).green(), 200);
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("MapView_wmsUnderLocations"));
}

TEST_F(MapViewTest, AnInsertedWmsLayerIsSelectedAndZoomedTo)
{
    hl::geometry::CoordinateSystemManager::SetDataFilePath(
        hl::gui::GetDataPath(QStringLiteral("proj.db")).toStdString());
    Edit("System", [&] { Project().SetProperty("coordinateSystem", std::string("EPSG:3067")); });
    // Collects the layers anew at each call, picking them by type from among all graphics objects
    // of the map settings.
    const auto layers = [&] {
        std::vector<hl::presentation::WmsMap*> found;
        for (hl::domain::Object* object : hl::gui::GetSettings()->mapViewSettings()->graphicsObjects()) {
            if (auto* layer = dynamic_cast<hl::presentation::WmsMap*>(object)) {
                found.push_back(layer);
            }
        }
        return found;
    };
    const QString step = LastChange();
    // The runner is shared beyond this test, so the previous one is kept and put back once the
    // insertions are done. The first replacement throws, as a user who cancels the dialog would
    // cause.
    hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [](hl::domain::Object&, QWidget*) { throw hl::utils::UserCancelledException(); });
    EXPECT_THROW(m_view.Insert(hl::presentation::WmsMap::ClassId()), hl::utils::UserCancelledException);
    EXPECT_TRUE(layers().empty());
    // A cancelled dialog leaves neither a layer nor a new change behind.
    EXPECT_EQ(LastChange(), step);

    // The user gives the layer its box in the dialog.
    hl::gui::SetObjectDialogRunner([](hl::domain::Object& object, QWidget*) {
        object.SetProperty("westBoundLongitude", 24.0);
        object.SetProperty("eastBoundLongitude", 25.0);
        object.SetProperty("southBoundLatitude", 60.0);
        object.SetProperty("northBoundLatitude", 60.5);
    });
    EXPECT_TRUE(m_view.Insert(hl::presentation::WmsMap::ClassId()));
    hl::gui::SetObjectDialogRunner(previous);
    EXPECT_EQ(LastChange(), "New map");
    ASSERT_EQ(layers().size(), 1U);
    hl::presentation::WmsMap* layer = layers().front();
    // Inserting a layer needs no clicks on the map: when Insert returns, the object exists and is
    // the whole selection.
    EXPECT_EQ(m_view.GetSelection(), hl::gui::ObjectSet {layer});
    m_view.Update();
    auto* item = ItemOf<hl::gui::WmsMapGraphicsItem>(layer);
    ASSERT_NE(item, nullptr);
    const QRectF shown = m_view.GetSceneWidget()->GetViewRect();
    EXPECT_TRUE(shown.contains(item->boundingRect().center()));
    // The zoom is checked loosely, as the margin and the window's proportions affect it: the view
    // has to be between 0.9 and 3 times as wide as the layer and contain its centre.
    EXPECT_LT(shown.width(), 3.0 * item->boundingRect().width());
    EXPECT_GT(shown.width(), item->boundingRect().width() * 0.9);
}

} // namespace
