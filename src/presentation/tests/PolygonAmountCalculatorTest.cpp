/*
 * Checks how amounts of material turn into rates over time and how much of each amount falls into
 * the chosen regions. The fixture sets up one project with a straight road and two materials. A
 * test builds a calculator over regions, lets it add amounts to a Data, and reads the rates back
 * as pieces in seconds after the project start. Objects are created and changed inside Edit,
 * because the document's state manager requires transactions, while the calculator itself runs
 * outside one.
 */
#include "DrawingFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "presentation/Polygon.h"
#include "presentation/PolygonAmountCalculator.h"

#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using domain::Location;
using Calculator = PolygonAmountCalculator;
using date::Date;
using date::TimeDuration;

// (start, finish, rate) with the times in seconds after the project start.
using Piece = std::tuple<std::int64_t, std::int64_t, double>;

// Builds its scene in the constructor, so each test starts from a fresh document with the same
// road. Members are initialised in the order of their declaration, which the ones derived from the
// document rely on.
class PolygonAmountCalculatorTest : public ::testing::Test {
protected:
    std::unique_ptr<Document> document = MakeEmptyWithSettings();
    // Refers into the document, so it has to stay declared after it.
    domain::Project& project = document->GetProject();
    ViewSettings* view = nullptr;
    domain::Material* material = nullptr;
    domain::Material* other = nullptr;
    // A road along the x axis, stations equal to x from -10 to 110, 10 wide;
    // the amounts lie on stations 0 to 100, 1000 in area.
    Location* road = nullptr;
    // Second 0 of every expected piece. The constructor also stores it as the project's start
    // time, so times that fall back to the project start come out as 0.
    const Date start = Date(2024, 5, 6);

    PolygonAmountCalculatorTest()
    {
        // The whole scene is one history step. The material is created before any calculator is
        // made, since Make uses its pointer as the key of the factors.
        Edit([&] {
            project.GetProperty("startTime")->SetValue(std::any(start));
            view = serialization::Create<ViewSettings>(&GetSettings(*document));
            material = serialization::Create<domain::Material>(&project);
            other = serialization::Create<domain::Material>(&project);
            road = serialization::Create<Location>(project.rootLocation());
            road->GetProperty("centerline")->SetValue(std::any(Location::Centerline {{-10.0, {-10, 0}}, {110.0, {110, 0}}}));
        });
    }

    // Runs the change as a single named step of the document's history.
    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // A rectangle drawn from x0 to x1, y -20 to 20.
    Polygon* Band(double x0, double x1)
    {
        // Filled in by the lambda, as Edit itself returns nothing. Each call of Band is a step of
        // its own, so it must not be called from within another Edit.
        Polygon* polygon = nullptr;
        Edit([&] {
            polygon = serialization::Create<Polygon>(Polygon::Points {{x0, -20}, {x1, -20}, {x1, 20}, {x0, 20}}, *view);
        });
        return polygon;
    }

    // The inverse of what Pieces does: At(50) is read back as 50.
    Date At(std::int64_t seconds) const { return start + TimeDuration::FromSeconds(static_cast<double>(seconds)); }

    // Turns the rate map into a plain list that can be compared with ==. The pieces come in the
    // map's time order, and the rates are compared exactly, so the tests that use it pick amounts
    // and windows that divide without rounding or repeat the same division.
    std::vector<Piece> Pieces(const Calculator::Rates& rates) const
    {
        std::vector<Piece> pieces;
        for (const auto& [interval, rate] : rates) {
            pieces.emplace_back(boost::icl::lower(interval).GetAbsoluteSeconds() - start.GetAbsoluteSeconds(),
                boost::icl::upper(interval).GetAbsoluteSeconds() - start.GetAbsoluteSeconds(), rate);
        }
        return pieces;
    }

