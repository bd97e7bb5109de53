#include "CloudHubTestSupport.h"

#include "NotificationManager/RPCAsyncQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace jov::cloud;
using oesdk_test::RecordingSubscriber;

namespace {

// Remembers the order in which commands ran.
struct QueueRunLog
{
    std::mutex mutex;
    std::vector<std::string> order;
    void Add(const std::string& name)
    {
        std::lock_guard lock(mutex);
        order.push_back(name);
    }
};

class NamedQueueCommand : public IAsyncCommandBase
{
public:
    enum class Outcome { Succeed, Fail, ThrowRuntime, ThrowOther };
    NamedQueueCommand(QueueRunLog& log, std::string name, Outcome outcome = Outcome::Succeed)
        : m_log(log), m_name(std::move(name)), m_outcome(outcome) {}
    bool Execute() override
    {
        m_log.Add(m_name);
        switch (m_outcome) {
        case Outcome::Succeed: return true;
        case Outcome::Fail: return false;
        case Outcome::ThrowRuntime: throw std::runtime_error(m_name);
        case Outcome::ThrowOther: throw 42;
        }
        return false;
    }

private:
    QueueRunLog& m_log;
    std::string m_name;
    Outcome m_outcome;
};

// Runs until released, so a test can look at the queue while it runs.
class GatedQueueCommand : public IAsyncCommandBase
{
public:
    GatedQueueCommand(std::promise<void>& started, std::shared_future<void> release, bool result)
        : m_started(started), m_release(std::move(release)), m_result(result) {}
    bool Execute() override
    {
        m_started.set_value();
        m_release.wait();
        return m_result;
    }

private:
    std::promise<void>& m_started;
    std::shared_future<void> m_release;
    bool m_result;
};

class ThrowingResultSubscriber : public IAsyncCommandResultNotification
{
public:
    void OnAsyncCommandResult(const AsyncCommandResult&) override { throw std::runtime_error("subscriber"); }
};

std::u16string QueueU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

} // namespace

TEST(CloudCommandQueue, UrgentCommandRunsFirstNumbersFollowQueueing)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    EXPECT_EQ(queue.Enqueue(new NamedQueueCommand(log, "A"), 10, false), 1u);
    EXPECT_EQ(queue.Enqueue(new NamedQueueCommand(log, "B"), 20, false), 2u);
    EXPECT_EQ(queue.Enqueue(new NamedQueueCommand(log, "C"), 30, true), 3u);
    EXPECT_EQ(queue.GetCommandState(2), CRPCAsyncQueue::Queued);
    queue.Start();
    ASSERT_TRUE(subscriber.WaitForResults(3));
    queue.Stop();
    EXPECT_EQ(log.order, (std::vector<std::string>{"C", "A", "B"}));
    const auto results = subscriber.Results();
    EXPECT_EQ(results[0].commandNumber, 3u);
    EXPECT_EQ(results[0].context, 30u);
    EXPECT_TRUE(results[0].succeeded);
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_EQ(queue.GetCommandState(1), CRPCAsyncQueue::Done);
    EXPECT_EQ(queue.GetRunningCommand(), 0u);
}

TEST(CloudCommandQueue, CounterWrapsToOneNeverZero)
{
    CCoreEventHandling hub;
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    queue.SetCounterForTesting(4294967294u);
    EXPECT_EQ(queue.Enqueue(new NamedQueueCommand(log, "x"), 0, false), 4294967295u);
    EXPECT_EQ(queue.Enqueue(new NamedQueueCommand(log, "y"), 0, false), 1u);
}

TEST(CloudCommandQueue, FailuresAreReportedAndTheWorkerGoesOn)
{
    struct Case { NamedQueueCommand::Outcome outcome; const char* log; };
    const Case cases[] = {
        {NamedQueueCommand::Outcome::Fail, nullptr},
        {NamedQueueCommand::Outcome::ThrowRuntime, "invokeAsync failed with run_time error: x"},
        {NamedQueueCommand::Outcome::ThrowOther, "invokeAsync failed with unknown error."},
    };
    for (const Case& c : cases) {
        CCoreEventHandling hub;
        RecordingSubscriber subscriber;
        hub.Subscribe(&subscriber);
        QueueRunLog log;
        CRPCAsyncQueue queue(hub);
        queue.Enqueue(new NamedQueueCommand(log, "x", c.outcome), 1, false);
        queue.Enqueue(new NamedQueueCommand(log, "next"), 2, false);
        queue.Start();
        ASSERT_TRUE(subscriber.WaitForResults(2));
        queue.Stop();
        const auto results = subscriber.Results();
        EXPECT_FALSE(results[0].succeeded);
        EXPECT_FALSE(results[0].cancelled);
        EXPECT_TRUE(results[1].succeeded);
        const auto texts = subscriber.LogTexts();
        if (c.log) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0], QueueU16(c.log));
            EXPECT_EQ(subscriber.logs[0].level, 3);
        }
        EXPECT_EQ(texts.back(), u"CRPCAsyncQueue::asyncCommandsWorker thread interrupted.");
    }
}

