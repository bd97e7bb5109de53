/*
 * Keeps computed work periods in two tables, one for the present generation and one for the
 * previous. A look-up tries the present table, then the previous one, and asks the calendar as a
 * last resort; BeginGeneration shifts the tables by one. Results are shared pointers, so periods
 * that a caller holds outlive their removal from the cache.
 */
#include "gui/graphics/WorkPeriodCache.h"

#include "date/Generator.h"
#include "utils/Exception.h"
#include "utils/HashMix.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>
#include <utility>

namespace hl::gui {

namespace {

// Dates before 2000 give negative ticks that wrap to large unsigned values, which still serve for
// hashing.
std::uint64_t TicksOf(const date::Date& date) noexcept
{
    static const boost::posix_time::ptime epoch(boost::gregorian::date(2000, 1, 1));
    return static_cast<std::uint64_t>((date.GetTime() - epoch).ticks());
}

} // namespace

std::size_t WorkPeriodCache::KeyHash::operator()(const Key& key) const noexcept
{
    const auto& [begin, end, interval, firstDayOfWeek] = key;
    std::uint64_t hash = utils::MixHash(TicksOf(begin), TicksOf(end));
    // The weekday takes the low eight bits and the interval those above: an interval of 2 and a
    // weekday of 1 combine to 513.
    hash = utils::MixHash(hash, static_cast<std::uint64_t>(interval) << 8 | static_cast<std::uint64_t>(firstDayOfWeek));
    return static_cast<std::size_t>(hash);
}

WorkPeriodCache::WorkPeriodCache(std::shared_ptr<date::Calendar> calendar)
    : m_calendar(std::move(calendar))
{
    HL_ASSERT(m_calendar);
}

std::shared_ptr<const WorkPeriodCache::Periods> WorkPeriodCache::GetWorkPeriods(
    const date::Date& begin, const date::Date& end, date::Interval interval, date::WeekDay firstDayOfWeek)
{
    const Key key(begin, end, interval, firstDayOfWeek);
    if (const auto found = m_current.find(key); found != m_current.end()) {
        return found->second;
    }
    if (const auto found = m_previous.find(key); found != m_previous.end()) {
        // Extracting the node moves the entry without copying its key; the pointer is copied out
        // before the node is given away.
        auto node = m_previous.extract(found);
        std::shared_ptr<const Periods> periods = node.mapped();
        m_current.insert(std::move(node));
        return periods;
    }
    auto periods =
        std::make_shared<const Periods>(date::GetWorkPeriods(*m_calendar, begin, end, interval, firstDayOfWeek));
    m_current.emplace(key, periods);
    return periods;
}

void WorkPeriodCache::BeginGeneration()
{
    m_previous = std::move(m_current);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    m_current.clear();
}

bool WorkPeriodCache::HasSameWorkTime(const date::Calendar& calendar) const
{
    const date::Calendar::Generators& mine = m_calendar->GetGenerators();
    const date::Calendar::Generators& theirs = calendar.GetGenerators();
    if (mine.size() != theirs.size()) {
        return false;
    }
    // Generators are compared place by place, so equal ones in another order count as different.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!(*mine[i] == *theirs[i])) {
            return false;
        }
    }
    return true;
}

} // namespace hl::gui
