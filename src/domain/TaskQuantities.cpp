// The quantity map of a task: amounts over right-open station intervals held
// as densities, the operations that change it and the figures derived from
// it, up to the automatic duration.

#include "domain/Exception.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/Memento.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <cmath>
#include <ostream>
#include <tuple>
#include <vector>

namespace hl::domain {

namespace {

// A density is an amount per unit of length: 2 over the stations 10 to 30 is 40.
double GetAmount(const Task::Interval& interval, double density)
{
    return (interval.upper() - interval.lower()) * density;
}

} // namespace

Task::Interval Task::MakeInterval(double start, double end)
{
    // Written so that a station that is not a number fails as well.
    if (!(start < end)) {
        HL_THROW(Exception(ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION));
    }
    return Interval::right_open(start, end);
}

// MakeInterval has already refused a start at or after the end, so the division has a positive
// length. An amount of 50 from 10 to 20 is held as density 5.
Task::MapValue Task::MakeMapValue(double start, double end, double amount)
{
    const Interval interval = MakeInterval(start, end);
    if (!utils::IsGreaterOrEqual(amount, 0.0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    return {interval, amount / (end - start)};
}

double Task::GetMapValueAmount(const MapValue& value)
{
    return GetAmount(value.first, value.second);
}

void Task::CheckIntervals(const Intervals& intervals)
{
    for (const auto& [interval, density] : intervals) {
        // Both tests are negated comparisons, so a station or density that is not a number is
        // refused too.
        if (!(interval.lower() < interval.upper())) {
            HL_THROW(Exception(ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION));
        }
        if (!(density >= 0)) {
            HL_THROW(Exception(ExceptionCode::NEGATIVE));
        }
    }
}

void Task::Add(double start, double end, double amount, bool allowOverlap)
{
    if (!utils::IsGreaterOrEqual(amount, 0.0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    const MapValue value = MakeMapValue(start, end, amount);
    if (!allowOverlap) {
        NotifyChange();
        if (boost::icl::intersects(GetStoredIntervals(), value.first)) {
            HL_THROW(Exception(ExceptionCode::QUANTITIES_INTERSECT));
        }
    }
    NotifyChange();
    // The stored map is edited in place and not replaced through SetIntervals, so the change must
    // be announced before and the duration and timing updated after, as that method does for a
    // whole map.
    auto& map = const_cast<Intervals&>(GetStoredIntervals());
    map.add(value);
    UpdateAutoDuration();
    RequestTimingUpdateForMaterial();
}

// Takes the range out of the map. An interval that is only partly covered keeps its density on the
// rest, so its amount shrinks in proportion: removing 0 to 4 from 100 spread over 0 to 10 leaves
// 60.
void Task::Remove(double start, double end)
{
    NotifyChange();
    const Interval interval = MakeInterval(start, end);
    auto& map = const_cast<Intervals&>(GetStoredIntervals());
    map.erase(interval);
    UpdateAutoDuration();
    RequestTimingUpdateForMaterial();
}

// No value means a sum task or no intervals. Intervals that hold nothing give 0.0, and callers
// such as CanUseAutoDuration rely on the difference.
std::optional<double> Task::GetQuantity() const
{
    if (IsSumTask() || GetStoredIntervals().empty()) {
        return std::nullopt;
    }
    return GetTotalAndCenter(GetStoredIntervals()).first;
}

std::optional<double> Task::GetStartStation() const
{
    if (IsSumTask() || GetStoredIntervals().empty()) {
        return std::nullopt;
    }
    return GetStoredIntervals().begin()->first.lower();
}

std::optional<double> Task::GetEndStation() const
{
    if (IsSumTask() || GetStoredIntervals().empty()) {
        return std::nullopt;
    }
    return GetStoredIntervals().rbegin()->first.upper();
}

std::optional<double> Task::GetCenterOfMass() const
{
    if (IsSumTask() || GetStoredIntervals().empty()) {
        return std::nullopt;
    }
    return GetTotalAndCenter(GetStoredIntervals()).second;
}

// Returns the amounts before and after the station. With 100 spread evenly over 0 to 10, station 4
// gives 40 and 60; at or beyond either end the whole total falls on one side.
std::pair<double, double> Task::GetAmountsAroundStation(double station) const
{
    const std::optional<double> total = GetQuantity();
    if (!total || utils::IsLessOrEqual(*total, 0.0)) {
        return {0.0, 0.0};
    }
    const double first = *GetStartStation();
    const double last = *GetEndStation();
    if (utils::IsLessOrEqual(station, first)) {
        return {0.0, *total};
    }
    if (utils::IsGreaterOrEqual(station, last)) {
        return {*total, 0.0};
    }
    double before = 0.0;
    // The intersection cuts the interval that contains the station, so only its part before the
    // station is counted. The rest is taken by subtraction, which makes the two figures match the
    // total.
    for (const auto& [interval, density] : GetStoredIntervals() & Interval::right_open(first, station)) {
        before += GetAmount(interval, density);
    }
    return {before, *total - before};
}

// Returns the amount after the position, the amount before it and its station. For 100 spread
// evenly over 0 to 10, an amount of 25 gives 75, 25 and 2.5. Amounts outside the total are settled
// first at the ends, because GetAmountStation throws for one it cannot reach.
std::tuple<double, double, double> Task::GetAmountPosition(double amount) const
{
    const double total = GetQuantity().value_or(0.0);
    if (utils::IsLessOrEqual(amount, 0.0)) {
        return {total, 0.0, GetStartStation().value_or(0.0)};
    }
    if (utils::IsGreaterOrEqual(amount, total)) {
        return {0.0, total, GetEndStation().value_or(0.0)};
    }
    return {total - amount, amount, GetAmountStation(GetStoredIntervals(), amount)};
}

bool Task::HasZeroQuantity() const
{
    const std::optional<double> total = GetQuantity();
    return !total || utils::IsLessOrEqual(*total, 0.0);
}

// Tells only whether the inputs for an automatic duration are there; whether it is wanted is
// m_autoDuration. IsAutomaticDuration combines the two.
bool Task::CanUseAutoDuration() const
{
    const Material* current = m_material.GetValueRef();
    return !IsSumTask() && GetMustHaul() && GetQuantity().has_value() && current != nullptr
        && GetResourceProductionRate(current) > 0;
}

// Quantity over resource rate: 100 at 0.3 per second is 333.3 and becomes 334 seconds. Without a
// quantity, a material or a rate the duration is invalid.
date::TimeDuration Task::MakeDurationFromResources() const
{
    const std::optional<double> total = GetQuantity();
    const Material* current = m_material.GetValueRef();
    if (!total || current == nullptr) {
        return {};
    }
    const double rate = GetResourceProductionRate(current);
    if (utils::AreEqual(rate, 0.0)) {
        return {};
    }
    // Whole seconds, rounded up: the work is not done a moment earlier.
    const date::TimeDuration result = date::TimeDuration::FromSeconds(std::ceil(*total / rate));
    // A duration for which the calendar finds no valid finish from the current start is given up
    // as invalid.
    if (startTime().IsValid()
        && !calendar()->AddWorkTime(startTime(), result, date::WorkTimeType::EndOfWork).IsValid()) {
        return {};
    }
    return result;
}

bool Task::IsAutomaticDuration() const
{
    return CanUseAutoDuration() && m_autoDuration.GetValueRef();
}

// To be called after a change to what the duration is computed from. A duration entered by hand is
// left alone, since IsAutomaticDuration is false for it.
void Task::UpdateAutoDuration()
{
    if (IsAutomaticDuration()) {
        m_duration.SetValueImpl(MakeDurationFromResources());
    }
}

double Task::GetResourceProductionRate(const Material* material) const
{
    if (material == nullptr) {
        return 0.0;
    }
    double rate = 0.0;
    for (const auto& [resource, units] : resourceUnits()) {
        rate += units * resource->GetProductionRate(*material);
    }
    return rate;
}

ProductionRates Task::GetProductionRates() const
{
    return SumProductionRates(resourceUnits());
}

// Finds the interval in which the running total reaches the amount and interpolates linearly in
// it. With 20 over 0 to 10 and 40 over 10 to 20, amount 30 lies 10/40 into the second interval, at
// 12.5. An amount above the total ends in the exception.
double GetAmountStation(const Task::Intervals& intervals, double amount)
{
    double reached = 0.0;
    for (const auto& [interval, density] : intervals) {
        const double next = reached + GetAmount(interval, density);
        if (utils::IsGreaterOrEqual(next, amount)) {
            // An interval that adds nothing would divide zero by zero below, so its lower end is
            // the answer.
            if (next == reached) {
                return interval.lower();
            }
            return interval.lower() + (amount - reached) / (next - reached) * (interval.upper() - interval.lower());
        }
        reached = next;
    }
    HL_THROW_MESSAGE("false");
}

// An empty map gives 0.0, but intervals that all hold nothing throw.
double GetBeginOfNonZero(const Task::Intervals& intervals)
{
    if (intervals.empty()) {
        return 0.0;
    }
    for (const auto& [interval, density] : intervals) {
        if (!utils::AreEqual(density, 0.0)) {
            return interval.lower();
        }
    }
    HL_THROW_MESSAGE("GetBeginOfNonzero: no amount");
}

// Walks from the highest station down. A map that is empty or holds nothing throws.
double GetEndOfNonZero(const Task::Intervals& intervals)
{
    for (auto it = intervals.rbegin(); it != intervals.rend(); ++it) {
        if (!utils::AreEqual(it->second, 0.0)) {
            return it->first.upper();
        }
    }
    HL_THROW_MESSAGE("GetBeginOfNonzero: no amount");
}

// The centre is the mean of the interval middles weighted by amount: 30 over 0 to 10 and 10 over
// 10 to 20 give (150 + 150) / 40 = 7.5.
std::pair<double, double> GetTotalAndCenter(const Task::Intervals& intervals)
{
    if (intervals.empty()) {
        return {0.0, 0.0};
    }
    double total = 0.0;
    double moment = 0.0;
    for (const auto& [interval, density] : intervals) {
        const double amount = GetAmount(interval, density);
        total += amount;
        moment += (interval.lower() + interval.upper()) * 0.5 * amount;
    }
    // Without an amount there are no weights to divide by, so the middle of the whole range stands
    // in.
    if (utils::AreEqual(total, 0.0)) {
        return {total, (intervals.begin()->first.lower() + intervals.rbegin()->first.upper()) * 0.5};
    }
    return {total, moment / total};
}

// Tries in turn the range covered by the tasks at this location, the location's own stations and
// finally 0 to 1. Each range returned from the location's own stations has its start below its
// end.
std::pair<double, double> GetDefaultStationRange(const Location& location)
{
    if (location.IsRoot() || location.parent() == nullptr) {
        return {0.0, 1.0};
    }
    std::optional<double> low;
    std::optional<double> high;
    for (const Task* task : location.GetProject().GetTasks(true)) {
        // A task without intervals has no stations, so it must be skipped before they are
        // dereferenced.
        if (task->location() != &location || task->intervals().empty()) {
            continue;
        }
        const double start = *task->GetStartStation();
        const double end = *task->GetEndStation();
        low = low ? std::min(*low, start) : start;
        high = high ? std::max(*high, end) : end;
    }
    if (low) {
        return {*low, *high};
    }
    const std::optional<double> end = location.GetEndStation();
    if (end) {
        // A location without a start station leaves the lower end open.
        const double start = location.GetStartStation().value_or(*end - 1.0);
        if (start < *end) {
            return {start, *end};
        }
    }
    return {0.0, 1.0};
}

void Task::SetIntervals(const Intervals& newIntervals)
{
    // Checked before anything is announced or stored, so a refused map leaves the task as it was.
    CheckIntervals(newIntervals);
    NotifyChange();
    m_intervals.SetValueDirect(newIntervals);
    if (IsAutomaticDuration()) {
        m_duration.SetValueImpl(MakeDurationFromResources());
    }
    RequestTimingUpdateForMaterial();
}

void Task::IntervalsProperty::PrintChangedValue(std::ostream& stream) const
{
    stream << "{";
    bool first = true;
    for (const auto& [interval, density] : GetValueRef()) {
        stream << (first ? "" : ", ") << "([" << interval.lower() << "," << interval.upper() << ")->" << density
               << ")";
        first = false;
    }
    stream << "}";
}

} // namespace hl::domain

namespace hl::serialization {

// Writes lower end, upper end and density for each interval. RestoreCustomField reads the same
// three in the same order, and the third is a density, not an amount.
void StoreCustomField(Memento& memento, const std::string& id, const TaskIntervals& value)
{
    std::vector<std::tuple<double, double, double>> entries;
    entries.reserve(boost::icl::interval_count(value));
    for (const auto& [interval, density] : value) {
        entries.emplace_back(interval.lower(), interval.upper(), density);
    }
    memento.StoreField(id, entries);
}

bool RestoreCustomField(const Memento& memento, const std::string& id, TaskIntervals& value)
{
    std::vector<std::tuple<double, double, double>> entries;
    if (!memento.RestoreField(id, entries)) {
        return false;
    }
    // Cleared only once the field has been read, so a missing field leaves the value as it was.
    value.clear();
    for (const auto& [lower, upper, density] : entries) {
        // Entries whose lower end is not below the upper one are dropped, since they cover no
        // stations.
        if (lower < upper) {
            value.add({TaskIntervals::interval_type::right_open(lower, upper), density});
        }
    }
    return true;
}

} // namespace hl::serialization
