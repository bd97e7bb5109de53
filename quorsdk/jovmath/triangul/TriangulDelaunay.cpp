// Delaunay triangulation by divide and conquer with alternating cuts.
//
// While the halves are built, every hull edge carries a ghost triangle on its
// outer side whose apex is kGhost; the ghosts of one hull are bonded to each
// other in a ring. A ghost handle g names the hull edge Dest(g) -> Org(g) of
// the counterclockwise hull, so g is the "outgoing" ghost of Dest(g).
// Merging two hulls turns ghosts along the seam into real triangles.

#include "triangul/TriangulMesh.h"
#include "triangul/TriangulMessages.h"

#include "triangul/TriangulCutOrder.h"
#include "triangul/TriangulHugePages.h"
#include "triangul/TriangulRadixSort.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace jov_math {

namespace {

bool LessXY(double ax, double ay, double bx, double by)
{
    return ax < bx || (ax == bx && ay < by);
}

} // namespace

void TTriangulMesh::BuildDelaunay()
{
    const int n = m_inputCount;
    // Input numbers of the kept vertices in the order by x, then y.
    auto keptInput = std::make_unique_for_overwrite<int[]>(n);
    int kept = 0;
    // Working room of the radix sorts, by x here and by y for the cuts.
    auto keyBlock = std::make_unique_for_overwrite<TTriangulKeyedIndex[]>(2 * static_cast<std::size_t>(n));
    AdviseHugePages(keyBlock.get(), 2 * static_cast<std::size_t>(n) * sizeof(TTriangulKeyedIndex));
    TTriangulKeyedIndex* const keys = keyBlock.get();
    TTriangulKeyedIndex* const keyScratch = keys + n;
    {
        // By x, then y: a radix sort by x, then the runs of equal x by y.
        for (int i = 0; i < n; ++i)
            keys[i] = TTriangulKeyedIndex{TriangulOrderedKey(m_inputXY[2 * i]), i};
        TTriangulKeyedIndex* const byX = TriangulRadixSort(keys, keyScratch, n);
        bool repeats = false;
        for (int i = 0; i < n;) {
            int end = i + 1;
            while (end < n && byX[end].key == byX[i].key)
                ++end;
            if (end - i > 1) {
                std::sort(byX + i, byX + end, [this](const TTriangulKeyedIndex& a, const TTriangulKeyedIndex& b) {
                    return m_inputXY[2 * a.index + 1] < m_inputXY[2 * b.index + 1];
                });
                for (int k = i + 1; k < end && !repeats; ++k)
                    repeats = m_inputXY[2 * byX[k].index + 1] == m_inputXY[2 * byX[k - 1].index + 1];
            }
            i = end;
        }
        for (int i = 0; i < n; ++i)
            keptInput[i] = byX[i].index;
        if (repeats) {
            // Which of the points at one position is kept has always been
            // decided by this comparison sort; the triangles name it.
            std::vector<SortEntry> sorted(n);
            for (int i = 0; i < n; ++i)
                sorted[i] = SortEntry{{m_inputXY[2 * i], m_inputXY[2 * i + 1]}, i};
            std::sort(sorted.begin(), sorted.end(), [](const SortEntry& a, const SortEntry& b) {
                return LessXY(a.xy[0], a.xy[1], b.xy[0], b.xy[1]);
            });
            for (int i = 0; i < n; ++i)
                keptInput[i] = sorted[i].index;
        }
    }

    // Drop vertices that repeat the position of the last kept one.
    for (int i = 0; i < n; ++i) {
        const int index = keptInput[i];
        const double* p = m_inputXY + 2 * static_cast<std::size_t>(index);
        if (kept > 0) {
            const double* last = m_inputXY + 2 * static_cast<std::size_t>(keptInput[kept - 1]);
            if (p[0] == last[0] && p[1] == last[1]) {
                m_type[index] = DroppedVertex;
                m_keptOfDropped[index] = keptInput[kept - 1];
                ++m_droppedCount;
                if (!m_sw.quiet)
                    TriangulPrint("Warning:  A duplicate vertex at (%.12g, %.12g) appeared and was ignored.\n", p[0],
                                p[1]);
                continue;
            }
        }
        keptInput[kept++] = index;
    }
    if (kept < 2) {
        m_hullSize = 0;
        return;
    }

    // The recursion reads the points in the order of the cuts. It numbers
    // each vertex by its place in that order and reads the coordinates there,
    // so that the vertices of one part lie close together in memory; the
    // triangles take the stored vertex numbers afterwards.
    std::unique_ptr<TTriangulCutOrder> cuts;
    if (m_sw.dwyer) {
        // Sorted stably by y from the order by x: equal y stay in the order by x.
        for (int i = 0; i < kept; ++i)
            keys[i] = TTriangulKeyedIndex{TriangulOrderedKey(m_inputXY[2 * static_cast<std::size_t>(keptInput[i]) + 1]),
                                          i};
        cuts = std::make_unique<TTriangulCutOrder>(TriangulRadixSort(keys, keyScratch, kept), kept);
    }
    keyBlock.reset();
    const int* const order = cuts ? cuts->GetOrder() : nullptr;
    const auto storedOf = std::make_unique_for_overwrite<int[]>(kept);
    const auto inCutOrder = std::make_unique_for_overwrite<SortEntry[]>(kept);
    AdviseHugePages(inCutOrder.get(), static_cast<std::size_t>(kept) * sizeof(SortEntry));
    for (int i = 0; i < kept; ++i) {
        const int index = keptInput[order ? order[i] : i];
        storedOf[i] = index;
        inCutOrder[i] = SortEntry{{m_inputXY[2 * index], m_inputXY[2 * index + 1]}, i};
    }
    cuts.reset();
    keptInput.reset();
    m_cutOrder = inCutOrder.get();
    try {
        RemoveGhosts(Recurse(inCutOrder.get(), kept, 0).bottom);
    } catch (...) {
        m_cutOrder = nullptr;
        throw;
    }
    m_cutOrder = nullptr;
    for (std::size_t t = 1; t < m_tri.size(); ++t)
        for (int& v : m_tri[t].v)
            if (v >= 0)
                v = storedOf[v];
}

