#pragma once

#include "date/Calendar.h"
#include "date/Date.h"
#include "date/Interval.h"
#include "date/WeekDay.h"

#include <cstddef>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace hl::gui {

// A copy of a calendar together with the work periods asked of it, so that
// a chart rebuilt over the same calendar finds the periods of unchanged
// tasks instead of asking the calendar again. Periods not asked for during
// one generation are dropped when the next one begins.
class WorkPeriodCache {
public:
    using Periods = std::vector<date::Period>;

    explicit WorkPeriodCache(std::shared_ptr<date::Calendar> calendar);

    const std::shared_ptr<date::Calendar>& GetCalendar() const { return m_calendar; }
    // date::GetWorkPeriods over the copy.
    std::shared_ptr<const Periods> GetWorkPeriods(
        const date::Date& begin, const date::Date& end, date::Interval interval, date::WeekDay firstDayOfWeek);
    void BeginGeneration();
    // Whether the copy works at the same times as the calendar: it has equal generators.
    bool HasSameWorkTime(const date::Calendar& calendar) const;

private:
    using Key = std::tuple<date::Date, date::Date, date::Interval, date::WeekDay>;
    // A build of ten thousand lines asks for as many periods: a tree of
    // them took a tenth of the lines' geometry in its look-ups.
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    using Table = std::unordered_map<Key, std::shared_ptr<const Periods>, KeyHash>;

    std::shared_ptr<date::Calendar> m_calendar;
    Table m_current;
    Table m_previous;
};

} // namespace hl::gui
