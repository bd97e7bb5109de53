#pragma once

// A stretch of road or an area of the site, with its own stationing: a
// centerline mapping stations to plan points, an area polygon (generated
// from the centerline and the width, or drawn by the user), a road class and
// a permitted haul direction. It keeps a registry of the tasks placed on it
// and of the intersections that lead to it, and derives its station range
// and status from them.
//
// Every location but the invisible root location lies under a location; a
// sub-location has a stationing of its own. The plan geometry (stations to
// coordinates and back, polygons of station ranges, point edits,
// re-stationing) is in LocationGeometry.cpp.

#include "domain/CheckedValueProperty.h"
#include "domain/Object.h"
#include "domain/Properties.h"
#include "domain/Quantity.h"
#include "domain/RollUpBatch.h"
#include "domain/TaskStatus.h"
#include "geometry/Point.h"
#include "utils/EnumNames.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {

class Intersection;
class Project;
class Task;
class UsageBreak;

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

    // Station to plan point, stations ascending and unique.
    using Centerline = std::map<double, geometry::Point>;
    // An open ring: the first point is not repeated at the end.
    using Polygon = std::vector<geometry::Point>;
    using Objects = std::unordered_set<Object*>;

    static const boost::uuids::uuid& ClassId();
    // Reads by name see the locations' roll-ups too, which wait longer.
    void PrepareValueRead() const override { RollUpBatch::FlushPendingWithLocations(); }

    explicit Location(Object* parent);
    // Under the project's root location; directly under the project while it
    // has none (the root location itself).
    explicit Location(Project& project);
    Location(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Geometry and settings of the other; nothing registered.
    Location(const Location& other);
    ~Location() override;

    const char* GetClassName() const override { return "hl::domain::Location"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Rebuilds a generated polygon from the restored centerline and width.
    void ManageState(serialization::Memento& memento) override;
    Object* Clone() const override;
    // Tasks on it (every task, for the root location), hauls and dependencies
    // of such tasks, hauls routed over its intersections, its intersections.
    bool IsPresent(const Object& other) const override;
    // The root location, directly under the project, is a fixed object:
    // invisible with running id 0 like the other fixed objects.
    bool IsInvisible() const override;
    // A parent that is no location places the location under the root location.
    void SetParent(Object* parent) override;

    const Centerline& centerline() const { return m_centerline.GetValueRef(); }
    const Polygon& polygon() const { return m_polygon.GetValueRef(); }
    double width() const { return m_width.GetValueRef(); }
    bool customPolygon() const { return m_customPolygon.GetValueRef(); }
    const std::string& roadClass() const { return m_roadClass.GetValueRef(); }
    Direction haulDirection() const { return m_haulDirection.GetValueRef(); }
    const Objects& objects() const { return m_objects.GetValueRef(); }
    TaskStatus status() const
    {
        RollUpBatch::FlushPendingWithLocations();
        return m_status.GetValueRef();
    }

    Location* GetLocationParent() const;
    // Null means the project's root location.
    void SetLocationParent(Location* location);
    // A width below 0 throws NEGATIVE; not-a-number changes nothing.
    void SetWidth(const double& width);
    // Switching back to a generated polygon replaces the current one.
    void SetCustomPolygon(const bool& custom);
    void SetCenterlinePoints(const Centerline& points);
    // Makes the polygon custom.
    void SetPolygonPoints(const Polygon& points);
    // Regenerates the polygon unless it is custom.
    void UpdatePolygon();

    // The task's location must already (still) be this one.
    void AddTask(Task& task);
    void RemoveTask(Task& task);
    // The root location contains every task; any other only those placed on
    // it, not those of its sub-locations.
    bool ContainsTask(const Task& task) const;
    // In no defined order.
    std::vector<Task*> GetTasks() const;
    // The intersection's locationTo must be this location.
    void AddIntersection(Intersection& intersection);
    void RemoveIntersection(Intersection& intersection);
    // Owned: the child intersections, in child order. Referencing: those that
    // lead here, in no defined order; one from this location to itself is
    // listed once.
    std::vector<Intersection*> GetIntersections(bool owned, bool referencing) const;
    std::vector<UsageBreak*> GetUsageBreaks() const;

    // The station range over the centerline (optionally) and everything placed
    // on the location: tasks with their actual stations, intersections and
    // usage breaks; empty when nothing contributes.
    std::optional<double> GetStartStation(bool includeCenterline) const;
    std::optional<double> GetEndStation(bool includeCenterline) const;
    std::optional<double> GetStartStation() const { return GetStartStation(true); }
    std::optional<double> GetEndStation() const { return GetEndStation(true); }
    // Both in one pass over what is placed on the location.
    std::pair<std::optional<double>, std::optional<double>> GetStationRange(bool includeCenterline = true) const;
    // Along the location, whichever station comes first.
    double GetDistance(double station1, double station2) const;
    void UpdateStatus();
    // A task placed here went from one status to another.
    void ChangeTaskStatus(const Task& task, TaskStatus before, TaskStatus after);
    // Every location counts its tasks' statuses again at its next update:
    // a restore or a clear has put tasks and registries back behind the
    // counts' backs.
    static void ForgetStatusCounts();
    // Held while a restore, clear or validation changes a task or a
    // location: the counts are forgotten as it begins and as it ends.
    class RecountScope {
    public:
        explicit RecountScope(bool active)
            : m_active(active)
        {
            if (m_active) {
                ForgetStatusCounts();
            }
        }
        ~RecountScope()
        {
            if (m_active) {
                ForgetStatusCounts();
            }
        }
        RecountScope(const RecountScope&) = delete;
        RecountScope& operator=(const RecountScope&) = delete;

    private:
        bool m_active;
    };

    Quantity get_width_u() const;
    void set_width_u(const Quantity& quantity);
    bool is_editable_width_u() const;
    Quantity get_startStation_u() const;
    Quantity get_endStation_u() const;

    // Plan geometry.

    // The plan point of a station, clamped to the centerline; the direction of
    // the segment goes to angle when the point lies on one (the ends and a
    // location without centerline leave it alone). Without centerline, the
    // visual centre of the polygon; without either, a runtime error.
    geometry::Point GetCoordinateAtStation(double station, double* angle = nullptr) const;
    // The station of the centerline point nearest to the point; 0 without
    // centerline.
    double GetStationAtCoordinate(const geometry::Point& point) const;
    bool HasCoordinates() const;
    // The part of the polygon between the cross-sections at the two stations;
    // the whole polygon without centerline; empty for every degenerate case.
    Polygon GetPolygon(double from, double to) const;
    // The polygon generated from a centerline with this location's width.
    Polygon MakePolygon(const Centerline& centerline) const;

    // Point edits; the polygon edits make the polygon custom first.
    void AddPolygonPoint(double x, double y);
    // Before the point at index; the number of points appends.
    void InsertPolygonPoint(int index, double x, double y);
    void SetPolygonPoint(int index, double x, double y);
    void RemovePolygonPoint(int index);
    // Moves the point at exactly that station, or adds one there.
    void SetCenterlinePoint(double station, double x, double y);
    void RemoveCenterlinePoint(double station);
    // Re-stations the centerline linearly by distance along it; the points
    // keep their coordinates.
    void RemapCoordinates(double startStation, double endStation);

private:
    Location* GetLocationParentValue() const { return GetLocationParent(); }
    void SetLocationParentValue(Location* const& location) { SetLocationParent(location); }
    std::optional<double> GetStartStationValue() const { return GetStartStation(true); }
    std::optional<double> GetEndStationValue() const { return GetEndStation(true); }
    Objects& MutableObjects() { return const_cast<Objects&>(objects()); }
    // The start (lower) and the end of the station range, each when asked.
    std::pair<std::optional<double>, std::optional<double>> FoldStationRange(
        bool includeCenterline, bool lower, bool upper) const;
    bool HasStatusCounts() const;
    // The counts, made again from the tasks when they are out of date.
    const TaskStatusCounts& GetStatusCounts();

    bool m_settingParent = false;
    // The statuses of the tasks among the objects, kept up by AddTask,
    // RemoveTask and ChangeTaskStatus; they hold while m_countedEpoch is
    // the current one (see ForgetStatusCounts).
    TaskStatusCounts m_statusCounts;
    std::uint64_t m_countedEpoch = 0;
    ObjectReferenceProperty<serialization::StaticProxyProperty<Location*, "locationParent",
        serialization::CustomGet<&Location::GetLocationParentValue>,
        serialization::CustomSet<&Location::SetLocationParentValue>>>
        m_locationParent {this};
    serialization::StaticValueProperty<Centerline, "centerline", serialization::DefaultGet,
        serialization::CustomSet<&Location::SetCenterlinePoints>>
        m_centerline {this};
    serialization::StaticValueProperty<Polygon, "polygon", serialization::DefaultGet,
        serialization::CustomSet<&Location::SetPolygonPoints>>
        m_polygon {this};
    // Not-a-number leaves no trace: the setter ignores it.
    CheckedValueProperty<double, "width", &Location::SetWidth> m_width {this, 10.0};
    serialization::StaticValueProperty<bool, "customPolygon", serialization::DefaultGet,
        serialization::CustomSet<&Location::SetCustomPolygon>>
        m_customPolygon {this, false};
    serialization::StaticValueProperty<std::string, "roadClass"> m_roadClass {this};
    EnumNumberProperty<serialization::StaticValueProperty<Direction, "haulDirection">> m_haulDirection {
        this, Direction::TWO_WAY};
    serialization::StaticReadProxyProperty<std::optional<double>, "startStation",
        serialization::CustomGet<&Location::GetStartStationValue>>
        m_startStation {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "endStation",
        serialization::CustomGet<&Location::GetEndStationValue>>
        m_endStation {this};
    serialization::StaticReadValueProperty<Objects, "objects"> m_objects {this};
    serialization::StaticProxyProperty<Quantity, "width_u", serialization::CustomGet<&Location::get_width_u>,
        serialization::CustomSet<&Location::set_width_u>, serialization::CustomEditable<&Location::is_editable_width_u>>
        m_width_u {this};
    serialization::StaticReadProxyProperty<Quantity, "startStation_u",
        serialization::CustomGet<&Location::get_startStation_u>>
        m_startStation_u {this};
    serialization::StaticReadProxyProperty<Quantity, "endStation_u", serialization::CustomGet<&Location::get_endStation_u>>
        m_endStation_u {this};
    RolledUpProperty<serialization::StaticReadValueProperty<TaskStatus, "status">> m_status {this, TaskStatus::Unknown};
};

} // namespace hl::domain
