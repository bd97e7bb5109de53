/*
 * Makes, copies and restores the record of one haul and ties its life to that of its material. A
 * new haul has its values checked before the base class sees the project, while a restored one
 * starts empty and is filled through ManageState.
 */
#include "domain/ActualHaul.h"

#include "domain/HaulValues.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"

namespace hl::domain {

namespace {

// Runs the checks before the object joins the project, so that a refused
// haul leaves no trace there.
Object* CheckedParent(Project& project, double quantity, double distance, const date::Date& startTime,
    const date::Date& finishTime)
{
    CheckHaulValues(distance, quantity, startTime, finishTime);
    return &project;
}

} // namespace

const boost::uuids::uuid& ActualHaul::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("48a21772-9932-46d1-9051-59e07dc3910d");
    return id;
}

// The checks run while the argument for the base constructor is worked out, so they come before
// any part of this object exists. Moved into the body, they would run after Object had already
// been given its parent.
ActualHaul::ActualHaul(Project& project, const geometry::Point& from, const geometry::Point& to, double quantity,
    const Material& material, double distance, const date::Date& startTime, const date::Date& finishTime)
    : Object(CheckedParent(project, quantity, distance, startTime, finishTime))
{
    m_from.SetValueDirect(from);
    m_to.SetValueDirect(to);
    m_material.SetValueDirect(&material);
    m_quantity.SetValueDirect(quantity);
    m_distance.SetValueDirect(distance);
    m_startTime.SetValueDirect(startTime);
    m_finishTime.SetValueDirect(finishTime);
}

ActualHaul::ActualHaul(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

ActualHaul::ActualHaul(const ActualHaul& other)
    : Object(other)
{
    m_from.SetValueDirect(other.from());
    m_to.SetValueDirect(other.to());
    m_material.SetValueDirect(other.material());
    m_quantity.SetValueDirect(other.quantity());
    m_distance.SetValueDirect(other.distance());
    m_startTime.SetValueDirect(other.startTime());
    m_finishTime.SetValueDirect(other.finishTime());
}

bool ActualHaul::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* ActualHaul::Clone() const
{
    return serialization::Create<ActualHaul>(*this);
}

void ActualHaul::ManageState(serialization::Memento& memento)
{
    // The base class goes first; then, on restoring only, the older names are read into the same
    // properties: "materialType" into the material and "amount" into the quantity.
    Object::ManageState(memento);
    if (memento.GetOperation() == serialization::Memento::RESTORE) {
        m_material.Restore(memento, "materialType");
        m_quantity.Restore(memento, "amount");
    }
}

void ActualHaul::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    // The material is null until it has been set or restored, and then there is nothing to follow.
    if (const Material* current = material()) {
        WhenDestroyedDestroy(const_cast<Material&>(*current));
    }
}

Quantity ActualHaul::get_quantity_u() const
{
    return Quantity(quantity(), material(), GetMaterialUnit(material()));
}

Quantity ActualHaul::get_distance_u() const
{
    // The length unit is looked up from this object, whereas the unit of the quantity depends on
    // the material.
    return Quantity(distance(), GetLengthUnit(this));
}

} // namespace hl::domain
