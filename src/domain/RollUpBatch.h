#pragma once

// Gathers the roll-ups of sum tasks, locations and the project while many
// tasks change at once (a scheduling run), so that each sum task adds up its
// children once per flush instead of once per changed child. Without an
// active batch every roll-up runs at once.

#include <map>
#include <unordered_set>

namespace hl::domain {

class Location;
class Project;
class Task;

class RollUpBatch {
public:
    RollUpBatch();
    // Runs what is still pending; call Flush to see its failures.
    ~RollUpBatch();
    RollUpBatch(const RollUpBatch&) = delete;
    RollUpBatch& operator=(const RollUpBatch&) = delete;

    // Runs the pending roll-ups, the deepest sum tasks first.
    void Flush();

    // The roll-ups, run now or gathered into the active batch.
    static void Timing(Task& sumTask);
    static void Floats(Task& sumTask);
    static void Status(Task& task);
    static void Status(Location& location);
    static void Status(Project& project);

private:
    enum Kind : unsigned { TimingKind = 1, FloatsKind = 2, StatusKind = 4 };

    static RollUpBatch*& Active();
    void Add(Task& task, unsigned kind);

    RollUpBatch* m_previous;
    // Depth to the tasks at that depth with what they must do.
    std::map<int, std::map<Task*, unsigned>, std::greater<>> m_tasks;
    std::unordered_set<Location*> m_locations;
    Project* m_project = nullptr;
    bool m_flushing = false;
};

} // namespace hl::domain
