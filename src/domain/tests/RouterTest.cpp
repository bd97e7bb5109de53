/*
 * Checks routes on small networks against lengths and crossings worked out by hand. Tests build
 * locations, intersections, breaks and tasks through the fixture's NetworkBuilder, then ask one or
 * more routers for routes between points, sides, tasks or locations. Expected crossings are listed
 * in pairs, the side left and then the side arrived on, so an empty list means that no
 * intersection was crossed. Free intervals and ignored directions stay set on a router, so the
 * order of calls within a test matters, and some tests build a second router to start afresh.
 */
#include "NetworkBuilder.h"

#include "domain/Router.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;
using RC = Router::RC;
using Direction = Location::Direction;

namespace {

// The expected lengths are whole numbers, which a double holds exactly, so this leaves room for
// rounding inside the router and little else.
constexpr double Tolerance = 1e-9;

// The test framework makes a new fixture for each test, so every test starts with its own network.
// The references handed out belong to that network and end with it.
class Routing : public testing::Test {
protected:
    Location& A(Direction direction = Direction::TWO_WAY) { return m_network.AddLocation(direction); }

    NetworkBuilder m_network;
};

// The sides must match in order as well as in content. The ASSERT guards the dereferences after it
// and ends this helper, not the test that called it.
void ExpectRoute(const std::optional<Router::Route>& route, double length, const std::vector<RC>& sides)
{
    ASSERT_TRUE(route.has_value());
    EXPECT_NEAR(route->first, length, Tolerance);
    EXPECT_EQ(route->second, sides);
}

// Together with To, names a side the way the router does, by the intersection's address and
// whether it is the from end. The intersection must outlive the value.
RC From(const Intersection& intersection)
{
    return {&intersection, true};
}

RC To(const Intersection& intersection)
{
    return {&intersection, false};
}

} // namespace

TEST_F(Routing, TaskRangesAreTravelledFreeAndOffsetsAndLimitsApply)
{
    Location& road = A();
    Task& source = m_network.AddTask(road, 100.0, 300.0);
    Task& destination = m_network.AddTask(road, 500.0, 700.0);
    Router router(m_network.GetProject(), true);

    // 600 - 200 less the halves of both ranges that lie between the centres.
    ExpectRoute(router.GetRouteBetween(source, destination, nullptr, false), 200.0, {});
    ExpectRoute(router.GetRouteBetween(destination, source, nullptr, false), 200.0, {});

    // Both offsets are added to the way between the centres: 200 + 5 + 7 = 212. The same router
    // answers with the new values, so it need not be rebuilt after such an edit.
    m_network.Set(source, "offset", 5.0);
    m_network.Set(destination, "offset", 7.0);
    ExpectRoute(router.GetRouteBetween(source, destination, nullptr, false), 212.0, {});
    // A task with itself: no offsets.
    ExpectRoute(router.GetRouteBetween(source, source, nullptr, false), 0.0, {});

    // The limit is compared with the length including offsets: 211 refuses 212, while a limit of
    // exactly 212 lets it pass. A last argument of true gives the route in spite of the limit.
    m_network.Set(m_network.GetProject(), "maximumHaulDistance", std::optional<double>(211.0));
    EXPECT_FALSE(router.GetRouteBetween(source, destination, nullptr, false));
    ExpectRoute(router.GetRouteBetween(source, destination, nullptr, true), 212.0, {});
    m_network.Set(m_network.GetProject(), "maximumHaulDistance", std::optional<double>(212.0));
    ExpectRoute(router.GetRouteBetween(source, destination, nullptr, false), 212.0, {});
}

