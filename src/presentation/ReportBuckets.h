#pragma once

// How a report cell falls into a group: the bucket of a value under a
// column's group intervals, the calendar intervals by name, and the scaling
// of cells of rows split over time.

#include "date/Date.h"
#include "date/Interval.h"
#include "date/WeekDay.h"
#include "domain/Value.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hl::presentation {

// The start and the end of the group a cell belongs to; none when the cell
// belongs to no group. Only the start enters a group key.
using Bucket = std::optional<std::pair<domain::Value, domain::Value>>;

// "HOUR", "DAY", "WEEK", "MONTH", "QUARTER", "HALFYEAR", "YEAR" and "DECADE",
// matched exactly; Invalid for any other text.
date::Interval ParseIntervalName(const std::string& name);

// The bucket of a date or duration cell for one interval value: a calendar
// interval by name, or a duration aligned to 1970-01-01 00:00:00. A date or
// duration that is not valid has no bucket. Kinds that do not combine, an
// unknown interval name and a duration interval under one second fail
// "false".
class FindBucket {
public:
    explicit FindBucket(date::WeekDay firstDayOfWeek)
        : m_firstDayOfWeek(firstDayOfWeek)
    {
    }

    Bucket operator()(const domain::Value& cell, const domain::Value& interval) const;

private:
    date::WeekDay m_firstDayOfWeek;
};

// The cell scaled by the factor: numbers and quantities take a number factor
// (a number times a quantity factor gives that quantity scaled); every other
// value, and every other factor, leaves the value as it is.
domain::Value Multiply(const domain::Value& value, const domain::Value& factor);

// The interval starts from the one at or before from up to and including
// the one at or after to.
std::vector<date::Date> MakeIntervalBoundaries(
    date::WeekDay firstDayOfWeek, const date::Date& from, const date::Date& to, date::Interval interval);

} // namespace hl::presentation
