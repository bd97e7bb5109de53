#pragma once

// Working state of one triangulation: vertices, triangles with neighbour
// handles, subsegments, and the algorithms that run on them.

#include "triangul/TriangulIO.h"
#include "triangul/TriangulPredicates.h"
#include "triangul/TriangulProgress.h"
#include "triangul/TriangulSwitches.h"
#include "triangul/TriangulZeroedArray.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace jov_math {

class TTriangulMesh
{
public:
    enum VertexType : std::int32_t
    {
        InputVertex = 0,
        SegmentVertex = 1,
        FreeVertex = 2,
        DeadVertex = -32768,
        DroppedVertex = -32767,
    };

    TTriangulMesh(const TTriangulSwitches& switches, ITriangulProgress* progress);

    // Adds progress units to the current stage; asks for cancellation.
    void ReportTriangulProgress(double units);
    void SetStageTotal(double total) { m_stageTotal = total; }

    void TransferPoints(const TTriangulIO& in);
    void BuildDelaunay();
    void InsertSegments(const TTriangulIO& in);
    void EncloseConvexHull();
    void Carve(const double* holes, int holeCount, const double* regions, int regionCount);
    void WriteOutput(TTriangulIO& out, const TTriangulIO& in);

    int GetTriangleCount() const { return m_liveTriangles; }
    int GetHullSize() const { return m_hullSize; }
    int GetVertexCount() const { return static_cast<int>(m_marker.size()); }
    int GetDroppedCount() const { return m_droppedCount; }
    int GetSubsegmentCount() const { return m_liveSubsegs; }

private:
    // A handle names a triangle and one of its edges: (triangle << 2) | orient.
    // Edge orient runs from corner orient+1 (origin) to orient+2 (destination);
    // corner orient is the apex. Triangle 0 is outer space.
    struct Triangle
    {
        int nb[3];   // handle of the neighbour across the edge opposite corner i
        int v[3];    // corners, counterclockwise
        int flags;   // bit 0: infected; bit 1: deleted
    };
    // Subsegments on the edges of one triangle, opposite corner i, stored
    // plus one: zero bytes stand for none.
    struct TriangleSubs
    {
        int sub[3];
    };
    struct Subsegment
    {
        int v[2];
        int segment[2]; // end vertices of the input segment it belongs to
        int marker;
        bool alive;
    };
    enum LocateResult
    {
        InTriangle,
        OnEdge,
        OnVertex,
        Outside,
    };

    static constexpr int kOuter = 0;
    static constexpr int kGhost = -1;
    static constexpr int kUnbound = -1;

    static int Tri(int h) { return h >> 2; }
    static int Ori(int h) { return h & 3; }
    static int Plus1(int o) { return o == 2 ? 0 : o + 1; }
    static int Minus1(int o) { return o == 0 ? 2 : o - 1; }
    static int LNext(int h) { return (h & ~3) | Plus1(h & 3); }
    static int LPrev(int h) { return (h & ~3) | Minus1(h & 3); }
    int Org(int h) const { return m_tri[Tri(h)].v[Plus1(Ori(h))]; }
    int Dest(int h) const { return m_tri[Tri(h)].v[Minus1(Ori(h))]; }
    int Apex(int h) const { return m_tri[Tri(h)].v[Ori(h)]; }
    int Sym(int h) const { return m_tri[Tri(h)].nb[Ori(h)]; }
    int SubOf(int h) const { return m_triSubs.empty() ? -1 : m_triSubs[Tri(h)].sub[Ori(h)] - 1; }
    void SetSub(int h, int s)
    {
        if (!m_triSubs.empty())
            m_triSubs[Tri(h)].sub[Ori(h)] = s + 1;
        else if (s >= 0)
            StartSubs(h, s);
    }
    void StartSubs(int h, int s);
    void SetApex(int h, int v) { m_tri[Tri(h)].v[Ori(h)] = v; }
    void Bond(int a, int b);
    void SetUnbound(int h) { m_tri[Tri(h)].nb[Ori(h)] = kUnbound; }
    bool IsOuter(int h) const { return Tri(h) == kOuter; }
    bool IsAlive(int t) const { return t != kOuter && t < static_cast<int>(m_tri.size()) && !(m_tri[t].flags & 2); }
    // Counterclockwise around the origin, and clockwise.
    int ONext(int h) const { return Sym(LPrev(h)); }
    int OPrev(int h) const { return LNext(Sym(h)); }

    // Coordinates of vertex v: the input's own points and the vertices added
    // after them, or while the Delaunay triangulation is built, the points in
    // the order of the cuts (see BuildDelaunay).
    struct SortEntry
    {
        double xy[2];
        int index;
    };
    const double* P(int v) const
    {
        if (m_cutOrder)
            return m_cutOrder[v].xy;
        if (v < m_inputCount)
            return m_inputXY + 2 * static_cast<std::size_t>(v);
        return &m_addedXY[2 * static_cast<std::size_t>(v - m_inputCount)];
    }
    // Attribute i of vertex v.
    double Attribute(int v, int i) const
    {
        if (v >= m_inputCount)
            return m_addedAttr[static_cast<std::size_t>(v - m_inputCount) * m_attrCount + i];
        return m_inputAttr ? m_inputAttr[static_cast<std::size_t>(v) * m_attrCount + i] : 0.0;
    }
    // The vertex kept at the position of input point i: itself unless it was
    // dropped as a duplicate.
    int KeptOf(int i) const;
    double Orient(int a, int b, int c) const { return m_pred.Orient(P(a), P(b), P(c)); }
    double InCircle(int a, int b, int c, int d) const { return m_pred.InCircle(P(a), P(b), P(c), P(d)); }
    bool SamePosition(int a, int b) const { return P(a)[0] == P(b)[0] && P(a)[1] == P(b)[1]; }

