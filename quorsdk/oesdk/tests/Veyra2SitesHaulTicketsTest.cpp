// Haul tickets: export jobs polled without waiting, their ticket lists page
// by page (also from an outside host), and the unit pass over the site's
// materials.
#include "Veyra2TestSupport.h"
#include "support/TestCa.h"
#include "vr2/HaulTicket.h"

#include <future>
#include "vr2/Veyra2Sites.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::HaulTicket;
using jov::cloud::vr2::HaulTicketUnit;

constexpr char HaulJobsPath[] = "/haulserver/v1/sites/site-1/tickets";
constexpr char HaulListPath[] = "/export/list";
constexpr char HaulMaterialsPath[] = "/rdm/v1/site/site-1/domain/veyra/view/v_vr_material_by_name";

// The extra text goes in before the closing brace, so it must begin with a comma. Each ticket has
// a quantity of 8, the number that the unit test scales.
std::string HaulTicketJson(int wat, const std::string& extra = {})
{
    return R"({"uuid":"t)" + std::to_string(wat) + R"(","wat":)" + std::to_string(wat) + R"(,"quantity":8)" + extra +
           "}";
}

// A nextIndex of 0 leaves "next_index" out, which marks the last page. HaulPage(1, 3, 250) holds
// t1, t2 and t3 and sends the reader on to offset 250.
std::string HaulPage(int first, int count, long long nextIndex = 0)
{
    std::string body = R"({"data":[)";
    for (int i = 0; i < count; ++i)
        body += (i ? "," : "") + HaulTicketJson(first + i);
    body += "]";
    if (nextIndex)
        body += R"(,"next_index":)" + std::to_string(nextIndex);
    return body + "}";
}

// A finished job whose list lies at `url`.
std::string HaulDoneJob(const std::string& url, const std::string& nextAfter = {}, const char* upToDate = nullptr)
{
    // The members sit at different depths: "next_after" belongs to the job itself, "up_to_date" to
    // its "results". upToDate is put in as raw JSON text, and null leaves the member out.
    std::string job = R"({"uuid":"job-1","status":"COMPLETE")";
    if (!nextAfter.empty())
        job += R"(,"next_after":")" + nextAfter + R"(")";
    job += R"(,"results":{"haulora_haul":{"url":")" + url + R"("})";
    if (upToDate)
        job += R"(,"up_to_date":)" + std::string(upToDate);
    return job + "}}";
}

class Veyra2SitesHaulTicketsTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectAccount());
        // Replaces the wait between polls: the length is noted in milliseconds and the call
        // returns at once, so ten minutes of polling take no real time.
        Object().SetJobPause([this](std::chrono::milliseconds wait) { pauses.push_back(wait.count()); });
        server->Route("GET", HaulMaterialsPath, Json(200, R"({"items":[]})"));
        server->ClearRequests();
    }

    std::string ListUrl(const std::string& query = "?k=1") { return "https://eu-api.test" + std::string(HaulListPath) + query; }

    std::vector<std::string> JobBodies()
    {
        std::vector<std::string> bodies;
        for (const auto& request : RequestsTo("POST", HaulJobsPath))
            bodies.push_back(request.body);
        return bodies;
    }

    std::vector<std::string> ListTargets()
    {
        std::vector<std::string> targets;
        for (const auto& request : server->Requests())
            if (request.target.rfind(HaulListPath, 0) == 0)
                targets.push_back(request.target);
        return targets;
    }

    std::vector<long long> pauses;
};

