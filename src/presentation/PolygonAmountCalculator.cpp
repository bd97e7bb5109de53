/*
 * Spreads material amounts over regions and time, producing rates per second in total and by
 * material. The constructor fixes the order of the regions and gathers their rings from the
 * location tree and from drawn polygons. AddLocationAmount divides an amount by the area its
 * location shares with the regions, while AddPathAmount gives a haul undivided to the first region
 * its path meets. Both end in the last AddAmount overload, which repairs the times, applies the
 * material's factor and adds to the caller's Data. Without regions, amounts go to the root
 * location.
 */
#include "presentation/PolygonAmountCalculator.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "presentation/Polygon.h"
#include "serialization/Memento.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hl::presentation {

namespace {

using Region = PolygonAmountCalculator::Region;

bool IsZeroOrLess(double value)
{
    // The tolerance catches the tiny remainders that repeated subtraction of amounts and areas
    // leaves behind.
    return value <= 0.0 || utils::AreEqual(value, 0.0, 1e-9, 1e-9);
}

const std::vector<geometry::Point>* GetRing(const domain::Object& object)
{
    if (object.IsKindOf(domain::Location::ClassId())) {
        // Hands out the object's own list without copying it. Null means a kind without an
        // outline, which differs from an outline that is still empty.
        return &static_cast<const domain::Location&>(object).polygon();
    }
    if (object.IsKindOf(Polygon::ClassId())) {
        return &static_cast<const Polygon&>(object).points();
    }
    return nullptr;
}

} // namespace

PolygonAmountCalculator::PolygonAmountCalculator(
    const domain::Project& project, const MaterialFactors& materialFactors, const RegionObjects& regionObjects)
    : m_project(project)
    , m_materialFactors(materialFactors)
{
    std::vector<const domain::Object*> objects(regionObjects.begin(), regionObjects.end());
    // Which region takes an overlap or a haul depends on the order of
    // visiting: by object id, so that results repeat between runs.
    std::sort(objects.begin(), objects.end(), serialization::LessByObjectId);
    m_regions.reserve(objects.size());
    for (const domain::Object* object : objects) {
        // Must come before the push_back: the size at this moment is the position the entry is
        // about to take.
        m_regionIndex.emplace(object, m_regions.size());
        m_regions.push_back(Entry {object, {}, {}});
    }
    if (project.rootLocation() != nullptr) {
        CollectRegions(*project.rootLocation(), nullptr);
    }
    for (const domain::Object* object : objects) {
        // Drawn polygons need a pass of their own because the walk from the root location descends
        // only into child locations.
        if (object->IsKindOf(Polygon::ClassId())) {
            CollectRegions(*object, nullptr);
        }
    }
    for (Entry& entry : m_regions) {
        if (!entry.region.IsEmpty()) {
            // Boxes are measured once the rings are complete, since one region can gather rings
            // from many locations.
            entry.envelope = entry.region.GetBounds();
        }
    }
}

const PolygonAmountCalculator::Region* PolygonAmountCalculator::GetRegion(const domain::Object& object) const
{
    const auto it = m_regionIndex.find(&object);
    return it == m_regionIndex.end() ? nullptr : &m_regions[it->second].region;
}

const double* PolygonAmountCalculator::FindFactor(const domain::Material& material) const
{
    const auto it = m_materialFactors.find(&material);
    // Null says the material is not counted at all, which callers must tell apart from a factor of
    // 0.
    return it == m_materialFactors.end() ? nullptr : &it->second;
}

void PolygonAmountCalculator::CollectRegions(const domain::Object& object, const domain::Object* owner)
{
    if (m_regions.empty()) {
        return;
    }
    const auto found = m_regionIndex.find(&object);
    // The nearest chosen ancestor owns a ring. If A contains B and B contains C, and both A and B
    // are regions, the ring of C goes to B and not to A.
    if (found != m_regionIndex.end()) {
        owner = &object;
    }
    const std::vector<geometry::Point>* ring = GetRing(object);
    if (ring == nullptr) {
        return;
    }
    if (owner != nullptr && !ring->empty()) {
        m_regions[m_regionIndex.at(owner)].region.AddRing(*ring);
    }
    for (const domain::Object* child : static_cast<const domain::Object&>(object).children()) {
        if (child->IsKindOf(domain::Location::ClassId())) {
            CollectRegions(*child, owner);
        }
    }
}

