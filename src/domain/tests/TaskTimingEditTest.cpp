// Edits of a task's start, finish and duration on the work week (Monday to
// Friday, 07:00 to 15:00), and the moves that keep the duration.

#include "SchedulingPlan.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// The task starts on Tuesday 7 May 2024 at 07:00 and lasts 8 hours, one full work day. The default
// calendar is set before the task is added, because a new task takes the project's default when it
// is created.
class TaskTimingEdits : public ::testing::Test {
protected:
    TaskTimingEdits()
    {
        Edit([&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
            project.GetProperty("defaultCalendar")->SetValue(std::any(AddWorkWeekCalendar(project, "Work week")));
            task = AddTimedTask(project, 8, Task::ConstraintType::NO_CONSTRAINT);
            task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 7, 7)));
        });
    }

    void Edit(const std::function<void()>& edit) { document.Edit("Edit", edit); }

    // Each call is an edit of its own, so do not use it where several changes must form one edit.
    template <class T>
    void Set(Object& object, const std::string& property, const T& value)
    {
        Edit([&] { object.GetProperty(property)->SetValue(std::any(value)); });
    }

    Document document;
    Project& project = document.GetProject();
    Task* task = nullptr;
};

} // namespace

TEST_F(TaskTimingEdits, DatesSnapToWorkAndTheTripleStaysConsistent)
{
    struct Case {
        const char* what;
        const char* property;
        std::any value;
        date::Date start;
        date::Date finish;
        date::TimeDuration duration;
    };
    // Each case starts from the result of the one before, so their order matters. In the second,
    // the start stays on Monday 13 May 07:00 and two full days give 16 hours. In the last, 292,000
    // hours are 36,500 work days or 7,300 weeks, about 140 years and so past the last date.
    const Case cases[] = {
        {"a start on Saturday moves to Monday morning", "startTime", date::Date(2024, 5, 11, 10),
            date::Date(2024, 5, 13, 7), date::Date(2024, 5, 13, 15), Hours(8)},
        {"a finish in the night moves back to the end of work", "finishTime", date::Date(2024, 5, 14, 20),
            date::Date(2024, 5, 13, 7), date::Date(2024, 5, 14, 15), Hours(16)},
        {"the duration keeps the start", "duration", Hours(4), date::Date(2024, 5, 13, 7),
            date::Date(2024, 5, 13, 11), Hours(4)},
        {"a finish at the start is a point", "finishTime", date::Date(2024, 5, 13, 7), date::Date(2024, 5, 13, 7),
            date::Date(2024, 5, 13, 7), Hours(0)},
        {"a finish before the start moves the start", "finishTime", date::Date(2024, 5, 10, 11),
            date::Date(2024, 5, 10, 11), date::Date(2024, 5, 10, 11), Hours(0)},
        {"a finish past the last date changes nothing", "duration", Hours(8 * 365 * 100.0),
            date::Date(2024, 5, 10, 11), date::Date(2024, 5, 10, 11), Hours(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit([&] { task->GetProperty(c.property)->SetValue(c.value); });
        EXPECT_EQ(task->startTime(), c.start);
        EXPECT_EQ(task->finishTime(), c.finish);
        EXPECT_EQ(task->duration(), c.duration);
    }
    // The cases end with a duration of zero, which would fit on the last day. With 8 hours, a
    // start on 2099-12-31 at 10:00 leaves 5 hours until 15:00, and the other 3 would fall in 2100.
    Edit([&] { task->GetProperty("duration")->SetValue(std::any(Hours(8))); });
    const std::string before = document.Save();
    Set(*task, "startTime", date::Date(2099, 12, 31, 10));
    EXPECT_TRUE(document.Save() == before) << "a finish past 2099-12-31 leaves the task as it was";
}

TEST_F(TaskTimingEdits, MovesKeepTheDurationAndPointsMoveWhole)
{
    Edit([&] { task->MoveFinishTime(date::Date(2024, 5, 9, 15)); });
    EXPECT_EQ(task->startTime(), date::Date(2024, 5, 9, 7));
    EXPECT_EQ(task->duration(), Hours(8));
    // From Friday 11:00 four hours fit before 15:00, and the other four run on Monday from 07:00
    // to 11:00.
    Edit([&] { task->MoveStartTime(date::Date(2024, 5, 10, 11)); });
    EXPECT_EQ(task->finishTime(), date::Date(2024, 5, 13, 11));
    EXPECT_EQ(task->duration(), Hours(8));

    Task* point = nullptr;
    Edit([&] {
        point = AddTimedTask(project, 0, Task::ConstraintType::NO_CONSTRAINT);
        // The empty duration leaves the task with a start but no finish, which the assertion below
        // makes sure of. Moving the finish then has no span to keep and sets the start itself.
        point->GetProperty("duration")->SetValue(std::any(date::TimeDuration()));
        point->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 7, 9)));
    });
    ASSERT_FALSE(point->finishTime().IsValid());
    Edit([&] { point->MoveFinishTime(date::Date(2024, 5, 8, 10)); });
    EXPECT_EQ(point->startTime(), date::Date(2024, 5, 8, 10)) << "a task with only a start moves as a point";
}

// The sum task spans its leaves, from 7 May 07:00 to 8 May 11:00. Moving its start by a day moves
// both leaves by a day and keeps the gap between them, so the finish becomes 9 May 11:00.
TEST_F(TaskTimingEdits, SumTasksMoveTheirLeavesAndRefuseTheirOwnTiming)
{
    Task* sum = nullptr;
    Task* other = nullptr;
    Edit([&] {
        sum = AddTimedTask(project, 0, Task::ConstraintType::NO_CONSTRAINT);
        task->SetTaskParent(sum);
        other = AddTimedTask(project, 4, Task::ConstraintType::NO_CONSTRAINT, sum);
        other->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 8, 7)));
    });
    ASSERT_EQ(sum->startTime(), date::Date(2024, 5, 7, 7));
    ASSERT_EQ(sum->finishTime(), date::Date(2024, 5, 8, 11));
    // One day later in absolute time: every leaf snaps in its own calendar.
    Set(*sum, "startTime", date::Date(2024, 5, 8, 7));
    EXPECT_EQ(task->startTime(), date::Date(2024, 5, 8, 7));
    EXPECT_EQ(other->startTime(), date::Date(2024, 5, 9, 7));
    EXPECT_EQ(sum->finishTime(), date::Date(2024, 5, 9, 11));
    const std::string before = document.Save();
    // Setting the finish or duration of a sum task directly is ignored without an exception, and
    // the equal saved texts show that the leaves stay put too.
    Edit([&] {
        sum->SetFinishTime(date::Date(2024, 6, 1));
        sum->SetDuration(Hours(1));
    });
    EXPECT_TRUE(document.Save() == before);
    // A negative duration throws even here, where a valid one would be ignored.
    EXPECT_THROW(Edit([&] { sum->SetDuration(Hours(-1)); }), Exception);
}
