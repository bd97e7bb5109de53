/*
 * Holds the root of a project's presentation settings: a default filter, the settings of each view
 * and grid, and the print settings, all children that the root also refers to by property.
 * Initialize creates those that are absent, RestoreSubjects guards them against being destroyed,
 * CheckObject verifies them, and Clone makes copies of them. The map settings list the project's
 * locations, and that list is kept complete at creation, in the validate step and whenever a
 * location is created. The seven grids are found by class id through two arrays that must keep the
 * same order.
 */
#include "presentation/Settings.h"

#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/LocationLayout.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <unordered_set>

#include <memory>
#include <type_traits>
#include <utility>

namespace hl::presentation {

const boost::uuids::uuid& Settings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("72c76a44-6b37-537e-ad7e-60f47a0d1b18");
    return id;
}

Settings::Settings(domain::Object* parent)
    : domain::Object(parent)
{
}

Settings::Settings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

// Takes over none of the references to children; Clone fills them in for the copy.
Settings::Settings(const Settings& other)
    : domain::Object(other)
{
}

template <class T, class P, class... Args>
void Settings::CreateMissing(P& property, Args&&... args)
{
    // A reference that is already set is kept, so running Initialize on a root that has its
    // children replaces nothing.
    if (property.GetValueRef() == nullptr) {
        T* child = serialization::Create<T>(this, std::forward<Args>(args)...);
        NotifyChange();
        property.SetValueDirect(child);
    }
}

void Settings::Initialize()
{
    domain::Object::Initialize();
    // The default filter comes first: every view settings object takes it
    // as its active filter when created.
    CreateMissing<Filter>(m_defaultFilter);
    CreateMissing<ProjectViewSettings>(m_projectViewSettings);
    CreateMissing<GanttViewSettings>(m_ganttViewSettings);
    CreateMissing<MassHaulViewSettings>(m_massHaulViewSettings);
    CreateMissing<TimeLocationViewSettings>(m_timeLocationViewSettings);
    CreateMissing<MassCurveViewSettings>(m_massCurveViewSettings);
    CreateMissing<MapViewSettings>(m_mapViewSettings);
    CreateMissing<ResourceGraphViewSettings>(m_resourceGraphViewSettings);
    // The seven grids share one class and differ by the class id of the objects they show, which
    // is passed on to the constructor.
    CreateMissing<ObjectGridViewSettings>(m_taskGridViewSettings, domain::Task::ClassId());
    CreateMissing<ObjectGridViewSettings>(m_materialGridViewSettings, domain::Material::ClassId());
    CreateMissing<ObjectGridViewSettings>(m_resourceGridViewSettings, domain::Resource::ClassId());
    CreateMissing<ObjectGridViewSettings>(m_haulResourceGridViewSettings, domain::HaulResource::ClassId());
    CreateMissing<ObjectGridViewSettings>(m_locationGridViewSettings, domain::Location::ClassId());
    CreateMissing<ObjectGridViewSettings>(m_intersectionGridViewSettings, domain::Intersection::ClassId());
    CreateMissing<ObjectGridViewSettings>(m_usageBreakGridViewSettings, domain::UsageBreak::ClassId());
    CreateMissing<PrintSettings>(m_printSettings);
    CreateMissing<ChartViewSettings>(m_chartViewSettings);
    // A root made for a project that has locations already lists them.
    AddMissingLocations();
}

void Settings::AddMissingLocations()
{
    MapViewSettings* map = mapViewSettings();
    const domain::Project* project = FindProject(this);
    if (map == nullptr || project == nullptr) {
        return;
    }
    const auto& order = map->graphicsObjects();
    // A snapshot of the list, so adding to the map in the loop does not disturb the lookups.
    const std::unordered_set<const domain::Object*> listed(order.begin(), order.end());
    for (domain::Location* location : project->GetLocations(true)) {
        if (!listed.contains(location)) {
            map->AddGraphicsObject(*location);
        }
    }
}

void Settings::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    // These three are restored under names that differ from those of their members. The strings
    // are part of the stored form, so changing one would keep such a state from being read.
    if (memento.GetOperation() == serialization::Memento::RESTORE) {
        m_materialGridViewSettings.Restore(memento, "materialTypeGridViewSettings");
        m_haulResourceGridViewSettings.Restore(memento, "haulResourceTypeGridViewSettings");
        m_resourceGraphViewSettings.Restore(memento, "resourceViewSettings");
    } else if (memento.GetOperation() == serialization::Memento::VALIDATE) {
        // CheckObject demands that the map lists exactly the project's locations, so a state that
        // lacks some is completed here.
        AddMissingLocations();
    }
}

