#pragma once

// How tasks and resources hold the resources that work for them: a map from
// resource to a number of units (for a resource, the members of a group) and
// a set of haul resources (trucks). The free functions are the group logic
// both share: they look through groups of groups to any depth.

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace hl::domain {

class HaulResource;
class Material;
class Resource;

using ResourceUnits = std::unordered_map<const Resource*, double>;
using HaulResources = std::unordered_set<const HaulResource*>;
// Material to an amount per second of working time.
using ProductionRates = std::unordered_map<const Material*, double>;

class HasResourceUnits {
public:
    virtual ~HasResourceUnits() = default;

    // The own units of that resource; none when it is not a key.
    virtual std::optional<double> GetResourceUnits(const Resource& resource) const = 0;
    // The own map, with the members of every group merged in when expanding.
    virtual ResourceUnits GetAllResourceUnits(bool expand) const = 0;
    // Sets one entry; units of 0 remove it.
    virtual void SetResourceUnits(const Resource& resource, double units) = 0;
    virtual bool HasResource(const Resource& resource, bool recursive) const = 0;
    virtual HaulResources GetHaulResources(bool recursive) const = 0;
    virtual void AddHaulResource(const HaulResource& haulResource) = 0;
    virtual void RemoveHaulResource(const HaulResource& haulResource) = 0;
    virtual bool HasHaulResource(const HaulResource& haulResource, bool recursive) const = 0;
};

// The units of that resource in the map; none when it is not a key.
std::optional<double> FindResourceUnits(const ResourceUnits& units, const Resource& resource);
// A copy of the map with the resource's units set, or removed for units of 0.
ResourceUnits WithResourceUnits(const ResourceUnits& units, const Resource& resource, double count);

// A copy of the map; when expanding, every member's expanded units are
// written over it (a member's own counts, not multiplied by its units here).
ResourceUnits ExpandResourceUnits(const ResourceUnits& units, bool expand);
bool ContainsResource(const ResourceUnits& units, const Resource& resource, bool recursive);
HaulResources CollectHaulResources(const HaulResources& haulResources, const ResourceUnits& units, bool recursive);
bool ContainsHaulResource(
    const HaulResources& haulResources, const ResourceUnits& units, const HaulResource& haulResource, bool recursive);
// For every member, its effective rates times its units, summed per material.
ProductionRates SumProductionRates(const ResourceUnits& units);

} // namespace hl::domain
