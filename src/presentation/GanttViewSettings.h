#pragma once

// The settings of the project's Gantt view: the task table's columns, the
// calendar shaded behind the bars, the three time-scale rows, planned or
// actual bars, and the critical path, baseline and material dependency
// switches.

#include "presentation/CalendarAxisProperties.h"
#include "presentation/ObjectGridViewSettings.h"

namespace hl::presentation {

class GanttViewSettings : public ObjectGridViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit GanttViewSettings(domain::Object* parent);
    GanttViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    GanttViewSettings(const GanttViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::GanttViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Lets a destroyed calendar go.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    // The task columns, whatever the row class.
    Columns GetDefaultColumns(const boost::uuids::uuid& rowClassId) const override;

    domain::Calendar* calendar() const { return m_axis.calendar(); }
    CalendarAxisInterval calendarAxisTopInterval() const { return m_axis.top(); }
    CalendarAxisInterval calendarAxisMidInterval() const { return m_axis.mid(); }
    CalendarAxisInterval calendarAxisBottomInterval() const { return m_axis.bottom(); }
    DisplayMode displayMode() const { return m_displayMode.GetValueRef(); }
    bool showCriticalPath() const { return m_showCriticalPath.GetValueRef(); }
    bool showBaseline() const { return m_showBaseline.GetValueRef(); }
    bool showMaterialDependencies() const { return m_showMaterialDependencies.GetValueRef(); }

private:
    CalendarAxisProperties m_axis {this};
    serialization::StaticValueProperty<DisplayMode, "displayMode"> m_displayMode {this, DisplayMode::PLAN};
    serialization::StaticValueProperty<bool, "showCriticalPath"> m_showCriticalPath {this, false};
    serialization::StaticValueProperty<bool, "showBaseline"> m_showBaseline {this, true};
    serialization::StaticValueProperty<bool, "showMaterialDependencies"> m_showMaterialDependencies {this, false};
};

} // namespace hl::presentation
