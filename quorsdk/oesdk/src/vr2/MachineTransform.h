#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

// The live position of one machine of the current site.
struct MachineTransform
{
    std::u16string urn;
    std::int64_t at = 0;
    std::int32_t coordinateType = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double yaw = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
};

} // namespace jov::cloud::vr2