TEST_F(Veyra2SitesHaulTicketsTest, TheCursorOfTheFirstJobAndTheJobsThatFollow)
{
    // A finished job without "results" has nothing to list: the call succeeds with no tickets and
    // the materials are not read.
    server->Route("POST", HaulJobsPath, Json(200, R"({"uuid":"job-1","status":"COMPLETE"})"));
    std::vector<HaulTicket> tickets;
    // Start 0 sends an empty cursor together with "sync"; start 41 sends an encoded cursor and
    // leaves "sync" out.
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 41, tickets));
    EXPECT_EQ(JobBodies(), (std::vector<std::string>{R"({"after":"","sync":false})", R"({"after":"eyJhIjogNDF9"})"}));
    EXPECT_TRUE(tickets.empty());
    EXPECT_EQ(CountRequests("GET", HaulMaterialsPath), 0u);

    // "next_after" of {"a": 99} asks for 100; "up_to_date" ends the run.
    server->ClearRequests();
    const std::string after99 = "eyJhIjogOTl9";
    // Both replies say "up_to_date", yet two jobs are expected: on the opening job the flag does
    // not stop the run, on the one that follows it does, even though that reply hands out a
    // further cursor.
    server->Route("POST", HaulJobsPath, [&](const LoggedRequest& request) {
        LoopbackReply reply;
        reply.body = request.body.find("eyJhIjogMTAwfQ==") != std::string::npos
                         ? HaulDoneJob(ListUrl(), "eyJhIjogMTUwfQ==", "true")
                         : HaulDoneJob(ListUrl(), after99, "true");
        return reply;
    });
    server->Route("GET", HaulListPath, Json(200, HaulPage(1, 2)));
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(JobBodies().size(), 2u);
    EXPECT_EQ(JobBodies().back(), R"({"after":"eyJhIjogMTAwfQ=="})");
    // Two jobs with two tickets each. Both lists hold t1 and t2, so tickets are added without
    // dropping duplicates.
    EXPECT_EQ(tickets.size(), 4u);
}

TEST_F(Veyra2SitesHaulTicketsTest, JobsArePolledWithGrowingPausesAndEndAtTheirStatus)
{
    struct PollCase
    {
        const char* name;
        std::vector<std::string> polls;   // the last one repeats
        bool result;
        std::size_t tickets;
    };
    const std::string done = HaulDoneJob(ListUrl());
    // A poll that is not JSON counts as not finished yet, like RUNNING, and polling goes on. The
    // case that never ends must stay last, because the sums after the loop use the pauses it
    // leaves behind.
    const PollCase cases[] = {
        {"completes on the third poll", {R"({"status":"RUNNING"})", "not json", done}, true, 2},
        {"fails", {R"({"uuid":"job-1","status":"FAILED"})"}, false, 0},
        {"is cancelled", {R"({"uuid":"job-1","status":"CANCELLED"})"}, false, 0},
        {"never ends", {R"({"uuid":"job-1","status":"RUNNING"})"}, false, 0},
    };
    server->Route("GET", HaulListPath, Json(200, HaulPage(1, 2)));
    for (const auto& c : cases) {
        server->ClearRequests();
        pauses.clear();
        server->Route("POST", HaulJobsPath, Json(200, R"({"uuid":"job-1","status":"QUEUED"})"));
        // The handler is stored by the server and may be copied, so the count lives behind a
        // shared pointer that the copies have in common.
        auto polls = std::make_shared<std::size_t>(0);
        server->Route("GET", std::string(HaulJobsPath) + "/job-1", [&c, polls](const LoggedRequest&) {
            LoopbackReply reply;
            // Stops at the last entry: with three entries the indexes run 0, 1, 2, 2 and so on,
            // and with one entry each poll gets it.
            reply.body = c.polls[std::min(*polls, c.polls.size() - 1)];
            ++*polls;
            return reply;
        });
        std::vector<HaulTicket> tickets;
        EXPECT_EQ(Sites().GetHaulTickets(u"site-1", 0, tickets), c.result) << c.name;
        EXPECT_EQ(tickets.size(), c.tickets) << c.name;
        // Even a job that has failed by its first poll has paused once, for one second.
        ASSERT_FALSE(pauses.empty()) << c.name;
        EXPECT_EQ(pauses[0], 1000) << c.name;
        if (pauses.size() >= 2)
            EXPECT_EQ(pauses[1], 2000) << c.name;
    }
    // The job that never ended was given up after ten minutes of pauses,
    // the longest of them ten seconds.
    long long total = 0;
    for (const long long pause : pauses) {
        EXPECT_LE(pause, 10000);
        total += pause;
    }
    // The limit is met by the pause that crosses it: the sum reaches 600000 ms and goes over by
    // less than one longest pause of 10000.
    EXPECT_GE(total, 600000);
    EXPECT_LT(total, 610000);

    // A job reply without "uuid" ends before any poll.
    server->ClearRequests();
    server->Route("POST", HaulJobsPath, Json(200, R"({"status":"QUEUED"})"));
    std::vector<HaulTicket> tickets;
    EXPECT_FALSE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(CountRequests("GET", std::string(HaulJobsPath) + "/job-1"), 0u);
}

