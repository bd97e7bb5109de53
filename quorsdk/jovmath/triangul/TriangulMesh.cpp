/*
 * Keeps the triangle store of one triangulation and finds points in it. Triangles refer to each
 * other by handles that pack a triangle number and an edge, and slot 0 stands for outer space, so
 * a hull edge has a neighbour too. Points are taken over first, which sizes the vertex arrays and
 * reserves the store. Triangles are then made, bonded and flipped, and point location walks across
 * those bonds by orientation tests.
 */
#include "triangul/TriangulMesh.h"

#include "triangul/TriangulHugePages.h"

#include <cmath>

namespace jov_math {

TTriangulMesh::TTriangulMesh(const TTriangulSwitches& switches, ITriangulProgress* progress)
    : m_sw(switches)
    , m_progress(progress)
    , m_steinerLeft(switches.steiner)
{
    m_pred.Init(!switches.noExact);
    // Triangle 0 stands for the outer space beyond the hull.
    m_tri.push_back(Triangle{{kOuter, kOuter, kOuter}, {kGhost, kGhost, kGhost}, 0});
}

void TTriangulMesh::ReportTriangulProgress(double units)
{
    m_accumulated += units * 99.0 / m_stageTotal;
    // Capped at 98.6, which rounds to 99, so progress reported from here does not reach 100 even
    // if the units overshoot the stage total.
    if (m_accumulated > 98.6)
        m_accumulated = 98.6;
    if (!m_progress)
        return;
    if (m_progress->IsCancelled())
        throw TErrorOfTriangul{TriangulCancelled};
    m_progress->OnProgress(static_cast<std::int32_t>(m_accumulated + 0.5));
}

void TTriangulMesh::TransferPoints(const TTriangulIO& in)
{
    static_assert(InputVertex == 0, "a zeroed type array marks every vertex an input vertex");
    const int n = in.pointCount;
    m_inputCount = n;
    m_attrCount = in.pointAttributeCount > 0 ? in.pointAttributeCount : 0;
    // Points and attributes are borrowed, so the caller's arrays must stay in place while the mesh
    // reads them; markers are copied.
    m_inputXY = in.points;
    m_inputAttr = m_attrCount > 0 ? in.pointAttributes : nullptr;
    if (in.pointMarkers)
        m_marker.AssignCopy(in.pointMarkers, n);
    else
        m_marker.AssignZero(n);
    m_type.AssignZero(n);
    for (int i = 0; i < n; ++i) {
        const double x = m_inputXY[2 * i], y = m_inputXY[2 * i + 1];
        if (i == 0 || x < m_xMin)
            m_xMin = x;
        if (i == 0 || x > m_xMax)
            m_xMax = x;
        if (i == 0 || y < m_yMin)
            m_yMin = y;
        if (i == 0 || y > m_yMax)
            m_yMax = y;
    }
    // About two triangles per vertex.
    m_tri.reserve(2 * static_cast<std::size_t>(n) + 2);
    AdviseHugePages(m_tri.data(), m_tri.capacity() * sizeof(Triangle));
}

int TTriangulMesh::KeptOf(int i) const
{
    if (m_type[i] != DroppedVertex)
        return i;
    const auto kept = m_keptOfDropped.find(i);
    return kept == m_keptOfDropped.end() ? i : kept->second;
}

void TTriangulMesh::Bond(int a, int b)
{
    // kUnbound on one side clears the link on the other. Bonding to the outer handle 0 also writes
    // nb[0] of triangle 0, which is where HullStart gets its hull edge.
    if (a != kUnbound)
        m_tri[Tri(a)].nb[Ori(a)] = b;
    if (b != kUnbound)
        m_tri[Tri(b)].nb[Ori(b)] = a;
}

int TTriangulMesh::NewTriangle()
{
    int t;
    // Freed slots are reused first. Otherwise m_tri grows and may move, so references to triangles
    // must not be held across this call.
    if (!m_freeTri.empty()) {
        t = m_freeTri.back();
        m_freeTri.pop_back();
    } else {
        t = static_cast<int>(m_tri.size());
        m_tri.emplace_back();
    }
    m_tri[t] = Triangle{{kOuter, kOuter, kOuter}, {kGhost, kGhost, kGhost}, 0};
    // Once subsegments exist, the parallel array has to follow m_tri; a reused slot could still
    // hold the links of its former triangle.
    if (!m_triSubs.empty()) {
        if (t < static_cast<int>(m_triSubs.size()))
            m_triSubs[t] = TriangleSubs{};
        else
            m_triSubs.push_back(TriangleSubs{});
    }
    ++m_liveTriangles;
    return t;
}

void TTriangulMesh::KillTriangle(int t)
{
    m_tri[t].flags = 2;
    m_tri[t].nb[1] = kUnbound;
    m_freeTri.push_back(t);
    --m_liveTriangles;
}

int TTriangulMesh::MakeTriangle(int org, int dest, int apex)
{
    const int t = NewTriangle();
    // The apex goes to corner 0 so that orient 0, whose handle is t << 2, runs from org to dest.
    m_tri[t].v[0] = apex;
    m_tri[t].v[1] = org;
    m_tri[t].v[2] = dest;
    return t << 2;
}

// The first subsegment: every other edge of every triangle has none.
void TTriangulMesh::StartSubs(int h, int s)
{
    m_triSubs.AssignZero(m_tri.size());
    m_triSubs[Tri(h)].sub[Ori(h)] = s + 1;
}

int TTriangulMesh::NewSubsegment(int a, int b, int marker, int segmentOrg, int segmentDest)
{
    m_sub.push_back(Subsegment{{a, b}, {segmentOrg, segmentDest}, marker, true});
    ++m_liveSubsegs;
    return static_cast<int>(m_sub.size()) - 1;
}

void TTriangulMesh::SetVertexMap(int t)
{
    for (int o = 0; o < 3; ++o) {
        // Edge o starts at corner o + 1, so the stored handle has v as its origin. Ghost corners
        // are negative and have no entry.
        const int v = m_tri[t].v[Plus1(o)];
        if (v >= 0)
            m_vertexTri[v] = (t << 2) | o;
    }
}

// Replaces the diagonal of the quadrilateral formed by the triangles on both
// sides of h; the outer edges keep their neighbours and subsegments.
void TTriangulMesh::FlipEdge(int h)
{
    // h runs from a to b with apex c; d is the apex on the far side, which must not be outer
    // space. The four outer neighbours are read before any bond changes.
    const int s = Sym(h);
    const int a = Org(h), b = Dest(h), c = Apex(h), d = Apex(s);
    const int nbc = Sym(LNext(h)), nca = Sym(LPrev(h));
    const int nad = Sym(LNext(s)), ndb = Sym(LPrev(s));

    Triangle& t1 = m_tri[Tri(h)];
    const int o1 = Ori(h);
    // Afterwards h runs from d to c with apex a, and s from c to d with apex b, so the bond
    // between the two still holds.
    t1.v[Plus1(o1)] = d;
    t1.v[Minus1(o1)] = c;
    t1.v[o1] = a;
    Triangle& t2 = m_tri[Tri(s)];
    const int o2 = Ori(s);
    t2.v[Plus1(o2)] = c;
    t2.v[Minus1(o2)] = d;
    t2.v[o2] = b;

    Bond(LNext(h), nca);
    Bond(LPrev(h), nad);
    Bond(LNext(s), ndb);
    Bond(LPrev(s), nbc);
    if (m_triSubs.empty())
        return;
    // The subsegments move with their edges; the new diagonal has none.
    TriangleSubs& s1 = m_triSubs[Tri(h)];
    TriangleSubs& s2 = m_triSubs[Tri(s)];
    // All four are read before any is written, because each triangle takes over one link from the
    // other.
    const int sbc = s1.sub[Plus1(o1)], sca = s1.sub[Minus1(o1)];
    const int sad = s2.sub[Plus1(o2)], sdb = s2.sub[Minus1(o2)];
    s1.sub[o1] = 0;
    s2.sub[o2] = 0;
    s1.sub[Plus1(o1)] = sca;
    s1.sub[Minus1(o1)] = sad;
    s2.sub[Plus1(o2)] = sdb;
    s2.sub[Minus1(o2)] = sbc;
}

TTriangulMesh::LocateResult TTriangulMesh::Locate(const double* p, int& h)
{
    auto dist = [&](int v) {
        const double dx = P(v)[0] - p[0], dy = P(v)[1] - p[1];
        return dx * dx + dy * dy;
    };
    int best = h;
    double bestDist = dist(Org(best));
    if (m_recent >= 0 && IsAlive(Tri(m_recent))) {
        const int org = Org(m_recent);
        if (P(org)[0] == p[0] && P(org)[1] == p[1]) {
            h = m_recent;
            return OnVertex;
        }
        const double d = dist(org);
        if (d < bestDist) {
            best = m_recent;
            bestDist = d;
        }
    }
    // Random samples: enough that a walk from the best of them stays short.
    while (11.0 * m_samples * m_samples * m_samples < m_liveTriangles)
        ++m_samples;
    const int choices = static_cast<int>(m_tri.size()) - 1;
    for (int i = 0; i < m_samples && choices > 0; ++i) {
        m_seed = (m_seed * 1366u + 150889u) % 714025u;
        // The divisor keeps t inside the store: with 100 choices it is 7141, so the largest seed,
        // 714024, gives 99 and t is 100.
        const int t = 1 + static_cast<int>(m_seed / (714025u / static_cast<unsigned>(choices) + 1u));
        if (!IsAlive(t))
            continue;
        const int candidate = t << 2;
        const double d = dist(Org(candidate));
        if (d < bestDist) {
            best = candidate;
            bestDist = d;
        }
    }
    h = best;
    const LocateResult result = Walk(p, h);
    if (result != Outside)
        m_recent = h;
    return result;
}

// Walks from triangle h towards p, crossing an edge that p lies strictly
// beyond; a random pick between two such edges keeps the walk from cycling.
TTriangulMesh::LocateResult TTriangulMesh::Walk(const double* p, int& h)
{
    for (;;) {
        const int a = Org(h), b = Dest(h), c = Apex(h);
        const double oab = m_pred.Orient(P(a), P(b), p);
        const double obc = m_pred.Orient(P(b), P(c), p);
        const double oca = m_pred.Orient(P(c), P(a), p);
        int edges[3];
        int n = 0;
        if (oab < 0)
            edges[n++] = h;
        if (obc < 0)
            edges[n++] = LNext(h);
        if (oca < 0)
            edges[n++] = LPrev(h);
        if (n == 0) {
            // Corners are tested before edges, since a point on a corner is also collinear with
            // two edges. On return h has the matching vertex as its origin, or is the edge that p
            // lies on.
            const int corners[3] = {h, LNext(h), LPrev(h)};
            for (int e : corners) {
                const int v = Org(e);
                if (P(v)[0] == p[0] && P(v)[1] == p[1]) {
                    h = e;
                    return OnVertex;
                }
            }
            if (oab == 0)
                return OnEdge;
            if (obc == 0) {
                h = LNext(h);
                return OnEdge;
            }
            if (oca == 0) {
                h = LPrev(h);
                return OnEdge;
            }
            return InTriangle;
        }
        int edge = edges[0];
        if (n > 1) {
            // The lowest bit of this generator merely alternates, so the pick uses the bits from
            // 16 up.
            m_walkSeed = m_walkSeed * 1103515245u + 12345u;
            edge = edges[(m_walkSeed >> 16) % static_cast<unsigned>(n)];
        }
        const int next = Sym(edge);
        // Nothing lies beyond the hull to walk into; h is left on the hull edge that separates p
        // from the mesh.
        if (IsOuter(next)) {
            h = edge;
            return Outside;
        }
        h = next;
    }
}

} // namespace jov_math
