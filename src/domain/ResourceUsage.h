#pragma once

// Units of each resource in use over time, accumulated from tasks, and the
// earliest time at which a task's resources are free for its whole work.
// Filled by the scheduler's levelling (levelable resources only) and by the
// views and checks that compare the usage with the resources' limits.

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <boost/icl/interval_map.hpp>
#include <boost/icl/interval_set.hpp>

#include <cstdint>
#include <unordered_map>

namespace hl::date {
class Calendar;
}

namespace hl::domain {

class Haul;
class Object;
class Resource;
class Task;

class ResourceUsage {
public:
    // Absolute seconds to units; entries of zero stay, so an entry covers
    // the whole date range once it exists.
    using Usage = boost::icl::interval_map<std::int64_t, double, boost::icl::partial_enricher>;
    using BusyTime = boost::icl::interval_set<std::int64_t>;
    using Usages = std::unordered_map<const Object*, Usage>;

    explicit ResourceUsage(bool levelOnly);

    // The task's resource units over its busy time.
    void AddTask(const Task& task);
    // Units of the resource and, scaled, of the resources it is made of.
    void AddResourceUnits(const Resource& resource, double units, const BusyTime& busy);
    // The earliest start, not before the task's current one, at which every
    // resource of the task has room for its whole duration; not-a-date-time
    // for a task that is not levelled.
    date::Date GetEarliestAvailableStart(const Task& task) const;
    date::Date GetEarliestStartForResource(const Resource& resource, const date::Date& from,
        const date::TimeDuration& duration, const date::Calendar& calendar, double units) const;

    const Usages& GetUsages() const { return m_usage; }
    void Clear() { m_usage.clear(); }

    // The entry of the owner, made with zero units over the whole date range
    // when it is missing.
    static Usage& GetOrCreate(Usages& usages, const Object& owner);

private:
    Usages m_usage;
    bool m_levelOnly;
};

// The trucks of each type that the haul needs, over the haul's time span;
// nothing for a haul without times.
void AddHaulResourceUsage(ResourceUsage::Usages& usages, const Haul& haul);

} // namespace hl::domain
