#pragma once

// A saved copy of task timings: for each task the start, finish and work
// duration it had when the baseline was taken, or as a user edited them.
// The project names one baseline as its current one. A stored duration is
// always the work time between the stored dates in the task's calendar, a
// stored finish never precedes the stored start, and an entry goes when its
// task is destroyed.

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Object.h"

#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace hl::domain {

class Task;

class Baseline : public Object {
public:
    // Start, finish, duration.
    using Timing = std::tuple<date::Date, date::Date, date::TimeDuration>;
    using TaskTimings = std::unordered_map<const Task*, Timing>;
    using Tasks = std::unordered_set<const Task*>;

    static const boost::uuids::uuid& ClassId();

    // Under the parent (the project), holding every task of the project.
    explicit Baseline(Object* parent);
    Baseline(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Baseline(const Baseline& other);

    const char* GetClassName() const override { return "hl::domain::Baseline"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Watches the destruction of every task it holds.
    void RestoreSubjects() override;
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;
    Object* Clone() const override;
    // The baseline the project names as its current one.
    bool IsDefault() const override;

    const TaskTimings& tasks() const { return m_tasks.GetValueRef(); }

    Tasks GetTasks() const;
    // (start, finish); not-a-date-time for a task without an entry.
    std::pair<date::Date, date::Date> GetTiming(const Task& task) const;
    date::TimeDuration GetDuration(const Task& task) const;
    // A finish before the start is raised to the start; without a valid
    // start nothing else is kept. The duration is the work time between them.
    void SetTiming(const Task& task, const date::Date& start, const date::Date& finish);
    void SetStart(const Task& task, const date::Date& start);
    void SetFinish(const Task& task, const date::Date& finish);
    // Moves the finish (or, without a start, the start) to give that work time.
    void SetDuration(const Task& task, const date::TimeDuration& duration);
    // The tasks' current start and finish.
    template <class Range>
    void SetTimings(const Range& tasks)
    {
        bool changed = false;
        for (const Task* task : tasks) {
            changed = StoreTimingFromTask(*task) || changed;
        }
        // One reconnection for the whole set, not one per task.
        if (changed) {
            RestoreSubjects();
        }
    }
    // Every task of the project; entries of other tasks stay.
    void SetAllTimings();
    void RemoveTask(const Task& task);
    void Clear();

private:
    // Stores the entry; whether it changed. The caller reconnects.
    bool StoreTiming(const Task& task, const date::Date& start, const date::Date& finish);
    bool StoreTimingFromTask(const Task& task);
    // The rule a timing breaks (start before finish, a duration of at least
    // zero), or null when every timing holds.
    const char* FindBrokenTimingRule() const;

    // Entries whose task reference does not resolve are dropped on restore.
    class TasksProperty : public serialization::StaticReadValueProperty<TaskTimings, "tasks"> {
    public:
        using StaticReadValueProperty::StaticReadValueProperty;
        bool Restore(serialization::Memento& memento, const std::string& fieldId) override;
    };
    TasksProperty m_tasks {this};
};

} // namespace hl::domain
