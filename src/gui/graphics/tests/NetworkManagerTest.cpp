/*
 * Checks the network manager against a server on the loopback address: one manager per thread,
 * delivery of bodies, cancelled, failed, refused and oversized requests, and the blocking call for
 * worker threads. Get returns before the answer is there, so the tests run events until a callback
 * or a log message shows the outcome. Blocking requests are made through RunOnWorker, since they
 * are refused on the GUI thread.
 */
#include "DocumentTestSupport.h"
#include "LogCapture.h"
#include "LoopbackFeedServer.h"
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Exception.h"
#include "gui/framework/NetworkManager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace hl::gui::test {
namespace {

using Answer = LoopbackFeedServer::Answer;

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureShellTestApplication(); }
};

TEST_F(NetworkManagerTest, EachThreadHasItsOwnManagerWithItsOwnCacheFolder)
{
    NetworkManager* gui = &NetworkManager::GetInstance();
    EXPECT_EQ(&NetworkManager::GetInstance(), gui);
    NetworkManager* first = nullptr;
    NetworkManager* second = nullptr;
    QString firstFolder;
    QString secondFolder;
    QThread* one = QThread::create([&] {
        first = &NetworkManager::GetInstance();
        EXPECT_EQ(&NetworkManager::GetInstance(), first);
        // The folder is copied while its thread runs; after the threads end, the pointers are only
        // compared and not followed.
        firstFolder = first->GetCacheFolder();
        // Both threads live at once, so their caches are both in use.
        QThread* two = QThread::create([&] {
            second = &NetworkManager::GetInstance();
            secondFolder = second->GetCacheFolder();
        });
        two->start();
        // The outer thread waits here, so its manager still exists when the inner one is created.
        // Otherwise both could get the same address and the comparison below would prove nothing.
        two->wait();
        delete two;
    });
    one->start();
    one->wait();
    delete one;
    EXPECT_NE(first, gui);
    EXPECT_NE(first, second);
    EXPECT_NE(firstFolder, secondFolder);
    EXPECT_NE(firstFolder, gui->GetCacheFolder());
}

TEST_F(NetworkManagerTest, ReceiverOfAnotherThreadFailsBeforeSending)
{
    LoopbackFeedServer server("body");
    QObject receiver;
    std::string failure;
    RunOnWorker([&] {
        // An exception cannot cross into the waiting thread, so it is caught on the worker and
        // handed over as text.
        try {
            NetworkManager::GetInstance().Get(server.GetBaseAddress() + "tile", &receiver, {}, false);
        } catch (const std::exception& exception) {
            failure = exception.what();
        }
    });
    EXPECT_NE(failure.find("IsObjectInCurrentThread(receiver)"), std::string::npos) << failure;
    // Gives a request sent by mistake time to reach the server before its list of paths is
    // checked.
    QThread::msleep(50);
    EXPECT_TRUE(server.GetRequestedPaths().isEmpty());
}

TEST_F(NetworkManagerTest, GetHandsTheBodyToTheCallback)
{
    LoopbackFeedServer server("the body");
    QObject receiver;
    QByteArray body;
    NetworkManager::GetInstance().Get(server.GetBaseAddress() + "data", &receiver,
        [&](const QByteArray& reply) { body = reply; }, true);
    // The body arrives through the event loop, so the test has to run events until the callback
    // has filled it.
    ASSERT_TRUE(RunEventsUntil([&] { return !body.isEmpty(); }));
    EXPECT_EQ(body, "the body");
}

// A receiver that goes before its answer (a dialog closed at its time limit)
// stops the request: nothing keeps it running, or retries it, afterwards.
TEST_F(NetworkManagerTest, AReceiverGoneBeforeTheAnswerStopsItsRequest)
{
    // The last field holds the answer back, which keeps the request open until the receiver is
    // destroyed.
    LoopbackFeedServer stalled([](const QString&) { return Answer {200, "text/plain", {}, true}; });
    auto receiver = std::make_unique<QObject>();
    bool called = false;
    NetworkManager& manager = NetworkManager::GetInstance();
    manager.Get(stalled.GetBaseAddress() + "stall", receiver.get(),
        [&](const QByteArray&) { called = true; }, [&](const QString&) { called = true; });
    // Running replies are children of the manager, so counting them shows whether a request is
    // still alive.
    ASSERT_EQ(manager.findChildren<QNetworkReply*>().size(), 1);
    receiver.reset();
    ASSERT_TRUE(RunEventsUntil([&] {
        // Objects released with deleteLater are not deleted by ordinary event processing at this
        // level, so their deletion is requested explicitly; otherwise the reply could stay listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return manager.findChildren<QNetworkReply*>().isEmpty();
    }));
    // Both the success and the failure callback set this flag, so neither may run.
    EXPECT_FALSE(called);
}

