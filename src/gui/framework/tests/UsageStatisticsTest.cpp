/*
 * Runs the usage statistics against a small HTTP server in the same process and checks what is
 * posted, when, and what stays queued. Events gather in the statistics object until a batch is
 * full or the exit is sent; the server parses each request into a record that the tests read back.
 * Client and server both depend on the event loop, so the tests wait with qWaitFor or close
 * through a progress dialog rather than block. Start has to come first, and its lookup ends later,
 * in the event loop.
 */
#include "ShellTestApplication.h"

#include "gui/framework/Exception.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/UsageStatistics.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// One request as the loopback server read it.
struct TrackingRequest {
    // Method and target are the first two words of the request line; the target keeps its query.
    QByteArray method;
    QByteArray target;
    QByteArray contentType;
    // The body parsed as a JSON array; it is empty if the body is not one.
    QJsonArray events;
};

// A plain HTTP server on the loopback address that answers every request
// with an empty 200 and keeps what it was sent.
class LoopbackTrackingServer {
public:
    LoopbackTrackingServer()
    {
        // No port is given, so the system picks a free one, which GetUrl reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Each connection has a buffer of its own, kept alive by the lambda that holds it,
                // because a request may arrive in several pieces.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    ReadRequests(*socket, *buffer);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl GetUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/track?ip=1").arg(m_server.serverPort())); }
    const std::vector<TrackingRequest>& GetRequests() const { return m_requests; }

private:
    // Takes complete requests off the front of the buffer and leaves an unfinished one for the
    // next readyRead. It returns without changing the buffer when the end of the headers or part
    // of the body has yet to come.
    void ReadRequests(QTcpSocket& socket, QByteArray& buffer)
    {
        for (;;) {
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0) {
                return;
            }
            // Splitting at the line feed leaves a carriage return on each line, which the trimming
            // below removes.
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            TrackingRequest request;
            const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            int length = 0;
            for (const QByteArray& line : lines.mid(1)) {
                const int colon = line.indexOf(':');
                // HTTP header names ignore case, so they are lowered before the comparison.
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length") {
                    length = value.toInt();
                } else if (name == "content-type") {
                    request.contentType = value;
                }
            }
            // The 4 is the length of the blank line's "\r\n\r\n". With headers ending at 150 and a
            // length of 20, the request is complete at 174 bytes.
            if (buffer.size() < headerEnd + 4 + length) {
                return;
            }
            request.events = QJsonDocument::fromJson(buffer.mid(headerEnd + 4, length)).array();
            // Removing what was read puts a following request on the same connection at the start
            // of the buffer for the next turn of the loop.
            buffer.remove(0, headerEnd + 4 + length);
            m_requests.push_back(request);
            // The zero length tells the client that the answer is complete although the connection
            // stays open.
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        }
    }

    QTcpServer m_server;
    std::vector<TrackingRequest> m_requests;
};

// Keeps the order of the batch, so a comparison of lists checks the order of events as well.
QStringList EventNames(const QJsonArray& events)
{
    QStringList names;
    for (const QJsonValue& event : events) {
        names.append(event.toObject().value("event").toString());
    }
    return names;
}

class UsageStatisticsFixture : public ::testing::Test {
protected:
    UsageStatisticsFixture() { hl::gui::test::EnsureShellTestApplication(); }

    // Start does not wait for the lookup, so IsEnabled is polled for up to five seconds while the
    // event loop runs. When disabled there is nothing to wait for.
    void StartAndWaitForLookup(hl::gui::UsageStatistics& statistics, bool enabled = true)
    {
        statistics.Start(enabled, m_clientId);
        if (enabled) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return statistics.IsEnabled(); }, 5000));
        }
    }

    // Sends the last batch as the main window does when it closes.
    static void Close(hl::gui::UsageStatistics& statistics)
    {
        hl::gui::ProgressDialog closing(QStringLiteral("Closing..."));
        // An exception from SendExit comes out of Run to the caller, which the test of the failed
        // post relies on.
        closing.Run([&statistics] { statistics.SendExit(); });
    }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Declared before the statistics, whose initialiser asks the server for its port; it is also
    // destroyed after them.
    LoopbackTrackingServer m_server;
    hl::gui::UsageStatistics m_statistics{m_server.GetUrl(), QStringLiteral("0123456789abcdef0123456789abcdef")};
    QUuid m_clientId{QStringLiteral("{6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b}")};
};

// A batch is posted at fifty events, and Startup counts as one: 1 + 48 actions leave 49 pending,
// and the view event is the fiftieth.
TEST_F(UsageStatisticsFixture, FiftiethEventCountingStartupPostsTheBatch)
{
    StartAndWaitForLookup(m_statistics);
    for (int index = 0; index < 48; ++index) {
        m_statistics.SendAction(QStringLiteral("Command%1").arg(index));
    }
    // Gives a request sent too early time to arrive, so that the empty list means something.
    QTest::qWait(100);
    EXPECT_TRUE(m_server.GetRequests().empty());
    EXPECT_EQ(m_statistics.GetPendingCount(), 49);

    m_statistics.SendViewActivate(QStringLiteral("GanttView"));
    // The queue is already empty here, before the test waits for the request to reach the server.
    EXPECT_EQ(m_statistics.GetPendingCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_server.GetRequests().empty(); }, 5000));
    const TrackingRequest& request = m_server.GetRequests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/track?ip=1");
    EXPECT_EQ(request.contentType, "application/json");
    ASSERT_EQ(request.events.size(), 50);
    EXPECT_EQ(request.events.first().toObject().value("event").toString(), QStringLiteral("Startup"));
    const QJsonObject last = request.events.last().toObject();
    EXPECT_EQ(last.value("event").toString(), QStringLiteral("View Activate"));
    EXPECT_EQ(last.value("properties").toObject().value("View ID").toString(), QStringLiteral("GanttView"));
}