// One router asked for task pair after task pair, again, the other way
// round and with other tasks between, answers every pair as a router built
// for it alone: a one-way location, a usage break inside one task's range
// and a loop make the answers depend on the pair's free ranges.
TEST_F(Routing, TaskPairsInAnyOrderRouteAsOnAFreshRouter)
{
    Location& road = A(Direction::LOW_TO_HIGH);
    Location& other = A();
    m_network.Join(road, 1000.0, other, 0.0, 10.0);
    m_network.Join(other, 500.0, road, 0.0, 20.0);
    // The break holds 600, the centre of the task from 500 to 700, so that task can be reached
    // only while its own range is free.
    m_network.Break(road, 600.0, 650.0);
    Task& early = m_network.AddTask(road, 100.0, 300.0);
    Task& acrossBreak = m_network.AddTask(road, 500.0, 700.0);
    Task& onOther = m_network.AddTask(other, 200.0, 400.0);
    Task& late = m_network.AddTask(road, 800.0, 900.0);
    // From early to late the break stands in the way and the direction forbids going back to 0, so
    // there is no route. From late to early the way leads over the other location: 100 + 10 + 500
    // + 20 + 100 = 730. Asking late to early twice running also covers a pair whose free ranges
    // have not changed.
    const std::vector<std::pair<const Task*, const Task*>> pairs {{&early, &late}, {&late, &early},
        {&late, &early}, {&acrossBreak, &onOther}, {&early, &late}, {&onOther, &acrossBreak}, {&late, &acrossBreak},
        {&acrossBreak, &late}, {&early, &early}, {&onOther, &early}, {&early, &onOther}};
    Router shared(m_network.GetProject(), true);
    for (const auto& [source, destination] : pairs) {
        Router fresh(m_network.GetProject(), true);
        const auto expected = fresh.GetRouteBetween(*source, *destination, nullptr, true);
        const auto route = shared.GetRouteBetween(*source, *destination, nullptr, true);
        const auto name = source->GetName() + " to " + destination->GetName();
        ASSERT_EQ(route.has_value(), expected.has_value()) << name;
        if (route) {
            // Compared exactly, without a tolerance: a router with earlier questions behind it
            // must give the very same length as a fresh one.
            EXPECT_EQ(route->first, expected->first) << name;
            EXPECT_EQ(route->second, expected->second) << name;
        }
    }
}

TEST_F(Routing, TaskWithoutQuantitiesHasNoRoute)
{
    Location& road = A();
    Task& source = m_network.AddTask(road, 100.0, 300.0);
    Task* empty = nullptr;
    // Created directly in the document with a material and a location but no range, unlike the
    // tasks that AddTask makes. Such a task has no centre to route from or to.
    m_network.GetDocument().Edit("Task", [&] {
        empty = serialization::Create<Task>(*m_network.GetProject().rootTask(), &m_network.GetMaterial(), &road);
    });
    Router router(m_network.GetProject(), true);
    EXPECT_FALSE(router.GetRouteBetween(source, *empty, nullptr, true));
    EXPECT_FALSE(router.GetRouteBetween(*empty, source, nullptr, true));
}

// The centres are 250 and 350, and the two ranges together free everything from 100 to 500. The
// way between the centres therefore costs nothing, and a stretch that costs nothing is open
// against the direction as well.
TEST_F(Routing, OverlappingRangesOnAOneWayLocationGiveZeroBothWays)
{
    Location& road = A(Direction::LOW_TO_HIGH);
    Location& other = A();
    m_network.Join(road, 1000.0, other, 0.0, 10.0);
    Task& lower = m_network.AddTask(road, 100.0, 400.0);
    Task& upper = m_network.AddTask(road, 200.0, 500.0);
    Router router(m_network.GetProject(), true);
    ExpectRoute(router.GetRouteBetween(lower, upper, nullptr, false), 0.0, {});
    ExpectRoute(router.GetRouteBetween(upper, lower, nullptr, false), 0.0, {});
}

TEST_F(Routing, OneWayLocationIsLeftThroughOtherLocationsOrIgnored)
{
    Location& road = A(Direction::LOW_TO_HIGH);
    Location& bypass = A();
    const Intersection& out = m_network.Join(road, 800.0, bypass, 0.0, 10.0);
    const Intersection& back = m_network.Join(bypass, 1000.0, road, 100.0, 10.0);

    Router router(m_network.GetProject(), true);
    ExpectRoute(router.GetRouteBetweenPoints(road, 200.0, road, 700.0), 500.0, {});
    // Against the direction: out at 800, along the bypass and back in at 100.
    ExpectRoute(router.GetRouteBetweenPoints(road, 700.0, road, 200.0), 100.0 + 10.0 + 1000.0 + 10.0 + 100.0,
        {From(out), To(out), From(back), To(back)});

    // Built from the road alone, this router knows neither intersection, so the way round over the
    // bypass is gone and travel against the direction has no route.
    Router alone(m_network.GetProject(), std::vector<const Object*> {&road});
    EXPECT_TRUE(alone.GetRouteBetweenPoints(road, 200.0, road, 700.0));
    EXPECT_FALSE(alone.GetRouteBetweenPoints(road, 700.0, road, 200.0));

    // Switched on after this router has already answered the same question, so the new answer must
    // not come from anything kept from before.
    router.IgnoreDirections();
    ExpectRoute(router.GetRouteBetweenPoints(road, 700.0, road, 200.0), 500.0, {});
}

