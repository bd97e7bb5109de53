/*
 * Keeps a tree of layouts and turns it into the spans of a station axis. Whether a layout is root,
 * main or side follows only from how many layouts lie above it, and that role decides how children
 * are sorted and which calls are allowed. For each main layout, MakeSpansImpl overlays the stacked
 * side layouts on the main location's stations, cuts the result where unstacked ones branch off
 * and inserts those as spans of their own. Sizes stay in scaled station units until Normalise runs
 * once over the finished list, so the scales of different main layouts weigh against each other.
 */
#include "presentation/LocationLayout.h"

#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Router.h"
#include "domain/Task.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <boost/icl/interval_map.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace hl::presentation {

namespace {

// Tests the class id before the static_cast, so null and objects of another class both come back
// as null and callers can pass parent() unchecked.
const LocationLayout* AsLayout(const domain::Object* object)
{
    return object != nullptr && object->IsKindOf(LocationLayout::ClassId())
        ? static_cast<const LocationLayout*>(object)
        : nullptr;
}

// Where the route from a towards b leaves a; 0 for the same location or
// when there is no route.
double GetExitStation(const domain::Location& a, const domain::Location& b)
{
    if (&a == &b) {
        return 0.0;
    }
    domain::Router router(a.GetProject(), false);
    router.IgnoreDirections();
    const auto route = router.GetRoute(a, b);
    if (!route || route->second.empty()) {
        return 0.0;
    }
    return domain::Router::GetStation(route->second.front());
}

// The stretch of stations a location takes on the axis.
std::pair<double, double> GetStationRange(const domain::Location& location)
{
    const auto [start, end] = location.GetStationRange();
    // One missing end is enough to fall back to 0 to 100, so a location without stations still
    // takes up space on the axis.
    if (!start || !end) {
        return {0.0, 100.0};
    }
    // Two ends at one station would give a span of no length; a location at 20 is widened to 15 to
    // 25.
    if (utils::AreEqual(*start, *end, 1e-9, 1e-9)) {
        return {*start - 5.0, *start + 5.0};
    }
    return {*start, *end};
}

// The checked parent of a new child layout: a side layout takes none.
domain::Object* ChildLayoutParent(LocationLayout& parent)
{
    if (parent.IsSideLocation()) {
        HL_THROW_MESSAGE("Side location of side location is not supported");
    }
    return &parent;
}

using LayoutSet = std::set<const LocationLayout*>;
using StationMap = boost::icl::interval_map<double, LayoutSet>;

// Appends the spans of one main layout, not yet normalised. With the main location at 0 to 100 and
// a side layout stacked onto 40 to 60, the map splits into 0 to 40, 40 to 60 and 60 to 100, and
// the middle span has two parts. A main layout without a location adds nothing, not even its side
// layouts.
void MakeSpansImpl(const LocationLayout& main, LocationSpans& spans)
{
    HL_ASSERT(main.IsMainLocation());
    const domain::Location* mainLocation = main.location();
    if (mainLocation == nullptr) {
        return;
    }
    StationMap stations;
    const auto addInterval = [&stations](double lo, double hi, const LocationLayout& layout) {
        // Empty or backward stretches are dropped. Where stretches overlap, += splits the map and
        // unites the layout sets; right-open ends keep touching stretches from sharing a station.
        if (hi > lo) {
            stations += std::make_pair(boost::icl::interval<double>::right_open(lo, hi), LayoutSet {&layout});
        }
    };
    const auto [mainLo, mainHi] = GetStationRange(*mainLocation);
    addInterval(mainLo, mainHi, main);

    std::vector<const LocationLayout*> unstacked;
    for (const LocationLayout* child : main.GetChildLayouts()) {
        // A side layout whose location was not found in the file is left out.
        if (child->location() == nullptr) {
            continue;
        }
        if (child->stackStation()) {
            const auto [lo, hi] = GetStationRange(*child->location());
            // A stacked stretch may reach past the main location: 90 to 120 on a main location of
            // 0 to 100 leaves a last span of 100 to 120 that holds the side location alone.
            addInterval(ToParentStation(lo, *child), ToParentStation(hi, *child), *child);
        } else {
            // Filled in stationParent order, which GetChildLayouts gives below the root and the
            // gap loop relies on.
            unstacked.push_back(child);
        }
    }

    const std::size_t n = unstacked.size();
    // Alternates gaps with unstacked side layouts: n of them make n + 1 gaps, the first and last
    // open-ended. One side layout at 30 on a main location of 0 to 100 gives 0 to 30, then the
    // side layout, then 30 to 100.
    for (std::size_t i = 0; i <= n; ++i) {
        const double e = i == 0 ? std::numeric_limits<double>::lowest() : unstacked[i - 1]->stationParent();
        const double f = i == n ? std::numeric_limits<double>::max() : unstacked[i]->stationParent();
        // Side layouts that branch off at the same station have no gap between them, so their
        // spans follow each other directly.
        if (f > e) {
            const StationMap gap = stations & boost::icl::interval<double>::right_open(e, f);
            // The set of layouts is constant within one segment, so every part can run linearly
            // from its station at l to its station at m.
            for (const auto& [interval, layouts] : gap) {
                const double l = boost::icl::lower(interval);
                const double m = boost::icl::upper(interval);
                LocationSpan span;
                span.size = (m - l) * main.scale();
                for (const LocationLayout* layout : layouts) {
                    if (layout == &main) {
                        span.parts.emplace_back(mainLocation, l, m);
                    } else {
                        span.parts.emplace_back(layout->location(), ToChildStation(l, *layout), ToChildStation(m, *layout));
                    }
                }
                // The main location first, the others grouped by location in
                // the order of their ids, so that results repeat between runs.
                std::stable_sort(span.parts.begin(), span.parts.end(), [mainLocation](const auto& a, const auto& b) {
                    const domain::Location* la = std::get<0>(a);
                    const domain::Location* lb = std::get<0>(b);
                    // When exactly one of the two is the main location it goes first; when both or
                    // neither are, the ids decide.
                    if ((la == mainLocation) != (lb == mainLocation)) {
                        return la == mainLocation;
                    }
                    return serialization::LessByObjectId(la, lb);
                });
                spans.push_back(std::move(span));
            }
        }
        if (i < n) {
            const LocationLayout& side = *unstacked[i];
            const auto [t, o] = GetStationRange(*side.location());
            LocationSpan span;
            // The side scale is relative to the main one: 50 stations at side scale 0.5 under main
            // scale 2 count as 50 * 0.5 * 2 = 50.
            span.size = (o - t) * side.scale() * main.scale();
            span.parts.emplace_back(side.location(), t, o);
            spans.push_back(std::move(span));
        }
    }
}

// Sizes 40, 20 and 40 become 0.4, 0.2 and 0.4. Callers must pass at least one span, because the
// sum is a divisor.
void Normalise(LocationSpans& spans)
{
    double sum = 0.0;
    for (const LocationSpan& span : spans) {
        sum += span.size;
    }
    const double factor = 1.0 / sum;
    for (LocationSpan& span : spans) {
        span.size *= factor;
    }
}

} // namespace

