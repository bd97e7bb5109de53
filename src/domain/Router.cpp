/*
 * Finds shortest haul routes over a project's locations, with the two sides of each kept
 * intersection as the vertices of a directed graph. The first query builds the graph lazily,
 * together with the usable spans between usage breaks; a change of directions or free stretches
 * drops it, or refreshes its weights where its form allows. One search per source side yields a
 * tree of last edges, kept in a cache that evicts the least recently used tree first. Queries
 * between points join the sides nearest to them, compare the ways found with the direct way along
 * a shared location, and reduce the winner to the sides where it crosses an intersection.
 */
#include "domain/Router.h"

#include "domain/HaulDistanceLimit.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>
#include <boost/range/iterator_range.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

namespace hl::domain {

namespace {

// Stands for an unbounded station.
constexpr double Largest = std::numeric_limits<double>::max();

bool AreEqual(double a, double b)
{
    return utils::AreEqual(a, b, 1e-9, 1e-9);
}

// The compact graph groups edges by source vertex and so loses the order of the edge list. The
// number carries an edge's position in that list, which is how a search result leads back to
// Graph::ends and Graph::weights.
struct EdgeData {
    double weight = 0.0;
    std::int32_t number = 0;
};

// Built once from the edge list and only read afterwards: the compact
// row-major form keeps the search's memory traffic low.
using SearchGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeData>;

// Notes for every vertex the edge of its last improvement: the search only
// improves on a strictly shorter way, so this is the edge of the shortest
// way found first.
class TreeRecorder : public boost::default_dijkstra_visitor {
public:
    // The vector needs one entry per vertex before the search starts. The visitor is passed to the
    // library by value, so it holds a pointer and its copies write to the same vector.
    explicit TreeRecorder(std::vector<std::int32_t>& edges)
        : m_edges(&edges)
    {
    }

    template <class Edge, class G>
    void edge_relaxed(Edge edge, const G& graph) const
    {
        (*m_edges)[boost::target(edge, graph)] = graph[edge].number;
    }

private:
    std::vector<std::int32_t>* m_edges;
};

using Interval = Router::Intervals::interval_type;

} // namespace

// The order of the members matters: they are initialised as declared, so adjacency reads the edge
// list before ends takes it over by move, and searchEdges is sized from ends after that.
struct Router::Graph {
    Graph(Edges edges, const std::vector<EdgeData>& data, std::size_t vertices)
        : adjacency(boost::edges_are_unsorted_multi_pass, edges.first.begin(), edges.first.end(), data.begin(), vertices)
        , ends(std::move(edges.first))
        , weights(std::move(edges.second))
        , searchEdges(ends.size())
    {
        // The edges come in the compact graph's own order here; their numbers sort the descriptors
        // back into list order, so that UpdateWeights can reach an edge by number.
        for (const auto edge : boost::make_iterator_range(boost::edges(adjacency))) {
            searchEdges[static_cast<std::size_t>(adjacency[edge].number)] = edge;
        }
    }

    SearchGraph adjacency;
    // By edge number: the two vertices, the weight and the edge in adjacency.
    std::vector<std::pair<int, int>> ends;
    // The weights stand here and in adjacency: GetLength reads these, the search reads those.
    // UpdateWeights must change both, or lengths and ways would disagree.
    std::vector<double> weights;
    std::vector<boost::graph_traits<SearchGraph>::edge_descriptor> searchEdges;

