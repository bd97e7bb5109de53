/*
 * Checks that exchange messages travel through one collector per thread. Loggers and notify calls
 * end up as signals on the calling thread's collector, where connected handlers receive them. A
 * handler must be connected on the thread that posts, and disconnected before the objects it
 * captures go away, because the main thread's collector outlives a single test.
 */
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEXmlLoggers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using jov::ie::DexEventCollector;
using jov_text::CJovStringW;

using Message = std::pair<int, std::u16string>;

// Records the messages of the calling thread's collector while it lives.
class MessageRecorder {
public:
    // The handler captures this, so a recorder must stay at the address where it was built.
    // Copying the text into a u16string keeps it after the signal call has returned.
    MessageRecorder()
        : m_connection(DexEventCollector::Instance()->Message.connect(
              [this](int severity, const CJovStringW& text) { m_messages.emplace_back(severity, std::u16string(text.View())); }))
    {
    }
    // A plain signals2 connection does not disconnect when destroyed, so without this call the
    // collector would later call into a dead recorder.
    ~MessageRecorder() { m_connection.disconnect(); }
    const std::vector<Message>& Messages() const { return m_messages; }

private:
    std::vector<Message> m_messages;
    // Declared after the vector, so the vector exists before a handler can write to it.
    boost::signals2::connection m_connection;
};

TEST(EventCollectorTest, OneCollectorPerThread)
{
    DexEventCollector* mine = DexEventCollector::Instance();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(DexEventCollector::Instance(), mine);

    DexEventCollector* first = nullptr;
    DexEventCollector* firstAgain = nullptr;
    DexEventCollector* second = nullptr;
    std::thread([&] {
        first = DexEventCollector::Instance();
        firstAgain = DexEventCollector::Instance();
    }).join();
    std::thread one([&] { second = DexEventCollector::Instance(); });
    one.join();
    EXPECT_EQ(first, firstAgain);
    EXPECT_NE(first, mine);
    // Compared with the main thread's collector but not with the first one: that thread has
    // already ended, so its address may have been reused.
    EXPECT_NE(second, mine);
}

// A thread's collector goes with the thread, and with it the handlers that
// were still connected.
TEST(EventCollectorTest, CollectorEndsWithItsThread)
{
    auto token = std::make_shared<int>(0);
    // The thread function and the handler each hold a copy of the token. Once the thread has ended
    // and its collector has released the handler, the local copy is the last one, hence the count
    // of 1.
    std::thread([token] {
        DexEventCollector::Instance()->Finished.connect([token](int result) { *token = result; });
        DexEventCollector::Instance()->NotifyFinished(42);
    }).join();
    EXPECT_EQ(*token, 42);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(EventCollectorTest, SignalsCarryTheirArguments)
{
    DexEventCollector* collector = DexEventCollector::Instance();
    // Nothing connected: nothing happens.
    collector->NotifyStarted(false, jov::ie::format_id::FORMAT_OLXML, CJovStringW(u"a.oxl"));
    collector->NotifyFinished(7);
    collector->LogText(true, CJovStringW(u"lost"));

    std::vector<std::string> calls;
    auto started = collector->Started.connect([&](bool import, jov::ie::format_id::FORMAT_ID id, const CJovStringW& path) {
        calls.push_back("started " + std::to_string(import) + " " + std::to_string(id) + " " +
                        std::string(path.View().begin(), path.View().end()));
    });
    auto finished = collector->Finished.connect([&](int result) { calls.push_back("finished " + std::to_string(result)); });
    // Handlers of one signal run in the order they were connected, which fixes the order of the
    // last two expected entries.
    auto second = collector->Finished.connect([&](int) { calls.push_back("second handler"); });
    collector->NotifyStarted(true, jov::ie::format_id::FORMAT_OLXML_ZIP, CJovStringW(u"b.oxlzip"));
    collector->NotifyFinished(-9993);
    started.disconnect();
    finished.disconnect();
    second.disconnect();
    EXPECT_EQ(calls, (std::vector<std::string>{"started 1 179 b.oxlzip", "finished -9993", "second handler"}));
}

TEST(EventCollectorTest, TextsArePostedWithTheirSeverity)
{
    MessageRecorder recorder;
    DexEventCollector::Instance()->LogText(true, CJovStringW(u"warning"));
    // Percent signs must arrive unchanged: the text is data and must not be used as a format
    // string.
    DexEventCollector::Instance()->LogText(false, CJovStringW(u"error 100% %d %s"));
    DexEventCollector::Instance()->NotifyMessage(1, CJovStringW(u"direct"));
    jov::ie::DexXmlExportLogger exportLogger;
    exportLogger.LogError(true, CJovStringW(u"writer warning %s"));
    exportLogger.LogError(false, CJovStringW(u"writer error"));
    EXPECT_EQ(recorder.Messages(), (std::vector<Message>{{1, u"warning"},
                                                         {0, u"error 100% %d %s"},
                                                         {1, u"direct"},
                                                         {1, u"writer warning %s"},
                                                         {0, u"writer error"}}));
}

TEST(EventCollectorTest, ImportLoggerAddsTheLineAndMapsLevels)
{
    MessageRecorder recorder;
    std::shared_ptr<jov::XmlExpatHybridParser::IErrorLogger> logger = std::make_shared<jov::ie::DexXmlImportLogger>();
    // Levels map to severities: 0 becomes 1, while 10 and 100 become 0. The levels 5 and -1 are
    // dropped, so the eight calls leave six messages.
    logger->LogError(0, 12, CJovStringW(u"text"));
    logger->LogError(10, 3, CJovStringW(u"bad"));
    logger->LogError(100, 12, CJovStringW(u"text"));
    logger->LogError(5, 12, CJovStringW(u"ignored"));
    logger->LogError(-1, 12, CJovStringW(u"ignored"));
    logger->LogError(0, 7, CJovStringW(u"%d%% %s"));
    // This line number does not fit in 32 bits, so narrowing it on the way would change the text.
    logger->LogError(0, 5000000000LL, CJovStringW(u"far"));
    jov::ie::DexXmlImportLogger::LogErrorCopy(10, 0, CJovStringW(u"copy"));
    EXPECT_EQ(recorder.Messages(), (std::vector<Message>{{1, u"text (line: 12)"},
                                                         {0, u"bad (line: 3)"},
                                                         {0, u"text (line: 12)"},
                                                         {1, u"%d%% %s (line: 7)"},
                                                         {1, u"far (line: 5000000000)"},
                                                         {0, u"copy (line: 0)"}}));
}

// Messages stay on the thread that posts them.
TEST(EventCollectorTest, MessagesOfOtherThreadsAreNotSeen)
{
    MessageRecorder recorder;
    // Posted to the other thread's own collector; join makes sure it has happened before the
    // check.
    std::thread([] { jov::ie::DexXmlImportLogger::LogErrorCopy(0, 1, CJovStringW(u"elsewhere")); }).join();
    EXPECT_TRUE(recorder.Messages().empty());
}

} // namespace
