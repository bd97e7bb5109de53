/*
 * Joins two non-root locations: the from-location is the object's parent, while the to-location is
 * a field of its own and keeps a registry entry pointing back. The field and that entry must
 * change together, so the constructors, SetLocationTo and the destructor register or unregister
 * alongside it. Locations pass through the project's EnsureNonRoot before they become an end.
 * After a read, the validate step of ManageState settles both ends and registers the intersection,
 * and CheckObject asserts the result.
 */
#include "domain/Intersection.h"

#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/LengthQuantity.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <algorithm>
#include <exception>

namespace hl::domain {

namespace {

// Null also for an object of another kind, so a parent of any kind can be passed in.
Location* AsLocation(Object* object)
{
    return object != nullptr && object->IsKindOf(Location::ClassId()) ? static_cast<Location*>(object) : nullptr;
}

// The location itself when it is no root, else the project's last
// first-level location (made when there is none).
Location* NonRoot(Location& location)
{
    return location.GetProject().EnsureNonRoot(&location);
}

} // namespace

// The ends the two-location constructor derives, each location passed
// through EnsureNonRoot first.
struct Intersection::Ends {
    Location* from = nullptr;
    double stationFrom = 0.0;
    Location* to = nullptr;
    double stationTo = 0.0;

    // The initialisers run in the order the members are declared, so each location is settled
    // before its station is read. A location starting at 250.0 gives 250.0, one without a start
    // station gives 0.0.
    Ends(Location& fromLocation, Location& toLocation)
        : from(NonRoot(fromLocation))
        , stationFrom(from->GetStartStation().value_or(0.0))
        , to(NonRoot(toLocation))
        , stationTo(to->GetStartStation().value_or(0.0))
    {
    }
};

const boost::uuids::uuid& Intersection::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("6b28cf66-c351-5479-8284-5d233851dedf");
    return id;
}

// The lambda runs while the base is being built, which puts the length check ahead of everything
// else: -1 throws, 0 is accepted.
Intersection::Intersection(
    Location& from, double stationFrom, Location& to, double stationTo, double length, bool twoWay)
    : Object([&]() -> Object* {
        // Refused before a location is made or anything is registered.
        if (length < 0) {
            HL_THROW(Exception(ExceptionCode::NEGATIVE));
        }
        return NonRoot(from);
    }())
{
    m_locationTo.SetValueDirect(NonRoot(to));
    m_stationFrom.SetValueDirect(stationFrom);
    m_stationTo.SetValueDirect(stationTo);
    m_length.SetValueDirect(length);
    m_twoWay.SetValueDirect(twoWay);
    // Has to follow the assignment of m_locationTo, because locationTo() reads that field.
    locationTo()->AddIntersection(*this);
}

Intersection::Intersection(const Ends& ends)
    : Intersection(*ends.from, ends.stationFrom, *ends.to, ends.stationTo, 0.0, true)
{
}

// The temporary Ends lives until the delegated constructor has returned, so passing it by
// reference is sound.
Intersection::Intersection(Location& from, Location& to)
    : Intersection(Ends(from, to))
{
}

Intersection::Intersection(Location& location)
    : Intersection(location, location)
{
}

// The root is exchanged for a first-level location up front, and both ends then become that one
// location.
Intersection::Intersection(Project& project)
    : Intersection(*project.EnsureNonRoot(project.rootLocation()))
{
}

