#pragma once

#include <cstddef>
#include <vector>

class CHorzAlntBase;

namespace jov_math {

// Elements shorter than this are degenerate: no point projects onto them.
inline constexpr double kDegenerateElementLength = 1e-4;

// Where a point projects onto an alignment's elements.
struct CAlntProjection
{
    std::size_t index = 0;
    double station = 0.0;
    double offset = 0.0;
    // At the outside of a kink between two elements.
    bool atJoint = false;
};

// What the projection reads of the elements before examining any: every
// element's start point and length, so that far elements are passed over
// without being asked, grouped in runs of consecutive elements that are
// passed over together.
class CAlntReachIndex
{
public:
    struct Element
    {
        // Degenerate or unreadable elements take no points.
        bool usable = false;
        double startX = 0.0;
        double startY = 0.0;
        double endX = 0.0;
        double endY = 0.0;
        double length = 0.0;
        // The nearest usable element before this one.
        std::size_t previous = static_cast<std::size_t>(-1);
    };
    struct Run
    {
        std::size_t first = 0;
        std::size_t end = 0;
        // Every element of the run lies within the radius of the centre.
        double centreX = 0.0;
        double centreY = 0.0;
        double radius = 0.0;
    };

    void Build(const CHorzAlntBase& alignment);
    const std::vector<Element>& GetElements() const { return m_elements; }
    const std::vector<Run>& GetRuns() const { return m_runs; }

private:
    std::vector<Element> m_elements;
    std::vector<Run> m_runs;
};

// Walks the non-degenerate elements in order: the first element the point
// projects onto (or whose kink wedge holds it) is taken, and a later one
// replaces it when it is no farther than the taken offset plus the position
// tolerance. False when no element takes the point.
bool ProjectOntoElements(const CHorzAlntBase& alignment, const CAlntReachIndex& reach, double x, double y,
                         CAlntProjection& result);

} // namespace jov_math
