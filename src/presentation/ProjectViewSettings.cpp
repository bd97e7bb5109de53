/*
 * Implements the identity and cloning of the project explorer's settings; this class adds no state
 * of its own, so everything else is left to ViewSettings.
 */
#include "presentation/ProjectViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& ProjectViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("7758ac6c-11bf-4ebc-b011-eab7d6b1ad53");
    return id;
}

ProjectViewSettings::ProjectViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

ProjectViewSettings::ProjectViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

bool ProjectViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    // The base call makes the ids of the base kinds match too.
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* ProjectViewSettings::Clone() const
{
    return serialization::Create<ProjectViewSettings>(*this);
}

} // namespace hl::presentation
