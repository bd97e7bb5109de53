// Routes over random small networks, checked against shortest paths found
// by brute force over a model of the network built here from the routing
// rules: points where intersections meet a location are nodes (one per
// open station, one per side at a closed station), stretches between
// neighbouring open stations and the intersections are edges, and all
// pairs of nodes are solved at once.

#include "NetworkBuilder.h"

#include "domain/Router.h"
#include "utils/Numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using RC = Router::RC;
using Direction = Location::Direction;

namespace {

// Stands for no path. Adding a length to it leaves it infinite, so the sums in Solve need no test
// for unreachable pairs.
constexpr double Infinite = std::numeric_limits<double>::infinity();

// Both ends belong to the stretch, so one from 40 to 40 still holds the single station 40.
struct Stretch {
    double from;
    double to;
};

struct ModelLocation {
    Location* location = nullptr;
    Direction direction = Direction::TWO_WAY;
    std::vector<Stretch> breaks; // as stored, possibly with to below from
    std::vector<Stretch> free;   // ordered ends
};

// One end of an intersection. The from side and the to side of the same intersection must stand
// next to each other in the list, in that order, because Solve steps through it in pairs.
struct ModelSide {
    const Intersection* intersection;
    bool from;
    // An index into the model's locations, not an object id.
    int location;
    double station;
};

// Turns the network into numbered nodes once, in the constructor, and then answers queries from
// the finished distance table. Later changes to the project are not seen. The model keeps pointers
// to locations and intersections without owning them, so the network must outlive it.
class NetworkModel {
public:
    NetworkModel(std::vector<ModelLocation> locations, std::vector<ModelSide> sides, bool ignoreDirections)
        : m_locations(std::move(locations))
        , m_sides(std::move(sides))
        , m_ignore(ignoreDirections)
    {
        // Every node has to be numbered before Solve runs, since Solve sizes its table by the node
        // count.
        for (const ModelSide& side : m_sides) {
            m_sideNodes.push_back(NodeOf(side));
        }
        Solve();
    }

    // A break holds both its ends: one from 40 to 50 blocks 40, 45 and 50, unless a free stretch
    // covers the station asked for. A break whose end lies below its start matches no station.
    bool IsBlocked(int location, double s) const
    {
        const ModelLocation& l = m_locations[location];
        return std::any_of(l.breaks.begin(), l.breaks.end(), [&](const Stretch& b) { return b.from <= s && s <= b.to; })
            && !IsFree(location, s, s);
    }

    // Some closed point lies between the two stations.
    bool IsBroken(int location, double a, double b) const
    {
        const double low = std::min(a, b);
        const double high = std::max(a, b);
        // Cuts each break down to the part between the stations and asks whether free stretches
        // cover all of that part. With a break from 40 to 60 and a free stretch from 30 to 50,
        // going from 0 to 45 leaves 40 to 45, which is covered. Going from 0 to 55 leaves 50 to 55
        // closed.
        for (const Stretch& closed : m_locations[location].breaks) {
            const double from = std::max(closed.from, low);
            const double to = std::min(closed.to, high);
            // The first test drops breaks outside the range and those with their ends reversed.
            // Equal ends pass it, so a break that merely touches one of the stations still counts.
            if (from <= to && !IsFree(location, from, to)) {
                return true;
            }
        }
        return false;
    }

    // The length between the stations less whatever lies in free stretches, the same in both
    // directions. Breaks and the haul direction are not looked at; callers test those themselves.
    double Distance(int location, double a, double b) const
    {
        const double low = std::min(a, b);
        const double high = std::max(a, b);
        // The free stretches joined, then their overlap with [low, high).
        std::vector<Stretch> free = m_locations[location].free;
        // Joining compares a stretch with the last joined one alone, so they must come in order of
        // their start. Without joining, overlaps would be taken off twice: 10 to 30 and 20 to 50
        // free 40 of the way from 0 to 100, not 50.
        std::sort(free.begin(), free.end(), [](const Stretch& x, const Stretch& y) { return x.from < y.from; });
        std::vector<Stretch> joined;
        for (const Stretch& f : free) {
            if (!joined.empty() && f.from <= joined.back().to) {
                joined.back().to = std::max(joined.back().to, f.to);
            } else {
                joined.push_back(f);
            }
        }
        double freeLength = 0.0;
        for (const Stretch& f : joined) {
            // A stretch entirely outside the range gives a negative overlap, which must count as
            // zero.
            freeLength += std::max(0.0, std::min(f.to, high) - std::max(f.from, low));
        }
        return high - low - freeLength;
    }

