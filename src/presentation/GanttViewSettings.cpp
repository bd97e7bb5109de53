/*
 * Builds the Gantt view's settings on top of the object grid settings, with the rows fixed to
 * tasks. New and loaded objects both start from the default task columns, while a copy takes its
 * values from the source. Once its references are in place, RestoreSubjects lets the time axis
 * follow its calendar.
 */
#include "presentation/GanttViewSettings.h"

#include "domain/Task.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& GanttViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("e3af64e9-ccfd-4f79-b1f7-21325d3fea48");
    return id;
}

GanttViewSettings::GanttViewSettings(domain::Object* parent)
    : ObjectGridViewSettings(parent)
{
    // Set here and not left to the base constructor, where a virtual call would not yet reach this
    // class's GetDefaultColumns.
    SetColumnsDirect(GetDefaultColumns(domain::Task::ClassId()));
}

GanttViewSettings::GanttViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ObjectGridViewSettings(manager, objectId)
{
    // A file without columns keeps the defaults.
    SetColumnsDirect(GetDefaultColumns(domain::Task::ClassId()));
}

GanttViewSettings::GanttViewSettings(const GanttViewSettings& other)
    : ObjectGridViewSettings(other)
{
    // Each property this class adds needs its line here, or Clone returns it at its default.
    m_axis.CopyFrom(other.m_axis);
    m_displayMode.SetValueDirect(other.displayMode());
    m_showCriticalPath.SetValueDirect(other.showCriticalPath());
    m_showBaseline.SetValueDirect(other.showBaseline());
    m_showMaterialDependencies.SetValueDirect(other.showMaterialDependencies());
}

bool GanttViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || ObjectGridViewSettings::IsKindOf(classId);
}

domain::Object* GanttViewSettings::Clone() const
{
    return serialization::Create<GanttViewSettings>(*this);
}

ObjectGridViewSettings::Columns GanttViewSettings::GetDefaultColumns(const boost::uuids::uuid&) const
{
    // The qualified call avoids recursing into this override.
    return ObjectGridViewSettings::GetDefaultColumns(domain::Task::ClassId());
}

void GanttViewSettings::RestoreSubjects()
{
    ObjectGridViewSettings::RestoreSubjects();
    m_axis.Follow(*this);
}

} // namespace hl::presentation
