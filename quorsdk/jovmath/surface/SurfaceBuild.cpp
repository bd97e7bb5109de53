// Surface::Build: hands the points and polylines to the triangulator and
// takes its triangles and crossing vertices back.

#include "surface/Surface.h"

#include "surface/ExactPointIndex.h"
#include "triangul/Triangulate.h"

#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace jov_math {

namespace {

// The bounding box of the points' plane positions.
struct PlaneExtent
{
    double xMin, xMax, yMin, yMax;

    // Needs at least one point. The maxima copy the minima, which works because each minimum is
    // declared, and so initialised, before its maximum.
    explicit PlaneExtent(const std::vector<TCoords3>& points)
        : xMin(points[0].x), xMax(xMin), yMin(points[0].y), yMax(yMin)
    {
        for (const TCoords3& p : points) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
    }
    // The larger side, so points on a line parallel to an axis still count: a box of 10 by 0 has
    // spread 10.
    double Spread() const { return std::max(xMax - xMin, yMax - yMin); }
};

// For every point the index of the first point (in index order) with the same
// x and y; the points of [skipBegin, skipEnd) take no part (-1).
std::vector<int> FirstPointAtEachPosition(const std::vector<TCoords3>& points, int skipBegin, int skipEnd)
{
    const int count = static_cast<int>(points.size());
    std::vector<int> firstOf(count, -1);
    // Compares x and y only, unlike the surface's own index, which keeps points apart that differ
    // in z.
    ExactPointIndex<2> seen(&points);
    seen.Reserve(points.size());
    for (int i = 0; i < count; ++i) {
        if (i >= skipBegin && i < skipEnd)
            continue;
        const int earlier = seen.Find(points[i]);
        if (earlier >= 0) {
            firstOf[i] = earlier;
            continue;
        }
        // Only first occurrences enter the index, so Find answers the first point directly and no
        // chain of duplicates has to be followed.
        seen.Insert(i);
        firstOf[i] = i;
    }
    return firstOf;
}

// Both records of one triangulation, freed on every path. The output's hole
// and region lists are the input's own and are detached before freeing.
struct TriangulRecords
{
    TTriangulIO in;
    TTriangulIO out;

    TriangulRecords()
    {
        InitTriangulIO(&in);
        InitTriangulIO(&out);
    }
    ~TriangulRecords()
    {
        if (out.holes == in.holes)
            out.holes = nullptr;
        if (out.regions == in.regions)
            out.regions = nullptr;
        FreeTriangulIO(&out);
        FreeTriangulIO(&in);
    }
    // A copy would make two destructors free the same lists.
    TriangulRecords(const TriangulRecords&) = delete;
    TriangulRecords& operator=(const TriangulRecords&) = delete;
};

// Asks for at least one element, because malloc may answer null for zero bytes and null means
// failure here. The contents start uninitialised.
template <class T>
bool Allocate(T*& list, std::size_t count)
{
    list = static_cast<T*>(std::malloc((count > 0 ? count : 1) * sizeof(T)));
    return list != nullptr;
}

// Added to a user point's number to form its marker, which keeps it apart from the line markers
// below: point 7 travels as 65543 and comes back as 65543 - 65536 = 7.
constexpr int kSurfaceMarker = 0x10000;
constexpr int kBreaklineMarker = 100;
constexpr int kBoundaryMarker = 101;
constexpr int kHoleMarker = 102;

int SegmentCount(const PolyLine* line)
{
    const int v = line ? line->GetVertexCount() : 0;
    if (v < 2)
        return 0;
    return v - 1 + (line->IsClosed() ? 1 : 0);
}

} // namespace

// Takes the points of the previous build out again so that a new build
// starts from the user's points only; later points move down.
void Surface::DropGeneratedPoints()
{
    if (GeneratedBegin < 0 || GeneratedEnd <= GeneratedBegin || GeneratedEnd > GetPointCount()) {
        GeneratedBegin = GeneratedEnd = -1;
        return;
    }
    const int removed = GeneratedEnd - GeneratedBegin;
    const int count = GetPointCount();
    // These deletions must come before the renaming below: closing a gap in the hash table
    // rehashes neighbouring entries through m_points, so they must still name their old positions.
    for (int i = GeneratedBegin; i < GeneratedEnd; ++i)
        m_pointIndex.Remove(i, -1);
    std::vector<int> map(count);
    // With generated points 10 to 12 among 15, 9 stays 9, 11 becomes -1 and 13 becomes 10.
    for (int i = 0; i < count; ++i)
        map[i] = i < GeneratedBegin ? i : (i >= GeneratedEnd ? i - removed : -1);
    // Renames while the coordinates still stand at their old positions, since the lookup hashes
    // them. Only the erase that follows makes the new numbers true.
    for (int i = GeneratedEnd; i < count; ++i)
        m_pointIndex.Remove(i, i - removed);
    m_points.erase(m_points.begin() + GeneratedBegin, m_points.begin() + GeneratedEnd);
    for (auto* list : {&m_breaklines, &m_boundaries, &m_holes}) {
        for (auto& line : *list) {
            if (!line) {
                jov_logging::DbgChk(__FILE__, __LINE__, "");
                continue;
            }
            line->RemapVertices(map);
        }
    }
    // The triangles name points by their old numbers.
    m_triangles.clear();
    GeneratedBegin = GeneratedEnd = -1;
}

