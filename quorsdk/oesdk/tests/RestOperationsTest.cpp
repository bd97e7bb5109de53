// The request operations: what each sends, where the answer goes, and the
// traffic totals they count.
#include "RestLoopbackFixture.h"

#include "NotificationManager/ProgressHandler.h"
#include "restUtils/CurlLists.h"
#include "restUtils/DataReceivedCallback.h"

#include <atomic>
#include <chrono>

namespace oesdk_test {

using jov::cloud::RestResponse;

class RestOperations : public RestLoopbackTest
{
protected:
    // Gives the client its session headers. The list is freed right after the call although later
    // requests still have to send these lines, so the client cannot depend on the caller's list.
    // The session flag decides whether GET and DELETE send them as well.
    void SignIn(std::initializer_list<const char*> lines, bool session)
    {
        curl_slist* headers = nullptr;
        for (const char* line : lines)
            jov::cloud::AppendHeader(headers, line);
        client->SetHeaders(headers, session);
        jov::cloud::FreeHeaders(headers);
    }

    // EXPECT is used because ASSERT cannot return from a function with a result. If nothing
    // arrived, the caller gets an empty request and its checks fail in the normal way.
    LoggedRequest OnlyRequest()
    {
        const auto requests = server->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? LoggedRequest{} : requests.front();
    }
};

// Records what a file transfer tells its progress handle.
class OperationsProgressProbe : public jov::cloud::IProgressHandle
{
public:
    void OnProgress(std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {}
    void OnStart() override { ++starts; }
    void OnFinished() override {}
    void OnFailed() override { ++failures; }
    std::uint32_t GetCommandNumber() override { return 0; }
    int starts = 0;
    int failures = 0;
};

TEST_F(RestOperations, PostWithoutContentTypeSendsNoneOfItsOwnButTheSessionHeaders)
{
    // The flag is false, yet POST sends the header all the same, unlike GET and DELETE.
    SignIn({"X-Session: s1"}, false);
    server->Route("POST", "/items", Reply(201, "{}"));
    const RestResponse response = client->Post("/items", "", "payload", 5);
    EXPECT_TRUE(response.Succeeded());
    const LoggedRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "payload");
    // libcurl adds a form content type to a POST by itself, so a count of zero shows that this
    // default is held back too.
    EXPECT_EQ(request.HeaderCount("Content-Type"), 0u);
    EXPECT_EQ(request.Header("X-Session"), "s1");
    EXPECT_TRUE(Logged("post :https://api.test/items"));
    // The size fits the reply and not the payload: 2 bytes / 1024 rounds to 0.00, while the 7
    // bytes sent would round to 0.01.
    EXPECT_TRUE(Logged("post succeeded (https://api.test/items) [0.00Kb]"));
}

TEST_F(RestOperations, PostAndPutSendTheirContentTypeAndBody)
{
    server->Route("POST", "/items", Reply(200, "posted"));
    server->Route("PUT", "/items/1", Reply(200, "put"));
    EXPECT_EQ(client->Post("/items", "application/json", "{\"a\":1}", 5).text, u"posted");
    EXPECT_EQ(client->Put("/items/1", "text/plain", "replaced").text, u"put");
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body, "{\"a\":1}");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].Header("Content-Type"), "text/plain");
    EXPECT_EQ(requests[1].body, "replaced");
    EXPECT_TRUE(Logged("put succeeded (https://api.test/items/1) [0.00Kb]"));
}

TEST_F(RestOperations, GetAndDeleteSendSessionHeadersOnlyInASession)
{
    server->Route("GET", "/me", Reply(200, "me"));
    server->Route("DELETE", "/me", Reply(204));
    SignIn({"X-Session: s1"}, false);
    EXPECT_TRUE(client->Get("/me", 5).Succeeded());
    EXPECT_TRUE(client->Delete("/me", 5).Succeeded());
    // The same header line with the flag turned on. Nothing else changes between the two rounds,
    // so the difference in the requests comes from the flag.
    SignIn({"X-Session: s1"}, true);
    EXPECT_TRUE(client->Get("/me", 5).Succeeded());
    EXPECT_TRUE(client->Delete("/me", 5).Succeeded());
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 4u);
    // An empty value stands for a header that did not arrive.
    EXPECT_EQ(requests[0].Header("X-Session"), "");
    EXPECT_EQ(requests[0].Header("User-Agent"), "restclient-cpp/5.0.0");
    EXPECT_EQ(requests[1].method, "DELETE");
    EXPECT_EQ(requests[1].Header("X-Session"), "");
    EXPECT_EQ(requests[2].Header("X-Session"), "s1");
    EXPECT_EQ(requests[3].Header("X-Session"), "s1");
    EXPECT_TRUE(Logged("del succeeded (https://api.test/me)"));
}

