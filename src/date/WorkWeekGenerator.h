#pragma once

#include "date/Generator.h"
#include "date/WeekDay.h"

#include <array>
#include <memory>

namespace hl::date {

// A weekly pattern: for each day of the week, the spans of the day that are
// work. Days without a span set leave earlier generators' work alone.
class WorkWeekGenerator : public Generator {
public:
    using WeekSpans = std::array<OptionalSpanSet, 7>;

    WorkWeekGenerator() = default;

    // Work around the clock on all seven days.
    static std::unique_ptr<WorkWeekGenerator> Make24HourWorkWeek();

    std::unique_ptr<Generator> Clone() const override;
    void Generate(SecondSet& set, std::int64_t from, std::int64_t to) const override;
    bool IsEqual(const Generator& other) const override;

    void AddWorkTimeSpan(WeekDay day, int secondsBegin, int secondsEnd);
    void RemoveWorkTimeSpan(WeekDay day, int secondsBegin, int secondsEnd);
    void RemoveWorkTime(WeekDay day);
    void ClearWorkTimeSpans(WeekDay day);
    void SetWholeDayWorkTime(WeekDay day);

    const OptionalSpanSet& GetWorkTimeSpans(WeekDay day) const;
    const WeekSpans& GetWorkTimeSpans() const { return m_days; }

    bool HasNoWorkTime(WeekDay day) const;
    bool IsHoliday(WeekDay day) const;
    bool IsWholeDayWorkTime(WeekDay day) const;

private:
    OptionalSpanSet& Day(WeekDay day);
    const OptionalSpanSet& Day(WeekDay day) const;

    WeekSpans m_days;
};

} // namespace hl::date
