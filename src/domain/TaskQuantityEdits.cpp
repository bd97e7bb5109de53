// Edits of a task's quantity map as the planner makes them: one interval
// replaced by another, the whole map moved or stretched to new end stations,
// and the total amount set.

#include "domain/Exception.h"
#include "domain/Task.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

namespace hl::domain {

void Task::Replace(double oldStart, double oldEnd, double newStart, double newEnd, double amount, bool allowOverlap)
{
    // Written so that an amount that is not a number fails as well.
    if (!(amount >= 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    const Interval oldInterval = MakeInterval(oldStart, oldEnd);
    const Interval newInterval = MakeInterval(newStart, newEnd);
    // The result is built aside and checked before the task changes, so a
    // refused edit leaves the map as it was even outside a transaction.
    Intervals map = GetStoredIntervals();
    map.erase(oldInterval);
    if (!allowOverlap && boost::icl::intersects(map, newInterval)) {
        HL_THROW(Exception(ExceptionCode::QUANTITIES_INTERSECT));
    }
    map.erase(newInterval);
    map.add(MakeMapValue(newStart, newEnd, amount));
    NotifyChange();
    m_intervals.SetValueDirect(map);
    UpdateAutoDuration();
    RequestTimingUpdateForMaterial();
}

Task::Intervals Transform(const Task::Intervals& map, double newStart, double newEnd)
{
    HL_ASSERT(!utils::AreEqual(newStart, newEnd));
    HL_ASSERT(!map.empty());
    const double oldStart = map.begin()->first.lower();
    const double oldEnd = map.rbegin()->first.upper();
    const double factor = (newEnd - newStart) / (oldEnd - oldStart);
    Task::Intervals result;
    for (const auto& value : map) {
        const auto& [interval, density] = value;
        result.add(Task::MakeMapValue((interval.lower() - oldStart) * factor + newStart,
            (interval.upper() - oldStart) * factor + newStart, Task::GetMapValueAmount(value)));
    }
    return result;
}

void Task::SetStartStation(std::optional<double> station)
{
    if (!station) {
        m_intervals.SetValueImpl(Intervals());
        return;
    }
    if (GetStoredIntervals().empty()) {
        Add(*station, *station + 10.0, 0.0, true);
        return;
    }
    const double start = *GetStartStation();
    const double end = *GetEndStation();
    // At or beyond the end the task keeps its length and moves; before it,
    // the task stretches or shrinks to the station.
    const double newEnd = utils::IsGreaterOrEqual(*station, end) ? *station + (end - start) : end;
    m_intervals.SetValueImpl(Transform(GetStoredIntervals(), *station, newEnd));
}

void Task::SetEndStation(std::optional<double> station)
{
    if (!station) {
        m_intervals.SetValueImpl(Intervals());
        return;
    }
    if (GetStoredIntervals().empty()) {
        Add(*station - 10.0, *station, 0.0, true);
        return;
    }
    const double start = *GetStartStation();
    const double end = *GetEndStation();
    const double newStart = utils::IsLessOrEqual(*station, start) ? *station - (end - start) : start;
    m_intervals.SetValueImpl(Transform(GetStoredIntervals(), newStart, *station));
}

void Task::SetQuantity(std::optional<double> quantity)
{
    if (!quantity) {
        m_intervals.SetValueImpl(Intervals());
        return;
    }
    if (!(*quantity >= 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    if (IsSumTask()) {
        return;
    }
    NotifyChange();
    const double old = GetQuantity().value_or(0.0);
    Intervals map;
    if (utils::AreEqual(old, 0.0)) {
        if (GetStoredIntervals().empty()) {
            const auto [start, end] = GetDefaultStationRange(*location());
            Add(start, end, 0.0, true);
        }
        // Nothing to scale: the amount is spread evenly over the stations the
        // intervals cover; gaps between them take nothing.
        double length = 0.0;
        for (const auto& [interval, density] : GetStoredIntervals()) {
            length += interval.upper() - interval.lower();
        }
        HL_ASSERT(length > 0);
        for (const auto& [interval, density] : GetStoredIntervals()) {
            map.add({interval, *quantity / length});
        }
    } else {
        const double factor = *quantity / old;
        for (const auto& [interval, density] : GetStoredIntervals()) {
            map.add({interval, density * factor});
        }
    }
    m_intervals.SetValueDirect(map);
    UpdateAutoDuration();
    RequestTimingUpdateForMaterial();
}

} // namespace hl::domain