    // The order of the stations matters: travel goes from a to b. Stations that are equal within
    // the tolerance of AreEqual are allowed whatever the direction.
    bool Allows(int location, double a, double b) const
    {
        const Direction direction = m_locations[location].direction;
        return m_ignore || direction == Direction::TWO_WAY || utils::AreEqual(a, b)
            || (a < b && direction == Direction::LOW_TO_HIGH) || (a > b && direction == Direction::HIGH_TO_LOW);
    }

    std::optional<double> BetweenPoints(int p, double x, int q, double y) const
    {
        // Blocked ends are refused first, which Candidates relies on when it looks up the node at
        // a point's own station. If neither location has sides, the loops below find nothing and
        // the direct stretch alone can give an answer.
        if (IsBlocked(p, x) || IsBlocked(q, y) || HasSides(p) != HasSides(q)) {
            return std::nullopt;
        }
        double best = Infinite;
        for (const auto& [from, fromStation] : Candidates(p, x)) {
            for (const auto& [to, toStation] : Candidates(q, y)) {
                // The table covers travel between nodes, so the legs to the first node and from
                // the last one need their own direction test. A leg against the direction is
                // refused even inside a free stretch, unlike the edges in Solve and the direct
                // stretch below.
                if (!m_ignore && !(Allows(p, x, fromStation) && Allows(q, toStation, y))) {
                    continue;
                }
                if (m_distances[from][to] < Infinite) {
                    best = std::min(best,
                        Distance(p, x, fromStation) + m_distances[from][to] + Distance(q, toStation, y));
                }
            }
        }
        // Two points between the same pair of nodes need this way. With nodes at 0 and 50, going
        // from 10 to 20 through node 0 would cost 10 + 20 = 30, while the direct stretch costs 10.
        if (p == q && !IsBroken(p, x, y)) {
            const double direct = Distance(p, x, y);
            // A stretch that costs nothing may also be travelled against the direction.
            if (Allows(p, x, y) || utils::AreEqual(direct, 0.0)) {
                best = std::min(best, direct);
            }
        }
        return best < Infinite ? std::optional<double>(best) : std::nullopt;
    }

    // A side has no route to itself, but two different sides at one open station share a node and
    // are 0 apart.
    std::optional<double> BetweenSides(int a, int b) const
    {
        const ModelSide& from = m_sides[a];
        const ModelSide& to = m_sides[b];
        if (a == b || IsBlocked(from.location, from.station) || IsBlocked(to.location, to.station)) {
            return std::nullopt;
        }
        const double distance = m_distances[m_sideNodes[a]][m_sideNodes[b]];
        return distance < Infinite ? std::optional<double>(distance) : std::nullopt;
    }

    const std::vector<ModelSide>& Sides() const { return m_sides; }

