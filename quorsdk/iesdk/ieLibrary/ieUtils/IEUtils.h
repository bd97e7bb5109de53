#pragma once

// Conversions between the document's units and the units named by the codes
// of ieUtils/IEUnitCodes.h, and the texts of converted values. The unset
// value is the largest double, the undefined one NaN. All functions are
// pure and may be called from any thread.

#include "jovtext/JovString.h"

namespace jov::ie {

// Metres into the unit; unset or undefined input gives the unset value.
// Codes outside the table convert as metres.
double ConvertLengthFromMeters(double meters, int linearUnit);
// The unit into metres; unset or undefined input is returned unchanged.
double ConvertLengthToMeters(double value, int linearUnit);

double ConvertVolumeFromCubicMeters(double cubicMeters, int volumeUnit);
double ConvertVolumeToCubicMeters(double value, int volumeUnit);

// Unset or undefined input is returned unchanged; codes without a
// conversion (the not-set code among them) leave the value as it is.
// Radians, gons and mils are folded into one turn keeping their sign;
// seconds of arc are not folded.
double ConvertAngleToDegrees(double value, int angleUnit);
// `decimals` is used only by the packed degrees-minutes-seconds form.
double ConvertAngleFromDegrees(int angleUnit, double degrees, int decimals);

// An unknown code is a failed check; the value comes back unchanged.
double ConvertTemperatureFromCelsius(double celsius, int temperatureUnit);
double ConvertPressureFromMbar(double mbar, int pressureUnit);

// Scale differences: ppm multiplies by 1e6, ppb by 1e9, the denominator
// form gives 1/x (the unset value for 0). Unset or undefined input is
// returned unchanged.
double ConvertScaleToUnit(double value, int scaleUnit);
double ConvertScaleFromUnit(double value, int scaleUnit);

// The converted value with `precision` decimals; an unset or undefined
// value gives the empty text. With feetAndInches, lengths in the two
// feet-and-inches units are written as feet, inches and a fraction.
void FormatLength(jov_text::CJovStringW& text, int linearUnit, double meters, int precision, bool feetAndInches);
void FormatAngle(jov_text::CJovStringW& text, int angleUnit, double degrees, int precision);
void FormatVolume(jov_text::CJovStringW& text, int volumeUnit, double cubicMeters, int precision);

} // namespace jov::ie
