#pragma once

// The unit-aware companions ("_u") of stations, widths and lengths: the
// value as a quantity in the project's length unit, and back.

#include "domain/Quantity.h"

#include <optional>

namespace hl::domain {

// The value in the length unit of the object's project, without material.
inline Quantity ToLengthQuantity(const Object& object, double value)
{
    return Quantity(value, GetLengthUnit(&object));
}

// Sets the property, through its change protocol, to the quantity converted
// to the length unit of the object's project. A quantity without a value
// leaves the property as it is; one whose unit does not convert throws
// INCOMPATIBLE_UNITS, like every other companion.
template <class P>
void SetFromLengthQuantity(const Object& object, P& property, const Quantity& quantity)
{
    if (const std::optional<double> value = ConvertCompanionValue(quantity, GetLengthUnit(&object), nullptr)) {
        property.SetValueImpl(*value);
    }
}

} // namespace hl::domain