    // Compares addresses, so the location must be the same object the model was given; otherwise
    // the result is -1.
    int LocationIndex(const Location& location) const
    {
        for (std::size_t i = 0; i < m_locations.size(); ++i) {
            if (m_locations[i].location == &location) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    bool IsFree(int location, double from, double to) const
    {
        // Covered by the union of the closed free stretches.
        const std::vector<Stretch>& free = m_locations[location].free;
        double reached = from;
        // Needed for a single point, where from equals to and the loop below does not run.
        if (std::none_of(free.begin(), free.end(), [&](const Stretch& f) { return f.from <= from && from <= f.to; })) {
            return false;
        }
        // Moves the reached station upwards through stretches that overlap or touch. For 15 to 25
        // with free stretches 10 to 20 and 20 to 30, it goes from 15 to 20 and then to 30, so the
        // range is covered. A round without progress means a gap, and returning there also ends
        // the loop.
        while (reached < to) {
            double next = reached;
            for (const Stretch& f : free) {
                if (f.from <= reached && f.to > next) {
                    next = f.to;
                }
            }
            if (next == reached) {
                return false;
            }
            reached = next;
        }
        return true;
    }

    bool HasSides(int location) const
    {
        return std::any_of(m_sides.begin(), m_sides.end(), [&](const ModelSide& s) { return s.location == location; });
    }

    // Open sides at one station share a node, which joins their intersections at no cost. A
    // blocked side gets a node of its own that is not entered in m_openNodes, so it is linked to
    // the other side of its intersection and to nothing along the location.
    int NodeOf(const ModelSide& side)
    {
        if (IsBlocked(side.location, side.station)) {
            return m_nodeCount++;
        }
        // An existing entry is left as it is, and the count grows only on insertion, so node
        // numbers run from 0 without gaps and can index the table.
        const auto [entry, inserted] = m_openNodes.try_emplace({side.location, side.station}, m_nodeCount);
        if (inserted) {
            ++m_nodeCount;
        }
        return entry->second;
    }

    // The nodes a point enters the network through, with their stations.
    std::vector<std::pair<int, double>> Candidates(int location, double s) const
    {
        std::vector<double> stations;
        for (const ModelSide& side : m_sides) {
            if (side.location == location) {
                stations.push_back(side.station);
            }
        }
        std::vector<std::pair<int, double>> result;
        // A point at a side's station enters there and nowhere else. The lookup finds a node
        // because BetweenPoints has already refused blocked points. Stations are compared exactly,
        // which works since they are small multiples of 2.5.
        if (std::find(stations.begin(), stations.end(), s) != stations.end()) {
            result.emplace_back(m_openNodes.at({location, s}), s);
            return result;
        }
        double above = Infinite;
        double below = -Infinite;
        for (const double station : stations) {
            if (station > s) {
                above = std::min(above, station);
            } else {
                below = std::max(below, station);
            }
        }
        // The nearest station each way is enough, as anything further is reached through it. A
        // blocked station also makes IsBroken true, so the lookup is made for open stations only,
        // and nothing beyond the blocked one could be reached either.
        for (const double station : {above, below}) {
            if (std::isfinite(station) && !IsBroken(location, s, station)) {
                result.emplace_back(m_openNodes.at({location, station}), station);
            }
        }
        return result;
    }

    // Enters the edges and then runs Floyd-Warshall over all nodes.
    void Solve()
    {
        const auto n = static_cast<std::size_t>(m_nodeCount);
        m_distances.assign(n, std::vector<double>(n, Infinite));
        const auto edge = [&](int from, int to, double weight) {
            // Keeps the shortest of several edges between two nodes. It also keeps the 0 on the
            // diagonal when an intersection joins a station to itself.
            double& d = m_distances[from][to];
            d = std::min(d, weight);
        };
        for (std::size_t i = 0; i < n; ++i) {
            m_distances[i][i] = 0.0;
        }
        // Crossing is charged the intersection's full length even when a side is blocked; the edge
        // then leads to a node with no way on.
        for (std::size_t i = 0; i < m_sides.size(); i += 2) {
            const Intersection& intersection = *m_sides[i].intersection;
            edge(m_sideNodes[i], m_sideNodes[i + 1], intersection.length());
            if (intersection.twoWay() || m_ignore) {
                edge(m_sideNodes[i + 1], m_sideNodes[i], intersection.length());
            }
        }
        for (int location = 0; location < static_cast<int>(m_locations.size()); ++location) {
            std::vector<double> open;
            for (const auto& [key, node] : m_openNodes) {
                if (key.first == location) {
                    open.push_back(key.second);
                }
            }
            std::sort(open.begin(), open.end());
            for (std::size_t i = 1; i < open.size(); ++i) {
                const double f = open[i - 1];
                const double h = open[i];
                // A blocked side between two open stations has no entry here, but its break closes
                // the stretch across it.
                if (IsBroken(location, f, h)) {
                    continue;
                }
                const double w = Distance(location, f, h);
                const bool free = utils::AreEqual(w, 0.0);
                const int lower = m_openNodes.at({location, f});
                const int upper = m_openNodes.at({location, h});
                // A stretch that costs nothing gets edges both ways, even on a one-way location.
                if (Allows(location, f, h) || free) {
                    edge(lower, upper, w);
                }
                if (Allows(location, h, f) || free) {
                    edge(upper, lower, w);
                }
            }
        }
        // The middle node k must be the outermost loop: after round k the table holds the shortest
        // paths whose inner nodes are at most k, and the next round builds on that.
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t j = 0; j < n; ++j) {
                    m_distances[i][j] = std::min(m_distances[i][j], m_distances[i][k] + m_distances[k][j]);
                }
            }
        }
    }