bool Surface::Build(ITriangulProgress* progress)
{
    // The points of the previous build take no part; they are dropped (and
    // the later points renumbered) only once this build has succeeded.
    const int count = GetPointCount();
    const bool rebuild = GeneratedBegin >= 0 && GeneratedBegin < GeneratedEnd && GeneratedEnd <= count;
    // Without an earlier build both ends equal count, so the skipped range is empty and the
    // numbering below needs no special case.
    const int skipBegin = rebuild ? GeneratedBegin : count;
    const int skipEnd = rebuild ? GeneratedEnd : count;
    const int d = count - (skipEnd - skipBegin);
    // Also keeps PlaneExtent from reading the first point of an empty list.
    if (d == 0)
        return true;
    auto numberAfterDrop = [&](int i) { return i < skipBegin ? i : i - (skipEnd - skipBegin); };

    const std::vector<std::shared_ptr<PolyLine>>* lists[3] = {&m_breaklines, &m_boundaries, &m_holes};
    const int markers[3] = {kBreaklineMarker, kBoundaryMarker, kHoleMarker};
    std::size_t totalSegments = 0;
    for (const auto* list : lists)
        for (const auto& line : *list)
            totalSegments += SegmentCount(line.get());

    // The points of an earlier build lie inside the hull of the others, so
    // they change neither the extent nor the spread.
    const PlaneExtent extent(m_points);
    if (!IsTriangulSpread(extent.Spread())) {
        jov_logging::LogMessage("Surface not triangulated: its points spread over %g only, %g at least is needed",
                                extent.Spread(), kTriangulSpreadMin);
        return false;
    }

    // From here to DropGeneratedPoints the surface's points, vertex indices and triangles are only
    // read, so an early return leaves them as they were and the records free the lists.
    TriangulRecords records;
    TTriangulIO& in = records.in;
    // Points and holes take two numbers each, segments two indices, regions four numbers.
    if (!Allocate(in.points, 2 * static_cast<std::size_t>(d)) || !Allocate(in.pointAttributes, d)
        || !Allocate(in.pointMarkers, d) || !Allocate(in.segments, 2 * totalSegments)
        || !Allocate(in.segmentMarkers, totalSegments) || !Allocate(in.holes, 2 * m_holes.size())
        || !Allocate(in.regions, 4 * m_boundaries.size()))
        return false;
    in.pointAttributeCount = 1;

    // Points in index order; a position passed before maps to that input point.
    const std::vector<int> firstOf = FirstPointAtEachPosition(m_points, skipBegin, skipEnd);
    std::vector<int> inputOf(count, -1);
    int passed = 0;
    for (int i = 0; i < count; ++i) {
        if (firstOf[i] < 0)
            continue;
        if (firstOf[i] != i) {
            // The first point has a lower index, so its input number is already known. If points 2
            // and 5 share x and y, both map to the input point of 2, and the z of 2 is the one
            // passed on.
            inputOf[i] = inputOf[firstOf[i]];
            continue;
        }
        const TCoords3& p = m_points[i];
        in.points[2 * passed] = p.x;
        in.points[2 * passed + 1] = p.y;
        in.pointAttributes[passed] = p.z;
        // Carries the number the point will have after the drop, as the new triangles are stored
        // only then.
        in.pointMarkers[passed] = numberAfterDrop(i) + kSurfaceMarker;
        inputOf[i] = passed++;
    }
    in.pointCount = passed;

    // Segments: breaklines, boundaries, holes; region and hole points.
    int segments = 0;
    for (int kind = 0; kind < 3; ++kind) {
        for (const auto& line : *lists[kind]) {
            if (!line || line->GetVertexCount() < 2) {
                jov_logging::DbgChk(__FILE__, __LINE__, "");
                return false;
            }
            const std::vector<int>& vertices = line->GetVertices();
            // Answers -1 for an index out of range and for a point of the previous build; either
            // one makes the build fail.
            auto inputNumber = [&](int v) { return v >= 0 && v < count ? inputOf[v] : -1; };
            const int first = inputNumber(vertices[0]);
            if (first < 0) {
                jov_logging::DbgChk(__FILE__, __LINE__, "");
                return false;
            }
            const int before = segments;
            int prev = first;
            for (std::size_t k = 1; k < vertices.size(); ++k) {
                const int cur = inputNumber(vertices[k]);
                if (cur < 0) {
                    jov_logging::DbgChk(__FILE__, __LINE__, "");
                    return false;
                }
                // Neighbouring vertices that differ only in z share an input point and would give
                // a segment of no length: input numbers 4, 4, 7 yield just 4 to 7.
                if (cur != prev) {
                    in.segments[2 * segments] = prev;
                    in.segments[2 * segments + 1] = cur;
                    in.segmentMarkers[segments++] = markers[kind];
                }
                prev = cur;
            }
            if (line->IsClosed() && prev != first) {
                in.segments[2 * segments] = prev;
                in.segments[2 * segments + 1] = first;
                in.segmentMarkers[segments++] = markers[kind];
            }
            // Breaklines need no seed point, and a ring that collapsed to fewer than three
            // segments encloses no area to mark.
            if (kind == 0 || segments - before < 3)
                continue;
            TCoords3 seed;
            if (!line->GetInteriorPoint(&seed)) {
                jov_logging::DbgChk(__FILE__, __LINE__, "");
                return false;
            }
            if (kind == 1) {
                double* region = in.regions + 4 * in.regionCount++;
                region[0] = seed.x;
                region[1] = seed.y;
                region[2] = 0.0;
                region[3] = 0.0;
            } else {
                double* hole = in.holes + 2 * in.holeCount++;
                hole[0] = seed.x;
                hole[1] = seed.y;
            }
        }
    }
    in.segmentCount = segments;

    std::u16string switches = u"jpnzQSY";
    if (m_boundaries.empty())
        switches += u'c';
    TTriangulIO& out = records.out;
    if (Triangulate(switches.c_str(), &in, &out, nullptr, progress) != 0 || out.triangleCount <= 0)
        return false;

    // Surface numbers of the output vertices: user points by their marker,
    // crossing vertices after the user's points.
    std::vector<int> surfaceOf(out.pointCount);
    int created = 0;
    for (int k = 0; k < out.pointCount; ++k) {
        const int marker = out.pointMarkers[k];
        // With d = 10, marker 65539 gives 3, while the first two vertices with markers below the
        // offset get 10 and 11. These numbers are provisional until AddPoint has stored the
        // vertices.
        surfaceOf[k] = marker >= kSurfaceMarker ? marker - kSurfaceMarker : d + created++;
    }
    const int last = d + created - 1;
    // Checks each triangle before the surface is touched, so a corner out of range or a repeated
    // corner fails the build with the old result intact.
    for (int t = 0; t < out.triangleCount; ++t) {
        const std::int32_t* c = out.triangles + 3 * t;
        int s[3];
        for (int i = 0; i < 3; ++i) {
            s[i] = c[i] >= 0 && c[i] < out.pointCount ? surfaceOf[c[i]] : -1;
            if (s[i] < 0 || s[i] > last) {
                jov_logging::DbgChk(__FILE__, __LINE__, "");
                return false;
            }
        }
        if (s[0] == s[1] || s[1] == s[2] || s[0] == s[2]) {
            jov_logging::DbgChk(__FILE__, __LINE__, "");
            return false;
        }
    }

    // The first change to the surface's points. It leaves the user's d points numbered from 0,
    // which the markers already assumed.
    DropGeneratedPoints();
    // Needed although DropGeneratedPoints clears too, because that returns early when there is no
    // generated range.
    m_triangles.clear();
    for (int k = 0; k < out.pointCount; ++k) {
        if (surfaceOf[k] < d)
            continue;
        const TCoords3 p{out.points[2 * k], out.points[2 * k + 1], out.pointAttributes[k]};
        // Same loop order as the numbering above, so vertices stored as new points get the numbers
        // foreseen. The answer replaces the provisional number because AddPoint may name an equal
        // point already stored.
        surfaceOf[k] = AddPoint(p);
    }
    if (created > 0) {
        GeneratedBegin = d;
        GeneratedEnd = d + created;
    }
    // The generated range presumes one new point for each created vertex; a different total is
    // reported here.
    if (GetPointCount() != (created > 0 ? GeneratedEnd : d))
        jov_logging::DbgChk(__FILE__, __LINE__, "");
    m_triangles.reserve(out.triangleCount);
    for (int t = 0; t < out.triangleCount; ++t) {
        const std::int32_t* c = out.triangles + 3 * t;
        m_triangles.push_back(SurfaceTriangle{surfaceOf[c[0]], surfaceOf[c[1]], surfaceOf[c[2]]});
    }
    return true;
}

} // namespace jov_math
