#pragma once

#include <cmath>

namespace jov_math {

// Orientation and in-circle tests with adaptive precision: a plain
// floating-point evaluation whose error bound decides whether the exact
// expansion arithmetic must settle the sign.
class TriangulPredicates
{
public:
    // Finds the machine epsilon and the splitter and derives the error
    // bounds; exact false keeps the plain floating-point values.
    void Init(bool exact);

    // Twice the signed area of (a, b, c): positive when counterclockwise.
    double Orient(const double* a, const double* b, const double* c) const
    {
        const double left = (a[0] - c[0]) * (b[1] - c[1]);
        const double right = (a[1] - c[1]) * (b[0] - c[0]);
        const double det = left - right;
        if (!m_exact)
            return det;
        double detSum;
        if (left > 0) {
            if (right <= 0)
                return det;
            detSum = left + right;
        } else if (left < 0) {
            if (right >= 0)
                return det;
            detSum = -left - right;
        } else {
            return det;
        }
        const double bound = m_orientBound * detSum;
        if (det >= bound || -det >= bound)
            return det;
        return OrientExact(a, b, c);
    }

    // Positive when d lies inside the circle through the counterclockwise
    // a, b, c; negative outside; zero on it.
    double InCircle(const double* a, const double* b, const double* c, const double* d) const
    {
        const double adx = a[0] - d[0], ady = a[1] - d[1];
        const double bdx = b[0] - d[0], bdy = b[1] - d[1];
        const double cdx = c[0] - d[0], cdy = c[1] - d[1];
        const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
        const double cdxady = cdx * ady, adxcdy = adx * cdy;
        const double adxbdy = adx * bdy, bdxady = bdx * ady;
        const double alift = adx * adx + ady * ady;
        const double blift = bdx * bdx + bdy * bdy;
        const double clift = cdx * cdx + cdy * cdy;
        const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
        if (!m_exact)
            return det;
        const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift
                                 + (std::fabs(cdxady) + std::fabs(adxcdy)) * blift
                                 + (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
        const double bound = m_inCircleBound * permanent;
        if (det > bound || -det > bound)
            return det;
        return InCircleExact(a, b, c, d);
    }

    double GetEpsilon() const { return m_epsilon; }
    double GetSplitter() const { return m_splitter; }

private:
    double OrientExact(const double* a, const double* b, const double* c) const;
    double InCircleExact(const double* a, const double* b, const double* c, const double* d) const;

    bool m_exact = true;
    double m_epsilon = 0;
    double m_splitter = 0;
    double m_orientBound = 0;
    double m_inCircleBound = 0;
};

} // namespace jov_math
