#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

// The live position of one asset of the current site: grid coordinates
// (northing in y, easting in x, elevation in z) when the coordinate type is
// "local", else latitude, longitude and altitude; angles in radians.
struct MachineTransform
{
    std::u16string urn;
    std::int64_t at = 0;
    std::u16string coordinateType;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double yaw = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
};

using AssetPosition = MachineTransform;

} // namespace jov::cloud::vr2
