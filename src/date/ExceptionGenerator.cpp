/*
 * Expands a repeat rule (daily, weekly, monthly or yearly) into occurrences and applies the work
 * spans to their days in a set of seconds. GenerateOccurrences holds the loops for the different
 * uses: Generate passes a set to write to, GetRepeatCount passes none and takes the number, and
 * SetRepeatCount takes the date after the last occurrence as the new end. The setters choose the
 * rule and check its values, on which those loops depend to terminate.
 */
#include "date/ExceptionGenerator.h"

#include "utils/Exception.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <typeinfo>

namespace hl::date {

namespace gr = boost::gregorian;

namespace {

constexpr std::int64_t SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;

// Tests the upper bound only; the setters already keep the day at 1 or above.
bool HasDay(int year, int month, int day)
{
    return day <= gr::gregorian_calendar::end_of_month_day(static_cast<unsigned short>(year),
                                                           static_cast<unsigned short>(month));
}

// The n-th given week day of the month; 5 is the last one when the month has
// only four. Works on plain calendar days, which may pass the horizon's end.
gr::date GetNthWeekDay(const gr::date& monthStart, int n, WeekDay weekDay)
{
    // Days from the first of the month to the first such week day; adding 7 keeps the remainder
    // from going negative. February 2024 starts on Thursday (4), so Monday (1) gives offset 4, the
    // 5th. With n = 5 the date is March 4, and stepping back a week gives February 26.
    const int offset = (weekDay - monthStart.day_of_week().as_number() + 7) % 7;
    gr::date d = monthStart + gr::days(offset + 7 * (n - 1));
    if (d.month() != monthStart.month()) {
        d -= gr::days(7);
    }
    // Cannot happen for n from 1 to 5: the largest offset is 34 days, and one week less stays
    // within even a 28-day month.
    if (d.month() != monthStart.month()) {
        HL_THROW_MESSAGE("d.GetMonth() == d_.GetMonth()");
    }
    return d;
}

} // namespace

ExceptionGenerator::ExceptionGenerator()
{
    spans::Clear(m_spans);
}

std::unique_ptr<Generator> ExceptionGenerator::Clone() const
{
    return std::make_unique<ExceptionGenerator>(*this);
}

void ExceptionGenerator::Generate(SecondSet& set, std::int64_t from, std::int64_t to) const
{
    // The count of -1 lets the rule run until its end date instead of a number of occurrences.
    GenerateOccurrences(&set, from, to, -1);
}

bool ExceptionGenerator::IsEqual(const Generator& other) const
{
    // The exact type must match before the static_cast below; an object of a derived class is
    // unequal as well.
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    const auto& e = static_cast<const ExceptionGenerator&>(other);
    return IsBaseEqual(other) && m_spans == e.m_spans && m_repeatType == e.m_repeatType && m_step == e.m_step &&
           m_weekDays == e.m_weekDays && m_month == e.m_month && m_day == e.m_day && m_ordinal == e.m_ordinal &&
           m_weekDay == e.m_weekDay;
}

void ExceptionGenerator::AddWorkTimeSpan(int secondsBegin, int secondsEnd)
{
    spans::Add(m_spans, secondsBegin, secondsEnd);
}

void ExceptionGenerator::RemoveWorkTimeSpan(int secondsBegin, int secondsEnd)
{
    spans::Remove(m_spans, secondsBegin, secondsEnd);
}

void ExceptionGenerator::RemoveWorkTime()
{
    // Without a value the rule still has occurrences and they are counted, but Generate writes
    // nothing for them.
    m_spans.reset();
}

void ExceptionGenerator::ClearWorkTimeSpans()
{
    spans::Clear(m_spans);
}

void ExceptionGenerator::SetWholeDayWorkTime()
{
    spans::SetWholeDay(m_spans);
}

bool ExceptionGenerator::HasNoWorkTime() const
{
    return !m_spans;
}

bool ExceptionGenerator::IsHoliday() const
{
    return spans::IsHoliday(m_spans);
}

bool ExceptionGenerator::IsWholeDayWorkTime() const
{
    return spans::IsWholeDay(m_spans);
}

// The rules below run their loops by these values: a step below 1 would never
// advance, and a week day or ordinal out of range would never be found.

void ExceptionGenerator::SetDaily(int step)
{
    HL_ASSERT(step > 0);
    m_repeatType = RepeatType::Daily;
    m_step = step;
}

void ExceptionGenerator::SetWeekly(int step, const WeekDays& weekDays)
{
    HL_ASSERT(step > 0);
    m_repeatType = RepeatType::Weekly;
    m_step = step;
    m_weekDays = weekDays;
}

void ExceptionGenerator::SetMonthly(int step, int day)
{
    HL_ASSERT(step > 0);
    // Days 29 to 31 are allowed although some months lack them; such months are skipped, not
    // clipped, so day 31 with step 1 gives January, March, May and so on.
    HL_ASSERT(day >= 1 && day <= 31);
    m_repeatType = RepeatType::MonthlyDay;
    m_step = step;
    m_day = day;
}

void ExceptionGenerator::SetMonthly(int step, int ordinal, WeekDay weekDay)
{
    HL_ASSERT(step > 0);
    HL_ASSERT(ordinal > 0);
    HL_ASSERT(ordinal <= 5);
    HL_ASSERT(weekDay < WEEKDAY_MAX);
    m_repeatType = RepeatType::MonthlyWeekDay;
    m_step = step;
    m_ordinal = ordinal;
    m_weekDay = weekDay;
}

void ExceptionGenerator::SetYearly(Month month, int day)
{
    // The day is not checked against the month: February 29 occurs in leap years only, and
    // February 30 never. The step is left alone, as yearly rules do not use it.
    HL_ASSERT(day >= 1 && day <= 31);
    HL_ASSERT(month >= Month::January && month <= Month::December);
    m_repeatType = RepeatType::YearlyDay;
    m_month = month;
    m_day = day;
}

void ExceptionGenerator::SetYearly(Month month, int ordinal, WeekDay weekDay)
{
    HL_ASSERT(ordinal > 0);
    HL_ASSERT(ordinal <= 5);
    HL_ASSERT(weekDay < WEEKDAY_MAX);
    HL_ASSERT(month >= Month::January && month <= Month::December);
    m_repeatType = RepeatType::YearlyWeekDay;
    m_month = month;
    m_ordinal = ordinal;
    m_weekDay = weekDay;
}

int ExceptionGenerator::GetRepeatCount() const
{
    // With no set nothing is written, and the range passed here does not limit the count.
    return GenerateOccurrences(nullptr, GetBegin().GetAbsoluteSeconds(), Date::Max().GetAbsoluteSeconds(), -1).first;
}

// The count is turned into an end date and not kept, so begin and the rule must be set first;
// changing them later does not recompute the end.
void ExceptionGenerator::SetRepeatCount(int count)
{
    if (count == -1) {
        return;
    }
    StoreEnd(
        GenerateOccurrences(nullptr, GetBegin().GetAbsoluteSeconds(), Date::Max().GetAbsoluteSeconds(), count).second);
}

std::pair<int, Date> ExceptionGenerator::GenerateOccurrences(SecondSet* set, std::int64_t from, std::int64_t to,
                                                             int count) const
{
    const Date begin = GetBegin();
    const Date end = GetEnd();
    const std::int64_t maxAS = Date::Max().GetAbsoluteSeconds();
    // Monthly and yearly occurrences are days; those of the horizon's last
    // year belong to it like any other.
    const int lastYear = Date::Max().GetYear();

    int n = 0;
    Date after = Date::Max();

    // With a count the stored end is ignored, which lets SetRepeatCount replace an earlier one.
    const auto goOn = [&](const Date& occurrence) { return count == -1 ? occurrence < end : n < count; };

    const auto add = [&](std::int64_t aS) {
        // The range filters only the writing. Occurrences outside it are still counted below, so
        // the numbering does not depend on the window asked for.
        if (set != nullptr && m_spans && aS >= from && aS < to) {
            const std::int64_t dayAS = spans::FloorToDay(aS);
            HL_ASSERT(aS >= dayAS);
            HL_ASSERT(aS < dayAS + SECONDS_PER_DAY);
            // An occurrence later in the day replaces only the rest of it.
            spans::ApplyToDay(*set, dayAS, aS, *m_spans);
        }
        ++n;
        // One day after the occurrence, capped because FromAbsoluteSeconds throws beyond the
        // horizon. As an exclusive end it keeps this occurrence and drops the next: three daily
        // ones from January 1 10:00 give January 4 10:00.
        after = aS + SECONDS_PER_DAY <= maxAS ? Date::FromAbsoluteSeconds(aS + SECONDS_PER_DAY) : Date::Max();
    };

    // Monthly and yearly rules: the occurrence's date, or stop.
    const auto addDay = [&](const gr::date& day) {
        const Date date(day);
        if (!(date < Date::Max()) || !goOn(date)) {
            return false;
        }
        // Skipped without ending the rule: with begin on January 15 and day 10, January is passed
        // over and February 10 comes first. The date is at midnight, so begin's own day counts
        // only if begin is at midnight too.
        if (!(date < begin)) {
            add(date.GetAbsoluteSeconds());
        }
        return true;
    };

    // The month's occurrence: the n-th week day, or the day of the month when
    // the month has it. False once the rule has ended.
    const auto addInMonth = [&](int year, int month, bool byWeekDay) {
        const auto y = static_cast<unsigned short>(year);
        const auto m = static_cast<unsigned short>(month);
        if (byWeekDay) {
            return addDay(GetNthWeekDay(gr::date(y, m, 1), m_ordinal, m_weekDay));
        }
        // A month without the day returns true, so the loop goes on and nothing is counted.
        return !HasDay(year, month, m_day) || addDay(gr::date(y, m, static_cast<unsigned short>(m_day)));
    };

    // Guards the loops below; the setters refuse such steps already.
    HL_ASSERT(m_step > 0);
    // Widened to 64 bits so that the products with seconds per day or week stay in range for any
    // int step.
    const std::int64_t step = m_step;

    switch (m_repeatType) {
    case RepeatType::Daily:
        // Starts from begin itself, so daily and weekly occurrences keep begin's time of day,
        // unlike the monthly and yearly ones.
        for (std::int64_t aS = begin.GetAbsoluteSeconds(); aS < maxAS; aS += step * SECONDS_PER_DAY) {
            if (!goOn(Date::FromAbsoluteSeconds(aS))) {
                break;
            }
            add(aS);
        }
        break;
    case RepeatType::Weekly:
        for (std::int64_t aS = begin.GetAbsoluteSeconds(); aS < maxAS; aS += SECONDS_PER_DAY) {
            if (!goOn(Date::FromAbsoluteSeconds(aS))) {
                break;
            }
            const WeekDay weekDay = spans::GetWeekDay(aS);
            if (m_weekDays[weekDay]) {
                add(aS);
            }
            // Weeks run from Sunday to Saturday, and the step counts from begin's week. With step
            // 2, Saturday January 6 2024 jumps 7 days to the 13th, and the loop's own day leads to
            // Sunday the 14th.
            if (weekDay == SAT) {
                aS += (step - 1) * SECONDS_PER_WEEK;
            }
        }
        break;
    case RepeatType::MonthlyDay:
    case RepeatType::MonthlyWeekDay: {
        int year = begin.GetYear();
        int month = begin.GetMonth();
        while (year <= lastYear) {
            if (!addInMonth(year, month, m_repeatType == RepeatType::MonthlyWeekDay)) {
                break;
            }
            // Counts months from zero so that division yields the year carry: November with step 3
            // gives 10 + 3 = 13, which is one year on and month 2.
            const std::int64_t m = month - 1 + step;
            year += static_cast<int>(m / 12);
            month = static_cast<int>(m % 12) + 1;
        }
        break;
    }
    case RepeatType::YearlyDay:
    case RepeatType::YearlyWeekDay: {
        const int month = static_cast<int>(m_month);
        for (int year = begin.GetYear(); year <= lastYear; ++year) {
            if (!addInMonth(year, month, m_repeatType == RepeatType::YearlyWeekDay)) {
                break;
            }
        }
        break;
    }
    }
    return {n, after};
}

} // namespace hl::date
