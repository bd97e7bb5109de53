/*
 * Converts between absolute seconds and work seconds, the running total of working time, and
 * answers questions about dates on that basis. The generators fill one set of work spans, which is
 * flattened into a sorted table of pairs, two for each span, and binary searches in that table
 * serve the conversions. The table is built on the first query and kept until the generators
 * change; then it is dropped before the changed signal goes out. The free functions at the end
 * walk the calendar to list holidays and the work periods between them.
 */
#include "date/Calendar.h"

#include "date/Exception.h"
#include "date/WorkIterator.h"
#include "date/WorkWeekGenerator.h"

#include <algorithm>
#include <limits>

namespace hl::date {

namespace {

constexpr std::int64_t SMALL_TIME = 0;
constexpr std::int64_t BIG_TIME = 1000000000000LL;
// One above the minimum, so that the length of the first sentinel span, 0 - LOWEST, still fits in
// 64 bits.
constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min() + 1;
constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();

using SecondPair = Calendar::SecondPair;

// Spans must be appended in order and apart from each other.
void AppendSpan(std::vector<SecondPair>& v, std::int64_t start, std::int64_t finish)
{
    if (start == finish) {
        return;
    }
    HL_ASSERT(start < finish);
    HL_ASSERT(v.empty() || v.back().absolute < start);
    // Work stands still between spans, so a new span starts with the total of the last one. Work
    // at 100-200 and 300-350 gives (100, 0), (200, 100), (300, 100), (350, 150). The very first
    // span starts with work equal to its absolute second, which brings the total to 0 at
    // SMALL_TIME.
    const std::int64_t w = v.empty() ? start : v.back().work;
    v.push_back({start, w});
    v.push_back({finish, w + (finish - start)});
}

// The date of an absolute second, or not-a-date-time outside the horizon
// (where the cache's sentinel spans send results that have no work to reach).
Date ToDateOrNotADateTime(std::int64_t absoluteSecond)
{
    if (absoluteSecond < Date::Min().GetAbsoluteSeconds() || absoluteSecond > Date::Max().GetAbsoluteSeconds()) {
        return Date();
    }
    return Date::FromAbsoluteSeconds(absoluteSecond);
}

// The index of the last pair whose key is at most the value; the size when
// there is none.
std::size_t FindLastAtOrBefore(const std::vector<SecondPair>& seconds, std::int64_t value,
                               std::int64_t SecondPair::*key)
{
    // upper_bound passes over equal keys, so when two pairs share a work total, the later one is
    // found: the start of the next span, not the end of the previous one.
    const auto it = std::upper_bound(seconds.begin(), seconds.end(), value,
                                     [key](std::int64_t v, const SecondPair& pair) { return v < pair.*key; });
    return it == seconds.begin() ? seconds.size() : static_cast<std::size_t>(it - seconds.begin()) - 1;
}

Calendar::Generators CloneAll(const Calendar::Generators& generators)
{
    Calendar::Generators clones;
    clones.reserve(generators.size());
    for (const auto& generator : generators) {
        clones.push_back(generator->Clone());
    }
    return clones;
}

// Generators are matched by address, so a pointer into one calendar finds nothing in its copy,
// which holds clones.
Calendar::Generators::iterator FindGenerator(Calendar::Generators& generators, const Generator* generator)
{
    return std::find_if(generators.begin(), generators.end(),
                        [generator](const auto& g) { return g.get() == generator; });
}

void Append(std::vector<Period>& spans, const Date& dateBegin, const Date& dateEnd)
{
    if (dateBegin == dateEnd) {
        return;
    }
    if (spans.empty()) {
        spans.emplace_back(dateBegin, dateEnd);
    } else if (dateBegin == spans.back().second) {
        spans.back().second = dateEnd;
    } else {
        HL_ASSERT(dateBegin > spans.back().second);
        HL_ASSERT(dateEnd > dateBegin);
        spans.emplace_back(dateBegin, dateEnd);
    }
}

} // namespace

Calendar::Calendar()
{
    SetGenerator(WorkWeekGenerator::Make24HourWorkWeek());
}

// The copy starts without handlers on its signal and shares the table. Sharing works because the
// table is constant and a change only resets the calendar's own pointer.
Calendar::Calendar(const Calendar& other)
    : changed()
    , m_seconds(other.m_seconds)
    , m_generators(CloneAll(other.m_generators))
{
}

Calendar::~Calendar() = default;

void Calendar::GenerateSecondsVector() const
{
    if (m_seconds && !m_seconds->empty()) {
        return;
    }
    const std::int64_t minAS = Date::Min().GetAbsoluteSeconds();
    const std::int64_t maxAS = Date::Max().GetAbsoluteSeconds();
    // Strict on both sides, so that a gap without work always separates the sentinel spans from
    // real work. The searches rely on work and gaps taking turns.
    HL_ASSERT(minAS > SMALL_TIME && maxAS < BIG_TIME);

    SecondSet work;
    // The generators run in list order on the same set, so each one works on what those before it
    // left there.
    for (const auto& generator : m_generators) {
        generator->Generate(work, minAS, maxAS);
    }

    // Built aside and swapped in, so a generator that throws leaves the cache
    // empty and the next query tries again.
    std::vector<SecondPair> seconds;
    // Two pairs for each span, plus four for the two sentinel spans.
    seconds.reserve(2 * work.iterative_size() + 4);
    AppendSpan(seconds, LOWEST, SMALL_TIME);
    // A span wholly outside the horizon is clamped to zero length, and AppendSpan drops it.
    for (const auto& span : work) {
        AppendSpan(seconds, std::clamp(boost::icl::first(span), minAS, maxAS),
                   std::clamp(boost::icl::last_next(span), minAS, maxAS));
    }
    AppendSpan(seconds, BIG_TIME, HIGHEST);
    m_seconds = std::make_shared<const std::vector<SecondPair>>(std::move(seconds));
}

std::size_t Calendar::FindAbsoluteIndex(std::int64_t absoluteSecond) const
{
    GenerateSecondsVector();
    const std::size_t index = FindLastAtOrBefore(Seconds(), absoluteSecond, &SecondPair::absolute);
    HL_ASSERT(index + 1 < Seconds().size());
    return index;
}

std::int64_t Calendar::AS2WS(std::int64_t absoluteSecond) const
{
    const std::size_t index = FindAbsoluteIndex(absoluteSecond);
    // Equal totals on both sides mean a gap, where the total does not move. With the spans 100-200
    // and 300-350, second 120 gives 20 and second 250 gives 100.
    if (Seconds()[index].work == Seconds()[index + 1].work) {
        return Seconds()[index].work;
    }
    return Seconds()[index].work + absoluteSecond - Seconds()[index].absolute;
}

// A total reached at the end of a span belongs to two moments: with work at 100-200 and 300-350,
// work second 100 is both 200 and 300. EndOfWork picks 200, otherwise the result is 300.
std::int64_t Calendar::WS2AS(std::int64_t workSecond, WorkTimeType type) const
{
    GenerateSecondsVector();
    std::size_t index = FindLastAtOrBefore(Seconds(), workSecond, &SecondPair::work);
    HL_ASSERT(index + 1 < Seconds().size());
    HL_ASSERT(index == 0 || Seconds()[index].work == Seconds()[index - 1].work);
    if (type == WorkTimeType::EndOfWork && workSecond == Seconds()[index].work) {
        HL_ASSERT(index >= 1);
        // The search stopped at the start of a span; one pair back is the end of the span before
        // it, with the same total.
        --index;
        HL_ASSERT(index >= 1);
        HL_ASSERT(Seconds()[index].work != Seconds()[index - 1].work);
    }
    return workSecond - Seconds()[index].work + Seconds()[index].absolute;
}

Date Calendar::AddWorkTime(const Date& start, const TimeDuration& duration, WorkTimeType type) const
{
    // A zero duration returns the start unchanged, even inside a holiday, and does not move it to
    // working time.
    if (!start.IsValid() || !duration.IsValid() || duration.GetTotalSeconds() == 0) {
        return start;
    }
    try {
        // Going past the last work lands in the sentinel span: with 150 work seconds in all, a
        // total of 160 becomes BIG_TIME + 10, which is outside the horizon and yields
        // not-a-date-time.
        const std::int64_t workSecond = AS2WS(start.GetAbsoluteSeconds()) + duration.GetTotalSeconds();
        return ToDateOrNotADateTime(WS2AS(workSecond, type));
    } catch (const Exception&) {
        return Date();
    }
}

TimeDuration Calendar::GetWorkTimeBetween(const Date& begin, const Date& end) const
{
    if (!begin.IsValid() || !end.IsValid()) {
        return TimeDuration();
    }
    try {
        // The result is negative when end lies before begin and working time lies between them.
        return TimeDuration::FromSeconds(AS2WS(end.GetAbsoluteSeconds()) - AS2WS(begin.GetAbsoluteSeconds()));
    } catch (const Exception&) {
        return TimeDuration();
    }
}

bool Calendar::IsWorkDay(const Date& date) const
{
    // Not a day at all; its special tick count would otherwise read as work.
    if (!date.IsValid()) {
        return false;
    }
    const Date day = date.GetDayStart();
    // The last day of the horizon ends at Date::Max.
    const std::int64_t nextSecond = day.GetAbsoluteSeconds() + SECONDS_PER_DAY;
    const Date next = nextSecond <= Date::Max().GetAbsoluteSeconds() ? Date::FromAbsoluteSeconds(nextSecond)
                                                                     : Date::Max();
    // A single second of work makes the day a work day.
    return GetWorkTimeBetween(day, next).GetTotalSeconds() > 0;
}

Date Calendar::GetNextBeginOfWorkIfHoliday(const Date& date) const
{
    if (!date.IsValid()) {
        return date;
    }
    const std::size_t index = FindAbsoluteIndex(date.GetAbsoluteSeconds());
    // The end of a span already counts as holiday and its start as work: with work at 100-200 and
    // 300-350, 200 moves to 300 while 300 stays. After the last work the next start is BIG_TIME,
    // so the result is not-a-date-time.
    if (Seconds()[index].work >= Seconds()[index + 1].work) {
        HL_ASSERT(index + 2 < Seconds().size());
        HL_ASSERT(Seconds()[index + 1].work < Seconds()[index + 2].work);
        return ToDateOrNotADateTime(Seconds()[index + 1].absolute);
    }
    return date;
}

Date Calendar::GetPreviousEndOfWorkIfHoliday(const Date& date) const
{
    if (!date.IsValid()) {
        return date;
    }
    GenerateSecondsVector();
    const std::int64_t absoluteSecond = date.GetAbsoluteSeconds();
    // lower_bound finds the last pair strictly before the date, the mirror of the method above:
    // here 200 stays, as the end of work, and 300 goes back to 200. Before the first work the
    // result is not-a-date-time.
    const auto it = std::lower_bound(Seconds().begin(), Seconds().end(), absoluteSecond,
                                     [](const SecondPair& pair, std::int64_t value) { return pair.absolute < value; });
    HL_ASSERT(it != Seconds().begin() && it != Seconds().end());
    const std::size_t index = static_cast<std::size_t>(it - Seconds().begin()) - 1;
    if (Seconds()[index].work >= Seconds()[index + 1].work) {
        HL_ASSERT(index >= 1);
        HL_ASSERT(Seconds()[index - 1].work < Seconds()[index].work);
        return ToDateOrNotADateTime(Seconds()[index].absolute);
    }
    return date;
}

void Calendar::Changed()
{
    // Emptied first, so that handlers querying the calendar see the new work
    // time; copies keep the one they share.
    m_seconds.reset();
    changed();
}

void Calendar::InsertGenerator(std::unique_ptr<Generator> generator, int index)
{
    HL_ASSERT(generator);
    // An index that is negative or past the end appends.
    if (index < 0 || static_cast<std::size_t>(index) >= m_generators.size()) {
        m_generators.push_back(std::move(generator));
    } else {
        m_generators.insert(m_generators.begin() + index, std::move(generator));
    }
    Changed();
}

void Calendar::RemoveGenerator(const Generator* generator)
{
    const auto it = FindGenerator(m_generators, generator);
    if (it == m_generators.end()) {
        return;
    }
    m_generators.erase(it);
    Changed();
}

void Calendar::MoveGenerator(const Generator* generator, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_generators.size()) {
        return;
    }
    const auto it = FindGenerator(m_generators, generator);
    if (it == m_generators.end() || it == m_generators.begin() + index) {
        return;
    }
    // The two generators trade places and the others stay: moving A in A, B, C to index 2 gives C,
    // B, A. An index out of range changes nothing, unlike in InsertGenerator.
    std::swap(*it, m_generators[static_cast<std::size_t>(index)]);
    Changed();
}

