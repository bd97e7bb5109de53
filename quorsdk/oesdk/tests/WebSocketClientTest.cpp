#include "WssLoopbackServer.h"
#include "restUtils/ServiceSettings.h"
#include "ws/WebSocketClientImplCurl.h"
#include "ws/WebSocketFrameCutter.h"

#include <gtest/gtest.h>

#include <condition_variable>

using oesdk_test::MakeWsFrame;
using oesdk_test::WssLoopbackServer;
using oesdk_test::WssScript;

namespace {

struct CutFrameRecord
{
    int opcode = 0;
    std::string payload;
    bool fin = false;
    std::size_t afterByte = 0;   // how many stream bytes had arrived when it was handed on
};

std::vector<CutFrameRecord> CutStream(const std::string& stream, const std::vector<std::size_t>& cuts,
                                      bool* refused = nullptr)
{
    ws::WebSocketFrameCutter cutter;
    std::vector<CutFrameRecord> frames;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(stream.size());
    for (const std::size_t end : ends) {
        const bool ok = cutter.Append(reinterpret_cast<const std::uint8_t*>(stream.data()) + from, end - from,
                                      [&](const ws::WebSocketFrame& frame, bool fin) {
                                          frames.push_back({frame.opcode,
                                                            std::string(reinterpret_cast<const char*>(frame.data),
                                                                        static_cast<std::size_t>(frame.length)),
                                                            fin, end});
                                      });
        if (refused && !ok)
            *refused = true;
        from = end;
    }
    return frames;
}

struct FrameCutCase
{
    const char* name;
    std::string stream;
    std::vector<std::size_t> cuts;
    std::vector<CutFrameRecord> expected;
};

} // namespace

TEST(WebSocketFrameCutterTest, CutsFramesWhereverThePiecesEnd)
{
    const std::string two = MakeWsFrame(1, "first") + MakeWsFrame(2, "second", false);
    const std::string split = MakeWsFrame(1, "in three pieces");
    const std::string medium(200, 'm');
    const std::string large(70000, 'l');
    const std::vector<FrameCutCase> cases = {
        {"two frames in one piece", two, {}, {{1, "first", true, two.size()}, {2, "second", false, two.size()}}},
        {"one frame in three pieces", split, {1, 5}, {{1, "in three pieces", true, split.size()}}},
        {"200 bytes, 2-byte length", MakeWsFrame(2, medium), {3}, {{2, medium, true, 204}}},
        {"70000 bytes, 8-byte length", MakeWsFrame(2, large), {9}, {{2, large, true, 70010}}},
        {"masked", MakeWsFrame(1, "hidden text", true, "\x12\x34\x56\x78"), {7}, {{1, "hidden text", true, 17}}},
        {"ping", MakeWsFrame(9, "are you there"), {}, {{9, "are you there", true, 15}}},
        {"continuation", MakeWsFrame(0, "tail"), {}, {{0, "tail", true, 6}}},
        {"empty payload", MakeWsFrame(10, ""), {1}, {{10, "", true, 2}}},
        {"unfinished tail waits", MakeWsFrame(1, "done") + MakeWsFrame(1, "waiting").substr(0, 4), {}, {{1, "done", true, 10}}},
    };
    for (const FrameCutCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<CutFrameRecord> frames = CutStream(test.stream, test.cuts);
        ASSERT_EQ(frames.size(), test.expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].opcode, test.expected[i].opcode);
            EXPECT_EQ(frames[i].payload, test.expected[i].payload);
            EXPECT_EQ(frames[i].fin, test.expected[i].fin);
            EXPECT_EQ(frames[i].afterByte, test.expected[i].afterByte);
        }
    }
}

TEST(WebSocketFrameCutterTest, ALengthFormReadsAllItsBytes)
{
    // 16 bits of length 0x0102 and 64 bits of length 0x0000000000010001:
    // every length byte counts, most significant first.
    const std::string shortForm = MakeWsFrame(2, std::string(0x0102, 'a'));
    EXPECT_EQ(std::string(shortForm.substr(1, 3)), std::string("\x7e\x01\x02", 3));
    const std::string longForm = MakeWsFrame(2, std::string(0x10001, 'b'));
    EXPECT_EQ(longForm.substr(1, 9), std::string("\x7f\x00\x00\x00\x00\x00\x01\x00\x01", 9));
    EXPECT_EQ(CutStream(shortForm, {}).at(0).payload.size(), 0x0102u);
    EXPECT_EQ(CutStream(longForm, {2, 6}).at(0).payload.size(), 0x10001u);
}

