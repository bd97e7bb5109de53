#pragma once

// The settings of the chart view: the chart it shows. Without an
// explicit choice the view shows the first chart of the settings root.

#include "domain/Properties.h"
#include "presentation/Chart.h"
#include "presentation/ViewSettings.h"

namespace hl::presentation {

class ChartViewSettings : public ViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit ChartViewSettings(domain::Object* parent);
    ChartViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Stores the chart the other shows.
    ChartViewSettings(const ChartViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::ChartViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Lets the shown chart go when it is destroyed.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    // The chosen chart, else the settings root's first one, else null.
    Chart* GetChart() const;
    bool showLabels() const { return m_showLabels.GetValueRef(); }

private:
    domain::GetterValueProperty<Chart*, "chart", &ChartViewSettings::GetChart> m_chart {this, nullptr};
    serialization::StaticValueProperty<bool, "showLabels"> m_showLabels {this, true};
};

} // namespace hl::presentation
