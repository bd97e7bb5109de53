/*
 * Converts lengths, volumes, angles, temperatures, pressures and scale differences between one
 * base unit per quantity and the unit a code selects, and writes lengths, angles and volumes as
 * text. Lengths and volumes are multiplied by a factor looked up in a table by the code, scales go
 * through one shared switch, and angles, temperatures and pressures each have a switch of their
 * own. The Format functions run the matching conversion first and hand its result to the text
 * library, so an input without a value reaches that library in whatever form the conversion
 * returns.
 */
#include "ieUtils/IEUtils.h"

#include "ieUtils/IEUnitCodes.h"

#include "base/AngleConversions.h"
#include "formats/jov_formats.h"
#include "jovsys/jov_logging.h"
#include "jovtext/jov_numbers.h"

#include <cfloat>
#include <cmath>
#include <iterator>

namespace jov::ie {
namespace {

// This has to run before any arithmetic: DBL_MAX times a factor above 1 overflows to infinity, and
// times a factor below 1 it becomes a number that no longer equals the marker. NaN needs its own
// test because it compares unequal to everything, itself included.
bool IsUnsetOrUndefined(double value)
{
    return value == DBL_MAX || std::isnan(value);
}

// Factors per linear unit code. The reverse factors are kept as they were
// measured, not computed as inverses, so a round trip may differ in the
// last digit.
constexpr double kFromMeters[] = {
    1.0,                    3.2808333333333333,    3.280839895013123,    3.2808333333333333,
    3.280839895013123,      0.04970959595959596,   0.049709695378986715, 0.0006213711922373339,
    39.37007874015748,      39.37,                 1000.0,               100.0,
    0.001,                  39370078.74015748,     39370.07874015748,    1.0936132983377076,
    1.0936111111111113,     1e10,                  999999999.9999999,    1e6,
    10.0,                   0.1,                   0.01,                 1e-9,
    6.684587122670599e-12,  1.0570008340246154e-16, 3.2407790389471053e-17,
};
// Entries pair up by index with kFromMeters, so both tables must be changed together. Index 7
// holds 1609.344 here and 0.0006213711922373339 there: 1609.344 m becomes 1 unit, and 1 unit
// becomes 1609.344 m.
constexpr double kToMeters[] = {
    1.0,                 0.3048006096012192, 0.3048,             0.3048006096012192,
    0.3048,              20.116840233680467, 20.1168,            1609.344,
    0.0254,              0.0254000508001016, 0.001,              0.01,
    1000.0,              2.54e-8,            2.54e-5,            0.9144000000000001,
    0.9144018288036575,  1e-10,              1e-9,               1e-6,
    0.1,                 10.0,               100.0,              1e9,
    149597870691.0,      9.4607304725808e15, 3.08567782e16,
};
// Volumes use the linear unit codes, and each index stands for the cube of that unit. Index 2
// holds about 35.3147, which is 3.28084 cubed.
constexpr double kFromCubicMeters[] = {
    1.0,                    35.31445483391204,      35.314666721488585,     35.31445483391204,
    35.314666721488585,     0.00012283459538189068, 0.00012283533239241097, 2.399127585789277e-10,
    61023.74409473229,      61023.377953,           999999999.9999999,      999999.9999999999,
    1e-9,                   6.102374409473228e22,   61023744094732.28,      1.3079506193143917,
    1.3079427716263723,     9.999999999999999e29,   9.999999999999997e26,   1.0000000000000001e18,
    999.9999999999998,      0.001,                  1e-6,                   1e-27,
    2.986921190400461e-34,  1.1809349884417086e-48, 3.403676401731055e-50,
};
constexpr double kToCubicMeters[] = {
    1.0,                    0.028317016493759155,   0.028316846592000004,   0.028317016493759155,
    0.028316846592000004,   8141.028973889783,      8140.980127813634,      4168181825.44058,
    1.6387064e-5,           1.638716232277729e-5,   1e-9,                   1.0000000000000002e-6,
    1e9,                    1.6387064e-23,          1.6387064000000002e-14, 0.7645548579840002,
    0.764559445331497,      1e-30,                  1.0000000000000002e-27, 9.999999999999999e-19,
    0.0010000000000000002,  1000.0,                 1e6,                    1e27,
    3.347928975206502e33,   8.467866646237152e47,   2.9379996273776676e49,
};
// LINEAR_NOT_SET doubles as the table length. A code inserted before it stops the build until each
// table has an entry for it, but the order of the entries is not checked.
static_assert(std::size(kFromMeters) == LINEAR_NOT_SET && std::size(kToMeters) == LINEAR_NOT_SET);
static_assert(std::size(kFromCubicMeters) == LINEAR_NOT_SET && std::size(kToCubicMeters) == LINEAR_NOT_SET);

// The not-set code and unknown codes convert as the base unit.
double Factor(const double (&factors)[LINEAR_NOT_SET], int code)
{
    // LINEAR_NOT_SET is the first index past the end of the tables, so the upper bound must stay a
    // strict comparison.
    return code >= 0 && code < LINEAR_NOT_SET ? factors[code] : 1.0;
}

// The check lines that the SDK log has always named for unknown codes; log
// readers search for them.
constexpr int kTemperatureCheckLine = 1238;
constexpr int kPressureCheckLine = 1257;

// The line is a parameter rather than __LINE__, so moving code around in this file does not change
// the number that is logged.
void ReportUnknownCode(int line)
{
    jov_logging::DbgChk("IEUtils.cpp", line, "");
}

// Both directions share the ratio form, which is its own inverse.
double ConvertScale(double value, int scaleUnit, double ppmFactor, double ppbFactor)
{
    if (IsUnsetOrUndefined(value)) {
        return value;
    }
    switch (scaleUnit) {
    case SCALE_PPM:
        return value * ppmFactor;
    case SCALE_PPB:
        return value * ppbFactor;
    case SCALE_DENOMINATOR:
        // 0.0004 gives 2500, and 2500 gives 0.0004 again. Zero has no reciprocal and becomes
        // DBL_MAX, which the check at the top then passes through, so converting back does not
        // restore the 0.
        return value == 0.0 ? DBL_MAX : 1.0 / value;
    default:
        return value;
    }
}

} // namespace

double ConvertLengthFromMeters(double meters, int linearUnit)
{
    // NaN turns into DBL_MAX here, while ConvertLengthToMeters hands NaN back as NaN. The volume
    // pair differs in the same way.
    return IsUnsetOrUndefined(meters) ? DBL_MAX : meters * Factor(kFromMeters, linearUnit);
}

double ConvertLengthToMeters(double value, int linearUnit)
{
    return IsUnsetOrUndefined(value) ? value : value * Factor(kToMeters, linearUnit);
}

double ConvertVolumeFromCubicMeters(double cubicMeters, int volumeUnit)
{
    return IsUnsetOrUndefined(cubicMeters) ? DBL_MAX : cubicMeters * Factor(kFromCubicMeters, volumeUnit);
}

double ConvertVolumeToCubicMeters(double value, int volumeUnit)
{
    return IsUnsetOrUndefined(value) ? value : value * Factor(kToCubicMeters, volumeUnit);
}

double ConvertAngleToDegrees(double value, int angleUnit)
{
    if (IsUnsetOrUndefined(value)) {
        return value;
    }
    // std::fmod takes the sign of its first argument: 500 gons are 450 degrees and give 90, and
    // -500 gons give -90, not 270.
    switch (angleUnit) {
    case ANGLE_RADIANS:
        return std::fmod(value * 57.29577951308232, 360.0);
    case ANGLE_GONS:
        return std::fmod(value * 0.9, 360.0);
    case ANGLE_MILS:
        // 0.05625 is 360 / 6400, so 1600 mils give 90 degrees and 6400 mils fold to 0.
        return std::fmod(value * 0.05625, 360.0);
    case ANGLE_DMS:
        return jov_math::DmsToDegrees(value);
    case ANGLE_ARCSEC:
        // The factor is 1 / 3600, so 7200 seconds give 2 degrees.
        return value * 0.0002777777777777778;
    default:
        return value;
    }
}

// The unit comes before the value here, the other way round from ConvertAngleToDegrees. int and
// double convert to each other implicitly, so a call with the two swapped can still compile.
double ConvertAngleFromDegrees(int angleUnit, double degrees, int decimals)
{
    if (IsUnsetOrUndefined(degrees)) {
        return degrees;
    }
    switch (angleUnit) {
    case ANGLE_RADIANS:
        return jov_math::DegreesToRadians(degrees, false);
    case ANGLE_GONS:
        return jov_math::DegreesToGon(degrees, false);
    case ANGLE_MILS:
        return jov_math::DegreesToMil(degrees, false);
    case ANGLE_DMS:
        return jov_math::DegreesToDms(degrees, decimals, false);
    case ANGLE_ARCSEC:
        return degrees * 3600.0;
    default:
        return degrees;
    }
}

double ConvertTemperatureFromCelsius(double celsius, int temperatureUnit)
{
    switch (temperatureUnit) {
    case TEMPERATURE_FAHRENHEIT:
        return jov_math::CelsiusToFahrenheit(celsius);
    case TEMPERATURE_CELSIUS:
        return celsius;
    default:
        ReportUnknownCode(kTemperatureCheckLine);
        return celsius;
    }
}

double ConvertPressureFromMbar(double mbar, int pressureUnit)
{
    switch (pressureUnit) {
    case PRESSURE_MMHG:
        return jov_math::MbarToMmHg(mbar);
    // One hectopascal equals one millibar, so both codes return the input as it is.
    case PRESSURE_HPA:
    case PRESSURE_MBAR:
        return mbar;
    case PRESSURE_INHG:
        return jov_math::MbarToInHg(mbar);
    default:
        ReportUnknownCode(kPressureCheckLine);
        return mbar;
    }
}

double ConvertScaleToUnit(double value, int scaleUnit)
{
    // A difference of 0.00002 gives 20 in ppm; ConvertScaleFromUnit passes the inverse factors and
    // turns 20 ppm back into 0.00002.
    return ConvertScale(value, scaleUnit, 1e6, 1e9);
}

double ConvertScaleFromUnit(double value, int scaleUnit)
{
    return ConvertScale(value, scaleUnit, 1e-6, 1e-9);
}

void FormatLength(jov_text::CJovStringW& text, int linearUnit, double meters, int precision, bool feetAndInches)
{
    const double value = ConvertLengthFromMeters(meters, linearUnit);
    // Both conditions are needed: with the flag set, a length in another unit is still written as
    // a decimal number, and so is a length in one of these two units when the flag is off.
    if (feetAndInches && (linearUnit == LINEAR_US_FEET_INCHES || linearUnit == LINEAR_INT_FEET_INCHES)) {
        text = jov::formats::FormatFeetAndInches(value, precision);
    } else {
        text = jov_text::DoubleToString(value, precision);
    }
}

void FormatAngle(jov_text::CJovStringW& text, int angleUnit, double degrees, int precision)
{
    // The precision is used twice, once for the packed degrees-minutes-seconds conversion and once
    // for the decimals of the text.
    text = jov_text::DoubleToString(ConvertAngleFromDegrees(angleUnit, degrees, precision), precision);
}

void FormatVolume(jov_text::CJovStringW& text, int volumeUnit, double cubicMeters, int precision)
{
    // A NaN volume reaches DoubleToString as DBL_MAX, whereas a NaN angle in FormatAngle reaches
    // it as NaN, so the text function has to recognise both.
    text = jov_text::DoubleToString(ConvertVolumeFromCubicMeters(cubicMeters, volumeUnit), precision);
}

} // namespace jov::ie
