#pragma once

#include "date/Generator.h"
#include "date/WeekDay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace hl::date {

// A recurring exception to the work week: a holiday or a day with special
// working time, repeated daily, weekly, monthly or yearly within [begin, end).
class ExceptionGenerator : public Generator {
public:
    enum class RepeatType : std::int32_t {
        Daily = 0,
        Weekly = 1,
        MonthlyDay = 2,
        MonthlyWeekDay = 3,
        YearlyDay = 4,
        YearlyWeekDay = 5,
    };
    using WeekDays = std::array<bool, 7>;

    // Every day of the horizon a holiday.
    ExceptionGenerator();

    std::unique_ptr<Generator> Clone() const override;
    void Generate(SecondSet& set, std::int64_t from, std::int64_t to) const override;
    bool IsEqual(const Generator& other) const override;

    void AddWorkTimeSpan(int secondsBegin, int secondsEnd);
    void RemoveWorkTimeSpan(int secondsBegin, int secondsEnd);
    void RemoveWorkTime();
    void ClearWorkTimeSpans();
    void SetWholeDayWorkTime();
    const OptionalSpanSet& GetWorkTimeSpans() const { return m_spans; }
    bool HasNoWorkTime() const;
    bool IsHoliday() const;
    bool IsWholeDayWorkTime() const;

    // Each rule setter checks all its arguments before it changes anything
    // and changes only the fields it names. Steps must be positive, days 1 to
    // 31, ordinals 1 (first) to 5 (last), months 1 to 12.
    void SetDaily(int step);
    // Weeks run Sunday to Saturday; the week holding begin is the first.
    void SetWeekly(int step, const WeekDays& weekDays);
    void SetMonthly(int step, int day);
    void SetMonthly(int step, int ordinal, WeekDay weekDay);
    void SetYearly(Month month, int day);
    void SetYearly(Month month, int ordinal, WeekDay weekDay);

    RepeatType GetRepeatType() const { return m_repeatType; }
    int GetStep() const { return m_step; }
    const WeekDays& GetWeekDays() const { return m_weekDays; }
    Month GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetOrdinal() const { return m_ordinal; }
    WeekDay GetWeekDay() const { return m_weekDay; }

    // The number of occurrences from begin up to before end.
    int GetRepeatCount() const;
    // Moves the end to the day after the count-th occurrence (Date::Max when
    // there are fewer); -1 changes nothing.
    void SetRepeatCount(int count);

private:
    // Adds the occurrences to the set (when given) and returns their number
    // and the day after the last one. count -1 runs up to the end date.
    std::pair<int, Date> GenerateOccurrences(SecondSet* set, std::int64_t from, std::int64_t to, int count) const;

    OptionalSpanSet m_spans;
    RepeatType m_repeatType = RepeatType::Daily;
    std::int32_t m_step = 1;
    WeekDays m_weekDays{};
    Month m_month = Month::January;
    std::int32_t m_day = 1;
    std::int32_t m_ordinal = 1;
    WeekDay m_weekDay = MON;
};

} // namespace hl::date
