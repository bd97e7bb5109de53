#pragma once

// Uniform access to the work time spans a generator gives a day, whatever
// the kind of generator: a work week keeps a set per week day, an exception
// one set for every day it occurs on (it ignores the day given).

#include "date/WeekDay.h"
#include "date/WorkTimeSpans.h"

namespace hl::gui {

class SpansAdapterInterface {
public:
    virtual ~SpansAdapterInterface() = default;

    // No value: "Unset"; an empty set: no work.
    virtual const date::OptionalSpanSet& GetSpans(date::WeekDay day) const = 0;
    // Seconds of the day, right-open.
    virtual void AddSpan(date::WeekDay day, int begin, int end) = 0;
    virtual void RemoveSpan(date::WeekDay day, int begin, int end) = 0;
    virtual void RemoveWorkTime(date::WeekDay day) = 0;
    virtual void ClearWorkTimeSpans(date::WeekDay day) = 0;
    virtual void SetFullDay(date::WeekDay day) = 0;
    virtual bool IsUnset(date::WeekDay day) const = 0;
    virtual bool IsNonWorking(date::WeekDay day) const = 0;
    virtual bool IsFullDay(date::WeekDay day) const = 0;
};

} // namespace hl::gui
