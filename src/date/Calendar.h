#pragma once

#include "date/Date.h"
#include "date/Generator.h"
#include "date/Interval.h"
#include "date/TimeDuration.h"
#include "date/WeekDay.h"
#include "signals/Signal.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace hl::date {

// The lengths in hours of a day, week, month and year of the 24-hour calendar.
inline constexpr double HOURS_PER_DAY = 24;
inline constexpr double HOURS_PER_WEEK = 168;
inline constexpr double HOURS_PER_MONTH = 720;
inline constexpr double HOURS_PER_YEAR = 8760;

// What a work second on the boundary between two work spans maps to:
// starts are computed with BeginOfWork, finishes with EndOfWork.
enum class WorkTimeType : int {
    BeginOfWork = 0, // the start of the next span
    EndOfWork = 1,   // the end of the previous span
};

// Working time over the horizon, made by an ordered list of generators. The
// work intervals are cached once per edit as boundaries that map absolute
// seconds (since 1970-01-01) to work seconds, which advance only during work;
// every query is one or two binary searches in that cache. Whole seconds.
class Calendar {
public:
    struct SecondPair {
        std::int64_t absolute;
        std::int64_t work;
    };
    using Generators = std::vector<std::unique_ptr<Generator>>;

    // Work around the clock on all seven days.
    Calendar();
    // Clones the generators and shares the cache, which neither changes: an
    // edit of either makes that one a new cache. The copy's signal starts
    // unconnected.
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar&) = delete;
    virtual ~Calendar();

    // Emitted after each edit of the generator list, once the cache is emptied.
    hl::signals::Signal<void()> changed;

    std::int64_t AS2WS(std::int64_t absoluteSecond) const;
    std::int64_t WS2AS(std::int64_t workSecond, WorkTimeType type) const;

    // The date reached after the duration of work from start; negative
    // durations go back. Not-a-date-time when the result leaves the horizon.
    Date AddWorkTime(const Date& start, const TimeDuration& duration, WorkTimeType type) const;
    // Negative when end precedes begin; not-a-date-time for invalid dates.
    TimeDuration GetWorkTimeBetween(const Date& begin, const Date& end) const;
    // Whether the calendar day of the date holds any work; false for not-a-date-time.
    bool IsWorkDay(const Date& date) const;
    // The date itself when it is work time (the first second of a span counts,
    // its end does not), else the next begin of work.
    Date GetNextBeginOfWorkIfHoliday(const Date& date) const;
    // The date itself when it is work time (the end of a span counts, its
    // first second does not), else the previous end of work.
    Date GetPreviousEndOfWorkIfHoliday(const Date& date) const;

    const Generators& GetGenerators() const { return m_generators; }

    // Builds the cache when it is empty.
    void GenerateSecondsVector() const;

    // Before the index; an index out of range appends.
    void InsertGenerator(std::unique_ptr<Generator> generator, int index);
    void RemoveGenerator(const Generator* generator);
    // Swaps the generator with the one at the index.
    void MoveGenerator(const Generator* generator, int index);
    // Replaces the list by this one generator, unless it equals the only one.
    void SetGenerator(std::unique_ptr<Generator> generator);
    void ClearGenerators();
    void CopyGenerators(const Calendar& other);

private:
    friend class WorkIterator;

    std::size_t FindAbsoluteIndex(std::int64_t absoluteSecond) const;
    void Changed();
    // The cache, once generated.
    const std::vector<SecondPair>& Seconds() const { return *m_seconds; }

    // Shared by copies: it spans the whole horizon, close to a megabyte for
    // a work week.
    mutable std::shared_ptr<const std::vector<SecondPair>> m_seconds;
    Generators m_generators;
};

using Period = std::pair<Date, Date>;

// The non-working periods between begin and end, reduced to whole intervals
// and clipped to [begin, end].
std::vector<Period> GetHolidays(const Calendar& calendar, const Date& begin, const Date& end, Interval interval,
                                WeekDay firstDayOfWeek);
// The parts of [begin, end] outside those holidays.
std::vector<Period> GetWorkPeriods(const Calendar& calendar, const Date& begin, const Date& end, Interval interval,
                                   WeekDay firstDayOfWeek);

} // namespace hl::date