const boost::uuids::uuid& LocationLayout::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("2d670875-b177-575f-8a59-0711aa6cd70c");
    return id;
}

LocationLayout::LocationLayout(domain::Object* parent)
    : domain::Object(parent)
{
}

LocationLayout::LocationLayout(LocationLayout& parent, const domain::Location& location)
    : domain::Object(ChildLayoutParent(parent))
{
    m_location.SetValueDirect(&location);
    // The way there and the way back give the matching point on both locations: leaving the parent
    // location at 40 and the new one at 10 puts station 10 of the side layout at 40.
    // GetExitStation yields 0 when there is no route, so stackStation is set even then and the
    // side layout starts out stacked. Under a parent without a location both values keep their
    // defaults, 0 and unset.
    if (const domain::Location* parentLocation = parent.location()) {
        m_stationParent.SetValueDirect(GetExitStation(*parentLocation, location));
        m_stackStation.SetValueDirect(GetExitStation(location, *parentLocation));
    }
}

LocationLayout::LocationLayout(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

LocationLayout::LocationLayout(const LocationLayout& other)
    : domain::Object(other)
{
    m_location.SetValueDirect(other.location());
    m_scale.SetValueDirect(other.scale());
    m_stationParent.SetValueDirect(other.stationParent());
    m_stackStation.SetValueDirect(other.stackStation());
}

bool LocationLayout::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

// Each child clones itself and is then moved under the copy, so the recursion carries the subtree
// along; the copy constructor itself handles no child layouts. The loop walks the separate list
// from GetChildLayouts, not children() itself.
domain::Object* LocationLayout::Clone() const
{
    auto* copy = serialization::Create<LocationLayout>(*this);
    for (const LocationLayout* child : GetChildLayouts()) {
        child->Clone()->SetParent(copy);
    }
    return copy;
}

// A layout without any parent counts as a root too.
bool LocationLayout::IsRoot() const
{
    return AsLayout(parent()) == nullptr;
}

bool LocationLayout::IsMainLocation() const
{
    const LocationLayout* owner = AsLayout(parent());
    return owner != nullptr && AsLayout(owner->parent()) == nullptr;
}

bool LocationLayout::IsSideLocation() const
{
    const LocationLayout* owner = AsLayout(parent());
    return owner != nullptr && AsLayout(owner->parent()) != nullptr;
}

// True for main and side layouts alike, the exact opposite of IsRoot.
bool LocationLayout::IsInvisible() const
{
    return AsLayout(parent()) != nullptr;
}

std::vector<LocationLayout*> LocationLayout::GetChildLayouts() const
{
    std::vector<LocationLayout*> layouts;
    for (domain::Object* child : children()) {
        if (child->IsKindOf(ClassId())) {
            layouts.push_back(static_cast<LocationLayout*>(child));
        }
    }
    // Main layouts keep the order of the child list, which is their order along the axis. Below
    // the root, stationParent decides, and equal stations keep child order: 60, 20, 20 becomes 20,
    // 20, 60.
    if (!IsRoot()) {
        std::stable_sort(layouts.begin(), layouts.end(),
            [](const LocationLayout* a, const LocationLayout* b) { return a->stationParent() < b->stationParent(); });
    }
    return layouts;
}

// Null both when there are no child layouts and when the first one has no location.
const domain::Location* LocationLayout::GetFirstLocation() const
{
    const auto layouts = GetChildLayouts();
    return layouts.empty() ? nullptr : layouts.front()->location();
}

void LocationLayout::GenerateSideLocations()
{
    HL_ASSERT(IsMainLocation());
    // The list is fetched again after each Destroy, so no pointer taken before a destruction is
    // used after it. The loop ends only because a destroyed layout leaves the child list.
    for (auto layouts = GetChildLayouts(); !layouts.empty(); layouts = GetChildLayouts()) {
        layouts.front()->Destroy();
    }
    const domain::Location* main = location();
    if (main == nullptr) {
        return;
    }
    // The vector keeps the order of the intersections, while the set only filters out locations
    // joined more than once; iterating the set would give an order that depends on addresses.
    std::vector<const domain::Location*> joined;
    std::unordered_set<const domain::Location*> seen;
    for (const domain::Intersection* intersection : main->GetProject().GetIntersections()) {
        const domain::Location* from = intersection->locationFrom();
        const domain::Location* to = intersection->locationTo();
        // An intersection that does not touch the main location gives null; one that joins it to
        // itself gives main, which the next test drops.
        const domain::Location* other = from == main ? to : (to == main ? from : nullptr);
        if (other != nullptr && other != main && seen.insert(other).second) {
            joined.push_back(other);
        }
    }
    for (const domain::Location* other : joined) {
        serialization::Create<LocationLayout>(*this, *other);
    }
}

// A NaN is ignored without an error. The test for zero or less sits in SetScaleValue, the custom
// setter of m_scale.
void LocationLayout::SetScale(double scale)
{
    if (std::isnan(scale) || std::isnan(this->scale())) {
        return;
    }
    m_scale.SetValueImpl(scale);
}

void LocationLayout::SetScaleValue(const double& scale)
{
    if (std::isnan(scale)) {
        return;
    }
    if (utils::IsLessOrEqual(scale, 0.0)) {
        HL_THROW(domain::Exception(domain::ExceptionCode::NEGATIVE_OR_ZERO));
    }
    // Reached only after the checks, so a refused scale leaves the old one in place.
    m_scale.SetValueDirect(scale);
}

// Answers for the whole subtree: tasks, intersections and locations are compared with this
// layout's own location and then passed down to the children. Hauls and dependencies are present
// through the objects they connect, and since those calls already descend, they need no inChildren
// of their own. Other classes are never present.
bool LocationLayout::IsPresent(const domain::Object& object) const
{
    const auto inChildren = [this, &object] {
        for (const LocationLayout* child : GetChildLayouts()) {
            if (child->IsPresent(object)) {
                return true;
            }
        }
        return false;
    };
    if (object.IsKindOf(domain::Task::ClassId())) {
        const auto& task = static_cast<const domain::Task&>(object);
        return (location() != nullptr && location()->ContainsTask(task)) || inChildren();
    }
    if (object.IsKindOf(domain::Haul::ClassId())) {
        const auto& haul = static_cast<const domain::Haul&>(object);
        if ((haul.source() != nullptr && IsPresent(*haul.source()))
            || (haul.destination() != nullptr && IsPresent(*haul.destination()))) {
            return true;
        }
        // A haul that only passes through a shown location counts as well, even if both its ends
        // lie elsewhere.
        for (const auto& entry : haul.route()) {
            if (entry.first != nullptr && IsPresent(*entry.first)) {
                return true;
            }
        }
        return false;
    }
    if (object.IsKindOf(domain::Dependency::ClassId())) {
        const auto& dependency = static_cast<const domain::Dependency&>(object);
        return (dependency.GetPredecessor() != nullptr && IsPresent(*dependency.GetPredecessor()))
            || (dependency.successor() != nullptr && IsPresent(*dependency.successor()));
    }
    if (object.IsKindOf(domain::Intersection::ClassId())) {
        const auto& intersection = static_cast<const domain::Intersection&>(object);
        return (location() != nullptr
                   && (intersection.locationFrom() == location() || intersection.locationTo() == location()))
            || inChildren();
    }
    if (object.IsKindOf(domain::Location::ClassId())) {
        return &object == location() || inChildren();
    }
    return false;
}

bool LocationLayout::ContainsLocation(const domain::Location& location) const
{
    return &location == this->location() || IsPresent(location);
}

void LocationLayout::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    // Ties the layout to the life of its location. The const_cast is needed because the location
    // is held as const; a layout without one has nothing to follow.
    if (const domain::Location* own = location()) {
        WhenDestroyedDestroy(const_cast<domain::Location&>(*own));
    }
}