TEST(WebSocketFrameCutterTest, RefusesFramesAboveTheLimitButTakesOneAtIt)
{
    // An 8-byte length of 2^32 + 5 must not be read as 5.
    std::string wrapped("\x82\x7f\x00\x00\x00\x01\x00\x00\x00\x05hello", 15);
    bool refused = false;
    EXPECT_TRUE(CutStream(wrapped, {}, &refused).empty());
    EXPECT_TRUE(refused);

    std::string atLimit("\x82\x7f\x00\x00\x00\x00\x01\x00\x00\x00", 10);   // 16 MiB announced, not yet sent
    refused = false;
    ws::WebSocketFrameCutter cutter;
    EXPECT_TRUE(cutter.Append(reinterpret_cast<const std::uint8_t*>(atLimit.data()), atLimit.size(),
                              [](const ws::WebSocketFrame&, bool) {}));
    EXPECT_EQ(cutter.PendingBytes(), atLimit.size());
    std::string above("\x82\x7f\x00\x00\x00\x00\x01\x00\x00\x01", 10);
    EXPECT_TRUE(CutStream(above, {}, &refused).empty());
    EXPECT_TRUE(refused);
}

TEST(WebSocketFrameCutterTest, AFrameArrivingByteByByteComesOnceWhole)
{
    std::string payload(65536, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    const std::string stream = MakeWsFrame(2, payload, true, "\x01\x02\x03\x04");
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < stream.size(); ++i)
        cuts.push_back(i);
    const std::vector<CutFrameRecord> frames = CutStream(stream, cuts);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, payload);
    EXPECT_EQ(frames[0].afterByte, stream.size());
}

namespace {

// Records the frames a client receives and lets a test wait for them.
class RecordingWsClient : public ws::WebSocketClientImplCurl
{
public:
    ~RecordingWsClient() override { Stop(); }

    void OnFrame(const ws::WebSocketFrame& frame, bool fin) override
    {
        std::lock_guard lock(m_mutex);
        frames.push_back({frame.opcode,
                          std::string(reinterpret_cast<const char*>(frame.data), static_cast<std::size_t>(frame.length)),
                          fin, 0});
        m_changed.notify_all();
    }

    bool WaitForFrames(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return frames.size() >= count; });
    }

    std::vector<CutFrameRecord> Frames()
    {
        std::lock_guard lock(m_mutex);
        return frames;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CutFrameRecord> frames;
};

class WebSocketClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        jov::cloud::ServiceSettings settings;
        settings.extraCaFile = oesdk_test::TestCa::Shared().CaFile();
        jov::cloud::ServiceSettings::SetDefault(settings);
    }
    void TearDown() override { jov::cloud::ServiceSettings::SetDefault({}); }

    static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

} // namespace

TEST_F(WebSocketClientTest, ReceivesFramesCutAtChosenBytesAndSendsNothingBack)
{
    const std::string first = MakeWsFrame(1, R"({"type":"one"})") + MakeWsFrame(9, "ping");
    const std::string masked = MakeWsFrame(1, std::string(200, 'x'), true, "abcd");
    WssScript script;
    script.pieces = {first.substr(0, 3), first.substr(3) + masked.substr(0, 2), masked.substr(2, 100), masked.substr(102)};
    WssLoopbackServer server(script);
    RecordingWsClient client;
    ASSERT_TRUE(client.Start(server.Url("/mfk_live/v1/subscribe/s?access_token=t")));
    ASSERT_TRUE(client.WaitForFrames(3));
    const auto frames = client.Frames();
    EXPECT_EQ(frames[0].payload, R"({"type":"one"})");
    EXPECT_EQ(frames[1].opcode, 9);
    EXPECT_EQ(frames[2].payload, std::string(200, 'x'));
    client.Stop();
    EXPECT_EQ(server.BytesAfterUpgrade(), 0u);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /mfk_live/v1/subscribe/s?access_token=t HTTP/1.1\r\n", 0), 0u);
    for (const char* line : {"Upgrade: websocket\r\n", "Connection: Upgrade\r\n", "Sec-WebSocket-Version: 13\r\n"})
        EXPECT_NE(requests[0].find(line), std::string::npos) << line;
}