    // The amount the rates add up to over time.
    static double Sum(const Calculator::Rates& rates)
    {
        // Rate times length for each piece: {0, 50, 1.0}, {50, 100, 1.5} and {100, 150, 0.5} give
        // 50 + 75 + 25 = 150.
        double sum = 0.0;
        for (const auto& [interval, rate] : rates) {
            sum += rate
                * static_cast<double>(
                    boost::icl::upper(interval).GetAbsoluteSeconds() - boost::icl::lower(interval).GetAbsoluteSeconds());
        }
        return sum;
    }

    // The calculator knows only the fixture's first material, whose amounts are multiplied by the
    // factor. The second one is left out on purpose, to show that its amounts are ignored.
    Calculator Make(const Calculator::RegionObjects& regions, double factor = 1.0)
    {
        return Calculator(project, {{material, factor}}, regions);
    }
};

// 100 over seconds 0 to 100 is a rate of 1.0 and 50 over 50 to 150 is 0.5, so the overlap from 50
// to 100 holds 1.5.
TEST_F(PolygonAmountCalculatorTest, WithoutRegionsEveryAmountCountsOverItsOwnWindow)
{
    const Calculator calculator = Make({});
    Calculator::Data data;
    calculator.AddLocationAmount(data, *road, *material, 100.0, 0, 100, At(0), At(100), false);
    calculator.AddLocationAmount(data, *road, *material, 50.0, 0, 100, At(50), At(150), false);
    // These three calls must leave no trace: a material without a factor, an amount of zero and a
    // negative amount. Had the -5 counted, the first rate would be 0.95 instead of 1.0.
    calculator.AddLocationAmount(data, *road, *other, 70.0, 0, 100, At(0), At(100), false);
    calculator.AddLocationAmount(data, *road, *material, 0.0, 0, 100, At(0), At(100), false);
    calculator.AddLocationAmount(data, *road, *material, -5.0, 0, 100, At(0), At(100), false);
    EXPECT_EQ(Pieces(data.total), (std::vector<Piece> {{0, 50, 1.0}, {50, 100, 1.5}, {100, 150, 0.5}}));
    EXPECT_EQ(Pieces(data.byMaterial.at(material)), Pieces(data.total));
    EXPECT_FALSE(data.byMaterial.contains(other));
}

// The share is the area inside the union of the regions over the area between the two stations.
// The first band ends at x 50 and covers half of the 1000. The second reaches on to 75, and the
// part from 25 to 50 that both cover counts once, which gives 75 and not 100.
TEST_F(PolygonAmountCalculatorTest, ShareOfTheStationPolygonInsideTheRegionsCounts)
{
    Polygon* left = Band(-10, 50);
    Polygon* middle = Band(25, 75);
    const struct {
        const char* name;
        Calculator::RegionObjects regions;
        double expected;
    } cases[] = {
        {"half inside one region", {left}, 50.0},
        {"overlapping regions count once", {left, middle}, 75.0},
        {"outside every region", {Band(200, 300)}, 0.0},
    };
    for (const auto& c : cases) {
        const Calculator calculator = Make(c.regions);
        Calculator::Data data;
        calculator.AddLocationAmount(data, *road, *material, 100.0, 0, 100, At(0), At(100), true);
        EXPECT_NEAR(Sum(data.total), c.expected, 1e-9) << c.name;
        // Uses operator[] rather than at(), because the case outside every region need not have an
        // entry for the material; an absent one reads as empty rates with the sum 0.
        EXPECT_NEAR(Sum(data.byMaterial[material]), c.expected, 1e-9) << c.name;
    }
}

// With the last argument false, stations map linearly onto the window: the band starts at station
// 75 of 100, so its quarter of the amount falls into seconds 300 to 400, at 25 / 100 = 0.25 a
// second.
TEST_F(PolygonAmountCalculatorTest, PiecesTakeTheTimeOfTheirStations)
{
    const Calculator calculator = Make({Band(75, 200)});
    Calculator::Data data;
    calculator.AddLocationAmount(data, *road, *material, 100.0, 0, 100, At(0), At(400), false);
    EXPECT_EQ(Pieces(data.total), (std::vector<Piece> {{300, 400, 0.25}}));

    // With the flag true the same 25 spread over all 400 seconds instead, at 0.0625.
    Calculator::Data whole;
    calculator.AddLocationAmount(whole, *road, *material, 100.0, 0, 100, At(0), At(400), true);
    EXPECT_EQ(Pieces(whole.total), (std::vector<Piece> {{0, 400, 25.0 / 400}}));
}

