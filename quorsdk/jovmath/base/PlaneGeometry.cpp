/*
 * Solves small plane problems on plain coordinates, with lines written as a x + b y = c and
 * circles as x² + y² + d x + e y + f = 0. CircleCoefficients and LineThroughPoints produce these
 * forms, and IntersectLineCircle reduces a pair of them to a quadratic for SolveQuadratic. Results
 * go through pointers that are written without a null test.
 */
#include "base/PlaneGeometry.h"

#include "base/MathCore.h"

#include <cmath>

namespace jov_math {

namespace {

constexpr double kDeterminantTolerance = 1e-13;
constexpr double kAxisTolerance = 1e-5;

} // namespace

CPoint2D& DivideVector(CPoint2D& v, double k)
{
    // A divisor within the zero tolerance leaves the vector as it was.
    if (!IsZero(k)) {
        v.x /= k;
        v.y /= k;
    }
    return v;
}

double SafeAtan2(double y, double x)
{
    if (IsZero(y) && IsZero(x))
        return 0.0;
    return std::atan2(y, x);
}

double DirectionDegrees(double y, double x)
{
    const double degrees = SafeAtan2(y, x) * kDegreesPerRadian;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// The points (1, 2) and (4, 6) give a = 4, b = -3 and c = -2. The coefficients are not normalised,
// so they grow with the distance between the points.
double LineThroughPoints(double x1, double y1, double x2, double y2, double* a, double* b, double* c)
{
    *a = y2 - y1;
    *b = x1 - x2;
    *c = x1 * *a + y1 * *b;
    return *c;
}

bool Solve2x2(double a, double b, double c, double d, double e, double f, double* x, double* y)
{
    // Cramer's rule for a x + b y = c and d x + e y = f; when the determinant is too small, x and
    // y keep their former contents.
    const double det = a * e - b * d;
    if (std::fabs(det) < kDeterminantTolerance)
        return false;
    *x = (c * e - b * f) / det;
    *y = (a * f - c * d) / det;
    return true;
}

void Interpolate(double ya, double xa, double yb, double xb, double x, double* out)
{
    // Equal xa and xb would divide by zero. There is no clamping: from 10 at 0 to 20 at 4, x = 6
    // gives 25.
    if (std::fabs(xb - xa) <= kZeroTolerance || std::fabs(yb - ya) <= kZeroTolerance)
        *out = ya;
    else
        *out = ya + (yb - ya) * (x - xa) / (xb - xa);
}

bool RotateVector(double a, double b, double passThrough, double degrees, double* out1, double* out2, double* out3)
{
    *out3 = passThrough;
    *out1 = 0.0;
    *out2 = 0.0;
    // Compares the squared length, so vectors shorter than 1e-8 return the zeros set above.
    if (a * a + b * b < 1e-16)
        return false;
    const double t = degrees * kPi / 180.0;
    const double s = std::sin(t);
    const double c = std::cos(t);
    *out1 = c * a - s * b;
    *out2 = s * a + c * b;
    return true;
}

void CircleCoefficients(double cx, double cy, double r, double* d, double* e, double* f)
{
    *d = -2.0 * cx;
    *e = -2.0 * cy;
    *f = cx * cx + cy * cy - r * r;
}

double Distance2D(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int SolveQuadratic(double a, double b, double c, double* t1, double* t2)
{
    *t1 = 0.0;
    *t2 = 0.0;
    const double disc = b * b - 4.0 * a * c;
    // A slightly negative discriminant passes on as a double root, so rounding does not lose a
    // tangent.
    if (disc < -kDeterminantTolerance)
        return 0;
    if (std::fabs(disc) < kDeterminantTolerance) {
        *t2 = -b / (2.0 * a);
        *t1 = *t2;
        return 1;
    }
    if (std::fabs(a) >= kDeterminantTolerance) {
        const double s = std::sqrt(disc);
        *t1 = -b / (2.0 * a) + s / (2.0 * a);
        *t2 = -b / (2.0 * a) - s / (2.0 * a);
        return 2;
    }
    // With a negligible a the equation is linear, b t + c = 0, and has one root.
    if (std::fabs(b) >= kAxisTolerance) {
        *t2 = -c / b;
        *t1 = *t2;
        return 1;
    }
    return 0;
}

int IntersectLineCircle(double d, double e, double f, double a, double b, double c, double* x1, double* y1, double* x2,
                        double* y2)
{
    if (std::fabs(b) < kAxisTolerance) {
        // A line parallel to the y axis.
        if (std::fabs(a) < kAxisTolerance)
            return 0;
        const double x = c / a;
        *x1 = x;
        *x2 = x;
        return SolveQuadratic(1.0, e, x * x + d * x + f, y1, y2);
    }
    const double g = b * b;
    const double eb = e / b;
    // Substituting y = (c - a x) / b leaves a quadratic in x whose leading coefficient is at least
    // 1. The line y = 3 and the circle of radius 5 about the origin give x² - 16 = 0, hence x = 4
    // and x = -4.
    const int roots = SolveQuadratic(1.0 + a * a / g, d - a * (2.0 * c / g + eb), c * (c / g + eb) + f, x1, x2);
    if (roots == 0)
        return 0;
    *y1 = (c - a * *x1) / b;
    if (roots == 1) {
        *x2 = *x1;
        *y2 = *y1;
        return 1;
    }
    *y2 = (c - a * *x2) / b;
    return 2;
}

} // namespace jov_math
