#pragma once

// The settings of the time-location view: its calendar axis, plan or
// actuals, and what it draws of the tasks.

#include "presentation/CalendarAxisProperties.h"
#include "presentation/ViewSettings.h"

namespace hl::presentation {

class TimeLocationViewSettings : public ViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit TimeLocationViewSettings(domain::Object* parent);
    TimeLocationViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    TimeLocationViewSettings(const TimeLocationViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::TimeLocationViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Lets a destroyed calendar go.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    domain::Calendar* calendar() const { return m_axis.calendar(); }
    CalendarAxisInterval calendarAxisTopInterval() const { return m_axis.top(); }
    CalendarAxisInterval calendarAxisMidInterval() const { return m_axis.mid(); }
    CalendarAxisInterval calendarAxisBottomInterval() const { return m_axis.bottom(); }
    DisplayMode displayMode() const { return m_displayMode.GetValueRef(); }
    bool showTaskLabels() const { return m_showTaskLabels.GetValueRef(); }
    bool showSumTaskRectangles() const { return m_showSumTaskRectangles.GetValueRef(); }
    bool showCriticalPath() const { return m_showCriticalPath.GetValueRef(); }
    bool showMaterialDependencies() const { return m_showMaterialDependencies.GetValueRef(); }

private:
    CalendarAxisProperties m_axis {this};
    serialization::StaticValueProperty<DisplayMode, "displayMode"> m_displayMode {this, DisplayMode::PLAN};
    serialization::StaticValueProperty<bool, "showTaskLabels"> m_showTaskLabels {this, true};
    serialization::StaticValueProperty<bool, "showSumTaskRectangles"> m_showSumTaskRectangles {this, false};
    serialization::StaticValueProperty<bool, "showCriticalPath"> m_showCriticalPath {this, false};
    serialization::StaticValueProperty<bool, "showMaterialDependencies"> m_showMaterialDependencies {this, false};
};

} // namespace hl::presentation
