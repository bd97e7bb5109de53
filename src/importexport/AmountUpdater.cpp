/*
 * Rewrites task quantities from imported amounts by cutting the stations of each location and
 * material into stretches with a constant set of covering tasks. CollectTasks records the covering
 * tasks, ExtendRanges fills the gaps with a null task and zero amounts, Apply rewrites stretch by
 * stretch, and DeleteEmptiedTasks cleans up last. Apply depends on ExtendRanges having run,
 * because SetIntervals asserts that the null task and some interval are present.
 */
#include "importexport/AmountUpdater.h"

#include "domain/Project.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <algorithm>

namespace hl::importexport {

void UpdateAmounts(domain::Project& project, const ImportedAmounts& amounts)
{
    AmountUpdater updater(project, amounts);
    updater.CollectTasks();
    updater.ExtendRanges();
    updater.Apply();
    updater.DeleteEmptiedTasks();
}

// The coverage map combines values with this operator where spans overlap, so the result is the
// union of the tasks. Tasks at 0 to 100 and 50 to 150 give three stretches, the middle one holding
// both.
AmountUpdater::TaskSet& AmountUpdater::TaskSet::operator+=(const TaskSet& other)
{
    tasks.insert(other.tasks.begin(), other.tasks.end());
    return *this;
}

AmountUpdater::AmountUpdater(domain::Project& project, const ImportedAmounts& amounts)
    : m_project(project)
    , m_amounts(amounts)
{
    for (const auto& [key, intervals] : m_amounts) {
        m_locations.insert(key.first);
        m_materials.insert(key.second);
    }
}

void AmountUpdater::CollectTasks()
{
    for (domain::Task* task : m_project.GetTasks(true)) {
        // Location and material are tested separately, not as a pair, so tasks of combinations
        // without an imported amount are collected too and can be set to zero.
        if (task->GetStoredIntervals().empty() || task->IsSumTask() || !m_locations.contains(task->location())
            || !m_materials.contains(task->material())) {
            continue;
        }
        const auto span = domain::Task::MakeInterval(task->GetStartStation().value(), task->GetEndStation().value());
        m_coverage[AmountKey(task->location(), task->material())].add(std::make_pair(span, TaskSet {{task}}));
    }
}

void AmountUpdater::ExtendRanges()
{
    // Every imported location with every imported material: a combination
    // the import states no amount for reads as zero there (a revised sheet
    // that left an amount out, or set it to 0). A location or material the
    // import never names keeps its tasks as they are.
    for (domain::Location* location : m_locations) {
        for (domain::Material* material : m_materials) {
            // The subscript alone creates an empty entry for a missing combination, which the loop
            // below then extends.
            m_amounts[AmountKey(location, material)];
        }
    }
    for (auto& [key, amounts] : m_amounts) {
        Coverage& coverage = m_coverage[key];
        if (coverage.empty() && amounts.empty()) {
            continue;
        }
        double lowest = 0.0;
        double highest = 0.0;
        // The flag keeps the initial zeros out of the range; otherwise stations 500 to 800 would
        // be stretched down to 0.
        bool first = true;
        const auto widen = [&](double lower, double upper) {
            lowest = first ? lower : std::min(lowest, lower);
            highest = first ? upper : std::max(highest, upper);
            first = false;
        };
        if (!coverage.empty()) {
            widen(boost::icl::lower(coverage), boost::icl::upper(coverage));
        }
        if (!amounts.empty()) {
            widen(boost::icl::lower(amounts), boost::icl::upper(amounts));
        }
        if (highest > lowest) {
            const auto whole = domain::Task::Interval::right_open(lowest, highest);
            // Adding the null task over the whole range also splits nothing away from real tasks:
            // it joins their sets and stands alone in the gaps.
            coverage.add(std::make_pair(whole, TaskSet {{nullptr}}));
            amounts.add(std::make_pair(whole, 0.0));
        }
    }
}

void AmountUpdater::Apply()
{
    for (const auto& [key, coverage] : m_coverage) {
        const domain::Task::Intervals& amounts = m_amounts[key];
        for (const auto& [interval, covering] : coverage) {
            SetIntervals(*key.first, *key.second, covering.tasks, RestrictIntervals(amounts, interval));
        }
    }
}

void AmountUpdater::SetIntervals(domain::Location& location, domain::Material& material,
    const std::set<domain::Task*>& tasks, const domain::Task::Intervals& intervals)
{
    HL_ASSERT(tasks.find(nullptr) != tasks.end());
    HL_ASSERT(!intervals.empty());
    // The null task is always in the set and is not counted as a sharer.
    const std::size_t existing = tasks.size() - 1;
    if (existing == 0) {
        const bool anyAmount
            = std::any_of(intervals.begin(), intervals.end(), [](const auto& segment) { return segment.second > 0.0; });
        if (anyAmount) {
            MarkChanged(*serialization::Create<domain::Task>(*m_project.rootTask(), &material, &location, intervals));
        }
        return;
    }
    for (const auto& [interval, density] : intervals) {
        const double lower = interval.lower();
        const double upper = interval.upper();
        // The share is a quantity, not a density: 50 stations at density 4 with two tasks give
        // each 100.
        const double share = (upper - lower) * density / static_cast<double>(existing);
        for (domain::Task* task : tasks) {
            if (task == nullptr) {
                continue;
            }
            // Removing first makes the share replace the old quantity instead of adding to it; a
            // zero share clears the stretch.
            task->Remove(lower, upper);
            task->Add(lower, upper, share, true);
            MarkChanged(*task);
        }
    }
}

void AmountUpdater::MarkChanged(domain::Task& task)
{
    // A task spans several stretches but must be listed once, or DeleteEmptiedTasks would visit it
    // again after destroying it.
    if (m_changedSet.insert(&task).second) {
        m_changed.push_back(&task);
    }
}

void AmountUpdater::DeleteEmptiedTasks()
{
    // Deletion waits until all stretches are rewritten, since a task emptied in one may receive an
    // amount in another, and the coverage still points to it.
    for (domain::Task* task : m_changed) {
        if (task->HasZeroQuantity()) {
            task->Destroy();
        }
    }
}

} // namespace hl::importexport
