/*
 * Shapes a transition as the cubic parabola y = k x^3, using truncated series to convert between
 * distance and abscissa. All such curves are scaled copies of the unit cubic, so the setters
 * search there for the distance lambda with the wanted radius ratio and scale the result to real
 * size. They call Reset first, then SetScaled stores coefficient, length and end values. The
 * queries read these through a one-entry cache of distance and abscissa, which holds only for the
 * current coefficient.
 */
#include "spirals/CubicSpiralTStoSC.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace jov_math;

namespace {

// The unit cubic y = x^3 has its smallest radius of curvature per distance
// at this distance; beyond it the parabola turns back toward straight.
constexpr double kLambdaMax = 0.3936182748692745;
// The ratio of radius to distance at kLambdaMax, the lowest the cubic reaches: a length of 100
// needs a radius of at least about 144.16.
constexpr double kMinRadiusPerLength = 1.4416123478778036;
// Half of kLambdaMax, where the search for a length and radius starts.
constexpr double kLambdaMiddle = 0.19680913743463724;
// The same ratio at kLambdaMiddle. It tells in which half of the range the solution lies.
constexpr double kRatioAtMiddle = 4.395730752900214;
// The largest ratio error accepted from a search; above it the setter fails.
constexpr double kSearchTolerance = 1e-6;
constexpr double kRadiansToDegrees = 57.29577951308232;

// Searches lambda in (0, kLambdaMax] for the smallest error: a trial step
// that stays in range and improves is taken and kept, otherwise the step is
// alternately reversed and halved, until it vanishes.
template <class Error>
double SearchLambda(double lambda, double step, Error error, double& bestError)
{
    bestError = error(lambda);
    bool reverseNext = true;
    while (!IsZero(step)) {
        const double trial = lambda + step;
        // An infinite error makes a step out of range count as a failed one, so error is not
        // called there.
        const double trialError = trial > 0.0 && trial <= kLambdaMax ? error(trial)
                                                                      : std::numeric_limits<double>::infinity();
        if (trialError < bestError) {
            lambda = trial;
            bestError = trialError;
            continue;
        }
        // From a step h that keeps failing, the trials go h, -h, -h/2, h/2, h/4 and so on, so both
        // directions are tried at each size.
        step *= reverseNext ? -1.0 : 0.5;
        reverseNext = !reverseNext;
    }
    return lambda;
}

} // namespace

namespace jov_math {

// k enters only as its square, so both turns share one abscissa. The series needs a small k s^2,
// which the setters keep at or below kLambdaMax squared, about 0.155. For k = 1 and s = 0.1 it
// gives about 0.099991.
double CubicAbscissa(double k, double s)
{
    const double r = k * k * s * s * s * s;
    return s * (1.0 - 0.9 * r + 5.175 * r * r - 43.19480769230769 * r * r * r + 426.056586821267 * r * r * r * r);
}

// Inverts CubicAbscissa by a truncated series of its own, so a round trip is close but not exact.
double CubicDistance(double k, double x)
{
    const double q = k * k * x * x * x * x;
    return x * (1.0 + 0.9 * q - 1.125 * q * q + 3.5048076923076925 * q * q * q - 15.075827205882353 * q * q * q * q);
}

double CubicRadiusAt(double k, double s)
{
    const double x = CubicAbscissa(k, s);
    if (x == 0.0 || k == 0.0)
        return 0.0;
    // This is (1 + y'^2)^1.5 / y'' with y' = 3 k x^2 and y'' = 6 k x; the sign follows k.
    return std::pow(1.0 + 9.0 * k * k * x * x * x * x, 1.5) / (6.0 * k * x);
}

} // namespace jov_math

void CCubicSpiralTStoSC::Reset()
{
    // The cached pair must go with the coefficient it was computed for; the pair (0, 0) holds for
    // every k.
    CCurveSpiralTStoSCBase::Reset();
    m_k = 0.0;
    m_lastDistance = 0.0;
    m_lastAbscissa = 0.0;
}

double CCubicSpiralTStoSC::AbscissaOf(double s) const
{
    // A distance within tolerance of the last one reuses its abscissa. This const method writes
    // the cache, so concurrent readers of one object need a lock.
    if (!IsZero(s - m_lastDistance)) {
        m_lastAbscissa = CubicAbscissa(m_k, s);
        m_lastDistance = s;
    }
    return m_lastAbscissa;
}

double CCubicSpiralTStoSC::DistanceOf(double x) const
{
    if (!IsZero(x - m_lastAbscissa)) {
        // Fills the same pair from the other side, so a later AbscissaOf at this distance returns
        // x without using the series.
        m_lastDistance = CubicDistance(m_k, x);
        m_lastAbscissa = x;
    }
    return m_lastDistance;
}

double CCubicSpiralTStoSC::GetDeflectionDegrees(double s) const
{
    if (!IsValid() || m_k == 0.0)
        return 0.0;
    const double x = AbscissaOf(s);
    return std::atan(3.0 * m_k * x * x) * kRadiansToDegrees;
}

double CCubicSpiralTStoSC::GetDistanceAtAngle(const CAngle& angle) const
{
    if (!IsValid() || m_k == 0.0)
        return 0.0;
    // Solves tan(angle) = 3 k x^2 for x^2. The resulting distance is not limited to the spiral's
    // length.
    const double square = std::tan(angle.ValueOrZero()) / (3.0 * m_k);
    if (!(square > 0.0))
        return 0.0; // an angle turning against the spiral
    return DistanceOf(std::sqrt(square));
}