// The band covers the full length of the road, so nothing is cut off and one piece carries 100 /
// 400 = 0.25 from start to finish.
TEST_F(PolygonAmountCalculatorTest, WholeRegionTakesTheWholeWindowEvenWithoutTheFlag)
{
    const Calculator calculator = Make({Band(-10, 110)});
    Calculator::Data data;
    calculator.AddLocationAmount(data, *road, *material, 100.0, 0, 100, At(0), At(400), false);
    EXPECT_EQ(Pieces(data.total), (std::vector<Piece> {{0, 400, 0.25}}));
}

// Neither location has a polygon or a centerline, so being the region's location or lying below it
// has to be enough. Each call adds 30 over 30 seconds, a rate of 1.0, and the two add up to 2.0.
TEST_F(PolygonAmountCalculatorTest, LocationBelowARegionLocationTakesItsWholeAmountWithoutGeometry)
{
    Location* area = nullptr;
    Location* inner = nullptr;
    Edit([&] {
        area = serialization::Create<Location>(project.rootLocation());
        inner = serialization::Create<Location>(area);
    });
    const Calculator calculator = Make({area});
    Calculator::Data data;
    calculator.AddLocationAmount(data, *inner, *material, 30.0, 0, 100, At(10), At(40), false);
    calculator.AddLocationAmount(data, *area, *material, 30.0, 0, 100, At(10), At(40), false);
    EXPECT_EQ(Pieces(data.total), (std::vector<Piece> {{10, 40, 2.0}}));
}

// A sub-location that is a region itself is taken out of its parent's region. Both squares are 10
// by 10, so the parent would have an area of 200 if it kept the second one.
TEST_F(PolygonAmountCalculatorTest, RegionOfALocationCoversItsSubLocationsUpToOtherRegions)
{
    Location* parent = nullptr;
    Location* child = nullptr;
    Location* own = nullptr;
    const auto square = [](double x0, double x1) {
        return Location::Polygon {{x0, 0}, {x1, 0}, {x1, 10}, {x0, 10}};
    };
    Edit([&] {
        parent = serialization::Create<Location>(project.rootLocation());
        child = serialization::Create<Location>(parent);
        own = serialization::Create<Location>(parent);
        child->GetProperty("polygon")->SetValue(std::any(square(0, 10)));
        own->GetProperty("polygon")->SetValue(std::any(square(20, 30)));
    });
    const Calculator calculator = Make({parent, own});
    EXPECT_NEAR(calculator.GetRegion(*parent)->GetArea(), 100.0, 1e-9);
    EXPECT_NEAR(calculator.GetRegion(*own)->GetArea(), 100.0, 1e-9);

    // A location with a polygon and no centerline spreads over the whole window.
    Calculator::Data data;
    // The band covers x 5 to 10 of the child's square, half of it, so 5 of the 10 count over 10
    // seconds.
    const Calculator byArea = Make({Band(5, 100)});
    byArea.AddLocationAmount(data, *child, *material, 10.0, 0, 0, At(0), At(10), false);
    EXPECT_EQ(Pieces(data.total), (std::vector<Piece> {{0, 10, 0.5}}));
}

