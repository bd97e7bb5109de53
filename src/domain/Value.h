#pragma once

// The closed set of value kinds into which any property value is converted,
// so that filters, criteria, reports and grids compare and group values of
// any property alike.

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Quantity.h"
#include "serialization/Color.h"

#include <any>
#include <string>
#include <variant>

namespace hl::domain {

class Object;

// The order of the alternatives is stored with persisted values: never change it.
using Value = std::variant<std::monostate, bool, double, std::string, date::Date, date::TimeDuration, Object*,
    serialization::Color, Quantity>;

// The value of a property as handed out by the framework; types outside the
// known kinds give the empty value. Never throws.
Value ToValue(const std::any& value);

// Both converted with ToValue; empty values equal nothing, not even each other.
bool ValuesEqual(const std::any& a, const std::any& b);

} // namespace hl::domain
