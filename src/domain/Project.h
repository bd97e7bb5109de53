#pragma once

// The root of a plan. Owns the four fixed objects every plan has (root task,
// root location, null calendar, null material; invisible, running id 0,
// indestructible while the project lives), the plan-wide settings, the
// running-id counters per class, the automatic-name function and the
// namespace for name-based ids of imported objects. Setters that can move
// the schedule request a timing update, which inside a transaction only
// marks the timings pending until the commit.

#include "date/Date.h"
#include "date/Interval.h"
#include "date/WeekDay.h"
#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/DependencyCalendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Properties.h"
#include "domain/Quantity.h"
#include "domain/SchedulingFailure.h"
#include "domain/Task.h"
#include "domain/TaskStatus.h"

#include <boost/uuid/uuid.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

namespace hl::domain {

class Intersection;
class UsageBreak;
class Dependency;
class HaulResource;
class IncrementalScheduler;
class Resource;

class Project : public Object {
public:
    using AutonameFunction = std::function<std::string(Object&)>;
    // Class id to the last running id handed out for that class.
    using ClassSequences = std::map<boost::uuids::uuid, int>;

    static const boost::uuids::uuid& ClassId();

    // A new project; announcing it (Create) makes its fixed objects.
    explicit Project(serialization::StateManager& manager);
    Project(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // The copy Clone makes, in the other's state manager: copies of the four
    // fixed objects of its own, the other's settings as they read (the
    // effective finish time and levelling flag), the null calendar as the
    // default calendar and no baseline; no tasks, locations or other objects,
    // no automatic-name function, a fresh id namespace. No user command
    // copies a project (IsCloneable is false).
    Project(const Project& other);
    Project& operator=(const Project&) = delete;
    ~Project() override;

    const char* GetClassName() const override { return "hl::domain::Project"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 3; }
    void CheckObject() const override;
    // Creates the fixed objects that are still missing.
    void Initialize() override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;
    void RestoreSubjects() override;
    // A new project made by the copy constructor and announced.
    Object* Clone() const override;
    bool IsPresent(const Object& other) const override;
    bool IsCloneable() const override;
    // The objects of the project whose class id is exactly the given one and
    // that belong to at least one of the roots (their IsPresent); none for no
    // roots.
    std::vector<Object*> GetObjectsOfClass(const std::vector<const Object*>& roots,
                                           const boost::uuids::uuid& classId) const;

    Task* rootTask() const { return m_rootTask.GetValueRef(); }
    Location* rootLocation() const { return m_rootLocation.GetValueRef(); }
    const date::Date& startTime() const { return m_startTime.GetValueRef(); }
    date::Date finishTime() const { return GetFinishTime(); }
    Calendar* nullCalendar() const { return m_nullCalendar.GetValueRef(); }
    Material* nullMaterial() const { return m_nullMaterial.GetValueRef(); }
    date::WeekDay firstDayOfWeek() const { return m_firstDayOfWeek.GetValueRef(); }
    int minimalDaysInFirstWeek() const { return m_minimalDaysInFirstWeek.GetValueRef(); }
    const std::string& lengthUnit() const { return m_lengthUnit.GetValueRef(); }
    const std::string& currencySymbol() const { return m_currencySymbol.GetValueRef(); }
    const std::string& coordinateSystem() const { return m_coordinateSystem.GetValueRef(); }
    Calendar* defaultCalendar() const { return m_defaultCalendar.GetValueRef(); }
    const ClassSequences& classSequences() const { return m_classSequences.GetValueRef(); }
    bool generateWBS() const { return m_generateWBS.GetValueRef(); }
    const std::string& WBSformat() const { return m_WBSformat.GetValueRef(); }
    bool useSchedule() const { return m_useSchedule.GetValueRef(); }
    const std::optional<double>& maximumHaulDistance() const { return m_maximumHaulDistance.GetValueRef(); }
    double stationResolution() const { return m_stationResolution.GetValueRef(); }
    date::Interval timeResolution() const { return m_timeResolution.GetValueRef(); }
    bool autoFinishTime() const { return m_autoFinishTime.GetValueRef(); }
    Baseline* baseline() const { return GetBaseline(); }
    bool autoLevelResources() const { return m_autoLevelResources.GetValueRef(); }
    bool levelWithinFloat() const { return GetLevelWithinFloat(); }
    bool timingsDirty() const { return m_timingsDirty.GetValueRef(); }
    const date::Date& statusStartTime() const { return m_statusStartTime.GetValueRef(); }
    const date::Date& statusFinishTime() const { return m_statusFinishTime.GetValueRef(); }
    TaskStatus status() const
    {
        RollUpBatch::FlushPending();
        return m_status.GetValueRef();
    }
    DependencyCalendar dependencyCalendar() const { return m_dependencyCalendar.GetValueRef(); }

    // Setters and getters with rules of their own; set the properties by name.
    void SetStartTime(const date::Date& time);
    date::Date GetFinishTime() const;
    // The finish the project takes when its root task finishes then: the
    // stored one unless automatic, never before the start.
    date::Date GetFinishFrom(const date::Date& rootFinish) const;
    void SetFinishTime(const date::Date& time);
    bool IsFinishTimeEditable() const;
    void SetAutoFinishTime(const bool& on);
    void SetDefaultCalendar(Calendar* const& calendar);
    void SetMaximumHaulDistance(const std::optional<double>& distance);
    void SetStationResolution(const double& resolution);
    Baseline* GetBaseline() const;
    void SetResourceLeveling(const bool& on);
    bool IsResourceLeveling() const;
    bool GetLevelWithinFloat() const;
    void SetLevelWithinFloat(const bool& on);
    void SetStatusStartTime(const date::Date& time);
    void SetStatusFinishTime(const date::Date& time);
    void SetDependencyCalendar(const DependencyCalendar& calendar);
    // The length companions: no value clears an optional limit; a unit that
    // does not convert to the length unit is refused with INCOMPATIBLE_UNITS.
    Quantity get_maximumHaulDistance_u() const;
    void set_maximumHaulDistance_u(const Quantity& quantity);
    bool is_editable_maximumHaulDistance_u() const;
    Quantity get_stationResolution_u() const;
    void set_stationResolution_u(const Quantity& quantity);
    bool is_editable_stationResolution_u() const;

    // The next running id for the object's class; 0 for invisible objects.
    int NextClassSequence(const Object& object);
    // Combines the status of the first-level tasks.
    void UpdateStatus();
    Baseline* GetOrCreateBaseline();
    void SetAutonameFunction(AutonameFunction function) { m_autonameFunction = std::move(function); }
    const AutonameFunction& GetAutonameFunction() const { return m_autonameFunction; }
    // Fresh with every construction, so also with every load.
    const boost::uuids::uuid& GetIdNamespace() const { return m_idNamespace; }

    // The baseline property as stored, without the fallback to the first baseline.
    Baseline* GetStoredBaseline() const { return m_baseline.GetValueRef(); }

    // Lookups over the plan; every call walks the tree anew.
    // The tasks under the root task: the first level, or the whole tree in
    // pre-order; the root task itself never.
    std::vector<Task*> GetTasks(bool allLevels = false) const;
    // The predecessors of every task, task after task in pre-order.
    std::vector<Dependency*> GetDependencies(bool hardOnly = false) const;
    std::vector<Material*> GetMaterials() const;
    std::vector<Calendar*> GetCalendars() const;
    std::vector<Baseline*> GetBaselines() const;
    // The root location for locations, the root task for tasks, else the project.
    Object* GetRootObject(const boost::uuids::uuid& classId) const;
    // The live objects of exactly that class that lie in any of the objects.
    std::vector<Object*> GetObjectsPresentIn(
        const std::unordered_set<Object*>& objects, const boost::uuids::uuid& classId) const;
    std::vector<Object*> GetObjectsPresentIn(
        const std::set<Object*, Object::Less>& objects, const boost::uuids::uuid& classId) const;

    // Runs the scheduler now when forced or outside a transaction; inside one
    // only marks the timings pending. A call from within a running update
    // does nothing.
    void UpdateTimings(bool force);
    // The failure of the last scheduling run that a commit or a load had to
    // catch; none once a run succeeds. Not stored: it describes this session.
    const std::optional<SchedulingFailure>& GetSchedulingFailure() const { return m_schedulingFailure; }
    // The live task the failure concerns; null when there is none.
    Task* GetSchedulingFailureTask() const;
    // What keeps the last scheduling run in mind; null before the first.
    const IncrementalScheduler* GetScheduler() const { return m_scheduler.get(); }

    // The location network. The first-level locations, or the whole tree in
    // pre-order; the root location is never listed.
    std::vector<Location*> GetLocations(bool allLevels = false) const;
    // Each intersection once, under its from-location, in location order.
    std::vector<Intersection*> GetIntersections() const;
    // Each usage break once, in no defined order.
    std::vector<UsageBreak*> GetUsageBreaks() const;
    // The road classes of the locations and the haul resources' exceptions.
    std::set<std::string> GetRoadClasses() const;
    // The object itself when it is no root; else the last first-level object
    // of its kind, made when there is none.
    template <class T>
    T* EnsureNonRoot(T* object);

    // The project's direct children of these classes, in child order.
    std::vector<Resource*> GetResources() const;
    std::vector<HaulResource*> GetHaulResources() const;

private:
    std::vector<Task*> GetFirstLevelTasks() const;
    void OnCommitting();
    // Runs the pending update where a failure must not pass on (a commit, a
    // load): it is logged and kept for GetSchedulingFailure. False when it failed.
    bool UpdateTimingsCatchingFailure();

    bool m_updatingTimings = false;
    AutonameFunction m_autonameFunction;
    boost::uuids::uuid m_idNamespace;
    std::optional<SchedulingFailure> m_schedulingFailure;
    // Remembers the last run so that the next one places only what changed.
    std::unique_ptr<IncrementalScheduler> m_scheduler;

    serialization::StaticReadValueProperty<Task*, "rootTask"> m_rootTask {this, nullptr};
    serialization::StaticReadValueProperty<Location*, "rootLocation"> m_rootLocation {this, nullptr};
    serialization::StaticValueProperty<date::Date, "startTime", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetStartTime>>
        m_startTime {this, date::Date(2000, 1, 1)};
    GetterValueProperty<date::Date, "finishTime", &Project::GetFinishTime, serialization::CustomSet<&Project::SetFinishTime>,
        serialization::CustomEditable<&Project::IsFinishTimeEditable>>
        m_finishTime {this};
    serialization::StaticReadValueProperty<Calendar*, "nullCalendar"> m_nullCalendar {this, nullptr};
    serialization::StaticReadValueProperty<Material*, "nullMaterial"> m_nullMaterial {this, nullptr};
    ByteEnumProperty<date::WeekDay, "firstDayOfWeek"> m_firstDayOfWeek {this, date::SUN};
    serialization::StaticValueProperty<int, "minimalDaysInFirstWeek"> m_minimalDaysInFirstWeek {this, 0};
    serialization::StaticValueProperty<std::string, "lengthUnit"> m_lengthUnit {this};
    serialization::StaticValueProperty<std::string, "currencySymbol"> m_currencySymbol {this};
    serialization::StaticValueProperty<std::string, "coordinateSystem"> m_coordinateSystem {this};
    serialization::StaticValueProperty<Calendar*, "defaultCalendar", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetDefaultCalendar>>
        m_defaultCalendar {this, nullptr};
    serialization::StaticReadValueProperty<ClassSequences, "classSequences"> m_classSequences {this};
    serialization::StaticValueProperty<bool, "generateWBS"> m_generateWBS {this, true};
    serialization::StaticValueProperty<std::string, "WBSformat"> m_WBSformat {this};
    serialization::StaticValueProperty<bool, "useSchedule"> m_useSchedule {this, false};
    serialization::StaticValueProperty<std::optional<double>, "maximumHaulDistance", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetMaximumHaulDistance>>
        m_maximumHaulDistance {this};
    serialization::StaticValueProperty<double, "stationResolution", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetStationResolution>>
        m_stationResolution {this, 20.0};
    serialization::StaticValueProperty<date::Interval, "timeResolution"> m_timeResolution {
        this, date::Interval::Second};
    serialization::StaticValueProperty<bool, "autoFinishTime", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetAutoFinishTime>>
        m_autoFinishTime {this, true};
    GetterValueProperty<Baseline*, "baseline", &Project::GetBaseline> m_baseline {this, nullptr};
    serialization::StaticValueProperty<bool, "autoLevelResources", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetResourceLeveling>>
        m_autoLevelResources {this, true};
    GetterValueProperty<bool, "levelWithinFloat", &Project::GetLevelWithinFloat,
        serialization::CustomSet<&Project::SetLevelWithinFloat>, serialization::CustomEditable<&Project::IsResourceLeveling>>
        m_levelWithinFloat {this, false};
    serialization::StaticProxyProperty<Quantity, "maximumHaulDistance_u",
        serialization::CustomGet<&Project::get_maximumHaulDistance_u>,
        serialization::CustomSet<&Project::set_maximumHaulDistance_u>,
        serialization::CustomEditable<&Project::is_editable_maximumHaulDistance_u>>
        m_maximumHaulDistance_u {this};
    serialization::StaticProxyProperty<Quantity, "stationResolution_u",
        serialization::CustomGet<&Project::get_stationResolution_u>,
        serialization::CustomSet<&Project::set_stationResolution_u>,
        serialization::CustomEditable<&Project::is_editable_stationResolution_u>>
        m_stationResolution_u {this};
    serialization::StaticValueProperty<bool, "timingsDirty"> m_timingsDirty {this, false};
    serialization::StaticValueProperty<date::Date, "statusStartTime", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetStatusStartTime>>
        m_statusStartTime {this};
    serialization::StaticValueProperty<date::Date, "statusFinishTime", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetStatusFinishTime>>
        m_statusFinishTime {this};
    RolledUpProperty<serialization::StaticReadValueProperty<TaskStatus, "status">> m_status {this, TaskStatus::Unknown};
    serialization::StaticValueProperty<DependencyCalendar, "dependencyCalendar", serialization::DefaultGet,
        serialization::CustomSet<&Project::SetDependencyCalendar>>
        m_dependencyCalendar {this, DependencyCalendar::Successor};
};

template <>
Location* Project::EnsureNonRoot<Location>(Location* location);

// The status-date window as an ordered pair (first, second): the finish is
// the start when it is not valid, and two valid dates come in order.
std::pair<date::Date, date::Date> GetStatusPeriod(const Project& project);

} // namespace hl::domain
