/*
 * Stores the name and date range common to the generators. Each date setter accepts the new date
 * and moves the opposite one if the range would be empty or reversed, so a later call can change
 * what an earlier one set.
 */
#include "date/Generator.h"

#include "date/Exception.h"

namespace hl::date {

Generator::Generator()
    : m_begin(Date::Min())
    , m_end(Date::Max())
{
}

void Generator::SetName(const std::string& name)
{
    m_name = name;
}

std::string Generator::GetName() const
{
    return m_name;
}

void Generator::SetBegin(const Date& begin)
{
    if (!begin.IsValid()) {
        HL_THROW(Exception(ExceptionCode::INVALID_DATE));
    }
    m_begin = begin;
    if (!(m_begin < m_end)) {
        // With an end of 10 May, setting begin to 12 May moves the end to 13 May.
        Date end(m_begin);
        end.AddDays(1);
        m_end = end;
    }
}

void Generator::SetEnd(const Date& end)
{
    if (!end.IsValid()) {
        HL_THROW(Exception(ExceptionCode::INVALID_DATE));
    }
    m_end = end;
    if (!(m_begin < m_end)) {
        Date begin(m_end);
        begin.SubtractDays(1);
        m_begin = begin;
    }
}

Date Generator::GetBegin() const
{
    return m_begin;
}

Date Generator::GetEnd() const
{
    return m_end;
}

bool Generator::IsBaseEqual(const Generator& other) const
{
    return m_name == other.m_name && m_begin == other.m_begin && m_end == other.m_end;
}

} // namespace hl::date