TEST_F(NetworkManagerTest, FailingGetLogsWithoutItsQueryAndNeverCallsBack)
{
    LoopbackFeedServer server([](const QString&) { return Answer {404, "text/html", "<html>gone</html>", false}; });
    serialization::test::LogCapture log;
    QObject receiver;
    bool called = false;
    NetworkManager::GetInstance().Get(server.GetBaseAddress() + "missing?key=secret-key", &receiver,
        [&](const QByteArray&) { called = true; }, false);
    // No callback reports this failure, so the log entry is the sign that the request is over. The
    // path and the status must be in it, the query must not.
    ASSERT_TRUE(RunEventsUntil([&] { return log.GetText().find("missing") != std::string::npos; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(log.GetText().find("secret-key"), std::string::npos) << log.GetText();
    EXPECT_NE(log.GetText().find("404"), std::string::npos) << log.GetText();
}

TEST_F(NetworkManagerTest, OnlyHttpAndHttpsAreFetched)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/file", "qrc:/icons/x.png", "data:,text"}) {
        SCOPED_TRACE(url);
        // A new capture for each address, so a message about one cannot satisfy the check for the
        // next.
        serialization::test::LogCapture log;
        QObject receiver;
        EXPECT_FALSE(GuiErrorOf([&] { NetworkManager::GetInstance().Get(QString(url), &receiver, {}, true); })
                         .isEmpty());
        EXPECT_FALSE(log.GetText().empty());
    }
}

TEST_F(NetworkManagerTest, ReplyOverTheLimitFails)
{
    // The body is 1024 bytes over the limit, so it must be dropped and reported, not handed to the
    // callback.
    const QByteArray huge(static_cast<int>(NetworkManager::MaxReplySize) + 1024, 'x');
    LoopbackFeedServer server([&](const QString&) { return Answer {200, "application/octet-stream", huge, false}; });
    serialization::test::LogCapture log;
    QObject receiver;
    bool called = false;
    NetworkManager::GetInstance().Get(server.GetBaseAddress() + "huge", &receiver,
        [&](const QByteArray&) { called = true; }, false);
    ASSERT_TRUE(RunEventsUntil([&] { return log.GetText().find("larger") != std::string::npos; }));
    EXPECT_FALSE(called);
}

TEST_F(NetworkManagerTest, BlockingPostReturnsTheBodyOrNothingAfterTheLimit)
{
    LoopbackFeedServer server([](const QString& path) {
        return path.contains("stall") ? Answer {200, "text/plain", {}, true} : Answer {200, "text/plain", "posted", false};
    });
    QByteArray answered;
    RunOnWorker([&] {
        // The 5 second limit leaves ample room for an answer that comes at once; the stalled call
        // below gets 300 ms so that it does run out.
        answered = BlockingRequest<RequestType::Post>(
            QNetworkRequest(QUrl(server.GetBaseAddress() + "post")), "event", 5000);
    });
    EXPECT_EQ(answered, "posted");

    serialization::test::LogCapture log;
    // A value other than empty, so that an empty result proves the call returned nothing and not
    // that it was never assigned.
    QByteArray stalled = "unset";
    QElapsedTimer timer;
    timer.start();
    RunOnWorker([&] {
        stalled = BlockingRequest<RequestType::Post>(
            QNetworkRequest(QUrl(server.GetBaseAddress() + "stall")), "event", 300);
    });
    EXPECT_TRUE(stalled.isEmpty());
    // Qt may fire a coarse timer a little early.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_NE(log.GetText().find("Request timed out"), std::string::npos);
}

TEST_F(NetworkManagerTest, BlockingPostIsRefusedOnTheGuiThread)
{
    try {
        BlockingRequest<RequestType::Post>(QNetworkRequest(QUrl("http://127.0.0.1:9/")), {}, 100);
        // Records the failure without throwing, so the handler below sees just the exception of
        // the request itself.
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("!IsGuiThread()"), std::string::npos);
    }
}

} // namespace
} // namespace hl::gui::test