void Calendar::SetGenerator(std::unique_ptr<Generator> generator)
{
    HL_ASSERT(generator);
    // Setting an equal generator keeps the old one and the table, and sends no signal.
    if (m_generators.size() == 1 && m_generators.front()->IsEqual(*generator)) {
        return;
    }
    m_generators.clear();
    m_generators.push_back(std::move(generator));
    Changed();
}

void Calendar::ClearGenerators()
{
    if (m_generators.empty()) {
        return;
    }
    m_generators.clear();
    Changed();
}

void Calendar::CopyGenerators(const Calendar& other)
{
    // Cloned before the own ones go, so copying from itself keeps the list.
    m_generators = CloneAll(other.m_generators);
    Changed();
}

std::vector<Period> GetHolidays(const Calendar& calendar, const Date& begin, const Date& end, Interval interval,
                                WeekDay firstDayOfWeek)
{
    std::vector<Period> result;
    WorkIterator i(begin, calendar);
    // Brings the iterator to the start of a holiday: from work forward to its end, from the middle
    // of a holiday back to its beginning. On an edge outside work it is already there.
    if (i.IsAtWork()) {
        ++i;
    } else if (!i.IsOnTheEdge() && !i.IsMin()) {
        --i;
    }
    // At Date::Max there is nothing left to step to, even for an end within its last second.
    while (*i < end && !i.IsMax()) {
        HL_ASSERT(!i.IsAtWork());
        HL_ASSERT(i.IsOnTheEdge() || i.IsMin());
        Date h0 = *i;
        ++i;
        Date h1 = *i;
        // Only whole intervals count.
        h0 = RoundUp(h0, interval, firstDayOfWeek, true);
        h1 = RoundDown(h1, interval, firstDayOfWeek);
        // Limited to the window only after rounding, so a whole interval that begin or end cuts
        // through is still returned in part.
        for (Date* h : {&h0, &h1}) {
            if (*h > end) {
                *h = end;
            }
            if (*h < begin) {
                *h = begin;
            }
        }
        // A holiday too short for a whole interval ends up empty or reversed and is dropped: a
        // lunch break rounded to days starts at the next midnight and ends at the previous one.
        if (h0 < h1) {
            result.emplace_back(h0, h1);
        }
        if (i.IsMax()) {
            break;
        }
        // The step above went to the end of the holiday; this one crosses the work after it to the
        // next holiday.
        ++i;
    }
    return result;
}

std::vector<Period> GetWorkPeriods(const Calendar& calendar, const Date& begin, const Date& end, Interval interval,
                                   WeekDay firstDayOfWeek)
{
    const std::vector<Period> holidays = GetHolidays(calendar, begin, end, interval, firstDayOfWeek);
    // Breaks shorter than the interval are not in the list and so count as work; without any
    // holiday the window comes back whole, even if it is empty.
    if (holidays.empty()) {
        return {{begin, end}};
    }
    std::vector<Period> result;
    // Takes what lies between the holidays. When the window begins or ends inside a holiday, that
    // outer piece has no length and Append skips it.
    Append(result, begin, holidays.front().first);
    for (std::size_t k = 1; k < holidays.size(); ++k) {
        Append(result, holidays[k - 1].second, holidays[k].first);
    }
    Append(result, holidays.back().second, end);
    return result;
}

} // namespace hl::date
