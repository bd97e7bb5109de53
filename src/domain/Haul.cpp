/*
 * Keeps a haul of material as a child of the task it comes from and lists it as incoming at the
 * task it goes to. A newly made haul passes its checks before it joins either task, while copying
 * one repeats none of them. The route is a flat list of pairs, the arrival side and then the
 * departure side of one intersection, and is turned into stretches of location on request.
 * RestoreSubjects ties the haul's life to what it refers to, so that it is destroyed, not
 * repaired, when a task changes location.
 */
#include "domain/Haul.h"

#include "domain/Exception.h"
#include "domain/HaulValues.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace hl::domain {

namespace {

// The spans of a route from a centre station on one location to a centre
// station on another. Fails, naming the broken condition, for a route that
// does not lead there; never reads past the route's end.
Haul::LocationSpans MakeLocationSpans(const Location* sourceLocation, double sourceCenter,
    const Location* destinationLocation, double destinationCenter, const Haul::Route& route)
{
    // Each span is a location, the station where the haul enters it and the station where it
    // leaves. The last is 0 until the next arrival or the destination fills it in. Example: from
    // location A at 100, through an intersection that joins A at 250 to B at 40, to a centre at 90
    // on B, gives (A, 100, 250) and (B, 40, 90).
    Haul::LocationSpans result;
    result.emplace_back(sourceLocation, sourceCenter, 0.0);
    // Must come before the loop, which steps by two and reads the entry after the current one; an
    // odd count would take it past the end.
    if (route.size() % 2 != 0) {
        HL_THROW_MESSAGE("route().size() % 2 == 0");
    }
    for (auto i = route.begin(); i != route.end(); i += 2) {
        const Intersection* is = i->first;
        if (is == nullptr) {
            HL_THROW_MESSAGE("i->first != nullptr");
        }
        if (GetLocation(*is, i->second) != std::get<0>(result.back())) {
            HL_THROW_MESSAGE("&GetLocation(*is, i->second) == std::get<0>(result.back())");
        }
        std::get<2>(result.back()) = GetStation(*is, i->second);
        const auto departure = i + 1;
        if (departure->first != is) {
            HL_THROW_MESSAGE("i->first == is");
        }
        result.emplace_back(GetLocation(*is, departure->second), GetStation(*is, departure->second), 0.0);
    }
    // With an empty route this demands that both tasks lie on the same location, and the single
    // span then runs from centre to centre.
    if (std::get<0>(result.back()) != destinationLocation) {
        HL_THROW_MESSAGE("std::get<0>(result.back()) == destination()->location()");
    }
    std::get<2>(result.back()) = destinationCenter;
    return result;
}

// The conditions under which MakeLocationSpans fails, checked without
// making the spans.
bool RouteLeadsBetween(
    const Location* sourceLocation, const Location* destinationLocation, const Haul::Route& route) noexcept
{
    // Keep these tests in step with MakeLocationSpans. CheckedSource calls that function for its
    // exception after a false result here, so a route refused here but accepted there would let
    // the haul be made.
    if (route.size() % 2 != 0) {
        return false;
    }
    const Location* at = sourceLocation;
    for (auto i = route.begin(); i != route.end(); i += 2) {
        const Intersection* is = i->first;
        if (is == nullptr || GetLocation(*is, i->second) != at) {
            return false;
        }
        const auto departure = i + 1;
        if (departure->first != is) {
            return false;
        }
        at = GetLocation(*is, departure->second);
    }
    return at == destinationLocation;
}

// Filled by position in the constructor of Haul, so the order of the fields matters: two stations
// swapped there would still compile.
struct HaulEnds {
    Task& source;
    double sourceStart;
    double sourceCenter;
    double sourceEnd;
    Task& destination;
    double destinationStart;
    double destinationCenter;
    double destinationEnd;
};

// Runs every check before the haul joins its source task, so that a refused
// haul leaves no trace on either task.
Object* CheckedSource(const HaulEnds& ends, double quantity, double distance, const Haul::Route& route,
    const date::Date& startTime, const date::Date& finishTime)
{
    CheckHaulValues(distance, quantity, startTime, finishTime);
    // Written as a negated "less than" so that a NaN station is refused too, as is an empty range.
    if (!(ends.sourceStart < ends.sourceEnd) || !(ends.destinationStart < ends.destinationEnd)) {
        HL_THROW(Exception(ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION));
    }
    if (ends.sourceStart > ends.sourceCenter || ends.destinationStart > ends.destinationCenter) {
        HL_THROW(Exception(ExceptionCode::CENTER_STATION_SMALLER_THAN_BEGIN_STATION));
    }
    // A NaN centre slips through the comparison above, which is false for it, and is caught here
    // by the negation. A centre equal to the start or the end is allowed.
    if (!(ends.sourceCenter <= ends.sourceEnd) || !(ends.destinationCenter <= ends.destinationEnd)) {
        HL_THROW(Exception(ExceptionCode::CENTER_STATION_GREATER_THAN_END_STATION));
    }
    // Material would go round at no cost, and the task would hold the haul
    // both as a child and as an incoming haul.
    if (&ends.source == &ends.destination) {
        HL_THROW_MESSAGE("&source != &destination");
    }
    // The spans are made, to name the broken condition, only for a route
    // that does not lead between the tasks.
    if (!RouteLeadsBetween(ends.source.location(), ends.destination.location(), route)) {
        // Called for its exception; the spans themselves are dropped.
        MakeLocationSpans(ends.source.location(), ends.sourceCenter, ends.destination.location(),
            ends.destinationCenter, route);
    }
    return &ends.source;
}

} // namespace

