#pragma once

#include "surface/TCoords3.h"

#include <vector>

namespace jov_math {

class Surface;

// A polyline over a surface's points, by point index. Used as breakline,
// outer boundary or hole boundary of the surface.
class PolyLine
{
public:
    PolyLine(const Surface* owner, bool closed);
    virtual ~PolyLine() = default;

    virtual void InvalidateInteriorPoint();

    // position -1 appends, 0 <= position < count inserts before that vertex,
    // -2 inserts next to the nearest segment. Answers 0 when added, 1 when
    // the index is already a vertex, 2 for a position out of range.
    int AddVertex(int index, int position);

    // Even-odd rule over the closed polyline; a point on a vertex is inside.
    bool IsPointInside(const TCoords3& p) const;

    // A point strictly inside the closed polyline (z = 0), cached.
    bool GetInteriorPoint(TCoords3* out);

    // Every vertex index v becomes map[v].
    void RemapVertices(const std::vector<int>& map);

    const std::vector<int>& GetVertices() const { return m_vertices; }
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    bool IsClosed() const { return m_closed; }
    const Surface* GetOwner() const { return m_owner; }

private:
    const TCoords3& Point(int vertex) const;

    const Surface* m_owner;
    std::vector<int> m_vertices;
    bool m_closed;
    TCoords3 m_interiorPoint;
    bool m_interiorValid = false;
    bool m_rightSideFirst = true;
};

} // namespace jov_math
