// The streams the site service pushes: site events cut into blocks for a
// subscriber, and the live view of the machines applied to the asset tables.
#include "Veyra2TestSupport.h"
#include "restUtils/RegisterForEventsCallback.h"
#include "vr2/IVeyra2EventCallback.h"
#include "vr2/RegisterForSiteEventsCallback.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::AssetPosition;
using jov::cloud::vr2::AssetState;

class SiteEventLog : public jov::cloud::vr2::IVeyra2EventCallback
{
public:
    void OnError(int code, const std::u16string& text) override
    {
        Add("error " + std::to_string(code) + " " + jov::cloud::ToUtf8(text));
    }
    void OnRegistered() override { Add("registered"); }
    void OnPing() override { Add("ping"); }
    void OnSiteEvent(bool fileSystem) override { Add(fileSystem ? "files" : "event"); }
    std::vector<std::string> Calls()
    {
        std::lock_guard lock(m_mutex);
        return calls;
    }

private:
    void Add(const std::string& call)
    {
        std::lock_guard lock(m_mutex);
        calls.push_back(call);
    }
    std::mutex m_mutex;
    std::vector<std::string> calls;
};

void Feed(jov::cloud::IDataReceivedCallback& receiver, const std::string& bytes)
{
    receiver.OnDataReceived(bytes.data(), 1, bytes.size());
}

const std::string Registered = "event: message\ndata: {\"type\":\"subscribed\",\"success\":true}\n\n";

} // namespace

TEST(StreamBlocks, ElementSizeSelectsTheDecoding)
{
    const std::string utf8 = "a\xc3\xa9";
    EXPECT_EQ(jov::cloud::StreamBlockToText(utf8.data(), 1, utf8.size()), u"a\u00e9");
    const char16_t units[] = {u'h', u'\u00e9'};
    EXPECT_EQ(jov::cloud::StreamBlockToText(units, 2, 2), u"h\u00e9");
    EXPECT_EQ(jov::cloud::StreamBlockToText(units, 4, 1), u"");
}

TEST(SiteEventReceiver, BlocksAreCutAtEmptyLinesAndReadOnce)
{
    struct SiteEventCase
    {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> calls;
    };
    const std::vector<SiteEventCase> cases = {
        {"a ping line alone is dropped", {"event: ping\n\n"}, {}},
        {"a ping with data", {"event: ping\ndata: {}\n\n"}, {"ping"}},
        {"a block in two chunks", {"event: message\ndata: {\"success\"", ":true}\n\n"}, {"registered"}},
        {"JSON before registration is an error",
         {"{\"error\":\"denied\"}", Registered},
         {"error 100 {\"error\":\"denied\"}", "registered"}},
        {"unsuccessful replies keep waiting",
         {"event: message\ndata: {\"success\":false}\n\n", Registered},
         {"registered"}},
        {"site events after registration",
         {Registered, "event: message\ndata: {\"event\":{\"data\":{\"domain\":\"file_system\"}}}\n\n",
          "event: message\ndata: {\"event\":{\"data\":{\"domain\":\"rdm\"}}}\n\n", "event: message\ndata: {}\n\n",
          "event: message\nid: 4\ndata: {}\n\n", "event: message\ndata: not json\n\n", "{\"event\":1}"},
         {"registered", "files", "event", "event"}},
    };
    for (const SiteEventCase& c : cases) {
        SCOPED_TRACE(c.name);
        SiteEventLog log;
        jov::cloud::vr2::RegisterForSiteEventsCallback receiver(&log);
        for (const std::string& chunk : c.chunks)
            Feed(receiver, chunk);
        EXPECT_EQ(log.Calls(), c.calls);
    }
}

class LiveStreamsTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
    }
    void FeedLive(const std::string& bytes) { Feed(static_cast<jov::cloud::RegisterForEventsCallback&>(Object()), bytes); }

    static std::string Update(const std::string& json) { return "event: update\ndata: " + json + "\n\n"; }

    static constexpr const char* LivePath =
        "/smart_view/v2/sites/site-1/apps/cXVvcnZhbmUvbWFjaGluZXMvbWFjaGluZV9saXN0/start/eyJmcm9tIjoiY29udGludW91cyJ9";
};

