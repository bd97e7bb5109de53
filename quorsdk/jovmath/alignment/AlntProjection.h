#pragma once

#include <cstddef>
#include <vector>

class CHorzAlntBase;

namespace jov_math {

// Where a point projects onto an alignment's elements.
struct CAlntProjection
{
    std::size_t index = 0;
    double station = 0.0;
    double offset = 0.0;
    // At the outside of a kink between two elements.
    bool atJoint = false;
};

// What the projection needs to know of an element before examining it.
struct CElementReach
{
    // Degenerate or unreadable elements take no points.
    bool usable = false;
    double startX = 0.0;
    double startY = 0.0;
    double length = 0.0;
};

void CollectElementReach(const CHorzAlntBase& alignment, std::vector<CElementReach>& reach);

// Walks the non-degenerate elements in order: the first element the point
// projects onto (or whose kink wedge holds it) is taken, and a later one
// replaces it when it is no farther than the taken offset plus the position
// tolerance. False when no element takes the point.
// reach holds one entry per element.
bool ProjectOntoElements(const CHorzAlntBase& alignment, const std::vector<CElementReach>& reach, double x, double y,
                         CAlntProjection& result);

} // namespace jov_math
