#pragma once

// Units of the parts of a coordinate-system description. The parts keep
// their values in base units (metres, degrees, plain ratios) and write them
// in the units they declare; a part whose unit is the not-set code of its
// list gets no unit element.

#include "ieUtils/IEUnitCodes.h"

namespace jov::ie::cs_utils {

// The same codes and words as the job's units (ieUtils/IEUnitCodes.h).
using DistanceUnits = jov::ie::LinearUnits;
using AngleUnits = jov::ie::AngleUnits;
using ScaleUnits = jov::ie::ScaleUnits;

inline constexpr DistanceUnits DistanceUnitsNotSet = jov::ie::LINEAR_NOT_SET;
inline constexpr AngleUnits AngleUnitsNotSet = jov::ie::ANGLE_NOT_SET;
inline constexpr ScaleUnits ScaleUnitsNotSet = jov::ie::SCALE_NOT_SET;

// How a part of a coordinate system reports its units.
class IDexCsUnitsInterface {
public:
    virtual ~IDexCsUnitsInterface() = default;
    // Distance unit code of the part's linear values.
    virtual int GetDistanceUnits() const = 0;
    // Angle unit code of the part's geographic coordinates.
    virtual int GetLatLonUnits() const = 0;
};

} // namespace jov::ie::cs_utils
