#include "spirals/Fresnel.h"

#include "base/MathCore.h"

#include <array>
#include <cmath>
#include <complex>

namespace jov_math {

namespace {

constexpr double kSwitchPoint = 1.5;
// (2^-53)^(1/4): below it the first terms are exact in double precision.
constexpr double kSeriesShortcut = 1.0264848819015070e-4;
constexpr int kFractionSteps = 25;
constexpr int kLastDenominator = 99;
constexpr double kTiny = 1e-300;
// Beyond it C and S differ from 1/2 by less than 1 / (pi |z|), below half an
// ulp of 1/2, and pi z^2 would overflow further out.
constexpr double kAsymptoteStart = 1e16;

// Modified Lentz evaluation of the continued fraction for large arguments.
void ContinuedFraction(double a, double& c, double& s)
{
    using Complex = std::complex<double>;
    const double pia2 = kPi * a * a;
    Complex b(1.0, -pia2);
    Complex cc(1.0 / kTiny, 0.0);
    Complex d = 1.0 / b;
    Complex h = d;
    for (int n = 1, step = 0; step < kFractionSteps; n += 2, ++step) {
        const double an = -static_cast<double>(n * (n + 1));
        b += 4.0;
        d = 1.0 / (an * d + b);
        cc = b + an / cc;
        const Complex delta = cc * d;
        h *= delta;
        if (std::fabs(delta.real() - 1.0) + std::fabs(delta.imag()) < kMachineEpsilon)
            break;
    }
    h *= Complex(a, -a);
    const Complex result = Complex(0.5, 0.5) * (1.0 - Complex(std::cos(pia2 / 2.0), std::sin(pia2 / 2.0)) * h);
    c = result.real();
    s = result.imag();
}

// 1 / k for the series' factorials and denominators: multiplications are
// several times cheaper than divisions in this hot loop.
constexpr auto kReciprocals = [] {
    std::array<double, kLastDenominator + 1> table{};
    for (int k = 1; k <= kLastDenominator; ++k)
        table[k] = 1.0 / k;
    return table;
}();

// Both alternating power series, one term of each per step.
void PowerSeries(double a, double& c, double& s)
{
    c = a;
    s = kPi / 6.0 * a * a * a;
    if (a <= kSeriesShortcut)
        return;
    const double x = kPi / 2.0 * a * a;
    double term = a * x; // a x^k / k!, here k = 1
    double sign = 1.0;
    for (int n = 1; 4 * n + 3 <= kLastDenominator; ++n) {
        sign = -sign;
        term *= x * kReciprocals[2 * n];
        const double nextC = c + sign * term * kReciprocals[4 * n + 1];
        term *= x * kReciprocals[2 * n + 1];
        const double nextS = s + sign * term * kReciprocals[4 * n + 3];
        if (nextC == c && nextS == s)
            break;
        c = nextC;
        s = nextS;
    }
}

} // namespace

void FresnelIntegrals(double z, double& c, double& s)
{
    const double a = std::fabs(z);
    if (a > kAsymptoteStart) {
        c = 0.5;
        s = 0.5;
    } else if (a >= kSwitchPoint) {
        ContinuedFraction(a, c, s);
    } else {
        PowerSeries(a, c, s);
    }
    if (z < 0.0) {
        c = -c;
        s = -s;
    }
}

} // namespace jov_math
