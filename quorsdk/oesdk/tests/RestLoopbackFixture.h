/*
 * Gives the REST tests a client whose requests end at a loopback server, and a temporary folder
 * for their files. SetUp starts the server, makes its settings the default and only then builds
 * the client, so that the client finds them. A test sets its replies with Route, calls the client,
 * and then compares the server's requests with the hub's errors and the recorded log lines.
 * TearDown drops the client before it stops the server and puts the default settings back. Those
 * defaults are shared state, so tests with this fixture must not overlap within one process.
 */
#pragma once

#include "CloudHubTestSupport.h"
#include "LoopbackServer.h"
#include "TestCa.h"
#include "restUtils/QuorvaneCloudClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace oesdk_test {

// A folder of its own for the files one test writes; removed afterwards.
class RestScratchFolder
{
public:
    RestScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "oesdk-rest-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, so it needs a writable string, which
        // afterwards holds the real name.
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
    }
    ~RestScratchFolder()
    {
        std::error_code error;
        // The form with an error code does not throw, which matters in a destructor.
        std::filesystem::remove_all(m_folder, error);
    }
    std::string Narrow(const std::string& name) const { return (m_folder / name).string(); }
    std::u16string Path(const std::string& name) const
    {
        const std::string narrow = Narrow(name);
        return std::u16string(narrow.begin(), narrow.end());
    }
    void Write(const std::string& name, const std::string& contents) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // this returns.
        std::ofstream(Narrow(name), std::ios::binary) << contents;
    }
    std::string Read(const std::string& name) const
    {
        // A missing file reads as an empty string, so a test for absence has to ask the file
        // system instead.
        std::ifstream file(Narrow(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_folder;
};

// A client of "https://api.test" whose requests reach a loopback server,
// with the hub's log and error list at hand. Every transfer without a time
// limit gives up after one idle second.
class RestLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // libcurl takes its proxy from these variables, and a proxy would draw the requests away
        // from the loopback server.
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(variable);
        server = std::make_unique<LoopbackServer>();
        settings = server->Settings();
        settings.stallSeconds = 1;
        jov::cloud::ServiceSettings::SetDefault(settings);
        hub.Subscribe(&recorder);
        client = std::make_unique<jov::cloud::CQuorvaneCloudClient>(&hub, "https://api.test");
    }

    void TearDown() override
    {
        client.reset();
        server->Stop();
        jov::cloud::ServiceSettings::SetDefault({});
    }

    std::vector<jov::cloud::RPCErrorInfo> Errors()
    {
        // Held in a variable because both iterators must come from the same list.
        const auto list = hub.GetErrors();
        return {list.begin(), list.end()};
    }

    std::vector<std::string> LogLines()
    {
        std::vector<std::string> lines;
        for (const auto& text : recorder.LogTexts())
            lines.push_back(std::string(text.begin(), text.end()));
        return lines;
    }

    bool Logged(const std::string& line)
    {
        for (const auto& logged : LogLines())
            if (logged == line)
                return true;
        return false;
    }

    static std::string BodyText(const jov::cloud::RestResponse& response)
    {
        return std::string(response.body.begin(), response.body.end());
    }

    static LoopbackReply Reply(int status, std::string body = {})
    {
        LoopbackReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }

    // Declared before the client, which is given its address, and so destroyed after it.
    jov::cloud::CCoreEventHandling hub;
    RecordingSubscriber recorder;
    std::unique_ptr<LoopbackServer> server;
    jov::cloud::ServiceSettings settings;
    std::unique_ptr<jov::cloud::CQuorvaneCloudClient> client;
    RestScratchFolder scratch;
};

} // namespace oesdk_test
