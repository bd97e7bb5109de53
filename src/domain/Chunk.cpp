/*
 * Cuts a task's amounts into chunks by map entry or by grid cell, fills in how much of each its
 * hauls already take, and can lay the chunks along the work calendar. GetChunks builds the pieces
 * and passes them to CalculateHauledChunks. GetTimedChunks takes that result, lets ScheduleChunks
 * give out the work times and then derives the haul windows. A chunk holds a bare pointer to its
 * task, so the task has to outlive it.
 */
#include "domain/Chunk.h"

#include "domain/Calendar.h"
#include "domain/Haul.h"
#include "domain/Material.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>

namespace hl::domain {

namespace {

bool IsZero(double value)
{
    return utils::AreEqual(value, 0.0);
}

MassUsage GetMassUsage(const Task& task)
{
    const Material* material = task.material();
    return material != nullptr ? material->massUsage() : MassUsage::None;
}

double TotalAmount(const Task::Intervals& intervals)
{
    return GetTotalAndCenter(intervals).first;
}

// Whole work seconds of the calendar from start to finish.
std::int64_t WorkSeconds(const Calendar& calendar, const date::Date& start, const date::Date& finish)
{
    const date::TimeDuration work = calendar.GetWorkTimeBetween(start, finish);
    return work.IsValid() ? work.GetTotalSeconds() : 0;
}

// Places hauled amount that the chunks' own ranges could not take. HIGH fills from the last chunk
// back, any other order from the first on, and what exceeds all free room is dropped. With rooms
// of 3 and 5 and a rest of 4, LOW gives 3 and 1, HIGH gives 0 and 4.
void SpreadRest(Chunks& chunks, double rest, Task::Order order)
{
    const auto fill = [&rest](Chunk& chunk) {
        const double room = chunk.amount - chunk.hauledAmount;
        if (IsZero(room)) {
            return false;
        }
        if (rest > room) {
            chunk.hauledAmount = chunk.amount;
            rest -= room;
        } else {
            chunk.hauledAmount += rest;
            rest = 0.0;
        }
        return IsZero(rest);
    };
    if (order == Task::Order::HIGH) {
        for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
            if (fill(*it)) {
                return;
            }
        }
    } else {
        for (Chunk& chunk : chunks) {
            if (fill(chunk)) {
                return;
            }
        }
    }
}

} // namespace

std::optional<Chunk> GetChunk(
    const Task::Intervals& intervals, double station1, double station2, const Task* task, bool skipZero)
{
    if (!(station1 < station2)) {
        HL_THROW_MESSAGE("station2 > station1");
    }
    // Half open, so a station on a cell border belongs to the right-hand cell alone and
    // neighbouring chunks do not count an amount twice.
    const Task::Intervals clipped = intervals & Task::Interval::right_open(station1, station2);
    if (clipped.empty()) {
        return std::nullopt;
    }
    const auto [total, center] = GetTotalAndCenter(clipped);
    const bool zero = IsZero(total);
    if (skipZero && zero) {
        return std::nullopt;
    }
    Chunk chunk;
    chunk.amount = total;
    chunk.center = center;
    chunk.rangeBegin = station1;
    chunk.rangeEnd = station2;
    chunk.task = task;
    // begin and end shrink to the stations that carry amount, while the range keeps the full cut.
    // With a zero total both simply take the range.
    chunk.begin = zero ? station1 : GetBeginOfNonZero(clipped);
    chunk.end = zero ? station2 : GetEndOfNonZero(clipped);
    chunk.start = chunk.finish = chunk.windowStart = chunk.windowFinish = date::Date::Min();
    return chunk;
}

