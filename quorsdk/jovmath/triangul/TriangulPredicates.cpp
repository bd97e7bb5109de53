/*
 * Settles the sign of the orientation and in-circle determinants when the plain evaluation in the
 * header falls within its error bound. Differences, products and sums are carried as expansions,
 * so barring overflow and underflow no rounding error is lost. Init derives the splitter and the
 * bounds that the tests read, so it has to run before them. The arithmetic relies on each double
 * operation rounding as written: a compiler allowed to reassociate would cancel the error terms to
 * zero.
 */
#include "triangul/TriangulPredicates.h"

#include <cmath>

namespace jov_math {

namespace {

// Expansions: sums of doubles, sorted by increasing magnitude and
// nonoverlapping, zero components removed. Their sign is that of the last
// component. Capacities below bound the longest expansion each step builds.
constexpr int kMaxTerms = 2048;

struct Exact
{
    double splitter;

    // x is the rounded sum and y its rounding error, whichever operand is larger. With a = 1 and b
    // = 2^-60, x is 1, bv is 0 and y recovers 2^-60.
    static void TwoSum(double a, double b, double& x, double& y)
    {
        x = a + b;
        const double bv = x - a;
        const double av = x - bv;
        y = (a - av) + (b - bv);
    }

    // Needs |a| >= |b|, else y can miss part of the error; Scale passes the high product as a.
    static void FastTwoSum(double a, double b, double& x, double& y)
    {
        x = a + b;
        y = b - (x - a);
    }

    static void TwoDiff(double a, double b, double& x, double& y)
    {
        x = a - b;
        const double bv = a - x;
        const double av = x + bv;
        y = (a - av) + (bv - b);
    }

    void Split(double a, double& hi, double& lo) const
    {
        const double c = splitter * a;
        const double big = c - a;
        hi = c - big;
        lo = a - hi;
    }

    // Split makes the halves short enough that their products are exact; subtracting these from x
    // leaves the rounding error of a * b in y.
    void TwoProduct(double a, double b, double& x, double& y) const
    {
        x = a * b;
        double ahi, alo, bhi, blo;
        Split(a, ahi, alo);
        Split(b, bhi, blo);
        const double err1 = x - ahi * bhi;
        const double err2 = err1 - alo * bhi;
        const double err3 = err2 - ahi * blo;
        y = alo * blo - err3;
    }

    // h = e + f; h may not alias e or f.
    static int Sum(const double* e, int ne, const double* f, int nf, double* h)
    {
        if (ne == 0) {
            for (int i = 0; i < nf; ++i)
                h[i] = f[i];
            return nf;
        }
        if (nf == 0) {
            for (int i = 0; i < ne; ++i)
                h[i] = e[i];
            return ne;
        }
        // Merge by magnitude, then fold with exact two-sums.
        int i = 0, j = 0, n = 0;
        double q;
        auto next = [&]() {
            if (j >= nf || (i < ne && std::fabs(e[i]) < std::fabs(f[j])))
                return e[i++];
            return f[j++];
        };
        q = next();
        while (i < ne || j < nf) {
            const double g = next();
            double sum, err;
            TwoSum(q, g, sum, err);
            if (err != 0)
                h[n++] = err;
            q = sum;
        }
        // Full cancellation leaves no component, so a single 0 is stored.
        if (q != 0 || n == 0)
            h[n++] = q;
        return n;
    }

    // h = e * b; h may not alias e.
    int Scale(const double* e, int ne, double b, double* h) const
    {
        // An empty result stands for zero, which Sum and Sign both accept.
        if (ne == 0 || b == 0)
            return 0;
        int n = 0;
        double q, err;
        TwoProduct(e[0], b, q, err);
        if (err != 0)
            h[n++] = err;
        for (int i = 1; i < ne; ++i) {
            double p1, p0, sum;
            TwoProduct(e[i], b, p1, p0);
            TwoSum(q, p0, sum, err);
            if (err != 0)
                h[n++] = err;
            FastTwoSum(p1, sum, q, err);
            if (err != 0)
                h[n++] = err;
        }
        if (q != 0 || n == 0)
            h[n++] = q;
        return n;
    }

    // h = e * f.
    int Mul(const double* e, int ne, const double* f, int nf, double* h) const
    {
        // h receives each Sum and is copied back to acc, as Sum can't work in place. It must not
        // overlap e or f, which are still being read, and needs room for 2 * ne * nf terms.
        double part[kMaxTerms];
        double acc[kMaxTerms];
        int na = 0;
        for (int k = 0; k < nf; ++k) {
            const int np = Scale(e, ne, f[k], part);
            na = Sum(acc, na, part, np, h);
            for (int i = 0; i < na; ++i)
                acc[i] = h[i];
        }
        for (int i = 0; i < na; ++i)
            h[i] = acc[i];
        return na;
    }