// True picks the "from" side of the intersection and false the "to" side. GetStation must use the
// same meaning, or a span would pair one location with a station on the other.
const Location* GetLocation(const Intersection& intersection, bool side)
{
    return side ? intersection.locationFrom() : intersection.locationTo();
}

double GetStation(const Intersection& intersection, bool side)
{
    return side ? intersection.stationFrom() : intersection.stationTo();
}

const boost::uuids::uuid& Haul::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("85742dd7-a1b3-5d1a-a8de-4c085441b10c");
    return id;
}

// The checks run inside the base class's argument, before Object is constructed with the source as
// parent. Moving them into the body would be too late: the haul would already be a child of the
// source when one of them threw.
Haul::Haul(Task& source, double sourceStartStation, double sourceCenterStation, double sourceEndStation,
    Task& destination, double destinationStartStation, double destinationCenterStation, double destinationEndStation,
    double quantity, Material& sourceMaterial, Material* refined, double distance, const Route& route,
    const date::Date& startTime, const date::Date& finishTime, bool calculated)
    : Object(CheckedSource({source, sourceStartStation, sourceCenterStation, sourceEndStation, destination,
                               destinationStartStation, destinationCenterStation, destinationEndStation},
          quantity, distance, route, startTime, finishTime))
{
    m_destination.SetValueDirect(&destination);
    m_sourceMaterial.SetValueDirect(&sourceMaterial);
    m_refined.SetValueDirect(refined);
    m_sourceStartStation.SetValueDirect(sourceStartStation);
    m_sourceCenterStation.SetValueDirect(sourceCenterStation);
    m_sourceEndStation.SetValueDirect(sourceEndStation);
    m_destinationStartStation.SetValueDirect(destinationStartStation);
    m_destinationCenterStation.SetValueDirect(destinationCenterStation);
    m_destinationEndStation.SetValueDirect(destinationEndStation);
    m_quantity.SetValueDirect(quantity);
    const Material* destinationMaterial = destination.material();
    // The quantity converted to the destination's material: 100 with a coefficient of 1.2 is
    // stored as 120. Without a material at the destination it is 0.
    m_destinationQuantity.SetValueDirect(
        destinationMaterial != nullptr ? quantity * sourceMaterial.GetCoeffTo(*destinationMaterial) : 0.0);
    m_distance.SetValueDirect(distance);
    m_startTime.SetValueDirect(startTime);
    m_finishTime.SetValueDirect(finishTime);
    m_route.SetValueDirect(route);
    m_calculated.SetValueDirect(calculated);
    // Comes last so that the destination task finds every field set when it is handed the haul.
    destination.AddIncomingHaul(*this);
}