// The factor 2 turns the amount 10 into 20, so a window of one second shows a rate of 20 and one
// of ten seconds a rate of 2. A missing start takes the valid finish, and the resulting empty
// window then gets its one second. No case may end in a division by a zero length.
TEST_F(PolygonAmountCalculatorTest, TimeWindowsAreMadeUsable)
{
    const Calculator calculator = Make({}, 2.0);
    const struct {
        const char* name;
        Date startTime;
        Date finishTime;
        std::vector<Piece> expected;
    } cases[] = {
        {"both invalid: the project start and one second", Date(), Date(), {{0, 1, 20.0}}},
        {"only the finish valid", Date(), At(5), {{5, 6, 20.0}}},
        {"finish before start is swapped", At(20), At(10), {{10, 20, 2.0}}},
        {"equal times last one second", At(3), At(3), {{3, 4, 20.0}}},
    };
    for (const auto& c : cases) {
        Calculator::Data data;
        calculator.AddLocationAmount(data, *road, *material, 10.0, 0, 100, c.startTime, c.finishTime, false);
        EXPECT_EQ(Pieces(data.total), c.expected) << c.name;
        EXPECT_EQ(Pieces(data.byMaterial[material]), c.expected) << c.name;
    }
}

// The region holds only stations 75 to 100, yet without valid times there is nothing to map them
// to: the share of 25 lands whole in the first second of the project.
TEST_F(PolygonAmountCalculatorTest, PiecesWithoutTimesFallBackToTheProjectStart)
{
    const Calculator calculator = Make({Band(75, 200)});
    Calculator::Data data;
    calculator.AddLocationAmount(data, *road, *material, 100.0, 0, 100, Date(), Date(), false);
    EXPECT_EQ(Pieces(data.total), (std::vector<Piece> {{0, 1, 25.0}}));
}

// A path is not split by length as a location is by area. Crossing both bands counts the 8 once
// and not twice, and ending on the corner (10, 20) of the first band already counts as meeting it.
// The last path runs in the gap between x 10 and 20.
TEST_F(PolygonAmountCalculatorTest, PathsGoWhollyToTheFirstRegionTheyMeet)
{
    Polygon* a = Band(0, 10);
    Polygon* b = Band(20, 30);
    const Calculator calculator = Make({a, b});
    const struct {
        const char* name;
        std::vector<geometry::Point> path;
        double expected;
    } cases[] = {
        {"crossing both regions", {{-5, 0}, {35, 0}}, 8.0},
        {"touching one", {{10, 30}, {10, 20}}, 8.0},
        {"meeting none", {{12, 0}, {18, 0}}, 0.0},
    };
    for (const auto& c : cases) {
        Calculator::Data data;
        calculator.AddPathAmount(data, *material, 8.0, c.path, At(0), At(8));
        EXPECT_NEAR(Sum(data.total), c.expected, 1e-12) << c.name;
    }
    Calculator::Data ignored;
    calculator.AddPathAmount(ignored, *other, 8.0, {{-5, 0}, {35, 0}}, At(0), At(8));
    EXPECT_TRUE(ignored.total.empty());
    // Unlike location amounts, a negative path amount is kept: -4 over 4 seconds gives -1.0.
    // Without regions the path's position does not matter.
    Calculator::Data negative;
    Make({}).AddPathAmount(negative, *material, -4.0, {{0, 0}, {1, 1}}, At(0), At(4));
    EXPECT_EQ(Pieces(negative.total), (std::vector<Piece> {{0, 4, -1.0}}));
}

// Calls the inner step directly with a location that has no centerline. The expected text is the
// failed condition itself, so rewording that condition in the calculator breaks this test.
TEST_F(PolygonAmountCalculatorTest, PieceWithoutCenterlineFailsItsInvariant)
{
    Location* bare = nullptr;
    Edit([&] { bare = serialization::Create<Location>(project.rootLocation()); });
    const Calculator calculator = Make({});
    Calculator::Data data;
    EXPECT_EQ(ErrorOf([&] {
        calculator.AddAmount(data, *bare, *bare, {}, 1.0, *material, 1.0, At(0), At(1), 0.0, 1.0, 1.0);
    }),
        "!amountLocation.centerline().empty()");
}

} // namespace
} // namespace hl::presentation::test