    std::vector<ModelLocation> m_locations;
    std::vector<ModelSide> m_sides; // from side then to side of each intersection
    bool m_ignore;
    // Keyed by location index and exact station; holds open stations only.
    std::map<std::pair<int, double>, int> m_openNodes;
    // Runs parallel to m_sides: entry i is the node of side i.
    std::vector<int> m_sideNodes;
    int m_nodeCount = 0;
    // The row is the starting node and the column the one reached. One-way edges make the two
    // halves differ.
    std::vector<std::vector<double>> m_distances;
};

// The route's length measured again over its listed crossings: along the
// locations between them, plus each crossed intersection's length.
double MeasureRoute(const NetworkModel& model, const Router::Route& route, const Location& p, double x,
    const Location& q, double y, std::ostream& problems)
{
    // Sides are read two at a time, the one left and the one arrived on. A faulty list is
    // described in the stream and answered with -1, a length no route can have.
    if (route.second.size() % 2 != 0) {
        problems << "odd number of sides; ";
        return -1.0;
    }
    const Location* location = &p;
    double station = x;
    double length = 0.0;
    for (std::size_t i = 0; i < route.second.size(); i += 2) {
        const RC& leave = route.second[i];
        const RC& arrive = route.second[i + 1];
        // Both sides must belong to one intersection, differ in their end, and start from the
        // location the walk stands on.
        if (leave.first != arrive.first || leave.second == arrive.second || &Router::GetLocation(leave) != location) {
            problems << "sides " << i << " do not cross an intersection from the location reached; ";
            return -1.0;
        }
        // Distance tests neither direction nor breaks, so this walk confirms the length and the
        // chain of locations, not whether each stretch may be travelled.
        length += model.Distance(model.LocationIndex(*location), station, Router::GetStation(leave))
            + leave.first->length();
        location = &Router::GetLocation(arrive);
        station = Router::GetStation(arrive);
    }
    // With an empty list this demands that the start and the destination are one location.
    if (location != &q) {
        problems << "ends on another location; ";
        return -1.0;
    }
    return length + model.Distance(model.LocationIndex(q), station, y);
}

// Compares existence first, then the length with the model's, then the length with the route's own
// crossings. The crossings need not match a given list, since several shortest routes may exist.
void ExpectSame(const std::optional<Router::Route>& route, const std::optional<double>& expected,
    const NetworkModel& model, const Location& p, double x, const Location& q, double y, const std::string& what)
{
    ASSERT_EQ(route.has_value(), expected.has_value()) << what << (expected ? " expected " : "")
                                                       << (expected ? std::to_string(*expected) : std::string());
    if (!route) {
        return;
    }
    // The tolerance is relative above a length of 1: a route of 200 may differ by 0.00002.
    EXPECT_NEAR(route->first, *expected, 1e-7 * std::max(1.0, *expected)) << what;
    std::ostringstream problems;
    const double measured = MeasureRoute(model, *route, p, x, q, y, problems);
    EXPECT_TRUE(problems.str().empty()) << what << ": " << problems.str();
    EXPECT_NEAR(measured, route->first, 1e-7 * std::max(1.0, route->first)) << what << " measured over its sides";
}