TEST_F(Veyra2SitesHaulTicketsTest, ListsArePagedAndAnyFailureIsReported)
{
    struct PageCase
    {
        const char* name;
        std::function<LoopbackReply(const std::string& offset)> page;
        bool result;
        std::size_t tickets;
        std::size_t requests;
    };
    const auto json = [](int status, std::string body) {
        LoopbackReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    };
    // A failed page, or JSON without "data", fails the call but keeps the tickets read before it.
    // Text that is not JSON ends the list quietly instead. An index that repeats fails too: the
    // first page says 5, the page at 5 says 5 again, and the reader stops after two requests
    // rather than looping.
    const PageCase cases[] = {
        {"two pages", [&](const std::string& o) { return o.empty() ? json(200, HaulPage(1, 3, 250)) : json(200, HaulPage(4, 1)); }, true, 4, 2},
        {"second page fails", [&](const std::string& o) { return o.empty() ? json(200, HaulPage(1, 3, 250)) : json(500, "{}"); }, false, 3, 2},
        {"page too short", [&](const std::string&) { return json(200, "{}"); }, false, 0, 1},
        {"page not JSON", [&](const std::string&) { return json(200, "<html>broken</html>"); }, true, 0, 1},
        // The hauls read before the text broke off are not kept.
        {"page broken after two hauls",
         [&](const std::string& o) {
             // Cuts off the closing "]}", which leaves two whole hauls in an unclosed list. Three
             // tickets remain, those of the first page.
             return o.empty() ? json(200, HaulPage(1, 3, 250)) : json(200, HaulPage(4, 2).substr(0, HaulPage(4, 2).size() - 2));
         },
         true, 3, 2},
        {"single haul in place of the list",
         [&](const std::string&) { return json(200, R"({"data":)" + HaulTicketJson(7) + "}"); }, true, 1, 1},
        {"index that does not move", [&](const std::string& o) { return json(200, HaulPage(1, 1, o.empty() ? 5 : 5)); }, false, 2, 2},
        {"no results", [&](const std::string&) { return json(200, HaulPage(1, 1)); }, true, 0, 0},
    };
    for (const auto& c : cases) {
        server->ClearRequests();
        // The job's reply depends on the case's name, so renaming that case changes what is
        // tested.
        const bool noResults = std::string(c.name) == "no results";
        server->Route("POST", HaulJobsPath,
                      Json(200, noResults ? R"({"uuid":"job-1","status":"COMPLETE"})" : HaulDoneJob(ListUrl())));
        server->Route("GET", HaulListPath, [&c](const LoggedRequest& request) {
            // "&offset=" has eight characters and is the last parameter, so the rest of the target
            // is the offset. The "&" is there because the list address already has a query.
            const std::size_t at = request.target.find("&offset=");
            return c.page(at == std::string::npos ? std::string() : request.target.substr(at + 8));
        });
        std::vector<HaulTicket> tickets;
        EXPECT_EQ(Sites().GetHaulTickets(u"site-1", 0, tickets), c.result) << c.name;
        EXPECT_EQ(tickets.size(), c.tickets) << c.name;
        EXPECT_EQ(ListTargets().size(), c.requests) << c.name;
    }
    server->ClearRequests();
    server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob(ListUrl())));
    server->Route("GET", HaulListPath, [](const LoggedRequest& request) {
        LoopbackReply reply;
        reply.body = request.target.find("&offset=") == std::string::npos ? HaulPage(1, 1, 250) : HaulPage(2, 1);
        return reply;
    });
    std::vector<HaulTicket> tickets;
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(ListTargets(), (std::vector<std::string>{"/export/list?k=1", "/export/list?k=1&offset=250"}));
}

