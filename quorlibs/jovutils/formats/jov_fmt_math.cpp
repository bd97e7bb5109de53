#include "formats/jov_fmt_math.h"

#include "jovsys/jov_logging.h"

#include <cmath>

namespace jov::formats {

namespace {

// Exact powers of ten: pow() may be off by an ulp for some exponents.
constexpr double kPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};

constexpr int kExactPowers = sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]);

// 2^-51: how close to one half a fraction must be to count as a tie.
constexpr double kTieTolerance = 0x1p-51;

} // namespace

double RoundTo(double value, int decimals)
{
    if (decimals < 0) {
        jov_logging::DbgChk(__FILE__, __LINE__, "negative number of decimals");
        return 0.0;
    }
    const double scale = decimals < kExactPowers ? kPowersOfTen[decimals] : std::pow(10.0, decimals);

    const double scaled = std::fabs(scale * value);
    // A value too large to be scaled has no digits at that place to round.
    if (!std::isfinite(scaled) && std::isfinite(value))
        return value;
    double whole = 0.0;
    const double fraction = std::modf(scaled, &whole);
    double magnitude = whole;
    if (std::fabs(fraction - 0.5) >= kTieTolerance) {
        if (fraction > 0.5)
            magnitude += 1.0;
    } else if (std::fmod(whole, 2.0) != 0.0) {
        magnitude += 1.0;
    }
    magnitude /= scale;
    return value < 0.0 && magnitude != 0.0 ? -magnitude : magnitude;
}

} // namespace jov::formats
