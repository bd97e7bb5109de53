#pragma once

// Which tasks, locations, materials and hauls of the plan a view, panel or
// report shows: up to one object filter per kind and four switches. The
// passing objects are worked out for the whole project at once and cached
// until the plan next changes.

#include "domain/Object.h"
#include "presentation/ObjectFilter.h"
#include "presentation/ObjectPointerSet.h"
#include "serialization/StaticProperty.h"

#include <unordered_set>

namespace hl::domain {
class Intersection;
class Location;
class UsageBreak;
} // namespace hl::domain

namespace hl::presentation {

class Filter : public domain::Object {
public:
    using ObjectSet = std::unordered_set<const domain::Object*>;

    static const boost::uuids::uuid& ClassId();

    explicit Filter(domain::Object* parent);
    Filter(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // The switches; Clone adds copies of the object filters.
    Filter(const Filter& other);

    const char* GetClassName() const override { return "hl::presentation::Filter"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the field ids older versions wrote.
    void ManageState(serialization::Memento& memento) override;
    // Goes stale with every change of the plan; lets destroyed object
    // filters go.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    // Tasks, locations, materials and hauls from the cache; a dependency
    // when both its tasks pass; every other object passes.
    bool IsPresent(const domain::Object& object) const override;
    // The project's default filter: the settings root's, or any while the
    // root has none yet. Fails "settings" outside a settings root.
    bool IsInvisible() const override;
    // An object filter leaving the filter clears its field.
    void RemoveChild(Children::iterator position) override;

    ObjectFilter* taskFilter() const { return m_taskFilter.GetValueRef(); }
    ObjectFilter* locationFilter() const { return m_locationFilter.GetValueRef(); }
    ObjectFilter* materialFilter() const { return m_materialFilter.GetValueRef(); }
    ObjectFilter* haulFilter() const { return m_haulFilter.GetValueRef(); }
    bool excludeEmptyLocations() const { return m_excludeEmptyLocations.GetValueRef(); }
    bool excludeEmptyMaterials() const { return m_excludeEmptyMaterials.GetValueRef(); }
    bool taskDateFilter() const { return m_taskDateFilter.GetValueRef(); }
    bool haulDateFilter() const { return m_haulDateFilter.GetValueRef(); }

    // Recomputes the cache when forced or stale. When it fails the cache
    // stays stale and the error passes.
    void Update(bool force) const;
    // The project's intersections whose two locations pass.
    std::unordered_set<const domain::Intersection*> GetIntersections() const;
    // All usage breaks of the location.
    std::unordered_set<const domain::UsageBreak*> GetUsageBreaks(const domain::Location& location) const;

    // The object filter of tasks, locations, materials or hauls by their
    // class id; any other class id fails "false".
    ObjectFilter* GetFilterForClass(const boost::uuids::uuid& classId) const;
    // Creates the object filter when there is none. The default filter
    // holds none and refuses.
    ObjectFilter* GetOrCreateFilterForClass(const boost::uuids::uuid& classId);
    void SetFilterForClass(const boost::uuids::uuid& classId, ObjectFilter* filter);

    // Each destroys the object filter it replaces and adopts the new one.
    void SetTaskFilter(ObjectFilter* filter);
    void SetLocationFilter(ObjectFilter* filter);
    void SetMaterialFilter(ObjectFilter* filter);
    void SetHaulFilter(ObjectFilter* filter);

private:

    template <class P>
    void ReplaceFilter(P& property, ObjectFilter* const& filter);
    void ApplyTaskFilter(ObjectFilter* const& filter);
    void ApplyLocationFilter(ObjectFilter* const& filter);
    void ApplyMaterialFilter(ObjectFilter* const& filter);
    void ApplyHaulFilter(ObjectFilter* const& filter);
    void Recompute() const;

    serialization::StaticValueProperty<ObjectFilter*, "taskFilter", serialization::DefaultGet,
        serialization::CustomSet<&Filter::ApplyTaskFilter>>
        m_taskFilter {this, nullptr};
    serialization::StaticValueProperty<ObjectFilter*, "locationFilter", serialization::DefaultGet,
        serialization::CustomSet<&Filter::ApplyLocationFilter>>
        m_locationFilter {this, nullptr};
    serialization::StaticValueProperty<ObjectFilter*, "materialFilter", serialization::DefaultGet,
        serialization::CustomSet<&Filter::ApplyMaterialFilter>>
        m_materialFilter {this, nullptr};
    serialization::StaticValueProperty<ObjectFilter*, "haulFilter", serialization::DefaultGet,
        serialization::CustomSet<&Filter::ApplyHaulFilter>>
        m_haulFilter {this, nullptr};
    serialization::StaticValueProperty<bool, "excludeEmptyLocations"> m_excludeEmptyLocations {this, false};
    serialization::StaticValueProperty<bool, "excludeEmptyMaterials"> m_excludeEmptyMaterials {this, false};
    serialization::StaticValueProperty<bool, "taskDateFilter"> m_taskDateFilter {this, false};
    serialization::StaticValueProperty<bool, "haulDateFilter"> m_haulDateFilter {this, false};

    // The cache, never stored: the passing tasks, locations, materials and
    // hauls in one set, so that a question costs one lookup.
    mutable bool m_stale = true;
    mutable bool m_updating = false;
    mutable ObjectPointerSet m_passing;
};

} // namespace hl::presentation