TEST_F(Veyra2SitesHaulTicketsTest, AServerThatNeverSaysUpToDateIsStoppedByTheJobAndTimeBounds)
{
    // Every job hands back a cursor and never "up_to_date".
    server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob(ListUrl(), "eyJhIjogOTl9")));
    server->Route("GET", HaulListPath, Json(200, HaulPage(1, 2)));
    Object().SetHaulFetchLimits(5, std::chrono::seconds(30));
    std::vector<HaulTicket> tickets;
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(JobBodies().size(), 5u);
    EXPECT_EQ(tickets.size(), 10u) << "the finished jobs' tickets are kept";

    server->ClearRequests();
    LoopbackReply slow = Json(200, HaulDoneJob(ListUrl(), "eyJhIjogOTl9"));
    slow.delayMs = 100;
    server->Route("POST", HaulJobsPath, slow);
    // Now the time ends the run: 1000 jobs at 100 ms each would take 100 seconds.
    Object().SetHaulFetchLimits(1000, std::chrono::milliseconds(350));
    tickets.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // About four jobs fit into 350 ms; the range leaves room for a slow or busy machine.
    EXPECT_GE(JobBodies().size(), 2u);
    EXPECT_LE(JobBodies().size(), 6u);
}

TEST_F(Veyra2SitesHaulTicketsTest, ACancelledFetchEndsAtOnceWithNoTickets)
{
    server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob(ListUrl(), "eyJhIjogOTl9")));
    LoopbackReply stalled = Json(200, HaulPage(1, 2));
    // Holds the list reply for 20 seconds, so the fetch is in the middle of a transfer when the
    // cancel comes.
    stalled.stallAt = 0;
    stalled.stallMs = 20000;
    server->Route("GET", HaulListPath, stalled);
    std::vector<HaulTicket> tickets;
    // The call blocks, so it runs on its own thread. It writes to tickets by reference, and the
    // test must not read them until fetch.get() has returned.
    auto fetch = std::async(std::launch::async, [&] { return Sites().GetHaulTickets(u"site-1", 0, tickets); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    Sites().CancelHaulTickets(true);
    sdk->CancelTransfers(true);
    EXPECT_FALSE(fetch.get());
    // Far below the stall of 20 seconds, so the open transfer was broken off and not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(tickets.empty());
    // Refused until lifted.
    EXPECT_FALSE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    Sites().CancelHaulTickets(false);
    sdk->CancelTransfers(false);
    server->Route("GET", HaulListPath, Json(200, HaulPage(1, 2)));
    server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob(ListUrl(), "", "true")));
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(tickets.size(), 2u);
}

TEST_F(Veyra2SitesHaulTicketsTest, ALaterJobThatFailsFailsTheCallAndKeepsTheTickets)
{
    server->Route("POST", HaulJobsPath, [&](const LoggedRequest& request) {
        LoopbackReply reply;
        // Only the first job's body has "sync", which tells it from the jobs that follow.
        if (request.body.find("sync") != std::string::npos) {
            reply.body = HaulDoneJob(ListUrl(), "eyJhIjogOTl9");
        } else {
            reply.status = 500;
            reply.body = "{}";
        }
        return reply;
    });
    server->Route("GET", HaulListPath, Json(200, HaulPage(1, 2)));
    std::vector<HaulTicket> tickets;
    EXPECT_FALSE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(tickets.size(), 2u);
    EXPECT_EQ(JobBodies().size(), 2u);
}

