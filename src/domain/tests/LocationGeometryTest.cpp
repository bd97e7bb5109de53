/*
 * Checks how a location converts between stations and coordinates, and how its outline polygon is
 * generated, cut and edited. Tests build locations through Make, change them inside document edits
 * and then compare the resulting centerline or polygon. A generated polygon runs along the left
 * side in station order and back along the right side, and it follows width and centerline.
 * Editing the polygon makes it custom, which stops this until the flag is cleared. Refused edits
 * throw out of the edit call and must leave the geometry as it was.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Location.h"
#include "utils/tests/ThrownText.h"

#include <boost/numeric/conversion/converter_policies.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using geometry::Point;
using hl::utils::test::ThrownText;

namespace {

// For computed coordinates. Checks that use plain equality expect a value to be kept or passed
// through unchanged.
constexpr double Tolerance = 1e-6;

class LocationGeometry : public testing::Test {
protected:
    // Creates the location and sets its geometry in one edit, so a later Undo in a test takes back
    // that test's own edits first. An empty centerline gives a location that can have an area but
    // no stations. The reference is used across later edits while m_document lives.
    Location& Make(const Location::Centerline& centerline, double width = 10.0)
    {
        Location* location = nullptr;
        m_document.Edit("Location", [&] {
            location = serialization::Create<Location>(m_document.GetProject());
            location->GetProperty("width")->SetValue(std::any(width));
            location->GetProperty("centerline")->SetValue(std::any(centerline));
        });
        return *location;
    }

    // The straight road of the examples: stations 0 to 100 along the x axis.
    Location& MakeStraight(double width = 10.0) { return Make({{0.0, {0.0, 0.0}}, {100.0, {100.0, 0.0}}}, width); }

    void Edit(const std::function<void()>& edit) { m_document.Edit("Edit", edit); }

    Document m_document;
};

// Points are compared by index, so the starting corner and the direction count as well as the
// shape. A size mismatch ends this helper before it can read past the shorter list, but the
// calling test goes on.
void ExpectPolygon(const Location::Polygon& actual, const Location::Polygon& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, Tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, Tolerance) << "point " << i;
    }
}

} // namespace

TEST_F(LocationGeometry, CoordinateAtStationInterpolatesAndClamps)
{
    const Location& road = MakeStraight();
    struct Case {
        double station;
        Point point;
        double angle; // 7 marks "left untouched"
    };
    // Stations outside the line clamp to its ends. The angle is written at and before the first
    // station, but left alone at and beyond the last one, where no segment begins: -10 gives angle
    // 0, while 100 and 150 keep the 7.
    for (const Case& c : {Case {50, {50, 0}, 0}, Case {-10, {0, 0}, 0}, Case {150, {100, 0}, 7}, Case {100, {100, 0}, 7},
             Case {0, {0, 0}, 0}}) {
        // Reset for each case, so that an angle written by an earlier case cannot pass for an
        // untouched one.
        double angle = 7;
        const Point point = road.GetCoordinateAtStation(c.station, &angle);
        EXPECT_NEAR(point.x, c.point.x, Tolerance) << c.station;
        EXPECT_NEAR(point.y, c.point.y, Tolerance) << c.station;
        EXPECT_EQ(angle, c.angle) << c.station;
    }

    const Location& bend = Make({{0.0, {0.0, 0.0}}, {10.0, {10.0, 0.0}}, {30.0, {10.0, 20.0}}});
    double angle = 0;
    // Station 20 is halfway between 10 and 30, so the point is halfway up the second segment, at y
    // = 10. That segment runs along the y axis, hence the quarter turn.
    const Point point = bend.GetCoordinateAtStation(20.0, &angle);
    EXPECT_NEAR(point.x, 10.0, Tolerance);
    EXPECT_NEAR(point.y, 10.0, Tolerance);
    EXPECT_NEAR(angle, M_PI / 2, Tolerance);
}

TEST_F(LocationGeometry, CoordinateWithoutCenterline)
{
    const Location& single = Make({{5.0, {10.0, 20.0}}}, 4.0);
    // With a single point there is nothing to interpolate, so any station gives that point, even
    // far from its own station 5.
    for (double station : {-100.0, 5.0, 1e9}) {
        EXPECT_EQ(single.GetCoordinateAtStation(station), Point(10.0, 20.0));
    }

    Location& area = Make({});
    // Neither a centerline nor a polygon is there to take a point from, so the call throws instead
    // of returning a made-up origin.
    EXPECT_EQ(ThrownText([&] { area.GetCoordinateAtStation(0.0); }), "unable to get coordinates for empty location");
    Edit([&] { area.GetProperty("polygon")->SetValue(std::any(Location::Polygon {{0, 0}, {4, 0}, {4, 2}, {0, 2}})); });
    double angle = 7;
    // An area answers with the centre of its polygon, here (2, 1) for a 4 by 2 rectangle. The
    // station is ignored and the angle is not written.
    const Point centre = area.GetCoordinateAtStation(123.0, &angle);
    EXPECT_NEAR(centre.x, 2.0, Tolerance);
    EXPECT_NEAR(centre.y, 1.0, Tolerance);
    EXPECT_EQ(angle, 7);
}

TEST_F(LocationGeometry, StationAtCoordinateProjectsOnTheNearestSegment)
{
    const Location& road = MakeStraight();
    EXPECT_NEAR(road.GetStationAtCoordinate({30, 5}), 30.0, Tolerance);
    // Points past an end are projected onto that end, so the result stays within the stations of
    // the line.
    EXPECT_NEAR(road.GetStationAtCoordinate({150, 0}), 100.0, Tolerance);
    EXPECT_NEAR(road.GetStationAtCoordinate({-20, 3}), 0.0, Tolerance);

    // Stations need not follow the length of the line.
    const Location& bend = Make({{0.0, {0.0, 0.0}}, {100.0, {10.0, 0.0}}, {300.0, {10.0, 20.0}}});
    // x = 5 is half of the first segment, which spans stations 0 to 100, giving 50. In the next
    // check y = 15 is three quarters of the second, giving 100 + 0.75 * 200 = 250.
    EXPECT_NEAR(bend.GetStationAtCoordinate({5, -1}), 50.0, Tolerance);
    EXPECT_NEAR(bend.GetStationAtCoordinate({12, 15}), 250.0, Tolerance);
    // Equally near to both segments: the lower stations win.
    EXPECT_NEAR(bend.GetStationAtCoordinate({20, -10}), 100.0, Tolerance);

    // An empty centerline yields 0 here, whereas asking it for a coordinate throws. A single point
    // yields its own station, however far away the coordinate is.
    EXPECT_EQ(Make({}).GetStationAtCoordinate({1, 1}), 0.0);
    EXPECT_EQ(Make({{42.0, {3.0, 3.0}}}).GetStationAtCoordinate({100, 100}), 42.0);
}

TEST_F(LocationGeometry, StationAtCoordinateOnAZeroLengthSegmentIsItsFirstStation)
{
    // The first segment has no length; a point nearest to it must get a
    // station, not the quotient of two zeros.
    const Location& road = Make({{0.0, {0.0, 0.0}}, {10.0, {0.0, 0.0}}, {20.0, {10.0, 0.0}}});
    // The point is 5 away from both segments, since both touch the origin. The first one wins the
    // tie and gives 0; the second would give 10.
    const double station = road.GetStationAtCoordinate({-5.0, 0.0});
    EXPECT_FALSE(std::isnan(station));
    EXPECT_EQ(station, 0.0);
    // The second segment must still work normally: halfway along it is 10 + 0.5 * 10 = 15.
    EXPECT_NEAR(road.GetStationAtCoordinate({5.0, 1.0}), 15.0, Tolerance);
}

TEST_F(LocationGeometry, GeneratedPolygons)
{
    Location& road = MakeStraight();
    // Width 10 puts the sides 5 away from the axis: left side out at y = 5, right side back at y =
    // -5.
    ExpectPolygon(road.polygon(), {{0, 5}, {100, 5}, {100, -5}, {0, -5}});
    EXPECT_FALSE(road.customPolygon());

    // A bend: the offsets lie on the bisector at the half width.
    const Location& bend = Make({{0.0, {0.0, 0.0}}, {10.0, {10.0, 0.0}}, {20.0, {10.0, 10.0}}}, 2.0);
    // Both coordinates of a unit vector at 45 degrees. With width 2 the half width is 1, so the
    // left corner lies at (10 - d, d) and the right one opposite. The last segment runs upwards,
    // which puts its left side at x = 9.
    const double d = std::sqrt(0.5);
    ExpectPolygon(bend.polygon(), {{0, 1}, {10 - d, d}, {9, 10}, {11, 10}, {10 + d, -d}, {0, -1}});

    // A single point has no direction, so it becomes a square with the width as its side: 2 to
    // each side of (10, 20).
    ExpectPolygon(Make({{0.0, {10.0, 20.0}}}, 4.0).polygon(), {{8, 18}, {12, 18}, {12, 22}, {8, 22}});
    EXPECT_TRUE(Make({}).polygon().empty());

    // MakePolygon previews another centerline with the location's width.
    ExpectPolygon(road.MakePolygon({{0.0, {0.0, 0.0}}, {1.0, {0.0, 50.0}}}), {{-5, 0}, {-5, 50}, {5, 50}, {5, 0}});
    // The preview must not store anything in the location itself.
    EXPECT_EQ(road.centerline().size(), 2u);
}

TEST_F(LocationGeometry, GeneratedPolygonFollowsWidthAndCenterline)
{
    Location& road = MakeStraight();
    Edit([&] { road.GetProperty("width")->SetValue(std::any(4.0)); });
    ExpectPolygon(road.polygon(), {{0, 2}, {100, 2}, {100, -2}, {0, -2}});
    // There is no point at station 200 yet, so one is added and each side of the polygon gains a
    // corner.
    Edit([&] { road.SetCenterlinePoint(200.0, 200.0, 0.0); });
    ExpectPolygon(road.polygon(), {{0, 2}, {100, 2}, {200, 2}, {200, -2}, {100, -2}, {0, -2}});
    // Removing the middle point drops one corner per side. The points are in line, so the outline
    // keeps its shape.
    Edit([&] { road.RemoveCenterlinePoint(100.0); });
    ExpectPolygon(road.polygon(), {{0, 2}, {200, 2}, {200, -2}, {0, -2}});
    Edit([&] { road.GetProperty("width")->SetValue(std::any(0.0)); });
    // At zero width both sides fall onto the centerline, but the four points stay, and the
    // consistency check accepts them.
    ExpectPolygon(road.polygon(), {{0, 0}, {200, 0}, {200, 0}, {0, 0}});
    EXPECT_NO_THROW(m_document.CheckObjects());
}

TEST_F(LocationGeometry, PolygonOfAStationRange)
{
    const Location& road = MakeStraight();
    ExpectPolygon(road.GetPolygon(20, 60), {{20, 5}, {60, 5}, {60, -5}, {20, -5}});
    // A range that reaches past the road is cut back to 0.01 inside each end, so that the
    // cross-sections do not run along the end edges of the polygon.
    ExpectPolygon(road.GetPolygon(-50, 500), {{0.01, 5}, {99.99, 5}, {99.99, -5}, {0.01, -5}});
    // Reversed, empty and fully outside ranges return no points rather than throw.
    for (const auto& [from, to] : {std::pair {60.0, 20.0}, {60.0, 60.0}, {-50.0, -10.0}, {120.0, 200.0}}) {
        EXPECT_TRUE(road.GetPolygon(from, to).empty()) << from << " to " << to;
    }
    // Comparisons with not-a-number are false, so a plain check for from >= to would let it
    // through.
    EXPECT_TRUE(road.GetPolygon(std::nan(""), 50).empty());

    // Across a bend the polygon keeps the corner points between the cuts.
    const Location& bend = Make({{0.0, {0.0, 0.0}}, {10.0, {10.0, 0.0}}, {20.0, {10.0, 10.0}}}, 2.0);
    const double d = std::sqrt(0.5);
    const Location::Polygon cut = bend.GetPolygon(5, 15);
    // The order is start left, corner left, end left, end right, corner right, start right. The
    // fixed indexes below need all six points.
    ASSERT_EQ(cut.size(), 6u);
    EXPECT_NEAR(cut[0].x, 5, Tolerance);
    // The sides narrow from 1 at the ends to d at the bend, so they are not parallel to the
    // centerline. The checks therefore fix the position of the cut along the road, but test just
    // the side of the other coordinate.
    EXPECT_GT(cut[0].y, 0);
    EXPECT_EQ(cut[1], Point(10 - d, d));
    EXPECT_NEAR(cut[2].y, 5, Tolerance);
    EXPECT_LT(cut[2].x, 10);
    EXPECT_NEAR(cut[3].y, 5, Tolerance);
    EXPECT_GT(cut[3].x, 10);
    EXPECT_EQ(cut[4], Point(10 + d, -d));
    EXPECT_NEAR(cut[5].x, 5, Tolerance);
    EXPECT_LT(cut[5].y, 0);
}

TEST_F(LocationGeometry, PolygonOfAStationRangeInDegenerateCases)
{
    // One point: no range lies inside the margins.
    const Location& single = Make({{0.0, {10.0, 20.0}}}, 4.0);
    EXPECT_TRUE(single.GetPolygon(-100, 100).empty());

    // Zero width: nothing while generated, computed from a custom polygon.
    Location& flat = MakeStraight(0.0);
    EXPECT_TRUE(flat.GetPolygon(20, 60).empty());
    Edit([&] { flat.GetProperty("polygon")->SetValue(std::any(Location::Polygon {{0, 3}, {100, 3}, {100, -3}, {0, -3}})); });
    // The cut takes its distance from the custom polygon, 3 to each side, not from the width of
    // zero.
    ExpectPolygon(flat.GetPolygon(20, 60), {{20, 3}, {60, 3}, {60, -3}, {20, -3}});

    // A custom polygon that a cross-section misses.
    Location& off = MakeStraight();
    Edit([&] { off.GetProperty("polygon")->SetValue(std::any(Location::Polygon {{0, 3}, {40, 3}, {40, -3}, {0, -3}})); });
    // The cross-section at station 60 lies beyond the polygon's end at x = 40. One miss is enough
    // to give an empty result; no partial shape is returned.
    EXPECT_TRUE(off.GetPolygon(20, 60).empty());

    // Without centerline the whole polygon, whatever the range.
    Location& area = Make({});
    const Location::Polygon shape {{0, 0}, {4, 0}, {4, 2}};
    Edit([&] { area.GetProperty("polygon")->SetValue(std::any(shape)); });
    // The range 7 to 3 is reversed and would give nothing on a road with a centerline.
    EXPECT_EQ(area.GetPolygon(7, 3), shape);
}

TEST_F(LocationGeometry, HasCoordinates)
{
    Location& single = Make({{0.0, {1.0, 1.0}}});
    EXPECT_TRUE(single.HasCoordinates()) << "the generated square";
    Edit([&] { single.GetProperty("polygon")->SetValue(std::any(Location::Polygon {})); });
    // The centerline still has its point, so the answer depends on the polygon here.
    EXPECT_FALSE(single.HasCoordinates());
    EXPECT_TRUE(MakeStraight().HasCoordinates());
    EXPECT_FALSE(Make({}).HasCoordinates());
}

TEST_F(LocationGeometry, PolygonEditsMakeThePolygonCustom)
{
    Location& road = MakeStraight();
    // The first edit starts from the generated corners and appends to them; they are not thrown
    // away when the polygon becomes custom.
    Edit([&] { road.AddPolygonPoint(50, 50); });
    EXPECT_TRUE(road.customPolygon());
    ExpectPolygon(road.polygon(), {{0, 5}, {100, 5}, {100, -5}, {0, -5}, {50, 50}});
    // The steps depend on each other's indexes. Inserting at 0 shifts all points up, inserting at
    // 6 appends to the six points then present, and index 5 is by then the (50, 50) added first.
    Edit([&] { road.InsertPolygonPoint(0, -1, -1); });
    Edit([&] { road.InsertPolygonPoint(6, 7, 7); });
    Edit([&] { road.SetPolygonPoint(1, 0, 6); });
    Edit([&] { road.RemovePolygonPoint(5); });
    ExpectPolygon(road.polygon(), {{-1, -1}, {0, 6}, {100, 5}, {100, -5}, {0, -5}, {7, 7}});

    // Later width and centerline changes leave a custom polygon alone ...
    const Location::Polygon custom = road.polygon();
    Edit([&] {
        road.GetProperty("width")->SetValue(std::any(2.0));
        road.SetCenterlinePoint(50, 50, 0);
    });
    EXPECT_EQ(road.polygon(), custom);
    // ... until it is switched back to a generated one.
    Edit([&] { road.GetProperty("customPolygon")->SetValue(std::any(false)); });
    // Rebuilt from the current values: width 2 and three centerline points, including the one
    // added while the polygon was custom.
    ExpectPolygon(road.polygon(), {{0, 1}, {50, 1}, {100, 1}, {100, -1}, {50, -1}, {0, -1}});

    int signals = 0;
    hl::signals::Observer observer;
    road.GetProperty("polygon")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    Edit([&] { road.AddPolygonPoint(1, 1); });
    // Adding a point also switches the polygon to custom, yet listeners must hear of the change
    // once, not twice.
    EXPECT_EQ(signals, 1);
    EXPECT_NO_THROW(m_document.CheckObjects());
}

TEST_F(LocationGeometry, PolygonEditsRefuseIndexesOutsideThePolygon)
{
    Location& road = MakeStraight();
    const Location::Polygon before = road.polygon();
    // Runs an edit that should fail and returns the error as text, checking each time that the
    // polygon is unchanged. The numeric cast error needs its own handler because it does not
    // derive from std::runtime_error.
    const auto edit = [&](const std::function<void()>& action) {
        std::string text;
        try {
            Edit(action);
            text = "no exception";
        } catch (const boost::numeric::bad_numeric_cast&) {
            text = "bad numeric cast";
        } catch (const std::runtime_error& error) {
            text = error.what();
        }
        EXPECT_EQ(road.polygon(), before);
        return text;
    };
    // Four points have the indexes 0 to 3, so 4 is the first one refused. The expected text is the
    // checked condition itself, so rewording that condition changes these results.
    EXPECT_EQ(edit([&] { road.SetPolygonPoint(4, 1, 1); }), "index < ToInt(p.size())");
    EXPECT_EQ(edit([&] { road.RemovePolygonPoint(4); }), "index < ToInt(p.size())");
    // Negative indexes fail earlier, in the conversion to an unsigned type, and so never reach the
    // range check.
    EXPECT_EQ(edit([&] { road.SetPolygonPoint(-1, 1, 1); }), "bad numeric cast");
    EXPECT_EQ(edit([&] { road.RemovePolygonPoint(-1); }), "bad numeric cast");
    EXPECT_EQ(edit([&] { road.InsertPolygonPoint(-1, 1, 1); }), "bad numeric cast");
    EXPECT_EQ(edit([&] { road.InsertPolygonPoint(5, 1, 1); }), "index <= ToInt(p.size())");
    // Called without the helper, because this edit succeeds and changes the polygon.
    Edit([&] { road.InsertPolygonPoint(4, 1, 1); });
    EXPECT_EQ(road.polygon().size(), 5u) << "the number of points appends";
}

TEST_F(LocationGeometry, SetCenterlinePoint)
{
    Location& road = MakeStraight();
    int signals = 0;
    hl::signals::Observer observer;
    road.GetProperty("centerline")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    Edit([&] { road.SetCenterlinePoint(100.0, 100.0, 0.0); });
    EXPECT_EQ(signals, 0) << "same point at the same station";
    // A station holds one point, so this replaces the end point. The next call adds a new station
    // in between, and each of the two signals once.
    Edit([&] { road.SetCenterlinePoint(100.0, 100.0, 10.0); });
    Edit([&] { road.SetCenterlinePoint(50.0, 50.0, 0.0); });
    EXPECT_EQ(signals, 2);
    const Location::Centerline expected {{0.0, {0, 0}}, {50.0, {50, 0}}, {100.0, {100, 10}}};
    EXPECT_EQ(road.centerline(), expected);
    EXPECT_EQ(road.polygon().size(), 6u);
    // Removing a station that has no point does nothing and does not throw.
    Edit([&] { road.RemoveCenterlinePoint(77.0); });
    EXPECT_EQ(road.centerline(), expected);
}

TEST_F(LocationGeometry, StationsThatAreNotANumberNeverEnterTheCenterline)
{
    Location& road = MakeStraight();
    const Location::Centerline before = road.centerline();
    // Not-a-number has no place in an order by station, so a point stored under it could not be
    // found or removed reliably. The second check covers the other way in, writing the whole
    // property.
    EXPECT_EQ(CodeOf([&] { Edit([&] { road.SetCenterlinePoint(std::nan(""), 1, 1); }); }),
        ExceptionCode::INVALID_GEOMETRY);
    EXPECT_EQ(CodeOf([&] {
        Edit([&] { road.GetProperty("centerline")->SetValue(std::any(Location::Centerline {{std::nan(""), {1, 1}}})); });
    }),
        ExceptionCode::INVALID_GEOMETRY);
    EXPECT_EQ(road.centerline(), before);
}

TEST_F(LocationGeometry, RemapCoordinatesByDistanceAlongTheLine)
{
    const Location::Centerline line {{10.0, {0, 0}}, {20.0, {300, 0}}, {30.0, {300, 400}}};
    Location& road = Make(line);
    const Location::Polygon polygon = road.polygon();
    // The parts are 300 and 400 long, 700 together, so the middle point gets 1000 * 300 / 700,
    // about 428.57. The old stations 10, 20 and 30 put it halfway and play no part.
    Edit([&] { road.RemapCoordinates(0, 1000); });
    ASSERT_EQ(road.centerline().size(), 3u);
    auto it = road.centerline().begin();
    EXPECT_EQ(it->first, 0.0);
    EXPECT_EQ(it->second, Point(0, 0));
    ++it;
    EXPECT_NEAR(it->first, 1000.0 * 3 / 7, 1e-9);
    EXPECT_EQ(it->second, Point(300, 0));
    ++it;
    EXPECT_NEAR(it->first, 1000.0, 1e-9);
    EXPECT_EQ(polygon, road.polygon()) << "the points keep their coordinates";

    // A falling range reverses the line: the old start gets 1000 and the old end gets 0. The
    // middle point is now 400 of 700 from the low end, about 571.43.
    Edit([&] { road.RemapCoordinates(1000, 0); });
    // Fetched again because the edit gave every point a new station and turned their order around.
    it = road.centerline().begin();
    EXPECT_EQ(it->second, Point(300, 400));
    EXPECT_NEAR(it->first, 0.0, 1e-9);
    EXPECT_NEAR(std::next(it)->first, 1000.0 * 4 / 7, 1e-9);
    EXPECT_EQ(road.centerline().rbegin()->first, 1000.0);
    EXPECT_EQ(road.centerline().rbegin()->second, Point(0, 0));
}

TEST_F(LocationGeometry, RemapCoordinatesRefusesWhatHasNoStationing)
{
    Location& road = MakeStraight();
    const Location::Centerline before = road.centerline();
    // Equal stations would put all points at one station, where there is room for just one.
    EXPECT_EQ(CodeOf([&] { Edit([&] { road.RemapCoordinates(100, 100); }); }),
        ExceptionCode::BEGIN_STATION_EQUAL_TO_END_STATION);
    EXPECT_EQ(road.centerline(), before);

    // Without length the stations would come out as not-a-number.
    for (const Location::Centerline& line :
        {Location::Centerline {{5.0, {1, 1}}}, Location::Centerline {{0.0, {1, 1}}, {10.0, {1, 1}}}}) {
        Location& degenerate = Make(line);
        // A single point and two points at the same place both have a total length of zero, by
        // which the distances would be divided.
        EXPECT_EQ(CodeOf([&] { Edit([&] { degenerate.RemapCoordinates(0, 100); }); }), ExceptionCode::INVALID_GEOMETRY);
        EXPECT_EQ(degenerate.centerline(), line);
    }
    Location& empty = Make({});
    // With no points there are no distances to match, so an internal check fails instead of a
    // coded error being raised.
    EXPECT_EQ(ThrownText([&] { Edit([&] { empty.RemapCoordinates(0, 100); }); }), "distances.size() == old.size()");
    EXPECT_EQ(ThrownText([&] { Edit([&] { road.RemapCoordinates(0, std::numeric_limits<double>::infinity()); }); }),
        "std::isfinite(startStation) && std::isfinite(endStation)");
    EXPECT_EQ(road.centerline(), before);
}

TEST_F(LocationGeometry, EditsUndoAndRedo)
{
    Location& road = MakeStraight();
    const Location::Centerline line = road.centerline();
    // Reverses the stations, so the polygon taken next differs from the original one. Each of the
    // two edits can then be told apart when undone.
    Edit([&] { road.RemapCoordinates(500, 0); });
    const Location::Polygon polygon = road.polygon();
    Edit([&] { road.AddPolygonPoint(1, 2); });
    const Location::Polygon custom = road.polygon();
    m_document.Undo();
    // The flag and the points go back together; a polygon restored with the flag still set would
    // no longer follow the centerline.
    EXPECT_FALSE(road.customPolygon());
    EXPECT_EQ(road.polygon(), polygon);
    m_document.Undo();
    EXPECT_EQ(road.centerline(), line);
    m_document.Redo();
    m_document.Redo();
    EXPECT_TRUE(road.customPolygon());
    EXPECT_EQ(road.polygon(), custom);
    EXPECT_EQ(road.centerline().begin()->first, 0.0);
    EXPECT_NO_THROW(m_document.CheckObjects());
}