void PolygonAmountCalculator::AddLocationAmount(Data& data, const domain::Location& location,
    const domain::Material& material, double amount, double startStation, double endStation,
    const date::Date& startTime, const date::Date& finishTime, bool wholeWindow) const
{
    if (IsZeroOrLess(amount)) {
        return;
    }
    const double* factor = FindFactor(material);
    if (factor == nullptr) {
        return;
    }
    if (m_regions.empty()) {
        AddAmount(data, *m_project.rootLocation(), material, amount, startTime, finishTime, *factor);
        return;
    }
    // A location that is a region, or lies below one, belongs to it whole.
    for (const domain::Object* current = &location;
         current->parent() != nullptr && current->parent()->parent() != nullptr; current = current->parent()) {
        // Tests the location itself before its ancestors, so the innermost region wins, just as
        // when the rings were collected. No polygon is intersected on this path.
        if (m_regionIndex.contains(current)) {
            AddAmount(data, *current, material, amount, startTime, finishTime, *factor);
            return;
        }
    }
    // Without coordinates there is no area to compare with the regions, so the amount is left out.
    if (!location.HasCoordinates()) {
        return;
    }
    // Covers only the stretch between the two stations, so the shares below refer to the part that
    // was worked.
    const std::vector<geometry::Point> ring = location.GetPolygon(startStation, endStation);
    if (ring.empty()) {
        return;
    }
    std::optional<Region> area = Region::FromRing(ring);
    if (!area) {
        return;
    }
    Region rest = std::move(*area);
    // Without a centerline there are no stations from which to derive times, so each share then
    // keeps the full time window, as it does when the caller asks for that.
    const bool whole = location.centerline().empty() || wholeWindow;
    bool first = true;
    // The area and the box of what is left, measured again only when it shrinks.
    double total = 0.0;
    geometry::Rectangle restEnvelope;
    const auto measureRest = [&] {
        total = rest.GetArea();
        // With no area left the box goes stale, which does no harm because the loop ends before
        // reading it.
        if (!IsZeroOrLess(total)) {
            restEnvelope = rest.GetBounds();
        }
    };
    measureRest();
    for (const Entry& entry : m_regions) {
        if (IsZeroOrLess(total)) {
            break;
        }
        // Most pieces lie far from most regions: the boxes tell without
        // intersecting the polygons.
        if (entry.region.IsEmpty()) {
            continue;
        }
        if (!restEnvelope.Overlaps(entry.envelope)) {
            continue;
        }
        const Region inside = rest.Intersection(entry.region);
        if (inside.IsEmpty()) {
            continue;
        }
        const double insideArea = inside.GetArea();
        // The share is of what is left, as is the amount it multiplies. Take area 100 and amount
        // 50: a region covering 40 gets 0.4, or 20. Then 60 and 30 remain, and a region covering
        // 30 of that gets 0.5, or 15. The last 15 lie in no region and are not added.
        double share = insideArea / total;
        // The NaN test comes first because clamp would pass NaN on; the clamp itself absorbs
        // rounding that lifts a ratio just above 1.
        share = std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
        if (utils::AreEqual(share, 0.0, 1e-9, 1e-9)) {
            continue;
        }
        // A piece lying entirely in the first region it meets needs no splitting in time, so it
        // keeps the whole window. A later share of 1 covers only a remainder, whose times must
        // still come from its stations.
        if ((first && utils::AreEqual(share, 1.0, 1e-9, 1e-9)) || whole) {
            AddAmount(data, *entry.object, material, share * amount, startTime, finishTime, *factor);
        } else {
            AddAmount(data, *entry.object, location, inside, insideArea, material, share * amount, startTime,
                finishTime, startStation, endStation, *factor);
        }
        first = false;
        amount -= share * amount;
        if (IsZeroOrLess(amount)) {
            break;
        }
        // Cutting out the region keeps ground under two overlapping regions from being counted
        // twice: the one earlier in id order takes it.
        rest = rest.Difference(entry.region);
        measureRest();
    }
}

