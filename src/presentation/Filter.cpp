/*
 * Decides which tasks, hauls, locations and materials of a project pass, from four optional object
 * filters, two date switches and two switches that drop empty locations and materials. Queries
 * such as IsPresent first call Update, which runs Recompute when the cached set of passing objects
 * is stale; signals connected in RestoreSubjects mark it stale again. An object filter is both the
 * value of a property and a child of this filter, and ReplaceFilter, RemoveChild and the destroyed
 * handlers keep the two in step. The default filter must hold no object filters.
 */
#include "presentation/Filter.h"

#include "date/Date.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/TransactionManager.h"
#include "utils/Exception.h"

#include <boost/uuid/uuid.hpp>

#include <unordered_map>

namespace hl::presentation {

namespace {

// Whether [start, finish] runs during the status period; always when the
// period has no valid start.
bool RunsDuring(const date::Date& start, const date::Date& finish, const std::pair<date::Date, date::Date>& period)
{
    // Only the start is checked for validity; the end of the period goes to Overlaps as it is.
    return !period.first.IsValid() || date::Overlaps(start, finish, period.first, period.second);
}

} // namespace

const boost::uuids::uuid& Filter::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("ba2eae67-77f6-5fa8-bba5-a982a3d7f852");
    return id;
}

Filter::Filter(domain::Object* parent)
    : domain::Object(parent)
{
}

