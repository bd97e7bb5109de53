/*
 * Passes each call on to one work week generator and keeps no state of its own, so that
 * WorkTimesWidget can edit a work week through the same interface as an exception.
 */
#include "gui/dialogs/WorkWeekSpansAdapter.h"

#include "date/WorkWeekGenerator.h"

namespace hl::gui {

WorkWeekSpansAdapter::WorkWeekSpansAdapter(date::WorkWeekGenerator& generator)
    : m_generator(&generator)
{
}

const date::OptionalSpanSet& WorkWeekSpansAdapter::GetSpans(date::WeekDay day) const
{
    return m_generator->GetWorkTimeSpans(day);
}

// Both ends are seconds since midnight; the end may be a full day's seconds.
void WorkWeekSpansAdapter::AddSpan(date::WeekDay day, int begin, int end)
{
    m_generator->AddWorkTimeSpan(day, begin, end);
}

void WorkWeekSpansAdapter::RemoveSpan(date::WeekDay day, int begin, int end)
{
    m_generator->RemoveWorkTimeSpan(day, begin, end);
}

// Leaves the day unset, whereas ClearWorkTimeSpans makes it non-working; WorkTimesWidget uses the
// two for those separate states.
void WorkWeekSpansAdapter::RemoveWorkTime(date::WeekDay day)
{
    m_generator->RemoveWorkTime(day);
}

void WorkWeekSpansAdapter::ClearWorkTimeSpans(date::WeekDay day)
{
    m_generator->ClearWorkTimeSpans(day);
}

void WorkWeekSpansAdapter::SetFullDay(date::WeekDay day)
{
    m_generator->SetWholeDayWorkTime(day);
}

bool WorkWeekSpansAdapter::IsUnset(date::WeekDay day) const
{
    return m_generator->HasNoWorkTime(day);
}

bool WorkWeekSpansAdapter::IsNonWorking(date::WeekDay day) const
{
    return m_generator->IsHoliday(day);
}

bool WorkWeekSpansAdapter::IsFullDay(date::WeekDay day) const
{
    return m_generator->IsWholeDayWorkTime(day);
}

} // namespace hl::gui