TEST_F(Routing, OneWayIntersectionIsCrossedFromItsFromSideOnly)
{
    Location& a = A();
    Location& b = A();
    // The last argument makes the intersection one-way, from a to b.
    const Intersection& join = m_network.Join(a, 100.0, b, 0.0, 20.0, false);

    Router router(m_network.GetProject(), true);
    ExpectRoute(router.GetRouteBetweenPoints(a, 0.0, b, 50.0), 170.0, {From(join), To(join)});
    EXPECT_FALSE(router.GetRouteBetweenPoints(b, 50.0, a, 0.0));
    // The rule holds between the two sides themselves, not just for points further along the
    // locations.
    EXPECT_FALSE(router.GetRoute(To(join), From(join)));

    router.IgnoreDirections();
    ExpectRoute(router.GetRouteBetweenPoints(b, 50.0, a, 0.0), 170.0, {To(join), From(join)});
    ExpectRoute(router.GetRoute(To(join), From(join)), 20.0, {To(join), From(join)});
}

TEST_F(Routing, UsageBreaksBlockTheirStretchAndEndsButNotFreeIntervals)
{
    Location& road = A();
    Location& bypass = A();
    const Intersection& out = m_network.Join(road, 300.0, bypass, 0.0, 5.0);
    const Intersection& back = m_network.Join(road, 600.0, bypass, 500.0, 5.0);
    m_network.Break(road, 400.0, 500.0);

    Router router(m_network.GetProject(), true);
    // Both intersections were joined from the road, so coming back onto it crosses the second one
    // from its to side to its from side.
    ExpectRoute(router.GetRouteBetweenPoints(road, 100.0, road, 900.0), 200.0 + 5.0 + 500.0 + 5.0 + 300.0,
        {From(out), To(out), To(back), From(back)});
    // The ends of the break are as closed as its middle, both for setting out and for arriving.
    for (const double blocked : {400.0, 450.0, 500.0}) {
        EXPECT_FALSE(router.GetRouteBetweenPoints(road, blocked, road, 200.0)) << blocked;
        EXPECT_FALSE(router.GetRouteBetweenPoints(road, 200.0, road, blocked)) << blocked;
    }
    // One unit outside either end the road is open again, as long as the way does not lead across
    // the break.
    ExpectRoute(router.GetRouteBetweenPoints(road, 399.0, road, 200.0), 199.0, {});
    ExpectRoute(router.GetRouteBetweenPoints(road, 501.0, road, 900.0), 399.0, {});

    Router withoutBreaks(m_network.GetProject(), false);
    ExpectRoute(withoutBreaks.GetRouteBetweenPoints(road, 100.0, road, 900.0), 800.0, {});

    // A free interval that covers only part of the break opens only that part.
    router.SetFreeInterval(road, 450.0, 300.0);
    ExpectRoute(router.GetRouteBetweenPoints(road, 450.0, road, 200.0), 100.0, {});
    EXPECT_FALSE(router.GetRouteBetweenPoints(road, 500.0, road, 200.0));
    // The stretch from 450 to 500 is still closed, so the route keeps its two crossings, that is
    // four sides.
    EXPECT_EQ(router.GetRouteBetweenPoints(road, 100.0, road, 900.0)->second.size(), 4u);
    // Covering it all, the way along the road opens and its free part
    // counts nothing.
    router.SetFreeInterval(road, 440.0, 550.0);
    ExpectRoute(router.GetRouteBetweenPoints(road, 100.0, road, 900.0), 800.0 - 250.0, {});
    ExpectRoute(router.GetRouteBetweenPoints(road, 900.0, road, 500.0), 400.0 - 50.0, {});
}

TEST_F(Routing, BreakWithEndBelowStartClosesNothing)
{
    Location& road = A();
    Location& side = A();
    // Gives the road a side, so it is routed as part of a network and not as a location on its
    // own.
    m_network.Join(road, 0.0, side, 0.0, 5.0);
    // No station is both at least 500 and at most 400, so the reversed break holds none.
    m_network.Break(road, 500.0, 400.0);
    Router router(m_network.GetProject(), true);
    ExpectRoute(router.GetRouteBetweenPoints(road, 100.0, road, 900.0), 800.0, {});
}