void Settings::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    GetStateManager().GetObjectManager().GetCreatedSignal().Connect(*this, [this](serialization::StateObject* created) {
        // The signal reports objects of every class, so the kind is checked before the cast. The
        // map settings are looked up at each call rather than captured, and may be null.
        if (created == nullptr || !created->IsKindOf(domain::Location::ClassId()) || mapViewSettings() == nullptr) {
            return;
        }
        auto& location = static_cast<domain::Location&>(*created);
        // Added first, as MoveUnder then places an entry that is already in the list.
        mapViewSettings()->AddGraphicsObject(location);
        mapViewSettings()->MoveUnder(location, false, false);
    });
    // Every child the root refers to lives as long as the root: a destroyed
    // one would leave its reference dangling.
    const serialization::StateObject* guarded[] = {defaultFilter(), projectViewSettings(), ganttViewSettings(),
        massHaulViewSettings(), timeLocationViewSettings(), massCurveViewSettings(), resourceGraphViewSettings(),
        mapViewSettings(), chartViewSettings(), taskGridViewSettings(), materialGridViewSettings(),
        resourceGridViewSettings(), haulResourceGridViewSettings(), locationGridViewSettings(),
        intersectionGridViewSettings(), usageBreakGridViewSettings(), printSettings()};
    for (const serialization::StateObject* child : guarded) {
        // A reference that is not set has nothing to guard.
        if (child != nullptr) {
            WhenDestroyedThrow(*child);
        }
    }
}

void Settings::CheckObject() const
{
    domain::Object::CheckObject();
    // Both sides are gathered as sets, so neither the order of the map's list nor a repeated entry
    // matters.
    std::unordered_set<const domain::Object*> projectLocations;
    for (const domain::Location* location : GetProject().GetLocations(true)) {
        projectLocations.insert(location);
    }
    std::unordered_set<const domain::Object*> mapViewLocations;
    if (mapViewSettings() != nullptr) {
        for (const domain::Object* entry : mapViewSettings()->graphicsObjects()) {
            // The map's list may hold other objects too, and only its locations are compared.
            if (entry != nullptr && entry->IsKindOf(domain::Location::ClassId())) {
                mapViewLocations.insert(entry);
            }
        }
    }
    // Without map settings the second set is empty, and this holds only for a project without
    // locations.
    HL_ASSERT(projectLocations == mapViewLocations);
    // The id 0 belongs to the default filter; Clone takes care that a copied one gets no running
    // id either.
    HL_ASSERT(defaultFilter()->id() == 0);
    for (const auto& classId : GetObjectGridClassIds()) {
        HL_ASSERT(GetObjectGridViewSettings(classId));
    }
    HL_ASSERT(printSettings());
}

ObjectGridViewSettings* Settings::GetObjectGridViewSettings(const boost::uuids::uuid& classId)
{
    // as_const selects the const overload; without it this method would call itself without end.
    // Casting the const away is sound because this object is not const here.
    return const_cast<ObjectGridViewSettings*>(std::as_const(*this).GetObjectGridViewSettings(classId));
}

const ObjectGridViewSettings* Settings::GetObjectGridViewSettings(const boost::uuids::uuid& classId) const
{
    // In the order of GetObjectGridClassIds, since the index found there is used here: the
    // location's id is at index 4, and so is the location grid. A new grid must go to the same
    // place in both lists.
    const ObjectGridViewSettings* grids[] = {taskGridViewSettings(), materialGridViewSettings(),
        resourceGridViewSettings(), haulResourceGridViewSettings(), locationGridViewSettings(),
        intersectionGridViewSettings(), usageBreakGridViewSettings()};
    const auto& classIds = GetObjectGridClassIds();
    for (std::size_t i = 0; i < classIds.size(); ++i) {
        // The ids must be equal, so the id of a derived class finds no grid and runs into the
        // assertion.
        if (classIds[i] == classId) {
            return grids[i];
        }
    }
    HL_ASSERT(false);
    return nullptr;
}

const std::vector<boost::uuids::uuid>& Settings::GetObjectGridClassIds()
{
    // Built on the first call and shared by all later ones, so the reference that is returned
    // stays valid.
    static const std::vector<boost::uuids::uuid> classIds {domain::Task::ClassId(), domain::Material::ClassId(),
        domain::Resource::ClassId(), domain::HaulResource::ClassId(), domain::Location::ClassId(),
        domain::Intersection::ClassId(), domain::UsageBreak::ClassId()};
    return classIds;
}

