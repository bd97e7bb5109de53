/*
 * Stores points without exact duplicates and assembles polylines from their indices. AddBreakline
 * sends each coordinate through AddPoint, which asks the point index before appending, and files
 * the finished line in the list for its kind. If a step fails, RemovePointsFrom takes the newly
 * appended points back.
 */
#include "surface/Surface.h"

#include "triangul/Triangulate.h"

#include "jovsys/jov_logging.h"

#include <cmath>

namespace jov_math {

Surface::Surface() = default;

Surface::~Surface() = default;

int Surface::AddPoint(const TCoords3& p)
{
    // A coordinate that is not a finite number has no cell in the point index.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return -1;
    // The triangulator computes exactly only within its coordinate range.
    if (!IsTriangulCoordinate(p.x) || !IsTriangulCoordinate(p.y)) {
        jov_logging::LogMessage("Surface point (%g, %g) refused: x and y must be at most %g in magnitude", p.x, p.y,
                                kTriangulCoordinateMax);
        return -1;
    }
    const int found = m_pointIndex.Find(p);
    if (found >= 0)
        return found;
    const int index = GetPointCount();
    m_points.push_back(p);
    // Must follow push_back, because the index hashes the point by reading it from the list.
    m_pointIndex.Insert(index);
    return index;
}

void Surface::RemovePointsFrom(int count)
{
    for (int i = GetPointCount() - 1; i >= count; --i) {
        // Must precede pop_back: the index finds the entry through the point's coordinates. Going
        // from the end leaves the other positions unchanged.
        m_pointIndex.Remove(i, -1);
        m_points.pop_back();
    }
}

bool Surface::AddBreakline(const std::vector<TCoords3>& points, int kind, bool closed, const TCoords3* insidePoint)
{
    if (points.size() < 2 || ((kind == 1 || kind == 2) && !closed))
        return false;
    auto line = std::make_shared<PolyLine>(this, closed);
    // Points that existed before the call stay below this mark and survive a rollback.
    const int before = GetPointCount();
    bool ok = true;
    for (const TCoords3& p : points) {
        const int index = AddPoint(p);
        // Points in the generated range are refused because the next successful build drops them.
        if (index == -1 || (index >= GeneratedBegin && index < GeneratedEnd) || line->AddVertex(index, -1) != 0) {
            ok = false;
            break;
        }
    }
    if (ok && insidePoint)
        kind = line->IsPointInside(*insidePoint) ? 1 : 2;
    if (ok) {
        switch (kind) {
        case 0: m_breaklines.push_back(line); break;
        case 1: m_boundaries.push_back(line); break;
        case 2: m_holes.push_back(line); break;
        default:
            jov_logging::DbgChk(__FILE__, __LINE__, "");
            ok = false;
            break;
        }
    }
    if (!ok)
        RemovePointsFrom(before);
    return ok;
}

} // namespace jov_math