void LocationLayout::CheckObject() const
{
    domain::Object::CheckObject();
    HL_ASSERT(scale() > 0);
}

void LocationLayout::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    // Validation resets a scale of zero or less to 1 instead of refusing it, which restores what
    // CheckObject asserts and ToChildStation needs for its division.
    if (utils::IsLessOrEqual(scale(), 0.0)) {
        NotifyChange();
        m_scale.SetValueDirect(1.0);
    }
}

// stackStation and stationParent name the same point on the two locations, and the scale stretches
// distances from it. With stackStation 10, stationParent 40 and scale 0.5, station 30 maps to (30
// - 10) * 0.5 + 40 = 50.
double ToParentStation(double station, const LocationLayout& side)
{
    HL_ASSERT(side.IsSideLocation() && side.stackStation());
    return (station - *side.stackStation()) * side.scale() + side.stationParent();
}

// The exact inverse: 50 goes back to (50 - 40) / 0.5 + 10 = 30.
double ToChildStation(double station, const LocationLayout& side)
{
    HL_ASSERT(side.IsSideLocation() && side.stackStation());
    return (station - side.stationParent()) / side.scale() + *side.stackStation();
}

LocationSpans MakeSpans(const LocationLayout& config)
{
    HL_ASSERT(config.IsRoot());
    LocationSpans spans;
    for (const LocationLayout* main : config.GetChildLayouts()) {
        MakeSpansImpl(*main, spans);
    }
    // Without spans the sum would be 0, so an empty layout returns an empty list undivided.
    if (!spans.empty()) {
        Normalise(spans);
    }
    return spans;
}

// A location of 0 to 300 beside one without stations, taken as 0 to 100, gives sizes 0.75 and
// 0.25.
LocationSpans MakeSpans(const std::vector<const domain::Location*>& locations)
{
    HL_ASSERT(!locations.empty());
    LocationSpans spans;
    for (const domain::Location* location : locations) {
        const auto [start, end] = GetStationRange(*location);
        LocationSpan span;
        span.size = end - start;
        span.parts.emplace_back(location, start, end);
        spans.push_back(std::move(span));
    }
    Normalise(spans);
    return spans;
}

LocationSpans MakeSpans(const domain::Object* activeLocation)
{
    // A layout passed here must be a root, as the overload it goes to asserts that.
    if (const LocationLayout* layout = AsLayout(activeLocation)) {
        return MakeSpans(*layout);
    }
    if (activeLocation != nullptr && activeLocation->IsKindOf(domain::Location::ClassId())) {
        const auto* location = static_cast<const domain::Location*>(activeLocation);
        const auto [start, end] = GetStationRange(*location);
        LocationSpan span;
        span.size = 1.0;
        span.parts.emplace_back(location, start, end);
        return {span};
    }
    return {};
}

} // namespace hl::presentation