TEST_F(WebSocketClientTest, DefaultKeyIsSixteenRandomBytesInBase64)
{
    const auto lines = ws::WebSocketClientImplCurl::DefaultHeaderLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].rfind("Sec-WebSocket-Key: ", 0), 0u);
    EXPECT_EQ(lines[3].size(), 19u + 24u);
    EXPECT_NE(lines[3], ws::WebSocketClientImplCurl::DefaultHeaderLines()[3]);
    // RFC 6455's example key and answer.
    EXPECT_EQ(ws::WebSocketClientImplCurl::AcceptValueOf("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST_F(WebSocketClientTest, RefusedUpgradesDeliverNothingAndRetryWithGrowingPauses)
{
    struct RefusalCase
    {
        const char* name;
        int status;
        bool wrongAccept;
    };
    for (const RefusalCase& refusal : {RefusalCase{"status 403", 403, false}, RefusalCase{"status 200", 200, false},
                                       RefusalCase{"wrong accept value", 101, true}}) {
        SCOPED_TRACE(refusal.name);
        WssScript script;
        script.status = refusal.status;
        script.wrongAccept = refusal.wrongAccept;
        script.pieces = {MakeWsFrame(1, "must not arrive")};
        WssLoopbackServer server(script);
        RecordingWsClient client;
        client.SetReconnectDelays(std::chrono::milliseconds(100), std::chrono::milliseconds(400));
        ASSERT_TRUE(client.Start(server.Url()));
        ASSERT_TRUE(WaitUntil([&] { return server.Connections() >= 3; }));
        client.Stop();
        EXPECT_TRUE(client.Frames().empty());
        const auto times = server.ConnectionTimes();
        ASSERT_GE(times.size(), 3u);
        // The pause doubles: 100 ms, then 200 ms (timer slack allowed below).
        EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(90));
        EXPECT_GE(times[2] - times[1], std::chrono::milliseconds(190));
    }
}

TEST_F(WebSocketClientTest, AServerClosingTheStreamIsNotReconnectedInABusyLoop)
{
    WssScript script;
    script.pieces = {MakeWsFrame(1, "hello")};
    script.pauseMs = 0;
    script.closeAfterPieces = true;
    WssLoopbackServer server(script);
    RecordingWsClient client;
    client.SetReconnectDelays(std::chrono::milliseconds(200), std::chrono::milliseconds(60000));
    ASSERT_TRUE(client.Start(server.Url()));
    ASSERT_TRUE(client.WaitForFrames(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.Stop();
    // Connected at 0, again after 200 ms and possibly once more after 400 ms.
    EXPECT_GE(server.Connections(), 2u);
    EXPECT_LE(server.Connections(), 3u);
}

TEST_F(WebSocketClientTest, AServerThatAcceptsAndDropsAtOnceGetsGrowingPauses)
{
    WssScript script;
    script.closeAfterPieces = true;
    WssLoopbackServer server(script);
    RecordingWsClient client;
    client.SetReconnectDelays(std::chrono::milliseconds(50), std::chrono::milliseconds(400),
                              std::chrono::seconds(60));
    ASSERT_TRUE(client.Start(server.Url()));
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() >= 6; }));
    client.Stop();
    const auto times = server.ConnectionTimes();
    ASSERT_GE(times.size(), 6u);
    // Every upgrade succeeded, yet the pause grows: 50, 100, 200, 400, 400 ms.
    const std::chrono::milliseconds least[] = {std::chrono::milliseconds(45), std::chrono::milliseconds(90),
                                               std::chrono::milliseconds(190), std::chrono::milliseconds(380),
                                               std::chrono::milliseconds(380)};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_GE(times[i + 1] - times[i], least[i]) << "pause " << i;
}

