#pragma once

// The quantity update of an import: the imported amounts are the new,
// complete statement of every imported location with every imported
// material, and the target's tasks of those pairs are rewritten to match. A
// task covering a stretch takes the imported amount there, shared equally
// with the other tasks covering it; amounts no task covers make new tasks;
// tasks left without quantity are deleted. Locations and materials the
// import does not name are not touched.

#include "importexport/ImportedAmounts.h"

#include <boost/icl/split_interval_map.hpp>

#include <set>
#include <vector>

namespace hl::importexport {

// Rewrites the target's tasks inside the caller's transaction.
void UpdateAmounts(domain::Project& project, const ImportedAmounts& amounts);

class AmountUpdater {
public:
    // The tasks covering one stretch; the null task stands for the stretch
    // itself, so that a stretch no task covers is still present.
    struct TaskSet {
        std::set<domain::Task*> tasks;

        TaskSet& operator+=(const TaskSet& other);
        bool operator==(const TaskSet& other) const = default;
    };
    using Coverage = boost::icl::split_interval_map<double, TaskSet, boost::icl::partial_enricher>;

    AmountUpdater(domain::Project& project, const ImportedAmounts& amounts);

    // The target's tasks with quantities of an imported key, by their span.
    void CollectTasks();
    // Extends the coverage and the amounts of every imported key over the
    // span of both, with the null task and zero amounts.
    void ExtendRanges();
    // Rewrites every coverage segment.
    void Apply();
    // The rewrite of one segment: the tasks covering it share the amounts,
    // or a new task takes them when no task covers it.
    void SetIntervals(domain::Location& location, domain::Material& material, const std::set<domain::Task*>& tasks,
        const domain::Task::Intervals& intervals);
    // Destroys the rewritten tasks left without quantity.
    void DeleteEmptiedTasks();

private:
    void MarkChanged(domain::Task& task);

    domain::Project& m_project;
    ImportedAmounts m_amounts;
    std::map<AmountKey, Coverage, AmountKeyLess> m_coverage;
    std::set<domain::Location*> m_locations;
    std::set<domain::Material*> m_materials;
    std::vector<domain::Task*> m_changed;
    std::set<domain::Task*> m_changedSet;
};

} // namespace hl::importexport
