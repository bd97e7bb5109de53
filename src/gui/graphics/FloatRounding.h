#pragma once

// Bounds kept as floats, for thousands of items, rounded outwards so that
// the float rectangle still holds the exact one: a look-up that rounds its
// area to the nearest floats then finds every item the exact test would.

#include <cmath>
#include <limits>

namespace hl::gui {

// The least float not below the value.
inline float RoundUpToFloat(double value)
{
    if (!(value <= std::numeric_limits<float>::max())) {
        return std::numeric_limits<float>::infinity();
    }
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) < value) {
        rounded = std::nextafter(rounded, std::numeric_limits<float>::infinity());
    }
    return rounded;
}

// The greatest float not above the value.
inline float RoundDownToFloat(double value)
{
    if (!(value >= -std::numeric_limits<float>::max())) {
        return -std::numeric_limits<float>::infinity();
    }
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) > value) {
        rounded = std::nextafter(rounded, -std::numeric_limits<float>::infinity());
    }
    return rounded;
}

} // namespace hl::gui
