/*
 * Splits a task's quantity into station pieces, credits existing hauls to them and works out when
 * each piece may be hauled. GetChunks cuts the pieces and always ends a non-empty result with
 * AddHauledAmounts; GetScheduledChunks builds on it and fills in the haul windows.
 * RemoveHauledChunks relies on those hauled amounts, so it belongs after either of them.
 * GetHaulClosureTasks is independent of the chunks and only walks the task tree.
 */
#include "haulcalc/DomainChunks.h"

#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>

namespace hl::haulcalc {

namespace {

using domain::MassUsage;
using domain::Task;

// Length shared by two stretches, clamped at 0 when they are apart: [0, 10] and [5, 20] share 5,
// while [0, 10] and [15, 20] would give -5 and so return 0.
double Overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// Adds the amount over [start, end) to the chunks, in proportion to how much
// of the stretch each chunk covers; a stretch of no length goes by its centre.
void Distribute(std::vector<Chunk>& chunks, double start, double center, double end, double amount)
{
    const double length = end - start;
    if (length <= 0) {
        for (Chunk& chunk : chunks) {
            // Both ends are inclusive, so a centre on the border of two chunks matches both;
            // returning at the first match keeps the amount from being counted twice.
            if (center >= chunk.startStation && center <= chunk.endStation) {
                chunk.hauledAmount += amount;
                return;
            }
        }
        return;
    }
    // Dividing by the covered length instead of the haul's full length places the whole amount
    // even if the chunks cover only part of the stretch. For 60 over [0, 30) with chunks [10, 20)
    // and [20, 40), the covered length is 10 + 10 = 20 and each chunk gets 30.
    double covered = 0;
    for (const Chunk& chunk : chunks) {
        covered += Overlap(start, end, chunk.startStation, chunk.endStation);
    }
    // A haul that touches no chunk is credited to none, which also avoids dividing by zero.
    if (covered <= 0) {
        return;
    }
    for (Chunk& chunk : chunks) {
        chunk.hauledAmount += amount * Overlap(start, end, chunk.startStation, chunk.endStation) / covered;
    }
}

void AddHauledAmounts(Task& task, std::vector<Chunk>& chunks)
{
    // A single chunk takes every haul in full without looking at stations, so hauls lying outside
    // its stretch count as well.
    if (chunks.size() == 1) {
        for (const domain::Haul* haul : task.GetOutgoingHauls()) {
            chunks.front().hauledAmount += haul->quantity();
        }
        for (const domain::Haul* haul : task.incomingHauls()) {
            chunks.front().hauledAmount += haul->destinationQuantity();
        }
        return;
    }
    // Outgoing hauls are measured at their source and incoming ones at their destination, so both
    // quantity and stations refer to this task's side of the haul.
    for (const domain::Haul* haul : task.GetOutgoingHauls()) {
        Distribute(chunks, haul->sourceStartStation(), haul->sourceCenterStation(), haul->sourceEndStation(),
            haul->quantity());
    }
    for (const domain::Haul* haul : task.incomingHauls()) {
        Distribute(chunks, haul->destinationStartStation(), haul->destinationCenterStation(),
            haul->destinationEndStation(), haul->destinationQuantity());
    }
}

// One piece [from, to) of the map: its amount, the stretch of its non-zero
// amounts and its centre of mass.
std::optional<Chunk> MakePiece(Task& task, const Task::Intervals& intervals, double from, double to)
{
    Chunk chunk;
    chunk.task = &task;
    double moment = 0;
    bool found = false;
    for (const auto& [interval, density] : intervals) {
        const double lower = std::max(from, interval.lower());
        const double upper = std::min(to, interval.upper());
        // Parts without density neither add amount nor widen the stretch at its ends, though a gap
        // between two filled parts stays inside it. The first and last hits give the ends only
        // because the intervals come in ascending order.
        if (upper <= lower || density == 0) {
            continue;
        }
        const double amount = (upper - lower) * density;
        if (!found) {
            chunk.startStation = lower;
            found = true;
        }
        chunk.endStation = upper;
        chunk.amount += amount;
        // Each part counts with its midpoint. With density 1 on [0, 10) and 3 on [10, 20), the
        // moment is 10 * 5 + 30 * 15 = 500 and the centre 500 / 40 = 12.5.
        moment += amount * (lower + upper) / 2;
    }
    if (!found) {
        return std::nullopt;
    }
    // The geometric middle stands in when the amount is not positive and cannot serve as a
    // divisor.
    chunk.centerStation = chunk.amount > 0 ? moment / chunk.amount : (chunk.startStation + chunk.endStation) / 2;
    return chunk;
}

domain::Calendar& GetTaskCalendar(const Task& task)
{
    return task.calendar() ? *task.calendar() : *task.GetProject().nullCalendar();
}

} // namespace

std::vector<Chunk> GetChunks(Task& task, int precision, bool skipEmpty)
{
    std::vector<Chunk> chunks;
    const Task::Intervals intervals = task.intervals();
    const bool isFacility = task.material()->massUsage() == MassUsage::Facility;
    const double total = task.GetQuantity().value_or(0.0);
    if (task.mustHaul()) {
        // A task without a quantity counts as a total of 0 here and yields nothing when empty
        // pieces are skipped.
        if (intervals.empty() || (skipEmpty && utils::AreEqual(total, 0.0))) {
            return chunks;
        }
        if (precision <= 0) {
            for (const auto& [interval, density] : intervals) {
                const double amount = (interval.upper() - interval.lower()) * density;
                if (skipEmpty && utils::AreEqual(amount, 0.0)) {
                    continue;
                }
                chunks.push_back({&task, interval.lower(), (interval.lower() + interval.upper()) / 2,
                    interval.upper(), amount});
            }
        } else {
            const double first = intervals.begin()->first.lower();
            const double last = intervals.rbegin()->first.upper();
            const double step = precision;
            // Cuts lie on multiples of the step and not on offsets from the task's start, so tasks
            // with the same precision share their borders. Stations 130 to 350 with a step of 100
            // start at 100 and give [130, 200), [200, 300) and [300, 350) after clipping. Using
            // floor keeps this right for negative stations too.
            for (double from = std::floor(first / step) * step; from < last; from += step) {
                auto piece = MakePiece(task, intervals, std::max(from, first), std::min(from + step, last));
                if (piece && !(skipEmpty && utils::AreEqual(piece->amount, 0.0))) {
                    chunks.push_back(*piece);
                }
            }
        }
    } else {
        // A facility passes even with a total of 0, because its one chunk is needed to represent
        // it.
        if (skipEmpty && utils::AreEqual(total, 0.0) && !isFacility) {
            return chunks;
        }
        const auto start = task.GetStartStation();
        const auto end = task.GetEndStation();
        // A chunk cannot be placed without both stations, so this applies to facilities as well.
        if (!start || !end) {
            return chunks;
        }
        chunks.push_back({&task, *start, task.GetCenterOfMass().value_or(0.0), *end, total});
    }
    AddHauledAmounts(task, chunks);
    return chunks;
}

std::vector<Chunk> GetScheduledChunks(Task& task, int precision, bool skipEmpty)
{
    const date::Date& start = task.startTime();
    const date::Date& finish = task.finishTime();
    if (!start.IsValid() || !finish.IsValid()) {
        return {};
    }
    const MassUsage usage = task.material()->massUsage();
    const bool isFacility = usage == MassUsage::Facility;
    const auto quantity = task.GetQuantity();
    if (skipEmpty && (!quantity || *quantity <= 0) && !isFacility) {
        return {};
    }
    std::vector<Chunk> chunks = GetChunks(task, precision, skipEmpty);
    const domain::Calendar& calendar = GetTaskCalendar(task);
    const bool isSource = usage == MassUsage::Cut || isFacility;
    const bool isDestination = usage == MassUsage::Fill || isFacility;
    const bool mustHaul = task.mustHaul();
    const date::Date workStart = calendar.GetNextBeginOfWorkIfHoliday(start);
    const date::Date workFinish = calendar.GetPreviousEndOfWorkIfHoliday(finish);
    // Only a must-haul cut or fill worked in linear order gets dates per chunk. Any other task, or
    // one whose working span is empty or invalid after trimming holidays, uses its full start and
    // finish for every chunk.
    const bool steady = mustHaul && !isFacility && task.order() != Task::Order::NON_LINEAR && workStart.IsValid()
                        && workFinish.IsValid() && workStart < workFinish;
    const date::TimeDuration work = steady ? calendar.GetWorkTimeBetween(workStart, workFinish) : date::TimeDuration();
    const double total = quantity.value_or(0.0);
    // The amount worked before a station, in the task's order of work.
    const auto workedBefore = [&](double station) {
        double amount = 0;
        for (const auto& [interval, density] : task.intervals()) {
            amount += Overlap(interval.lower(), interval.upper(), -1e300, station) * density;
        }
        // Work in HIGH order begins at the far end, so what is done before reaching a station is
        // the amount beyond it. With a total of 100 and 30 below the station, 70 is worked first.
        return task.order() == Task::Order::HIGH ? total - amount : amount;
    };
    const auto progressDate = [&](double fraction) {
        // Progress is a share of working time, not of calendar time: with 40 working hours, a
        // chunk covering 0.25 to 0.5 of the amount runs from 10 to 20 working hours after
        // workStart.
        const auto seconds = static_cast<std::int64_t>(std::llround(fraction * work.GetTotalSeconds()));
        return calendar.AddWorkTime(workStart, date::TimeDuration::FromSeconds(seconds), date::WorkTimeType::EndOfWork);
    };
    // The stockpile times widen the task's span, before its start and after its finish, counted in
    // the calendar's working time.
    const date::Date stockStart
        = calendar.AddWorkTime(start, -task.localStockPileBefore(), date::WorkTimeType::BeginOfWork);
    const date::Date stockFinish
        = calendar.AddWorkTime(finish, task.localStockPileAfter(), date::WorkTimeType::EndOfWork);
    for (Chunk& chunk : chunks) {
        date::Date progressBegin = start;
        date::Date progressEnd = finish;
        if (steady && total > 0) {
            double f0 = workedBefore(chunk.startStation) / total;
            double f1 = workedBefore(chunk.endStation) / total;
            // In HIGH order the chunk's end station is reached first, which makes f1 the smaller
            // fraction; swapping restores begin before end.
            if (f1 < f0) {
                std::swap(f0, f1);
            }
            progressBegin = progressDate(std::clamp(f0, 0.0, 1.0));
            progressEnd = progressDate(std::clamp(f1, 0.0, 1.0));
        }
        // A must-haul source cannot deliver before its chunk is worked, but may go on until the
        // stockpile time ends. A must-haul destination may receive from the stockpile time on, but
        // no later than its chunk is finished. A must-haul facility is both and keeps the plain
        // start and finish; tasks that need not be hauled get the full widened span.
        chunk.haulBegin = isSource && mustHaul ? progressBegin : stockStart;
        chunk.haulEnd = isDestination && mustHaul ? progressEnd : stockFinish;
        if (!chunk.haulBegin.IsValid()) {
            chunk.haulBegin = start;
        }
        if (!chunk.haulEnd.IsValid()) {
            chunk.haulEnd = finish;
        }
        // Every window has to have a positive length, so an empty or reversed one becomes one
        // second from its begin.
        if (!(chunk.haulBegin < chunk.haulEnd)) {
            chunk.haulEnd = chunk.haulBegin + date::TimeDuration::FromSeconds(1);
        }
    }
    return chunks;
}

std::vector<Chunk> RemoveHauledChunks(const std::vector<Chunk>& chunks)
{
    std::vector<Chunk> result;
    for (const Chunk& chunk : chunks) {
        // The test for 0 comes first because a chunk of 0 with nothing hauled would otherwise
        // satisfy 0 >= 0 and count as hauled in full.
        if (utils::AreEqual(chunk.amount, 0.0) || !utils::IsGreaterOrEqual(chunk.hauledAmount, chunk.amount)) {
            result.push_back(chunk);
        }
    }
    return result;
}

namespace {

void CollectClosures(Task& task, std::vector<Task*>& closures)
{
    // Returning before the children are visited shuts out the whole subtree, including any
    // PreferInternal tasks below.
    if (task.haulConstraint() == domain::TaskHaulConstraint::Prevent) {
        return;
    }
    // Children go first so that inner closures precede the ones around them in the list.
    for (Task* child : task.GetTasks(false)) {
        CollectClosures(*child, closures);
    }
    if (task.haulConstraint() == domain::TaskHaulConstraint::PreferInternal) {
        closures.push_back(&task);
    }
}

} // namespace

std::vector<Task*> GetHaulClosureTasks(Task& root)
{
    std::vector<Task*> closures;
    CollectClosures(root, closures);
    // Post-order puts a listed root last, so comparing with the last entry is enough to prevent a
    // duplicate. A Prevent root gives an empty list.
    if (root.haulConstraint() != domain::TaskHaulConstraint::Prevent
        && (closures.empty() || closures.back() != &root)) {
        closures.push_back(&root);
    }
    return closures;
}

} // namespace hl::haulcalc
