/*
 * Presents the single set of work time spans of an exception through an interface that asks by
 * weekday. Every method drops its day and forwards to the generator, so a change made for one day
 * holds for all seven.
 */
#include "gui/dialogs/ExceptionSpansAdapter.h"

#include "date/ExceptionGenerator.h"

namespace hl::gui {

// Keeps only a pointer, so the generator must outlive the adapter.
ExceptionSpansAdapter::ExceptionSpansAdapter(date::ExceptionGenerator& generator)
    : m_generator(&generator)
{
}

const date::OptionalSpanSet& ExceptionSpansAdapter::GetSpans(date::WeekDay /*day*/) const
{
    return m_generator->GetWorkTimeSpans();
}

void ExceptionSpansAdapter::AddSpan(date::WeekDay /*day*/, int begin, int end)
{
    m_generator->AddWorkTimeSpan(begin, end);
}

void ExceptionSpansAdapter::RemoveSpan(date::WeekDay /*day*/, int begin, int end)
{
    m_generator->RemoveWorkTimeSpan(begin, end);
}

void ExceptionSpansAdapter::RemoveWorkTime(date::WeekDay /*day*/)
{
    m_generator->RemoveWorkTime();
}

void ExceptionSpansAdapter::ClearWorkTimeSpans(date::WeekDay /*day*/)
{
    m_generator->ClearWorkTimeSpans();
}

void ExceptionSpansAdapter::SetFullDay(date::WeekDay /*day*/)
{
    m_generator->SetWholeDayWorkTime();
}

// Unset is asked separately from non-working: the first maps to having no work time, the second to
// being a holiday.
bool ExceptionSpansAdapter::IsUnset(date::WeekDay /*day*/) const
{
    return m_generator->HasNoWorkTime();
}

bool ExceptionSpansAdapter::IsNonWorking(date::WeekDay /*day*/) const
{
    return m_generator->IsHoliday();
}

bool ExceptionSpansAdapter::IsFullDay(date::WeekDay /*day*/) const
{
    return m_generator->IsWholeDayWorkTime();
}

} // namespace hl::gui
