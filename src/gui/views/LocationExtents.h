#pragma once

#include "serialization/DiffStats.h"

#include <boost/uuid/uuid.hpp>

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace hl::domain {
class Location;
class Object;
}

namespace hl::gui {

class LocationAxis;

// The stations at which the locations of a location axis begin and end,
// and the tasks standing at those ends: an edit that changes or removes
// none of those tasks and puts no task beyond an end leaves every extent,
// and so the axis' spans, as they were.
class LocationExtents {
public:
    // After the axis made its spans anew.
    void Take(const LocationAxis& axis);
    // Whether every extent stays with the given objects changed (tasks
    // among them) and the ids destroyed; tasks that now stand at an end are
    // noted as such.
    bool Keeps(const std::unordered_set<const domain::Object*>& changed, const serialization::DiffStats::IdSet& destroyed);
    void Clear();

private:
    struct Extent {
        std::optional<double> start;
        std::optional<double> end;
    };

    bool m_taken = false;
    std::unordered_map<const domain::Location*, Extent> m_extents;
    std::unordered_set<boost::uuids::uuid, serialization::UuidHash> m_endTasks;
};

} // namespace hl::gui
