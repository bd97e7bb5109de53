#pragma once

// Scheduling after an edit: what the last run left is remembered, so the
// next run finds the tasks whose inputs, or the dates that run gave them,
// changed since and places only what they reach: the leaf tasks after them
// by hard links in the forward pass and, in the backward pass, the tasks
// before whatever changed its dates (all of them when the project's finish
// moved). When the whole run moved as-late-as-possible tasks, the partial
// one replays its passes on what the change reaches, from where the whole
// run's first pass would place each task. A new leaf task without links
// joins the remembered graph, a destroyed one leaves it; links made, taken
// away or made hard or soft have the graph and the order made anew, and
// what they join counts as changed. The results are those of a whole run.
// The project's own settings, calendars, levelling, material precedence,
// other changes of the task tree, and as-late-as-possible moves that start
// or stop or could change the project's finish take the whole run, as does
// the first run and the one after a failure.

#include <cstddef>
#include <memory>

namespace hl::domain {

class Project;

class IncrementalScheduler {
public:
    IncrementalScheduler();
    ~IncrementalScheduler();
    IncrementalScheduler(const IncrementalScheduler&) = delete;
    IncrementalScheduler& operator=(const IncrementalScheduler&) = delete;

    // Schedules the project as the scheduler's whole run would; an
    // exception leaves nothing remembered, so the next run is whole.
    void Reschedule(Project& project);
    // The next run schedules the whole project.
    void Forget();

    // What the last run did, for tests and benchmarks.
    struct RunStats {
        bool whole = false;
        // Leaf tasks placed again, and those whose late dates were worked out again.
        std::size_t forward = 0;
        std::size_t backward = 0;
        // Whether it compared every task of the tree, not only those the
        // changes since the last run name.
        bool walked = false;
    };
    const RunStats& GetLastRun() const { return m_lastRun; }

private:
    class Memory;
    void ScheduleWhole(Project& project);
    // False when the changes since the last run take the whole run.
    bool RescheduleChanges(Project& project);

    std::unique_ptr<Memory> m_memory;
    RunStats m_lastRun;
};

} // namespace hl::domain