Haul::Haul(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

// Copies the destination quantity as stored instead of converting again, and joins the
// destination's incoming hauls like a new haul. The destination may be null here, unlike in the
// constructor above, which takes a reference.
Haul::Haul(const Haul& other)
    : Object(other)
{
    m_destination.SetValueDirect(other.destination());
    m_sourceMaterial.SetValueDirect(other.sourceMaterial());
    m_refined.SetValueDirect(other.refined());
    m_sourceStartStation.SetValueDirect(other.sourceStartStation());
    m_sourceCenterStation.SetValueDirect(other.sourceCenterStation());
    m_sourceEndStation.SetValueDirect(other.sourceEndStation());
    m_destinationStartStation.SetValueDirect(other.destinationStartStation());
    m_destinationCenterStation.SetValueDirect(other.destinationCenterStation());
    m_destinationEndStation.SetValueDirect(other.destinationEndStation());
    m_quantity.SetValueDirect(other.quantity());
    m_destinationQuantity.SetValueDirect(other.destinationQuantity());
    m_distance.SetValueDirect(other.distance());
    m_startTime.SetValueDirect(other.startTime());
    m_finishTime.SetValueDirect(other.finishTime());
    m_route.SetValueDirect(other.route());
    m_calculated.SetValueDirect(other.calculated());
    if (Task* task = destination()) {
        task->AddIncomingHaul(*this);
    }
}

bool Haul::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

// Goes through the copy constructor, so the clone is listed at the destination task as well.
Object* Haul::Clone() const
{
    return serialization::Create<Haul>(*this);
}

// The source is not stored: it is the parent, when that is a task. The class test is what makes
// the static_cast valid; a haul without a parent, or under another kind of object, has a null
// source.
Task* Haul::source() const
{
    Object* owner = parent();
    return owner != nullptr && owner->IsKindOf(Task::ClassId()) ? static_cast<Task*>(owner) : nullptr;
}

// Read from the destination task at each call, so it follows that task's material; null without a
// destination or a material.
Material* Haul::destinationMaterial() const
{
    return destination() != nullptr ? destination()->material() : nullptr;
}

void Haul::CheckObject() const
{
    Object::CheckObject();
    HL_ASSERT(source());
    HL_ASSERT(source() == parent());
    HL_ASSERT(destination());
    HL_ASSERT(sourceMaterial());
    for (const RouteEntry& entry : route()) {
        HL_ASSERT(entry.first != nullptr);
    }
    // Compares just the two ends of the route with the tasks' locations, not the joins between its
    // pairs; HasRouteBetweenTasks walks them all. The null checks above must come first, since
    // this follows the intersection pointers.
    HL_ASSERT(route().empty() || ((route().front().second ? route().front().first->locationFrom() : route().front().first->locationTo() ) == source()->location() && (route().back().second ? route().back().first->locationFrom() : route().back().first->locationTo()) == destination()->location()));
}

void Haul::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    TakeRestoredReferences(danglingFieldIds, {});
    RequireRestoredReference(destination(), "destination");
}

void Haul::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    switch (memento.GetOperation()) {
    case serialization::Memento::RESTORE: {
        // Older files; a former field that is present wins. Their
        // "destinationMaterialType" has no place: the destination material
        // is the destination task's. Asked of every haul restored: the ids
        // are made once, not per haul.
        static const std::string sourceMaterialType = "sourceMaterialType";
        static const std::string amount = "amount";
        static const std::string destinationAmount = "destinationAmount";
        m_sourceMaterial.Restore(memento, sourceMaterialType);
        m_quantity.Restore(memento, amount);
        m_destinationQuantity.Restore(memento, destinationAmount);
        break;
    }
    case serialization::Memento::VALIDATE: {
        // The oldest files name the source material by its id only.
        static const std::string sourceQuantityType = "sourceQuantityType";
        boost::uuids::uuid id {};
        // An absent or nil id leaves the material as the RESTORE step set it. An id that names no
        // object, or one that is not a Material, sets it to null.
        if (memento.Get(sourceQuantityType, id) && !id.is_nil()) {
            NotifyChange();
            serialization::StateObject* object = GetStateManager().GetObjectManager().GetObject(id);
            m_sourceMaterial.SetValueDirect(object != nullptr && object->IsKindOf(Material::ClassId())
                    ? static_cast<Material*>(object)
                    : nullptr);
        }
        break;
    }
    default:
        break;
    }
}