TEST_F(WebSocketClientTest, AConnectionThatStayedUpStartsThePauseOver)
{
    WssScript script;
    script.pieces = {MakeWsFrame(1, "up")};
    script.pauseMs = 300;
    script.closeAfterPieces = true;
    WssLoopbackServer server(script);
    RecordingWsClient client;
    client.SetReconnectDelays(std::chrono::milliseconds(50), std::chrono::milliseconds(2000),
                              std::chrono::milliseconds(200));
    ASSERT_TRUE(client.Start(server.Url()));
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() >= 5; }));
    client.Stop();
    const auto times = server.ConnectionTimes();
    // Each connection lasted 300 ms, longer than the 200 ms that count as
    // stable: the pause stays at 50 ms instead of reaching 400 ms.
    for (std::size_t i = 0; i + 1 < 5; ++i)
        EXPECT_LT(times[i + 1] - times[i], std::chrono::milliseconds(560)) << "pause " << i;
}

// Hands out a new address for every reconnection.
class RenewingWsClient : public RecordingWsClient
{
public:
    explicit RenewingWsClient(std::string base) : m_base(std::move(base)) {}
    ~RenewingWsClient() override { Stop(); }

    bool RenewAddress(std::string& url) override
    {
        const int renewal = ++m_renewals;
        if (renewal == 2)
            return false;   // no token this time: the attempt waits
        url = m_base + "?access_token=t" + std::to_string(renewal);
        return true;
    }

private:
    std::string m_base;
    std::atomic<int> m_renewals{0};
};

TEST_F(WebSocketClientTest, EveryReconnectionAsksForTheAddressAgain)
{
    WssScript script;
    script.closeAfterPieces = true;
    WssLoopbackServer server(script);
    RenewingWsClient client(server.Url());
    client.SetReconnectDelays(std::chrono::milliseconds(20), std::chrono::milliseconds(40));
    ASSERT_TRUE(client.Start(server.Url() + "?access_token=t0"));
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() >= 4; }));
    client.Stop();
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 4u);
    const char* const tokens[] = {"t0", "t1", "t3", "t4"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(requests[i].rfind(std::string("GET /live?access_token=") + tokens[i] + " HTTP/1.1\r\n", 0), 0u)
            << requests[i].substr(0, 40);
}

TEST_F(WebSocketClientTest, AnUntrustedServerGetsNoUpgradeRequest)
{
    oesdk_test::TestCa otherCa("Another Test CA");
    WssScript script;
    script.pieces = {MakeWsFrame(1, "secret")};
    WssLoopbackServer server(script, otherCa);
    RecordingWsClient client;
    client.SetReconnectDelays(std::chrono::milliseconds(50), std::chrono::milliseconds(50));
    ASSERT_TRUE(client.Start(server.Url("/live?access_token=t")));
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() >= 2; }));
    client.Stop();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(client.Frames().empty());
}

TEST_F(WebSocketClientTest, AFrameAboveTheLimitEndsTheConnection)
{
    WssScript script;
    script.pieces = {MakeWsFrame(1, "before"), std::string("\x82\x7f\x00\x00\x00\x00\x02\x00\x00\x00", 10)};
    WssLoopbackServer server(script);
    RecordingWsClient client;
    client.SetReconnectDelays(std::chrono::milliseconds(5000), std::chrono::milliseconds(5000));
    ASSERT_TRUE(client.Start(server.Url()));
    ASSERT_TRUE(client.WaitForFrames(1));
    EXPECT_TRUE(WaitUntil([&] { return server.ClosedByClient() == 1; }));
    client.Stop();
    EXPECT_EQ(client.Frames().size(), 1u);
}

TEST_F(WebSocketClientTest, StopEndsAnIdleConnectionAndJoinsTheThread)
{
    WssScript script;
    WssLoopbackServer server(script);
    RecordingWsClient client;
    EXPECT_FALSE(client.IsRunning());
    client.Stop();   // without a thread: nothing happens
    ASSERT_TRUE(client.Start(server.Url()));
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 1; }));
    const auto started = std::chrono::steady_clock::now();
    client.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_FALSE(client.IsRunning());
    EXPECT_TRUE(WaitUntil([&] { return server.ClosedByClient() == 1; }));
}

TEST_F(WebSocketClientTest, OnlyTlsAddressesStart)
{
    RecordingWsClient client;
    for (const char* url : {"ws://127.0.0.1/live", "http://127.0.0.1/live", "127.0.0.1/live", "https://", "wss://user@host/"})
        EXPECT_FALSE(client.Start(url)) << url;
    EXPECT_FALSE(client.IsRunning());
}
