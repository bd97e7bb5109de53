#pragma once

// Angle, temperature and pressure conversions. Angles are decimal degrees
// unless a function says otherwise; the packed form DD.MMSS keeps whole
// degrees in the integer part, minutes in the first two decimals and seconds
// in the next two (10°30'15.5" is 10.30155). Folding uses the C remainder, so
// negative angles stay negative unless a function says otherwise.

namespace jov_math {

double CelsiusToFahrenheit(double celsius);

// Packed DD.MMSS to decimal degrees, folded into one turn.
double DmsToDegrees(double packed);
// Decimal degrees to packed DD.MMSS with the given number of decimals (at
// least 4); the unset value (the largest double) passes through.
double DegreesToDms(double degrees, int decimals, bool noFold);

double DegreesToGon(double degrees, bool noFold);
double DegreesToMil(double degrees, bool noFold);
double DegreesToRadians(double degrees, bool noFold);

// True above 180 degrees (180 itself is false).
bool IsOverHalfTurn(double degrees);

// fmod(degrees, 360), moved into [0, 360) when nonNegative is set.
double NormalizeDegrees(double degrees, bool nonNegative);

double MbarToInHg(double mbar);
double MbarToMmHg(double mbar);

} // namespace jov_math