bool TTriangulMesh::Before(int a, int b, int axis) const
{
    const double* p = P(a);
    const double* q = P(b);
    return axis == 0 ? LessXY(p[0], p[1], q[0], q[1]) : LessXY(p[1], p[0], q[1], q[0]);
}

// Triangulates part[0, count), whose halves are separated along the axis;
// answers one ghost of the resulting hull.
TTriangulMesh::HullGhosts TTriangulMesh::Recurse(SortEntry* part, int count, int axis)
{
    if (count == 2) {
        ReportTriangulProgress(2);
        const int g = MakeEdgeHull(part[0].index, part[1].index);
        return {g, g};
    }
    if (count == 3) {
        ReportTriangulProgress(3);
        const int g = MakeTripleHull(part);
        return {g, g};
    }
    const int mid = count / 2;
    const int next = m_sw.dwyer ? 1 - axis : 0;
    const HullGhosts left = Recurse(part, mid, next);
    const HullGhosts right = Recurse(part + mid, count - mid, next);
    const HullGhosts merged = MergeHulls(left, right, axis);
    ReportTriangulProgress(count);
    return merged;
}

int TTriangulMesh::MakeGhost(int org, int dest)
{
    return MakeTriangle(org, dest, kGhost);
}

int TTriangulMesh::MakeEdgeHull(int a, int b)
{
    const int g0 = MakeGhost(b, a); // hull edge a -> b
    const int g1 = MakeGhost(a, b); // hull edge b -> a
    Bond(g0, g1);
    Bond(LNext(g0), LPrev(g1));
    Bond(LNext(g1), LPrev(g0));
    return g0;
}

int TTriangulMesh::MakeTripleHull(const SortEntry* part)
{
    // Sorted aside: the entries stay where the vertex numbers point.
    SortEntry corner[3] = {part[0], part[1], part[2]};
    std::sort(corner, corner + 3,
              [](const SortEntry& a, const SortEntry& b) { return LessXY(a.xy[0], a.xy[1], b.xy[0], b.xy[1]); });
    const int a = corner[0].index, b = corner[1].index, c = corner[2].index;
    const double o = Orient(a, b, c);
    if (o == 0) {
        // A chain a - b - c: hull a -> b -> c -> b -> a.
        const int g0 = MakeGhost(b, a);
        const int g1 = MakeGhost(c, b);
        const int g2 = MakeGhost(b, c);
        const int g3 = MakeGhost(a, b);
        Bond(g0, g3);
        Bond(g1, g2);
        Bond(LNext(g0), LPrev(g3));
        Bond(LNext(g1), LPrev(g0));
        Bond(LNext(g2), LPrev(g1));
        Bond(LNext(g3), LPrev(g2));
        return g0;
    }
    const int p = a;
    const int q = o > 0 ? b : c;
    const int r = o > 0 ? c : b;
    const int t = MakeTriangle(p, q, r);
    const int g0 = MakeGhost(q, p);
    const int g1 = MakeGhost(r, q);
    const int g2 = MakeGhost(p, r);
    Bond(t, g0);
    Bond(LNext(t), g1);
    Bond(LPrev(t), g2);
    Bond(LNext(g0), LPrev(g2));
    Bond(LNext(g1), LPrev(g0));
    Bond(LNext(g2), LPrev(g1));
    return g0;
}

// Walks the ghost ring to the outgoing ghost of the hull vertex that comes
// last (maximum) or first in the order of the axis. The order is unimodal
// around a convex hull, so a walk in one direction finds it.
int TTriangulMesh::FindExtreme(int g, int axis, bool maximum) const
{
    auto better = [&](int u, int v) { return maximum ? Before(v, u, axis) : Before(u, v, axis); };
    while (better(Org(g), Dest(g)))
        g = NextGhost(g);
    while (better(Dest(PrevGhost(g)), Dest(g)))
        g = PrevGhost(g);
    return g;
}