double CCubicSpiralTStoSC::GetCurvature(double s) const
{
    if (!IsValid() || m_k == 0.0)
        return 0.0;
    const double x = AbscissaOf(s);
    if (x == 0.0)
        return 0.0;
    return 6.0 * m_k * x / std::pow(1.0 + 9.0 * m_k * m_k * x * x * x * x, 1.5);
}

void CCubicSpiralTStoSC::PointOnCurve(double s, double& x, double& y) const
{
    x = AbscissaOf(s);
    y = m_k * x * x * x;
}

void CCubicSpiralTStoSC::SetScaled(double length, double k, double signedRadius)
{
    m_radius = signedRadius;
    m_k = signedRadius < 0.0 ? -k : k;
    m_length = length;
    // m_k must be set before this line. The series is called directly, leaving the cache as Reset
    // left it.
    m_endX = CubicAbscissa(m_k, length);
    m_totalAngle = std::atan(3.0 * m_k * m_endX * m_endX);
    m_endY = m_k * m_endX * m_endX * m_endX;
}

bool CCubicSpiralTStoSC::SetLengthRadius(double length, double radius, bool counterClockwise)
{
    Reset();
    // A straight end has radius 0; an infinite or unknown value has no shape.
    if (!(length >= 0.0) || !std::isfinite(length) || !std::isfinite(radius))
        return false;
    const double signedRadius = counterClockwise ? std::fabs(radius) : -std::fabs(radius);
    if (length == 0.0) {
        m_length = 0.0;
        m_radius = signedRadius;
        m_endX = 0.0;
        m_endY = 0.0;
        m_totalAngle = 0.0;
        return true;
    }

    const double ratio = std::fabs(radius) / length;
    if (ratio < kMinRadiusPerLength)
        return false;
    const auto error = [ratio](double l) { return std::fabs(ratio - CubicRadiusAt(1.0, l) / l); };
    double finalError = 0.0;
    // The ratio falls as lambda grows, so a larger one is sought downward: length 100 with radius
    // 500 gives 5 and steps down, radius 300 gives 3 and steps up.
    const double step = ratio > kRatioAtMiddle ? -kLambdaMiddle / 2.0 : kLambdaMiddle / 2.0;
    const double lambda = SearchLambda(kLambdaMiddle, step, error, finalError);
    if (finalError > kSearchTolerance)
        return false;
    // Scaling the unit cubic by length / lambda divides its coefficient by the square of that
    // factor: lambda 0.2 and length 100 give 4e-6.
    SetScaled(length, (lambda / length) * (lambda / length), signedRadius);
    return true;
}

bool CCubicSpiralTStoSC::SetLengthParameter(double length, double parameterSquared)
{
    if (length == 0.0)
        return SetLengthRadius(length, 0.0, true);
    // The radius is A^2 / L, and its sign sets the turn: 30000 over a length of 100 gives 300.
    const double radius = parameterSquared / length;
    return SetLengthRadius(length, radius, radius >= 0.0);
}

bool CCubicSpiralTStoSC::SetLengthRadii(double length, double radius1, double radius2, bool counterClockwise)
{
    Reset();
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(radius1) || !std::isfinite(radius2))
        return false;
    const double big = std::max(std::fabs(radius1), std::fabs(radius2));
    const double small = std::min(std::fabs(radius1), std::fabs(radius2));
    // Equal radii would be an arc. A radius of 0, meaning straight, also fails here.
    if (IsZero(big - small) || small <= kMinRadiusPerLength * length)
        return false;

    // On the unit cubic the piece ends at lambda and starts at w.
    const double ratio = big / small;
    const auto pieceStart = [length, small](double l) { return l - length * CubicRadiusAt(1.0, l) / small; };
    const auto error = [&](double l) {
        const double w = pieceStart(l);
        // The piece would start at or before the straight end, so this lambda is ruled out.
        if (w <= 0.0)
            return std::numeric_limits<double>::infinity();
        return std::fabs(ratio - CubicRadiusAt(1.0, w) / CubicRadiusAt(1.0, l));
    };
    double finalError = 0.0;
    const double lambda = SearchLambda(kLambdaMax, -kLambdaMiddle, error, finalError);
    if (finalError > kSearchTolerance)
        return false;

    // small / q is the scale from the unit cubic to real size. The stored length is that of the
    // full spiral, not of the given piece: with q = 0.865 and small = 865 the scale is 1000, and k
    // is 1e-6.
    const double q = CubicRadiusAt(1.0, lambda);
    const double signedRadius = counterClockwise ? small : -small;
    SetScaled(lambda * small / q, (q / small) * (q / small), signedRadius);
    return true;
}

void CCubicSpiralTStoSC::CopyFrom(const CCurveSpiralTStoSCBase& other)
{
    CCurveSpiralTStoSCBase::CopyFrom(other);
    if (const auto* cubic = dynamic_cast<const CCubicSpiralTStoSC*>(&other)) {
        // The cache is copied together with the coefficient, so the pair stays consistent.
        m_k = cubic->m_k;
        m_lastDistance = cubic->m_lastDistance;
        m_lastAbscissa = cubic->m_lastAbscissa;
    }
}
