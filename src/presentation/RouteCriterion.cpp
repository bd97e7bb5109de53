/*
 * Decides whether a haul's route fits the rule. IsPresent picks exactly one test: road classes
 * come before a named object, and with neither in use every haul passes. The location and the
 * intersection are two typed views of the single object property, so at most one kind is named at
 * a time. The three tests cast to Haul without checking and rely on the kind check in IsPresent.
 */
#include "presentation/RouteCriterion.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "serialization/StringConversion.h"
#include "utils/Numeric.h"

#include <algorithm>

namespace hl::presentation {

const boost::uuids::uuid& RouteCriterion::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("c741e100-adf9-11e9-a2a3-2a2ae2dbcce4");
    return id;
}

RouteCriterion::RouteCriterion(domain::Object* parent)
    : Criterion(parent, MAX_OPERATORS)
{
}

RouteCriterion::RouteCriterion(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Criterion(manager, objectId)
{
}

RouteCriterion::RouteCriterion(const RouteCriterion& other)
    : Criterion(other)
{
    m_object.SetValueDirect(other.object());
    m_station.SetValueDirect(other.station());
    m_direction.SetValueDirect(other.direction());
    m_roadClasses.SetValueDirect(other.roadClasses());
    m_roadClassAllow.SetValueDirect(other.roadClassAllow());
    m_useRoadClasses.SetValueDirect(other.useRoadClasses());
}

bool RouteCriterion::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Criterion::IsKindOf(classId);
}

domain::Object* RouteCriterion::Clone() const
{
    auto* copy = serialization::Create<RouteCriterion>(*this);
    // The copy constructor takes over the properties, while the nested criteria are cloned here
    // and put under the copy. The list being walked is this object's own and stays as it is.
    for (const Criterion* child : GetCriteria()) {
        child->Clone()->SetParent(copy);
    }
    return copy;
}

void RouteCriterion::RestoreSubjects()
{
    Criterion::RestoreSubjects();
    if (object() != nullptr) {
        // A rule whose object is gone would otherwise turn into one that every haul passes.
        WhenDestroyedDestroy(*object());
    }
}

domain::Location* RouteCriterion::GetLocation() const
{
    domain::Object* named = object();
    // The kind is checked before the static_cast, so an intersection reads as null here instead of
    // being misread as a location.
    return named != nullptr && named->IsKindOf(domain::Location::ClassId()) ? static_cast<domain::Location*>(named)
                                                                           : nullptr;
}

domain::Intersection* RouteCriterion::GetIntersection() const
{
    domain::Object* named = object();
    return named != nullptr && named->IsKindOf(domain::Intersection::ClassId())
        ? static_cast<domain::Intersection*>(named)
        : nullptr;
}

void RouteCriterion::SetLocation(domain::Location* const& location)
{
    // Compared with the view rather than with the object itself. Setting a location and then a
    // null intersection therefore leaves the location in place, since the intersection view is
    // null already.
    if (location != GetLocation()) {
        SetObjectView(location);
    }
}

void RouteCriterion::SetIntersection(domain::Intersection* const& intersection)
{
    if (intersection != GetIntersection()) {
        SetObjectView(intersection);
    }
}

void RouteCriterion::SetObjectView(domain::Object* object)
{
    NotifyChange();
    m_object.SetValueImpl(object);
}

bool RouteCriterion::IsPresent(const domain::Object& object) const
{
    if (!object.IsKindOf(domain::Haul::ClassId())) {
        return false;
    }
    if (useRoadClasses()) {
        return IsRoadClassPresent(object);
    }
    if (const domain::Intersection* intersection = GetIntersection()) {
        return IsIntersectionPresent(object, *intersection);
    }
    if (const domain::Location* location = GetLocation()) {
        return IsLocationPresent(object, *location);
    }
    return true;
}

bool RouteCriterion::IsRoadClassPresent(const domain::Object& object) const
{
    const auto& haul = static_cast<const domain::Haul&>(object);
    // The first listed class settles the answer. For the list {"A"} and a route over B and then A,
    // the rule passes when allowing and fails when avoiding; a route over B alone gives the
    // opposite. With an empty list, allowing fails every haul and avoiding passes every one. Spans
    // without a location do not count.
    for (const auto& span : haul.GetHaulLocationSpans()) {
        const domain::Location* location = std::get<0>(span);
        if (location != nullptr && roadClasses().contains(location->roadClass())) {
            return roadClassAllow();
        }
    }
    return !roadClassAllow();
}

bool RouteCriterion::IsIntersectionPresent(const domain::Object& object, const domain::Intersection& intersection) const
{
    const auto& haul = static_cast<const domain::Haul&>(object);
    // The first entry naming the intersection is the side the haul first
    // reaches it on.
    for (const auto& [crossed, fromSide] : haul.route()) {
        if (crossed == &intersection) {
            // FORWARD needs fromSide to be true and BACKWARD needs it false. The first crossing
            // decides, even if the haul comes back later from the other side.
            return direction() == ANY || (direction() == FORWARD) == fromSide;
        }
    }
    return false;
}

bool RouteCriterion::IsLocationPresent(const domain::Object& object, const domain::Location& location) const
{
    const auto& haul = static_cast<const domain::Haul&>(object);
    for (const auto& [spanLocation, entry, exit] : haul.GetHaulLocationSpans()) {
        if (spanLocation != &location) {
            continue;
        }
        // Entry and exit may come in either order: a span from 500 down to 200 covers the station
        // 300. Both ends count as covered.
        if (station() && !(utils::IsGreaterOrEqual(*station(), std::min(entry, exit))
                && utils::IsLessOrEqual(*station(), std::max(entry, exit)))) {
            continue;
        }
        // A span whose entry and exit coincide has no direction of its own and fits either one.
        // Otherwise 500 to 200 is BACKWARD and 200 to 500 is FORWARD.
        const bool matches = direction() == ANY || utils::AreEqual(entry, exit, 1e-9, 1e-9)
            || (direction() == FORWARD ? exit > entry : exit < entry);
        // A span that does not fit is no final answer, since a later span may cover the same
        // location again.
        if (matches) {
            return true;
        }
    }
    return false;
}

} // namespace hl::presentation