TEST_F(Routing, LocationsOutsideTheRoutersObjectsAreNotRouted)
{
    Location& a = A();
    Location& b = A();
    Location& c = A();
    const Intersection& ab = m_network.Join(a, 100.0, b, 0.0, 1.0);
    const Intersection& bc = m_network.Join(b, 50.0, c, 0.0, 1.0);

    // The intersection bc is in the list but its location c is not, and that is enough to leave it
    // out of the network.
    Router router(m_network.GetProject(), std::vector<const Object*> {&ab, &bc, &a, &b});
    EXPECT_FALSE(router.GetRouteBetweenPoints(a, 0.0, c, 10.0));
    // Not even two points on the same location are joined when the router was not given that
    // location.
    EXPECT_FALSE(router.GetRouteBetweenPoints(c, 10.0, c, 20.0));
    // A side of an intersection left out reaches nothing, and asking for it
    // leaves the router working.
    EXPECT_FALSE(router.GetRoute(From(bc), To(ab)));
    EXPECT_FALSE(router.GetRoute(To(ab), From(bc)));
    // 100 along a, 1 across and 40 along b make 141.
    ExpectRoute(router.GetRouteBetweenPoints(a, 0.0, b, 40.0), 141.0, {From(ab), To(ab)});
    ExpectRoute(router.GetRouteBetweenPoints(b, 40.0, a, 0.0), 141.0, {To(ab), From(ab)});
}

TEST_F(Routing, ShortcutOnOneLocationIsTakenAndListedOnlyWhenShorter)
{
    Location& road = A();
    Intersection& shortcut = m_network.Join(road, 100.0, road, 900.0, 50.0, false);
    Router router(m_network.GetProject(), true);
    // 50 to the shortcut, 50 across it and 50 on from its end, against 900 along the road.
    ExpectRoute(router.GetRouteBetweenPoints(road, 50.0, road, 950.0), 150.0, {From(shortcut), To(shortcut)});
    // One-way: back along the road.
    ExpectRoute(router.GetRouteBetweenPoints(road, 950.0, road, 50.0), 900.0, {});
    // Both points stand exactly on the side stations, so the crossing is the whole route and there
    // are no legs before or after it.
    ExpectRoute(router.GetRouteBetweenPoints(road, 100.0, road, 900.0), 50.0, {From(shortcut), To(shortcut)});

    // The way over the shortcut is now 50 + 900 + 50 = 1000, longer than the 900 along the road,
    // so the crossing must vanish from the list.
    m_network.Set(shortcut, "length", 900.0);
    Router longer(m_network.GetProject(), true);
    ExpectRoute(longer.GetRouteBetweenPoints(road, 50.0, road, 950.0), 900.0, {});
}

TEST_F(Routing, LoopAgainstAOneWayLocationIsListedEvenWhenLongerThanTheStretch)
{
    Location& road = A(Direction::LOW_TO_HIGH);
    // Joins 900 to 100, against the direction of the road. The loop is 1000 long and the stretch
    // beside it 800, so a list made by comparing the two lengths would wrongly leave the crossing
    // out.
    const Intersection& loop = m_network.Join(road, 900.0, road, 100.0, 1000.0, false);
    Router router(m_network.GetProject(), true);
    // The way along the road from 900 back to 100 is closed, so the route
    // crossed the loop even though the stretch is shorter than the loop.
    ExpectRoute(router.GetRouteBetweenPoints(road, 850.0, road, 150.0), 50.0 + 1000.0 + 50.0, {From(loop), To(loop)});
}

TEST_F(Routing, SidesAtOneStationAreJoinedAtNoCost)
{
    Location& a = A();
    Location& b = A();
    Location& c = A();
    const Intersection& ab = m_network.Join(a, 100.0, b, 0.0, 0.0, false);
    const Intersection& bc = m_network.Join(b, 0.0, c, 0.0, 0.0, false);
    Router router(m_network.GetProject(), true);
    ExpectRoute(router.GetRouteBetweenPoints(a, 0.0, c, 50.0), 150.0, {From(ab), To(ab), From(bc), To(bc)});
    // Both sides lie on b at station 0, so nothing is travelled and no intersection is crossed.
    // The route exists all the same, with length 0.
    ExpectRoute(router.GetRoute(To(ab), From(bc)), 0.0, {});
    // A side asked for a route to itself gets none, unlike two different sides at one station.
    EXPECT_FALSE(router.GetRoute(From(ab), From(ab)));
}