Chunks MakeEntryChunks(const Task::Intervals& intervals, const Task* task, bool skipZero)
{
    Chunks chunks;
    chunks.reserve(intervals.iterative_size());
    for (const auto& value : intervals) {
        const double amount = Task::GetMapValueAmount(value);
        if (skipZero && IsZero(amount)) {
            continue;
        }
        Chunk& chunk = chunks.emplace_back();
        chunk.begin = chunk.rangeBegin = value.first.lower();
        chunk.end = chunk.rangeEnd = value.first.upper();
        chunk.center = (chunk.begin + chunk.end) * 0.5;
        chunk.amount = amount;
        chunk.task = task;
        chunk.start = chunk.finish = chunk.windowStart = chunk.windowFinish = date::Date::Min();
    }
    return chunks;
}

Chunks GetChunks(const Task& task, int step, bool skipZero)
{
    Chunks chunks;
    if (task.mustHaul()) {
        const Task::Intervals intervals = task.intervals();
        if (skipZero && IsZero(TotalAmount(intervals))) {
            return chunks;
        }
        if (step == 0) {
            chunks = MakeEntryChunks(intervals, &task, skipZero);
        } else if (!intervals.empty()) {
            double f = intervals.begin()->first.lower();
            const double g = intervals.rbegin()->first.upper();
            const double grid = std::abs(static_cast<double>(step));
            while (true) {
                // The next grid line strictly after f, even when f lies on one. Entries from 130
                // to 350 with step 100 give the cells 130 to 200, 200 to 300 and 300 to 350. The
                // sign of the step does not matter.
                const double o = (std::floor(f / grid) + 1.0) * grid;
                if (auto chunk = GetChunk(intervals, f, std::min(g, o), &task, skipZero)) {
                    chunks.push_back(*chunk);
                }
                // Leaving here when the last station falls on a grid line keeps GetChunk from
                // being called with an empty range, which throws.
                if (g <= o) {
                    break;
                }
                f = o;
            }
        }
    } else {
        if (task.intervals().empty()) {
            return chunks;
        }
        const double quantity = task.GetQuantity().value_or(0.0);
        // A facility keeps its chunk at quantity zero; GetTimedChunks makes the same exception.
        if (skipZero && IsZero(quantity) && GetMassUsage(task) != MassUsage::Facility) {
            return chunks;
        }
        Chunk& chunk = chunks.emplace_back();
        chunk.begin = chunk.rangeBegin = task.GetStartStation().value_or(0.0);
        chunk.end = chunk.rangeEnd = task.GetEndStation().value_or(0.0);
        chunk.center = task.GetCenterOfMass().value_or(0.0);
        chunk.amount = quantity;
        chunk.task = &task;
    }
    CalculateHauledChunks(task, chunks);
    return chunks;
}

// Gives each chunk the hauled amount inside its range, capped at its own amount, and lets
// SpreadRest place the remainder. Chunks of 10 and 10 with 14 and 2 hauled inside first get 10 and
// 2; the rest of 16 - 12 = 4 then goes to the second, which ends at 6.
void CalculateHauledChunks(const Task& task, Chunks& chunks)
{
    if (!task.mustHaul()) {
        // A task without amounts has no chunk to carry what its hauls take.
        if (chunks.empty()) {
            return;
        }
        if (chunks.size() != 1) {
            HL_THROW_MESSAGE("chunks.size() == 1");
        }
        chunks.front().hauledAmount = task.GetHauledQuantity().value_or(0.0);
        return;
    }
    if (chunks.empty() || task.intervals().empty()) {
        return;
    }
    const Task::Intervals hauled = task.GetHauledIntervals();
    double rest = TotalAmount(hauled);
    for (Chunk& chunk : chunks) {
        const double inside = TotalAmount(hauled & Task::Interval::right_open(chunk.rangeBegin, chunk.rangeEnd));
        chunk.hauledAmount = std::min(inside, chunk.amount);
        rest -= chunk.hauledAmount;
    }
    if (!IsZero(rest)) {
        SpreadRest(chunks, rest, task.order());
    }
}