TEST_F(RestOperations, DownloadDoesNotOverwriteUnlessAllowed)
{
    server->Route("GET", "/file", Reply(200, "new contents"));
    scratch.Write("target.txt", "old contents");
    OperationsProgressProbe progress;
    const RestResponse refused = client->Download("/file", scratch.Path("target.txt"), false, &progress, nullptr);
    // The refusal comes before anything is sent: the old file is intact and the server saw no
    // request. Even so, the progress handle and the hub each hear of the failure.
    EXPECT_EQ(refused.transportCode, 73);
    EXPECT_EQ(scratch.Read("target.txt"), "old contents");
    EXPECT_EQ(progress.failures, 1);
    EXPECT_TRUE(server->Requests().empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, 73);

    const RestResponse replaced =
        client->Download("/file", scratch.Path("target.txt"), true, &progress, "X-Extra: yes");
    EXPECT_TRUE(replaced.Succeeded());
    EXPECT_EQ(scratch.Read("target.txt"), "new contents");
    // Counted over both downloads, so the refused one never reported a start.
    EXPECT_EQ(progress.starts, 1);
    // OnlyRequest also confirms that just one of the two downloads reached the server.
    EXPECT_EQ(OnlyRequest().Header("X-Extra"), "yes");
}

TEST_F(RestOperations, DownloadIntoAMissingFolderFailsWithCode23)
{
    OperationsProgressProbe progress;
    const RestResponse response =
        client->Download("/file", scratch.Path("no-such-folder/target.txt"), true, &progress, nullptr);
    // No route is set and no request arrives, so the target file must be opened before the
    // transfer begins.
    EXPECT_EQ(response.transportCode, 23);
    EXPECT_EQ(progress.failures, 1);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(RestOperations, DownloadThatCannotBeWrittenFailsWithCode23)
{
    server->Route("GET", "/file", Reply(200, std::string(100, 'w')));
    // On Linux this device can be opened, but writing to it fails for lack of space. A hundred
    // bytes may sit in a stream buffer, so the error may not show before the flush or close, and
    // that has to be noticed too.
    const RestResponse response = client->Download("/file", u"/dev/full", true, nullptr, nullptr);
    EXPECT_EQ(response.transportCode, 23);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, 23);
}

TEST_F(RestOperations, UploadOfBytesPastTheEndOfTheFileIsAReadError)
{
    scratch.Write("short.bin", "0123456789");
    server->Route("POST", "/chunks", Reply(200));
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    // The chunk starts at byte 5 and asks for 100 bytes, but the file ends after byte 9, so only
    // five of them exist.
    const RestResponse response =
        client->UploadMultipart("/chunks", scratch.Path("short.bin"), &first, &last, 5, 100, nullptr, false, nullptr);
    // The upload builds the form through the two pointers, and the caller frees it once the call
    // is over.
    jov::cloud::FreeFormList(first);
    EXPECT_EQ(response.transportCode, CURLE_READ_ERROR);
    ASSERT_EQ(Errors().size(), 1u);
    // A read that fails midway must not look as if the user had cancelled the upload.
    EXPECT_NE(Errors()[0].message, u"Operation was aborted by user request.");
}

TEST_F(RestOperations, MegabyteDownloadLeavesTheTotalsAlone)
{
    server->Route("GET", "/big", Reply(200, std::string(1 << 20, 'm')));
    server->Route("GET", "/small", Reply(200, std::string(1024, 's')));
    const RestResponse response = client->Download("/big", scratch.Path("big.bin"), true, nullptr, nullptr);
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(scratch.Read("big.bin").size(), std::size_t(1) << 20);
    // A file download does not count towards the total, though its size is in the log: 1048576 /
    // 1024 gives 1024.00Kb. The GET that follows adds exactly its own 1024 bytes.
    EXPECT_EQ(client->TotalReceived(), 0u);
    EXPECT_TRUE(Logged("download succeeded (https://api.test/big) [1024.00Kb]"));
    EXPECT_TRUE(client->Get("/small", 5).Succeeded());
    EXPECT_EQ(client->TotalReceived(), 1024u);
}

