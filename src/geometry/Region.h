#pragma once

// An area of the plane made of polygons with holes, for measuring which part
// of one area lies inside others: built up from rings, cut by other regions,
// measured piece by piece. Its rings are clockwise and closed.
//
// Boost.Geometry stays behind the pointer to its parts: its set operations
// are among the costliest code of the program to compile, so each of them
// lives in a source of its own (Region*.cpp) and the header stays light for
// the code that only passes regions around.

#include "geometry/Point.h"
#include "geometry/Rectangle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace hl::geometry {

class Region {
public:
    // The empty region.
    Region();
    ~Region();
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;

    // The area inside the ring, once corrected to clockwise and closed; none
    // when even the corrected ring bounds no valid area.
    static std::optional<Region> FromRing(const std::vector<Point>& ring);

    bool IsEmpty() const;
    double GetArea() const;
    // The smallest rectangle around it; only meaningful when not empty.
    Rectangle GetBounds() const;

    // Its polygons, in the order the operations made them.
    std::size_t GetPolygonCount() const;
    const std::vector<Point>& GetOuterRing(std::size_t index) const;
    double GetPolygonArea(std::size_t index) const;

    // Adds the area inside the ring, corrected as FromRing does; a ring that
    // bounds no valid area adds nothing.
    void AddRing(const std::vector<Point>& ring);
    Region Intersection(const Region& other) const;
    Region Difference(const Region& other) const;

    // Whether the path (a polyline) has a point inside or on the region.
    bool Meets(const std::vector<Point>& path) const;
    // The smallest rectangle around the path; for no point at all one whose
    // corners lie the wrong way round at the ends of the number range, so
    // that it overlaps no rectangle of finite corners.
    static Rectangle GetPathBounds(const std::vector<Point>& path);

private:
    // The Boost.Geometry form, defined in RegionParts.h for the Region
    // sources alone.
    struct Parts;

    explicit Region(std::unique_ptr<Parts> parts);

    // Parts with no polygon when there are none.
    const Parts& GetParts() const;

    // None for the empty region, so that empty results and moves allocate nothing.
    std::unique_ptr<Parts> m_parts;
};

} // namespace hl::geometry
