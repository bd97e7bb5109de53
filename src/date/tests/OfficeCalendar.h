/*
 * Supplies tests with a calendar of plain office hours.
 */
#pragma once

#include "date/Calendar.h"
#include "date/WorkWeekGenerator.h"

#include <memory>

namespace hl::date::test {

// Monday to Friday 08:00-16:00, no work at the weekend.
inline std::unique_ptr<WorkWeekGenerator> MakeOfficeWeek()
{
    auto week = std::make_unique<WorkWeekGenerator>();
    for (WeekDay day : {MON, TUE, WED, THU, FRI}) {
        week->AddWorkTimeSpan(day, 8 * 3600, 16 * 3600);
    }
    // An unset Saturday would let earlier work through; clearing makes it a holiday that erases
    // such work.
    week->ClearWorkTimeSpans(SAT);
    week->ClearWorkTimeSpans(SUN);
    return week;
}

inline void MakeOffice(Calendar& calendar)
{
    calendar.SetGenerator(MakeOfficeWeek());
}

} // namespace hl::date::test
