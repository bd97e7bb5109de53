#pragma once

// The presentation root of a project: one invisible child of the project
// that owns the settings of every kind of view and the project's default
// filter, and under which the user's filters, layouts, reports, charts and
// mass curves live.

#include "domain/Object.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/PrintSettings.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/StaticProperty.h"

#include <vector>

namespace hl::domain {
class Project;
}

namespace hl::presentation {

class LocationLayout;

class Settings : public domain::Object {
public:
    static const boost::uuids::uuid& ClassId();

    // Without children; announcing it (NotifyCreated) creates them.
    explicit Settings(domain::Object* parent);
    Settings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Settings(const Settings& other);

    const char* GetClassName() const override { return "hl::presentation::Settings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    // The locations in the map view's order, the default filter's id and
    // every grid and the print settings present.
    void CheckObject() const override;
    // Creates the children that are missing.
    void Initialize() override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the field ids older versions wrote; puts missing locations in
    // the map view's order.
    void ManageState(serialization::Memento& memento) override;
    // Guards the children that must live as long as the root, and places
    // new locations in the map view's order.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    // The root never takes a running id.
    bool IsInvisible() const override { return true; }

    // The project's default filter; null until the root is initialised.
    Filter* defaultFilter() const { return m_defaultFilter.GetValueRef(); }
    ProjectViewSettings* projectViewSettings() const { return m_projectViewSettings.GetValueRef(); }
    GanttViewSettings* ganttViewSettings() const { return m_ganttViewSettings.GetValueRef(); }
    MassHaulViewSettings* massHaulViewSettings() const { return m_massHaulViewSettings.GetValueRef(); }
    TimeLocationViewSettings* timeLocationViewSettings() const { return m_timeLocationViewSettings.GetValueRef(); }
    MassCurveViewSettings* massCurveViewSettings() const { return m_massCurveViewSettings.GetValueRef(); }
    ResourceGraphViewSettings* resourceGraphViewSettings() const { return m_resourceGraphViewSettings.GetValueRef(); }
    MapViewSettings* mapViewSettings() const { return m_mapViewSettings.GetValueRef(); }
    ChartViewSettings* chartViewSettings() const { return m_chartViewSettings.GetValueRef(); }
    ObjectGridViewSettings* taskGridViewSettings() const { return m_taskGridViewSettings.GetValueRef(); }
    ObjectGridViewSettings* materialGridViewSettings() const { return m_materialGridViewSettings.GetValueRef(); }
    ObjectGridViewSettings* resourceGridViewSettings() const { return m_resourceGridViewSettings.GetValueRef(); }
    ObjectGridViewSettings* haulResourceGridViewSettings() const
    {
        return m_haulResourceGridViewSettings.GetValueRef();
    }
    ObjectGridViewSettings* locationGridViewSettings() const { return m_locationGridViewSettings.GetValueRef(); }
    ObjectGridViewSettings* intersectionGridViewSettings() const
    {
        return m_intersectionGridViewSettings.GetValueRef();
    }
    ObjectGridViewSettings* usageBreakGridViewSettings() const { return m_usageBreakGridViewSettings.GetValueRef(); }
    PrintSettings* printSettings() const { return m_printSettings.GetValueRef(); }

    // The grid settings of a class with an object grid; any other class
    // fails "false".
    ObjectGridViewSettings* GetObjectGridViewSettings(const boost::uuids::uuid& classId);
    const ObjectGridViewSettings* GetObjectGridViewSettings(const boost::uuids::uuid& classId) const;
    // The classes with an object grid: task, material, resource, haul
    // resource, location, intersection and usage break.
    static const std::vector<boost::uuids::uuid>& GetObjectGridClassIds();
    // The children that are filters, the default filter included, in order.
    std::vector<Filter*> GetFilters() const;
    std::vector<LocationLayout*> GetLocationLayouts() const;

private:
    template <class T, class P, class... Args>
    void CreateMissing(P& property, Args&&... args);
    // Appends the project's locations the map view's order lacks, in tree order.
    void AddMissingLocations();

    serialization::StaticReadValueProperty<Filter*, "defaultFilter"> m_defaultFilter {this, nullptr};
    serialization::StaticReadValueProperty<ProjectViewSettings*, "projectViewSettings"> m_projectViewSettings {
        this, nullptr};
    serialization::StaticReadValueProperty<GanttViewSettings*, "ganttViewSettings"> m_ganttViewSettings {
        this, nullptr};
    serialization::StaticReadValueProperty<MassHaulViewSettings*, "massHaulViewSettings"> m_massHaulViewSettings {
        this, nullptr};
    serialization::StaticReadValueProperty<TimeLocationViewSettings*, "timeLocationViewSettings">
        m_timeLocationViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<MassCurveViewSettings*, "massCurveViewSettings">
        m_massCurveViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ResourceGraphViewSettings*, "resourceGraphViewSettings">
        m_resourceGraphViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<MapViewSettings*, "mapViewSettings"> m_mapViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ChartViewSettings*, "chartViewSettings"> m_chartViewSettings {
        this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "taskGridViewSettings"> m_taskGridViewSettings {
        this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "materialGridViewSettings">
        m_materialGridViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "resourceGridViewSettings">
        m_resourceGridViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "haulResourceGridViewSettings">
        m_haulResourceGridViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "locationGridViewSettings">
        m_locationGridViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "intersectionGridViewSettings">
        m_intersectionGridViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<ObjectGridViewSettings*, "usageBreakGridViewSettings">
        m_usageBreakGridViewSettings {this, nullptr};
    serialization::StaticReadValueProperty<PrintSettings*, "printSettings"> m_printSettings {this, nullptr};
};

// The settings root of the project: its first child that is a Settings;
// null when it has none yet.
Settings* FindSettings(const domain::Project& project);

} // namespace hl::presentation
