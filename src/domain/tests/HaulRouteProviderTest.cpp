// Haul routes over the network in effect at a date: timing windows of
// intersections and usage breaks, widened to the time resolution, and one
// router per set of network objects, reused for every request at a date
// with that set and built afresh by a provider made after an edit of the
// network.

#include "HaulPlan.h"

#include "domain/HaulRouteProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Monday 2024-05-06.
const date::Date Monday(2024, 5, 6);
date::TimeDuration Hours(int hours)
{
    return date::TimeDuration::FromSeconds(3600 * hours);
}

// The road and a spur joined at road station 1000; a task of the plan times
// the junction or a usage break on the road.
class TimedNetwork : public testing::Test {
protected:
    TimedNetwork()
        : spur(m_plan.GetNetwork().AddLocation())
        , junction(m_plan.GetNetwork().Join(m_plan.road, 1000.0, spur, 0.0, 0.0))
        , works(m_plan.AddTask(m_plan.rock, 0, 100, 100))
    {
        m_plan.Set(works, "calendar", m_plan.GetProject().nullCalendar());
        m_plan.Set(works, "startTime", Monday + Hours(10));
        m_plan.Set(works, "finishTime", Monday + Hours(2 * 24 + 15));
    }

    void TimeJunction() { m_plan.Set(junction, "timingTask", static_cast<const Task*>(&works)); }

    std::optional<HaulRouteResult> RouteToSpur(HaulRouteProvider& provider, const date::Date& date)
    {
        return provider.GetRoute(m_plan.road, 900.0, spur, 50.0, date, nullptr, nullptr, nullptr);
    }

    HaulPlan m_plan;
    Location& spur;
    Intersection& junction;
    Task& works;
};

TEST_F(TimedNetwork, WithoutScheduleEveryRequestUsesTheWholeNetwork)
{
    TimeJunction();
    HaulRouteProvider provider(m_plan.GetProject(), false, false, date::Interval::Day);
    EXPECT_TRUE(provider.GetDates().empty());
    const auto route = RouteToSpur(provider, Monday - Hours(7 * 24));
    ASSERT_TRUE(route.has_value());
    EXPECT_DOUBLE_EQ(route->distance, 150.0);
    EXPECT_DOUBLE_EQ(route->cost, 150.0);
    EXPECT_EQ(route->route, (std::vector<Router::RC> {{&junction, true}, {&junction, false}}));
    EXPECT_TRUE(RouteToSpur(provider, date::Date()).has_value());
    EXPECT_EQ(provider.GetRouterCount(), 1u);
}

TEST_F(TimedNetwork, TimingWindowIsWidenedToWholeDays)
{
    ASSERT_EQ(works.startTime(), Monday + Hours(10));
    ASSERT_EQ(works.finishTime(), Monday + Hours(2 * 24 + 15));
    TimeJunction();
    HaulRouteProvider provider(m_plan.GetProject(), true, false, date::Interval::Day);
    const date::Date thursday = Monday + Hours(3 * 24);
    EXPECT_EQ(provider.GetDates(), (std::set<date::Date> {Monday, thursday}));

    const date::TimeDuration second = date::TimeDuration::FromSeconds(1);
    struct Case {
        const char* name;
        date::Date date;
        bool routed;
    };
    for (const Case& test : {Case {"Sunday's last second", Monday - second, false}, Case {"Monday 00:00", Monday, true},
             Case {"Thursday's eve", thursday - second, true}, Case {"Thursday 00:00", thursday, false},
             Case {"no date: the whole network", date::Date(), true}}) {
        EXPECT_EQ(RouteToSpur(provider, test.date).has_value(), test.routed) << test.name;
    }
}

TEST_F(TimedNetwork, OneRouterPerSetOfObjectsInEffect)
{
    TimeJunction();
    HaulRouteProvider provider(m_plan.GetProject(), true, false, date::Interval::Day);
    RouteToSpur(provider, Monday + Hours(1));
    RouteToSpur(provider, Monday + Hours(30));
    EXPECT_EQ(provider.GetRouterCount(), 1u);
    // Outside the window the locations alone.
    RouteToSpur(provider, Monday + Hours(5 * 24));
    RouteToSpur(provider, Monday - Hours(5 * 24));
    EXPECT_EQ(provider.GetRouterCount(), 2u);
    // Without a date every object: the same set as inside the window.
    RouteToSpur(provider, date::Date());
    EXPECT_EQ(provider.GetRouterCount(), 2u);
}

TEST_F(TimedNetwork, UntimedObjectsAreAlwaysInEffect)
{
    HaulRouteProvider provider(m_plan.GetProject(), true, false, date::Interval::Day);
    EXPECT_EQ(provider.GetDates(), (std::set<date::Date> {date::Date::Min(), date::Date::Max()}));
    EXPECT_TRUE(RouteToSpur(provider, date::Date(2001, 1, 1)).has_value());
    EXPECT_TRUE(RouteToSpur(provider, date::Date(2090, 1, 1)).has_value());
    EXPECT_EQ(provider.GetRouterCount(), 1u);
}

TEST_F(TimedNetwork, TimedUsageBreakBlocksOnlyInsideItsWindow)
{
    UsageBreak& roadBreak = m_plan.GetNetwork().Break(m_plan.road, 940.0, 960.0);
    m_plan.Set(roadBreak, "timingTask", static_cast<const Task*>(&works));
    HaulRouteProvider provider(m_plan.GetProject(), true, false, date::Interval::Hour);
    EXPECT_FALSE(RouteToSpur(provider, Monday + Hours(12)).has_value());
    EXPECT_TRUE(RouteToSpur(provider, Monday + Hours(9)).has_value());
    EXPECT_TRUE(RouteToSpur(provider, Monday + Hours(4 * 24)).has_value());
}