TEST(CloudCommandQueue, CancellingAQueuedCommandPostsAtOnce)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    const auto number = queue.Enqueue(new NamedQueueCommand(log, "A"), 77, false);
    EXPECT_TRUE(queue.CancelCommand(number));
    ASSERT_EQ(subscriber.results.size(), 1u);
    EXPECT_TRUE(subscriber.results[0].cancelled);
    EXPECT_FALSE(subscriber.results[0].succeeded);
    EXPECT_EQ(subscriber.results[0].context, 77u);
    EXPECT_FALSE(queue.CancelCommand(number));
    EXPECT_EQ(subscriber.results.size(), 1u);
    EXPECT_FALSE(queue.CancelCommand(999));
}

TEST(CloudCommandQueue, StatesAndCancellingTheRunningCommand)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    std::promise<void> started;
    std::promise<void> release;
    const auto running = queue.Enqueue(new GatedQueueCommand(started, release.get_future().share(), false), 0, false);
    const auto waiting = queue.Enqueue(new NamedQueueCommand(log, "W"), 0, false);
    queue.Start();
    started.get_future().wait();

    EXPECT_EQ(queue.GetRunningCommand(), running);
    EXPECT_EQ(queue.GetCommandState(running), CRPCAsyncQueue::Running);
    EXPECT_EQ(queue.GetCommandState(waiting), CRPCAsyncQueue::Queued);
    EXPECT_EQ(queue.GetCommandState(waiting + 5), CRPCAsyncQueue::Ahead);
    EXPECT_EQ(queue.GetCommandState(running - 1), CRPCAsyncQueue::Done);

    EXPECT_TRUE(queue.CancelCommand(running));
    release.set_value();
    ASSERT_TRUE(subscriber.WaitForResults(2));
    queue.Stop();
    const auto results = subscriber.Results();
    EXPECT_EQ(results[0].commandNumber, running);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_EQ(results[1].commandNumber, waiting);
    EXPECT_FALSE(results[1].cancelled);
    EXPECT_TRUE(results[1].succeeded);
    EXPECT_FALSE(hub.IsCommandCancelled(running));
}

TEST(CloudCommandQueue, CancelAllPostsEveryQueuedCommandAsNotCancelled)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    queue.Enqueue(new NamedQueueCommand(log, "A"), 1, false);
    queue.Enqueue(new NamedQueueCommand(log, "B"), 2, false);
    queue.CancelAll();
    ASSERT_EQ(subscriber.results.size(), 2u);
    for (const auto& result : subscriber.results) {
        EXPECT_FALSE(result.cancelled);
        EXPECT_FALSE(result.succeeded);
    }
    EXPECT_EQ(subscriber.results[0].context, 1u);
    EXPECT_EQ(subscriber.results[1].context, 2u);
    queue.Start();
    queue.Stop();
    EXPECT_TRUE(log.order.empty());
}

TEST(CloudCommandQueue, StopThenStartRunsWhatWasQueuedBetween)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    queue.Start();
    queue.Enqueue(new NamedQueueCommand(log, "first"), 0, false);
    ASSERT_TRUE(subscriber.WaitForResults(1));
    queue.Stop();
    queue.Enqueue(new NamedQueueCommand(log, "second"), 0, false);
    queue.Start();
    ASSERT_TRUE(subscriber.WaitForResults(2));
    queue.Stop();
    EXPECT_EQ(log.order, (std::vector<std::string>{"first", "second"}));
}

TEST(CloudCommandQueue, ThrowingResultSubscriberDoesNotEndTheWorker)
{
    CCoreEventHandling hub;
    ThrowingResultSubscriber thrower;
    RecordingSubscriber subscriber;
    hub.Subscribe(&thrower);
    hub.Subscribe(&subscriber);
    QueueRunLog log;
    CRPCAsyncQueue queue(hub);
    queue.Start();
    queue.Enqueue(new NamedQueueCommand(log, "one"), 0, false);
    ASSERT_TRUE(subscriber.WaitForResults(1));
    queue.Enqueue(new NamedQueueCommand(log, "two"), 0, false);
    ASSERT_TRUE(subscriber.WaitForResults(2));
    queue.Stop();
    EXPECT_EQ(queue.GetRunningCommand(), 0u);
    hub.Unsubscribe(&thrower);
    const auto texts = subscriber.LogTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Command result subscriber failed: subscriber"), texts.end());
    for (const auto& l : subscriber.logs)
        if (l.text == u"Command result subscriber failed: subscriber")
            EXPECT_EQ(l.level, 3);
}
