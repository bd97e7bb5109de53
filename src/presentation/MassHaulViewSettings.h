/*
 * Declares two stored properties on top of ViewSettings, with read-only accessors. The string in
 * each property's type is its name, and the initialiser gives the owner and the starting value.
 */
#pragma once

// The settings of the mass-haul view: task labels and plan or actuals.

#include "presentation/ViewSettings.h"

namespace hl::presentation {

class MassHaulViewSettings : public ViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit MassHaulViewSettings(domain::Object* parent);
    MassHaulViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    MassHaulViewSettings(const MassHaulViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::MassHaulViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    bool showTaskLabels() const { return m_showTaskLabels.GetValueRef(); }
    DisplayMode displayMode() const { return m_displayMode.GetValueRef(); }

private:
    // Used by a constructor that sets nothing itself: labels are on and the plan is shown. The
    // copy constructor overwrites both.
    serialization::StaticValueProperty<bool, "showTaskLabels"> m_showTaskLabels {this, true};
    serialization::StaticValueProperty<DisplayMode, "displayMode"> m_displayMode {this, DisplayMode::PLAN};
};

} // namespace hl::presentation
