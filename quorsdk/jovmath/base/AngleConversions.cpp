/*
 * Converts between angle notations and between units of temperature and pressure, using stateless
 * functions. The packed form is taken apart and rebuilt through whole seconds, while the other
 * angle conversions fold on request and multiply by a factor.
 */
#include "base/AngleConversions.h"

#include "base/MathCore.h"

#include "formats/jov_fmt_math.h"
#include "jovsys/jov_logging.h"

#include <cmath>
#include <cstdint>

namespace jov_math {

namespace {

double FoldUnless(double degrees, bool noFold)
{
    // The remainder keeps the sign: -370 becomes -10, and exactly 360 becomes 0.
    return noFold ? degrees : std::fmod(degrees, 360.0);
}

} // namespace

double CelsiusToFahrenheit(double celsius)
{
    return celsius * 1.8 + 32.0;
}

double DmsToDegrees(double packed)
{
    // The digits are split on the magnitude, and the sign of the input is put back at the end.
    const double a = std::fabs(std::fmod(std::fabs(packed), 360.0));
    double degrees = 0.0;
    // For 10.30155 this leaves 10 degrees, then 30 minutes, then 15.5 seconds, which add up to
    // 37815.5 seconds or about 10.504306 degrees.
    const double fraction = std::modf(a, &degrees);
    double minutes = 0.0;
    double seconds = std::modf(fraction * 100.0, &minutes) * 100.0;

    // Representation error: .30 may read as 29 minutes and 99.999... seconds.
    if (seconds > 99.99999) {
        seconds = 0.0;
        minutes += 1.0;
    } else if (seconds >= 60.0) {
        seconds -= 60.0;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes -= 60.0;
        degrees += 1.0;
    }

    const double result = ((degrees * 60.0 + minutes) * 60.0 + seconds) * 0.0002777777777777778;
    return packed < 0.0 ? -result : result;
}

double DegreesToDms(double degrees, int decimals, bool noFold)
{
    // Tested before any arithmetic, since the multiplication by 3600 would overflow to infinity
    // and end as the undefined value.
    if (degrees == kLargestDouble)
        return degrees;
    degrees = FoldUnless(degrees, noFold);
    if (decimals < 4) {
        // Reported once for the packed minutes and once for the seconds.
        JOV_DBGCHK("");
        JOV_DBGCHK("");
        decimals = 4;
    }

    // Rounding the total seconds lets a value that rounds up to a full minute
    // or degree carry over correctly.
    const double s = jov::formats::RoundTo(degrees * 3600.0, decimals - 4);
    if (!std::isfinite(s))
        return kUndefined; // NaN degrees; never cast to an integer
    const bool negative = s < 0.0;
    double whole = 0.0;
    const double fraction = std::modf(std::fabs(s), &whole);
    const auto w = static_cast<std::int64_t>(whole);

    // Splitting in integers keeps minutes and seconds below 60: 37815 whole seconds give 10
    // degrees, 30 minutes and 15 seconds.
    std::int64_t d = w / 3600;
    const std::int64_t m = (w - d * 3600) / 60;
    const double sec = static_cast<double>(w % 60) + fraction;
    // Rounding can reach a full turn again after the first fold: 359.99999 with 4 decimals becomes
    // 1296000 seconds, thus 360 degrees, which must read 0.
    if (!noFold)
        d %= 360;

    const double result = static_cast<double>(d) + static_cast<double>(m) * 0.01 + sec * 0.0001;
    return negative ? -result : result;
}

double DegreesToGon(double degrees, bool noFold)
{
    // A full turn of 360 gives 400 with noFold and 0 without it.
    return FoldUnless(degrees, noFold) * 1.1111111111111112;
}

double DegreesToMil(double degrees, bool noFold)
{
    return FoldUnless(degrees, noFold) * 17.77777777777778;
}

double DegreesToRadians(double degrees, bool noFold)
{
    return FoldUnless(degrees, noFold) * 0.017453292519943295;
}

bool IsOverHalfTurn(double degrees)
{
    return degrees > 180.0;
}

double NormalizeDegrees(double degrees, bool nonNegative)
{
    double r = std::fmod(degrees, 360.0);
    if (nonNegative && r < 0.0)
        r += 360.0;
    return r;
}

double MbarToInHg(double mbar)
{
    return mbar * 0.02953;
}

double MbarToMmHg(double mbar)
{
    return mbar * 0.7500615758456564;
}

} // namespace jov_math
