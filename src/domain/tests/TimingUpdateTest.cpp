/*
 * Checks when a change to the plan leads to a scheduling run, how many runs it takes, and what a
 * failed run leaves behind. A counting hook stands in for the scheduler, so the tests see each run
 * and can make it fail or write to the plan. Edits go through property setters inside a
 * transaction, which mark the project's timings dirty; the run follows at the outermost commit, or
 * at once when it is forced or no transaction is open. The tests then compare the run count, the
 * dirty flag, the saved text and the stored failure.
 */
#include "SampleProject.h"

#include "domain/Message.h"
#include "domain/ProjectAnalysis.h"
#include "domain/Scheduler.h"
#include "domain/SchedulingFailure.h"
#include "serialization/HistoryManager.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Counts the scheduling runs while it lives; the run can be made to fail or
// to change the plan the way the scheduler does.
class CountingScheduler {
public:
    // The hook captures this. The fields above m_previous are initialized before SetHook runs, so
    // the hook never meets an unset counter or work function.
    CountingScheduler()
        : m_previous(Scheduler::SetHook([this](Project& project) { Run(project); }))
    {
    }
    // Puts the previous hook back before the members it used are destroyed. The tests declare the
    // counter after the document, so it goes first and the document is destroyed without it.
    ~CountingScheduler() { Scheduler::SetHook(m_previous); }
    // A copy would restore the hook a second time, while the installed hook still pointed at the
    // first object.
    CountingScheduler(const CountingScheduler&) = delete;
    CountingScheduler& operator=(const CountingScheduler&) = delete;

    int runs = 0;
    bool fail = false;
    std::function<void(Project&)> work;

private:
    void Run(Project& project)
    {
        // Counted before the possible throw, so a failed run counts as well: the failure tests
        // expect 1 after the first failure.
        ++runs;
        if (fail) {
            throw std::runtime_error("scheduling failed");
        }
        // An empty std::function would throw std::bad_function_call when called; without work, a
        // run only counts.
        if (work) {
            work(project);
        }
    }

    Scheduler::Hook m_previous;
};

} // namespace

// Sets a baseline with a forced run, then makes eleven start changes in one edit and expects a
// single run, whose results share the edit's undo step.
TEST(TimingUpdate, ChangesInOneTransactionAreScheduledOnceInTheSameStep)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    CountingScheduler scheduler;
    // Like the scheduler, derives timings from the plan and writes them
    // through the setters, which request updates of their own.
    scheduler.work = [&](Project&) {
        // A finish in non-working time moves back to the end of work before it.
        const date::Date finish = sample.cutTask->startTime() + date::TimeDuration::FromHours(30 * 24.0 + 1);
        sample.fillTask->GetProperty("finishTime")->SetValue(std::any(finish));
    };
    // The forced run writes the first finish: a cut start of 6 May 07:00 plus 30 days and 1 hour
    // is 5 June 08:00, in work time, so it stays.
    document->Edit("Calculate timings", [&] { project.UpdateTimings(true); });
    ASSERT_EQ(sample.fillTask->finishTime(), date::Date(2024, 6, 5, 8));
    const std::string before = document->Save();
    // Starts the count afresh, so that the check after the edit sees only the runs of that edit.
    scheduler.runs = 0;

    document->Edit("Move tasks", [&] {
        // Only the last of the ten starts, 16 May, counts for the single run. A run per setter
        // would show up as a count above 1.
        for (int day = 7; day < 17; ++day) {
            sample.cutTask->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, day, 7)));
        }
        sample.fillTask->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 21, 7)));
        EXPECT_EQ(scheduler.runs, 0) << "inside the transaction the update is only marked";
        EXPECT_TRUE(project.timingsDirty());
    });
    EXPECT_EQ(scheduler.runs, 1);
    EXPECT_FALSE(project.timingsDirty());
    // 16 May 07:00 plus 30 days and 1 hour is 15 June 08:00, a Saturday, so the finish moves back
    // to Friday at 15:00.
    EXPECT_EQ(sample.fillTask->finishTime(), date::Date(2024, 6, 14, 15));
    // The run's own writes must be part of the commit; written after it, they would stay behind as
    // pending changes.
    EXPECT_FALSE(document->GetManager().GetHistoryManager().IsChangesPending());

    // One undo takes the edit and its scheduling results back together.
    const std::string after = document->Save();
    document->Undo();
    EXPECT_TRUE(document->Save() == before);
    EXPECT_EQ(sample.fillTask->finishTime(), date::Date(2024, 6, 5, 8));
    document->Redo();
    EXPECT_TRUE(document->Save() == after);
    EXPECT_EQ(sample.fillTask->finishTime(), date::Date(2024, 6, 14, 15));
}