TEST_F(LiveStreamsTest, PositionsRotationsAndStatesFillTheTables)
{
    FeedLive(Update(R"({"m1.position": {"urn": "m1", "at": 5, "type": "local", "northing": 10, "easting": 20,)"
                    R"( "elevation": 30, "latitude": 1}, "m2.position": {"urn": "m2", "type": "wgs84", "latitude": 60,)"
                    R"( "longitude": 10, "northing": 99}, "no-urn.position": {"type": "local"}, "x.position": 5})"));
    // The rotation's update arrives in two chunks and is applied once.
    const std::string rotation = Update(R"({"m1.rotation": {"urn": "m1", "at": 6, "yaw": 0.5, "pitch": 0.1, "roll": 0.2}})");
    FeedLive(rotation.substr(0, 30));
    FeedLive(rotation.substr(30));
    AssetPosition position;
    ASSERT_TRUE(Sites().GetMachineTransform(u"m1", position));
    EXPECT_DOUBLE_EQ(position.y, 10.0);
    EXPECT_DOUBLE_EQ(position.x, 20.0);
    EXPECT_DOUBLE_EQ(position.z, 30.0);
    EXPECT_EQ(position.coordinateType, u"local");
    EXPECT_DOUBLE_EQ(position.yaw, 0.5);
    EXPECT_EQ(position.at, 6);
    ASSERT_TRUE(Sites().GetMachineTransform(u"m2", position));
    EXPECT_DOUBLE_EQ(position.y, 60.0);
    EXPECT_DOUBLE_EQ(position.x, 10.0);

    FeedLive(Update(R"({"m1": {"urn": "m1", "at": 7, "haul_state": "LOADED", "device": {"urn": "d1", "name": "T\u00e9"},)"
                    R"( "event": {"type": "dump", "quantity": 12.5}, "machine": {"name": "Hauler"},)"
                    R"( "state": {"material": "Clay", "elevation_offset": 0.25}}})"));
    AssetState state;
    ASSERT_TRUE(Sites().GetDeviceMachineState(u"d1", state, 0));
    EXPECT_EQ(state.urn, u"m1");
    EXPECT_EQ(state.haulState, 2);
    EXPECT_EQ(state.eventType, 1);
    EXPECT_DOUBLE_EQ(state.eventQuantity, 12.5);
    EXPECT_EQ(state.name, u"Hauler");
    EXPECT_EQ(state.deviceName, u"T\u00e9");
    EXPECT_EQ(state.material, u"Clay");
    EXPECT_DOUBLE_EQ(state.elevationOffset, 0.25);
    // A later record without the device keeps the device's texts.
    FeedLive(Update(R"({"m1": {"urn": "m1", "at": 8}})"));
    ASSERT_TRUE(Sites().GetMachineState(u"m1", state));
    EXPECT_EQ(state.deviceName, u"T\u00e9");
    EXPECT_EQ(state.haulState, 0);
}

TEST_F(LiveStreamsTest, CommentsBlankLinesAndOtherEventsAreSkipped)
{
    FeedLive(": keep-alive\n\n\n");
    FeedLive("event: update\n: a comment drops the event line\ndata: {\"a.position\": {\"urn\": \"a\"}}\n\n");
    FeedLive("event: other\ndata: {\"b.position\": {\"urn\": \"b\"}}\n\n");
    FeedLive("\n\nevent: update\nid: 1\ndata: {\"c.position\": {\"urn\": \"c\"}}\n\n");
    FeedLive("event: update\ndata: not json\n\nevent: update\ndata: {\"d.position\": {\"urn\": \"d\"}}\n\n");
    // A character cut between two chunks arrives whole.
    const std::string cut = Update(R"({"e.position": {"urn": "\u00e9e", "type": "x"}})");
    const std::string utf8 = "event: update\ndata: {\"f.position\": {\"urn\": \"f\xc3\xa9\"}}\n\n";
    FeedLive(utf8.substr(0, utf8.find('\xa9')));
    FeedLive(utf8.substr(utf8.find('\xa9')));
    AssetPosition position;
    for (const char16_t* absent : {u"a", u"b"})
        EXPECT_FALSE(Sites().GetMachineTransform(absent, position)) << jov::cloud::ToUtf8(absent);
    for (const char16_t* present : {u"c", u"d", u"f\u00e9"})
        EXPECT_TRUE(Sites().GetMachineTransform(present, position)) << jov::cloud::ToUtf8(present);
}

TEST_F(LiveStreamsTest, TheLiveViewAsksForItsPushIntervalAndStopsPromptly)
{
    ASSERT_TRUE(SelectSiteOne());
    LoopbackReply endless;
    endless.headers = {{"Content-Type", "text/event-stream"}};
    endless.body = Update(R"({"m9.position": {"urn": "m9", "type": "local", "northing": 1}})") + std::string(64, ' ');
    endless.untilClose = true;
    endless.stallAt = 200;
    endless.stallMs = 60000;
    server->Route("GET", LivePath, endless);
    for (const auto& [asked, sent] : {std::pair{0, "5s"}, std::pair{1, "5s"}, std::pair{-3, "5s"}, std::pair{2, "2s"}}) {
        SCOPED_TRACE(asked);
        server->ClearRequests();
        ASSERT_TRUE(Sites().StartLiveView(u"site-1", asked));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        AssetPosition position;
        while (!Sites().GetMachineTransform(u"m9", position) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_DOUBLE_EQ(position.y, 1.0);
        const auto stopping = std::chrono::steady_clock::now();
        EXPECT_TRUE(Sites().StopLiveView());
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(1));
        ASSERT_EQ(CountRequests("GET", LivePath), 1u);
        for (const auto& request : server->Requests())
            if (request.target.rfind(LivePath, 0) == 0)
                EXPECT_EQ(request.target, std::string(LivePath) + "?push_interval=" + sent);
        Sites().UnsubscribeLiveModel();
    }
    EXPECT_TRUE(Sites().StopLiveView());   // without a thread: at once
}

TEST_F(LiveStreamsTest, SiteEventsRunOnTheQueueAndReachTheSubscriber)
{
    ASSERT_TRUE(SelectSiteOne());
    LoopbackReply stream;
    stream.body = Registered + "event: ping\ndata: {}\n\n" +
                  "event: message\ndata: {\"event\":{\"data\":{\"domain\":\"file_system\"}}}\n\n";
    server->Route("GET", "/events/v1/sites/site-1/subscribe", stream);
    SiteEventLog log;
    const std::uint32_t number = Sites().RegisterForSiteEvents(u"site-1", &log);
    EXPECT_NE(number, 0u);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log.Calls().size() < 3 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"registered", "ping", "files"}));
    EXPECT_EQ(CountRequests("GET", "/events/v1/sites/site-1/subscribe"), 1u);
}

} // namespace oesdk_test
