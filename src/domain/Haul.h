#pragma once

// A planned haul: an amount of one material taken from a station range of a
// source task and brought to a station range of a destination task along a
// route through the location network, maybe within planned times. A haul is
// a child of its source task; the destination task lists it among its
// incoming hauls. It never changes once made: a haul whose tasks, materials
// or route intersections go or move is destroyed, not updated, so its values
// always describe the situation it was made in.

#include "date/Date.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Quantity.h"
#include "domain/Task.h"

#include <string>
#include <tuple>
#include <vector>

namespace hl::domain {

class HaulResource;

class Haul : public Object {
public:
    // One side of an intersection: true for its from-location at stationFrom,
    // false for its to-location at stationTo.
    using RouteEntry = std::pair<const Intersection*, bool>;
    // Two entries per intersection crossed, in the order of travel: the side
    // it arrives on, then the side it leaves on. Empty when both tasks lie on
    // one location.
    using Route = std::vector<RouteEntry>;
    // A stretch driven along one location, from the begin station to the end
    // station in the direction of travel (begin may be above end).
    using LocationSpan = std::tuple<const Location*, double, double>;
    using LocationSpans = std::vector<LocationSpan>;

    static const boost::uuids::uuid& ClassId();

    // A new haul under the source task. Refused before anything is made, in
    // this order: a negative distance (NEGATIVE), a quantity of 0 or less
    // (NEGATIVE_OR_ZERO), one time without the other ("Invalid timing"), a
    // finish before the start (BEGIN_TIME_GREATER_THAN_END_TIME), a start
    // station not below its end station
    // (BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION), a centre below
    // its start (CENTER_STATION_SMALLER_THAN_BEGIN_STATION) or above its end
    // (CENTER_STATION_GREATER_THAN_END_STATION); then a source task that is
    // also the destination, and a route that does not lead from the source
    // task's location to the destination task's (runtime errors).
    Haul(Task& source, double sourceStartStation, double sourceCenterStation, double sourceEndStation,
        Task& destination, double destinationStartStation, double destinationCenterStation,
        double destinationEndStation, double quantity, Material& sourceMaterial, Material* refined, double distance,
        const Route& route, const date::Date& startTime, const date::Date& finishTime, bool calculated);
    Haul(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Under the same source task, with the same values; joins the same
    // destination task.
    Haul(const Haul& other);

    const char* GetClassName() const override { return "hl::domain::Haul"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the older field names.
    void ManageState(serialization::Memento& memento) override;
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;
    // Goes with its tasks, materials and route intersections, and when either
    // task changes its location or an intersection of the route moves.
    void RestoreSubjects() override;
    Object* Clone() const override;
    // Hauls are never copied by the user.
    bool IsCloneable() const override { return false; }

    // The parent as a task; null when the parent is none.
    Task* source() const;
    Task* destination() const { return m_destination.GetValueRef(); }
    Material* sourceMaterial() const { return m_sourceMaterial.GetValueRef(); }
    Material* refined() const { return m_refined.GetValueRef(); }
    double sourceStartStation() const { return m_sourceStartStation.GetValueRef(); }
    double sourceCenterStation() const { return m_sourceCenterStation.GetValueRef(); }
    double sourceEndStation() const { return m_sourceEndStation.GetValueRef(); }
    double destinationStartStation() const { return m_destinationStartStation.GetValueRef(); }
    double destinationCenterStation() const { return m_destinationCenterStation.GetValueRef(); }
    double destinationEndStation() const { return m_destinationEndStation.GetValueRef(); }
    double quantity() const { return m_quantity.GetValueRef(); }
    double destinationQuantity() const { return m_destinationQuantity.GetValueRef(); }
    double distance() const { return m_distance.GetValueRef(); }
    const date::Date& startTime() const { return m_startTime.GetValueRef(); }
    const date::Date& finishTime() const { return m_finishTime.GetValueRef(); }
    const Route& route() const { return m_route.GetValueRef(); }
    bool calculated() const { return m_calculated.GetValueRef(); }
    bool manual() const { return !calculated(); }
    // The destination task's material; null without a destination.
    Material* destinationMaterial() const;

    // The stretches of locations the haul drives along: one on the common
    // location for an empty route, one more for every intersection crossed.
    // A route that does not lead from the source task's location to the
    // destination task's is a runtime error naming the broken condition.
    LocationSpans GetHaulLocationSpans() const;
    // Whether GetHaulLocationSpans would succeed, found without making the
    // spans: opening a plan asks it of every haul.
    bool HasRouteBetweenTasks() const noexcept;
    // The names of the locations of the spans, joined by " → ".
    std::string GetRouteString() const;

    // Cuts the haul where the task on one side was split at the station:
    // part is the task that took the quantities from the station on. The
    // haul stays when the station is at or beyond its end on that side;
    // otherwise it is replaced by hauls made with MakePart and destroyed.
    // When only one side of the station holds amounts, that side takes the
    // whole haul.
    void SplitAtStation(double station, bool sourceSide, Task& part);
    // A new haul between the tasks with these stations, the quantity times
    // the factor, and this haul's materials, distance, route, times and kind.
    Haul* MakePart(double sourceStartStation, double sourceCenterStation, double sourceEndStation,
        double destinationStartStation, double destinationCenterStation, double destinationEndStation, double factor,
        Task& source, Task& destination) const;
    // The whole number of trucks of that type the haul needs over its planned
    // times; 0 when the truck type cannot serve it.
    double GetHaulResourceUnits(const HaulResource& truck) const;

    Quantity GetStationQuantity(double station) const;
    Quantity get_sourceStartStation_u() const { return GetStationQuantity(sourceStartStation()); }
    Quantity get_sourceCenterStation_u() const { return GetStationQuantity(sourceCenterStation()); }
    Quantity get_sourceEndStation_u() const { return GetStationQuantity(sourceEndStation()); }
    Quantity get_destinationStartStation_u() const { return GetStationQuantity(destinationStartStation()); }
    Quantity get_destinationCenterStation_u() const { return GetStationQuantity(destinationCenterStation()); }
    Quantity get_destinationEndStation_u() const { return GetStationQuantity(destinationEndStation()); }
    Quantity get_quantity_u() const;
    Quantity get_destinationQuantity_u() const;
    Quantity get_distance_u() const { return GetStationQuantity(distance()); }

private:
    template <class T, serialization::PropertyName Name>
    using Stored = serialization::StaticReadValueProperty<T, Name>;
    template <class T, serialization::PropertyName Name, auto Getter>
    using Derived = serialization::StaticReadProxyProperty<T, Name, serialization::CustomGet<Getter>>;

    Derived<Task*, "source", &Haul::source> m_source {this};
    Stored<Task*, "destination"> m_destination {this, nullptr};
    Stored<Material*, "sourceMaterial"> m_sourceMaterial {this, nullptr};
    Stored<Material*, "refined"> m_refined {this, nullptr};
    Stored<double, "sourceStartStation"> m_sourceStartStation {this, 0.0};
    Stored<double, "sourceCenterStation"> m_sourceCenterStation {this, 0.0};
    Stored<double, "sourceEndStation"> m_sourceEndStation {this, 0.0};
    Stored<double, "destinationStartStation"> m_destinationStartStation {this, 0.0};
    Stored<double, "destinationCenterStation"> m_destinationCenterStation {this, 0.0};
    Stored<double, "destinationEndStation"> m_destinationEndStation {this, 0.0};
    Stored<double, "quantity"> m_quantity {this, 0.0};
    Stored<double, "destinationQuantity"> m_destinationQuantity {this, 0.0};
    Stored<double, "distance"> m_distance {this, 0.0};
    Stored<date::Date, "startTime"> m_startTime {this};
    Stored<date::Date, "finishTime"> m_finishTime {this};
    Stored<Route, "route"> m_route {this};
    Stored<bool, "calculated"> m_calculated {this, false};
    Derived<LocationSpans, "locationSpans", &Haul::GetHaulLocationSpans> m_locationSpans {this};
    Derived<std::string, "routeString", &Haul::GetRouteString> m_routeString {this};
    Derived<bool, "manual", &Haul::manual> m_manual {this};
    Derived<Material*, "destinationMaterial", &Haul::destinationMaterial> m_destinationMaterial {this};
    Derived<Quantity, "sourceStartStation_u", &Haul::get_sourceStartStation_u> m_sourceStartStation_u {this};
    Derived<Quantity, "sourceCenterStation_u", &Haul::get_sourceCenterStation_u> m_sourceCenterStation_u {this};
    Derived<Quantity, "sourceEndStation_u", &Haul::get_sourceEndStation_u> m_sourceEndStation_u {this};
    Derived<Quantity, "destinationStartStation_u", &Haul::get_destinationStartStation_u> m_destinationStartStation_u {
        this};
    Derived<Quantity, "destinationCenterStation_u", &Haul::get_destinationCenterStation_u>
        m_destinationCenterStation_u {this};
    Derived<Quantity, "destinationEndStation_u", &Haul::get_destinationEndStation_u> m_destinationEndStation_u {this};
    Derived<Quantity, "quantity_u", &Haul::get_quantity_u> m_quantity_u {this};
    Derived<Quantity, "destinationQuantity_u", &Haul::get_destinationQuantity_u> m_destinationQuantity_u {this};
    Derived<Quantity, "distance_u", &Haul::get_distance_u> m_distance_u {this};
};

// The location and the station of one side of an intersection.
const Location* GetLocation(const Intersection& intersection, bool side);
double GetStation(const Intersection& intersection, bool side);

} // namespace hl::domain