// Without a transaction there is no commit to wait for, so even an unforced update runs at once.
// Inside one, only the forced call runs, and it clears the mark, so the commit has nothing left to
// do.
TEST(TimingUpdate, RunsAtOnceOutsideATransactionOrWhenForced)
{
    Document document;
    Project& project = document.GetProject();
    CountingScheduler scheduler;
    document.GetManager().SetTransactionRequired(false);
    project.UpdateTimings(false);
    EXPECT_EQ(scheduler.runs, 1);
    EXPECT_FALSE(project.timingsDirty());

    {
        serialization::Transaction transaction(document.GetManager().GetTransactionManager());
        project.UpdateTimings(false);
        project.UpdateTimings(false);
        EXPECT_EQ(scheduler.runs, 1);
        EXPECT_TRUE(project.timingsDirty());
        project.UpdateTimings(true);
        EXPECT_EQ(scheduler.runs, 2);
        EXPECT_FALSE(project.timingsDirty());
        transaction.Commit("Calculate timings");
    }
    EXPECT_EQ(scheduler.runs, 2) << "nothing was pending at the commit";
}

// A forced run passes its exception on to the caller, and the project stays dirty. The second
// forced call must reach the hook again, which it could not if the first had left the project
// marked as being scheduled.
TEST(TimingUpdate, AFailedRunStaysPendingAndRunsAgain)
{
    Document document;
    Project& project = document.GetProject();
    CountingScheduler scheduler;
    serialization::Transaction transaction(document.GetManager().GetTransactionManager());
    project.UpdateTimings(false);
    ASSERT_TRUE(project.timingsDirty());

    scheduler.fail = true;
    EXPECT_THROW(project.UpdateTimings(true), std::runtime_error);
    EXPECT_TRUE(project.timingsDirty()) << "the update is still pending";
    EXPECT_EQ(scheduler.runs, 1);

    scheduler.fail = false;
    project.UpdateTimings(true);
    EXPECT_EQ(scheduler.runs, 2) << "the re-entry guard was released";
    EXPECT_FALSE(project.timingsDirty());
    transaction.Commit("Retry");
}

// The inner commit must not schedule, as the outer transaction may still change the plan: the
// count stays 0 until the outer commit and is then 1.
TEST(TimingUpdate, NestedTransactionsScheduleAtTheOutermostCommit)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    CountingScheduler scheduler;
    serialization::TransactionManager& manager = document->GetManager().GetTransactionManager();
    {
        serialization::Transaction outer(manager);
        {
            serialization::Transaction inner(manager);
            sample.cutTask->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 8, 7)));
            inner.Commit("Inner");
        }
        EXPECT_EQ(scheduler.runs, 0);
        outer.Commit("Outer");
    }
    EXPECT_EQ(scheduler.runs, 1);
    EXPECT_FALSE(document->GetProject().timingsDirty());
}