Chunks GetUnhauledChunks(const Chunks& chunks)
{
    Chunks result;
    for (const Chunk& chunk : chunks) {
        // A chunk without amount compares as 0 >= 0, which looks fully hauled, so it needs the
        // second test to stay in the result.
        if (!utils::IsGreaterOrEqual(chunk.hauledAmount, chunk.amount) || IsZero(chunk.amount)) {
            result.push_back(chunk);
        }
    }
    return result;
}

double MakeProductionRate(const Task& task, const date::Date& start, const date::Date& finish, const Calendar& calendar)
{
    const std::int64_t secs = WorkSeconds(calendar, start, finish);
    if (secs < 1) {
        HL_THROW_MESSAGE("secs > 0");
    }
    return task.GetQuantity().value_or(0.0) / static_cast<double>(secs);
}

// Lays the chunks end to end over the work time, each for a time in proportion to its amount. At
// 100 units in 1000 work seconds, chunks of 30 and 70 run from second 0 to 300 and from 300 to
// 1000.
void Task::ScheduleChunks(std::vector<Chunk>& chunks, const date::Date& start, const date::Date& finish) const
{
    const Calendar& own = *calendar();
    double rate = MakeProductionRate(*this, start, finish, own);
    // Without a quantity the chunks share the time evenly: 4 chunks in 1000 seconds take 250 each.
    // The seconds cannot be zero here, as MakeProductionRate would have thrown.
    const bool byCount = IsZero(rate);
    if (byCount) {
        rate = static_cast<double>(chunks.size()) / static_cast<double>(WorkSeconds(own, start, finish));
    }
    // The reversal is in place, so the caller gets the chunks back in working order and not by
    // station.
    if (order() != Order::LOW) {
        std::reverse(chunks.begin(), chunks.end());
    }
    std::int64_t w = 0;
    double s = 0.0;
    for (Chunk& chunk : chunks) {
        chunk.start = own.AddWorkTime(start, date::TimeDuration::FromSeconds(w), date::WorkTimeType::BeginOfWork);
        s += (byCount ? 1.0 : chunk.amount) / rate;
        // Rounding the running sum and not each duration keeps the rounding from adding up over
        // many chunks.
        w = static_cast<std::int64_t>(std::floor(s));
        chunk.finish = own.AddWorkTime(start, date::TimeDuration::FromSeconds(w), date::WorkTimeType::EndOfWork);
    }
}

Chunks GetTimedChunks(const Task& task, int step, bool skipZero)
{
    if (!task.startTime().IsValid() || !task.finishTime().IsValid()) {
        return {};
    }
    const MassUsage usage = GetMassUsage(task);
    const std::optional<double> quantity = task.GetQuantity();
    if (skipZero && (!quantity || utils::IsLessOrEqual(*quantity, 0.0)) && usage != MassUsage::Facility) {
        return {};
    }
    const Calendar& calendar = *task.calendar();
    const date::Date s = calendar.GetNextBeginOfWorkIfHoliday(task.startTime());
    date::Date f = calendar.GetPreviousEndOfWorkIfHoliday(task.finishTime());
    // For a task lying wholly in time off, the start moves forward and the finish back, past each
    // other; both then fall on the start.
    if (f < s) {
        f = s;
    }
    Chunks chunks = GetChunks(task, step, skipZero);
    const bool mustHaul = task.mustHaul();
    // The test s < f keeps an empty span away from MakeProductionRate, which throws on it.
    if (usage != MassUsage::Facility && mustHaul && task.order() != Task::Order::NON_LINEAR && s < f) {
        task.ScheduleChunks(chunks, s, f);
    } else {
        for (Chunk& chunk : chunks) {
            chunk.start = s;
            chunk.finish = f;
        }
    }
    const date::Date localStart = calendar.AddWorkTime(
        task.startTime(), date::TimeDuration::FromSeconds(-task.localStockPileBefore().GetTotalSeconds()),
        date::WorkTimeType::BeginOfWork);
    const date::Date localFinish
        = calendar.AddWorkTime(task.finishTime(), task.localStockPileAfter(), date::WorkTimeType::EndOfWork);
    const bool source = usage == MassUsage::Cut || usage == MassUsage::Facility;
    const bool destination = usage == MassUsage::Fill || usage == MassUsage::Facility;
    for (Chunk& chunk : chunks) {
        // Material from a cut cannot leave before its chunk is worked but may wait until
        // localFinish; a fill can take material from localStart on, but no later than its chunk is
        // finished. A facility is bound at both ends, a task that need not haul at neither.
        chunk.windowStart = source && mustHaul ? chunk.start : localStart;
        chunk.windowFinish = destination && mustHaul ? chunk.finish : localFinish;
        if (!(chunk.windowStart < chunk.windowFinish)) {
            chunk.windowFinish = chunk.windowStart + date::TimeDuration::FromSeconds(1);
        }
        chunk.timed = true;
    }
    return chunks;
}

