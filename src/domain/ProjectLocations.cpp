// The project's lookups over the location network.

#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Project.h"
#include "domain/UsageBreak.h"
#include "utils/Exception.h"

#include <unordered_set>

namespace hl::domain {

namespace {

// Appends each location before descending into it, which gives the pre-order. With A holding A1,
// followed by B, the result is A, A1, B for all levels and A, B otherwise. A child of another kind
// is skipped together with whatever lies below it.
void CollectLocations(const Location& parent, bool allLevels, std::vector<Location*>& result)
{
    for (Object* child : parent.children()) {
        if (child->IsKindOf(Location::ClassId())) {
            auto* location = static_cast<Location*>(child);
            result.push_back(location);
            if (allLevels) {
                CollectLocations(*location, true, result);
            }
        }
    }
}

} // namespace

std::vector<Location*> Project::GetLocations(bool allLevels) const
{
    std::vector<Location*> result;
    // The root is null until the fixed objects exist; the list is then empty.
    if (rootLocation() != nullptr) {
        CollectLocations(*rootLocation(), allLevels, result);
    }
    return result;
}

std::vector<Intersection*> Project::GetIntersections() const
{
    std::vector<Intersection*> result;
    for (const Location* location : GetLocations(true)) {
        // Asks for one side only, since an intersection listed at both of its ends would appear
        // twice.
        const std::vector<Intersection*> owned = location->GetIntersections(true, false);
        result.insert(result.end(), owned.begin(), owned.end());
    }
    return result;
}

std::vector<UsageBreak*> Project::GetUsageBreaks() const
{
    // A break that several locations share is collected once. The set hashes pointers, so callers
    // must not rely on the order.
    std::unordered_set<UsageBreak*> collected;
    for (const Location* location : GetLocations(true)) {
        const std::vector<UsageBreak*> breaks = location->GetUsageBreaks();
        collected.insert(breaks.begin(), breaks.end());
    }
    return {collected.begin(), collected.end()};
}

std::set<std::string> Project::GetRoadClasses() const
{
    std::set<std::string> result;
    for (const Location* location : GetLocations(true)) {
        // Locations without a road class would otherwise add an empty name to the set.
        if (!location->roadClass().empty()) {
            result.insert(location->roadClass());
        }
    }
    for (const HaulResource* truck : GetHaulResources()) {
        result.insert(truck->exceptions().begin(), truck->exceptions().end());
    }
    return result;
}

template <>
Location* Project::EnsureNonRoot<Location>(Location* location)
{
    // Null is treated like the root, so callers may pass a missing location and still get a usable
    // one.
    if (location != nullptr && !location->IsRoot()) {
        return location;
    }
    Location* object = nullptr;
    if (const std::vector<Location*> locations = GetLocations(false); !locations.empty()) {
        object = locations.back();
    } else {
        // Reached only when the root has no location below it; this is the one path that changes
        // the plan.
        object = serialization::Create<Location>(*this);
    }
    HL_ASSERT(object && !object->IsRoot());
    return object;
}

} // namespace hl::domain
