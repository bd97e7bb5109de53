#include "presentation/TimeLocationViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& TimeLocationViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("f244b883-fa77-4c96-8194-6d9b8e66db48");
    return id;
}

TimeLocationViewSettings::TimeLocationViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

TimeLocationViewSettings::TimeLocationViewSettings(
    serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

TimeLocationViewSettings::TimeLocationViewSettings(const TimeLocationViewSettings& other)
    : ViewSettings(other)
{
    m_axis.CopyFrom(other.m_axis);
    m_displayMode.SetValueDirect(other.displayMode());
    m_showTaskLabels.SetValueDirect(other.showTaskLabels());
    m_showSumTaskRectangles.SetValueDirect(other.showSumTaskRectangles());
    m_showCriticalPath.SetValueDirect(other.showCriticalPath());
    m_showMaterialDependencies.SetValueDirect(other.showMaterialDependencies());
}

bool TimeLocationViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* TimeLocationViewSettings::Clone() const
{
    return serialization::Create<TimeLocationViewSettings>(*this);
}

void TimeLocationViewSettings::RestoreSubjects()
{
    ViewSettings::RestoreSubjects();
    m_axis.Follow(*this);
}

} // namespace hl::presentation
