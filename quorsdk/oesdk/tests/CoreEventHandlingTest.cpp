#include "CloudHubTestSupport.h"

#include "NotificationManager/ProgressHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>
#include <string>

using namespace jov::cloud;
using oesdk_test::LogOnlySubscriber;
using oesdk_test::RecordingSubscriber;
using oesdk_test::U16;

namespace {

LogMessage HubLogRecord(const char* text)
{
    LogMessage m;
    m.level = 0;
    m.text = U16(text);
    return m;
}

} // namespace

TEST(CloudEventHub, SubscribingTwiceDeliversOnce)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    hub.Subscribe(&subscriber);
    hub.Log(0, "hello %d", 1);
    ASSERT_EQ(subscriber.logs.size(), 1u);
    EXPECT_EQ(subscriber.logs[0].text, u"hello 1");
}

TEST(CloudEventHub, OneSubscribeCoversEveryKindAndOneUnsubscribeRemovesAll)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    const auto listedIn = [&] {
        return std::vector<bool>{hub.CommandResults().Contains(&subscriber), hub.LogMessages().Contains(&subscriber),
                                 hub.TransferProgress().Contains(&subscriber)};
    };
    hub.Subscribe(&subscriber);
    EXPECT_EQ(listedIn(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(subscriber.Source(), &hub);

    hub.Unsubscribe(&subscriber);
    EXPECT_EQ(listedIn(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(subscriber.Source(), nullptr);
}

TEST(CloudEventHub, SubscriberOfOneKindIsSkippedForTheOthers)
{
    CCoreEventHandling hub;
    LogOnlySubscriber subscriber;
    hub.Subscribe(&subscriber);
    EXPECT_TRUE(hub.LogMessages().Contains(&subscriber));
    EXPECT_FALSE(hub.CommandResults().Contains(&subscriber));
    hub.SubscribeNotification(0, &subscriber); // not implemented: nothing
    hub.SubscribeNotification(7, &subscriber); // unknown kind: nothing
    EXPECT_EQ(hub.CommandResults().HandlerCount(), 0u);
}

TEST(CloudEventHub, DestroyedSubscriberLeavesEveryList)
{
    CCoreEventHandling hub;
    {
        RecordingSubscriber subscriber;
        hub.Subscribe(&subscriber);
        EXPECT_EQ(hub.LogMessages().HandlerCount(), 1u);
    }
    EXPECT_EQ(hub.CommandResults().HandlerCount(), 0u);
    EXPECT_EQ(hub.LogMessages().HandlerCount(), 0u);
    EXPECT_EQ(hub.TransferProgress().HandlerCount(), 0u);
    hub.Log(0, "nobody listens"); // must not reach a destroyed subscriber
}

TEST(CloudEventHub, MovedSubscriberHearsOnlyTheNewHub)
{
    CCoreEventHandling hubA;
    CCoreEventHandling hubB;
    {
        RecordingSubscriber subscriber;
        hubA.Subscribe(&subscriber);
        hubB.Subscribe(&subscriber);
        hubA.Log(0, "from A");
        hubB.Log(0, "from B");
        ASSERT_EQ(subscriber.logs.size(), 1u);
        EXPECT_EQ(subscriber.logs[0].text, u"from B");
        EXPECT_EQ(hubA.LogMessages().HandlerCount(), 0u);
    }
    EXPECT_EQ(hubB.LogMessages().HandlerCount(), 0u);
}

TEST(CloudEventHub, SubscriberMayOutliveItsHub)
{
    RecordingSubscriber subscriber;
    {
        CCoreEventHandling hub;
        hub.Subscribe(&subscriber);
    }
    EXPECT_EQ(subscriber.Source(), nullptr);
}

TEST(CloudEventHub, HandlerListAddWithSameKeyReplaces)
{
    LogMessageHandlers list;
    LogOnlySubscriber key;
    int first = 0;
    int second = 0;
    list.Add([&](const LogMessage&) { ++first; }, &key);
    list.Add([&](const LogMessage&) { ++second; }, &key);
    EXPECT_EQ(list.HandlerCount(), 1u);
    list.Notify(HubLogRecord("x"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    list.Remove(&key);
}

TEST(CloudEventHub, HandlerMayUseItsOwnListAndAThrowLeavesItUnlocked)
{
    LogMessageHandlers list;
    LogOnlySubscriber key;
    LogOnlySubscriber other;
    int depth = 0;
    list.Add([&](const LogMessage& m) {
        if (++depth == 1) {
            list.Add([](const LogMessage&) {}, &other); // same thread: no deadlock
            list.Notify(m);
        }
    }, &key);
    list.Notify(HubLogRecord("x"));
    EXPECT_EQ(depth, 2);
    list.Remove(&other);

    list.Add([](const LogMessage&) { throw std::runtime_error("handler"); }, &key);
    EXPECT_THROW(list.Notify(HubLogRecord("x")), std::runtime_error);
    std::thread([&] { list.Remove(&key); }).join(); // another thread can lock it
    EXPECT_EQ(list.HandlerCount(), 0u);
}

TEST(CloudEventHub, NotifyEachGoesOnPastAThrowingHandler)
{
    LogMessageHandlers list;
    LogOnlySubscriber first;
    LogOnlySubscriber second;
    LogOnlySubscriber* lower = &first < &second ? &first : &second;
    LogOnlySubscriber* higher = lower == &first ? &second : &first;
    int delivered = 0;
    int failures = 0;
    list.Add([](const LogMessage&) { throw std::runtime_error("bad"); }, lower);
    list.Add([&](const LogMessage&) { ++delivered; }, higher);
    list.NotifyEach(HubLogRecord("x"), [&](std::exception_ptr) { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(delivered, 1);
    list.Remove(lower);
    list.Remove(higher);
}

struct LogLengthCase
{
    std::size_t length;
    bool whole;
};

class CloudEventHubLogLength : public ::testing::TestWithParam<LogLengthCase>
{
};

TEST_P(CloudEventHubLogLength, LongTextsArriveWholeOrMarked)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    std::string text(GetParam().length, 'a');
    if (!text.empty())
        text[0] = 'b';
    hub.Log(0, "%s", text.c_str());
    ASSERT_EQ(subscriber.logs.size(), 1u);
    const std::u16string& got = subscriber.logs[0].text;
    if (GetParam().whole) {
        EXPECT_EQ(got, U16(text));
    } else {
        ASSERT_EQ(got.size(), 100u);
        EXPECT_EQ(got.substr(0, 3), u"!#!");
        EXPECT_EQ(got.substr(3), std::u16string(97, u'a'));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, CloudEventHubLogLength,
                         ::testing::Values(LogLengthCase{0, true}, LogLengthCase{2048, true},
                                           LogLengthCase{2049, true}, LogLengthCase{3000, true},
                                           LogLengthCase{32769, true}, LogLengthCase{131072, true},
                                           LogLengthCase{131073, false}));

TEST(CloudEventHub, UnpublishedLevelPostsNothingAndIsNotFormatted)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    // A format that would read a missing argument: never formatted at -1.
    hub.Log(-1, "%s %s %s", "secret", "token", "x");
    EXPECT_TRUE(subscriber.logs.empty());
    hub.Log(2, "failed %s", "request");
    ASSERT_EQ(subscriber.logs.size(), 1u);
    EXPECT_EQ(subscriber.logs[0].level, 2);
}

TEST(CloudEventHub, LogTextIsDecodedFromUtf8)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    hub.Log(0, "%s", "Stra\xc3\x9f" "e");
    ASSERT_EQ(subscriber.logs.size(), 1u);
    EXPECT_EQ(subscriber.logs[0].text, u"Stra\u00dfe");
}

TEST(CloudErrorStore, OldRecordIsDeliveredOnceNewerOneStays)
{
    CCoreEventHandling hub;
    std::uint64_t now = 1'000'000'000;
    hub.SetErrorClock([&] { return now; });
    RPCErrorInfo old;
    old.message = u"old";
    hub.AddError(old);
    now += 301'000;
    RPCErrorInfo fresh;
    fresh.message = u"fresh";
    hub.AddError(fresh);

    RPCErrorList first = hub.GetErrors();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.front().message, u"fresh");
    EXPECT_EQ(first.back().message, u"old");
    EXPECT_EQ(first.back().time, 1'000'000'000u);

    RPCErrorList second;
    second.push_back(RPCErrorInfo{});
    hub.CopyErrors(second);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second.back().message, u"fresh");
}

TEST(CloudErrorStore, GetErrorGivesNewestOfCommandAndTagsLast)
{
    CCoreEventHandling hub;
    RPCErrorInfo a;
    a.message = u"first";
    a.commandNumber = 4;
    hub.AddError(a);
    RPCErrorInfo b;
    b.message = u"second";
    {
        // Recorded while the command runs on this thread.
        const jov::cloud::CRPCErrors::ThreadCommand running(4);
        hub.AddError(b);
        hub.SetLastErrorCommand(4);
    }

    EXPECT_EQ(hub.GetError(4).message, u"second");
    const RPCErrorInfo none = hub.GetError(9);
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.message.empty());
    hub.ClearErrors();
    EXPECT_TRUE(hub.GetErrors().empty());
}

TEST(CloudErrorStore, ACommandIsNeverTaggedWithAnOlderUnrelatedFailure)
{
    CCoreEventHandling hub;
    RPCErrorInfo earlier;
    earlier.message = u"earlier failure of another caller";
    hub.AddError(earlier);
    {
        const jov::cloud::CRPCErrors::ThreadCommand running(7);
        // The command itself failed without a request error of its own.
        hub.SetLastErrorCommand(7);
    }
    EXPECT_TRUE(hub.GetError(7).message.empty());
    EXPECT_EQ(hub.GetErrors().front().commandNumber, 0u);

    // A failure while the command runs is its own, tagged or not.
    {
        const jov::cloud::CRPCErrors::ThreadCommand running(8);
        RPCErrorInfo own;
        own.message = u"own failure";
        hub.AddError(own);
    }
    EXPECT_EQ(hub.GetError(8).message, u"own failure");
    // Another thread's failure is not.
    RPCErrorInfo outside;
    outside.message = u"outside";
    std::thread([&] { hub.AddError(outside); }).join();
    EXPECT_EQ(hub.GetErrors().front().commandNumber, 0u);
}

TEST(CloudErrorStore, GetErrorForgetsAnOldRecordAfterHandingItOut)
{
    CCoreEventHandling hub;
    std::uint64_t now = 5'000'000;
    hub.SetErrorClock([&] { return now; });
    RPCErrorInfo e;
    e.commandNumber = 3;
    e.message = u"stale";
    hub.AddError(e);
    now += 301'000;
    EXPECT_EQ(hub.GetError(3).message, u"stale");
    EXPECT_TRUE(hub.GetError(3).message.empty());
}

TEST(CloudCancellation, TransferSeesItsCommandCancelledUntilCleared)
{
    CCoreEventHandling hub;
    int first = 0;
    int second = 0;
    int third = 0;
    EXPECT_FALSE(hub.IsTransferCancelled(&first));
    hub.RegisterTransfer(5, &first);
    hub.RegisterTransfer(5, &second);
    hub.RegisterTransfer(6, &third);
    hub.RegisterTransfer(0, &third); // number 0: ignored
    EXPECT_FALSE(hub.IsTransferCancelled(&first));

    hub.MarkCommandCancelled(5);
    EXPECT_TRUE(hub.IsCommandCancelled(5));
    EXPECT_TRUE(hub.IsTransferCancelled(&first));
    EXPECT_TRUE(hub.IsTransferCancelled(&second));
    EXPECT_FALSE(hub.IsTransferCancelled(&third));

    hub.ClearCommandCancel(5);
    EXPECT_FALSE(hub.IsTransferCancelled(&first));
    // Every handle of the command is released: a later command reusing the
    // second handle's number must not find the stale mapping.
    hub.MarkCommandCancelled(5);
    EXPECT_FALSE(hub.IsTransferCancelled(&first));
    EXPECT_FALSE(hub.IsTransferCancelled(&second));
    hub.ClearCommandCancel(5);
}

TEST(CloudProgress, PostsOnlyChangedCounters)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    ProgressHandler download(ProgressHandler::DownloadMode, u"plan.xml", hub.TransferProgress(), 12);
    download.OnStart();
    download.OnProgress(0, 0, 0, 0);     // total still 0: nothing
    download.OnProgress(100, 10, 50, 5);
    download.OnProgress(100, 10, 50, 9); // same download counters: nothing
    download.OnProgress(100, 100, 0, 0);
    download.OnFinished();

    ProgressHandler upload(ProgressHandler::UploadMode, u"up.bin", hub.TransferProgress(), 13);
    upload.OnProgress(7, 7, 40, 20);
    upload.OnFailed();

    struct Expected { std::int32_t state; std::int64_t done; std::int64_t total; std::uint32_t command; };
    const Expected expected[] = {{0, 0, 0, 12}, {1, 10, 100, 12}, {1, 100, 100, 12}, {3, 100, 100, 12},
                                 {2, 20, 40, 13}, {4, 20, 40, 13}};
    ASSERT_EQ(subscriber.progresses.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subscriber.progresses[i].state, expected[i].state);
        EXPECT_EQ(subscriber.progresses[i].transferred, expected[i].done);
        EXPECT_EQ(subscriber.progresses[i].total, expected[i].total);
        EXPECT_EQ(subscriber.progresses[i].commandNumber, expected[i].command);
    }
    EXPECT_EQ(subscriber.progresses[0].fileName, u"plan.xml");
    EXPECT_EQ(download.GetCommandNumber(), 12u);
}

TEST(CloudProgress, LargeCountersKeepSixtyFourBits)
{
    CCoreEventHandling hub;
    RecordingSubscriber subscriber;
    hub.Subscribe(&subscriber);
    ProgressHandler upload(ProgressHandler::UploadMode, u"big", hub.TransferProgress(), 1);
    const std::int64_t big = 5'000'000'000;
    upload.OnProgress(0, 0, big, big - 1);
    ASSERT_EQ(subscriber.progresses.size(), 1u);
    EXPECT_EQ(subscriber.progresses[0].total, big);
    EXPECT_EQ(subscriber.progresses[0].transferred, big - 1);
}
