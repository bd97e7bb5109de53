/*
 * Keeps a timeline of units in use for each resource and searches it for room. AddTask turns a
 * task into busy spans and adds its units over them, down through the members of its resources;
 * GetEarliestAvailableStart then moves a start later until the task's resources have room. A query
 * sees just what was added before it and changes nothing, so the order of adding and asking
 * decides the result. AddHaulResourceUsage builds the same kind of timeline for trucks, in a map
 * that the caller owns.
 */
#include "domain/ResourceUsage.h"

#include "date/Calendar.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Material.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "utils/Numeric.h"

#include <algorithm>

namespace hl::domain {

namespace {

using SecondsInterval = boost::icl::interval<std::int64_t>;

std::int64_t Seconds(const date::Date& date)
{
    return date.GetAbsoluteSeconds();
}

} // namespace

ResourceUsage::ResourceUsage(bool levelOnly)
    : m_levelOnly(levelOnly)
{
}

ResourceUsage::Usage& ResourceUsage::GetOrCreate(Usages& usages, const Object& owner)
{
    const auto [found, added] = usages.try_emplace(&owner);
    if (added) {
        // The zero segment makes idle time a real entry, so the segments of a timeline adjoin
        // without gaps and a search can walk from one to the next. The upper bound is open; the +
        // 1 takes in the last second.
        found->second.add({SecondsInterval::right_open(Seconds(date::Date::Min()), Seconds(date::Date::Max()) + 1), 0.0});
    }
    return found->second;
}

void ResourceUsage::AddTask(const Task& task)
{
    const date::Date& start = task.startTime();
    const date::Date& finish = task.finishTime();
    if (!start.IsValid() || !finish.IsValid() || start == finish) {
        return;
    }
    // A task that is not hauled throughout works only while its hauls run:
    // the outgoing ones of a source material, the incoming ones of a
    // destination material.
    BusyTime busy;
    if (task.mustHaul()) {
        busy.add(SecondsInterval::right_open(Seconds(start), Seconds(finish)));
    } else if (const Material* material = task.material()) {
        const auto addSpans = [&busy](const Task::Hauls& hauls) {
            for (const Haul* haul : hauls) {
                if (haul->startTime().IsValid() && haul->finishTime().IsValid()) {
                    // The set merges overlapping spans, so hauls from 8 to 10 and from 9 to 12
                    // make the task busy once from 8 to 12 and its units are not counted twice.
                    busy.add(SecondsInterval::right_open(Seconds(haul->startTime()), Seconds(haul->finishTime())));
                }
            }
        };
        if (material->IsSource()) {
            addSpans(task.GetOutgoingHauls());
        }
        if (material->IsDestination()) {
            addSpans(task.incomingHauls());
        }
    }
    for (const auto& [resource, units] : task.resourceUnits()) {
        AddResourceUnits(*resource, units, busy);
    }
}

void ResourceUsage::AddResourceUnits(const Resource& resource, double units, const BusyTime& busy)
{
    if (m_levelOnly && !resource.IsCanLevel()) {
        return;
    }
    Usage& usage = GetOrCreate(m_usage, resource);
    for (const auto& interval : busy) {
        // Adding splits segments at the span's ends and sums where spans overlap: 2 units over 0
        // to 10 and 1 unit over 5 to 15 give 2, then 3, then 1.
        usage.add({interval, units});
    }
    for (const auto& [member, factor] : resource.resourceUnits()) {
        // Factors multiply on the way down: 2 units of a group that holds 3 of a member use 6 of
        // that member.
        AddResourceUnits(*member, units * factor, busy);
    }
}

date::Date ResourceUsage::GetEarliestAvailableStart(const Task& task) const
{
    const date::Date& start = task.startTime();
    const date::Date& finish = task.finishTime();
    if (!start.IsValid() || !finish.IsValid() || start == finish || !task.mustHaul()) {
        return date::Date();
    }
    date::Date candidate = start;
    bool changed = true;
    while (changed) {
        changed = false;
        // Each move starts the round again, since a later start may no longer suit a resource
        // asked before. If the first resource is free from 10 and the second from 12, the first is
        // asked again at 12. The loop ends after a round in which none moves the start.
        for (const auto& [resource, units] : task.resourceUnits()) {
            const date::Date next
                = GetEarliestStartForResource(*resource, candidate, task.duration(), *task.calendar(), units);
            if (next != candidate) {
                candidate = next;
                changed = true;
                break;
            }
        }
    }
    return candidate;
}

date::Date ResourceUsage::GetEarliestStartForResource(const Resource& resource, const date::Date& from,
    const date::TimeDuration& duration, const date::Calendar& calendar, double units) const
{
    if (!duration.IsValid() || duration.GetTotalSeconds() == 0 || !resource.IsCanLevel()
        || !resource.maxUnits().has_value()) {
        return from;
    }
    const auto entry = m_usage.find(&resource);
    if (entry == m_usage.end()) {
        return from;
    }
    const Usage& usage = entry->second;
    auto it = usage.find(Seconds(from));
    if (it == usage.end()) {
        return from;
    }
    const double capacity = static_cast<double>(*resource.maxUnits());
    const std::int64_t last = Seconds(date::Date::Max());
    std::optional<date::Date> candidate = from;
    date::TimeDuration gathered = date::TimeDuration::FromSeconds(0);
    for (; it != usage.end(); ++it) {
        const double used = it->second;
        // Units that just fit are accepted: with capacity 5 and 3 in use, 2 fit and 3 do not. A
        // segment without room breaks the stretch, so the work time gathered before it is dropped
        // too.
        if (units > capacity - used) {
            candidate.reset();
            gathered = date::TimeDuration::FromSeconds(0);
            continue;
        }
        const date::Date low = date::Date::FromAbsoluteSeconds(it->first.lower());
        // The last segment ends one second past the latest date, so its end is cut back to a valid
        // one.
        const date::Date high = date::Date::FromAbsoluteSeconds(std::min(it->first.upper(), last));
        if (!candidate) {
            candidate = low;
        }
        // Counts working time only, and from the candidate when it lies inside the segment.
        // Adjoining segments with room add up: for 8 hours of work, 5 in one and 3 in the next are
        // enough, and the start stays in the first.
        gathered = gathered + calendar.GetWorkTimeBetween(std::max(*candidate, low), high);
        if (!(gathered < duration)) {
            return *candidate;
        }
    }
    // No stretch was long enough, for example because the units exceed the capacity itself; the
    // caller's loop then takes this resource as settled.
    return from;
}

void AddHaulResourceUsage(ResourceUsage::Usages& usages, const Haul& haul)
{
    const date::Date& start = haul.startTime();
    const date::Date& finish = haul.finishTime();
    if (!start.IsValid() || !finish.IsValid()) {
        return;
    }
    const Task* source = haul.source();
    if (source == nullptr) {
        return;
    }
    for (const HaulResource* truck : source->GetHaulResources(true)) {
        const double trucks = haul.GetHaulResourceUnits(*truck);
        // Skipped before GetOrCreate, so a truck type the haul does not use gets no entry from it.
        if (utils::AreEqual(trucks, 0.0, 1e-9, 1e-9)) {
            continue;
        }
        ResourceUsage::GetOrCreate(usages, *truck).add({SecondsInterval::right_open(Seconds(start), Seconds(finish)), trucks});
    }
}

} // namespace hl::domain
