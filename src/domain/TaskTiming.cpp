// The timing triple of a task (start, finish and work duration on the task's
// calendar) and the scheduler's dates. The setters keep the three values
// consistent and stop as soon as a value is already what it would become, so
// that they may call one another.

#include "domain/Project.h"
#include "domain/RollUpBatch.h"
#include "domain/Task.h"
#include "domain/Exception.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>

namespace hl::domain {

// The common ending of the timing setters. It must run after the new values are stored, because
// UpdateStatus reads the start and finish. Setters that call one another each run it, so one edit
// can pass here several times.
void Task::FinishTimingChange()
{
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        RollUpBatch::Timing(*parentTask);
    }
    UpdateStatus();
    RequestTimingUpdate();
}

void Task::SetStartTime(const date::Date& time)
{
    if (IsSumTask()) {
        // Moves every leaf below by the same time; the sum follows.
        if (!time.IsValid() || !startTime().IsValid()) {
            return;
        }
        // The delta is elapsed time, not work time. Each leaf adds it to its own start and then
        // snaps to its own calendar in its own SetStartTime.
        const date::TimeDuration delta = time - startTime();
        std::vector<std::pair<Task*, date::Date>> moves;
        for (Task* task : GetTasks(true)) {
            if (!task->IsSumTask() && task->startTime().IsValid()) {
                moves.emplace_back(task, task->startTime() + delta);
            }
        }
        // All new starts are worked out before the first leaf moves, so none is read after a move
        // has begun to change timing. Sum tasks further down are left out above, since their dates
        // come from their leaves.
        for (const auto& [task, start] : moves) {
            task->SetStartTime(start);
        }
        return;
    }
    // Snapping comes before the comparison: a time on a day off that snaps to the present start
    // changes nothing.
    const date::Date start = calendar()->GetNextBeginOfWorkIfHoliday(time);
    if (start == startTime()) {
        return;
    }
    NotifyValuesChange(m_startTime);
    const date::Date oldStart = startTime();
    m_startTime.SetValueDirect(start);
    if (!start.IsValid()) {
        if (CanUseAutoDuration() && m_autoDuration.GetValueRef()) {
            SetFinishTime(date::Date());
            UpdateAutoDuration();
        } else {
            // Clearing the start drops the duration but keeps a finish. With no start, SetDuration
            // has nothing more to derive, and the task ends with its finish alone, one of the
            // states CheckObject allows.
            SetDuration(date::TimeDuration());
        }
    } else if (duration().IsValid()) {
        // A known duration wins over the old finish: moving the start moves the finish and keeps
        // the work time. SetFinishTime then derives the duration again, finds it unchanged and so
        // ends the chain of calls.
        const date::Date finish = calendar()->AddWorkTime(start, duration(), date::WorkTimeType::EndOfWork);
        if (finish.IsValid()) {
            SetFinishTime(finish);
        } else {
            // The calendar found no finish, so the old start comes back and neither the parent nor
            // the status is told.
            m_startTime.SetValueDirect(oldStart);
            return;
        }
    } else if (finishTime().IsValid()) {
        // Only start and finish are known here. A finish already before the new start counts as no
        // work, and SetDuration then lays the finish out again from the start.
        SetDuration(finishTime() < start ? date::TimeDuration::FromSeconds(0)
                                         : calendar()->GetWorkTimeBetween(start, finishTime()));
    }
    FinishTimingChange();
}

void Task::SetFinishTime(const date::Date& time)
{
    if (IsSumTask()) {
        return;
    }
    // A finish equal to the start marks a task without length. Snapping it back to an earlier end
    // of work could put it before the start, so it is left as it is.
    const date::Date finish = time == startTime() ? time : calendar()->GetPreviousEndOfWorkIfHoliday(time);
    if (finish == finishTime()) {
        return;
    }
    NotifyValuesChange(m_finishTime);
    const date::Date oldFinish = finishTime();
    m_finishTime.SetValueDirect(finish);
    if (!finish.IsValid()) {
        // Leaves the start alone: SetDuration tries to clear the finish in turn, finds it invalid
        // already and stops there.
        SetDuration(date::TimeDuration());
    } else if (startTime().IsValid()) {
        if (finish < startTime()) {
            // A finish set before the start does not keep the length: the start goes down to it
            // and the duration becomes 0. SetStartTime may first lay the old duration behind the
            // new start; the SetDuration below takes that back.
            SetStartTime(finish);
            if (finish < startTime()) {
                // The start snapped on to the next work: the task is a point there.
                m_finishTime.SetValueDirect(startTime());
            }
            SetDuration(date::TimeDuration::FromSeconds(0));
        } else {
            SetDuration(calendar()->GetWorkTimeBetween(startTime(), finish));
        }
    } else if (duration().IsValid()) {
        // Finish and duration without a start: the start is found by counting the work time
        // backwards.
        const date::Date start = calendar()->AddWorkTime(finish, -duration(), date::WorkTimeType::BeginOfWork);
        if (start.IsValid()) {
            SetStartTime(start);
        } else {
            m_finishTime.SetValueDirect(oldFinish);
            return;
        }
    }
    FinishTimingChange();
}

