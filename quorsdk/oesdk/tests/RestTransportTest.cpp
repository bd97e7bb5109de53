// The REST transport: success statuses, session headers and cookies, text
// decoding, the shared transfer group, stops and cancellation, and the
// limits that keep requests safe.
#include "RestLoopbackFixture.h"

#include "NotificationManager/ProgressHandler.h"
#include "NotificationManager/RPCAsyncQueue.h"
#include "restUtils/CurlLists.h"

#include <boost/thread/thread.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace oesdk_test {

using jov::cloud::RestResponse;

struct TransportStatusCase
{
    int status;
    std::string body;
    bool succeeds;
    friend void PrintTo(const TransportStatusCase& c, std::ostream* out) { *out << c.status; }
};

class RestTransportStatus : public RestLoopbackTest, public ::testing::WithParamInterface<TransportStatusCase>
{
};

TEST_P(RestTransportStatus, SuccessOnlyForTheSuccessStatusesAndOneEntryPerFailure)
{
    const auto& param = GetParam();
    server->Route("GET", "/status", Reply(param.status, param.body));
    const RestResponse response = client->Get("/status", 5);
    EXPECT_EQ(response.status, param.status);
    EXPECT_EQ(response.transportCode, 0);
    EXPECT_EQ(response.Succeeded(), param.succeeds);
    EXPECT_EQ(Errors().size(), param.succeeds ? 0u : 1u);
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->Requests()[0].Header("User-Agent"), "restclient-cpp/5.0.0");
}

INSTANTIATE_TEST_SUITE_P(Statuses, RestTransportStatus,
                         ::testing::Values(TransportStatusCase{200, "", true}, TransportStatusCase{204, "", true},
                                           TransportStatusCase{201, "made", true},
                                           TransportStatusCase{203, "x", false}, TransportStatusCase{205, "", false},
                                           TransportStatusCase{206, "part", false},
                                           TransportStatusCase{301, "", false}, TransportStatusCase{500, "", false}));

// Curl list lines as strings.
std::vector<std::string> TransportLines(curl_slist* list)
{
    std::vector<std::string> lines;
    for (const curl_slist* line = list; line; line = line->next)
        lines.emplace_back(line->data);
    jov::cloud::FreeHeaders(list);
    return lines;
}

class RestTransportSession : public RestLoopbackTest
{
protected:
    // Signs in with two session headers and takes a cookie from the server.
    void SignInWithCookie()
    {
        curl_slist* headers = nullptr;
        jov::cloud::AppendHeader(headers, "X-Session: s1");
        jov::cloud::AppendHeader(headers, "X-Team: t1");
        client->SetHeaders(headers, true);
        jov::cloud::FreeHeaders(headers);
        LoopbackReply login = Reply(200, "ok");
        login.headers.push_back({"Set-Cookie", "token=abc; Path=/; Secure"});
        server->Route("GET", "/login", login);
        server->Route("GET", "/next", Reply(200, "next"));
        ASSERT_TRUE(client->Get("/login", 5).Succeeded());
    }

    std::vector<std::string> ClientHeaders()
    {
        curl_slist* list = nullptr;
        client->GetHeaders(list);
        return TransportLines(list);
    }
};

TEST_F(RestTransportSession, CookieOfOneAnswerTravelsWithTheNextRequestAndShowsLastInTheHeaders)
{
    SignInWithCookie();
    ASSERT_TRUE(client->Get("/next", 5).Succeeded());
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Cookie"), "");
    EXPECT_EQ(requests[1].Header("Cookie"), "token=abc");
    EXPECT_EQ(requests[1].Header("X-Session"), "s1");

    const auto lines = ClientHeaders();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "X-Session: s1");
    EXPECT_EQ(lines[1], "X-Team: t1");
    EXPECT_EQ(lines[2].rfind("Cookie: ", 0), 0u);
    EXPECT_NE(lines[2].find("token"), std::string::npos);
}

TEST_F(RestTransportSession, EmptyHeadersKeepTheCookiesWithSessionOnAndForgetThemWithSessionOff)
{
    SignInWithCookie();
    client->SetHeaders(nullptr, true);
    EXPECT_EQ(ClientHeaders().size(), 1u);
    client->SetHeaders(nullptr, false);
    EXPECT_TRUE(ClientHeaders().empty());
    ASSERT_TRUE(client->Get("/next", 5).Succeeded());
    EXPECT_EQ(server->Requests().back().Header("Cookie"), "");
}

