// Insertion of constraint segments: scouting along existing edges, vertices
// where a segment crosses an earlier one, and forcing the rest of a segment
// in by retriangulating the triangles it crosses.

#include "triangul/TriangulMesh.h"
#include "triangul/TriangulMessages.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace jov_math {

namespace {

[[noreturn]] void Fail(std::int32_t code)
{
    throw TErrorOfTriangul{code};
}

std::uint64_t EdgeKey(int a, int b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

} // namespace

void TTriangulMesh::InsertSegments(const TTriangulIO& in)
{
    const int count = in.segments ? in.segmentCount : 0;
    if (m_liveTriangles == 0 || count <= 0)
        return;
    m_vertexTri.assign(m_marker.size(), kOuter);
    for (int t = 1; t < static_cast<int>(m_tri.size()); ++t)
        if (IsAlive(t))
            SetVertexMap(t);

    const int first = m_sw.FirstNumber();
    for (int i = 0; i < count; ++i) {
        const int e1 = in.segments[2 * i] - first;
        const int e2 = in.segments[2 * i + 1] - first;
        const int marker = in.segmentMarkers ? in.segmentMarkers[i] : 0;
        if (e1 < 0 || e1 >= m_inputCount) {
            if (!m_sw.quiet)
                TriangulPrint("Warning:  Invalid first endpoint of segment %d in input.\n", first + i);
        } else if (e2 < 0 || e2 >= m_inputCount) {
            if (!m_sw.quiet)
                TriangulPrint("Warning:  Invalid second endpoint of segment %d in input.\n", first + i);
        } else {
            const int a = KeptOf(e1);
            const int b = KeptOf(e2);
            if (SamePosition(a, b)) {
                if (!m_sw.quiet)
                    TriangulPrint("Warning:  Endpoints of segment %d are coincident in input.\n", first + i);
            } else {
                m_segmentOrg = a;
                m_segmentDest = b;
                InsertSegment(a, b, marker);
            }
        }
        ReportTriangulProgress(1);
    }
    m_segmentOrg = m_segmentDest = -1;
}

void TTriangulMesh::EncloseConvexHull()
{
    if (m_liveTriangles == 0)
        return;
    const int start = m_tri[kOuter].nb[0];
    int h = start;
    do {
        MakeSubsegment(h, 1);
        // Next hull edge counterclockwise: turn around the destination.
        int next = LNext(h);
        while (!IsOuter(Sym(next)))
            next = LNext(Sym(next));
        h = next;
    } while (h != start);
}

// The triangle around a whose corner angle at a holds the direction towards
// b, as a handle with origin a. along tells whether b lies on the ray of the
// destination edge (1) or of the apex edge (2) rather than inside (0).
int TTriangulMesh::FindDirection(int a, int b, int& along)
{
    int h = m_vertexTri[a];
    if (!IsAlive(Tri(h)) || Org(h) != a) {
        h = HullStart();
        if (Locate(P(a), h) != OnVertex || Org(h) != a) {
            TriangulPrint("Internal error in insertsegment():  Unable to locate PSLG vertex\n");
            TriangulPrint("  (%.12g, %.12g) in triangulation.\n", P(a)[0], P(a)[1]);
            Fail(TriangulErrorInsertSegment);
        }
    }
    const int start = h;
    int turn = 0; // +1 counterclockwise, -1 clockwise
    bool reversed = false;
    const std::size_t limit = m_tri.size() + 8;
    for (std::size_t step = 0; step < limit; ++step) {
        const double od = Orient(a, Dest(h), b);
        const double oe = Orient(a, Apex(h), b);
        if (od >= 0 && oe <= 0) {
            along = od == 0 ? 1 : (oe == 0 ? 2 : 0);
            return h;
        }
        if (turn == 0)
            turn = od < 0 ? -1 : 1;
        const int next = turn > 0 ? Sym(LPrev(h)) : Sym(h);
        if (IsOuter(next) || next == kUnbound) {
            if (reversed)
                break;
            reversed = true;
            turn = -turn;
            h = start;
            continue;
        }
        h = turn > 0 ? next : LNext(next);
        if (h == start)
            break;
    }
    TriangulPrint("Internal error in finddirection():  Unable to find a\n");
    TriangulPrint("  triangle leading from (%.12g, %.12g) to", P(a)[0], P(a)[1]);
    TriangulPrint("  (%.12g, %.12g).\n", P(b)[0], P(b)[1]);
    Fail(TriangulErrorFindDirection);
}

void TTriangulMesh::MakeSubsegment(int h, int marker)
{
    const int a = Org(h), b = Dest(h);
    if (m_marker[a] == 0)
        m_marker[a] = marker;
    if (m_marker[b] == 0)
        m_marker[b] = marker;
    const int existing = SubOf(h);
    if (existing >= 0) {
        if (m_sub[existing].marker == 0)
            m_sub[existing].marker = marker;
        return;
    }
    const int s = NewSubsegment(a, b, marker, m_segmentOrg, m_segmentDest);
    SetSub(h, s);
    const int other = Sym(h);
    if (!IsOuter(other))
        SetSub(other, s);
}

// Whether v projects onto the piece from a to b (a excluded).
bool TTriangulMesh::Between(int v, int a, int b) const
{
    const double* pa = P(a);
    const double* pb = P(b);
    const double* pv = P(v);
    const double along = (pv[0] - pa[0]) * (pb[0] - pa[0]) + (pv[1] - pa[1]) * (pb[1] - pa[1]);
    const double length2 = (pb[0] - pa[0]) * (pb[0] - pa[0]) + (pb[1] - pa[1]) * (pb[1] - pa[1]);
    return along > 0 && along <= length2;
}

// Whether v lies exactly on the input segment being inserted, between a and b.
// After a crossing vertex (rounded off the segment) the rest of the segment
// still runs through the vertices that lie exactly on the input segment.
bool TTriangulMesh::OnInputSegmentAhead(int v, int a, int b) const
{
    if (m_segmentOrg < 0 || v == a || Orient(m_segmentOrg, m_segmentDest, v) != 0)
        return false;
    return Between(v, a, b);
}

// Whether the edge (with origin a) is a subsegment of the same input segment
// and leads from a towards b: a segment given twice follows its first copy
// through the crossing vertices that were rounded off its line.
bool TTriangulMesh::OfInputSegmentAhead(int edge, int a, int b) const
{
    const int s = SubOf(edge);
    if (s < 0 || m_segmentOrg < 0)
        return false;
    const int* ends = m_sub[s].segment;
    const bool same = (ends[0] == m_segmentOrg && ends[1] == m_segmentDest)
                      || (ends[0] == m_segmentDest && ends[1] == m_segmentOrg);
    if (!same)
        return false;
    const int v = Org(edge) == a ? Dest(edge) : Org(edge);
    return Between(v, a, b);
}

// Follows the segment from a towards b as long as it runs along edges or
// crosses subsegments; a ends on the last vertex reached. True when b is
// reached.
bool TTriangulMesh::ScoutSegment(int& a, int b, int marker)
{
    for (;;) {
        int along = 0;
        const int h = FindDirection(a, b, along);
        if (along == 0 && (OnInputSegmentAhead(Dest(h), a, b) || OfInputSegmentAhead(h, a, b)))
            along = 1;
        else if (along == 0 && (OnInputSegmentAhead(Apex(h), a, b) || OfInputSegmentAhead(LPrev(h), a, b)))
            along = 2;
        if (along != 0) {
            const int edge = along == 1 ? h : LPrev(h);
            const int v = along == 1 ? Dest(h) : Apex(h);
            MakeSubsegment(edge, marker);
            if (SamePosition(v, b))
                return true;
            a = v;
            continue;
        }
        const int crossing = LNext(h);
        if (SubOf(crossing) < 0)
            return false;
        const int x = InsertIntersection(crossing, a, b);
        int back = 0;
        const int toA = FindDirection(x, a, back);
        const int reached = back == 1 ? Dest(toA) : (back == 2 ? Apex(toA) : -1);
        if (reached != a) {
            TriangulPrint("Internal error in segmentintersection():\n");
            TriangulPrint("  Topological inconsistency after splitting a segment.\n");
            Fail(TriangulErrorSegmentIntersection);
        }
        MakeSubsegment(back == 1 ? toA : LPrev(toA), marker);
        a = x;
    }
}

void TTriangulMesh::InsertSegment(int a, int b, int marker)
{
    for (;;) {
        if (ScoutSegment(a, b, marker))
            return;
        if (ScoutSegment(b, a, marker))
            return;
        int stop = -1;
        const ForceResult result = ForceSegment(a, b, marker, stop);
        if (result == ForceDone)
            return;
        if (result == ForceThrough)
            InsertSegment(a, stop, marker);
        if (result != ForceRescout)
            a = stop;
    }
}

// Walks from a towards b through the triangles whose edges the segment
// crosses. At a vertex on the segment (or b) the crossed triangles are
// replaced by a constrained Delaunay triangulation of both sides and the
// piece becomes a subsegment. A crossed subsegment instead receives a vertex
// where the segment meets it, and nothing else changes; the caller then
// inserts the piece up to that vertex and goes on from there.
TTriangulMesh::ForceResult TTriangulMesh::ForceSegment(int a, int b, int marker, int& stop)
{
    int along = 0;
    const int h = FindDirection(a, b, along);
    if (along != 0 || OnInputSegmentAhead(Dest(h), a, b) || OnInputSegmentAhead(Apex(h), a, b)
        || OfInputSegmentAhead(h, a, b) || OfInputSegmentAhead(LPrev(h), a, b))
        return ForceRescout;
    std::vector<int>& removed = m_removed;
    std::vector<int>& left = m_leftChain;
    std::vector<int>& right = m_rightChain;
    removed.assign(1, Tri(h));
    left.assign(1, Apex(h));
    right.assign(1, Dest(h));
    int crossing = LNext(h);
    for (;;) {
        if (SubOf(crossing) >= 0) {
            stop = InsertIntersection(crossing, a, b);
            return ForceThrough;
        }
        const int n = Sym(crossing);
        if (IsOuter(n) || n == kUnbound) {
            TriangulPrint("Internal error in finddirection():  Unable to find a\n");
            TriangulPrint("  triangle leading from (%.12g, %.12g) to", P(a)[0], P(a)[1]);
            TriangulPrint("  (%.12g, %.12g).\n", P(b)[0], P(b)[1]);
            Fail(TriangulErrorFindDirection);
        }
        removed.push_back(Tri(n));
        const int f = Apex(n);
        const double o = Orient(a, b, f);
        if (f != b && o != 0 && OnInputSegmentAhead(f, a, b)) {
            // f lies on the input segment but off the line from a rounded
            // crossing vertex: the piece up to f is inserted on its own.
            stop = f;
            return ForceThrough;
        }
        if (f == b || o == 0) {
            std::vector<int>& corners = m_corners;
            corners.clear();
            TriangulatePseudoPolygon(a, f, left.data(), static_cast<int>(left.size()), corners);
            std::reverse(right.begin(), right.end());
            TriangulatePseudoPolygon(f, a, right.data(), static_cast<int>(right.size()), corners);
            Retriangulate(removed, corners);
            int edgeAlong = 0;
            const int e = FindDirection(a, f, edgeAlong);
            const int edge = edgeAlong == 1 ? e : LPrev(e);
            if (edgeAlong == 0 || Org(edge) + Dest(edge) - a != f)
                Fail(TriangulErrorFindDirection);
            MakeSubsegment(edge, marker);
            stop = f;
            return SamePosition(f, b) ? ForceDone : ForceVertex;
        }
        if (o > 0) {
            left.push_back(f);
            crossing = LNext(n);
        } else {
            right.push_back(f);
            crossing = LPrev(n);
        }
    }
}

// Constrained Delaunay triangulation of the polygon u -> w -> chain backwards,
// whose chain (ordered from u to w) lies left of u -> w and sees that edge.
void TTriangulMesh::TriangulatePseudoPolygon(int u, int w, const int* chain, int count, std::vector<int>& corners)
{
    if (count == 0)
        return;
    int best = 0;
    for (int k = 1; k < count; ++k)
        if (InCircle(u, w, chain[best], chain[k]) > 0)
            best = k;
    corners.push_back(u);
    corners.push_back(w);
    corners.push_back(chain[best]);
    TriangulatePseudoPolygon(u, chain[best], chain, best, corners);
    TriangulatePseudoPolygon(chain[best], w, chain + best + 1, count - best - 1, corners);
}

// Replaces the removed triangles by the given ones (origin, destination,
// apex per triangle) over the same outline: outline edges keep their outer
// neighbours and subsegments.
void TTriangulMesh::Retriangulate(const std::vector<int>& removed, const std::vector<int>& corners)
{
    std::unordered_map<std::uint64_t, OutlineEdge>& outline = m_outline;
    std::unordered_map<std::uint64_t, int>& inner = m_inner;
    outline.clear();
    inner.clear();
    for (int t : removed)
        m_tri[t].flags |= 4;
    for (int t : removed) {
        for (int o = 0; o < 3; ++o) {
            const int h = (t << 2) | o;
            const int n = Sym(h);
            if (!IsOuter(n) && n != kUnbound && (m_tri[Tri(n)].flags & 4))
                continue;
            outline[EdgeKey(Org(h), Dest(h))] = OutlineEdge{n, SubOf(h)};
        }
    }
    for (int t : removed)
        KillTriangle(t);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const int h = MakeTriangle(corners[i], corners[i + 1], corners[i + 2]);
        for (int e : {h, LNext(h), LPrev(h)}) {
            const std::uint64_t key = EdgeKey(Org(e), Dest(e));
            const auto out = outline.find(key);
            if (out != outline.end()) {
                Bond(e, out->second.handle);
                SetSub(e, out->second.sub);
                continue;
            }
            const auto twin = inner.find(EdgeKey(Dest(e), Org(e)));
            if (twin != inner.end()) {
                Bond(e, twin->second);
                inner.erase(twin);
            } else {
                inner[key] = e;
            }
        }
        SetVertexMap(Tri(h));
    }
}

