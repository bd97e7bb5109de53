/*
 * Collects a project's intersections, usage breaks and locations once, then answers route requests
 * by picking the router whose object set is in effect at the date. The constructor fills the
 * object lists and, with the schedule, an interval map from time to objects. Each request goes
 * through GetRouter, which settles on a set, and FindRouter, which shares one router between equal
 * sets.
 */
#include "domain/HaulRouteProvider.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"

#include <algorithm>

namespace hl::domain {

namespace {

void SortByIdentity(std::vector<const Object*>& objects)
{
    // One fixed order gives equal sets equal vectors, which the router map needs to match its
    // keys.
    std::sort(objects.begin(), objects.end(), Object::Less());
}

} // namespace

HaulRouteProvider::HaulRouteProvider(
    const Project& project, bool useSchedule, bool ignoreDistanceLimits, date::Interval timeResolution)
    : m_project(&project)
    , m_useSchedule(useSchedule)
    , m_ignoreDistanceLimits(ignoreDistanceLimits)
    , m_timeResolution(timeResolution)
{
    CollectObjects();
}

HaulRouteProvider::~HaulRouteProvider() = default;

void HaulRouteProvider::AddTimedObject(const Object& object, const Task* timingTask)
{
    // Recorded before the early returns, so the whole network also holds objects whose timing task
    // never runs.
    m_timedObjects.push_back(&object);
    if (!m_useSchedule) {
        return;
    }
    using Window = ObjectsByTime::interval_type;
    if (!timingTask) {
        m_objectsByTime += std::make_pair(Window::closed(date::Date::Min(), date::Date::Max()), ObjectSet {&object});
        return;
    }
    // A timing task without a timing never runs, so the object is never in effect.
    if (!timingTask->startTime().IsValid() || !timingTask->finishTime().IsValid()) {
        return;
    }
    const date::WeekDay firstDay = m_project->firstDayOfWeek();
    const date::Date begin = date::RoundDown(timingTask->startTime(), m_timeResolution, firstDay);
    const date::Date end = date::RoundUp(timingTask->finishTime(), m_timeResolution, firstDay, true);
    // With a resolution of one hour, a task from 08:20 to 10:10 gives the window from 08:00 up to,
    // but not including, 11:00.
    if (begin.IsValid() && end.IsValid() && begin < end) {
        // Overlaps are split and their sets united: A on days 1 to 5 and B on 3 to 8 give {A} from
        // 1, {A, B} from 3 and {B} from 5.
        m_objectsByTime += std::make_pair(Window::right_open(begin, end), ObjectSet {&object});
    }
}

void HaulRouteProvider::CollectObjects()
{
    for (const Intersection* intersection : m_project->GetIntersections()) {
        AddTimedObject(*intersection, intersection->timingTask());
    }
    for (const UsageBreak* usageBreak : m_project->GetUsageBreaks()) {
        AddTimedObject(*usageBreak, usageBreak->timingTask());
    }
    m_allObjects = m_timedObjects;
    for (const Location* location : m_project->GetLocations(true)) {
        m_locations.push_back(location);
        m_allObjects.push_back(location);
    }
    SortByIdentity(m_locations);
    SortByIdentity(m_timedObjects);
    SortByIdentity(m_allObjects);
}

std::set<date::Date> HaulRouteProvider::GetDates() const
{
    std::set<date::Date> dates;
    // Neighbouring stretches share a bound, which the set keeps once.
    for (const auto& segment : m_objectsByTime) {
        dates.insert(segment.first.lower());
        dates.insert(segment.first.upper());
    }
    return dates;
}

Router& HaulRouteProvider::FindRouter(const std::vector<const Object*>& objects)
{
    // A new key gets an empty pointer here, which marks the router as still to be built.
    auto& router = m_routers[objects];
    if (!router) {
        router = std::make_unique<Router>(*m_project, objects);
    }
    return *router;
}

Router& HaulRouteProvider::GetRouter(const date::Date& date)
{
    // Without the schedule no window was collected: the whole network is in
    // effect at every date.
    if (!m_useSchedule || !date.IsValid()) {
        if (!m_wholeNetworkRouter) {
            m_wholeNetworkRouter = &FindRouter(m_allObjects);
        }
        return *m_wholeNetworkRouter;
    }
    const auto segment = m_objectsByTime.find(date);
    if (segment == m_objectsByTime.end()) {
        if (!m_locationsRouter) {
            m_locationsRouter = &FindRouter(m_locations);
        }
        return *m_locationsRouter;
    }
    // The segment's address can serve as key because the interval map no longer changes after
    // construction.
    Router*& router = m_segmentRouters[&*segment];
    if (!router) {
        std::vector<const Object*> objects = m_locations;
        objects.insert(objects.end(), segment->second.begin(), segment->second.end());
        SortByIdentity(objects);
        // Separate stretches with the same objects end up with the same router here.
        router = &FindRouter(objects);
    }
    return *router;
}

std::optional<HaulRouteResult> HaulRouteProvider::GetRoute(const Location& from, double fromStation,
    const Location& to, double toStation, const date::Date& date, const Task* source, const Task* destination,
    const Material* material)
{
    Router& router = GetRouter(date);
    const auto route = router.GetHaulRoute(
        from, fromStation, to, toStation, source, destination, material, m_ignoreDistanceLimits);
    if (!route) {
        return std::nullopt;
    }
    return HaulRouteResult {route->second, route->first, route->first};
}

} // namespace hl::domain
