/*
 * Answers lookups and totals over a map of resource units and makes edited copies of it, leaving
 * the caller's map untouched. The recursive forms go one level down themselves and ask each member
 * to look through its own members, so the depth comes from the resources' methods.
 */
#include "domain/HasResourceUnits.h"

#include "domain/Resource.h"
#include "utils/Numeric.h"

namespace hl::domain {

std::optional<double> FindResourceUnits(const ResourceUnits& units, const Resource& resource)
{
    const auto it = units.find(&resource);
    return it != units.end() ? std::optional<double>(it->second) : std::nullopt;
}

ResourceUnits WithResourceUnits(const ResourceUnits& units, const Resource& resource, double count)
{
    ResourceUnits changed = units;
    // A count taken for zero drops the key, so FindResourceUnits then gives none rather than 0.
    // Erasing an absent key does nothing.
    if (utils::AreEqual(count, 0.0)) {
        changed.erase(&resource);
    } else {
        changed[&resource] = count;
    }
    return changed;
}

ResourceUnits ExpandResourceUnits(const ResourceUnits& units, bool expand)
{
    ResourceUnits result = units;
    if (expand) {
        // Loops over the argument, not the copy, since inserting into an unordered map may rehash
        // it and invalidate its iterators.
        for (const auto& entry : units) {
            for (const auto& [member, count] : entry.first->GetAllResourceUnits(true)) {
                // Overwrites instead of adding: with A at 2 here and a group whose expanded map
                // has A at 5, the result holds 5.
                result[member] = count;
            }
        }
    }
    return result;
}

bool ContainsResource(const ResourceUnits& units, const Resource& resource, bool recursive)
{
    if (units.count(&resource) != 0) {
        return true;
    }
    if (recursive) {
        for (const auto& entry : units) {
            if (entry.first->HasResource(resource, true)) {
                return true;
            }
        }
    }
    return false;
}

HaulResources CollectHaulResources(const HaulResources& haulResources, const ResourceUnits& units, bool recursive)
{
    HaulResources result = haulResources;
    if (recursive) {
        for (const auto& entry : units) {
            const HaulResources members = entry.first->GetHaulResources(true);
            result.insert(members.begin(), members.end());
        }
    }
    return result;
}

bool ContainsHaulResource(
    const HaulResources& haulResources, const ResourceUnits& units, const HaulResource& haulResource, bool recursive)
{
    if (haulResources.count(&haulResource) != 0) {
        return true;
    }
    if (recursive) {
        for (const auto& entry : units) {
            if (entry.first->HasHaulResource(haulResource, true)) {
                return true;
            }
        }
    }
    return false;
}

ProductionRates SumProductionRates(const ResourceUnits& units)
{
    ProductionRates result;
    for (const auto& [member, count] : units) {
        for (const auto& [material, rate] : member->GetProductionRates()) {
            // A material seen for the first time starts at 0. Two units at rate 3 and one unit at
            // rate 4 give 10.
            result[material] += rate * count;
        }
    }
    return result;
}

} // namespace hl::domain
