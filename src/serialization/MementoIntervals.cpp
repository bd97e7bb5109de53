#include "serialization/MementoIntervals.h"

#include <tuple>
#include <utility>
#include <vector>

namespace hl::serialization {

void StoreCustomField(Memento& memento, const std::string& id, const boost::icl::interval_set<int>& value)
{
    std::vector<std::pair<int, int>> intervals;
    intervals.reserve(boost::icl::interval_count(value));
    for (const auto& interval : value) {
        intervals.emplace_back(interval.lower(), interval.upper());
    }
    memento.StoreField(id, intervals);
}

bool RestoreCustomField(const Memento& memento, const std::string& id, boost::icl::interval_set<int>& value)
{
    std::vector<std::pair<int, int>> intervals;
    if (!memento.RestoreField(id, intervals)) {
        return false;
    }
    value.clear();
    for (const auto& [lower, upper] : intervals) {
        value.add(boost::icl::interval<int>::right_open(lower, upper));
    }
    return true;
}

void StoreCustomField(
    Memento& memento, const std::string& id, const boost::icl::split_interval_map<double, double>& value)
{
    std::vector<std::tuple<double, double, double>> intervals;
    intervals.reserve(boost::icl::interval_count(value));
    for (const auto& [interval, amount] : value) {
        intervals.emplace_back(interval.lower(), interval.upper(), amount);
    }
    memento.StoreField(id, intervals);
}

bool RestoreCustomField(
    const Memento& memento, const std::string& id, boost::icl::split_interval_map<double, double>& value)
{
    std::vector<std::tuple<double, double, double>> intervals;
    if (!memento.RestoreField(id, intervals)) {
        return false;
    }
    value.clear();
    for (const auto& [lower, upper, amount] : intervals) {
        value.add(std::make_pair(boost::icl::interval<double>::right_open(lower, upper), amount));
    }
    return true;
}

} // namespace hl::serialization
