#pragma once

// The settings of the resource graph view: the resources and haul
// resources it draws (empty: all), its legend and violation switches and
// its calendar axis.

#include "presentation/CalendarAxisProperties.h"
#include "presentation/ViewSettings.h"

#include <unordered_set>

namespace hl::presentation {

class ResourceGraphViewSettings : public ViewSettings {
public:
    // Resources and haul resources; stored in the order of their ids.
    using Resources = std::unordered_set<const domain::Object*>;

    static const boost::uuids::uuid& ClassId();

    explicit ResourceGraphViewSettings(domain::Object* parent);
    ResourceGraphViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    ResourceGraphViewSettings(const ResourceGraphViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::ResourceGraphViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Lets destroyed resources and the destroyed calendar go.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    const Resources& resources() const { return m_resources.GetValueRef(); }
    bool showLegend() const { return m_showLegend.GetValueRef(); }
    bool showViolations() const { return m_showViolations.GetValueRef(); }
    domain::Calendar* calendar() const { return m_axis.calendar(); }
    CalendarAxisInterval calendarAxisTopInterval() const { return m_axis.top(); }
    CalendarAxisInterval calendarAxisMidInterval() const { return m_axis.mid(); }
    CalendarAxisInterval calendarAxisBottomInterval() const { return m_axis.bottom(); }

    // Each records a change, also when nothing changes; no changed signal.
    void AddResource(const domain::Object* resource);
    void RemoveResource(const domain::Object* resource);
    bool ContainsResource(const domain::Object* resource) const { return resources().contains(resource); }

private:
    serialization::StaticValueProperty<Resources, "resources"> m_resources {this};
    serialization::StaticValueProperty<bool, "showLegend"> m_showLegend {this, true};
    serialization::StaticValueProperty<bool, "showViolations"> m_showViolations {this, true};
    CalendarAxisProperties m_axis {this};
};

} // namespace hl::presentation