TEST_F(Routing, BlockedSideHasNoRoute)
{
    Location& a = A();
    Location& b = A();
    const Intersection& ab = m_network.Join(a, 100.0, b, 0.0, 3.0);
    const Intersection& ba = m_network.Join(b, 50.0, a, 200.0, 3.0, false);
    // Closes station 0 of b, where ab arrives, and leaves station 50 open, where ba starts.
    m_network.Break(b, 0.0, 10.0);
    Router router(m_network.GetProject(), true);
    EXPECT_FALSE(router.GetRoute(From(ab), To(ab)));
    EXPECT_FALSE(router.GetRoute(To(ab), From(ab)));
    ExpectRoute(router.GetRoute(From(ba), To(ba)), 3.0, {From(ba), To(ba)});
    // Arriving on a blocked side leads nowhere.
    EXPECT_FALSE(router.GetRoute(From(ab), From(ba)));
    // From a, the intersection ab ends on the closed station and ba may not be crossed backwards,
    // so b cannot be reached.
    EXPECT_FALSE(router.GetRouteBetweenPoints(a, 0.0, b, 60.0));
    // 10 back along b from 60 to 50, 3 across ba, then 200 along a from 200 down to 0.
    ExpectRoute(router.GetRouteBetweenPoints(b, 60.0, a, 0.0), 10.0 + 3.0 + 100.0 + 100.0, {From(ba), To(ba)});
}

TEST_F(Routing, RouteBetweenLocationsStartsOnTheFirst)
{
    Location& a = A();
    Location& b = A();
    const Intersection& join = m_network.Join(a, 250.0, b, 40.0, 8.0, false);
    m_network.Break(b, 0.0, 10.0);

    Router router(m_network.GetProject(), false);
    // Between whole locations the length is that of the crossing alone; the stations 250 and 40
    // add nothing. The break on b does not matter, since this router was built without breaks.
    ExpectRoute(router.GetRoute(a, b), 8.0, {From(join), To(join)});
    Router backwards(m_network.GetProject(), false);
    EXPECT_FALSE(backwards.GetRoute(b, a));
    Router layout(m_network.GetProject(), false);
    layout.IgnoreDirections();
    // With directions ignored the one-way intersection is crossed backwards, and the sides are
    // listed in the order they are passed.
    ExpectRoute(layout.GetRoute(b, a), 8.0, {To(join), From(join)});

    Router withBreaks(m_network.GetProject(), true);
    // Asking for a route between whole locations requires a router without breaks. The text thrown
    // is the condition that failed.
    EXPECT_EQ(ThrownText([&] { withBreaks.GetRoute(a, b); }), "m_usageBreaks.empty()");
}

TEST_F(Routing, LocationsWithAndWithoutSidesDoNotMeet)
{
    Location& a = A();
    Location& b = A();
    Location& lone = A();
    Location& other = A();
    m_network.Join(a, 0.0, b, 0.0, 1.0);
    Router router(m_network.GetProject(), true);
    EXPECT_FALSE(router.GetRouteBetweenPoints(a, 10.0, lone, 10.0));
    EXPECT_FALSE(router.GetRouteBetweenPoints(lone, 10.0, a, 10.0));
    // Two locations without sides do not meet either; having none in common with the network does
    // not join them to each other.
    EXPECT_FALSE(router.GetRouteBetweenPoints(lone, 10.0, other, 10.0));
    // Within one such location the direct stretch still gives a route.
    ExpectRoute(router.GetRouteBetweenPoints(lone, 30.0, lone, 10.0), 20.0, {});
}

TEST_F(Routing, NegativeIntersectionLengthFailsTheSearch)
{
    Location& a = A();
    Location& b = A();
    const Intersection& join = m_network.Join(a, 0.0, b, 0.0, 1.0);
    const std::string saved = m_network.GetDocument().Save();
    // The length is changed in the saved text, which is then opened as a second document. The
    // router and the locations must come from that document, since the fixture's own still has the
    // length 1.
    const std::string edited = EditObject(saved, join.GetObjectId(),
        [](const std::string& e) { return ReplaceField(e, "length", "<length type=\"double\">-1</length>"); });
    const std::unique_ptr<Document> opened = Document::Open(edited);

    Router router(opened->GetProject(), true);
    const std::vector<Location*> locations = opened->GetProject().GetLocations();
    ASSERT_EQ(locations.size(), 2u);
    const auto ask = [&] { router.GetRouteBetweenPoints(*locations[0], 10.0, *locations[1], 10.0); };
    // Building the router succeeds; it is the search that throws, and it does so again when asked
    // a second time.
    EXPECT_THROW(ask(), std::invalid_argument);
    try {
        ask();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "The graph may not contain an edge with negative weight.");
    }
    // A search that fails must leave nothing behind in the cache.
    EXPECT_EQ(router.GetCacheBytes(), 0u);
}