TEST_F(RestLoopbackTest, DeclaredLatin1BodyIsDecodedInThatCodePage)
{
    server->Route("GET", "/latin", Reply(200, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"));
    server->Route("GET", "/plain", Reply(200, "<a>\xC3\xA9</a>"));
    EXPECT_EQ(client->Get("/latin", 5).text, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e9</a>");
    EXPECT_EQ(client->Get("/plain", 5).text, u"<a>\u00e9</a>");
}

TEST_F(RestLoopbackTest, TwoThreadsOnOneClientEachGetTheirOwnReplyAnsweredInReverseOrder)
{
    LoopbackReply slow = Reply(200, "slow body");
    slow.delayMs = 400;
    server->Route("GET", "/slow", slow);
    server->Route("GET", "/fast", Reply(200, "fast body"));
    RestResponse slowResponse;
    RestResponse fastResponse;
    std::atomic<std::int64_t> fastDoneAt{0};
    std::atomic<std::int64_t> slowDoneAt{0};
    const auto now = [] { return std::chrono::steady_clock::now().time_since_epoch().count(); };
    std::thread first([&] {
        slowResponse = client->Get("/slow", 5);
        slowDoneAt = now();
    });
    while (server->Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::thread second([&] {
        fastResponse = client->Get("/fast", 5);
        fastDoneAt = now();
    });
    first.join();
    second.join();
    EXPECT_EQ(BodyText(slowResponse), "slow body");
    EXPECT_EQ(BodyText(fastResponse), "fast body");
    EXPECT_LT(fastDoneAt.load(), slowDoneAt.load());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RestLoopbackTest, ManyThreadsOnOneClientAllGetTheirOwnReplies)
{
    for (int i = 0; i < 4; ++i)
        server->Route("GET", "/item" + std::to_string(i), Reply(200, "item " + std::to_string(i)));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < 10; ++r) {
                const RestResponse response = client->Get("/item" + std::to_string(t), 5);
                if (!response.Succeeded() || BodyText(response) != "item " + std::to_string(t))
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(server->Requests().size(), 40u);
}

TEST_F(RestLoopbackTest, SecondStatisticsLineReportsZeroTotals)
{
    server->Route("GET", "/data", Reply(200, std::string(2048, 'd')));
    ASSERT_TRUE(client->Get("/data", 5).Succeeded());
    EXPECT_EQ(client->TotalReceived(), 2048u);
    client->LogRequestStatistics();
    EXPECT_TRUE(Logged("request stat: 0.00Kb sent, 2.00Kb received."));
    client->LogRequestStatistics();
    EXPECT_EQ(LogLines().back(), "request stat: 0.00Kb sent, 0.00Kb received.");
}

TEST_F(RestLoopbackTest, StallPastTheTimeOutEndsWithCode28AndOneEntry)
{
    LoopbackReply stalled = Reply(200, std::string(4096, 's'));
    stalled.stallAt = 100;
    stalled.stallMs = 10000;
    server->Route("GET", "/stall", stalled);
    const auto started = std::chrono::steady_clock::now();
    const RestResponse response = client->Get("/stall", 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(response.transportCode, 28);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, 2);
    EXPECT_EQ(errors[0].code, 28);
    EXPECT_EQ(errors[0].source, u"Failed to query server method.");
}

TEST_F(RestLoopbackTest, CertificateOfAnotherAuthorityIsRefusedBeforeAnyRequestByte)
{
    TestCa other("Other Test CA");
    LoopbackServer impostor(other);
    impostor.Route("GET", "/secret", Reply(200, "secret"));
    auto impostorSettings = impostor.Settings(&TestCa::Shared());
    client->SetServiceSettings(impostorSettings);
    const RestResponse response = client->Get("/secret", 5);
    EXPECT_EQ(response.transportCode, 60);
    EXPECT_TRUE(impostor.Requests().empty());
    // The server notes the refused handshake on its own thread.
    for (int wait = 0; wait < 200 && impostor.FailedHandshakes() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(impostor.FailedHandshakes(), 1u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, 60);
}

TEST_F(RestLoopbackTest, FailureStatusIsReportedOnceAndNeverRetried)
{
    server->Route("GET", "/busy", Reply(503, "busy"));
    const RestResponse response = client->Get("/busy", 5);
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(server->Requests().size(), 1u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, 503);
    EXPECT_EQ(Errors()[0].message, u"busy");
}

TEST_F(RestLoopbackTest, PlainHttpIsRefusedBeforeAnyByteAlsoAsARedirectTarget)
{
    curl_slist* headers = nullptr;
    jov::cloud::AppendHeader(headers, "Authorization: Bearer secret");
    client->SetHeaders(headers, true);
    jov::cloud::FreeHeaders(headers);
    jov::cloud::CQuorvaneCloudClient plain(&hub, "http://api.test");
    // The test hosts also lead to the server on port 80, where it would see
    // any byte that was sent.
    auto plainSettings = settings;
    for (const char* host : TestCa::HostNames)
        plainSettings.connectTo.push_back(std::string(host) + ":80:127.0.0.1:" + std::to_string(server->Port()));
    plain.SetServiceSettings(plainSettings);
    client->SetServiceSettings(plainSettings);
    plain.SetHeaders(nullptr, false);
    EXPECT_EQ(plain.Get("/x", 5).transportCode, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(plain.Post("/x", "application/json", "{}", 5).transportCode, CURLE_UNSUPPORTED_PROTOCOL);

    LoopbackReply redirect = Reply(302);
    redirect.headers.push_back({"Location", "http://api.test/clear"});
    server->Route("GET", "/moved", redirect);
    EXPECT_EQ(client->Get("/moved", 5, true, 3).transportCode, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->FailedHandshakes(), 0u);
}

TEST_F(RestLoopbackTest, SecretsInAddressesAreMaskedInTheLog)
{
    server->Route("GET", "/me", Reply(200, "me"));
    ASSERT_TRUE(client->Get("/me?access_token=tok123&pin=9876&v=1", 5).Succeeded());
    EXPECT_EQ(server->Requests()[0].target, "/me?access_token=tok123&pin=9876&v=1");
    EXPECT_TRUE(Logged("get :https://api.test/me?access_token=***&pin=***&v=1"));
    for (const auto& line : LogLines()) {
        EXPECT_EQ(line.find("tok123"), std::string::npos) << line;
        EXPECT_EQ(line.find("9876"), std::string::npos) << line;
    }
}

TEST_F(RestLoopbackTest, BodyLongerThanTheMemoryCapEndsWithCode63)
{
    settings.maxBodyBytes = 1000;
    client->SetServiceSettings(settings);
    server->Route("GET", "/sized", Reply(200, std::string(2000, 'b')));
    LoopbackReply open = Reply(200, std::string(2000, 'b'));
    open.untilClose = true;
    server->Route("GET", "/open", open);
    server->Route("GET", "/small", Reply(200, std::string(1000, 'b')));
    EXPECT_EQ(client->Get("/sized", 5).transportCode, 63);
    const RestResponse unsized = client->Get("/open", 5);
    EXPECT_EQ(unsized.transportCode, 63);
    EXPECT_LE(unsized.body.size(), 1000u);
    EXPECT_TRUE(client->Get("/small", 5).Succeeded());
    EXPECT_EQ(Errors().size(), 2u);
}

// Counts the start and failure calls of a transfer of one command.
class TransportProgressProbe : public jov::cloud::IProgressHandle
{
public:
    explicit TransportProgressProbe(std::uint32_t command) : m_command(command) {}
    void OnProgress(std::int64_t, std::int64_t downloaded, std::int64_t, std::int64_t) override { received = downloaded; }
    void OnStart() override { ++starts; }
    void OnFinished() override {}
    void OnFailed() override { ++failures; }
    std::uint32_t GetCommandNumber() override { return m_command; }

    std::atomic<int> starts{0};
    std::atomic<int> failures{0};
    std::atomic<std::int64_t> received{0};

private:
    std::uint32_t m_command;
};

TEST_F(RestLoopbackTest, CancelledCommandEndsItsDownloadWithCode42)
{
    LoopbackReply stalled = Reply(200, std::string(100000, 'z'));
    stalled.stallAt = 5000;
    stalled.stallMs = 10000;
    server->Route("GET", "/big", stalled);
    settings.stallSeconds = 30;
    client->SetServiceSettings(settings);
    TransportProgressProbe progress(7);
    std::thread canceller([&] {
        while (progress.received.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        hub.MarkCommandCancelled(7);
    });
    const auto started = std::chrono::steady_clock::now();
    const RestResponse response = client->Download("/big", scratch.Path("cancelled.bin"), true, &progress, nullptr);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(response.transportCode, 42);
    EXPECT_EQ(progress.starts.load(), 1);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, 2);
    EXPECT_EQ(errors[0].code, 42);
    EXPECT_EQ(errors[0].message, u"Operation was aborted by user request.");
    hub.ClearCommandCancel(7);
}

// Remembers the transfer handle its progress was attached to.
class TransportHandleSpyClient : public jov::cloud::CQuorvaneCloudClient
{
public:
    using CQuorvaneCloudClient::CQuorvaneCloudClient;
    void AttachProgress(CURL* handle, jov::cloud::IProgressHandle* progress) override
    {
        attached = handle;
        CQuorvaneCloudClient::AttachProgress(handle, progress);
    }
    CURL* attached = nullptr;
};

TEST_F(RestLoopbackTest, FinishedTransferNoLongerBelongsToItsCommand)
{
    server->Route("GET", "/file", Reply(200, "contents"));
    TransportHandleSpyClient spy(&hub, "https://api.test");
    TransportProgressProbe owned(9);
    ASSERT_TRUE(spy.Download("/file", scratch.Path("owned.bin"), true, &owned, nullptr).Succeeded());
    ASSERT_NE(spy.attached, nullptr);
    // Command 9 is cancelled after its transfer ended: a later transfer
    // whose handle takes the freed address must not be taken for it.
    hub.MarkCommandCancelled(9);
    EXPECT_FALSE(hub.IsTransferCancelled(spy.attached));
    hub.ClearCommandCancel(9);
}

TEST_F(RestLoopbackTest, WorkerStoppedMidRequestLeavesWithinOneWaitAndTheClientServesTheNextRequest)
{
    LoopbackReply hanging = Reply(200, "late");
    hanging.delayMs = 10000;
    server->Route("GET", "/hang", hanging);
    server->Route("GET", "/ok", Reply(200, "fine"));
    std::atomic<bool> interrupted{false};
    boost::thread worker([&] {
        try {
            client->Get("/hang", 0);
        } catch (const boost::thread_interrupted&) {
            interrupted = true;
        }
    });
    while (server->Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto stopped = std::chrono::steady_clock::now();
    worker.interrupt();
    ASSERT_TRUE(worker.try_join_for(boost::chrono::seconds(2)));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(500));
    EXPECT_TRUE(interrupted.load());
    EXPECT_TRUE(Errors().empty());

    const RestResponse next = client->Get("/ok", 5);
    EXPECT_TRUE(next.Succeeded());
    EXPECT_EQ(BodyText(next), "fine");
}

// A queued command that sends one GET.
class TransportGetCommand : public jov::cloud::IAsyncCommandBase
{
public:
    TransportGetCommand(jov::cloud::RestClientBase& client, std::string path) : m_client(client), m_path(std::move(path)) {}
    bool Execute() override { return m_client.Get(m_path, 0).Succeeded(); }

private:
    jov::cloud::RestClientBase& m_client;
    std::string m_path;
};

TEST_F(RestLoopbackTest, StoppingTheQueueEndsItsWaitingRequestAndTheQueueRunsAgainAfterStart)
{
    LoopbackReply hanging = Reply(200, "late");
    hanging.delayMs = 10000;
    server->Route("GET", "/hang", hanging);
    server->Route("GET", "/ok", Reply(200, "fine"));
    jov::cloud::CRPCAsyncQueue queue(hub);
    queue.Start();
    const std::uint32_t hung = queue.Enqueue(new TransportGetCommand(*client, "/hang"), 0, false);
    while (server->Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto stopping = std::chrono::steady_clock::now();
    queue.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(500));
    ASSERT_TRUE(recorder.WaitForResults(1));
    EXPECT_EQ(recorder.Results()[0].commandNumber, hung);
    EXPECT_FALSE(recorder.Results()[0].succeeded);

    const std::uint32_t next = queue.Enqueue(new TransportGetCommand(*client, "/ok"), 0, false);
    queue.Start();
    ASSERT_TRUE(recorder.WaitForResults(2));
    EXPECT_EQ(recorder.Results()[1].commandNumber, next);
    EXPECT_TRUE(recorder.Results()[1].succeeded);
    queue.Stop();
    // The stop ends the request by the interruption, or, when it is already
    // pending as the request checks for it, as an aborted transfer.
    const auto errors = Errors();
    EXPECT_LE(errors.size(), 1u);
    for (const auto& error : errors)
        EXPECT_EQ(error.code, 42);
}

} // namespace oesdk_test