    int NewTriangle();
    void KillTriangle(int t);
    int MakeTriangle(int org, int dest, int apex); // handle with that origin and destination
    int NewSubsegment(int a, int b, int marker, int segmentOrg, int segmentDest);
    void SetVertexMap(int t);

    // Delaunay construction.
    // Two ghosts of a hull: below its lowest and above its highest merge
    // edge in the frame of its last cut; walks for the next merge start there.
    struct HullGhosts
    {
        int bottom;
        int top;
    };
    HullGhosts Recurse(SortEntry* part, int count, int axis);
    int MakeEdgeHull(int a, int b);
    int MakeTripleHull(const SortEntry* part);
    int MakeGhost(int org, int dest);
    int NextGhost(int g) const { return LPrev(Sym(LPrev(g))); }
    int PrevGhost(int g) const { return LNext(Sym(LNext(g))); }
    int FindExtreme(int g, int axis, bool maximum) const;
    bool Before(int a, int b, int axis) const;
    HullGhosts MergeHulls(const HullGhosts& left, const HullGhosts& right, int axis);
    void FlipEdge(int h);
    void RemoveGhosts(int ghost);

    // Point location.
    LocateResult Locate(const double* p, int& h);
    LocateResult Walk(const double* p, int& h);
    int HullStart() const { return m_tri[kOuter].nb[0]; }

    // Segments.
    enum ForceResult
    {
        ForceDone,
        ForceVertex,
        ForceThrough,
        ForceRescout,
    };
    int FindDirection(int a, int b, int& along);
    bool ScoutSegment(int& a, int b, int marker);
    ForceResult ForceSegment(int a, int b, int marker, int& stop);
    void InsertSegment(int a, int b, int marker);
    void MakeSubsegment(int h, int marker);
    bool Between(int v, int a, int b) const;
    bool OnInputSegmentAhead(int v, int a, int b) const;
    bool OfInputSegmentAhead(int edge, int a, int b) const;
    int InsertIntersection(int h, int p, int q);
    void RestoreDelaunay(int vertex, std::vector<int>& stack);
    void Retriangulate(const std::vector<int>& removed, const std::vector<int>& corners);
    void TriangulatePseudoPolygon(int u, int w, const int* chain, int count, std::vector<int>& corners);

    // Carving.
    void InfectHull();
    void Plague();

    TTriangulSwitches m_sw;
    ITriangulProgress* m_progress;
    double m_accumulated = 0;
    double m_stageTotal = 1;
    TriangulPredicates m_pred;

    // The input's points and attributes are read where the caller keeps
    // them; vertices added at segment crossings follow in m_added*.
    const double* m_inputXY = nullptr;
    const double* m_inputAttr = nullptr;
    std::vector<double> m_addedXY;
    std::vector<double> m_addedAttr;
    const SortEntry* m_cutOrder = nullptr;
    TZeroedArray<std::int32_t> m_marker;
    TZeroedArray<std::int32_t> m_type; // InputVertex is zero
    // A triangle at each vertex, kept while segments are inserted.
    std::vector<int> m_vertexTri;
    int m_attrCount = 0;
    int m_inputCount = 0;
    double m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0;

    std::vector<Triangle> m_tri;
    // Parallel to m_tri once the first subsegment is made; empty while no
    // triangle has one, as in a plain Delaunay triangulation. Zeroed: the
    // pages of triangles that never get a subsegment are not even touched.
    TZeroedArray<TriangleSubs> m_triSubs;
    std::vector<int> m_freeTri;
    int m_liveTriangles = 0;
    std::vector<Subsegment> m_sub;
    int m_liveSubsegs = 0;

    int m_hullSize = 0;
    int m_usedHoles = 0;
    int m_usedRegions = 0;
    int m_droppedCount = 0;
    int m_steinerLeft = -1;

    std::uint32_t m_seed = 1;
    int m_samples = 1;
    int m_recent = -1;
    std::uint32_t m_walkSeed = 1;

    // Input point dropped as a duplicate -> the vertex kept at its position.
    std::unordered_map<int, int> m_keptOfDropped;

    // End vertices of the input segment being inserted.
    int m_segmentOrg = -1;
    int m_segmentDest = -1;

    // Scratch of the segment and carving stages.
    std::vector<int> m_stack;
    std::vector<int> m_removed;
    std::vector<int> m_leftChain;
    std::vector<int> m_rightChain;
    std::vector<int> m_corners;
    struct OutlineEdge
    {
        int handle;
        int sub;
    };
    std::unordered_map<std::uint64_t, OutlineEdge> m_outline;
    std::unordered_map<std::uint64_t, int> m_inner;
};

} // namespace jov_math