TEST_F(Veyra2SitesHaulTicketsTest, AnOutsideHostGetsNoSessionAndMustBeTrusted)
{
    // Hosts outside the service, under names the test authorities sign.
    LoopbackServer exporter;
    exporter.Route("GET", "/list", Json(200, HaulPage(1, 2)));
    TestCa otherCa("Other Test CA");
    // Its certificate comes from a second test authority, which the client does not trust.
    LoopbackServer stranger(otherCa);
    stranger.Route("GET", "/list", Json(200, HaulPage(1, 2)));
    auto changed = Object().SiteClient().GetServiceSettings();
    // Each entry sends connections for one host and port to another. They go in at the front,
    // ahead of the entries already there.
    changed.connectTo.insert(changed.connectTo.begin(),
                             "web.test:443:127.0.0.1:" + std::to_string(exporter.Port()));
    changed.connectTo.insert(changed.connectTo.begin(),
                             "sso.test:443:127.0.0.1:" + std::to_string(stranger.Port()));
    Object().SiteClient().SetServiceSettings(changed);

    server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob("https://web.test/list?k=1")));
    std::vector<HaulTicket> tickets;
    EXPECT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    EXPECT_EQ(tickets.size(), 2u);
    const auto exported = exporter.Requests();
    ASSERT_EQ(exported.size(), 1u);
    // The session stays with the service: the job request to the main server carries the header,
    // the list request to the outside host carries neither it nor a cookie.
    EXPECT_TRUE(exported[0].Header("X-Quorvane-Auth").empty());
    EXPECT_TRUE(exported[0].Header("Cookie").empty());
    EXPECT_FALSE(RequestsTo("POST", HaulJobsPath)[0].Header("X-Quorvane-Auth").empty());

    struct OutsideCase
    {
        const char* url;
    };
    // The first host has a certificate from the other authority, the second address is plain http.
    // Both must fail before a request is made, which the two request logs checked at the end
    // confirm.
    const OutsideCase failing[] = {{"https://sso.test/list?k=1"}, {"http://web.test/list?k=1"}};
    for (const auto& c : failing) {
        server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob(c.url)));
        tickets.clear();
        EXPECT_FALSE(Sites().GetHaulTickets(u"site-1", 0, tickets)) << c.url;
        EXPECT_TRUE(tickets.empty()) << c.url;
    }
    EXPECT_TRUE(stranger.Requests().empty());
    EXPECT_EQ(exporter.Requests().size(), 1u);
}

