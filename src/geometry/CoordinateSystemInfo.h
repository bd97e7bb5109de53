#pragma once

#include <string>

namespace hl::geometry {

// One coordinate reference system of the PROJ database.
struct CoordinateSystemInfo {
    std::string id;   // authority and code joined by ":"
    std::string name;
    // Area of use in degrees of longitude and latitude, as the database gives it.
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
};

} // namespace hl::geometry