// Splits the subsegment of edge h (A -> B) where the segment from p to q
// crosses it and answers the vertex there. The new vertex lies at
// A + t (B - A), t kept inside [1e-8, 0.99999999] so that it never lands on A
// or B; it takes the subsegment's marker and interpolated attributes.
int TTriangulMesh::InsertIntersection(int h, int p, int q)
{
    const int A = Org(h), B = Dest(h);
    const double* pa = P(A);
    const double* pb = P(B);
    const double* pp = P(p);
    const double* pq = P(q);
    const double d = (pb[1] - pa[1]) * (pq[0] - pp[0]) - (pb[0] - pa[0]) * (pq[1] - pp[1]);
    if (d == 0) {
        TriangulPrint("Internal error in segmentintersection():");
        TriangulPrint("  Attempt to find intersection of parallel segments.\n");
        Fail(TriangulErrorSegmentIntersection);
    }
    double t = ((pa[0] - pq[0]) * (pq[1] - pp[1]) - (pa[1] - pq[1]) * (pq[0] - pp[0])) / d;
    if (!(t >= 1e-8))
        t = 1e-8;
    if (t > 0.99999999)
        t = 0.99999999;

    const int seg = SubOf(h);
    const int x = static_cast<int>(m_marker.size());
    const double ax = pa[0], ay = pa[1], bx = pb[0], by = pb[1];
    const double nx = ax + t * (bx - ax);
    const double ny = ay + t * (by - ay);
    // Rounded, the position can fall on an end of a very short subsegment or
    // on the wrong side of a corner next to it; a vertex there would leave
    // triangles without area or turned over, so the segment runs through the
    // nearer end of the subsegment instead.
    const double np[2] = {nx, ny};
    const int s = Sym(h);
    const bool hasOtherSide = !IsOuter(s);
    const int c1 = Apex(h);
    bool usable = m_pred.Orient(pa, np, P(c1)) > 0 && m_pred.Orient(np, pb, P(c1)) > 0;
    if (usable && hasOtherSide) {
        const int c2 = Apex(s);
        usable = m_pred.Orient(pb, np, P(c2)) > 0 && m_pred.Orient(np, pa, P(c2)) > 0;
    }
    if (!usable) {
        const double da = (nx - ax) * (nx - ax) + (ny - ay) * (ny - ay);
        const double db = (nx - bx) * (nx - bx) + (ny - by) * (ny - by);
        return da <= db ? A : B;
    }
    m_addedXY.push_back(nx);
    m_addedXY.push_back(ny);
    for (int i = 0; i < m_attrCount; ++i) {
        const double va = Attribute(A, i);
        const double vb = Attribute(B, i);
        m_addedAttr.push_back(va + t * (vb - va));
    }
    m_marker.push_back(m_sub[seg].marker);
    m_type.push_back(InputVertex);
    m_vertexTri.push_back(kOuter);
    if (m_steinerLeft > 0)
        --m_steinerLeft;

    // Split both triangles of the edge at x.
    const int nBC1 = Sym(LNext(h)), nC1A = Sym(LPrev(h));
    const int sBC1 = SubOf(LNext(h)), sC1A = SubOf(LPrev(h));
    const bool hasOther = hasOtherSide;
    int c2 = -1, nAC2 = kOuter, nC2B = kOuter, sAC2 = -1, sC2B = -1;
    if (hasOther) {
        c2 = Apex(s);
        nAC2 = Sym(LNext(s));
        nC2B = Sym(LPrev(s));
        sAC2 = SubOf(LNext(s));
        sC2B = SubOf(LPrev(s));
    }
    const int seg2 = NewSubsegment(x, B, m_sub[seg].marker, m_sub[seg].segment[0], m_sub[seg].segment[1]);
    m_sub[seg].v[0] = A;
    m_sub[seg].v[1] = x;

    KillTriangle(Tri(h));
    if (hasOther)
        KillTriangle(Tri(s));
    // One side of the edge: (p, x, c) and (x, q, c), whose outer edges keep
    // their neighbours and subsegments.
    m_stack.clear();
    auto splitSide = [&](int p, int q, int c, int nCP, int sCP, int nQC, int sQC, int subPX, int subXQ) {
        const int first = MakeTriangle(p, x, c);
        const int second = MakeTriangle(x, q, c);
        Bond(LNext(first), LPrev(second));
        Bond(LPrev(first), nCP);
        SetSub(LPrev(first), sCP);
        Bond(LNext(second), nQC);
        SetSub(LNext(second), sQC);
        SetSub(first, subPX);
        SetSub(second, subXQ);
        SetVertexMap(Tri(first));
        SetVertexMap(Tri(second));
        m_stack.push_back(LPrev(first));
        m_stack.push_back(LNext(second));
        return std::pair<int, int>(first, second);
    };
    const auto [h1, h3] = splitSide(A, B, c1, nC1A, sC1A, nBC1, sBC1, seg, seg2);
    if (hasOther) {
        const auto [h2, h4] = splitSide(B, A, c2, nC2B, sC2B, nAC2, sAC2, seg2, seg);
        Bond(h1, h4);
        Bond(h3, h2);
    } else {
        Bond(h1, kOuter);
        Bond(h3, kOuter);
    }
    RestoreDelaunay(x, m_stack);
    return x;
}

// Flips the edges opposite the new vertex until every triangle around it is
// Delaunay; subsegments and hull edges are never flipped.
void TTriangulMesh::RestoreDelaunay(int vertex, std::vector<int>& stack)
{
    while (!stack.empty()) {
        const int e = stack.back();
        stack.pop_back();
        if (!IsAlive(Tri(e)) || Apex(e) != vertex || SubOf(e) >= 0)
            continue;
        const int s = Sym(e);
        if (IsOuter(s) || s == kUnbound)
            continue;
        if (!(InCircle(Org(e), Dest(e), vertex, Apex(s)) > 0))
            continue;
        FlipEdge(e);
        SetVertexMap(Tri(e));
        SetVertexMap(Tri(s));
        stack.push_back(LPrev(e));
        stack.push_back(LNext(s));
    }
}

} // namespace jov_math