TEST_F(Veyra2SitesHaulTicketsTest, TicketsTakeTheUnitAndFactorOfTheirMaterial)
{
    // The "loose" state offers three factors: 3 without an axis, 2 for cubic metres and 1.25 for
    // cubic yards. The one whose unit equals the operator's entry unit counts, so a quantity of 8
    // becomes 8 * 1.25 = 10.
    const std::string yards = R"({"_id":"m-yd","name":"Clay","code":"C1","states":{"additionalState":[)"
                              R"({"name":"loose","conversionsFromDefaultState":[{"factor":3},)"
                              R"({"axis":{"axis":"volume","volume":"cubic_metres"},"factor":2},)"
                              R"({"axis":{"axis":"volume","volume":"cubic_yards"},"factor":1.25}]}]},)"
                              R"("_extra":{"vr::material::haul":{"operatorEntryMeasurement":)"
                              R"({"axis":"volume","volume":"cubic_yards"},"operatorEntryState":"loose"}}})";
    // A weight axis and a volume unit do not fit together and give no unit.
    const std::string wrong = R"({"_id":"m-w","name":"Rock","code":"R1","_extra":{"vr::material::haul":)"
                              R"({"operatorEntryMeasurement":{"axis":"weight","weight":"cubic_metres"}}}})";
    // No states and so no factor: the unit is taken and the quantity stays 8.
    const std::string tons = R"({"_id":"m-t","name":"Sand","code":"S1","_extra":{"vr::material::haul":)"
                             R"({"operatorEntryMeasurement":{"axis":"weight","weight":"metric_tons"}}}})";
    // The last item has no "value" and must be passed over.
    server->Route("GET", HaulMaterialsPath,
                  Json(200, R"({"items":[{"id":"a","value":)" + yards + R"(},{"id":"b","value":)" + wrong +
                                R"(},{"id":"c","value":)" + tons + R"(},{"id":"d"}]})"));
    std::string page = R"({"data":[)";
    // The material is looked up by uuid, then name, then code. Ticket 2 has an unknown uuid and is
    // matched by the name Sand; ticket 3 misses by name and reaches R1 by code, whose unit is
    // unusable; ticket 4 matches nothing and stays Unknown.
    page += HaulTicketJson(1, R"(,"material_uuid":"m-yd")") + ",";
    page += HaulTicketJson(2, R"(,"material_uuid":"nope","material":"Sand")") + ",";
    page += HaulTicketJson(3, R"(,"material":"nope","material_code":"R1")") + ",";
    page += HaulTicketJson(4, R"(,"material_uuid":"x","material":"y","material_code":"z")") + ",";
    // A coordinate's own "at" wins over the plain time unless it is 0: load takes 77 from
    // "load_ms", dump takes 99 over the 88 of "dump_ms".
    page += HaulTicketJson(5, R"(,"load_ms":77,"load_coordinate":{"lat":1.5,"lng":2.5,"at":0},)"
                              R"("dump_ms":88,"dump_coordinate":{"lat":3,"lng":4,"at":99})");
    page += "]}";
    server->Route("POST", HaulJobsPath, Json(200, HaulDoneJob(ListUrl())));
    server->Route("GET", HaulListPath, Json(200, page));
    std::vector<HaulTicket> tickets;
    ASSERT_TRUE(Sites().GetHaulTickets(u"site-1", 0, tickets));
    ASSERT_EQ(tickets.size(), 5u);
    EXPECT_EQ(tickets[0].unit, HaulTicketUnit::CubicYards);
    EXPECT_DOUBLE_EQ(tickets[0].quantity, 10.0);
    EXPECT_EQ(tickets[1].unit, HaulTicketUnit::MetricTons);
    EXPECT_DOUBLE_EQ(tickets[1].quantity, 8.0);
    EXPECT_EQ(tickets[2].unit, HaulTicketUnit::Unknown);
    EXPECT_DOUBLE_EQ(tickets[2].quantity, 8.0);
    EXPECT_EQ(tickets[3].unit, HaulTicketUnit::Unknown);
    EXPECT_EQ(tickets[4].load.time, 77);
    EXPECT_DOUBLE_EQ(tickets[4].load.latitude, 1.5);
    EXPECT_EQ(tickets[4].dump.time, 99);
    EXPECT_EQ(CountRequests("GET", HaulMaterialsPath), 1u);
}

TEST_F(Veyra2SitesHaulTicketsTest, AnUnknownSiteKeepsTicketsWithoutUnits)
{
    server->Route("POST", "/haulserver/v1/sites/elsewhere/tickets", Json(200, HaulDoneJob(ListUrl())));
    server->Route("GET", HaulListPath, Json(200, HaulPage(1, 1)));
    std::vector<HaulTicket> tickets;
    EXPECT_TRUE(Sites().GetHaulTickets(u"elsewhere", 0, tickets));
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].unit, HaulTicketUnit::Unknown);
    // For a site the client does not know, the materials are not asked for and the job goes to the
    // host api.test.
    EXPECT_EQ(CountRequests("GET", HaulMaterialsPath), 0u);
    const auto posts = RequestsTo("POST", "/haulserver/v1/sites/elsewhere/tickets");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Header("Host"), "api.test");
}

} // namespace
} // namespace oesdk_test