// A timing task that never runs leaves its object out at every date.
TEST_F(TimedNetwork, TimingTaskWithoutTimingKeepsItsObjectOutOfEffect)
{
    TimeJunction();
    m_plan.Set(works, "startTime", date::Date());
    ASSERT_FALSE(works.startTime().IsValid());
    HaulRouteProvider provider(m_plan.GetProject(), true, false, date::Interval::Day);
    EXPECT_TRUE(provider.GetDates().empty());
    EXPECT_FALSE(RouteToSpur(provider, Monday).has_value());
    EXPECT_TRUE(RouteToSpur(provider, date::Date()).has_value());
}

TEST_F(TimedNetwork, DistanceLimitsApplyUnlessIgnored)
{
    m_plan.Set(m_plan.GetProject(), "maximumHaulDistance", std::optional<double>(100.0));
    HaulRouteProvider limited(m_plan.GetProject(), false, false, date::Interval::Second);
    HaulRouteProvider unlimited(m_plan.GetProject(), false, true, date::Interval::Second);
    const Task& fill = m_plan.AddTask(m_plan.fill, 0, 100, 100, &spur);
    EXPECT_FALSE(limited.GetRoute(m_plan.road, 900.0, spur, 50.0, date::Date(), &works, &fill, nullptr).has_value());
    const auto route = unlimited.GetRoute(m_plan.road, 900.0, spur, 50.0, date::Date(), &works, &fill, nullptr);
    ASSERT_TRUE(route.has_value());
    EXPECT_DOUBLE_EQ(route->distance, 150.0);
}

// Requests anywhere in one stretch of time, and requests without a date
// that see the same set, share the stretch's router.
TEST_F(TimedNetwork, RequestsInOneStretchShareItsRouter)
{
    TimeJunction();
    HaulRouteProvider provider(m_plan.GetProject(), true, false, date::Interval::Day);
    for (int hours = 0; hours < 3 * 24; hours += 5) {
        ASSERT_TRUE(RouteToSpur(provider, Monday + Hours(hours)).has_value()) << hours;
        EXPECT_EQ(provider.GetRouterCount(), 1u) << hours;
    }
    EXPECT_TRUE(RouteToSpur(provider, date::Date()).has_value());
    EXPECT_EQ(provider.GetRouterCount(), 1u);
}

struct NetworkEditCase {
    const char* name;
    std::function<void(HaulPlan&, Location& spur, Intersection& junction)> edit;
    // The distance from road station 900 to spur station 50 afterwards.
    std::optional<double> distance;
};

class NetworkEdit : public TimedNetwork, public testing::WithParamInterface<NetworkEditCase> {};

// A provider keeps the routers of the network it was made over, however
// often it is asked; one made after an edit routes over the edited network
// as a router built at that moment does.
TEST_P(NetworkEdit, ProviderMadeAfterTheEditRoutesOverTheNewNetwork)
{
    HaulRouteProvider before(m_plan.GetProject(), true, false, date::Interval::Day);
    const auto first = RouteToSpur(before, Monday);
    ASSERT_TRUE(first.has_value());
    EXPECT_DOUBLE_EQ(first->distance, 150.0);

    GetParam().edit(m_plan, spur, junction);
    RouteToSpur(before, Monday + Hours(30));
    RouteToSpur(before, date::Date());
    EXPECT_EQ(before.GetRouterCount(), 1u);

    HaulRouteProvider after(m_plan.GetProject(), true, false, date::Interval::Day);
    const auto route = RouteToSpur(after, Monday);
    Router fresh(m_plan.GetProject(), true);
    const auto expected = fresh.GetHaulRoute(m_plan.road, 900.0, spur, 50.0, nullptr, nullptr, nullptr, false);
    ASSERT_EQ(route.has_value(), GetParam().distance.has_value());
    ASSERT_EQ(expected.has_value(), route.has_value());
    if (route) {
        EXPECT_DOUBLE_EQ(route->distance, *GetParam().distance);
        EXPECT_EQ(route->distance, expected->first);
        EXPECT_EQ(route->route, expected->second);
    }
    EXPECT_EQ(after.GetRouterCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(HaulRouteProvider, NetworkEdit,
    testing::Values(NetworkEditCase {"Unchanged", [](HaulPlan&, Location&, Intersection&) {}, 150.0},
        NetworkEditCase {"SpurOneWayAgainstTheHaul",
            [](HaulPlan& plan, Location& spur, Intersection&) {
                plan.Set(spur, "haulDirection", Location::Direction::HIGH_TO_LOW);
            },
            std::nullopt},
        NetworkEditCase {"JunctionMovedAlongTheRoad",
            [](HaulPlan& plan, Location&, Intersection& junction) { plan.Set(junction, "stationFrom", 950.0); },
            100.0},
        NetworkEditCase {"SecondJunctionAdded",
            [](HaulPlan& plan, Location& spur, Intersection&) {
                plan.GetNetwork().Join(plan.road, 920.0, spur, 0.0, 0.0);
            },
            70.0},
        NetworkEditCase {"JunctionLengthened",
            [](HaulPlan& plan, Location&, Intersection& junction) { plan.Set(junction, "length", 25.0); },
            175.0},
        NetworkEditCase {"EditUndone",
            [](HaulPlan& plan, Location& spur, Intersection&) {
                plan.Set(spur, "haulDirection", Location::Direction::HIGH_TO_LOW);
                plan.GetDocument().Undo();
            },
            150.0}),
    [](const testing::TestParamInfo<NetworkEditCase>& info) { return std::string(info.param.name); });

} // namespace
