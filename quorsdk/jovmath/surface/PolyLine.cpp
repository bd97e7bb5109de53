/*
 * Edits and queries a polyline that holds only indices, so coordinates are read through the owning
 * surface. Distances and containment use x and y alone. GetInteriorPoint probes beside the edges
 * with IsPointInside and caches its hit; adding a vertex or renumbering one drops that cache.
 */
#include "surface/PolyLine.h"

#include "surface/Surface.h"

#include <algorithm>
#include <limits>

namespace jov_math {

PolyLine::PolyLine(const Surface* owner, bool closed)
    : m_owner(owner)
    , m_closed(closed)
{
}

void PolyLine::InvalidateInteriorPoint()
{
    m_interiorValid = false;
}

// Checks neither the owner nor the index. The reference points into the owner's vector and ends
// when that vector reallocates.
const TCoords3& PolyLine::Point(int vertex) const
{
    return m_owner->GetPoint(m_vertices[vertex]);
}

namespace {

double DistanceToSegmentSquared(const TCoords3& p, const TCoords3& a, const TCoords3& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A zero-length segment takes t = 0, which measures to a and avoids dividing by zero.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    // Keeps the foot point on the segment: for a (0,0), b (10,0) and p (13,4), t = 1.3 becomes 1
    // and the result is 9 + 16 = 25.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

} // namespace

int PolyLine::AddVertex(int index, int position)
{
    // A closed line must not repeat its first vertex at the end either; its closing edge is
    // implied.
    if (std::find(m_vertices.begin(), m_vertices.end(), index) != m_vertices.end())
        return 1;
    const int count = GetVertexCount();
    if (position < -2 || position >= count)
        return 2;
    if (position == -2) {
        // Next to the nearest segment; the end of the line when none is closer.
        position = -1;
        if (count >= 2 && m_owner && index >= 0 && index < m_owner->GetPointCount()) {
            const TCoords3& p = m_owner->GetPoint(index);
            double best = std::numeric_limits<double>::infinity();
            const int segments = m_closed ? count : count - 1;
            for (int i = 0; i < segments; ++i) {
                const double d = DistanceToSegmentSquared(p, Point(i), Point((i + 1) % count));
                if (d < best) {
                    best = d;
                    // The closing segment of a closed line has i + 1 == count, and appending puts
                    // the vertex between the last and the first.
                    position = i + 1 < count ? i + 1 : -1;
                }
            }
        }
    }
    if (position == -1)
        m_vertices.push_back(index);
    else
        m_vertices.insert(m_vertices.begin() + position, index);
    InvalidateInteriorPoint();
    return 0;
}

bool PolyLine::IsPointInside(const TCoords3& p) const
{
    const int count = GetVertexCount();
    if (!m_closed || count <= 2)
        return false;
    // Flips for each edge that lies above p at p.x, so an odd number means inside.
    bool inside = false;
    const TCoords3* prev = &Point(count - 1);
    for (int i = 0; i < count; ++i) {
        const TCoords3& cur = Point(i);
        const double px = p.x - prev->x, py = p.y - prev->y;
        if (px * px + py * py <= 1e-12)
            return true;
        const double dx = cur.x - prev->x;
        const double k = (dx >= -1e-12 && dx <= 1e-12) ? 1e7 : 1.0 / dx;
        // The smaller x belongs to the range and the larger does not, so a vertex shared by two
        // edges running on in x counts once. An exactly vertical edge spans nothing.
        const bool spans = dx > 0 ? (prev->x <= p.x && p.x < cur.x) : (cur.x <= p.x && p.x < prev->x);
        // The edge's line at p.x, reached from cur along the edge's slope.
        if (spans && p.y < cur.y + (p.x - cur.x) * (cur.y - prev->y) * k)
            inside = !inside;
        prev = &cur;
    }
    return inside;
}

bool PolyLine::GetInteriorPoint(TCoords3* out)
{
    const int count = GetVertexCount();
    if (!m_closed || count < 3)
        return false;
    if (m_interiorValid) {
        if (out)
            *out = m_interiorPoint;
        return true;
    }
    const TCoords3* a = &Point(count - 1);
    for (int i = 0; i < count; ++i) {
        const TCoords3& c = Point(i);
        const double mx = (a->x + c.x) * 0.5, my = (a->y + c.y) * 0.5;
        // A ten-thousandth of the edge's length, square to it: from (0,0) to (10,0) the right
        // probe is (5, -0.001) and the left one (5, 0.001).
        const double nx = 1e-4 * (c.y - a->y), ny = 1e-4 * (a->x - c.x);
        const TCoords3 right{mx + nx, my + ny, 0.0};
        const TCoords3 left{mx - nx, my - ny, 0.0};
        const TCoords3& first = m_rightSideFirst ? right : left;
        const TCoords3& second = m_rightSideFirst ? left : right;
        const TCoords3* found = nullptr;
        if (IsPointInside(first)) {
            found = &first;
        } else if (IsPointInside(second)) {
            found = &second;
            // The search ends with this hit, so the swapped order serves the next search after an
            // invalidation.
            m_rightSideFirst = !m_rightSideFirst;
        }
        if (found) {
            m_interiorPoint = *found;
            m_interiorValid = true;
            if (out)
                *out = m_interiorPoint;
            return true;
        }
        a = &c;
    }
    return false;
}

void PolyLine::RemapVertices(const std::vector<int>& map)
{
    bool changed = false;
    for (int& v : m_vertices) {
        if (v < 0 || v >= static_cast<int>(map.size()))
            continue;
        if (map[v] != v) {
            // Each vertex is mapped once, so with 7 to 5 and 5 to 3 in the map, a 7 ends as 5.
            v = map[v];
            changed = true;
        }
    }
    if (changed)
        InvalidateInteriorPoint();
}

} // namespace jov_math
