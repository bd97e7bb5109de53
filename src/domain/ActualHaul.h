#pragma once

// One recorded truck load: which material was moved, how much, from which
// point to which point of the project's plane, over which distance and
// when. It links no tasks, lives directly under the project and never
// changes once made.

#include "date/Date.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Quantity.h"
#include "geometry/Point.h"

namespace hl::domain {

class Project;

class ActualHaul : public Object {
public:
    static const boost::uuids::uuid& ClassId();

    // Checks the values first (see CheckHaulValues); nothing is made when
    // they fail.
    ActualHaul(Project& project, const geometry::Point& from, const geometry::Point& to, double quantity,
        const Material& material, double distance, const date::Date& startTime, const date::Date& finishTime);
    ActualHaul(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    ActualHaul(const ActualHaul& other);

    const char* GetClassName() const override { return "hl::domain::ActualHaul"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the older field names.
    void ManageState(serialization::Memento& memento) override;
    // Goes with its material.
    void RestoreSubjects() override;
    Object* Clone() const override;
    // Recorded loads are never copied by the user.
    bool IsCloneable() const override { return false; }

    const geometry::Point& from() const { return m_from.GetValueRef(); }
    const geometry::Point& to() const { return m_to.GetValueRef(); }
    const Material* material() const { return m_material.GetValueRef(); }
    double quantity() const { return m_quantity.GetValueRef(); }
    double distance() const { return m_distance.GetValueRef(); }
    const date::Date& startTime() const { return m_startTime.GetValueRef(); }
    const date::Date& finishTime() const { return m_finishTime.GetValueRef(); }

    Quantity get_quantity_u() const;
    Quantity get_distance_u() const;

private:
    serialization::StaticReadValueProperty<geometry::Point, "from"> m_from {this};
    serialization::StaticReadValueProperty<geometry::Point, "to"> m_to {this};
    serialization::StaticReadValueProperty<const Material*, "material"> m_material {this, nullptr};
    serialization::StaticReadValueProperty<double, "quantity"> m_quantity {this, 0.0};
    serialization::StaticReadValueProperty<double, "distance"> m_distance {this, 0.0};
    serialization::StaticReadValueProperty<date::Date, "startTime"> m_startTime {this};
    serialization::StaticReadValueProperty<date::Date, "finishTime"> m_finishTime {this};
    serialization::StaticReadProxyProperty<Quantity, "quantity_u", serialization::CustomGet<&ActualHaul::get_quantity_u>>
        m_quantity_u {this};
    serialization::StaticReadProxyProperty<Quantity, "distance_u", serialization::CustomGet<&ActualHaul::get_distance_u>>
        m_distance_u {this};
};

} // namespace hl::domain
