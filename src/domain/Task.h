#pragma once

// The activity of a plan: work of one material over station intervals of one
// location, under one work calendar, timed by the scheduler.
//
// Skeleton: the class identity, the tree of tasks under the invisible root
// task with child numbering, the links to calendar, material and location
// (with the location's task registry kept in step), the timing triple, the
// quantity map and the status. Every change that can move the schedule asks
// the project for a timing update. Roll-ups, working-time arithmetic,
// resources, hauls and validation come with the full task class.

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/TaskStatus.h"
#include "serialization/MementoIntervals.h"

#include <boost/icl/split_interval_map.hpp>

#include <optional>
#include <vector>

namespace hl::domain {

class Haul;
class Project;

class Task : public Object {
public:
    // Right-open station intervals to a density (amount per station length).
    using Intervals = boost::icl::split_interval_map<double, double>;

    static const boost::uuids::uuid& ClassId();

    // Under the parent, with the project's default calendar, null material
    // and root location; registers with the location, requests a timing update.
    explicit Task(Object* parent);
    // Under the project's root task; directly under the project while it has
    // none (the root task itself).
    explicit Task(Project& project);
    // Under the parent task, with a material, a location and amounts.
    Task(Task& parent, Material* material, Location* location, const Intervals& intervals = Intervals());
    Task(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Task(const Task& other);
    // Leaves its location and requests a timing update.
    ~Task() override;

    const char* GetClassName() const override { return "hl::domain::Task"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    // Follows the destruction of its calendar, material and location to the
    // project's fixed ones, so that no reference dangles.
    void RestoreSubjects() override;
    Object* Clone() const override;
    // The root task, directly under the project.
    bool IsInvisible() const override;
    bool ManageChildIndexes() const override { return true; }

    Calendar* calendar() const { return m_calendar.GetValueRef(); }
    const date::Date& startTime() const { return m_startTime.GetValueRef(); }
    const date::TimeDuration& duration() const { return m_duration.GetValueRef(); }
    const date::Date& finishTime() const { return m_finishTime.GetValueRef(); }
    Material* material() const { return m_material.GetValueRef(); }
    Location* location() const { return m_location.GetValueRef(); }
    const Intervals& intervals() const { return m_intervals.GetValueRef(); }
    TaskStatus status() const { return m_status.GetValueRef(); }
    // Hauls whose destination is the task, in the order they were made.
    const std::vector<Object*>& incomingHauls() const { return m_incomingHauls.GetValueRef(); }
    void AddIncomingHaul(Haul& haul);

    // The sum of length times density over the intervals; none without them.
    std::optional<double> GetQuantity() const;
    std::optional<double> GetStartStation() const;
    std::optional<double> GetEndStation() const;

    // The setters behind the properties of the same names.
    void SetCalendar(Calendar* const& calendar);
    void SetStartTime(const date::Date& time);
    void SetDuration(const date::TimeDuration& duration);
    void SetFinishTime(const date::Date& time);
    // Null means the project's null material.
    void SetMaterial(Material* const& material);
    // Leaves the old location's registry and joins the new one's; null means
    // the project's root location.
    void SetLocation(Location* const& location);
    void SetIntervals(const Intervals& intervals);

private:
    void RequestTimingUpdate() const;

    serialization::StaticValueProperty<Calendar*, "calendar", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetCalendar>>
        m_calendar {this, nullptr};
    serialization::StaticValueProperty<date::Date, "startTime", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetStartTime>>
        m_startTime {this};
    serialization::StaticValueProperty<date::TimeDuration, "duration", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetDuration>>
        m_duration {this};
    serialization::StaticValueProperty<date::Date, "finishTime", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetFinishTime>>
        m_finishTime {this};
    serialization::StaticValueProperty<Material*, "material", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetMaterial>>
        m_material {this, nullptr};
    serialization::StaticValueProperty<Location*, "location", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetLocation>>
        m_location {this, nullptr};
    serialization::StaticValueProperty<Intervals, "intervals", serialization::DefaultGet,
        serialization::CustomSet<&Task::SetIntervals>>
        m_intervals {this};
    serialization::StaticReadValueProperty<TaskStatus, "status"> m_status {this, TaskStatus::Unknown};
    serialization::StaticReadValueProperty<std::vector<Object*>, "incomingHauls"> m_incomingHauls {this};
};

} // namespace hl::domain
