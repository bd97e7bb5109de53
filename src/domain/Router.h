#pragma once

// Shortest haul routes over a project's location network.
//
// The network's vertices are intersection sides; edges cross intersections
// (to -> from only when two-way) and run along a location between the sides
// that follow each other by station, in the location's haul direction.
// Usage breaks close stretches of their locations; free intervals (normally
// the station ranges of the two tasks of a haul) are travelled at no
// distance, both ways, and usage breaks inside them close nothing.
//
// The graph is built on the first query and again after the free intervals
// change. One shortest-path search runs per starting side; its tree of
// predecessors is kept so that later queries from that side only walk the
// tree. Trees are dropped, least recently used first, when they would take
// more memory than the cache limit. A router reads the project, never
// changes it, and belongs to one thread.

#include <boost/icl/interval_set.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {

class Intersection;
class Location;
class Material;
class Object;
class Project;
class Task;
class UsageBreak;

class Router {
public:
    // An intersection side: true for its from side (locationFrom at
    // stationFrom), false for its to side (locationTo at stationTo).
    using RC = std::pair<const Intersection*, bool>;
    // The length and the sides at which the route crosses intersections, two
    // per crossing in the order of travel; empty when it stays on one
    // location.
    using Route = std::pair<double, std::vector<RC>>;
    using Intervals = boost::icl::interval_set<double>;

    // Over the project's intersections, its usage breaks when asked for, and
    // all its locations.
    Router(const Project& project, bool includeUsageBreaks);
    // Over the intersections, usage breaks and locations among the objects;
    // the project's other locations, and whatever lies on them, are left out.
    Router(const Project& project, const std::vector<const Object*>& objects);
    ~Router();
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    // Every location and intersection counts as two-way from now on.
    void IgnoreDirections();
    // Travel along the location between the two stations (in either order)
    // counts no distance and no usage break blocks it.
    void SetFreeInterval(const Location& location, double from, double to);

    // Between two intersection sides; none for the same side.
    std::optional<Route> GetRoute(const RC& from, const RC& to);
    // Where one location joins another: travel along both is free. Only for
    // routers without usage breaks.
    std::optional<Route> GetRoute(const Location& from, const Location& to);
    std::optional<Route> GetRouteBetweenPoints(
        const Location& fromLocation, double fromStation, const Location& toLocation, double toStation);
    // The route between points with the tasks' offsets added (for two
    // different tasks) and, unless ignored, the haul distance limits applied.
    std::optional<Route> GetHaulRoute(const Location& fromLocation, double fromStation, const Location& toLocation,
        double toStation, const Task* source, const Task* destination, const Material* material, bool ignoreLimits);
    // From the source task's centre of mass to the destination task's, with
    // both tasks' station ranges free. None for a task without quantities.
    // The graph keeps its form unless an edge comes or goes with the free
    // ranges; they only give the edges along their locations new weights.
    std::optional<Route> GetRouteBetween(
        const Task& source, const Task& destination, const Material* material, bool ignoreLimits);

    static const Location& GetLocation(const RC& rc);
    static double GetStation(const RC& rc);

    // The sides of a path that are entered or left through an intersection,
    // in order; sides passed along a location are dropped. Usage breaks and
    // free intervals count as of the last graph built.
    std::vector<RC> MakeRoute(const std::vector<RC>& path) const;

    // The memory the kept shortest-path trees may take; 128 MiB by default.
    void SetCacheLimit(std::size_t bytes);
    // The memory the kept trees take now.
    std::size_t GetCacheBytes() const;

private:
    struct Graph;
    using Edges = std::pair<std::vector<std::pair<int, int>>, std::vector<double>>;
    // For every vertex the number of the graph edge that reached it in the
    // search from one side, -1 for the side itself and sides not reached.
    struct Tree {
        std::vector<std::int32_t> edges;
        std::list<RC>::iterator use;
    };

    void Calculate(const RC& source);
    const Tree* FindTree(const RC& from);
    RC GetRC(int vertex) const;
    int GetIndex(const RC& rc);
    std::optional<int> FindIndex(const RC& rc) const;
    Edges GetEdges();
    // The location's edges, in the order of a graph build, appended.
    void AddLocationEdges(const Location& location, Edges& edges);
    // Gives the edges along the locations their weights under the present
    // free intervals, as a new build would; false, with no weight changed,
    // when an edge would come or go and the graph must be built again.
    bool UpdateWeights(const std::unordered_set<const Location*>& locations);
    void MakeLocationSpans();
    void MakeLocationRCs();
    void BuildGraph();
    void EnsureGraph();
    void ClearResults();
    std::pair<std::optional<RC>, std::optional<RC>> GetNearestRCs(const Location& location, double station) const;
    double GetDistance(const Location& location, double a, double b) const;
    bool IsExcluded(const Location& location) const;
    bool IsBlocked(const Location& location, double station) const;
    bool IsBroken(const Location& location, double a, double b) const;
    bool IsDirectWayAllowed(const Location& location, double a, double b, double distance) const;
    // The graph edges of the shortest way between two sides, in the order of
    // travel; none when there is no way (also from a side to itself).
    std::optional<std::vector<std::int32_t>> FindWay(const RC& from, const RC& to);
    double GetLength(const std::vector<std::int32_t>& way) const;
    // The sides passed on the way, reduced to its crossings.
    std::vector<RC> GetSides(const RC& from, const std::vector<std::int32_t>& way) const;
    bool IsIntersectionStep(const RC& a, const RC& b) const;

    const Project& m_project;
    std::vector<const Intersection*> m_intersections;
    std::vector<const UsageBreak*> m_usageBreaks;
    std::unordered_set<const Location*> m_excludedLocations;
    std::unique_ptr<Graph> m_graph;
    // Vertex numbers in order of first registration, both ways; never cleared.
    std::vector<RC> m_rcs;
    std::map<RC, int> m_indices;
    std::unordered_map<const Location*, Intervals> m_locationSpans;
    // The edge numbers [first, last) of each location's edges in the graph.
    std::unordered_map<const Location*, std::pair<std::size_t, std::size_t>> m_locationEdges;
    std::unordered_map<const Location*, std::map<double, std::vector<RC>>> m_locationRCs;
    // The locations of m_locationRCs in order of registration, so that the
    // graph, and with it the choice among equally long routes, is the same
    // in every run.
    std::vector<const Location*> m_locationOrder;
    bool m_locationRCsMade = false;
    std::map<RC, Tree> m_results;
    // Starting sides, most recently used first.
    std::list<RC> m_uses;
    std::size_t m_cacheBytes = 0;
    std::size_t m_cacheLimit = std::size_t {128} << 20;
    std::unordered_map<const Location*, Intervals> m_freeIntervals;
    bool m_ignoreDirections = false;
};

// The intersections, then (when asked) the usage breaks of all locations,
// then all locations of the project at all levels.
std::vector<const Object*> GetRoutingObjects(const Project& project, bool includeUsageBreaks);

// Whether the location's haul direction allows travel from station a to b.
bool IsHaulDirectionAllowed(const Location& location, double a, double b);

} // namespace hl::domain