Filter::Filter(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

Filter::Filter(const Filter& other)
    : domain::Object(other)
{
    // Only the switches are copied. The object filters belong to the source as its children, so
    // they cannot be shared; Clone gives the copy its own.
    m_excludeEmptyLocations.SetValueDirect(other.excludeEmptyLocations());
    m_excludeEmptyMaterials.SetValueDirect(other.excludeEmptyMaterials());
    m_taskDateFilter.SetValueDirect(other.taskDateFilter());
    m_haulDateFilter.SetValueDirect(other.haulDateFilter());
}

bool Filter::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* Filter::Clone() const
{
    auto* copy = serialization::Create<Filter>(*this);
    // Clones one object filter, makes the copy its parent and stores it in the matching property;
    // a null source leaves the property as it is. SetValueDirect avoids ReplaceFilter, whose
    // IsInvisible check needs a Settings parent.
    const auto cloneInto = [copy](const ObjectFilter* source, auto& property) {
        if (source != nullptr) {
            auto* clone = static_cast<ObjectFilter*>(source->Clone());
            clone->SetParent(copy);
            property.SetValueDirect(clone);
        }
    };
    cloneInto(taskFilter(), copy->m_taskFilter);
    cloneInto(locationFilter(), copy->m_locationFilter);
    cloneInto(materialFilter(), copy->m_materialFilter);
    cloneInto(haulFilter(), copy->m_haulFilter);
    // Must follow the four calls above: it connects to the destroyed signals of the object filters
    // held at this moment.
    copy->RestoreSubjects();
    return copy;
}

// True for the default filter of the owning settings, and for every filter while the settings have
// no default. The parent must be a Settings object, so code that calls this, such as ReplaceFilter
// with a non-null filter or CheckObject, needs the filter to be attached already.
bool Filter::IsInvisible() const
{
    const domain::Object* owner = parent();
    const auto* settings
        = owner != nullptr && owner->IsKindOf(Settings::ClassId()) ? static_cast<const Settings*>(owner) : nullptr;
    HL_ASSERT(settings);
    return settings->defaultFilter() == nullptr || settings->defaultFilter() == this;
}

void Filter::RemoveChild(Children::iterator position)
{
    const domain::Object* child = *position;
    // The properties are cleared before the base class removes the child, so none keeps pointing
    // at an object that is no longer a child. The four tests are independent, not a chain: a
    // filter held by two properties is cleared from both. A child held by none of them is simply
    // removed.
    if (taskFilter() == child) {
        NotifyChange();
        m_taskFilter.SetValueDirect(nullptr);
    }
    if (locationFilter() == child) {
        NotifyChange();
        m_locationFilter.SetValueDirect(nullptr);
    }
    if (materialFilter() == child) {
        NotifyChange();
        m_materialFilter.SetValueDirect(nullptr);
    }
    if (haulFilter() == child) {
        NotifyChange();
        m_haulFilter.SetValueDirect(nullptr);
    }
    domain::Object::RemoveChild(position);
}

// Ids are compared exactly, so the id of a derived class is not accepted. A null result for one of
// the four classes means that no object filter restricts it.
ObjectFilter* Filter::GetFilterForClass(const boost::uuids::uuid& classId) const
{
    if (classId == domain::Task::ClassId()) {
        return taskFilter();
    }
    if (classId == domain::Location::ClassId()) {
        return locationFilter();
    }
    if (classId == domain::Material::ClassId()) {
        return materialFilter();
    }
    if (classId == domain::Haul::ClassId()) {
        return haulFilter();
    }
    HL_ASSERT(false);
    return nullptr;
}

ObjectFilter* Filter::GetOrCreateFilterForClass(const boost::uuids::uuid& classId)
{
    if (ObjectFilter* existing = GetFilterForClass(classId)) {
        return existing;
    }
    if (IsInvisible()) {
        // Picks in the default filter would hide everything else from
        // every view that shows all objects.
        HL_THROW_MESSAGE("the default filter holds no object filters");
    }
    // Created with this filter as its parent, so ReplaceFilter has no need to move it.
    auto* created = serialization::Create<ObjectFilter>(this);
    SetFilterForClass(classId, created);
    return created;
}

void Filter::SetFilterForClass(const boost::uuids::uuid& classId, ObjectFilter* filter)
{
    if (classId == domain::Task::ClassId()) {
        SetTaskFilter(filter);
    } else if (classId == domain::Location::ClassId()) {
        SetLocationFilter(filter);
    } else if (classId == domain::Material::ClassId()) {
        SetMaterialFilter(filter);
    } else if (classId == domain::Haul::ClassId()) {
        SetHaulFilter(filter);
    } else {
        HL_ASSERT(false);
    }
}

void Filter::SetTaskFilter(ObjectFilter* filter)
{
    m_taskFilter.SetValueImpl(filter);
}

void Filter::SetLocationFilter(ObjectFilter* filter)
{
    m_locationFilter.SetValueImpl(filter);
}

void Filter::SetMaterialFilter(ObjectFilter* filter)
{
    m_materialFilter.SetValueImpl(filter);
}

void Filter::SetHaulFilter(ObjectFilter* filter)
{
    m_haulFilter.SetValueImpl(filter);
}

template <class P>
void Filter::ReplaceFilter(P& property, ObjectFilter* const& filter)
{
    // Checked before anything changes, so a refused filter leaves the property and the previous
    // filter untouched. Null is accepted even by the default filter, which lets it be cleared.
    if (filter != nullptr && IsInvisible()) {
        HL_THROW_MESSAGE("the default filter holds no object filters");
    }
    // The new filter is stored before the old one is destroyed: RemoveChild and the destroyed
    // handlers compare the dying filter with the current property values, and would otherwise take
    // it for the held one. Setting the same filter again must not destroy it, hence the second
    // test. Passing null destroys the old filter and leaves the property empty.
    ObjectFilter* previous = property.GetValueRef();
    property.SetValueDirect(filter);
    if (previous != nullptr && previous != filter) {
        previous->Destroy();
    }
    if (filter != nullptr && filter->parent() != this) {
        filter->SetParent(this);
    }
}

void Filter::ApplyTaskFilter(ObjectFilter* const& filter)
{
    ReplaceFilter(m_taskFilter, filter);
}

void Filter::ApplyLocationFilter(ObjectFilter* const& filter)
{
    ReplaceFilter(m_locationFilter, filter);
}

void Filter::ApplyMaterialFilter(ObjectFilter* const& filter)
{
    ReplaceFilter(m_materialFilter, filter);
}

void Filter::ApplyHaulFilter(ObjectFilter* const& filter)
{
    ReplaceFilter(m_haulFilter, filter);
}

void Filter::Update(bool force) const
{
    if (!force && !m_stale) {
        return;
    }
    // A rule that asks this filter itself (IS_IN it) would recompute for ever.
    if (m_updating) {
        HL_THROW_MESSAGE("a rule of the filter asks the filter itself");
    }
    // Stale until a complete pass: a failing object filter leaves no half
    // filled cache behind.
    m_stale = true;
    // Because the cache is marked stale first, even in a forced pass over a fresh cache, a nested
    // IsPresent on this filter reaches the check above instead of reading old results.
    m_updating = true;
    try {
        Recompute();
    } catch (...) {
        // Without this reset every later recomputation would be refused as a self-reference. The
        // cache stays stale, so the next query tries again.
        m_updating = false;
        throw;
    }
    m_updating = false;
    m_stale = false;
}

namespace {

// An object filter's verdicts within one pass: tasks share few locations
// and materials, so each of those is asked once.
class Verdicts {
public:
    explicit Verdicts(const ObjectFilter* filter)
        : m_filter(filter)
    {
    }

    // True without an object filter; a missing object fails one.
    bool Passes(const domain::Object* object)
    {
        if (m_filter == nullptr) {
            return true;
        }
        if (object == nullptr) {
            return false;
        }
        // The false is only a placeholder, overwritten on the first request: ten tasks at one
        // location lead to one IsPresent call and nine lookups. If that call throws, the
        // placeholder stays behind, but the exception also ends the pass and with it this object.
        const auto [entry, added] = m_known.try_emplace(object, false);
        if (added) {
            entry->second = m_filter->IsPresent(*object);
        }
        return entry->second;
    }

private:
    const ObjectFilter* m_filter;
    std::unordered_map<const domain::Object*, bool> m_known;
};

} // namespace

void Filter::Recompute() const
{
    const domain::Project& project = GetProject();
    const ObjectFilter* tasksFilter = taskFilter();
    const ObjectFilter* haulsFilter = haulFilter();
    Verdicts locationVerdicts(locationFilter());
    Verdicts materialVerdicts(materialFilter());
    const bool byMaterial = materialFilter() != nullptr;

    const std::vector<domain::Location*> allLocations = project.GetLocations(true);
    std::vector<const domain::Object*> locations;
    locations.reserve(allLocations.size());
    for (const domain::Location* location : allLocations) {
        if (locationVerdicts.Passes(location)) {
            locations.push_back(location);
        }
    }

    const auto period = domain::GetStatusPeriod(project);
    const std::vector<domain::Task*> allTasks = project.GetTasks(true);
    ObjectPointerSet passing;
    // Kept while the plan stays as it is: room for the tasks and locations,
    // which pass mostly; the few materials and the hauls grow it if need be.
    passing.Reserve(allTasks.size() + allLocations.size());
    std::vector<const domain::Task*> ordered;
    ordered.reserve(allTasks.size());
    for (const domain::Task* task : allTasks) {
        // The date test needs no object filter and comes first, so tasks outside the period never
        // cost a rule evaluation.
        if (taskDateFilter() && !RunsDuring(task->startTime(), task->finishTime(), period)) {
            continue;
        }
        if (tasksFilter != nullptr && !tasksFilter->IsPresent(*task)) {
            continue;
        }
        // With a location filter set, a task without a location fails; without one it passes. The
        // byMaterial test does not change the outcome, since Passes is true without a filter; it
        // only saves the GetMaterial call for each task.
        if (!locationVerdicts.Passes(task->location()) || (byMaterial && !materialVerdicts.Passes(task->GetMaterial()))) {
            continue;
        }
        passing.Insert(task);
        ordered.push_back(task);
    }

    std::vector<const domain::Object*> materials;
    for (const domain::Material* material : project.GetMaterials()) {
        // Materials already asked about for a task are answered from the stored verdicts.
        if (materialVerdicts.Passes(material)) {
            materials.push_back(material);
        }
    }

    // The tasks alone are in the set yet: a haul's destination is asked
    // among them.
    std::vector<const domain::Object*> hauls;
    for (const domain::Task* task : ordered) {
        // The task's outgoing hauls are its children that are hauls.
        for (const domain::Object* child : task->children()) {
            if (!child->IsKindOf(domain::Haul::ClassId())) {
                continue;
            }
            const auto* haul = static_cast<const domain::Haul*>(child);
            // A haul needs both ends: its source task passes because only passing tasks are
            // walked, and its destination is looked up here. If A hauls to B and the date switch
            // dropped B, the haul is dropped as well, whatever the haul filter says.
            if (!passing.Contains(haul->destination())) {
                continue;
            }
            if (haulDateFilter() && !RunsDuring(haul->startTime(), haul->finishTime(), period)) {
                continue;
            }
            if (haulsFilter != nullptr && !haulsFilter->IsPresent(*haul)) {
                continue;
            }
            hauls.push_back(haul);
        }
    }

    // Only the tasks' own references count: a location whose tasks all lie
    // on its sub-locations is empty.
    if (excludeEmptyMaterials() || excludeEmptyLocations()) {
        ObjectSet usedMaterials;
        ObjectSet usedLocations;
        // Use is counted over the passing tasks, not over all tasks of the project. With locations
        // L1 and L2 and passing tasks only on L1, L2 is removed even if filtered-out tasks lie on
        // it. A null material or location in these sets matches nothing in the lists.
        for (const domain::Task* task : ordered) {
            usedMaterials.insert(task->GetMaterial());
            usedLocations.insert(task->location());
        }
        if (excludeEmptyMaterials()) {
            std::erase_if(materials, [&](const domain::Object* material) { return !usedMaterials.contains(material); });
        }
        if (excludeEmptyLocations()) {
            std::erase_if(locations, [&](const domain::Object* location) { return !usedLocations.contains(location); });
        }
    }

    for (const std::vector<const domain::Object*>* objects : {&hauls, &locations, &materials}) {
        for (const domain::Object* object : *objects) {
            passing.Insert(object);
        }
    }
    // The cached set is replaced only here, at the end. If a rule throws earlier, the old set
    // remains but is not read, because Update leaves it marked stale.
    m_passing = std::move(passing);
}

// For tasks, hauls, locations and materials the cached set is the whole answer. A dependency is
// not in the set and is derived from its ends: it passes only if both exist and both pass. Objects
// of other classes are not restricted and pass.
bool Filter::IsPresent(const domain::Object& object) const
{
    Update(false);
    if (m_passing.Contains(&object)) {
        return true;
    }
    if (object.IsKindOf(domain::Task::ClassId()) || object.IsKindOf(domain::Haul::ClassId())
        || object.IsKindOf(domain::Location::ClassId()) || object.IsKindOf(domain::Material::ClassId())) {
        return false;
    }
    if (object.IsKindOf(domain::Dependency::ClassId())) {
        const auto& dependency = static_cast<const domain::Dependency&>(object);
        return dependency.GetPredecessor() != nullptr && dependency.successor() != nullptr
            && m_passing.Contains(dependency.GetPredecessor()) && m_passing.Contains(dependency.successor());
    }
    return true;
}

// An intersection needs both of its locations to pass, so it also disappears when one of them is
// dropped as empty.
std::unordered_set<const domain::Intersection*> Filter::GetIntersections() const
{
    Update(false);
    std::unordered_set<const domain::Intersection*> result;
    for (const domain::Intersection* intersection : GetProject().GetIntersections()) {
        // Only locations pass as locations: the set holds nothing else of theirs.
        if (m_passing.Contains(intersection->locationFrom()) && m_passing.Contains(intersection->locationTo())) {
            result.insert(intersection);
        }
    }
    return result;
}

// The breaks are returned unfiltered, whether or not the location itself passes; a caller to whom
// that matters must ask IsPresent.
std::unordered_set<const domain::UsageBreak*> Filter::GetUsageBreaks(const domain::Location& location) const
{
    Update(false);
    const std::vector<domain::UsageBreak*> breaks = location.GetUsageBreaks();
    return {breaks.begin(), breaks.end()};
}

void Filter::CheckObject() const
{
    domain::Object::CheckObject();
    HL_ASSERT(!taskFilter() || taskFilter()->parent() == this);
    HL_ASSERT(!locationFilter() || locationFilter()->parent() == this);
    HL_ASSERT(!materialFilter() || materialFilter()->parent() == this);
    HL_ASSERT(!haulFilter() || haulFilter()->parent() == this);
    // Mirrors the refusal in ReplaceFilter, and also catches object filters that came in through
    // SetValueDirect or a restored state.
    if (IsInvisible()) {
        HL_ASSERT(!taskFilter());
        HL_ASSERT(!locationFilter());
        HL_ASSERT(!materialFilter());
        HL_ASSERT(!haulFilter());
    }
}

void Filter::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    if (memento.GetOperation() == serialization::Memento::RESTORE) {
        // These two properties are also read under the names given here, after the base class has
        // restored the state.
        m_materialFilter.Restore(memento, "materialTypeFilter");
        m_excludeEmptyMaterials.Restore(memento, "excludeEmptyMaterialTypes");
    } else if (memento.GetOperation() == serialization::Memento::VALIDATE) {
        boost::uuids::uuid former {};
        // This key holds an object id, not a pointer, so the object is looked up and its class
        // checked before the cast. If the key is present but names no ObjectFilter, the material
        // filter is set to null; if the key is absent, it is left alone.
        if (memento.Get("quantityTypeFilter", former)) {
            serialization::StateObject* object = GetStateManager().GetObjectManager().GetObject(former);
            auto* found = object != nullptr && object->IsKindOf(ObjectFilter::ClassId())
                ? static_cast<ObjectFilter*>(object)
                : nullptr;
            SetMaterialFilter(found);
        }
    }
}

