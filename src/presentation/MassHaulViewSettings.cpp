/*
 * Builds, copies and identifies the settings object of the mass-haul view, leaving shared settings
 * and unrecognised class ids to ViewSettings.
 */
#include "presentation/MassHaulViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& MassHaulViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("53a31a94-51e0-4b37-b516-1d9843cb7c0f");
    return id;
}

MassHaulViewSettings::MassHaulViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

MassHaulViewSettings::MassHaulViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

MassHaulViewSettings::MassHaulViewSettings(const MassHaulViewSettings& other)
    : ViewSettings(other)
{
    // The members already hold their in-class defaults here, so both values must be taken over
    // explicitly; a property left out would fall back to its default in every clone.
    m_showTaskLabels.SetValueDirect(other.showTaskLabels());
    m_displayMode.SetValueDirect(other.displayMode());
}

bool MassHaulViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* MassHaulViewSettings::Clone() const
{
    return serialization::Create<MassHaulViewSettings>(*this);
}

} // namespace hl::presentation