    static int Negate(double* e, int ne)
    {
        for (int i = 0; i < ne; ++i)
            e[i] = -e[i];
        return ne;
    }

    // The last component outweighs all the others together; its value only approximates the sum.
    static double Sign(const double* e, int ne) { return ne == 0 ? 0.0 : e[ne - 1]; }
};

} // namespace

void TriangulPredicates::Init(bool exact)
{
    m_exact = exact;
    double epsilon = 1.0;
    double splitter = 1.0;
    bool everyOther = true;
    double check = 1.0;
    double lastCheck;
    // Stops once 1 + epsilon rounds back to 1. For IEEE doubles that takes 53 halvings, so epsilon
    // is 2^-53; the splitter doubles on the 27 odd ones and ends as 2^27 + 1.
    do {
        lastCheck = check;
        epsilon *= 0.5;
        if (everyOther)
            splitter *= 2.0;
        everyOther = !everyOther;
        check = 1.0 + epsilon;
    } while (check != 1.0 && check != lastCheck);
    m_epsilon = epsilon;
    m_splitter = splitter + 1.0;
    // Relative bounds, which Orient and InCircle multiply by a sum of magnitudes; the orientation
    // one is about 3.3e-16.
    m_orientBound = (3.0 + 16.0 * epsilon) * epsilon;
    m_inCircleBound = (10.0 + 96.0 * epsilon) * epsilon;
}

double TriangulPredicates::OrientExact(const double* a, const double* b, const double* c) const
{
    const Exact x{m_splitter};
    double acx[2], acy[2], bcx[2], bcy[2];
    // Stores the rounding error before the rounded difference, as expansions run from small to
    // large; equal inputs give the single component 0.
    auto diff = [](double p, double q, double* out) {
        double hi, lo;
        Exact::TwoDiff(p, q, hi, lo);
        int n = 0;
        if (lo != 0)
            out[n++] = lo;
        if (hi != 0 || n == 0)
            out[n++] = hi;
        return n;
    };
    const int nacx = diff(a[0], c[0], acx), nacy = diff(a[1], c[1], acy);
    const int nbcx = diff(b[0], c[0], bcx), nbcy = diff(b[1], c[1], bcy);
    // Two-term factors give at most 2 * 2 * 2 = 8 terms a product, hence 16 for the difference.
    double left[8], right[8], det[16];
    const int nl = x.Mul(acx, nacx, bcy, nbcy, left);
    const int nr = Exact::Negate(right, x.Mul(acy, nacy, bcx, nbcx, right));
    const int nd = Exact::Sum(left, nl, right, nr, det);
    return Exact::Sign(det, nd);
}

double TriangulPredicates::InCircleExact(const double* a, const double* b, const double* c, const double* d) const
{
    const Exact x{m_splitter};
    struct Diff
    {
        double v[2];
        int n;
    };
    auto diff = [](double p, double q) {
        Diff r{};
        double hi, lo;
        Exact::TwoDiff(p, q, hi, lo);
        if (lo != 0)
            r.v[r.n++] = lo;
        if (hi != 0 || r.n == 0)
            r.v[r.n++] = hi;
        return r;
    };
    const Diff dx[3] = {diff(a[0], d[0]), diff(b[0], d[0]), diff(c[0], d[0])};
    const Diff dy[3] = {diff(a[1], d[1]), diff(b[1], d[1]), diff(c[1], d[1])};

    // cross and lift have at most 16 terms each, so a term reaches 2 * 16 * 16 = 512 and the three
    // together 1536, within kMaxTerms.
    double total[kMaxTerms];
    int nTotal = 0;
    for (int i = 0; i < 3; ++i) {
        // Cyclic indices spare alternating signs: i = 1 gives j = 2 and k = 0, the blift part of
        // InCircle.
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // lift(i) * (dx[j] * dy[k] - dx[k] * dy[j])
        double p[16], q[16], cross[32];
        const int np = x.Mul(dx[j].v, dx[j].n, dy[k].v, dy[k].n, p);
        const int nq = Exact::Negate(q, x.Mul(dx[k].v, dx[k].n, dy[j].v, dy[j].n, q));
        const int nc = Exact::Sum(p, np, q, nq, cross);
        double xx[16], yy[16], lift[32];
        const int nxx = x.Mul(dx[i].v, dx[i].n, dx[i].v, dx[i].n, xx);
        const int nyy = x.Mul(dy[i].v, dy[i].n, dy[i].v, dy[i].n, yy);
        const int nl = Exact::Sum(xx, nxx, yy, nyy, lift);
        double term[kMaxTerms], sum[kMaxTerms];
        const int nt = x.Mul(cross, nc, lift, nl, term);
        const int ns = Exact::Sum(total, nTotal, term, nt, sum);
        for (int m = 0; m < ns; ++m)
            total[m] = sum[m];
        nTotal = ns;
    }
    return Exact::Sign(total, nTotal);
}

} // namespace jov_math