void Haul::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    // A haul ties to a few objects: each once, in the order first named,
    // found among those listed so far by a walk rather than through a set
    // (every haul of a document runs this as it is opened).
    const Route& path = route();
    // On the stack for a route through a couple of intersections at most.
    boost::container::small_vector<serialization::StateObject*, 8> ties;
    // At most two tasks, two materials and one object per route entry. Two intersections make four
    // entries, so 4 + 4 just fits the eight places on the stack.
    ties.reserve(4 + path.size());
    const auto tied = [&ties](const serialization::StateObject* object) {
        return std::find(ties.begin(), ties.end(), object) != ties.end();
    };
    const auto tie = [&](const serialization::StateObject* object) {
        if (object != nullptr && !tied(object)) {
            // The route holds const pointers, while WhenDestroyedDestroy is given a non-const
            // object.
            ties.push_back(const_cast<serialization::StateObject*>(object));
        }
    };
    tie(source());
    tie(destination());
    tie(sourceMaterial());
    tie(refined());
    boost::container::small_vector<const Intersection*, 4> intersections;
    for (const RouteEntry& entry : path) {
        // Asked before the tie below, which would make the answer true for every entry and leave
        // the list empty. The departure entry of a pair names the same intersection as the arrival
        // and is skipped, so that each one is connected once.
        if (entry.first != nullptr && !tied(entry.first)) {
            intersections.push_back(entry.first);
        }
        tie(entry.first);
    }
    for (serialization::StateObject* object : ties) {
        WhenDestroyedDestroy(*object);
    }

    // The route holds for the locations the tasks had when it was chosen. Once one of them
    // changes, the haul is removed rather than kept with a route that may no longer lead there.
    const auto destroy = [this] { Destroy(); };
    if (Task* task = source()) {
        task->GetLocationChangedSignal().Connect(*this, destroy);
    }
    // One task at both ends, which the constructor refuses, would otherwise be connected twice.
    if (Task* task = destination(); task != nullptr && task != source()) {
        task->GetLocationChangedSignal().Connect(*this, destroy);
    }
    for (const Intersection* intersection : intersections) {
        // The names must match properties of Intersection, as the result is used without a null
        // test. Its stations are not watched: GetHaulLocationSpans reads them afresh at each call.
        for (const char* name : {"parent", "locationFrom", "locationTo"}) {
            intersection->GetProperty(name)->GetChangedSignal().Connect(*this, destroy);
        }
    }
}

// Throws when the route no longer leads between the tasks' present locations. Ask
// HasRouteBetweenTasks first where that can happen.
Haul::LocationSpans Haul::GetHaulLocationSpans() const
{
    const Task* from = source();
    const Task* to = destination();
    HL_ASSERT(from != nullptr && to != nullptr);
    return MakeLocationSpans(from->location(), sourceCenterStation(), to->location(), destinationCenterStation(), route());
}

// Answers false instead of failing for a missing task or a broken route, and builds no spans.
bool Haul::HasRouteBetweenTasks() const noexcept
{
    const Task* from = source();
    const Task* to = destination();
    return from != nullptr && to != nullptr && RouteLeadsBetween(from->location(), to->location(), route());
}

// Fails as GetHaulLocationSpans does for a broken route. A haul within one location gives that
// location's name alone.
std::string Haul::GetRouteString() const
{
    std::string text;
    for (const LocationSpan& span : GetHaulLocationSpans()) {
        // Tests the text so far, not the position, so a first location with an empty name is not
        // followed by a separator.
        if (!text.empty()) {
            text += " \xE2\x86\x92 ";
        }
        text += std::get<0>(span)->GetName();
    }
    return text;
}

Quantity Haul::GetStationQuantity(double station) const
{
    return Quantity(station, GetLengthUnit(this));
}

Quantity Haul::get_quantity_u() const
{
    return Quantity(quantity(), sourceMaterial(), GetMaterialUnit(sourceMaterial()));
}

Quantity Haul::get_destinationQuantity_u() const
{
    // May be null, and is then passed on as null to both the quantity and the choice of unit.
    const Material* material = destinationMaterial();
    return Quantity(destinationQuantity(), material, GetMaterialUnit(material));
}

} // namespace hl::domain
