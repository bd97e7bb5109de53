#pragma once

// The import as actual progress: imported amounts become actual progress
// records of the target's tasks of the same (location, material) within a
// time window. Each amount goes to the task whose widened span covers it,
// amounts no task covers to new tasks; the records of one task follow each
// other in its working direction, each taking a share of the window in
// proportion to its amount.

#include "importexport/ImportedAmounts.h"

#include "date/Date.h"

#include <boost/icl/split_interval_map.hpp>

#include <unordered_map>
#include <vector>

namespace hl::importexport {

// Records the amounts inside the caller's transaction.
void UpdateActuals(domain::Project& project, const ImportedAmounts& amounts, const date::Date& start,
    const date::Date& finish);

class ActualsUpdater {
public:
    // Station spans to the single task that holds them; a later task's span
    // replaces what earlier ones held.
    using Coverage = boost::icl::interval_map<double, domain::Task*, boost::icl::partial_enricher,
        std::less, boost::icl::inplace_identity>;

    // How far a task's span reaches beyond its stations, in station units.
    static constexpr double MARGIN = 100.0;

    ActualsUpdater(domain::Project& project, const ImportedAmounts& amounts);

    void CollectTasks();
    // The spans widened by the margin, gaps shorter than twice the margin
    // split in the middle.
    static Coverage Widen(const Coverage& coverage, double margin);
    // Hands every imported amount to at most one task.
    void Distribute();
    // A new task per key for the amounts no task took.
    void CreateTasks();
    void WriteActuals(const date::Date& start, const date::Date& finish);

    const Coverage& GetCoverage(const AmountKey& key) const;

private:
    domain::Project& m_project;
    ImportedAmounts m_amounts;
    std::map<AmountKey, Coverage, AmountKeyLess> m_coverage;
    std::unordered_map<domain::Task*, domain::Task::Intervals> m_taskAmounts;
    // The keys of m_taskAmounts in the order they came, for a fixed record order.
    std::vector<domain::Task*> m_taskOrder;
};

} // namespace hl::importexport