TEST_F(UsageStatisticsFixture, ClosingPostsTheQueuedEventsAndExitInOneRequest)
{
    StartAndWaitForLookup(m_statistics);
    m_statistics.SendAction(QStringLiteral("Save"));
    m_statistics.SendDialogOpen(QStringLiteral("OptionsDialog"));
    Close(m_statistics);
    // Checked without a further wait: the request has to have reached the server by the time Close
    // returns.
    ASSERT_EQ(m_server.GetRequests().size(), 1U);
    EXPECT_EQ(EventNames(m_server.GetRequests().front().events),
              (QStringList{"Startup", "Action", "Dialog Open", "Exit"}));
    EXPECT_EQ(m_statistics.GetPendingCount(), 0);
}

TEST_F(UsageStatisticsFixture, TelemetryOffSendsNothingNotEvenAtExit)
{
    StartAndWaitForLookup(m_statistics, false);
    QTest::qWait(50);
    // Sixty is more than the fifty that fill a batch, so neither a full batch nor the exit may
    // cause a post.
    for (int index = 0; index < 60; ++index) {
        m_statistics.SendAction(QStringLiteral("Copy"));
    }
    Close(m_statistics);
    QTest::qWait(50);
    EXPECT_TRUE(m_server.GetRequests().empty());
    EXPECT_FALSE(m_statistics.IsEnabled());
    EXPECT_EQ(m_statistics.GetPendingCount(), 0);
}

TEST_F(UsageStatisticsFixture, StartReturnsBeforeTheLookupAndEarlyEventsFollowStartup)
{
    m_statistics.Start(true, m_clientId);
    // The lookup's answer comes through the event loop, never inside Start.
    EXPECT_FALSE(m_statistics.IsEnabled());
    // Sent while the lookup is still pending. The event must be kept and placed after Startup,
    // though it was sent before the statistics became enabled.
    m_statistics.SendDialogOpen(QStringLiteral("StartupDialog"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_statistics.IsEnabled(); }, 5000));
    Close(m_statistics);
    ASSERT_EQ(m_server.GetRequests().size(), 1U);
    EXPECT_EQ(EventNames(m_server.GetRequests().front().events), (QStringList{"Startup", "Dialog Open", "Exit"}));
}

TEST_F(UsageStatisticsFixture, EveryEventCarriesTheBuiltInPropertiesOverItsOwn)
{
    StartAndWaitForLookup(m_statistics);
    // Two of these names, token and time, clash with built-in properties and must lose; Action ID
    // does not clash and must survive.
    m_statistics.Send(QStringLiteral("Action"), {{"token", "mine"}, {"time", 5}, {"Action ID", "Paste"}}, false);
    m_statistics.SendAction(QStringLiteral("Copy"));
    Close(m_statistics);
    ASSERT_EQ(m_server.GetRequests().size(), 1U);
    const QJsonArray events = m_server.GetRequests().front().events;
    // Startup, the two actions and Exit make four, so the actions are at 1 and 2.
    ASSERT_EQ(events.size(), 4);
    const QJsonObject first = events.at(1).toObject().value("properties").toObject();
    const QJsonObject second = events.at(2).toObject().value("properties").toObject();
    EXPECT_EQ(first.value("token").toString(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    // Time is in milliseconds since 1970, which today is above 1.0e12; a value in seconds, or the
    // 5 passed above, would fail.
    EXPECT_GT(first.value("time").toDouble(), 1.0e12);
    EXPECT_EQ(first.value("Action ID").toString(), QStringLiteral("Paste"));
    // The client id is sent without the braces that QUuid puts around its text by default.
    EXPECT_EQ(first.value("distinct_id").toString(), QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));
    // Each event needs an id of its own, even within one batch, and it must read back as a valid
    // UUID.
    EXPECT_NE(first.value("$insert_id").toString(), second.value("$insert_id").toString());
    EXPECT_FALSE(QUuid(first.value("$insert_id").toString()).isNull());
    for (const char* key : {"$app_version_string", "$os", "$os_version", "$screen_width", "$screen_height",
                            "$screen_dpi"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    EXPECT_TRUE(first.value("$screen_width").isDouble());
    // Ten built-in properties, namely the token, time, two ids and the six listed above, plus
    // Action ID. The clashing names were replaced, not added.
    EXPECT_EQ(first.size(), 11);
}

TEST_F(UsageStatisticsFixture, FailedFinalPostReachesTheCallerAndKeepsTheEvents)
{
    // A port that nothing listens on any more.
    QUrl closed;
    {
        // Listening for a moment yields a port that was free; the probe closes at the end of the
        // block, so a later connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed = QUrl(QStringLiteral("http://127.0.0.1:%1/track?ip=1").arg(probe.serverPort()));
    }
    hl::gui::UsageStatistics statistics(closed, QStringLiteral("0123456789abcdef0123456789abcdef"));
    // The lookup succeeds although nothing answers at the tracking address, so becoming enabled
    // does not depend on that address.
    StartAndWaitForLookup(statistics);
    statistics.SendAction(QStringLiteral("Save"));
    EXPECT_THROW(Close(statistics), hl::gui::Exception);
    // Startup, the action and Exit itself are still queued, so the failed post lost none of them.
    EXPECT_EQ(statistics.GetPendingCount(), 3);
}

} // namespace
