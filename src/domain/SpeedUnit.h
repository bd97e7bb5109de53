#pragma once

// The unit in which users see and type speeds. Speeds are kept in project
// length units per second; the speed unit shows them as km/h or mph for the
// common length units.

#include <string>

namespace hl::domain {

class Project;

struct SpeedUnit {
    std::string unit;
    // What users see is factor times the stored speed.
    double factor = 1.0;
};

// By the project's length unit: "m" gives km/h, "ft" and "yd" mph, any other
// unit u "u/s" and no unit "-/s".
SpeedUnit GetSpeedUnit(const Project& project);
// The same for a length unit text.
SpeedUnit GetSpeedUnit(const std::string& lengthUnit);

} // namespace hl::domain