    // Found by argument lookup in Calculate, which checks with it that the graph and m_rcs hold
    // the same number of vertices.
    friend std::size_t num_vertices(const Graph& graph) { return boost::num_vertices(graph.adjacency); }
};

// The locations belong in the result although they become no vertices: the constructor excludes
// any location that its list lacks.
std::vector<const Object*> GetRoutingObjects(const Project& project, bool includeUsageBreaks)
{
    std::vector<const Object*> objects;
    for (const Intersection* intersection : project.GetIntersections()) {
        objects.push_back(intersection);
    }
    const std::vector<Location*> locations = project.GetLocations(true);
    if (includeUsageBreaks) {
        for (const Location* location : locations) {
            for (const UsageBreak* usageBreak : location->GetUsageBreaks()) {
                objects.push_back(usageBreak);
            }
        }
    }
    objects.insert(objects.end(), locations.begin(), locations.end());
    return objects;
}

// From 100 to 200 needs LOW_TO_HIGH or TWO_WAY, from 200 to 100 HIGH_TO_LOW or TWO_WAY. Stations
// equal within the tolerance pass whatever the direction, as nothing is travelled between them.
bool IsHaulDirectionAllowed(const Location& location, double a, double b)
{
    if (location.haulDirection() == Location::Direction::TWO_WAY || AreEqual(a, b)) {
        return true;
    }
    return a < b ? location.haulDirection() == Location::Direction::LOW_TO_HIGH
                 : location.haulDirection() == Location::Direction::HIGH_TO_LOW;
}

Router::Router(const Project& project, bool includeUsageBreaks)
    : Router(project, GetRoutingObjects(project, includeUsageBreaks))
{
}

// Takes the list as the network to route in: a project location that is not listed is excluded,
// and with it the usage breaks on it and the intersections that touch it at either end. The
// locations are gathered in a pass of their own, since an intersection may stand before its
// locations in the list.
Router::Router(const Project& project, const std::vector<const Object*>& objects)
    : m_project(project)
{
    std::unordered_set<const Location*> kept;
    for (const Object* object : objects) {
        if (const auto* location = dynamic_cast<const Location*>(object)) {
            kept.insert(location);
        }
    }
    for (const Location* location : project.GetLocations(true)) {
        if (!kept.contains(location)) {
            m_excludedLocations.insert(location);
        }
    }
    for (const Object* object : objects) {
        if (const auto* intersection = dynamic_cast<const Intersection*>(object)) {
            if (!IsExcluded(*intersection->locationFrom()) && !IsExcluded(*intersection->locationTo())) {
                m_intersections.push_back(intersection);
            }
        } else if (const auto* usageBreak = dynamic_cast<const UsageBreak*>(object)) {
            if (!IsExcluded(*usageBreak->location())) {
                m_usageBreaks.push_back(usageBreak);
            }
        }
    }
}

// Defined here because destroying m_graph needs the complete Graph, which is known in this file
// alone.
Router::~Router() = default;

void Router::IgnoreDirections()
{
    // The graph already built keeps its one-way edges otherwise.
    ClearResults();
    m_graph.reset();
    m_ignoreDirections = true;
}

// Adds to the free stretches already set on the location, overlapping ones merging; the stations
// may come in either order. The graph goes because free stretches change weights, open one-way
// stretches to both directions and bridge usage breaks.
void Router::SetFreeInterval(const Location& location, double from, double to)
{
    ClearResults();
    m_graph.reset();
    m_freeIntervals[&location] += Interval::closed(std::min(from, to), std::max(from, to));
}

// The flag in second picks the intersection's end: true for its from side, false for its to side.
// GetStation follows the same rule.
const Location& Router::GetLocation(const RC& rc)
{
    return rc.second ? *rc.first->locationFrom() : *rc.first->locationTo();
}

double Router::GetStation(const RC& rc)
{
    return rc.second ? rc.first->stationFrom() : rc.first->stationTo();
}

// Shrinks the cache at once, from the back of m_uses, where the least recently used source stands.
// The bytes count the edge vectors alone, not the containers around them.
void Router::SetCacheLimit(std::size_t bytes)
{
    m_cacheLimit = bytes;
    while (!m_results.empty() && m_cacheBytes > m_cacheLimit) {
        const auto oldest = m_results.find(m_uses.back());
        m_cacheBytes -= oldest->second.edges.size() * sizeof(std::int32_t);
        m_results.erase(oldest);
        m_uses.pop_back();
    }
}

std::size_t Router::GetCacheBytes() const
{
    return m_cacheBytes;
}

// The trees hold edge numbers and shortest ways of one graph with one set of weights, so this must
// run whenever either changes. The map, the order of use and the byte count are emptied together
// to stay in step.
void Router::ClearResults()
{
    m_results.clear();
    m_uses.clear();
    m_cacheBytes = 0;
}

bool Router::IsExcluded(const Location& location) const
{
    return m_excludedLocations.contains(&location);
}

// A location without an entry in m_locationSpans has no usage breaks and is blocked nowhere. The
// spans are made along with the graph, so the queries call EnsureGraph before they ask.
bool Router::IsBlocked(const Location& location, double station) const
{
    const auto spans = m_locationSpans.find(&location);
    return spans != m_locationSpans.end() && !boost::icl::contains(spans->second, station);
}

// Both stations must lie in the same usable span. With a break from 10 to 20, 5 to 8 is whole, 5
// to 25 is broken because the span found for 5 ends before 25, and 15 to 25 is broken because no
// span holds 15.
bool Router::IsBroken(const Location& location, double a, double b) const
{
    const auto spans = m_locationSpans.find(&location);
    if (spans == m_locationSpans.end()) {
        return false;
    }
    const auto span = spans->second.find(std::min(a, b));
    return span == spans->second.end() || !boost::icl::contains(*span, std::max(a, b));
}

// Takes the free stretches off the location's own distance. If that is 300 between stations 100
// and 400 and 300 to 600 is free, the overlap of 100 leaves 200.
double Router::GetDistance(const Location& location, double a, double b) const
{
    const double distance = location.GetDistance(a, b);
    const auto free = m_freeIntervals.find(&location);
    if (free == m_freeIntervals.end()) {
        return distance;
    }
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    double freeLength = 0.0;
    for (const Interval& interval : free->second) {
        // The intervals are sorted and disjoint, so nothing further on can overlap and no stretch
        // is taken off twice.
        if (interval.lower() >= high) {
            break;
        }
        // An interval wholly below the range would give a negative overlap, such as 50 - 100 for 0
        // to 50 against 100 to 400; the outer max turns it into 0.
        freeLength += std::max(0.0, std::min(interval.upper(), high) - std::max(interval.lower(), low));
    }
    return distance - freeLength;
}

bool Router::IsDirectWayAllowed(const Location& location, double a, double b, double distance) const
{
    return IsHaulDirectionAllowed(location, a, b) || m_ignoreDirections || AreEqual(distance, 0.0);
}

// May run again over existing spans: the first loop fills each location with a break back to the
// full range, which wipes out earlier cuts and free stretches.
void Router::MakeLocationSpans()
{
    for (const UsageBreak* usageBreak : m_usageBreaks) {
        m_locationSpans[usageBreak->location()] += Interval::right_open(-Largest, Largest);
    }
    // Cutting needs its own loop after the filling: in a joint loop, a location's second break
    // would fill the hole cut by its first. Breaks at 10 to 20 and 30 to 40 leave three spans:
    // below 10, between 20 and 30, and above 40.
    for (const UsageBreak* usageBreak : m_usageBreaks) {
        Intervals& intervals = m_locationSpans[usageBreak->location()];
        HL_ASSERT(!intervals.empty());
        intervals -= Interval::closed(usageBreak->startStation(), usageBreak->endStation());
    }
    // Free stretches come last so that they reopen what a break has closed. Locations without
    // breaks are skipped: an entry holding just the free stretch would block the rest of the
    // location.
    for (const auto& [location, free] : m_freeIntervals) {
        if (const auto spans = m_locationSpans.find(location); spans != m_locationSpans.end()) {
            spans->second += free;
        }
    }
}

// Lists the sides by location and station. Must run once per router, as a second run would list
// each side twice. m_locationOrder keeps the locations in order of first appearance, which fixes
// the order of edges and vertex numbers.
void Router::MakeLocationRCs()
{
    const auto add = [this](const Location* location, double station, const RC& rc) {
        auto [entry, inserted] = m_locationRCs.try_emplace(location);
        if (inserted) {
            m_locationOrder.push_back(location);
        }
        entry->second[station].push_back(rc);
    };
    for (const Intersection* intersection : m_intersections) {
        add(intersection->locationFrom(), intersection->stationFrom(), {intersection, true});
        add(intersection->locationTo(), intersection->stationTo(), {intersection, false});
    }
}

// Registers an unknown side under the next vertex number, which is its position in m_rcs. Once a
// graph stands, a new number would put m_rcs out of step with its vertices, so lookups for queries
// go through FindIndex.
int Router::GetIndex(const RC& rc)
{
    const auto [entry, inserted] = m_indices.try_emplace(rc, static_cast<int>(m_rcs.size()));
    if (inserted) {
        m_rcs.push_back(rc);
    }
    return entry->second;
}

std::optional<int> Router::FindIndex(const RC& rc) const
{
    const auto entry = m_indices.find(rc);
    return entry == m_indices.end() ? std::nullopt : std::optional<int>(entry->second);
}

Router::RC Router::GetRC(int vertex) const
{
    if (vertex < 0 || static_cast<std::size_t>(vertex) >= m_rcs.size()) {
        HL_THROW_MESSAGE("Router::GetR: Unknown index");
    }
    return m_rcs[static_cast<std::size_t>(vertex)];
}

// Walks the location's sides in station order, adding the edge across each side's intersection and
// linking each side to the one before it. Longer stretches need no edges of their own, as the
// search chains the links. The order of the edges depends on nothing but the sides and the
// conditions here, which lets UpdateWeights compare a fresh block with the old one.
void Router::AddLocationEdges(const Location& location, Edges& edges)
{
    const auto add = [&edges](int from, int to, double weight) {
        edges.first.emplace_back(from, to);
        edges.second.push_back(weight);
    };
    const Location::Direction direction = location.haulDirection();
    std::optional<RC> previous;
    for (const auto& [station, rcs] : m_locationRCs.at(&location)) {
        for (const RC& rc : rcs) {
            const int index = GetIndex(rc);
            const int opposite = GetIndex({rc.first, !rc.second});
            // The way back over a two-way intersection is added when its to side has its turn, so
            // a one-way intersection simply gets no edge from there.
            if (rc.second || rc.first->twoWay() || m_ignoreDirections) {
                add(index, opposite, rc.first->length());
            }
            if (previous) {
                HL_ASSERT(&GetLocation(rc) == &location);
                HL_ASSERT(&GetLocation(*previous) == &location);
                const double f = GetStation(*previous);
                const double h = GetStation(rc);
                // A break between neighbours leaves them unlinked, but previous still moves on, so
                // the sides beyond the break are linked among themselves.
                if (!IsBroken(location, f, h)) {
                    const double u = GetDistance(location, f, h);
                    // Stretches travelled at no distance may be used both ways.
                    const bool free = m_ignoreDirections || AreEqual(u, 0.0);
                    using enum Location::Direction;
                    // On a LOW_TO_HIGH location, neighbours at 100 and 250 get this edge from 100
                    // to 250 but not the one back, unless the stretch is free or directions are
                    // ignored.
                    if (direction == TWO_WAY || AreEqual(f, h) || (f < h && direction == LOW_TO_HIGH)
                        || (f > h && direction == HIGH_TO_LOW) || free) {
                        add(GetIndex(*previous), index, u);
                    }
                    if (direction == TWO_WAY || AreEqual(h, f) || (f > h && direction == LOW_TO_HIGH)
                        || (f < h && direction == HIGH_TO_LOW) || free) {
                        add(index, GetIndex(*previous), u);
                    }
                }
            }
            previous = rc;
        }
    }
}

// Notes for each location the half-open range of its edge numbers, so that UpdateWeights can
// recompute that block alone.
Router::Edges Router::GetEdges()
{
    Edges edges;
    m_locationEdges.clear();
    for (const Location* location : m_locationOrder) {
        const std::size_t first = edges.first.size();
        AddLocationEdges(*location, edges);
        m_locationEdges[location] = {first, edges.first.size()};
    }
    return edges;
}

// Needs a built graph. Recomputes the edges of the given locations and returns false if any block
// differs in its number of edges or their ends, as when a free stretch bridges a break or opens a
// one-way stretch. The new weights are gathered first, so a false return leaves the graph's
// weights untouched; the caller must then drop the graph.
bool Router::UpdateWeights(const std::unordered_set<const Location*>& locations)
{
    MakeLocationSpans();
    std::vector<std::pair<std::size_t, double>> weights;
    for (const Location* location : locations) {
        const auto range = m_locationEdges.find(location);
        // A location without intersections has no edges to update; its new spans and free
        // stretches are read directly by the queries.
        if (range == m_locationEdges.end()) {
            continue;
        }
        Edges block;
        AddLocationEdges(*location, block);
        const auto [first, last] = range->second;
        const auto ends = m_graph->ends.begin() + static_cast<std::ptrdiff_t>(first);
        if (block.first.size() != last - first || !std::equal(block.first.begin(), block.first.end(), ends)) {
            return false;
        }
        for (std::size_t i = 0; i < block.second.size(); ++i) {
            weights.emplace_back(first + i, block.second[i]);
        }
    }
    for (const auto& [number, weight] : weights) {
        m_graph->weights[number] = weight;
        m_graph->adjacency[m_graph->searchEdges[number]].weight = weight;
    }
    ClearResults();
    return true;
}

// GetEdges has to run before m_rcs.size() is read, since it hands out the vertex numbers on the
// first build. Later builds find the sides already numbered and reuse them.
void Router::BuildGraph()
{
    if (!m_locationRCsMade) {
        MakeLocationRCs();
        m_locationRCsMade = true;
    }
    MakeLocationSpans();
    Edges edges = GetEdges();
    std::vector<EdgeData> data(edges.second.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = {edges.second[i], static_cast<std::int32_t>(i)};
    }
    ClearResults();
    m_graph = std::make_unique<Graph>(std::move(edges), data, m_rcs.size());
}

void Router::EnsureGraph()
{
    if (!m_graph) {
        BuildGraph();
    }
}

// Searches from one side to all others and stores the tree as the most recently used. The source
// must already have a vertex number.
void Router::Calculate(const RC& source)
{
    const std::size_t vertices = m_rcs.size();
    HL_ASSERT(vertices == num_vertices(*m_graph));
    const std::optional<int> start = FindIndex(source);
    HL_ASSERT(start.has_value());

    // An entry of -1 means that no edge led there: the vertex is out of reach or is the source
    // itself.
    std::vector<std::int32_t> edges(vertices, -1);
    std::vector<double> distances(vertices);
    const SearchGraph& adjacency = m_graph->adjacency;
    // Throws the graph library's error on a negative weight; nothing is kept then.
    boost::dijkstra_shortest_paths(adjacency, static_cast<std::size_t>(*start),
        boost::weight_map(boost::get(&EdgeData::weight, adjacency))
            .distance_map(boost::make_iterator_property_map(distances.begin(), boost::get(boost::vertex_index, adjacency)))
            .visitor(TreeRecorder(edges)));

    const std::size_t bytes = edges.size() * sizeof(std::int32_t);
    // Makes room before storing, yet the new tree is kept even if it alone exceeds the limit,
    // since the caller needs it. With 1000 vertices a tree takes 4000 bytes, so a limit of 10000
    // holds two and a third evicts the oldest.
    while (!m_results.empty() && m_cacheBytes + bytes > m_cacheLimit) {
        const auto oldest = m_results.find(m_uses.back());
        m_cacheBytes -= oldest->second.edges.size() * sizeof(std::int32_t);
        m_results.erase(oldest);
        m_uses.pop_back();
    }
    m_uses.push_front(source);
    m_results[source] = Tree {std::move(edges), m_uses.begin()};
    m_cacheBytes += bytes;
}

// The pointer lasts until a later search evicts the tree or the results are cleared, so use it
// before asking for another. The splice moves the source to the front without invalidating the
// iterator that the tree holds.
const Router::Tree* Router::FindTree(const RC& from)
{
    auto i = m_results.find(from);
    if (i == m_results.end()) {
        Calculate(from);
        i = m_results.find(from);
    }
    HL_ASSERT(i != m_results.end());
    m_uses.splice(m_uses.begin(), m_uses, i->second.use);
    return &i->second;
}

// Returns the edge numbers from start to end in order of travel. A side asked for a way to itself
// yields none, because the source's entry in its tree is -1.
std::optional<std::vector<std::int32_t>> Router::FindWay(const RC& from, const RC& to)
{
    const std::optional<int> start = FindIndex(from);
    if (!start) {
        // A side outside this network reaches nothing; it is not registered,
        // so the graph stays in step with the vertex numbers.
        return std::nullopt;
    }
    const Tree& tree = *FindTree(from);
    const std::optional<int> end = FindIndex(to);
    if (!end || tree.edges[static_cast<std::size_t>(*end)] < 0) {
        return std::nullopt;
    }
    std::vector<std::int32_t> way;
    // Follows the last edges back from the end to the start, which gives the way in reverse; edges
    // 7, 4, 2 gathered here become the way 2, 4, 7.
    for (int vertex = *end; vertex != *start;) {
        const std::int32_t edge = tree.edges[static_cast<std::size_t>(vertex)];
        way.push_back(edge);
        vertex = m_graph->ends[static_cast<std::size_t>(edge)].first;
    }
    std::reverse(way.begin(), way.end());
    return way;
}

double Router::GetLength(const std::vector<std::int32_t>& way) const
{
    // Summed in the order of travel, as the search summed it.
    double length = 0.0;
    for (const std::int32_t edge : way) {
        length += m_graph->weights[static_cast<std::size_t>(edge)];
    }
    return length;
}

std::vector<Router::RC> Router::GetSides(const RC& from, const std::vector<std::int32_t>& way) const
{
    std::vector<RC> path {from};
    path.reserve(way.size() + 1);
    for (const std::int32_t edge : way) {
        path.push_back(GetRC(m_graph->ends[static_cast<std::size_t>(edge)].second));
    }
    return MakeRoute(path);
}

// The graph comes first because the checks for blocked stations read the spans made with it.
std::optional<Router::Route> Router::GetRoute(const RC& from, const RC& to)
{
    EnsureGraph();
    if (IsBlocked(GetLocation(from), GetStation(from)) || IsBlocked(GetLocation(to), GetStation(to))) {
        return std::nullopt;
    }
    const auto way = FindWay(from, to);
    if (!way) {
        return std::nullopt;
    }
    return Route {GetLength(*way), GetSides(from, *way)};
}

// The first side is the one at the station or the next above, the second the next below; either is
// missing if a break lies between. With sides at 100 and 300, station 200 gives 300 and 100, while
// 300 gives that side alone.
std::pair<std::optional<Router::RC>, std::optional<Router::RC>> Router::GetNearestRCs(
    const Location& location, double station) const
{
    const auto entry = m_locationRCs.find(&location);
    if (IsBlocked(location, station) || entry == m_locationRCs.end()) {
        return {};
    }
    const auto& stations = entry->second;
    if (const auto exact = stations.find(station); exact != stations.end()) {
        // Sides sharing a station are linked both ways, so the front one can stand for them all.
        return {exact->second.front(), std::nullopt};
    }
    std::pair<std::optional<RC>, std::optional<RC>> nearest;
    const auto above = stations.upper_bound(station);
    if (above != stations.end() && !IsBroken(location, station, above->first)) {
        nearest.first = above->second.front();
    }
    if (above != stations.begin()) {
        const auto below = std::prev(above);
        if (!IsBroken(location, station, below->first)) {
            nearest.second = below->second.front();
        }
    }
    return nearest;
}

// Returns the shortest length with the sides crossed, or no sides at all for a direct way along
// one location.
std::optional<Router::Route> Router::GetRouteBetweenPoints(
    const Location& fromLocation, double fromStation, const Location& toLocation, double toStation)
{
    const Location& p = fromLocation;
    const Location& q = toLocation;
    const double x = fromStation;
    const double y = toStation;
    if (IsExcluded(p) || IsExcluded(q)) {
        return std::nullopt;
    }
    EnsureGraph();
    if (IsBlocked(p, x) || IsBlocked(q, y)) {
        return std::nullopt;
    }
    const bool fromHasSides = m_locationRCs.contains(&p);
    // A location without sides is joined to no other, so if just one of the two has sides they
    // cannot be connected.
    if (fromHasSides != m_locationRCs.contains(&q)) {
        return std::nullopt;
    }
    if (!fromHasSides) {
        if (&p != &q || IsBroken(p, x, y)) {
            return std::nullopt;
        }
        const double distance = GetDistance(p, x, y);
        if (IsDirectWayAllowed(p, x, y, distance)) {
            return Route {distance, {}};
        }
        return std::nullopt;
    }

    const auto [fromUpper, fromLower] = GetNearestRCs(p, x);
    const auto [toUpper, toLower] = GetNearestRCs(q, y);
    const std::pair<const std::optional<RC>&, const std::optional<RC>&> pairs[] = {
        {fromUpper, toUpper}, {fromUpper, toLower}, {fromLower, toUpper}, {fromLower, toLower}};
    struct Best {
        double length;
        RC from;
        std::vector<std::int32_t> way;
    };
    std::optional<Best> best;
    for (const auto& [a, b] : pairs) {
        if (!a || !b) {
            continue;
        }
        // The graph enforces directions between sides only; the legs from the start point to the
        // first side and from the last side to the end point are checked here.
        if (!m_ignoreDirections
            && !(IsHaulDirectionAllowed(p, x, GetStation(*a)) && IsHaulDirectionAllowed(q, GetStation(*b), y))) {
            continue;
        }
        if (IsBlocked(GetLocation(*a), GetStation(*a)) || IsBlocked(GetLocation(*b), GetStation(*b))) {
            continue;
        }
        auto way = FindWay(*a, *b);
        if (!way) {
            continue;
        }
        // A leg of 50 to the first side, a way of 400 and a leg of 30 from the last side make 480.
        // On equal lengths the earlier pair stays.
        const double length = GetDistance(p, x, GetStation(*a)) + GetLength(*way) + GetDistance(q, GetStation(*b), y);
        if (!best || length < best->length) {
            best = Best {length, *a, std::move(*way)};
        }
    }
    // The direct way passes no vertex, so the search cannot find it; it replaces the best way only
    // if strictly shorter.
    if (&p == &q && !IsBroken(p, x, y)) {
        const double distance = GetDistance(p, x, y);
        if (IsDirectWayAllowed(p, x, y, distance) && (!best || distance < best->length)) {
            return Route {distance, {}};
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return Route {best->length, GetSides(best->from, best->way)};
}

// The tasks' offsets lengthen the route before the limits are checked: 500 with offsets of 20 and
// 10 is judged, and returned, as 530. A haul within one task gets no offset, a null task adds
// none, and a route that breaks a limit is returned as none.
std::optional<Router::Route> Router::GetHaulRoute(const Location& fromLocation, double fromStation,
    const Location& toLocation, double toStation, const Task* source, const Task* destination,
    const Material* material, bool ignoreLimits)
{
    std::optional<Route> route = GetRouteBetweenPoints(fromLocation, fromStation, toLocation, toStation);
    if (!route) {
        return std::nullopt;
    }
    if (source != destination) {
        if (source != nullptr) {
            route->first += source->offset();
        }
        if (destination != nullptr) {
            route->first += destination->offset();
        }
    }
    if (ignoreLimits
        || CheckHaulDistance(route->first, m_project, source, destination, material) == HaulDistanceLimit::NONE) {
        return route;
    }
    return std::nullopt;
}

// Frees both locations along their whole length, so the stations passed on are mere placeholders.
// The free stretches stay set for later queries on this router.
std::optional<Router::Route> Router::GetRoute(const Location& from, const Location& to)
{
    HL_ASSERT(m_usageBreaks.empty());
    SetFreeInterval(from, -Largest, Largest);
    SetFreeInterval(to, -Largest, Largest);
    return GetRouteBetweenPoints(from, 0.0, to, 0.0);
}

std::optional<Router::Route> Router::GetRouteBetween(
    const Task& source, const Task& destination, const Material* material, bool ignoreLimits)
{
    if (source.intervals().empty() || destination.intervals().empty()) {
        return std::nullopt;
    }
    // The same free intervals give the same graph: it and its trees are kept,
    // as for a pair checked again or the other way round.
    std::unordered_map<const Location*, Intervals> free;
    // Ranges on the same location merge: 0 to 100 and 50 to 200 become 0 to 200.
    const auto addRange = [&free](const Task& task) {
        const double start = *task.GetStartStation();
        const double end = *task.GetEndStation();
        free[task.location()] += Interval::closed(std::min(start, end), std::max(start, end));
    };
    addRange(source);
    addRange(destination);
    if (free != m_freeIntervals) {
        // Only the edges along the locations of the old and new ranges can
        // change; while none comes or goes, the graph keeps its form.
        std::unordered_set<const Location*> touched;
        // The old ranges count as well as the new: a location no longer free must get its full
        // weights back.
        for (const auto* intervals : {&m_freeIntervals, &free}) {
            for (const auto& entry : *intervals) {
                touched.insert(entry.first);
            }
        }
        m_freeIntervals = std::move(free);
        if (!m_graph || !UpdateWeights(touched)) {
            ClearResults();
            m_graph.reset();
        }
    }
    return GetHaulRoute(*source.location(), *source.GetCenterOfMass(), *destination.location(),
        *destination.GetCenterOfMass(), &source, &destination, material, ignoreLimits);
}

// Keeps the two sides of each crossing and drops those merely passed along a location. If a, b and
// c lie on one location and the way crosses from c to d on another, c and d remain.
std::vector<Router::RC> Router::MakeRoute(const std::vector<RC>& path) const
{
    const auto crosses = [this](const RC& a, const RC& b) {
        return &GetLocation(a) != &GetLocation(b) || IsIntersectionStep(a, b);
    };
    std::vector<RC> route;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if ((i > 0 && crosses(path[i - 1], path[i])) || (i + 1 < path.size() && crosses(path[i], path[i + 1]))) {
            route.push_back(path[i]);
        }
    }
    return route;
}

// Matters for an intersection with both ends on one location, where a step between its sides may
// have crossed it or followed the location. The edges are not told apart in the path, so the
// answer is worked out from breaks, directions and lengths.
bool Router::IsIntersectionStep(const RC& a, const RC& b) const
{
    const Intersection& intersection = *a.first;
    if (a.first != b.first || intersection.locationFrom() != intersection.locationTo()) {
        return false;
    }
    if (!a.second && !intersection.twoWay() && !m_ignoreDirections) {
        return false;
    }
    const Location& location = *intersection.locationFrom();
    const double from = GetStation(a);
    const double to = GetStation(b);
    if (IsBroken(location, from, to)) {
        return true;
    }
    const double distance = GetDistance(location, from, to);
    // Against a one-way location the step can only have crossed.
    if (!IsDirectWayAllowed(location, from, to, distance)) {
        return true;
    }
    // The search takes the shorter edge: with 300 along the location and an intersection of length
    // 120 it crossed. Equal lengths count as following the location.
    return distance > intersection.length();
}

} // namespace hl::domain
