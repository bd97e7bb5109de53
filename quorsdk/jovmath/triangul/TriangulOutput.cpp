// Writing the finished mesh into the caller's output record.

#include "triangul/TriangulMesh.h"
#include "triangul/TriangulMessages.h"

#include "triangul/TriangulHugePages.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace jov_math {

namespace {

// An absent output list is allocated; a present one is the caller's and is
// written in place.
template <class T>
T* OutputList(T*& list, std::size_t count)
{
    // An empty list still asks for one element, since malloc(0) may return null and would then
    // pass for exhausted memory.
    if (!list) {
        list = static_cast<T*>(std::malloc((count > 0 ? count : 1) * sizeof(T)));
        if (!list) {
            TriangulPrint("Error:  Out of memory.\n");
            throw TErrorOfTriangul{TriangulErrorOutOfMemory};
        }
        AdviseHugePages(list, count * sizeof(T));
    }
    return list;
}

} // namespace

// Counts are filled in first, even for lists that the switches suppress. Each list then goes out
// in store order with dead or left-out entries skipped. If an allocation fails, the exception
// leaves the lists made so far in the record, for the caller to free.
void TTriangulMesh::WriteOutput(TTriangulIO& out, const TTriangulIO& in)
{
    const int first = m_sw.FirstNumber();
    const int vertexCount = GetVertexCount();

    // Output numbers of the vertices in store order: the store order itself
    // unless dropped vertices are left out.
    const bool leaveOut = m_sw.jettison && m_droppedCount > 0;
    // Stays empty unless vertices are left out. With first number 1 and the middle one of three
    // vertices dropped, it holds 1, -1, 2 and two points are written.
    std::vector<int> leftOutNumber;
    int written = vertexCount;
    if (leaveOut) {
        leftOutNumber.assign(vertexCount, -1);
        written = 0;
        for (int v = 0; v < vertexCount; ++v)
            if (m_type[v] != DroppedVertex)
                leftOutNumber[v] = first + written++;
    }
    auto number = [&](int v) { return leaveOut ? leftOutNumber[v] : first + v; };
    // Slot 0 is outer space, so this and the later passes over m_tri start at 1.
    int triangles = 0;
    for (int t = 1; t < static_cast<int>(m_tri.size()); ++t)
        if (IsAlive(t))
            ++triangles;

    out.pointCount = written;
    out.pointAttributeCount = m_attrCount;
    out.triangleCount = triangles;
    out.cornerCount = 3;
    out.triangleAttributeCount = 0;
    // Three edges per triangle count inner edges twice and hull edges once; adding the hull size
    // makes it twice for all. Two triangles sharing an edge have 4 hull edges, so (6 + 4) / 2 = 5.
    out.edgeCount = (3 * triangles + m_hullSize) / 2;
    out.segmentCount = m_sw.useSegments ? m_liveSubsegs : m_hullSize;

    if (!m_sw.noVertexOut) {
        double* points = OutputList(out.points, 2 * static_cast<std::size_t>(written));
        double* attributes = m_attrCount > 0
                                 ? OutputList(out.pointAttributes, static_cast<std::size_t>(written) * m_attrCount)
                                 : nullptr;
        std::int32_t* markers = m_sw.noMarkers ? nullptr : OutputList(out.pointMarkers, written);
        int k = 0;
        for (int v = 0; v < vertexCount; ++v) {
            // A dropped vertex has number -1. From there k falls behind v, and the points close up
            // in step with their output numbers.
            if (number(v) < 0)
                continue;
            // An output list may be the input's own: k never passes v.
            const double* p = P(v);
            points[2 * k] = p[0];
            points[2 * k + 1] = p[1];
            for (int i = 0; i < m_attrCount; ++i)
                attributes[static_cast<std::size_t>(k) * m_attrCount + i] = Attribute(v, i);
            if (markers)
                markers[k] = m_marker[v];
            ++k;
        }
    }

    if (!m_sw.noTriangleOut) {
        std::int32_t* list = OutputList(out.triangles, 3 * static_cast<std::size_t>(triangles));
        int k = 0;
        for (int t = 1; t < static_cast<int>(m_tri.size()); ++t) {
            if (!IsAlive(t))
                continue;
            for (int o = 0; o < 3; ++o)
                list[3 * k + o] = number(m_tri[t].v[o]);
            ++k;
        }
    }

    if ((m_sw.poly || m_sw.convex) && !m_sw.noSegmentOut) {
        std::int32_t* segments = OutputList(out.segments, 2 * static_cast<std::size_t>(m_liveSubsegs));
        std::int32_t* markers = m_sw.noMarkers ? nullptr : OutputList(out.segmentMarkers, m_liveSubsegs);
        int k = 0;
        for (const Subsegment& s : m_sub) {
            // Deleted subsegments keep their slot in m_sub, while the lists are sized by the live
            // count alone.
            if (!s.alive)
                continue;
            segments[2 * k] = number(s.v[0]);
            segments[2 * k + 1] = number(s.v[1]);
            if (markers)
                markers[k] = s.marker;
            ++k;
        }
        if (m_sw.poly) {
            // The input's own lists are handed back, not copied.
            out.holes = in.holes;
            out.regions = in.regions;
            out.holeCount = m_usedHoles;
            out.regionCount = m_usedRegions;
        }
    }

    if (m_sw.edgesOut) {
        // Each edge once, from the triangle with the lower number.
        std::int32_t* edges = OutputList(out.edges, 2 * static_cast<std::size_t>(out.edgeCount));
        std::int32_t* markers = m_sw.noMarkers ? nullptr : OutputList(out.edgeMarkers, out.edgeCount);
        int k = 0;
        for (int t = 1; t < static_cast<int>(m_tri.size()); ++t) {
            if (!IsAlive(t))
                continue;
            for (int o = 0; o < 3; ++o) {
                const int h = (t << 2) | o;
                const int n = Sym(h);
                // Outer space is triangle 0, below every t, so without the first test the hull
                // edges would be skipped as already written.
                if (!IsOuter(n) && Tri(n) < t)
                    continue;
                if (k >= out.edgeCount)
                    break;
                edges[2 * k] = number(Org(h));
                edges[2 * k + 1] = number(Dest(h));
                if (markers) {
                    const int sub = SubOf(h);
                    // With segments in use the marker comes from the subsegment on the edge, or is
                    // 0 without one; otherwise hull edges get 1 and inner edges 0.
                    markers[k] = m_sw.useSegments ? (sub >= 0 ? m_sub[sub].marker : 0) : (IsOuter(n) ? 1 : 0);
                }
                ++k;
            }
        }
    }

    if (m_sw.neighbours) {
        // Output numbers of the triangles.
        // Every entry is written once here, so the table needs no filling first.
        const auto triNumber = std::make_unique_for_overwrite<int[]>(m_tri.size());
        // Live triangles are numbered in the slot order in which the triangle list is written, so
        // a neighbour number names a row of that list.
        int live = 0;
        for (int t = 1; t < static_cast<int>(m_tri.size()); ++t)
            triNumber[t] = IsAlive(t) ? first + live++ : -1;
        std::int32_t* list = OutputList(out.neighbours, 3 * static_cast<std::size_t>(triangles));
        int k = 0;
        for (int t = 1; t < static_cast<int>(m_tri.size()); ++t) {
            if (!IsAlive(t))
                continue;
            for (int o = 0; o < 3; ++o) {
                const int n = m_tri[t].nb[o];
                // Outer space is answered before the table is read, as its entry 0 is not set.
                // Position o in the row is the neighbour opposite corner o.
                list[3 * k + o] = IsOuter(n) ? -1 : triNumber[Tri(n)];
            }
            ++k;
        }
    }
}

} // namespace jov_math