void Task::SetDuration(const date::TimeDuration& newDuration)
{
    // Checked before anything is stored, and for sum tasks too.
    if (newDuration.IsValid() && newDuration.IsNegative()) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    if (IsSumTask() || newDuration == duration()) {
        return;
    }
    // Durations that the other setters derive also arrive here. Moving the finish of an automatic
    // task therefore ends the automatic duration, unless the new length is what the resources
    // give.
    if (CanUseAutoDuration() && m_autoDuration.GetValueRef() && newDuration != MakeDurationFromResources()) {
        // A typed duration ends the automatic one.
        m_autoDuration.SetValueImpl(false);
    }
    NotifyValuesChange(m_duration);
    const date::TimeDuration oldDuration = duration();
    // Stored before the dates are touched, so that the nested setter derives the same duration,
    // finds it already there and returns.
    m_duration.SetValueDirect(newDuration);
    if (newDuration.IsValid()) {
        // The start is the anchor when it is known and the finish moves. Only a task with a finish
        // and no start grows backwards from it.
        if (startTime().IsValid()) {
            const date::Date finish = calendar()->AddWorkTime(startTime(), newDuration, date::WorkTimeType::EndOfWork);
            if (finish.IsValid()) {
                SetFinishTime(finish);
            } else {
                m_duration.SetValueDirect(oldDuration);
                return;
            }
        } else if (finishTime().IsValid()) {
            const date::Date start
                = calendar()->AddWorkTime(finishTime(), -newDuration, date::WorkTimeType::BeginOfWork);
            if (start.IsValid()) {
                SetStartTime(start);
            } else {
                m_duration.SetValueDirect(oldDuration);
                return;
            }
        }
    } else if (startTime().IsValid()) {
        SetFinishTime(date::Date());
    }
    FinishTimingChange();
}

// Shared by the four scheduler dates. They take no part in the start, finish and duration triple,
// so a change asks only for the parent's float roll-up and leaves the status alone.
template <class P>
void Task::SetSchedulerDate(P& property, const date::Date& time)
{
    const date::Date value = calendar()->GetNextBeginOfWorkIfHoliday(time);
    if (value == property.GetValueRef()) {
        return;
    }
    NotifyValuesChange(property);
    property.SetValueDirect(value);
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        RollUpBatch::Floats(*parentTask);
    }
}

void Task::SetEarlyStart(const date::Date& time)
{
    SetSchedulerDate(m_earlyStart, time);
}

void Task::SetLateStart(const date::Date& time)
{
    SetSchedulerDate(m_lateStart, time);
}

void Task::SetEarliestFreeStart(const date::Date& time)
{
    SetSchedulerDate(m_earliestFreeStart, time);
}

void Task::SetLatestFreeStart(const date::Date& time)
{
    SetSchedulerDate(m_latestFreeStart, time);
}

void Task::SetProductionRate(std::optional<double> rate)
{
    const std::optional<double> amount = GetQuantity();
    if (!rate || !amount) {
        return;
    }
    // The rate is amount per second: 300 at a rate of 0.5 gives 600 seconds. A negative rate
    // counts as 0, and a rate of 0 clears the duration instead of dividing by it.
    const double positive = std::max(*rate, 0.0);
    if (utils::AreEqual(positive, 0.0)) {
        m_duration.SetValueImpl(date::TimeDuration());
    } else {
        m_duration.SetValueImpl(date::TimeDuration::FromSeconds(*amount / positive));
    }
}

void Task::OnCalendarChanged()
{
    if (IsSumTask()) {
        UpdateTimingFromChildren();
        return;
    }
    // Each value is set again under the changed calendar.
    const date::Date start = startTime();
    const date::Date finish = finishTime();
    const date::TimeDuration kept = duration();
    NotifyChange();
    // The setters return early on an unchanged value, so with the old start in place a start that
    // still fits would never have its finish worked out again. Clearing all three first forces
    // that.
    m_startTime.SetValueDirect(date::Date());
    m_finishTime.SetValueDirect(date::Date());
    m_duration.SetValueDirect(date::TimeDuration());
    if (start.IsValid()) {
        // The work time is kept and the finish follows from it: the same hours of work may end on
        // another day under the changed calendar.
        m_duration.SetValueDirect(kept);
        SetStartTime(start);
    } else if (finish.IsValid()) {
        m_duration.SetValueDirect(kept);
        SetFinishTime(finish);
    } else {
        m_duration.SetValueDirect(kept);
    }
    // Setting a date to itself is not idle here: SetSchedulerDate snaps it to the changed
    // calendar.
    SetEarlyStart(earlyStart());
    SetLateStart(lateStart());
    // The scheduler dates move to the next begin of work on their own.
    SetEarliestFreeStart(earliestFreeStart());
    SetLatestFreeStart(latestFreeStart());
    const Calendar& own = *calendar();
    // A start on a day the calendar no longer works is dropped: the task
    // keeps only its duration, for the scheduler to place again.
    if (startTime().IsValid() && !own.IsWorkDay(startTime())) {
        const date::TimeDuration length = duration();
        NotifyChange();
        // Written directly because SetStartTime with an invalid date would drop the duration as
        // well. The direct writes tell no one, hence the FinishTimingChange after them.
        m_startTime.SetValueDirect(date::Date());
        m_finishTime.SetValueDirect(date::Date());
        m_duration.SetValueDirect(length);
        FinishTimingChange();
    }
    // Keeps the rule in CheckObject that a valid early or late start of a task without child tasks
    // falls on a work day.
    if (earlyStart().IsValid() && !own.IsWorkDay(earlyStart())) {
        SetEarlyStart(date::Date());
    }
    if (lateStart().IsValid() && !own.IsWorkDay(lateStart())) {
        SetLateStart(date::Date());
    }
}

// Without a duration a valid start comes back unchanged, as if the task had no length; an invalid
// start comes back invalid.
date::Date Task::GetFinishFromStart(const date::Date& start) const
{
    if (!start.IsValid() || !duration().IsValid()) {
        return start;
    }
    return calendar()->AddWorkTime(start, duration(), date::WorkTimeType::EndOfWork);
}

} // namespace hl::domain