void Filter::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    serialization::StateManager& manager = GetStateManager();
    manager.GetHistoryManager().GetChangedSignal().Connect(*this, [this](const serialization::DiffStats& stats) {
        if (!stats.IsEmpty()) {
            m_stale = true;
        }
    });
    // A rolled back transaction reports no change set, yet the objects it
    // created are gone: go stale whenever the outermost transaction ends.
    manager.GetTransactionManager().GetChangedSignal().Connect(
        *this, [this](const serialization::DiffStats&) { m_stale = true; });
    // Null properties are skipped, and a filter held by several properties is connected only once,
    // since its handler checks all four.
    std::unordered_set<ObjectFilter*> held;
    for (ObjectFilter* filter : {taskFilter(), locationFilter(), materialFilter(), haulFilter()}) {
        if (filter == nullptr || !held.insert(filter).second) {
            continue;
        }
        filter->GetDestroyedSignal().Connect(*this, [this, filter] {
            // When the whole filter is being destroyed its properties need no clearing. Otherwise
            // they are compared at the time of the signal, not of the connection: a filter that
            // has been replaced in the meantime matches nothing, and its successor stays in place.
            if (IsDestroying()) {
                return;
            }
            if (taskFilter() == filter) {
                SetTaskFilter(nullptr);
            }
            if (locationFilter() == filter) {
                SetLocationFilter(nullptr);
            }
            if (materialFilter() == filter) {
                SetMaterialFilter(nullptr);
            }
            if (haulFilter() == filter) {
                SetHaulFilter(nullptr);
            }
        });
    }
}

} // namespace hl::presentation
