#pragma once

// The link of the location network: joins a station on its from-location to
// a station on its to-location. Hauls change from one location to another
// only at intersections.
//
// The from-location owns the intersection (it is that location's child);
// the to-location only lists it in its registry, which the intersection
// keeps in step, and takes it along when it is destroyed. Neither side is
// ever the root location.

#include "domain/Location.h"
#include "domain/Object.h"
#include "domain/Properties.h"
#include "domain/Quantity.h"
#include "domain/Task.h"

namespace hl::domain {

class Project;

class Intersection : public Object {
public:
    static const boost::uuids::uuid& ClassId();

    // A negative length throws NEGATIVE before anything is made. A root
    // location on either side stands for the project's last first-level
    // location.
    Intersection(Location& from, double stationFrom, Location& to, double stationTo, double length, bool twoWay);
    // At the start stations of the two locations (0 for a location without
    // one), length 0, two-way.
    Intersection(Location& from, Location& to);
    // From the location to itself.
    explicit Intersection(Location& location);
    // On the project's last first-level location (a new one when it has none).
    explicit Intersection(Project& project);
    Intersection(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Under the same from-location, registered with the same to-location.
    Intersection(const Intersection& other);
    // Leaves the to-location's registry, unless that location goes too.
    ~Intersection() override;

    const char* GetClassName() const override { return "hl::domain::Intersection"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Moves an intersection read under a root onto a real location and
    // registers it with its to-location.
    void ManageState(serialization::Memento& memento) override;
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;
    // Goes with its to-location; lets its timing task go.
    void RestoreSubjects() override;
    Object* Clone() const override;
    // Hauls routed over it, in either direction.
    bool IsPresent(const Object& other) const override;
    // A parent that is no location, or the root location, places it on the
    // project's last first-level location.
    void SetParent(Object* parent) override;

    Location* locationFrom() const { return GetLocationFrom(); }
    Location* locationTo() const { return m_locationTo.GetValueRef(); }
    double stationFrom() const { return m_stationFrom.GetValueRef(); }
    double stationTo() const { return m_stationTo.GetValueRef(); }
    double length() const { return m_length.GetValueRef(); }
    bool twoWay() const { return m_twoWay.GetValueRef(); }
    const Task* timingTask() const { return m_timingTask.GetValueRef(); }

    Location* GetLocationFrom() const;
    void SetLocationFrom(Location* location);
    // Moves the registration to the new to-location.
    void SetLocationTo(Location* const& location);
    // Below 0 stores 0.
    void SetLength(const double& length);
    // The to-location for the from-location, else the from-location.
    Location* GetOtherLocation(const Location* location) const;

    Quantity get_stationFrom_u() const;
    void set_stationFrom_u(const Quantity& quantity);
    bool is_editable_stationFrom_u() const;
    Quantity get_stationTo_u() const;
    void set_stationTo_u(const Quantity& quantity);
    bool is_editable_stationTo_u() const;
    Quantity get_length_u() const;
    void set_length_u(const Quantity& quantity);
    bool is_editable_length_u() const;

private:
    struct Ends;
    explicit Intersection(const Ends& ends);

    Location* GetLocationFromValue() const { return GetLocationFrom(); }
    void SetLocationFromValue(Location* const& location) { SetLocationFrom(location); }

    ObjectReferenceProperty<serialization::StaticProxyProperty<Location*, "locationFrom",
        serialization::CustomGet<&Intersection::GetLocationFromValue>,
        serialization::CustomSet<&Intersection::SetLocationFromValue>>>
        m_locationFrom {this};
    ObjectReferenceProperty<serialization::StaticValueProperty<Location*, "locationTo", serialization::DefaultGet,
        serialization::CustomSet<&Intersection::SetLocationTo>>>
        m_locationTo {this, nullptr};
    serialization::StaticValueProperty<double, "stationFrom"> m_stationFrom {this, 0.0};
    serialization::StaticValueProperty<double, "stationTo"> m_stationTo {this, 0.0};
    serialization::StaticValueProperty<double, "length", serialization::DefaultGet,
        serialization::CustomSet<&Intersection::SetLength>>
        m_length {this, 0.0};
    serialization::StaticValueProperty<bool, "twoWay"> m_twoWay {this, false};
    ObjectReferenceProperty<serialization::StaticValueProperty<const Task*, "timingTask">> m_timingTask {
        this, nullptr};
    serialization::StaticProxyProperty<Quantity, "stationFrom_u",
        serialization::CustomGet<&Intersection::get_stationFrom_u>,
        serialization::CustomSet<&Intersection::set_stationFrom_u>,
        serialization::CustomEditable<&Intersection::is_editable_stationFrom_u>>
        m_stationFrom_u {this};
    serialization::StaticProxyProperty<Quantity, "stationTo_u", serialization::CustomGet<&Intersection::get_stationTo_u>,
        serialization::CustomSet<&Intersection::set_stationTo_u>,
        serialization::CustomEditable<&Intersection::is_editable_stationTo_u>>
        m_stationTo_u {this};
    serialization::StaticProxyProperty<Quantity, "length_u", serialization::CustomGet<&Intersection::get_length_u>,
        serialization::CustomSet<&Intersection::set_length_u>,
        serialization::CustomEditable<&Intersection::is_editable_length_u>>
        m_length_u {this};
};

// Re-parents an intersection or a usage break onto a location that is not a
// root, with the rules of Object::SetParent: a parent that is no location,
// or the root location, stands for the project's last first-level location.
void SetNonRootLocationParent(Object& object, Object* parent);

} // namespace hl::domain
