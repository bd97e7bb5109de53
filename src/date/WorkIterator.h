#pragma once

#include "date/Date.h"

#include <cstddef>
#include <cstdint>

namespace hl::date {

class Calendar;

// Steps through a calendar from one boundary between work and non-work to
// the next, within the horizon. Reads the calendar's cache directly, so the
// calendar must not be edited while the iterator is in use.
class WorkIterator {
public:
    // Builds the calendar's cache; the date must be valid.
    WorkIterator(const Date& date, const Calendar& calendar);

    Date operator*() const;

    // The first second of a span is work, its end is not.
    bool IsAtWork() const;
    bool IsOnTheEdge() const { return m_extraSeconds == 0; }
    bool IsMin() const;
    bool IsMax() const;

    // To the next boundary, at most to Date::Max; raises DATE_OUT_OF_RANGE at Date::Max.
    WorkIterator& operator++();
    // To the boundary at or before the position (the one before when on a
    // boundary), at least to Date::Min; raises DATE_OUT_OF_RANGE at Date::Min.
    WorkIterator& operator--();

private:
    std::int64_t GetPosition() const;

    std::size_t m_index = 0;
    std::int64_t m_extraSeconds = 0;
    const Calendar& m_calendar;
};

} // namespace hl::date
