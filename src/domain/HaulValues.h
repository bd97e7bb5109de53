#pragma once

// The checks every haul, planned or recorded, makes of its values when it
// is made.

#include <optional>

namespace hl::date {
class Date;
} // namespace hl::date

namespace hl::domain {

// In this order: a distance below 0 (or not a number) throws NEGATIVE, a
// quantity of 0 or less (or not a number) NEGATIVE_OR_ZERO; exactly one
// valid time is the runtime error "Invalid timing"; a finish before the
// start throws BEGIN_TIME_GREATER_THAN_END_TIME.
void CheckHaulValues(double distance, double quantity, const date::Date& startTime, const date::Date& finishTime);

// The lengths that shape haul routes and pieces (distance limits, a task's
// offset, the station resolution) must be finite numbers: not a number or
// an infinity throws NEGATIVE, as a quantity of not a number does.
void CheckHaulLength(double length);
void CheckHaulLength(const std::optional<double>& length);

} // namespace hl::domain