TTriangulMesh::HullGhosts TTriangulMesh::MergeHulls(const HullGhosts& left, const HullGhosts& right, int axis)
{
    // Lower common tangent, starting from the vertices that face each other.
    // A half cut the other way has its bottom ghost on the side of its
    // largest x and its top ghost on the side of its largest y (or the
    // other way round), next to the vertices wanted here.
    const bool crossCut = m_sw.dwyer;
    const int leftStart = axis == 1 || !crossCut ? left.top : left.bottom;
    const int rightStart = axis == 1 || !crossCut ? right.bottom : right.top;
    int inL = PrevGhost(FindExtreme(leftStart, axis, true)); // ghost of the hull edge into L
    int outR = FindExtreme(rightStart, axis, false);         // ghost of the hull edge out of R
    int L = Org(inL);
    int R = Dest(outR);
    for (bool changed = true; changed;) {
        changed = false;
        const int lp = Dest(inL);
        if (Orient(L, R, lp) < 0) {
            inL = PrevGhost(inL);
            L = lp;
            changed = true;
        }
        const int rn = Org(outR);
        if (Orient(L, R, rn) < 0) {
            outR = NextGhost(outR);
            R = rn;
            changed = true;
        }
    }
    int upL = NextGhost(inL);  // ghost of the left hull edge L -> UL
    int upR = PrevGhost(outR); // ghost of the right hull edge UR -> R

    // The ghost below the new bottom edge L -> R joins both rings.
    const int base = MakeGhost(R, L);
    SetUnbound(LNext(upL));
    SetUnbound(LPrev(upR));
    Bond(LNext(base), LPrev(inL));
    Bond(LPrev(base), LNext(outR));
    int open = base; // edge R -> L below the seam that is still open

    for (;;) {
        int UL = Org(upL);
        int UR = Dest(upR);
        // A side's candidate is tested again only where a flip replaced it.
        bool leftValid = Orient(L, R, UL) > 0;
        if (leftValid) {
            // Delete left edges whose triangles are not Delaunay any more.
            bool flipped = false;
            for (;;) {
                const int Y = Apex(Sym(upL));
                if (Y == kGhost || !(InCircle(L, R, UL, Y) > 0))
                    break;
                const int s = Sym(upL);
                FlipEdge(upL);
                upL = LNext(s);
                UL = Y;
                flipped = true;
            }
            if (flipped)
                leftValid = Orient(L, R, UL) > 0;
        }
        bool rightValid = Orient(L, R, UR) > 0;
        if (rightValid) {
            bool flipped = false;
            for (;;) {
                const int Y = Apex(Sym(upR));
                if (Y == kGhost || !(InCircle(L, R, UR, Y) > 0))
                    break;
                FlipEdge(upR);
                upR = LPrev(upR);
                UR = Y;
                flipped = true;
            }
            if (flipped)
                rightValid = Orient(L, R, UR) > 0;
        }
        if (!leftValid && !rightValid) {
            const int top = MakeGhost(L, R);
            Bond(top, open);
            Bond(LNext(top), LPrev(upR));
            Bond(LNext(upL), LPrev(top));
            return {base, top};
        }
        if (!leftValid || (rightValid && InCircle(UL, L, R, UR) > 0)) {
            // New triangle (R, UR, L) out of the right ghost.
            const int next = PrevGhost(upR);
            SetApex(upR, L);
            Bond(LPrev(upR), open);
            open = LNext(upR);
            SetUnbound(LPrev(next));
            R = UR;
            upR = next;
        } else {
            // New triangle (UL, L, R) out of the left ghost.
            const int next = NextGhost(upL);
            SetApex(upL, R);
            Bond(LNext(upL), open);
            open = LPrev(upL);
            SetUnbound(LNext(next));
            L = UL;
            upL = next;
        }
    }
}

// Detaches the finished hull from its ghosts: the hull edges then face outer
// space. Without any real triangle (all points on one line) nothing remains.
void TTriangulMesh::RemoveGhosts(int ghost)
{
    std::vector<int> ring;
    int g = ghost;
    do {
        ring.push_back(g);
        g = NextGhost(g);
    } while (g != ghost && ring.size() <= m_tri.size());
    const bool anyReal = Apex(Sym(ghost)) != kGhost;
    m_hullSize = 0;
    for (int gh : ring) {
        if (anyReal) {
            const int s = Sym(gh);
            m_tri[Tri(s)].nb[Ori(s)] = kOuter;
            m_tri[kOuter].nb[0] = s;
            ++m_hullSize;
        }
        KillTriangle(Tri(gh));
    }
    if (!anyReal) {
        m_hullSize = 0;
        m_tri[kOuter].nb[0] = kOuter;
    }
}

} // namespace jov_math
