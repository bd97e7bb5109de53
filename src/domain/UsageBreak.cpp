/*
 * Keeps a usage break attached to a non-root location and exposes its two stations both as plain
 * numbers and as length quantities. The parent is the only record of the location: reading it
 * inspects the parent, and setting it goes through the "parent" property. Construction,
 * reparenting and validation each redirect an unsuitable parent, and CheckObject asserts the
 * outcome.
 */
#include "domain/UsageBreak.h"

#include "domain/Intersection.h"
#include "domain/LengthQuantity.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

namespace hl::domain {

const boost::uuids::uuid& UsageBreak::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("6550234c-c1cd-5fb8-996c-2fb81dc12875");
    return id;
}

UsageBreak::UsageBreak(Location& location)
    : Object(location.GetProject().EnsureNonRoot(&location))
{
}

UsageBreak::UsageBreak(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

// Only these three properties store a value of their own. The location and the "_u" properties are
// computed through getters, so there is nothing of theirs to copy here.
UsageBreak::UsageBreak(const UsageBreak& other)
    : Object(other)
{
    m_startStation.SetValueDirect(other.startStation());
    m_endStation.SetValueDirect(other.endStation());
    m_timingTask.SetValueDirect(other.timingTask());
}

bool UsageBreak::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* UsageBreak::Clone() const
{
    return serialization::Create<UsageBreak>(*this);
}

void UsageBreak::SetParent(Object* newParent)
{
    SetNonRootLocationParent(*this, newParent);
}

// Null when there is no parent or the parent is no location; the class check has to precede the
// static_cast.
Location* UsageBreak::GetLocation() const
{
    Object* owner = parent();
    return owner != nullptr && owner->IsKindOf(Location::ClassId()) ? static_cast<Location*>(owner) : nullptr;
}

void UsageBreak::SetLocation(Location* location)
{
    // std::any remembers the exact static type, so the pointer is cast to Object* before it is
    // wrapped; otherwise the any would hold a Location*.
    GetProperty("parent")->SetValue(std::any(static_cast<Object*>(location)));
}

Quantity UsageBreak::get_startStation_u() const
{
    return ToLengthQuantity(*this, startStation());
}

void UsageBreak::set_startStation_u(const Quantity& quantity)
{
    // Writes to m_startStation, the single stored value, so the number and the quantity cannot
    // drift apart.
    SetFromLengthQuantity(*this, m_startStation, quantity);
}

bool UsageBreak::is_editable_startStation_u() const
{
    return m_startStation.IsEditable();
}

Quantity UsageBreak::get_endStation_u() const
{
    return ToLengthQuantity(*this, endStation());
}

void UsageBreak::set_endStation_u(const Quantity& quantity)
{
    SetFromLengthQuantity(*this, m_endStation, quantity);
}

bool UsageBreak::is_editable_endStation_u() const
{
    return m_endStation.IsEditable();
}

void UsageBreak::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    // Like an intersection, a usage break read under the root location (or
    // under no location) moves to a real one: routing never looks at the
    // root location, so it would close nothing and fail every check.
    GetProperty("parent")->SetValue(std::any(static_cast<Object*>(GetProject().EnsureNonRoot(location()))));
}

void UsageBreak::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    if (const Task* task = timingTask()) {
        // timingTask is a plain pointer, so it is cleared when the task signals its destruction;
        // without this it would be left dangling.
        task->GetDestroyedSignal().Connect(*this, [this] { m_timingTask.SetValueImpl(nullptr); });
    }
}

void UsageBreak::CheckObject() const
{
    Object::CheckObject();
    // The null test comes first because IsRoot is called through the pointer.
    HL_ASSERT(location() && !location()->IsRoot());
}

} // namespace hl::domain
