#pragma once

// The unit-aware companions ("_u") of stations, widths and lengths: the
// value as a quantity in the project's length unit, and back.

#include "domain/Quantity.h"

namespace hl::domain {

// The value in the length unit of the object's project, without material.
inline Quantity ToLengthQuantity(const Object& object, double value)
{
    return Quantity(value, GetLengthUnit(&object));
}

// Sets the property, through its change protocol, to the quantity converted
// to the length unit of the object's project. A quantity that does not
// convert, or has no value, leaves the property as it is.
template <class P>
void SetFromLengthQuantity(const Object& object, P& property, const Quantity& quantity)
{
    const Quantity converted = quantity.ConvertTo(GetLengthUnit(&object));
    if (converted.IsValid()) {
        property.SetValueImpl(converted.GetAmount());
    }
}

} // namespace hl::domain
