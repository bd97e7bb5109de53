/*
 * Keeps the set of resources that the graph draws free of destroyed objects. Both ways of changing
 * the set end in RestoreSubjects, which listens for the end of each resource in it, and the
 * handler there comes back to RemoveResource.
 */
#include "presentation/ResourceGraphViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& ResourceGraphViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("b8f4ddae-4fba-4905-ba67-78cd6a8d982a");
    return id;
}

ResourceGraphViewSettings::ResourceGraphViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

ResourceGraphViewSettings::ResourceGraphViewSettings(
    serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

ResourceGraphViewSettings::ResourceGraphViewSettings(const ResourceGraphViewSettings& other)
    : ViewSettings(other)
{
    m_resources.SetValueDirect(other.resources());
    m_showLegend.SetValueDirect(other.showLegend());
    m_showViolations.SetValueDirect(other.showViolations());
    m_axis.CopyFrom(other.m_axis);
}

bool ResourceGraphViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    // True for this class's own id and for whatever the base class answers to.
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* ResourceGraphViewSettings::Clone() const
{
    return serialization::Create<ResourceGraphViewSettings>(*this);
}

void ResourceGraphViewSettings::AddResource(const domain::Object* resource)
{
    NotifyChange();
    // The set is copied, changed and written back whole, since resources() gives only a const
    // view. Adding a resource twice leaves one entry.
    Resources changed = resources();
    changed.insert(resource);
    m_resources.SetValueDirect(std::move(changed));
    RestoreSubjects();
}

void ResourceGraphViewSettings::RemoveResource(const domain::Object* resource)
{
    NotifyChange();
    Resources changed = resources();
    changed.erase(resource);
    m_resources.SetValueDirect(std::move(changed));
    RestoreSubjects();
}

void ResourceGraphViewSettings::RestoreSubjects()
{
    ViewSettings::RestoreSubjects();
    for (const domain::Object* resource : resources()) {
        if (resource != nullptr) {
            // The handler uses the captured pointer only as the key to erase and never looks into
            // the dying resource.
            resource->GetDestroyedSignal().Connect(*this, [this, resource] { RemoveResource(resource); });
        }
    }
    // The axis has a calendar of its own to watch, apart from the resources.
    m_axis.Follow(*this);
}

} // namespace hl::presentation
