// What the scheduler does to a task: the moves that keep the duration, the
// completion of a missing start or finish, and the precedence questions.

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace hl::domain {

// Moves the task by its start while its duration stays the same. It hands over to MoveFinishTime
// when only the finish is known, and MoveFinishTime hands back when only the start is known. Each
// takes its own setter once its own date is valid, so the two can't call each other endlessly.
void Task::MoveStartTime(const date::Date& time)
{
    const date::Date start = calendar()->GetNextBeginOfWorkIfHoliday(time);
    // The comparison uses the date after the calendar step, so a time that lands on the present
    // start changes nothing and needs no transaction.
    if (start == startTime()) {
        return;
    }
    // The setters below report what they change.
    CheckTransaction();
    const date::TimeDuration oldDuration = duration();
    if (startTime().IsValid()) {
        SetStartTime(start);
    } else if (finishTime().IsValid()) {
        MoveFinishTime(start);
    } else {
        SetStartTime(start);
    }
    // A task without a valid duration passes; otherwise the move must leave the duration it found.
    HL_ASSERT(!duration().IsValid() || oldDuration == duration());
}

void Task::MoveFinishTime(const date::Date& time)
{
    // A finish equal to the start is taken as it stands, because stepping back to an earlier end
    // of work could put it before the start.
    const date::Date finish = time == startTime() ? time : calendar()->GetPreviousEndOfWorkIfHoliday(time);
    if (finish == finishTime()) {
        return;
    }
    // The setters below report what they change.
    CheckTransaction();
    const date::TimeDuration oldDuration = duration();
    if (duration().IsValid()) {
        // The start follows from the new finish; a task read from an older
        // file may hold a finish and a duration without a start, which this
        // completes instead of refusing.
        const date::Date start = calendar()->AddWorkTime(finish, -duration(), date::WorkTimeType::BeginOfWork);
        // Nothing has been set at this point, so a calendar that finds no start leaves the task's
        // dates as they were.
        if (!start.IsValid()) {
            return;
        }
        SetStartTime(start);
    }
    if (finishTime().IsValid()) {
        SetFinishTime(finish);
    } else if (startTime().IsValid()) {
        MoveStartTime(finish);
    } else {
        SetFinishTime(finish);
    }
    HL_ASSERT(!duration().IsValid() || oldDuration == duration());
}

// Shifts the leaf tasks by the elapsed time between the old and new start, not by work time. If
// the sum task goes from Monday 08:00 to Wednesday 08:00, a leaf starting Tuesday 10:00 is set to
// Thursday 10:00.
void Task::MoveSumTaskStart(const date::Date& time)
{
    if (!time.IsValid() || !startTime().IsValid()) {
        return;
    }
    const date::TimeDuration delta = time - startTime();
    // All targets are worked out before the first start is set, so a change that one setter causes
    // in another task can't add to that task's shift.
    std::vector<std::pair<Task*, date::Date>> moves;
    for (Task* task : GetTasks(true)) {
        if (!task->IsSumTask() && task->startTime().IsValid()) {
            moves.emplace_back(task, task->startTime() + delta);
        }
    }
    for (const auto& [task, start] : moves) {
        task->SetStartTime(start);
    }
}

void Task::InitStartTime()
{
    if (startTime().IsValid()) {
        return;
    }
    SetStartTime(finishTime().IsValid() ? finishTime() : GetProject().startTime());
}

void Task::InitFinishTime()
{
    if (finishTime().IsValid()) {
        return;
    }
    SetFinishTime(startTime().IsValid() ? startTime() : GetProject().startTime());
}

// Puts back three values as one change, without deriving any of them from the others. Notification
// comes before the writes and FinishTimingChange after them, so it finds all three in place.
void Task::RestoreTiming(const date::Date& start, const date::Date& finish, const date::TimeDuration& duration)
{
    if (start == startTime() && finish == finishTime() && duration == this->duration()) {
        return;
    }
    NotifyValuesChange(m_startTime, m_finishTime, m_duration);
    m_startTime.SetValueDirect(start);
    m_finishTime.SetValueDirect(finish);
    m_duration.SetValueDirect(duration);
    FinishTimingChange();
}

bool Task::HasActiveConstraint() const
{
    return !IsSumTask() && HasActiveLeafConstraint();
}

// Leaves out the sum task test that HasActiveConstraint makes first. The as-soon and as-late types
// count without a date, while the remaining types count only once their date is valid.
bool Task::HasActiveLeafConstraint() const
{
    switch (constraintType()) {
    case ConstraintType::NO_CONSTRAINT:
        return false;
    case ConstraintType::AS_SOON_AS_POSSIBLE:
    case ConstraintType::AS_LATE_AS_POSSIBLE:
        return true;
    default:
        return constraintDate().IsValid();
    }
}

bool Task::HasPredecessor(const Task& other, DependencyHardness hardness, bool recursive) const
{
    // Material precedence ignores the dependencies: the tasks must share stations, and both need a
    // material.
    if (hardness == DependencyHardness::Material) {
        if (!GetCommonStationRange(other, *this)) {
            return false;
        }
        const Material* own = material();
        const Material* theirs = other.material();
        return own != nullptr && theirs != nullptr && own->HasPredecessor(*theirs, recursive);
    }
    HL_ASSERT(hardness == DependencyHardness::Soft || hardness == DependencyHardness::Hard);
    const bool wantHard = hardness == DependencyHardness::Hard;
    // Breadth over the hard predecessors with a record of the tasks seen, so
    // that shared predecessors are asked once and a loop read from a damaged
    // file ends.
    std::unordered_set<const Task*> visited {this};
    std::vector<const Task*> pending {this};
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        for (const Dependency* dependency : task->predecessors()) {
            const Task* predecessor = dependency->GetPredecessor();
            // The wanted hardness applies to the link that reaches the other task, while the walk
            // to it follows hard links only. If C follows B by a hard link and B follows A by a
            // soft one, a recursive soft query on C finds A and a hard one does not.
            if (predecessor == &other && dependency->hard() == wantHard) {
                return true;
            }
        }
        if (!recursive) {
            return false;
        }
        for (const Dependency* dependency : task->predecessors()) {
            const Task* predecessor = dependency->GetPredecessor();
            if (dependency->hard() && predecessor != nullptr && visited.insert(predecessor).second) {
                pending.push_back(predecessor);
            }
        }
    }
    return false;
}

std::optional<std::pair<double, double>> GetCommonStationRange(const Task& a, const Task& b)
{
    // Stations are compared only within one and the same location, which must have a parent and a
    // grandparent.
    const Location* location = a.location();
    if (location == nullptr || location != b.location() || location->parent() == nullptr
        || location->parent()->parent() == nullptr) {
        return std::nullopt;
    }
    const std::optional<double> startA = a.GetStartStation();
    const std::optional<double> endA = a.GetEndStation();
    const std::optional<double> startB = b.GetStartStation();
    const std::optional<double> endB = b.GetEndStation();
    if (!startA || !endA || !startB || !endB) {
        return std::nullopt;
    }
    // Each range is ordered first, so a start above its end does no harm. Ranges 0 to 100 and 60
    // to 150 give 60 to 100; 0 to 100 and 100 to 200 merely touch and give nothing.
    const double start = std::max(std::min(*startA, *endA), std::min(*startB, *endB));
    const double end = std::min(std::max(*startA, *endA), std::max(*startB, *endB));
    if (utils::IsLessOrEqual(end, start)) {
        return std::nullopt;
    }
    return std::make_pair(start, end);
}

} // namespace hl::domain