// Lists the filters among the direct children in child order. The default filter is one of them,
// being a child like the others.
std::vector<Filter*> Settings::GetFilters() const
{
    std::vector<Filter*> filters;
    for (domain::Object* child : children()) {
        if (child->IsKindOf(Filter::ClassId())) {
            filters.push_back(static_cast<Filter*>(child));
        }
    }
    return filters;
}

std::vector<LocationLayout*> Settings::GetLocationLayouts() const
{
    std::vector<LocationLayout*> layouts;
    for (domain::Object* child : children()) {
        // The kind check is what makes the static_cast below valid.
        if (child->IsKindOf(LocationLayout::ClassId())) {
            layouts.push_back(static_cast<LocationLayout*>(child));
        }
    }
    return layouts;
}

bool Settings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* Settings::Clone() const
{
    // The copy's children are clones of these, not new defaults: they are
    // in place before the copy is announced.
    auto copy = std::make_unique<Settings>(*this);
    // Not handled by adopt, because the reference has to be set between making the filter and
    // announcing it.
    if (const Filter* source = defaultFilter()) {
        // Made the copy's default filter before it is announced, so that it
        // takes no running id.
        auto filter = std::make_unique<Filter>(*source);
        filter->SetParent(copy.get());
        copy->m_defaultFilter.SetValueDirect(filter.get());
        serialization::detail::Announce(*filter);
        // Until here the unique_ptr would free the filter if announcing it threw. From now on it
        // belongs to the copy, its parent.
        filter.release();
    }
    // Clones one child, puts it under the copy and points the copy's property at it. Clone returns
    // a plain object, so the pointer is cast to the type the property holds. A null source leaves
    // the copy's reference null.
    const auto adopt = [&copy](const domain::Object* source, auto& property) {
        if (source != nullptr) {
            domain::Object* clone = source->Clone();
            clone->SetParent(copy.get());
            using Pointer = std::remove_cvref_t<decltype(property.GetValueRef())>;
            property.SetValueDirect(static_cast<Pointer>(clone));
        }
    };
    adopt(projectViewSettings(), copy->m_projectViewSettings);
    adopt(ganttViewSettings(), copy->m_ganttViewSettings);
    adopt(massHaulViewSettings(), copy->m_massHaulViewSettings);
    adopt(timeLocationViewSettings(), copy->m_timeLocationViewSettings);
    adopt(massCurveViewSettings(), copy->m_massCurveViewSettings);
    adopt(resourceGraphViewSettings(), copy->m_resourceGraphViewSettings);
    adopt(mapViewSettings(), copy->m_mapViewSettings);
    adopt(chartViewSettings(), copy->m_chartViewSettings);
    adopt(taskGridViewSettings(), copy->m_taskGridViewSettings);
    adopt(materialGridViewSettings(), copy->m_materialGridViewSettings);
    adopt(resourceGridViewSettings(), copy->m_resourceGridViewSettings);
    adopt(haulResourceGridViewSettings(), copy->m_haulResourceGridViewSettings);
    adopt(locationGridViewSettings(), copy->m_locationGridViewSettings);
    adopt(intersectionGridViewSettings(), copy->m_intersectionGridViewSettings);
    adopt(usageBreakGridViewSettings(), copy->m_usageBreakGridViewSettings);
    adopt(printSettings(), copy->m_printSettings);
    // The copied view settings still look through the filters of this root.
    if (Filter* ownDefault = copy->defaultFilter()) {
        // Left alone, the copied views would refer to filters that another root owns. The default
        // filter is the only one cloned above, so it stands in for the others as well.
        for (domain::Object* child : copy->children()) {
            if (child->IsKindOf(ViewSettings::ClassId())) {
                static_cast<ViewSettings*>(child)->ReplaceFiltersOf(*this, *ownDefault);
            }
        }
    }
    // Comes last, when all children and references are in place. The copy is released only
    // afterwards, so an exception before that still frees it.
    serialization::detail::Announce(*copy);
    return copy.release();
}

// Looks only at the project's direct children and takes the first that fits; null when the project
// has no settings yet.
Settings* FindSettings(const domain::Project& project)
{
    for (domain::Object* child : project.children()) {
        if (child->IsKindOf(Settings::ClassId())) {
            return static_cast<Settings*>(child);
        }
    }
    return nullptr;
}

} // namespace hl::presentation
