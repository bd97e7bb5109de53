/*
 * Matches the densities an import states with the tasks of the plan. AmountKeyLess orders the keys
 * and so also serves the lookup in ForEachImportedKeyTask, which hands a visitor the matching
 * tasks with their station spans. RestrictIntervals cuts a density map to such a span.
 */
#include "importexport/ImportedAmounts.h"

#include "domain/Project.h"

namespace hl::importexport {

bool AmountKeyLess::operator()(const AmountKey& a, const AmountKey& b) const
{
    const domain::Object::Less less;
    if (a.first != b.first) {
        return less(a.first, b.first);
    }
    if (a.second != b.second) {
        return less(a.second, b.second);
    }
    return false;
}

domain::Task::Intervals RestrictIntervals(
    const domain::Task::Intervals& intervals, const domain::Task::Interval& interval)
{
    domain::Task::Intervals restricted;
    // equal_range finds the segments that overlap the interval, but the outer ones may stick out,
    // so each is intersected with it. Segments 0 to 10 and 10 to 20 with different densities,
    // restricted to 5 to 15, give 5 to 10 and 10 to 15.
    const auto range = intervals.equal_range(interval);
    for (auto segment = range.first; segment != range.second; ++segment) {
        const domain::Task::Interval cut = segment->first & interval;
        if (!boost::icl::is_empty(cut)) {
            restricted.add(std::make_pair(cut, segment->second));
        }
    }
    return restricted;
}

bool StatesOnlyZeroAmounts(const domain::Object& object)
{
    const auto* task = dynamic_cast<const domain::Task*>(&object);
    return task != nullptr && task->GetStoredIntervals().empty() && task->GetProperty(ZeroAmountsProperty, false);
}

void ForEachImportedKeyTask(const domain::Project& project, const ImportedAmounts& amounts,
    const std::function<void(domain::Task&, const AmountKey&, const domain::Task::Interval&)>& visit)
{
    for (domain::Task* task : project.GetTasks(true)) {
        if (task->GetStoredIntervals().empty() || task->IsSumTask()) {
            continue;
        }
        const AmountKey key(task->location(), task->material());
        if (!amounts.contains(key)) {
            continue;
        }
        visit(*task, key,
            domain::Task::MakeInterval(task->GetStartStation().value(), task->GetEndStation().value()));
    }
}

} // namespace hl::importexport
