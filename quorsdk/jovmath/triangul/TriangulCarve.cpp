// Removal of the triangles inside holes and, unless the hull is enclosed,
// outside the outermost segments.

#include "triangul/TriangulMesh.h"

namespace jov_math {

namespace {

// Bit in a triangle's flags; a marked triangle stays alive and linked until Plague deletes it.
constexpr int kInfected = 1;

} // namespace

// Seeds the infection from the hull and the hole points, then lets Plague spread it and delete.
// Holes are x, y pairs; regions take four numbers each, of which the first two are the position.
void TTriangulMesh::Carve(const double* holes, int holeCount, const double* regions, int regionCount)
{
    if (m_liveTriangles == 0)
        return;
    m_usedHoles = holeCount;
    m_usedRegions = regionCount;
    if (!m_sw.convex)
        InfectHull();

    auto inBox = [&](const double* p) { return m_xMin <= p[0] && p[0] <= m_xMax && m_yMin <= p[1] && p[1] <= m_yMax; };
    // Sets h to a hull edge, from which Locate then starts, so it must run before Locate in the
    // conditions below. A point on that edge or to its right is refused.
    auto startsLeft = [&](const double* p, int& h) {
        h = HullStart();
        return m_pred.Orient(P(Org(h)), P(Dest(h)), p) > 0;
    };

    if (!m_sw.noHoles) {
        for (int i = 0; i < holeCount; ++i) {
            const double* p = holes + 2 * i;
            int h = 0;
            if (inBox(p) && startsLeft(p, h) && Locate(p, h) != Outside)
                m_tri[Tri(h)].flags |= kInfected;
            ReportTriangulProgress(2);
        }
    }

    // -1 stays for a region point that is outside the mesh or in a triangle already infected.
    std::vector<int> regionTri(regionCount > 0 ? regionCount : 0, -1);
    for (int i = 0; i < regionCount; ++i) {
        const double* p = regions + 4 * i;
        int h = 0;
        if (inBox(p) && startsLeft(p, h) && Locate(p, h) != Outside && !(m_tri[Tri(h)].flags & kInfected))
            regionTri[i] = Tri(h);
        ReportTriangulProgress(1);
    }

    // Region points are located before this, while the mesh is whole; a region triangle that the
    // spreading reaches is caught by the IsAlive test afterwards.
    Plague();

    // Regional attributes and area bounds are not kept, so a region's
    // triangles need no visit; its share of the progress is still counted.
    for (int i = 0; i < regionCount; ++i)
        if (regionTri[i] >= 0 && IsAlive(regionTri[i]))
            ReportTriangulProgress(1);
}

// Hull triangles not protected by a subsegment are infected; hull
// subsegments become boundary markers.
void TTriangulMesh::InfectHull()
{
    for (int t = 1; t < static_cast<int>(m_tri.size()); ++t) {
        if (!IsAlive(t))
            continue;
        for (int o = 0; o < 3; ++o) {
            // A handle is the triangle number times 4 plus the edge: triangle 5, edge 2 gives 22.
            const int h = (t << 2) | o;
            if (!IsOuter(Sym(h)))
                continue;
            // A subsegment protects only its own edge; the triangle can still be infected through
            // another hull edge.
            const int s = SubOf(h);
            if (s < 0) {
                m_tri[t].flags |= kInfected;
                continue;
            }
            // Only a marker of 0 is replaced, so markers already set on subsegments and vertices
            // survive.
            if (m_sub[s].marker == 0) {
                m_sub[s].marker = 1;
                for (int v : {Org(h), Dest(h)})
                    if (m_marker[v] == 0)
                        m_marker[v] = 1;
            }
        }
    }
}

// Spreads the infection across every edge without subsegment, then deletes
// the infected triangles, the subsegments that no survivor borders, and the
// vertices left without a triangle.
void TTriangulMesh::Plague()
{
    std::vector<int>& work = m_stack;
    work.clear();
    for (int t = 1; t < static_cast<int>(m_tri.size()); ++t)
        if (IsAlive(t) && (m_tri[t].flags & kInfected))
            work.push_back(t);
    // The work list is used up by the spreading; this copy collects each infected triangle for the
    // passes below.
    std::vector<int> dying(work);
    while (!work.empty()) {
        const int t = work.back();
        work.pop_back();
        for (int o = 0; o < 3; ++o) {
            const int n = m_tri[t].nb[o];
            if (IsOuter(n) || SubOf((t << 2) | o) >= 0 || (m_tri[Tri(n)].flags & kInfected))
                continue;
            // Marked before it is pushed, so that no triangle enters the lists twice.
            m_tri[Tri(n)].flags |= kInfected;
            work.push_back(Tri(n));
            dying.push_back(Tri(n));
        }
    }
    if (dying.empty())
        return;

    std::vector<char> wasCorner(m_marker.size(), 0);
    for (int t : dying) {
        for (int o = 0; o < 3; ++o) {
            wasCorner[m_tri[t].v[o]] = 1;
            const int s = SubOf((t << 2) | o);
            // Two dying triangles may share a subsegment; the second finds it dead and does not
            // lower the count again.
            if (s < 0 || !m_sub[s].alive)
                continue;
            const int n = m_tri[t].nb[o];
            if (IsOuter(n) || (m_tri[Tri(n)].flags & kInfected)) {
                m_sub[s].alive = false;
                --m_liveSubsegs;
                continue;
            }
            // A survivor lies on the other side, so this subsegment is now on the boundary.
            if (m_sub[s].marker == 0)
                m_sub[s].marker = 1;
            for (int v : m_sub[s].v)
                if (m_marker[v] == 0)
                    m_marker[v] = 1;
        }
    }
    // All survivors are cut loose before any triangle is killed, because this pass still reads the
    // links and flags of the dying ones.
    for (int t : dying) {
        for (int o = 0; o < 3; ++o) {
            const int n = m_tri[t].nb[o];
            if (!IsOuter(n) && !(m_tri[Tri(n)].flags & kInfected))
                Bond(n, kOuter);
        }
    }
    for (int t : dying)
        KillTriangle(t);

    // The hull is counted afresh from the survivors. Outer space keeps a handle to the last hull
    // edge found, or to itself if nothing survives.
    std::vector<char> isCorner(m_marker.size(), 0);
    m_hullSize = 0;
    m_tri[kOuter].nb[0] = kOuter;
    for (int t = 1; t < static_cast<int>(m_tri.size()); ++t) {
        if (!IsAlive(t))
            continue;
        for (int o = 0; o < 3; ++o) {
            isCorner[m_tri[t].v[o]] = 1;
            if (IsOuter(m_tri[t].nb[o])) {
                ++m_hullSize;
                m_tri[kOuter].nb[0] = (t << 2) | o;
            }
        }
    }
    // Only vertices that lost their last triangle here are dropped; duplicates dropped by
    // BuildDelaunay were no corners and are not counted twice.
    for (std::size_t v = 0; v < wasCorner.size(); ++v) {
        if (wasCorner[v] && !isCorner[v]) {
            m_type[v] = DroppedVertex;
            ++m_droppedCount;
        }
    }
}

} // namespace jov_math
