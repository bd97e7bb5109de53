#pragma once

// Gathers the roll-ups of sum tasks, locations and the project while many
// tasks change at once, so that each sum task adds up its children once per
// flush instead of once per changed child. A scheduling run opens its own
// batch; inside an open transaction the roll-ups gather into the document's
// pending batch, which runs before the transaction records a step and before
// anything reads a rolled-up value. Otherwise every roll-up runs at once.

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace hl::serialization {
class StateManager;
}

namespace hl::domain {

class Location;
class Object;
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
    // The same, but the locations' roll-ups wait for the next whole flush:
    // for runs that read the tasks' roll-ups over and over.
    void Flush(bool withLocations);
    // The same, and the sum tasks' float dates wait too: for scheduling
    // runs that read the sum tasks' timing between their passes and work
    // out the leaves' float dates again before their last flush.
    void FlushTimings();

    // The roll-ups, run now or gathered into the active or pending batch.
    static void Timing(Task& sumTask);
    static void Floats(Task& sumTask);
    static void CalendarOfChildren(Task& sumTask);
    static void LocationOfChildren(Task& sumTask);
    // Calendar, timing, location, actual timing, floats and status of a sum
    // task whose children changed.
    static void SumTask(Task& sumTask);
    static void Status(Task& task);
    static void Status(Location& location);
    static void Status(Project& project);

    // Runs the roll-ups that open transactions gathered; cheap when there are none.
    static void FlushPending()
    {
        if (s_pendingCount != 0 && s_readHolds == 0) {
            FlushAllPending(false);
        }
    }
    // For a read of a task's rolled-up values. While a file is read only the
    // roll-ups below the task run: those above wait, still marked, for a read
    // of their own, lest each sum task read climb to the root again.
    static void FlushPendingBelow(const Task& task)
    {
        if (s_pendingCount != 0 && s_readHolds == 0) {
            FlushPendingFor(task);
        }
    }
    // The same, and the locations' roll-ups, which wait while a file is read
    // or a transaction is open: for reads of a location's roll-up, the end
    // of the read and a commit.
    static void FlushPendingWithLocations()
    {
        if (s_pendingCount != 0 && s_readHolds == 0) {
            FlushAllPending(true);
        }
    }
    // Keeps the gathered roll-ups from running on reads within its scope.
    class ReadHold {
    public:
        ReadHold() { ++s_readHolds; }
        ~ReadHold() { --s_readHolds; }
        ReadHold(const ReadHold&) = delete;
        ReadHold& operator=(const ReadHold&) = delete;
    };

    // Forgets what a document's transactions gathered, once the outermost has
    // ended: after a commit nothing is left, after a rollback the restored
    // objects hold their values again.
    static void DropPending(const serialization::StateManager& manager);
    // Take an object being destroyed out of every batch.
    static void Forget(Task& task);
    static void Forget(Location& location);
    static void Forget(Project& project);

private:
    enum Kind : unsigned {
        TimingKind = 1,
        FloatsKind = 2,
        StatusKind = 4,
        CalendarKind = 8,
        LocationKind = 16,
        ActualKind = 32,
    };
    struct DetachedTag {};

    explicit RollUpBatch(DetachedTag);
    static RollUpBatch*& Active();
    // The batch of the open transactions of the object's document, or null
    // when none is open.
    static RollUpBatch* Gathering(const Object& object);
    static void FlushAllPending(bool withLocations);
    static void FlushPendingFor(const Task& task);
    void Flush(bool withLocations, bool withFloats);
    // Runs the roll-ups of the task and of those below it, the deepest first.
    void FlushBelow(const Task& top);
    void Add(Task& task, unsigned kind);
    // Runs the roll-ups of the kinds but those that wait; returns the kinds
    // that waited, those the ones run would have brought along among them.
    static unsigned Run(Task& task, unsigned kinds, unsigned waiting = 0);
    static void Gather(Task& task, unsigned kinds);
    template <typename Remove>
    static void ForEachBatch(const Remove& remove);
    bool IsEmpty() const;
    // Whether a rollback of the batch's document runs: it tears the tree
    // until it has restored the objects, so what is pending runs after it,
    // on the survivors alone.
    bool IsHeldByRollback() const;
    void Mark(Task& task);
    void Unmark();

    using PendingBatches = std::unordered_map<const serialization::StateManager*, std::unique_ptr<RollUpBatch>>;
    static PendingBatches& Pending();
    static inline thread_local std::size_t s_pendingCount = 0;
    static inline thread_local int s_readHolds = 0;

    RollUpBatch* m_previous = nullptr;
    bool m_detached = false;
    // Depth to the tasks at that depth with what they must do.
    std::map<int, std::map<Task*, unsigned>, std::greater<>> m_tasks;
    std::unordered_set<Location*> m_locations;
    Project* m_project = nullptr;
    // The tasks marked as waiting: those gathered and the sum tasks above.
    std::unordered_set<Task*> m_marked;
    bool m_flushing = false;
    // The project whose file is being read when the batch gathered outside
    // a transaction: the locations wait until its read ends.
    const Project* m_readProject = nullptr;
};

} // namespace hl::domain
