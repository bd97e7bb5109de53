#pragma once

// Value parts of a GNSS position: its covariance, dilution of precision,
// tilt and ephemeris.

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

#include <cstdint>

namespace jov::ie {

// Upper triangle of the symmetric 3x3 covariance matrix.
class DexGpsCoordCovMatrix {
public:
    virtual ~DexGpsCoordCovMatrix();

    double XX = 0.0;
    double YY = 0.0;
    double ZZ = 0.0;
    double XY = 0.0;
    double XZ = 0.0;
    double YZ = 0.0;
};

class DexGpsDop {
public:
    virtual ~DexGpsDop();

    double HDop = 0.0;
    double VDop = 0.0;
    double TDop = 0.0;
};

// Angles in decimal degrees.
class DexGpsTilt {
public:
    virtual ~DexGpsTilt();

    double TiltX = 0.0;
    double TiltY = 0.0;
    double Heading = 0.0;
    double SigmaTiltX = 0.0;
    double SigmaTiltY = 0.0;
    double SigmaHeading = 0.0;
    double Magnitude = 0.0;
};

// Only copied along with its position.
struct DexEphemeris {
    std::int32_t Value = 0;
    jov_text::CJovStringW Text;
    CTime First;
    CTime Second;
};

} // namespace jov::ie
