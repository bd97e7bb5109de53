#pragma once

#include "surface/ExactPointIndex.h"
#include "surface/PolyLine.h"
#include "surface/SurfaceTriangle.h"
#include "surface/TCoords3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace jov_math {

class ITriangulProgress;

// A triangulated irregular network built from points and polylines. Points
// are stored once (exact duplicates merged); polylines are breaklines (kind
// 0), closed outer boundaries (1) or closed holes (2). Build triangulates
// everything and appends the vertices created where breaklines cross.
class Surface
{
public:
    Surface();
    virtual ~Surface();

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Index of p, existing or new; -1 when p has a coordinate that is not a
    // finite number, an x or y beyond the triangulator's range (magnitude
    // above kTriangulCoordinateMax; the refusal is logged).
    int AddPoint(const TCoords3& p);

    // False, with points and polylines as before the call, when the polyline
    // has fewer than 2 points, is an open boundary or hole, visits a point
    // twice or uses a point that the last Build created. With insidePoint the
    // kind becomes 1 when that point lies inside the polyline, else 2.
    bool AddBreakline(const std::vector<TCoords3>& points, int kind, bool closed,
                      const TCoords3* insidePoint = nullptr);

    // Triangulates the surface; progress may be null. False when nothing
    // could be triangulated, among it points that spread (the larger side of
    // their bounding box) over less than kTriangulSpreadMin but more than
    // nothing (logged); points, polylines and triangles then stay as they
    // were. An empty surface builds at once.
    bool Build(ITriangulProgress* progress);

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    const TCoords3& GetPoint(int index) const { return m_points[index]; }
    const std::vector<TCoords3>& GetPoints() const { return m_points; }
    const std::vector<SurfaceTriangle>& GetTriangles() const { return m_triangles; }
    const std::vector<std::shared_ptr<PolyLine>>& GetBreaklines() const { return m_breaklines; }
    const std::vector<std::shared_ptr<PolyLine>>& GetBoundaries() const { return m_boundaries; }
    const std::vector<std::shared_ptr<PolyLine>>& GetHoles() const { return m_holes; }

private:
    void DropGeneratedPoints();
    void RemovePointsFrom(int count);

    std::vector<TCoords3> m_points;
    std::vector<SurfaceTriangle> m_triangles;

public:
    // [GeneratedBegin, GeneratedEnd): the points that the last Build added;
    // -1, -1 when none.
    std::int32_t GeneratedBegin = -1;
    std::int32_t GeneratedEnd = -1;

private:
    std::vector<std::shared_ptr<PolyLine>> m_breaklines;
    std::vector<std::shared_ptr<PolyLine>> m_boundaries;
    std::vector<std::shared_ptr<PolyLine>> m_holes;
    // Finds a stored point equal in x, y and z.
    ExactPointIndex<3> m_pointIndex{&m_points};
};

} // namespace jov_math
