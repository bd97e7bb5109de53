/*
 * Holds a position as an index into the calendar's entries plus the seconds past that entry. The
 * constructor searches for the entry once; after that, steps only move the index and reset the
 * offset. The work totals of two neighbouring entries tell whether the stretch between them is
 * work. At the ends of the horizon the offset also serves to place the position exactly on
 * Date::Min or Date::Max.
 */
#include "date/WorkIterator.h"

#include "date/Calendar.h"
#include "date/Exception.h"

namespace hl::date {

WorkIterator::WorkIterator(const Date& date, const Calendar& calendar)
    : m_calendar(calendar)
{
    HL_ASSERT(date.IsValid());
    m_index = m_calendar.FindAbsoluteIndex(date.GetAbsoluteSeconds());
    m_extraSeconds = date.GetAbsoluteSeconds() - m_calendar.Seconds()[m_index].absolute;
    HL_ASSERT(m_extraSeconds >= 0);
    HL_ASSERT(m_calendar.Seconds()[m_index + 1].absolute > m_calendar.Seconds()[m_index].absolute + m_extraSeconds);
}

std::int64_t WorkIterator::GetPosition() const
{
    return m_calendar.Seconds()[m_index].absolute + m_extraSeconds;
}

Date WorkIterator::operator*() const
{
    return Date::FromAbsoluteSeconds(GetPosition());
}

bool WorkIterator::IsAtWork() const
{
    const std::int64_t ws0 = m_calendar.Seconds()[m_index].work;
    const std::int64_t ws1 = m_calendar.Seconds()[m_index + 1].work;
    HL_ASSERT(ws1 == ws0 || m_extraSeconds <= ws1 - ws0);
    // A stretch is work when the total grows across it: totals of 0 and 28800 make offsets 0 to
    // 28799 work, and equal totals mean none.
    return ws0 < ws1 && m_extraSeconds < ws1 - ws0;
}

bool WorkIterator::IsMin() const
{
    return GetPosition() == Date::Min().GetAbsoluteSeconds();
}

bool WorkIterator::IsMax() const
{
    return GetPosition() == Date::Max().GetAbsoluteSeconds();
}

WorkIterator& WorkIterator::operator++()
{
    if (IsMax()) {
        HL_THROW(Exception(ExceptionCode::DATE_OUT_OF_RANGE));
    }
    HL_ASSERT(m_index + 1 < m_calendar.Seconds().size());
    ++m_index;
    m_extraSeconds = 0;
    const std::int64_t maxAS = Date::Max().GetAbsoluteSeconds();
    // An entry may lie beyond the horizon; Date::Max is then held as an offset from the entry
    // before it.
    if (m_calendar.Seconds()[m_index].absolute > maxAS) {
        HL_ASSERT(m_index > 0);
        --m_index;
        m_extraSeconds = maxAS - m_calendar.Seconds()[m_index].absolute;
        HL_ASSERT(IsMax());
    }
    return *this;
}

WorkIterator& WorkIterator::operator--()
{
    if (IsMin()) {
        HL_THROW(Exception(ExceptionCode::DATE_OUT_OF_RANGE));
    }
    if (m_extraSeconds != 0) {
        // Inside a stretch, its own start is the previous boundary, so the index stays.
        m_extraSeconds = 0;
    } else {
        HL_ASSERT(m_index > 0);
        --m_index;
    }
    const std::int64_t minAS = Date::Min().GetAbsoluteSeconds();
    if (m_calendar.Seconds()[m_index].absolute < minAS) {
        m_extraSeconds = minAS - m_calendar.Seconds()[m_index].absolute;
        HL_ASSERT(IsMin());
    }
    return *this;
}

} // namespace hl::date