TEST_F(Routing, KeptTreesStayWithinTheCacheLimit)
{
    Location& a = A();
    Location& b = A();
    Location& c = A();
    m_network.Join(a, 100.0, b, 0.0, 1.0);
    m_network.Join(b, 100.0, c, 0.0, 1.0);
    m_network.Join(c, 100.0, a, 0.0, 1.0);
    Location* const locations[] = {&a, &b, &c};

    Router unlimited(m_network.GetProject(), true);
    Router limited(m_network.GetProject(), true);
    // A limit of 0 does not switch keeping off: the count below shows that one tree remains.
    limited.SetCacheLimit(0);
    // In the second round the unlimited router can answer from trees it kept, while the limited
    // one has to search again for those it dropped. Both must give equal routes.
    for (int round = 0; round < 2; ++round) {
        for (const Location* from : locations) {
            for (const Location* to : locations) {
                // Covers the two stations with sides and a point between them.
                for (const double station : {0.0, 50.0, 100.0}) {
                    const auto expected = unlimited.GetRouteBetweenPoints(*from, 40.0, *to, station);
                    EXPECT_EQ(limited.GetRouteBetweenPoints(*from, 40.0, *to, station), expected);
                }
            }
        }
    }
    // Six sides; one tree of six vertex entries per starting side used.
    EXPECT_EQ(limited.GetCacheBytes(), 6 * sizeof(std::int32_t));
    EXPECT_GT(unlimited.GetCacheBytes(), limited.GetCacheBytes());
    EXPECT_LE(unlimited.GetCacheBytes(), 6 * 6 * sizeof(std::int32_t));
}

TEST_F(Routing, TasksOnJoinedLocationsRouteBetweenTheirCentresWithinLimits)
{
    Location& a = A();
    Location& b = A();
    const Intersection& join = m_network.Join(a, 150.0, b, 50.0, 10.0);
    Task& source = m_network.AddTask(a, 0.0, 200.0);
    Task& destination = m_network.AddTask(b, 300.0, 500.0);
    Material& limited = m_network.AddMaterial();
    // Lies just below the route of 260, so the material handed to the call is what refuses it.
    m_network.Set(limited, "maximumHaulDistance", std::optional<double>(250.0));

    Router router(m_network.GetProject(), true);
    // Free inside the source's range up to the join; from 50 to the
    // destination's centre 400 only the part below 300 counts.
    ExpectRoute(router.GetRouteBetween(source, destination, nullptr, false), 10.0 + 250.0, {From(join), To(join)});
    EXPECT_FALSE(router.GetRouteBetween(source, destination, &limited, false));
    ExpectRoute(router.GetRouteBetween(source, destination, &limited, true), 260.0, {From(join), To(join)});
    // No tasks are given here, yet the ranges freed by the calls above still count. Without them
    // the way would be 50 + 10 + 350 = 410, so this call depends on its place after them.
    ExpectRoute(router.GetHaulRoute(a, 100.0, b, 400.0, nullptr, nullptr, nullptr, false), 10.0 + 250.0,
        {From(join), To(join)});

    // The limit on the destination's own material applies even when no material is handed over.
    m_network.Set(*destination.material(), "maximumHaulDistance", std::optional<double>(200.0));
    EXPECT_FALSE(router.GetRouteBetween(source, destination, nullptr, false));
    EXPECT_FALSE(router.GetHaulRoute(a, 100.0, b, 400.0, nullptr, &destination, nullptr, false));
    // With the source as the only task given, the destination's limit of 200 does not come into
    // play.
    EXPECT_TRUE(router.GetHaulRoute(a, 100.0, b, 400.0, &source, nullptr, nullptr, false));
}

