// Splitting a task: at a station, at every multiple of a station length, into
// pieces of an amount, or by a fraction of every interval's amount. The task
// keeps its object for the first piece; a clone takes the rest.

#include "domain/TaskSplit.h"

#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hl::domain {

namespace {

// The actual records over stations from the station on go to the part; a
// record that spans the station is divided by length, both halves with its
// dates and its direction of work.
void DivideActuals(Task& task, Task& part, double station)
{
    Task::Actuals kept;
    Task::Actuals moved;
    for (const Task::Actual& actual : task.actuals()) {
        const auto& [from, to, amount, start, finish] = actual;
        const double low = std::min(from, to);
        const double high = std::max(from, to);
        if (!(high > station) || utils::AreEqual(high, station)) {
            kept.push_back(actual);
        } else if (!(low < station) || utils::AreEqual(low, station)) {
            moved.push_back(actual);
        } else {
            const double share = (station - low) / (high - low);
            if (from <= to) {
                kept.emplace_back(from, station, amount * share, start, finish);
                moved.emplace_back(station, to, amount * (1.0 - share), start, finish);
            } else {
                moved.emplace_back(from, station, amount * (1.0 - share), start, finish);
                kept.emplace_back(station, to, amount * share, start, finish);
            }
        }
    }
    if (moved.empty()) {
        return;
    }
    task.SetActuals(kept);
    part.SetActuals(moved);
}

bool IsAnyOf(DependencyType type, DependencyType first, DependencyType second)
{
    return type == first || type == second;
}

// The first multiple of the length above the station. The quotient is
// rounded towards the neighbouring multiple when it lies within tolerance of
// it (3 x 0.7 is 2.0999999999999996, and that divided by 0.7 falls just
// short of 3), so that a piece that starts on a multiple is cut at the next
// one and not at its own start.
double GetNextMultiple(double station, double length)
{
    double count = std::floor(station / length);
    while (utils::IsLessOrEqual((count + 1.0) * length, station)) {
        count += 1.0;
    }
    return (count + 1.0) * length;
}

void CheckPositive(double value)
{
    if (!(value > 0.0) || utils::IsLessOrEqual(value, 0.0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
    }
}

} // namespace

Task* Task::SplitByStation(double station)
{
    if (IsSumTask() || GetStoredIntervals().empty() || !std::isfinite(station)) {
        return nullptr;
    }
    const double originalStartStation = *GetStartStation();
    const double originalEndStation = *GetEndStation();
    if (utils::IsLessOrEqual(station, originalStartStation) || utils::IsGreaterOrEqual(station, originalEndStation)) {
        return nullptr;
    }
    HL_ASSERT(originalEndStation > originalStartStation);
    const Intervals lower = GetStoredIntervals() & Interval::right_open(originalStartStation, station);
    const Intervals upper = GetStoredIntervals() & Interval::right_open(station, originalEndStation);
    const double originalQuantity = GetQuantity().value_or(0.0);
    const bool automatic = IsAutomaticDuration();

    m_intervals.SetValueImpl(lower);
    Task& part = *static_cast<Task*>(Clone());
    part.m_intervals.SetValueImpl(upper);

    // Splitting a haul destroys it and makes new ones: walk copies.
    for (Haul* haul : GetOutgoingHauls()) {
        haul->SplitAtStation(station, true, part);
    }
    const Hauls incoming = incomingHauls();
    for (Haul* haul : incoming) {
        haul->SplitAtStation(station, false, part);
    }
    DivideActuals(*this, part, station);

    const double share = utils::AreEqual(originalQuantity, 0.0)
        ? (station - originalStartStation) / (originalEndStation - originalStartStation)
        : GetQuantity().value_or(0.0) / originalQuantity;
    const Order workOrder = GetOrder();
    if (duration().IsValid() && !automatic && workOrder != Order::NON_LINEAR) {
        const date::TimeDuration whole = duration();
        m_duration.SetValueImpl(whole * share);
        part.m_duration.SetValueImpl(whole * (1.0 - share));
    }
    // The piece worked first keeps the start; the other follows it.
    if (startTime().IsValid() && finishTime().IsValid() && workOrder != Order::NON_LINEAR) {
        if (workOrder == Order::LOW) {
            part.m_startTime.SetValueImpl(finishTime());
        } else {
            m_startTime.SetValueImpl(part.finishTime());
        }
    }
    MoveDependenciesToSplitPart(part);
    return &part;
}

void Task::MoveDependenciesToSplitPart(Task& part)
{
    using enum DependencyType;
    const Order workOrder = GetOrder();
    if (workOrder == Order::NON_LINEAR) {
        return;
    }
    // Under LOW the part works last and takes the links at the finish of the
    // work; under HIGH it works first and takes those at the start.
    const bool low = workOrder == Order::LOW;
    const Dependencies outgoing = successors();
    for (Dependency* dependency : outgoing) {
        if (low ? IsAnyOf(dependency->type(), FinishStart, FinishFinish)
                : IsAnyOf(dependency->type(), StartStart, StartFinish)) {
            dependency->Reconnect(&part, nullptr);
        }
    }
    const Dependencies incoming = predecessors();
    for (Dependency* dependency : incoming) {
        if (low ? IsAnyOf(dependency->type(), FinishFinish, StartFinish)
                : IsAnyOf(dependency->type(), FinishStart, StartStart)) {
            dependency->Reconnect(nullptr, &part);
        }
    }
}

Task* Task::SplitByPercentage(double fraction)
{
    if (!(fraction > 0.0 && fraction < 1.0) || utils::IsLessOrEqual(fraction, 0.0)
        || utils::IsGreaterOrEqual(fraction, 1.0) || IsSumTask()) {
        return nullptr;
    }
    Intervals kept;
    Intervals taken;
    for (const auto& value : GetStoredIntervals()) {
        const auto& [interval, density] = value;
        const double amount = GetMapValueAmount(value);
        kept.add(MakeMapValue(interval.lower(), interval.upper(), amount * (1.0 - fraction)));
        taken.add(MakeMapValue(interval.lower(), interval.upper(), amount * fraction));
    }
    const bool automatic = IsAutomaticDuration();
    m_intervals.SetValueImpl(kept);
    Task& part = *static_cast<Task*>(Clone());
    part.m_intervals.SetValueImpl(taken);
    if (duration().IsValid() && !automatic) {
        const date::TimeDuration whole = duration();
        m_duration.SetValueImpl(whole * (1.0 - fraction));
        part.m_duration.SetValueImpl(whole * fraction);
    }
    return &part;
}

std::pair<double, double> GetSplitQuantities(const Task& task, double station)
{
    return task.GetAmountsAroundStation(station);
}

std::tuple<double, double, double> GetSplitStation(const Task& task, double amountBefore)
{
    const auto [after, before, station] = task.GetAmountPosition(amountBefore);
    return {station, before, after};
}

std::vector<Task*> SplitByStations(Task& task, double length)
{
    CheckPositive(length);
    std::vector<Task*> result;
    for (Task* current = &task; current != nullptr;) {
        result.push_back(current);
        const double start = current->GetStartStation().value_or(0.0);
        current = current->SplitByStation(GetNextMultiple(start, length));
    }
    return result;
}

std::vector<Task*> SplitByAmounts(Task& task, double amount)
{
    CheckPositive(amount);
    std::vector<Task*> result;
    for (Task* current = &task; current != nullptr;) {
        result.push_back(current);
        const std::optional<double> quantity = current->GetQuantity();
        if (!quantity || utils::IsLessOrEqual(*quantity, 0.0)) {
            break;
        }
        std::optional<double> cut;
        double sum = 0.0;
        for (const auto& value : current->GetStoredIntervals()) {
            const auto& [interval, density] = value;
            const double held = Task::GetMapValueAmount(value);
            if (utils::IsLessOrEqual(amount - sum, held)) {
                cut = held > 0.0 ? std::min(utils::Interpolate(amount - sum, 0.0, held, interval.lower(),
                                                interval.upper()),
                                       interval.upper())
                                 : interval.lower();
                break;
            }
            sum += held;
        }
        if (!cut) {
            break;
        }
        current = current->SplitByStation(*cut);
    }
    return result;
}

} // namespace hl::domain