// Unlike a forced run, a run that fails at the commit does not throw out of Edit: the moved start
// stays committed and the update stays pending for a later edit.
TEST(TimingUpdate, AFailureAtTheCommitKeepsTheEditAndThePendingUpdate)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    CountingScheduler scheduler;
    scheduler.fail = true;
    const std::string before = document->Save();
    document->Edit("Move", [&] {
        sample.cutTask->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 8, 7)));
    });
    EXPECT_EQ(scheduler.runs, 1);
    EXPECT_EQ(sample.cutTask->startTime(), date::Date(2024, 5, 8, 7));
    EXPECT_TRUE(project.timingsDirty()) << "still pending";
    EXPECT_FALSE(document->GetManager().GetHistoryManager().IsChangesPending());
    ASSERT_NO_THROW(document->CheckObjects());

    scheduler.fail = false;
    // Unforced, so the request only joins the pending update and the commit makes one run, the
    // second in all.
    document->Edit("Calculate timings", [&] { project.UpdateTimings(false); });
    EXPECT_EQ(scheduler.runs, 2);
    EXPECT_FALSE(project.timingsDirty());
    document->Undo();
    document->Undo();
    EXPECT_TRUE(document->Save() == before);
}

// Follows a stored failure through its life: set by a failed run, kept while the cause remains,
// replaced by a failure of another kind, and cleared by the first run that succeeds.
TEST(TimingUpdate, AFailureAtTheCommitIsReportedUntilARunSucceeds)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    CountingScheduler scheduler;
    // The run cannot place the cut task while its priority is above 900.
    scheduler.work = [&](Project&) {
        if (sample.cutTask->priority() > 900) {
            throw TaskSchedulingError("no work time left", *sample.cutTask);
        }
    };
    // Collects the objects that the analysis reports a scheduling failure on, in message order.
    // Messages with other codes are skipped, so other findings about the sample plan do not
    // disturb the comparison.
    const auto failureMessages = [&] {
        std::vector<const Object*> objects;
        for (const Message& message : AnalyzeProject(project)) {
            if (message.GetCode() == Code::ERROR_SCHEDULING_FAILED) {
                EXPECT_EQ(message.GetSeverity(), Message::Severity::ERROR);
                objects.push_back(&message.GetObject());
            }
        }
        return objects;
    };
    EXPECT_FALSE(project.GetSchedulingFailure());
    EXPECT_TRUE(failureMessages().empty());

    // 1000 is above the limit of 900 in the work function, so the run at this commit throws with
    // the cut task attached.
    document->Edit("Raise", [&] { sample.cutTask->GetProperty("priority")->SetValue(std::any(1000)); });
    EXPECT_EQ(sample.cutTask->priority(), 1000) << "the edit is committed";
    ASSERT_TRUE(project.GetSchedulingFailure());
    EXPECT_EQ(project.GetSchedulingFailure()->message, "no work time left");
    EXPECT_EQ(project.GetSchedulingFailureTask(), sample.cutTask);
    EXPECT_EQ(failureMessages(), std::vector<const Object*> {sample.cutTask});
    EXPECT_TRUE(project.timingsDirty());

    // Another edit that leaves the cause keeps the report.
    document->Edit("Rename", [&] { sample.fillTask->SetName("Fill"); });
    EXPECT_EQ(failureMessages(), std::vector<const Object*> {sample.cutTask});

    // A failure that names no task is reported on the project.
    scheduler.fail = true;
    // The hook now throws a plain std::runtime_error, which carries no task. The new failure
    // replaces the stored one, so the report moves from the cut task to the project.
    document->Edit("Rename", [&] { sample.fillTask->SetName("Fill again"); });
    EXPECT_EQ(project.GetSchedulingFailureTask(), nullptr);
    EXPECT_EQ(failureMessages(), std::vector<const Object*> {&project});
    scheduler.fail = false;

    // 500 is within the limit, so this commit's run succeeds and takes both the failure and the
    // pending mark away.
    document->Edit("Lower", [&] { sample.cutTask->GetProperty("priority")->SetValue(std::any(500)); });
    EXPECT_FALSE(project.GetSchedulingFailure());
    EXPECT_TRUE(failureMessages().empty());
    EXPECT_FALSE(project.timingsDirty());
}