Intersection::Intersection(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

// The copy needs a registry entry of its own at the shared to-location; a source read without one
// has none to pass on.
Intersection::Intersection(const Intersection& other)
    : Object(other)
{
    m_locationTo.SetValueDirect(other.locationTo());
    m_stationFrom.SetValueDirect(other.stationFrom());
    m_stationTo.SetValueDirect(other.stationTo());
    m_length.SetValueDirect(other.length());
    m_twoWay.SetValueDirect(other.twoWay());
    m_timingTask.SetValueDirect(other.timingTask());
    if (locationTo() != nullptr) {
        locationTo()->AddIntersection(*this);
    }
}

Intersection::~Intersection()
{
    Location* to = locationTo();
    if (to == nullptr || to->IsDestroying()) {
        return;
    }
    try {
        to->RemoveIntersection(*this);
    } catch (const std::exception& error) {
        // A destructor cannot pass the failure on; the registry entry stays.
        HL_LOG(error) << "Unregistering " << *this << " from " << *to << " failed: " << error.what();
    }
}

bool Intersection::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Intersection::Clone() const
{
    return serialization::Create<Intersection>(*this);
}

// Only a haul can use an intersection, and it does so when its route has an entry with this very
// object, compared by address. The kind check is what makes the cast below valid.
bool Intersection::IsPresent(const Object& other) const
{
    if (!other.IsKindOf(Haul::ClassId())) {
        return false;
    }
    const Haul::Route& route = static_cast<const Haul&>(other).route();
    return std::any_of(
        route.begin(), route.end(), [this](const Haul::RouteEntry& entry) { return entry.first == this; });
}

void Intersection::SetParent(Object* newParent)
{
    SetNonRootLocationParent(*this, newParent);
}

Location* Intersection::GetLocationFrom() const
{
    return AsLocation(parent());
}

void Intersection::SetLocationFrom(Location* location)
{
    // The cast makes the std::any hold an Object*; any_cast matches the exact type, so a Location*
    // would not be found as one.
    GetProperty("parent")->SetValue(std::any(static_cast<Object*>(GetProject().EnsureNonRoot(location))));
}

// Leaves the old registry before the field is overwritten, as the old location is known only from
// there. Setting the same location again removes and adds the entry, so it ends up registered
// once.
void Intersection::SetLocationTo(Location* const& location)
{
    if (Location* current = locationTo()) {
        current->RemoveIntersection(*this);
    }
    Location* target = GetProject().EnsureNonRoot(location);
    NotifyChange();
    m_locationTo.SetValueDirect(target);
    target->AddIntersection(*this);
}

// Unlike the constructor, which throws, this turns a negative length into zero: -5 is stored as 0,
// 12.5 as it is.
void Intersection::SetLength(const double& value)
{
    NotifyChange();
    m_length.SetValueDirect(value >= 0 ? value : 0.0);
}

// Whatever is not the from-location, null included, is answered with the from-location, so callers
// should pass one of the two ends.
Location* Intersection::GetOtherLocation(const Location* location) const
{
    return location == GetLocationFrom() ? locationTo() : GetLocationFrom();
}

Quantity Intersection::get_stationFrom_u() const
{
    return ToLengthQuantity(*this, stationFrom());
}

void Intersection::set_stationFrom_u(const Quantity& quantity)
{
    SetFromLengthQuantity(*this, m_stationFrom, quantity);
}

// Follows the plain field, so the value with a unit and the bare number are locked or open
// together.
bool Intersection::is_editable_stationFrom_u() const
{
    return m_stationFrom.IsEditable();
}

Quantity Intersection::get_stationTo_u() const
{
    return ToLengthQuantity(*this, stationTo());
}

void Intersection::set_stationTo_u(const Quantity& quantity)
{
    SetFromLengthQuantity(*this, m_stationTo, quantity);
}

bool Intersection::is_editable_stationTo_u() const
{
    return m_stationTo.IsEditable();
}

Quantity Intersection::get_length_u() const
{
    return ToLengthQuantity(*this, length());
}

void Intersection::set_length_u(const Quantity& quantity)
{
    SetFromLengthQuantity(*this, m_length, quantity);
}

bool Intersection::is_editable_length_u() const
{
    return m_length.IsEditable();
}

void Intersection::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    // An intersection read without its to-location is attached to one when
    // it validates.
    TakeRestoredReferences(danglingFieldIds, {"locationTo"});
}

void Intersection::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    Project& project = GetProject();
    // The from-location is settled first; when it is missing or a root, EnsureNonRoot supplies the
    // replacement.
    GetProperty("parent")->SetValue(std::any(static_cast<Object*>(project.EnsureNonRoot(GetLocationFrom()))));
    // Registered whether or not the file's registry held it; a file without
    // a to-location has nothing to unregister from.
    SetLocationTo(locationTo());
}

void Intersection::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    Location* to = locationTo();
    // A to-location that is also the from-location gets no separate tie here.
    if (to != nullptr && to != GetLocationFrom()) {
        WhenDestroyedDestroy(*to);
    }
    if (const Task* task = timingTask()) {
        // The intersection outlives its timing task, so the pointer is cleared when the task goes;
        // a destroyed to-location, in contrast, takes the intersection with it.
        task->GetDestroyedSignal().Connect(*this, [this] { m_timingTask.SetValueImpl(nullptr); });
    }
}

void Intersection::CheckObject() const
{
    Object::CheckObject();
    HL_ASSERT(locationFrom() && !locationFrom()->IsRoot());
    HL_ASSERT(locationTo() && !locationTo()->IsRoot());
    const Location::Objects& objects = locationTo()->objects();
    // The cast only matches the key type of the set; nothing is changed through it.
    HL_ASSERT(objects.find(const_cast<Intersection*>(this)) != objects.end());
}

// An object that belongs to no project yet takes the project of its new parent; with neither, the
// call throws before anything changes.
void SetNonRootLocationParent(Object& object, Object* parent)
{
    Project* project = Object::FindProject(&object);
    if (project == nullptr) {
        project = Object::FindProject(parent);
    }
    if (project == nullptr) {
        HL_THROW(Exception(ExceptionCode::IS_NULL));
    }
    // The qualified name bypasses virtual dispatch. A plain SetParent would reach
    // Intersection::SetParent, which calls this function again without end.
    object.Object::SetParent(project->EnsureNonRoot(AsLocation(parent)));
}

} // namespace hl::domain