TEST_F(Routing, RoutingObjectsAreIntersectionsThenBreaksThenLocations)
{
    Location& a = A();
    Location& b = A();
    Location* sub = nullptr;
    m_network.GetDocument().Edit("Sub-location", [&] { sub = serialization::Create<Location>(&a); });
    const Intersection& ab = m_network.Join(a, 0.0, b, 0.0, 1.0);
    const Intersection& bSub = m_network.Join(b, 10.0, *sub, 0.0, 1.0);
    const UsageBreak& closed = m_network.Break(*sub, 20.0, 30.0);

    const std::vector<const Object*> withBreaks = GetRoutingObjects(m_network.GetProject(), true);
    // Two intersections, one break and three locations.
    ASSERT_EQ(withBreaks.size(), 6u);
    EXPECT_EQ(std::vector<const Object*>(withBreaks.begin(), withBreaks.begin() + 3),
        (std::vector<const Object*> {&ab, &bSub, &closed}));
    // Follows the tree of locations rather than the order of creation: sub was made after b but
    // stands right behind its parent a.
    EXPECT_EQ(std::vector<const Object*>(withBreaks.begin() + 3, withBreaks.end()),
        (std::vector<const Object*> {&a, sub, &b}));
    const std::vector<const Object*> withoutBreaks = GetRoutingObjects(m_network.GetProject(), false);
    EXPECT_EQ(withoutBreaks.size(), 5u);
    EXPECT_EQ(std::count(withoutBreaks.begin(), withoutBreaks.end(), &closed), 0);

    // Sub-locations are part of the network of their own.
    Router router(m_network.GetProject(), true);
    ExpectRoute(router.GetRouteBetweenPoints(a, 0.0, *sub, 10.0), 1.0 + 10.0 + 1.0 + 10.0,
        {From(ab), To(ab), From(bSub), To(bSub)});
    // Station 25 lies inside the break. Station 35 lies beyond it, and the only side on the
    // sub-location is at 0, so the way there leads through the break.
    EXPECT_FALSE(router.GetRouteBetweenPoints(a, 0.0, *sub, 25.0));
    EXPECT_FALSE(router.GetRouteBetweenPoints(a, 0.0, *sub, 35.0));
}

TEST_F(Routing, HaulDirectionAllowsTravelByStationOrder)
{
    struct Case {
        Direction direction;
        double from;
        double to;
        bool allowed;
    };
    // Stations 1e-10 apart count as equal, so such a step is allowed even against the direction,
    // while a step of 5 is not.
    const Case cases[] = {
        {Direction::TWO_WAY, 10.0, 5.0, true},
        {Direction::TWO_WAY, 5.0, 10.0, true},
        {Direction::LOW_TO_HIGH, 5.0, 10.0, true},
        {Direction::LOW_TO_HIGH, 10.0, 5.0, false},
        {Direction::LOW_TO_HIGH, 10.0, 10.0 - 1e-10, true},
        {Direction::HIGH_TO_LOW, 10.0, 5.0, true},
        {Direction::HIGH_TO_LOW, 5.0, 10.0, false},
        {Direction::HIGH_TO_LOW, 5.0, 5.0 + 1e-10, true},
    };
    Location& location = A();
    for (const Case& c : cases) {
        m_network.Set(location, "haulDirection", c.direction);
        EXPECT_EQ(IsHaulDirectionAllowed(location, c.from, c.to), c.allowed)
            << static_cast<int>(c.direction) << ": " << c.from << " to " << c.to;
    }
}

TEST_F(Routing, MakeRouteKeepsOnlyTheCrossings)
{
    Location& a = A();
    Location& b = A();
    const Intersection& first = m_network.Join(a, 10.0, b, 0.0, 1.0);
    const Intersection& second = m_network.Join(a, 20.0, b, 30.0, 1.0);
    const Intersection& third = m_network.Join(a, 40.0, b, 60.0, 1.0);
    Router router(m_network.GetProject(), false);
    // These sides all lie on a, so the path runs along one location and crosses nothing.
    EXPECT_EQ(router.MakeRoute({From(first), From(second), From(third)}), std::vector<RC> {});
    // After crossing to b the path passes the side of the second intersection without using it, so
    // that side is dropped. What remains are neighbours in the path that are the two ends of one
    // intersection.
    EXPECT_EQ(router.MakeRoute({From(first), To(first), To(second), To(third), From(third)}),
        (std::vector<RC> {From(first), To(first), To(third), From(third)}));
    EXPECT_EQ(router.MakeRoute({}), std::vector<RC> {});
}
