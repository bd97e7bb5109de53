#pragma once

// Routes for planning hauls: which route, with which cost and distance,
// leads from a point on one location to a point on another at a date.
//
// An intersection or usage break with a timing task is in effect only while
// that task runs, widened to whole intervals of the time resolution; without
// a timing task it is always in effect. The provider collects the network
// once and builds one Router per distinct set of network objects in effect,
// reusing it for every later request with the same set; after its first
// request a stretch of time finds its router without comparing sets. It does
// not see changes to the network made after its construction.

#include "date/Date.h"
#include "date/Interval.h"
#include "domain/Object.h"
#include "domain/Router.h"

#include <boost/icl/interval_map.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace hl::domain {

class Location;
class Material;
class Project;
class Task;

struct HaulRouteResult {
    // The intersection sides crossed, as the router gives them.
    std::vector<Router::RC> route;
    // Both are the route's length.
    double cost = 0;
    double distance = 0;
};

class HaulRouteProvider {
public:
    using ObjectSet = std::set<const Object*, Object::Less>;
    using ObjectsByTime = boost::icl::interval_map<date::Date, ObjectSet>;

    // Without the schedule every request uses the whole network; with
    // ignoreDistanceLimits routes longer than the haul distance limits are
    // still given.
    HaulRouteProvider(
        const Project& project, bool useSchedule, bool ignoreDistanceLimits, date::Interval timeResolution);
    ~HaulRouteProvider();
    HaulRouteProvider(const HaulRouteProvider&) = delete;
    HaulRouteProvider& operator=(const HaulRouteProvider&) = delete;

    // The bounds of every stretch of time with its own set of network
    // objects; empty without the schedule.
    std::set<date::Date> GetDates() const;

    // The route between the points with the tasks' offsets added, over the
    // network in effect at the date (the whole network for a date that is
    // not a real date); none when there is no route or it breaks a limit.
    std::optional<HaulRouteResult> GetRoute(const Location& from, double fromStation, const Location& to,
        double toStation, const date::Date& date, const Task* source, const Task* destination,
        const Material* material);

    // How many routers the requests so far have needed.
    std::size_t GetRouterCount() const { return m_routers.size(); }

private:
    void CollectObjects();
    // Adds the object's window of effect.
    void AddTimedObject(const Object& object, const Task* timingTask);
    Router& GetRouter(const date::Date& date);
    // The router over exactly these objects (sorted by identity), built on
    // the first call with that set.
    Router& FindRouter(const std::vector<const Object*>& objects);

    ObjectsByTime m_objectsByTime;
    std::vector<const Object*> m_timedObjects;
    std::vector<const Object*> m_locations;
    std::vector<const Object*> m_allObjects;
    std::map<std::vector<const Object*>, std::unique_ptr<Router>> m_routers;
    // The routers found so far for a stretch of time of m_objectsByTime, for
    // the whole network and for the locations alone (a date in no stretch).
    std::unordered_map<const ObjectsByTime::value_type*, Router*> m_segmentRouters;
    Router* m_wholeNetworkRouter = nullptr;
    Router* m_locationsRouter = nullptr;
    const Project* m_project;
    bool m_useSchedule;
    bool m_ignoreDistanceLimits;
    date::Interval m_timeResolution;
};

} // namespace hl::domain
