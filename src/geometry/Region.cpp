/*
 * Owns a region's polygons through a pointer that may be null and answers measurements on them.
 * The queries go through GetParts, so a null pointer and parts without polygons behave alike.
 */
#include "geometry/Region.h"

#include "geometry/RegionParts.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/strategies/cartesian/area.hpp>

namespace hl::geometry {

Region::Region() = default;

// Defined here because unique_ptr can delete Parts only where that type is complete.
Region::~Region() = default;

Region::Region(std::unique_ptr<Parts> parts)
    : m_parts(std::move(parts))
{
}

Region::Region(const Region& other)
    : m_parts(other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr)
{
}

// The source is left with a null pointer, so it reads as empty.
Region::Region(Region&& other) noexcept = default;

Region& Region::operator=(const Region& other)
{
    if (this != &other) {
        // The copy is finished before the old parts are released, so a failed allocation leaves
        // this region unchanged.
        m_parts = other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr;
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept = default;

const Region::Parts& Region::GetParts() const
{
    static const Parts none;
    return m_parts ? *m_parts : none;
}

bool Region::IsEmpty() const
{
    return GetParts().polygons.empty();
}

double Region::GetArea() const
{
    return boost::geometry::area(GetParts().polygons);
}

Rectangle Region::GetBounds() const
{
    boost::geometry::model::box<Point> box;
    boost::geometry::envelope(GetParts().polygons, box);
    return Rectangle(box.min_corner(), box.max_corner(), false);
}

std::size_t Region::GetPolygonCount() const
{
    return GetParts().polygons.size();
}

const std::vector<Point>& Region::GetOuterRing(std::size_t index) const
{
    // An index past the end throws std::out_of_range; the reference lasts only while this region
    // keeps its parts.
    return GetParts().polygons.at(index).outer();
}

double Region::GetPolygonArea(std::size_t index) const
{
    return boost::geometry::area(GetParts().polygons.at(index));
}

} // namespace hl::geometry
