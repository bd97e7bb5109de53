#pragma once

// A stretch of road or an area of the site, with its own stationing.
//
// Skeleton: the class identity, the tree rules (every location but the
// invisible root location lies under a location), the centerline, width,
// road class and haul direction, and the registry of the tasks placed on it
// with the status derived from them. Polygons, station ranges, geometry and
// intersections come with the full location class.

#include "domain/Object.h"
#include "domain/TaskStatus.h"
#include "geometry/Point.h"
#include "utils/EnumNames.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace hl::domain {

class Project;
class Task;

class Location : public Object {
public:
    // The permitted haul direction.
    enum class Direction : int {
        TWO_WAY = 0,
        LOW_TO_HIGH = 1,
        HIGH_TO_LOW = 2,
    };
    friend constexpr auto EnumNames(Direction)
    {
        using enum Direction;
        return std::to_array<utils::EnumName<Direction>>(
            {{TWO_WAY, "TWO_WAY"}, {LOW_TO_HIGH, "LOW_TO_HIGH"}, {HIGH_TO_LOW, "HIGH_TO_LOW"}});
    }

    using Centerline = std::map<double, geometry::Point>;
    using Objects = std::unordered_set<Object*>;

    static const boost::uuids::uuid& ClassId();

    explicit Location(Object* parent);
    // Under the project's root location; directly under the project while it
    // has none (the root location itself).
    explicit Location(Project& project);
    Location(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Geometry and settings of the other; no tasks.
    Location(const Location& other);

    const char* GetClassName() const override { return "hl::domain::Location"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    Object* Clone() const override;
    // The root location, directly under the project, is a fixed object:
    // invisible with running id 0 like the other fixed objects.
    bool IsInvisible() const override;
    // A parent that is no location places the location under the root location.
    void SetParent(Object* parent) override;

    const Centerline& centerline() const { return m_centerline.GetValueRef(); }
    double width() const { return m_width.GetValueRef(); }
    const std::string& roadClass() const { return m_roadClass.GetValueRef(); }
    Direction haulDirection() const { return m_haulDirection.GetValueRef(); }
    const Objects& objects() const { return m_objects.GetValueRef(); }
    TaskStatus status() const { return m_status.GetValueRef(); }

    Location* GetLocationParent() const;
    // Null means the project's root location.
    void SetLocationParent(Location* location);
    // A width below 0 throws NEGATIVE.
    void SetWidth(const double& width);

    // The task's location must already (still) be this one.
    void AddTask(Task& task);
    void RemoveTask(Task& task);
    std::vector<Task*> GetTasks() const;
    // The first and last centerline stations; empty without a centerline.
    std::optional<double> GetStartStation() const;
    std::optional<double> GetEndStation() const;
    void UpdateStatus();

private:
    Location* GetLocationParentValue() const { return GetLocationParent(); }
    void SetLocationParentValue(Location* const& location) { SetLocationParent(location); }

    bool m_settingParent = false;
    serialization::StaticProxyProperty<Location*, "locationParent",
        serialization::CustomGet<&Location::GetLocationParentValue>,
        serialization::CustomSet<&Location::SetLocationParentValue>>
        m_locationParent {this};
    serialization::StaticValueProperty<Centerline, "centerline"> m_centerline {this};
    serialization::StaticValueProperty<double, "width", serialization::DefaultGet,
        serialization::CustomSet<&Location::SetWidth>>
        m_width {this, 10.0};
    serialization::StaticValueProperty<std::string, "roadClass"> m_roadClass {this};
    serialization::StaticValueProperty<Direction, "haulDirection"> m_haulDirection {this, Direction::TWO_WAY};
    serialization::StaticReadValueProperty<Objects, "objects"> m_objects {this};
    serialization::StaticReadValueProperty<TaskStatus, "status"> m_status {this, TaskStatus::Unknown};
};

} // namespace hl::domain
