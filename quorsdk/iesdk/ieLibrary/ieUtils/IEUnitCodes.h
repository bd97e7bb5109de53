#pragma once

// Unit codes of the exchange SDK and the words the exchange format writes
// for them. Documents keep lengths in metres, volumes in cubic metres,
// angles in decimal degrees, temperatures in degrees Celsius and pressures
// in millibar; the codes say in which unit a file holds them.

#include <cstdint>

namespace jov::ie {

// Lengths; volume codes use the same numbers for the cubes of these units.
// The last code, the count of real units, means "not set" and converts as
// metres.
enum LinearUnits : std::int32_t {
    LINEAR_METERS = 0,
    LINEAR_US_FEET,
    LINEAR_INT_FEET,
    LINEAR_US_FEET_INCHES,
    LINEAR_INT_FEET_INCHES,
    LINEAR_US_CHAINS,
    LINEAR_INT_CHAINS,
    LINEAR_MILE,
    LINEAR_INT_INCHES,
    LINEAR_US_INCHES,
    LINEAR_MILLIMETERS,
    LINEAR_CENTIMETERS,
    LINEAR_KILOMETERS,
    LINEAR_MICROINCHES,
    LINEAR_MILS,
    LINEAR_INT_YARDS,
    LINEAR_US_YARDS,
    LINEAR_ANGSTROMS,
    LINEAR_NANOMETERS,
    LINEAR_MICRONS,
    LINEAR_DECIMETERS,
    LINEAR_DECAMETERS,
    LINEAR_HECTOMETERS,
    LINEAR_GIGAMETERS,
    LINEAR_ASTRONOMICAL_UNITS,
    LINEAR_LIGHT_YEARS,
    LINEAR_PARSECS,
    LINEAR_NOT_SET,
};

enum AngleUnits : std::int32_t {
    ANGLE_RADIANS = 0,
    ANGLE_GONS,    // 400 per turn
    ANGLE_MILS,    // 6400 per turn
    ANGLE_DEGREES, // decimal degrees
    ANGLE_DMS,     // degrees, minutes and seconds packed as DD.MMSS
    ANGLE_ARCSEC,
    ANGLE_NOT_SET,
};

// Scale differences such as a distance scale factor minus one.
enum ScaleUnits : std::int32_t {
    SCALE_DECIMAL = 0,
    SCALE_PPM,
    SCALE_PPB,
    SCALE_DENOMINATOR, // the ratio 1:x
    SCALE_NOT_SET,
};

enum TemperatureUnits : std::int32_t {
    TEMPERATURE_FAHRENHEIT = 0,
    TEMPERATURE_CELSIUS = 1,
    TEMPERATURE_NOT_SET = 4,
};

// Inches of mercury is also the job's default and its not-set code.
enum PressureUnits : std::int32_t {
    PRESSURE_MMHG = 0,
    PRESSURE_HPA,
    PRESSURE_INHG,
    PRESSURE_MBAR,
    PRESSURE_NOT_SET = PRESSURE_INHG,
};

// The exchange words of the codes; null for a code that has none (the
// not-set codes among them).
const char16_t* LinearUnitWord(int code);
const char16_t* VolumeUnitWord(int code);
const char16_t* AngleUnitWord(int code);
const char16_t* ScaleUnitWord(int code);
const char16_t* TemperatureUnitWord(int code);
const char16_t* PressureUnitWord(int code);

} // namespace jov::ie