// The seed fixes the whole network and all queries within one build, so a failing number can be
// run again. Adding, removing or moving a draw changes everything drawn after it.
void CheckRandomNetwork(unsigned seed)
{
    std::mt19937 random(seed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Multiples of 5 from 0 to 100 are exact in a double and often coincide, which gives shared
    // stations and breaks that end right at a side.
    const auto station = [&] { return 5.0 * between(0, 20); };

    NetworkBuilder network;
    std::vector<ModelLocation> locations(static_cast<std::size_t>(between(2, 5)));
    for (ModelLocation& l : locations) {
        const int kind = between(0, 9);
        // Six in ten locations are two-way, and two in ten run each way.
        l.direction = kind < 6 ? Direction::TWO_WAY : kind < 8 ? Direction::LOW_TO_HIGH : Direction::HIGH_TO_LOW;
        l.location = &network.AddLocation(l.direction);
    }
    const auto anyLocation = [&] { return between(0, static_cast<int>(locations.size()) - 1); };

    std::vector<ModelSide> sides;
    for (int i = between(1, 8); i > 0; --i) {
        const int from = anyLocation();
        // One intersection in five is made to join its location to itself; the free draw can do so
        // as well.
        const int to = between(0, 4) == 0 ? from : anyLocation();
        const double stationFrom = station();
        const double stationTo = station();
        const Intersection& intersection = network.Join(*locations[from].location, stationFrom,
            *locations[to].location, stationTo, 0.5 * between(0, 60), between(0, 2) != 0);
        sides.push_back({&intersection, true, from, stationFrom});
        sides.push_back({&intersection, false, to, stationTo});
    }
    for (int i = between(0, 3); i > 0; --i) {
        const int on = anyLocation();
        const double start = station();
        // The end may lie 5 below the start, which closes nothing, or on it, which closes a single
        // station.
        const double end = start + 5.0 * between(-1, 4);
        network.Break(*locations[on].location, start, end);
        locations[on].breaks.push_back({start, end});
    }

    Router router(network.GetProject(), true);
    for (int i = between(0, 2); i > 0; --i) {
        const int on = anyLocation();
        const double from = station();
        const double to = from + 5.0 * between(0, 6);
        // The router gets the higher end first and the model the lower one, so reversed ends are
        // covered too. Two intervals on the same location add up in the model.
        router.SetFreeInterval(*locations[on].location, to, from);
        locations[on].free.push_back({from, to});
    }
    const bool ignoreDirections = between(0, 4) == 0;
    if (ignoreDirections) {
        router.IgnoreDirections();
    }
    // The model copies its input and solves at once, so breaks, free stretches and the direction
    // setting must be complete by now.
    const NetworkModel model(locations, sides, ignoreDirections);

    for (int i = 0; i < 30; ++i) {
        const int p = anyLocation();
        const int q = anyLocation();
        // Runs from -10 to 110 in steps of 2.5, so points fall on side stations, between them and
        // beyond both ends.
        const double x = 2.5 * between(-4, 44);
        const double y = 2.5 * between(-4, 44);
        std::ostringstream what;
        what << "network " << seed << ", from " << p << " at " << x << " to " << q << " at " << y;
        const Location& from = *locations[p].location;
        const Location& to = *locations[q].location;
        ExpectSame(router.GetRouteBetweenPoints(from, x, to, y), model.BetweenPoints(p, x, q, y), model, from, x, to,
            y, what.str());
    }
    for (int i = 0; i < 20; ++i) {
        const int a = between(0, static_cast<int>(sides.size()) - 1);
        const int b = between(0, static_cast<int>(sides.size()) - 1);
        const ModelSide& from = sides[a];
        const ModelSide& to = sides[b];
        std::ostringstream what;
        what << "network " << seed << ", from side " << a << " to side " << b;
        ExpectSame(router.GetRoute({from.intersection, from.from}, {to.intersection, to.from}),
            model.BetweenSides(a, b), model, *locations[from.location].location, from.station,
            *locations[to.location].location, to.station, what.str());
    }
}

} // namespace

TEST(RouterOracle, RandomNetworksMatchBruteForceShortestPaths)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        CheckRandomNetwork(seed);
        // A failed ASSERT leaves just the helper it stands in, so the failure is asked for here
        // and the run stops at the first network that differs.
        if (HasFailure()) {
            break;
        }
    }
}
