/*
 * Applies a weekly pattern of seven optional day settings to the range of the generator. Generate
 * walks the days one by one, looks up the setting by day of the week and lets ApplyToDay replace
 * that day's work. The editing and query methods reach their day through the checked Day accessors
 * and leave the span rules to the functions in spans.
 */
#include "date/WorkWeekGenerator.h"

#include "utils/Exception.h"

#include <algorithm>
#include <typeinfo>

namespace hl::date {

std::unique_ptr<WorkWeekGenerator> WorkWeekGenerator::Make24HourWorkWeek()
{
    auto week = std::make_unique<WorkWeekGenerator>();
    for (int day = SUN; day < WEEKDAY_MAX; ++day) {
        // Each day ends where the next begins, so in the generated set they join into one unbroken
        // interval.
        week->AddWorkTimeSpan(static_cast<WeekDay>(day), 0, static_cast<int>(SECONDS_PER_DAY));
    }
    return week;
}

std::unique_ptr<Generator> WorkWeekGenerator::Clone() const
{
    return std::make_unique<WorkWeekGenerator>(*this);
}

void WorkWeekGenerator::Generate(SecondSet& set, std::int64_t from, std::int64_t to) const
{
    const std::int64_t lo = std::max(from, GetBegin().GetAbsoluteSeconds());
    const std::int64_t hi = std::min(GetEnd().GetAbsoluteSeconds(), to);
    if (lo >= hi) {
        return;
    }
    // The first day is covered whole even when begin lies within it.
    for (std::int64_t d = spans::FloorToDay(lo); d < hi; d += SECONDS_PER_DAY) {
        const OptionalSpanSet& day = m_days[spans::GetWeekDay(d)];
        // An unset day leaves the work of earlier generators in place, whereas an empty one erases
        // it.
        if (day) {
            // ApplyToDay runs to the end of the day, so the last day is also covered whole when hi
            // falls inside it.
            spans::ApplyToDay(set, d, d, *day);
        }
    }
}

bool WorkWeekGenerator::IsEqual(const Generator& other) const
{
    // The exact type match is what makes the cast below valid.
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    return IsBaseEqual(other) && m_days == static_cast<const WorkWeekGenerator&>(other).m_days;
}

OptionalSpanSet& WorkWeekGenerator::Day(WeekDay day)
{
    // WEEKDAY_MAX is a value of the enum but one past the last index.
    HL_ASSERT(day < WEEKDAY_MAX);
    return m_days[day];
}

const OptionalSpanSet& WorkWeekGenerator::Day(WeekDay day) const
{
    HL_ASSERT(day < WEEKDAY_MAX);
    return m_days[day];
}

void WorkWeekGenerator::AddWorkTimeSpan(WeekDay day, int secondsBegin, int secondsEnd)
{
    spans::Add(Day(day), secondsBegin, secondsEnd);
}

void WorkWeekGenerator::RemoveWorkTimeSpan(WeekDay day, int secondsBegin, int secondsEnd)
{
    spans::Remove(Day(day), secondsBegin, secondsEnd);
}

void WorkWeekGenerator::RemoveWorkTime(WeekDay day)
{
    // This unsets the day, so Generate skips it; ClearWorkTimeSpans instead makes it a holiday
    // that overrides earlier work.
    Day(day).reset();
}

void WorkWeekGenerator::ClearWorkTimeSpans(WeekDay day)
{
    spans::Clear(Day(day));
}

void WorkWeekGenerator::SetWholeDayWorkTime(WeekDay day)
{
    spans::SetWholeDay(Day(day));
}

const OptionalSpanSet& WorkWeekGenerator::GetWorkTimeSpans(WeekDay day) const
{
    return Day(day);
}

bool WorkWeekGenerator::HasNoWorkTime(WeekDay day) const
{
    return !Day(day);
}

bool WorkWeekGenerator::IsHoliday(WeekDay day) const
{
    return spans::IsHoliday(Day(day));
}

bool WorkWeekGenerator::IsWholeDayWorkTime(WeekDay day) const
{
    return spans::IsWholeDay(Day(day));
}

} // namespace hl::date