TEST_F(RestOperations, DownloadOverTheBodyCapStopsAndLeavesNoFile)
{
    // The fixture's copy is changed and handed over whole, so the values that lead to the loopback
    // server are kept.
    settings.maxBodyBytes = 1 << 20;
    client->SetServiceSettings(settings);
    const std::string tenMegabytes(10 << 20, 't');
    LoopbackReply sized = Reply(200, tenMegabytes);
    LoopbackReply open = Reply(200, tenMegabytes);
    // This reply ends when the connection closes and the other has a set size, so the cap must
    // hold with and without a length known in advance.
    open.untilClose = true;
    server->Route("GET", "/sized", sized);
    server->Route("GET", "/open", open);
    // Exactly as large as the cap, which is therefore inclusive.
    server->Route("GET", "/fits", Reply(200, std::string(1 << 20, 'f')));
    for (const char* path : {"/sized", "/open"}) {
        SCOPED_TRACE(path);
        // An old file is in place first. Overwriting is allowed, so after the stop neither the old
        // contents nor a partial download may remain.
        scratch.Write("over.bin", "old");
        const RestResponse response = client->Download(path, scratch.Path("over.bin"), true, nullptr, nullptr);
        EXPECT_EQ(response.transportCode, 63);
        EXPECT_FALSE(std::filesystem::exists(scratch.Narrow("over.bin")));
        // Of 10 MiB at most 4 MiB may arrive. The cap is 1 MiB; the rest is slack for data already
        // on its way.
        EXPECT_LT(response.bytesReceived, 4.0 * (1 << 20)) << "the transfer ends at the cap, not at its end";
    }
    const RestResponse fits = client->Download("/fits", scratch.Path("fits.bin"), true, nullptr, nullptr);
    EXPECT_TRUE(fits.Succeeded());
    EXPECT_EQ(scratch.Read("fits.bin").size(), std::size_t(1) << 20);
}

TEST_F(RestOperations, PutFileSendsTheFileAsBinaryByDefault)
{
    SignIn({"X-Session: s1"}, false);
    server->Route("PUT", "/upload", Reply(200));
    // The length counts three control bytes, a blank and the four letters of "file". The blank
    // also ends the last hex escape, since it is no hex digit.
    scratch.Write("local.bin", std::string("\x01\x02\x03 file", 8));
    EXPECT_TRUE(client->PutFile("/upload", "", scratch.Path("local.bin"), nullptr).Succeeded());
    const LoggedRequest request = OnlyRequest();
    // An empty content type argument is replaced by this value.
    EXPECT_EQ(request.Header("Content-Type"), "binary");
    EXPECT_EQ(request.Header("X-Session"), "s1");
    EXPECT_EQ(request.body, std::string("\x01\x02\x03 file", 8));
    // As with downloads, the bytes of a file transfer stay out of the running total.
    EXPECT_EQ(client->TotalSent(), 0u);
}