void PolygonAmountCalculator::AddAmount(Data& data, const domain::Object& owner,
    const domain::Location& amountLocation, const Region& pieces, double totalArea, const domain::Material& material,
    double amount, const date::Date& startTime, const date::Date& finishTime, double startStation, double endStation,
    double factor) const
{
    // Stations are measured along the centerline. The caller meets this condition by treating
    // locations without one as whole.
    HL_ASSERT(!amountLocation.centerline().empty());
    // Times between which nothing can be interpolated take the project's
    // start, as a whole amount without times would.
    date::Date start = startTime;
    date::Date finish = finishTime;
    if (!start.IsValid() || !finish.IsValid()) {
        // One valid time stands in for the other: with only a finish, both become that finish and
        // the piece has no duration until the last overload gives it one.
        const date::Date& fallback = start.IsValid() ? start : (finish.IsValid() ? finish : m_project.startTime());
        start = start.IsValid() ? start : fallback;
        finish = finish.IsValid() ? finish : fallback;
    }
    for (std::size_t piece = 0; piece < pieces.GetPolygonCount(); ++piece) {
        // Starting from the opposite extremes lets the first point set both bounds.
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const geometry::Point& point : pieces.GetOuterRing(piece)) {
            const double station = amountLocation.GetStationAtCoordinate(point);
            low = std::min(low, station);
            high = std::max(high, station);
        }
        const auto clampStation = [startStation, endStation](double station) {
            return station > endStation ? endStation : (station < startStation ? startStation : station);
        };
        // Outline points can lie beyond the worked stretch: for stations 100 to 200, a point at
        // 215 counts as 200, which keeps the piece inside the time window.
        low = clampStation(low);
        high = clampStation(high);
        const date::Date pieceStart = date::MapValueToDate(low, startStation, endStation, start, finish);
        const date::Date pieceFinish = date::MapValueToDate(high, startStation, endStation, start, finish);
        // Splits by area: pieces of 30 and 10 in a total of 40 turn an amount of 80 into 60 and
        // 20, each with its own times.
        AddAmount(data, owner, material, pieces.GetPolygonArea(piece) / totalArea * amount, pieceStart, pieceFinish, factor);
    }
}

void PolygonAmountCalculator::AddAmount(Data& data, const domain::Object& owner, const domain::Material& material,
    double amount, date::Date startTime, date::Date finishTime, double factor) const
{
    // Puts reversed times in order, as the interval and the division below need a finish after the
    // start.
    if (startTime.IsValid() && finishTime.IsValid() && finishTime < startTime) {
        std::swap(startTime, finishTime);
    }
    if (!startTime.IsValid() && !finishTime.IsValid()) {
        // Prefers the project the owner belongs to and falls back on the calculator's own when the
        // owner has none.
        const domain::Project* project = domain::Object::FindProject(&owner);
        startTime = finishTime = (project != nullptr ? *project : m_project).startTime();
    } else if (!startTime.IsValid()) {
        startTime = finishTime;
    } else if (!finishTime.IsValid()) {
        finishTime = startTime;
    }
    HL_ASSERT(startTime.IsValid());
    HL_ASSERT(finishTime.IsValid());
    // Work without duration is stretched to one second, which avoids dividing by zero and an empty
    // interval that would lose the amount.
    finishTime = std::max(finishTime, startTime + date::TimeDuration::FromSeconds(1.0));
    const std::int64_t seconds = finishTime.GetAbsoluteSeconds() - startTime.GetAbsoluteSeconds();
    HL_ASSERT(seconds > 0);
    // The factor enters here and nowhere earlier. An amount of 1800 with factor 1.2 over one hour
    // gives 2160 / 3600 = 0.6 per second, and rate times duration gives back 2160.
    const double rate = amount * factor / static_cast<double>(seconds);
    // Leaves out the finish, so work starting exactly when other work ends does not overlap it.
    const auto interval = boost::icl::interval<date::Date>::right_open(startTime, finishTime);
    data.total += std::make_pair(interval, rate);
    data.byMaterial[&material] += std::make_pair(interval, rate);
}

void PolygonAmountCalculator::AddPathAmount(Data& data, const domain::Material& material, double amount,
    const std::vector<geometry::Point>& points, const date::Date& startTime, const date::Date& finishTime) const
{
    const double* factor = FindFactor(material);
    if (factor == nullptr) {
        return;
    }
    if (m_regions.empty()) {
        AddAmount(data, *m_project.rootLocation(), material, amount, startTime, finishTime, *factor);
        return;
    }
    const geometry::Rectangle pathEnvelope = Region::GetPathBounds(points);
    for (const Entry& entry : m_regions) {
        // The box test is cheap and rules out distant regions before the exact test against the
        // path.
        if (entry.region.IsEmpty() || !pathEnvelope.Overlaps(entry.envelope)) {
            continue;
        }
        if (entry.region.Meets(points)) {
            AddAmount(data, *entry.object, material, amount, startTime, finishTime, *factor);
            // Stopping at the first match keeps a haul that crosses several regions from being
            // counted more than once; region order decides which one gets it. A path that meets
            // none adds nothing.
            return;
        }
    }
}

} // namespace hl::presentation