Chunks GetActualChunks(const Task& task)
{
    Chunks chunks;
    for (const auto& [startStation, endStation, amount, start, finish] : task.actuals()) {
        if (IsZero(amount)) {
            continue;
        }
        Chunk& chunk = chunks.emplace_back();
        chunk.begin = chunk.rangeBegin = startStation;
        chunk.end = chunk.rangeEnd = endStation;
        chunk.center = (startStation + endStation) * 0.5;
        chunk.amount = amount;
        if (start.IsValid() && finish.IsValid()) {
            chunk.start = start;
            chunk.finish = finish;
            chunk.timed = true;
            chunk.task = &task;
        }
    }
    return chunks;
}

Chunks GetDisplayChunks(const Task& task, bool actual)
{
    if (actual) {
        return GetActualChunks(task);
    }
    if (task.HasValidTiming()) {
        return GetTimedChunks(task, 0, false);
    }
    return GetChunks(task, 0, false);
}

namespace {

// Children come before their parent in the result. A prevented child cuts off its whole subtree,
// while a child with another constraint is left out itself but still searched below.
void CollectPreferInternal(const Task& task, std::vector<Task*>& result)
{
    for (Task* child : task.GetTasks()) {
        const TaskHaulConstraint constraint = child->haulConstraint();
        if (constraint == TaskHaulConstraint::Prevent) {
            continue;
        }
        CollectPreferInternal(*child, result);
        if (constraint == TaskHaulConstraint::PreferInternal) {
            result.push_back(child);
        }
    }
}

} // namespace

std::vector<Task*> GetHaulGroupTasks(Task& task)
{
    std::vector<Task*> result;
    if (task.haulConstraint() == TaskHaulConstraint::Prevent) {
        return result;
    }
    // The descendants collected never include the task itself.
    CollectPreferInternal(task, result);
    result.push_back(&task);
    return result;
}

// A cut counts what its outgoing hauls take at the source stations, any other usage what incoming
// hauls bring to the destination stations. Adding to the map sums hauls that overlap.
Task::Intervals Task::GetHauledIntervals() const
{
    Intervals hauled;
    const MassUsage usage = GetMassUsage(*this);
    if (usage == MassUsage::None) {
        return hauled;
    }
    if (usage == MassUsage::Cut) {
        for (const Haul* haul : GetOutgoingHauls()) {
            hauled += MakeMapValue(haul->sourceStartStation(), haul->sourceEndStation(), haul->quantity());
        }
    } else {
        for (const Haul* haul : incomingHauls()) {
            hauled += MakeMapValue(
                haul->destinationStartStation(), haul->destinationEndStation(), haul->destinationQuantity());
        }
    }
    Intervals positive;
    for (const auto& value : hauled) {
        if (value.second > 0 && !IsZero(value.second)) {
            positive.add(value);
        }
    }
    return positive;
}

} // namespace hl::domain
