#pragma once

// A stretch of one location, from startStation to endStation, that hauls may
// not travel along; with a timing task only while that task runs. A child of
// the location it closes, never of the root location. The stations are
// stored as given, in whatever order.

#include "domain/Location.h"
#include "domain/Object.h"
#include "domain/Properties.h"
#include "domain/Quantity.h"
#include "domain/Task.h"

namespace hl::domain {

class UsageBreak : public Object {
public:
    static const boost::uuids::uuid& ClassId();

    // On the location; the root location stands for the project's last
    // first-level location (a new one when it has none).
    explicit UsageBreak(Location& location);
    UsageBreak(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    UsageBreak(const UsageBreak& other);

    const char* GetClassName() const override { return "hl::domain::UsageBreak"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Moves a usage break read under a root, or under no location, onto a
    // real location.
    void ManageState(serialization::Memento& memento) override;
    // Lets its timing task go.
    void RestoreSubjects() override;
    Object* Clone() const override;
    // A parent that is no location, or the root location, places it on the
    // project's last first-level location.
    void SetParent(Object* parent) override;

    Location* location() const { return GetLocation(); }
    double startStation() const { return m_startStation.GetValueRef(); }
    double endStation() const { return m_endStation.GetValueRef(); }
    const Task* timingTask() const { return m_timingTask.GetValueRef(); }

    Location* GetLocation() const;
    void SetLocation(Location* location);

    Quantity get_startStation_u() const;
    void set_startStation_u(const Quantity& quantity);
    bool is_editable_startStation_u() const;
    Quantity get_endStation_u() const;
    void set_endStation_u(const Quantity& quantity);
    bool is_editable_endStation_u() const;

private:
    Location* GetLocationValue() const { return GetLocation(); }
    void SetLocationValue(Location* const& location) { SetLocation(location); }

    ObjectReferenceProperty<serialization::StaticProxyProperty<Location*, "location",
        serialization::CustomGet<&UsageBreak::GetLocationValue>, serialization::CustomSet<&UsageBreak::SetLocationValue>>>
        m_location {this};
    serialization::StaticValueProperty<double, "startStation"> m_startStation {this, 0.0};
    serialization::StaticValueProperty<double, "endStation"> m_endStation {this, 0.0};
    ObjectReferenceProperty<serialization::StaticValueProperty<const Task*, "timingTask">> m_timingTask {
        this, nullptr};
    serialization::StaticProxyProperty<Quantity, "startStation_u",
        serialization::CustomGet<&UsageBreak::get_startStation_u>,
        serialization::CustomSet<&UsageBreak::set_startStation_u>,
        serialization::CustomEditable<&UsageBreak::is_editable_startStation_u>>
        m_startStation_u {this};
    serialization::StaticProxyProperty<Quantity, "endStation_u", serialization::CustomGet<&UsageBreak::get_endStation_u>,
        serialization::CustomSet<&UsageBreak::set_endStation_u>,
        serialization::CustomEditable<&UsageBreak::is_editable_endStation_u>>
        m_endStation_u {this};
};

} // namespace hl::domain
