// The links of a task to its material, resources and trucks, and the
// hauls that arrive at it.

#include "domain/DeferredReadValuePropertyImpl.h"
#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

namespace hl::domain {

// Changes a task's links and carries the effects along: a new material can drop or add resources,
// and new units can change an automatic duration and request a timing update. Outgoing hauls are
// looked up among the task's children, while incoming ones are kept as plain pointers that must be
// dropped when the haul is destroyed. Setters that write a property directly announce the change
// first.
template class DeferredReadValueProperty<Task::Hauls, "incomingHauls">;

Task::Hauls Task::GetOutgoingHauls() const
{
    Hauls hauls;
    for (Object* child : children()) {
        if (child->IsKindOf(Haul::ClassId())) {
            hauls.push_back(static_cast<Haul*>(child));
        }
    }
    return hauls;
}

void Task::AddIncomingHaul(Haul& haul)
{
    NotifyChange();
    // A connection besides those RestoreSubjects made.
    m_connectedSubjects.reset();
    m_incomingHauls.GetValueForChange().push_back(&haul);
    // The other hauls stay connected as they are.
    haul.GetDestroyedSignal().Disconnect(*this);
    // Any earlier connection to this haul has just been dropped, so its destruction runs one
    // handler.
    ConnectIncomingHaul(haul);
}

void Task::ConnectIncomingHaul(Haul& haul)
{
    // Erases every entry of this haul, so no dangling pointer stays in the list.
    haul.GetDestroyedSignal().Connect(*this, [this, &haul] {
        NotifyChange();
        std::erase(m_incomingHauls.GetValueForChange(), &haul);
    });
}

void Task::SetMaterial(Material* const& newMaterial)
{
    // Null stands for the project's null material, so the code below can use the target unchecked.
    Material* target = newMaterial != nullptr ? newMaterial : GetProject().nullMaterial();
    Material* old = m_material.GetValueRef();
    if (target == old) {
        return;
    }
    NotifyChange();
    // The number of the material's most recent task is handed back.
    if (old != nullptr && old->lastTaskId() > 0 && old->lastTaskId() == materialBasedId()) {
        // With a counter of 7, a task numbered 7 sets it back to 6; a task numbered 5 leaves it at
        // 7, and its number stays a gap.
        old->GetProperty("lastTaskId")->SetValue(std::any(old->lastTaskId() - 1));
    }
    m_material.SetValueDirect(target);
    // Resources that cannot work the new material leave the task; a task left
    // without any gets one unit of the first resource of the project that can.
    const ResourceUnits current = resourceUnits();
    // Walks a copy, because removing a resource replaces the task's units during the loop.
    for (const auto& entry : current) {
        if (entry.first->GetProductionRate(*target) == 0.0) {
            SetResourceUnits(*entry.first, 0.0);
        }
    }
    for (const Resource* resource : GetProject().GetResources()) {
        if (resource->GetProductionRate(*target) > 0.0 && GetResourceProductionRate(target) == 0.0) {
            SetResourceUnits(*resource, 1.0);
        }
    }
    RestoreSubjects();
    UpdateAutoDuration();
    // Comes after the new material is stored, since the number is drawn from that material's
    // counter.
    AssignMaterialBasedId();
}

void Task::AssignMaterialBasedId()
{
    NotifyChange();
    Material* current = m_material.GetValueRef();
    // A task without a parent gets 0 and uses up no number of the material.
    if (GetTaskParent() == nullptr || current == nullptr) {
        m_materialBasedId.SetValueDirect(0);
        return;
    }
    const int next = current->lastTaskId() + 1;
    current->GetProperty("lastTaskId")->SetValue(std::any(next));
    m_materialBasedId.SetValueDirect(current->lastTaskId());
}

std::optional<double> Task::GetResourceUnits(const Resource& resource) const
{
    return FindResourceUnits(resourceUnits(), resource);
}

ResourceUnits Task::GetAllResourceUnits(bool expand) const
{
    return ExpandResourceUnits(resourceUnits(), expand);
}

void Task::SetResourceUnits(const Resource& resource, double units)
{
    m_resourceUnits.SetValueImpl(WithResourceUnits(resourceUnits(), resource, units));
}

bool Task::HasResource(const Resource& resource, bool expand) const
{
    return ContainsResource(resourceUnits(), resource, expand);
}

HaulResources Task::GetHaulResources(bool expand) const
{
    return CollectHaulResources(haulResources(), resourceUnits(), expand);
}

void Task::AddHaulResource(const HaulResource& haulResource)
{
    if (haulResources().count(&haulResource) != 0) {
        return;
    }
    HaulResources changed = haulResources();
    changed.insert(&haulResource);
    m_haulResources.SetValueImpl(changed);
}

void Task::RemoveHaulResource(const HaulResource& haulResource)
{
    HaulResources changed = haulResources();
    // Removing a truck that is not in the set writes nothing.
    if (changed.erase(&haulResource) != 0) {
        m_haulResources.SetValueImpl(changed);
    }
}

bool Task::HasHaulResource(const HaulResource& haulResource, bool expand) const
{
    return ContainsHaulResource(haulResources(), resourceUnits(), haulResource, expand);
}

void Task::SetResourceUnitsImpl(const ResourceUnits& units)
{
    for (const auto& entry : units) {
        // One bad entry refuses the whole map, before anything is announced or stored. The negated
        // test also catches NaN, for which every ordered comparison is false.
        if (utils::IsLessOrEqual(entry.second, 0.0) || !(entry.second > 0)) {
            HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
        }
    }
    NotifyChange();
    m_resourceUnits.SetValueDirect(units);
    // The units must be stored by now, as the duration is made from the resources.
    if (IsAutomaticDuration()) {
        m_duration.SetValueImpl(MakeDurationFromResources());
    }
    RequestTimingUpdate();
}

void Task::SetHaulResources(const HaulResources& trucks)
{
    NotifyChange();
    m_haulResources.SetValueDirect(trucks);
}

} // namespace hl::domain
