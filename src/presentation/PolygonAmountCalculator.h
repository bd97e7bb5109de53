#pragma once

// Spreads material amounts over areas of the plane and over time, for the
// chart view: the regions of a chart (locations and polygon drawings) are
// turned into areas once, then each amount (a task's amount over a station
// range of a location, or a recorded haul along a path) adds the part that
// falls inside the regions as an amount per second over its time window,
// in total and per material. Built, filled and dropped within one rebuild
// of a chart, on one thread.

#include "date/Date.h"
#include "geometry/Point.h"
#include "geometry/Rectangle.h"
#include "geometry/Region.h"

#include <boost/icl/interval_map.hpp>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {
class Location;
class Material;
class Object;
class Project;
} // namespace hl::domain

namespace hl::presentation {

class PolygonAmountCalculator {
public:
    // Clockwise, closed rings.
    using Region = geometry::Region;
    // Amount per second over right-open time intervals; parts that add up
    // to zero are not kept.
    using Rates = boost::icl::interval_map<date::Date, double>;
    using MaterialFactors = std::unordered_map<const domain::Material*, double>;
    using RegionObjects = std::unordered_set<const domain::Object*>;

    struct Data {
        Rates total;
        std::unordered_map<const domain::Material*, Rates> byMaterial;
    };

    PolygonAmountCalculator(
        const domain::Project& project, const MaterialFactors& materialFactors, const RegionObjects& regionObjects);

    // A task's amount over [startStation, endStation] of the location, within
    // the given times (invalid when it has none); wholeWindow spreads every
    // piece over the whole window instead of the times at its stations.
    void AddLocationAmount(Data& data, const domain::Location& location, const domain::Material& material,
        double amount, double startStation, double endStation, const date::Date& startTime,
        const date::Date& finishTime, bool wholeWindow) const;
    // A recorded haul along the path: wholly to the first region it meets.
    void AddPathAmount(Data& data, const domain::Material& material, double amount,
        const std::vector<geometry::Point>& points, const date::Date& startTime, const date::Date& finishTime) const;
    // Pieces of a location's station polygon inside the owner's region, each
    // over the time window of the stations it covers.
    void AddAmount(Data& data, const domain::Object& owner, const domain::Location& amountLocation,
        const Region& pieces, double totalArea, const domain::Material& material, double amount,
        const date::Date& startTime, const date::Date& finishTime, double startStation, double endStation,
        double factor) const;
    // The one place where amounts enter a Data.
    void AddAmount(Data& data, const domain::Object& owner, const domain::Material& material, double amount,
        date::Date startTime, date::Date finishTime, double factor) const;

    // The region of an object of the chart; null for any other object.
    const Region* GetRegion(const domain::Object& object) const;

private:
    struct Entry {
        const domain::Object* object = nullptr;
        Region region;
        geometry::Rectangle envelope;
    };

    void CollectRegions(const domain::Object& object, const domain::Object* owner);
    const double* FindFactor(const domain::Material& material) const;

    const domain::Project& m_project;
    MaterialFactors m_materialFactors;
    // One entry per region object, in the order of their object ids.
    std::vector<Entry> m_regions;
    std::unordered_map<const domain::Object*, std::size_t> m_regionIndex;
};

} // namespace hl::presentation