TEST_F(RestOperations, MissingLocalFileGivesCode78WithoutLogOrEntry)
{
    // Compared as a count, because the log may already hold lines from before the two calls.
    const auto before = LogLines().size();
    const RestResponse putFile = client->PutFile("/upload", "", scratch.Path("missing.bin"), nullptr);
    EXPECT_EQ(putFile.status, 0);
    EXPECT_EQ(putFile.transportCode, 78);
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    const RestResponse multipart =
        client->UploadMultipart("/upload", scratch.Path("missing.bin"), &first, &last, 0, 10, nullptr, false, nullptr);
    EXPECT_EQ(multipart.transportCode, 78);
    // The form was never begun, so the caller has nothing to free.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(LogLines().size(), before);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(RestOperations, MultipartChunkCarriesTheChosenBytesAsPartDataUnderItsOwnContentType)
{
    // The session brings its own Content-Type. It must give way to the multipart one, which
    // carries the boundary that the server needs to split the body; the count of one below proves
    // that it does.
    SignIn({"Content-Type: application/json", "X-Session: s1"}, true);
    // Counting numbers make the text differ from place to place, so a chunk read from a wrong
    // offset would not match.
    std::string contents;
    for (int i = 0; contents.size() < 3000; ++i)
        contents += std::to_string(i) + ",";
    scratch.Write("chunked.bin", contents);
    server->Route("POST", "/chunks", Reply(200, "stored"));
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    const RestResponse response =
        client->UploadMultipart("/chunks", scratch.Path("chunked.bin"), &first, &last, 1000, 500, nullptr, false, nullptr);
    jov::cloud::FreeFormList(first);
    EXPECT_TRUE(response.Succeeded());
    const LoggedRequest request = OnlyRequest();
    EXPECT_EQ(request.HeaderCount("Content-Type"), 1u);
    EXPECT_EQ(request.Header("Content-Type").rfind("multipart/form-data", 0), 0u);
    EXPECT_EQ(request.Header("X-Session"), "s1");
    const std::size_t disposition = request.body.find("name=\"data\"; filename=\"chunked.bin\"");
    ASSERT_NE(disposition, std::string::npos);
    // The part's headers end with an empty line; the 4 skips those two line breaks and lands on
    // the first byte of data.
    const std::size_t start = request.body.find("\r\n\r\n", disposition) + 4;
    // The next boundary starts with a line break and two hyphens. The data consists of digits and
    // commas, so it cannot contain that itself.
    const std::size_t end = request.body.find("\r\n--", start);
    ASSERT_NE(end, std::string::npos);
    // The part must hold bytes 1000 to 1499 of the file and nothing else.
    EXPECT_EQ(request.body.substr(start, end - start), contents.substr(1000, 500));
    EXPECT_GE(response.bytesSent, 500.0);
    // Just the start is compared, because the size that follows includes more than the chunk.
    EXPECT_EQ(LogLines().back().rfind("upload succeeded (https://api.test/chunks)  [", 0), 0u);
}

TEST_F(RestOperations, MultipartMayUsePutAndNameItsPart)
{
    scratch.Write("part.bin", "0123456789");
    server->Route("PUT", "/chunks", Reply(200));
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    // Offset 2 and length 5 pick "23456" out of the ten digits. The flag turns POST into PUT, and
    // the last argument replaces the part name "data" that a null gives.
    EXPECT_TRUE(client->UploadMultipart("/chunks", scratch.Path("part.bin"), &first, &last, 2, 5, nullptr, true, "file")
                    .Succeeded());
    jov::cloud::FreeFormList(first);
    const LoggedRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_NE(request.body.find("name=\"file\""), std::string::npos);
    // The line breaks on both sides show that the part holds these five bytes and no more.
    EXPECT_NE(request.body.find("\r\n\r\n23456\r\n"), std::string::npos);
}

// Collects the chunks of a streamed GET.
class OperationsChunkCollector : public jov::cloud::IDataReceivedCallback
{
public:
    // The data is size times count bytes without a terminator, so the length has to be passed
    // along. Returning 0 does not end the stream: the test below still expects the whole body.
    std::size_t OnDataReceived(const void* data, std::size_t size, std::size_t count) override
    {
        received.append(static_cast<const char*>(data), size * count);
        return 0;
    }
    std::string received;
};

TEST_F(RestOperations, GetToSinkHandsEveryChunkToTheCallback)
{
    // Larger than one libcurl write, so the callback runs several times and the order of the
    // chunks matters.
    const std::string body(300000, 'k');
    server->Route("GET", "/stream", Reply(200, body));
    OperationsChunkCollector collector;
    client->GetToSink("/stream", &collector, 5, 0);
    EXPECT_EQ(collector.received, body);
    // Streamed bytes are left out of the total, unlike those of a plain GET.
    EXPECT_EQ(client->TotalReceived(), 0u);
}

TEST_F(RestOperations, StalledUploadAndDownloadWithoutTimeOutEndWithCode28)
{
    LoopbackReply stalled = Reply(200, std::string(10000, 'x'));
    // The server falls silent after 200 of the 10000 bytes and stays so for ten seconds, far
    // longer than the one idle second that the fixture allows.
    stalled.stallAt = 200;
    stalled.stallMs = 10000;
    server->Route("GET", "/stalled", stalled);
    server->Route("PUT", "/stalled", stalled);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client->Download("/stalled", scratch.Path("stalled.bin"), true, nullptr, nullptr).transportCode, 28);
    EXPECT_EQ(client->Put("/stalled", "text/plain", "body").transportCode, 28);
    // Two transfers at about one idle second each end well within eight seconds; waiting out even
    // a single stall would take ten.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(RestOperations, MultipartChunkBeyondFourGigabytesIsReadFromItsFullOffset)
{
    // A sparse file: only the marked bytes past 4 GiB hold anything.
    const std::uint64_t offset = (std::uint64_t(1) << 32) + 6;
    {
        // The inner block closes the file, so both marks are written out before the upload reads
        // them.
        std::ofstream file(scratch.Narrow("huge.bin"), std::ios::binary);
        file.seekp(6);
        file << "WRONG";
        // Seeking past the end and writing there leaves a gap that reads as zeros, and most file
        // systems store no data for it.
        file.seekp(static_cast<std::streamoff>(offset));
        file << "RIGHT";
    }
    server->Route("POST", "/huge", Reply(200));
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    EXPECT_TRUE(client->UploadMultipart("/huge", scratch.Path("huge.bin"), &first, &last, offset, 5, nullptr, false,
                                        nullptr)
                    .Succeeded());
    jov::cloud::FreeFormList(first);
    const LoggedRequest request = OnlyRequest();
    // The line breaks around the word show that exactly five bytes were sent from the full offset.
    EXPECT_NE(request.body.find("\r\n\r\nRIGHT\r\n"), std::string::npos);
    EXPECT_EQ(request.body.find("WRONG"), std::string::npos);
}

} // namespace oesdk_test
