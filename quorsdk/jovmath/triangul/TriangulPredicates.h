#pragma once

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
    double Orient(const double* a, const double* b, const double* c) const;

    // Positive when d lies inside the circle through the counterclockwise
    // a, b, c; negative outside; zero on it.
    double InCircle(const double* a, const double* b, const double* c, const double* d) const;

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
