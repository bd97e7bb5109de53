#pragma once

// Free functions for plane geometry: directions, straight lines written as
// A x + B y = C, circles written as x^2 + y^2 + D x + E y + F = 0, and the
// small equations between them.

#include "base/Point2D.h"

namespace jov_math {

// v /= k, unless k lies within the zero tolerance (v unchanged).
CPoint2D& DivideVector(CPoint2D& v, double k);

// atan2(y, x), 0 when both lie within the zero tolerance.
double SafeAtan2(double y, double x);

// The direction of (x, y) in degrees, in [0, 360).
double DirectionDegrees(double y, double x);

// The line through two points; returns C.
double LineThroughPoints(double x1, double y1, double x2, double y2, double* a, double* b, double* c);

// Solves a x + b y = c, d x + e y = f; false (outputs untouched) when the
// determinant is below 1e-13 in magnitude.
bool Solve2x2(double a, double b, double c, double d, double e, double f, double* x, double* y);

// Linear interpolation of y at x between (xa, ya) and (xb, yb); ya when
// either difference is within the zero tolerance.
void Interpolate(double ya, double xa, double yb, double xb, double x, double* out);

// Rotates (a, b) by the given degrees into (out1, out2) and passes the third
// value through; false with (0, 0) for a vector shorter than 1e-8.
bool RotateVector(double a, double b, double passThrough, double degrees, double* out1, double* out2, double* out3);

void CircleCoefficients(double cx, double cy, double r, double* d, double* e, double* f);

double Distance2D(double x1, double y1, double x2, double y2);

// Real roots of a t^2 + b t + c = 0: the number of roots (0, 1 or 2).
int SolveQuadratic(double a, double b, double c, double* t1, double* t2);

// The points where the line A x + B y = C meets the circle; their number.
int IntersectLineCircle(double d, double e, double f, double a, double b, double c, double* x1, double* y1, double* x2,
                        double* y2);

} // namespace jov_math
