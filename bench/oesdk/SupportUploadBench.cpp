// A support upload of range(0) MiB to a loopback storage bucket beside a
// bare libcurl PUT of the same file to the same server. "growth_MiB" is how
// far the resident memory peaked above where the upload started.
#include "LoopbackServer.h"
#include "../ProcessMemory.h"
#include "TestCa.h"
#include "NotificationManager/CoreEventHandling.h"
#include "jovtext/jov_base64.h"
#include "sso/SSOConnection.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long long UploadBenchMiB = 1024 * 1024;

// Resets the peak the system keeps of this process's resident memory.
void ResetUploadPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double UploadGrowthMiB(long long startBytes)
{
    return double(hl::bench::StatusMemoryBytes("VmHWM:") - startBytes) / double(UploadBenchMiB);
}

struct UploadBenchSetup
{
    explicit UploadBenchSetup(long long mebibytes)
    {
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(variable);
        server.DiscardBodies(true);
        server.RouteRest("PUT", [](const oesdk_test::LoggedRequest&) { return oesdk_test::LoopbackReply{}; });
        settings = server.Settings();
        settings.uploadStorage.baseUrl = "https://web.test";
        settings.uploadStorage.host = "web.test";
        settings.uploadStorage.accessKeyId = "AKIABENCH00000000001";
        settings.uploadStorage.secretAccessKey = "bench-secret-key-0123456789abcdefghijklm";
        jov::cloud::ServiceSettings::SetDefault(settings);

        file = (std::filesystem::temp_directory_path() / ("oesdk-upload-bench-" + std::to_string(::getpid()))).string();
        std::vector<char> block(UploadBenchMiB);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 31 + 7);
        std::ofstream out(file, std::ios::binary);
        for (long long i = 0; i < mebibytes; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        bytes = mebibytes * UploadBenchMiB;

        const std::string plain = "https://sso.test\r\nbench\r\nsecret";
        std::string credentials(jov::base64EncodedSize(plain.size()), '\0');
        jov::base64Encode(plain.data(), plain.size(), credentials.data(), credentials.size());
        credentials.pop_back();
        connection = std::make_unique<jov::cloud::sso::CSSOConnection>(&hub, credentials.c_str());
        connection->Tools().SetClockCorrection(0);
    }
    ~UploadBenchSetup()
    {
        connection.reset();
        server.Stop();
        jov::cloud::ServiceSettings::SetDefault({});
        std::error_code error;
        std::filesystem::remove(file, error);
    }

    jov::cloud::CCoreEventHandling hub;
    oesdk_test::LoopbackServer server;
    jov::cloud::ServiceSettings settings;
    std::unique_ptr<jov::cloud::sso::CSSOConnection> connection;
    std::string file;
    long long bytes = 0;
};

void BM_SupportUpload(benchmark::State& state)
{
    UploadBenchSetup setup(state.range(0));
    const std::u16string path(setup.file.begin(), setup.file.end());
    double growth = 0;
    std::size_t failed = 0;
    for (auto _ : state) {
        ResetUploadPeak();
        const long long start = hl::bench::StatusMemoryBytes("VmRSS:");
        if (!setup.connection->UploadSupportFile(path, u"bench.bin"))
            ++failed;
        growth = std::max(growth, UploadGrowthMiB(start));
    }
    state.counters["growth_MiB"] = growth;
    state.counters["failed"] = static_cast<double>(failed);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * setup.bytes);
}
BENCHMARK(BM_SupportUpload)->Arg(16)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

std::size_t BareUploadRead(char* buffer, std::size_t size, std::size_t count, void* file)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

std::size_t BareUploadIgnore(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

// The same file PUT with libcurl alone: same TLS checks, no signing.
void BM_BareCurlPut(benchmark::State& state)
{
    UploadBenchSetup setup(state.range(0));
    curl_slist* pinned = nullptr;
    for (const std::string& pair : setup.settings.connectTo)
        pinned = curl_slist_append(pinned, pair.c_str());
    double growth = 0;
    std::size_t failed = 0;
    for (auto _ : state) {
        ResetUploadPeak();
        const long long start = hl::bench::StatusMemoryBytes("VmRSS:");
        std::FILE* source = std::fopen(setup.file.c_str(), "rb");
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, "https://web.test/upload/bench.bin");
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, &BareUploadRead);
        curl_easy_setopt(handle, CURLOPT_READDATA, source);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(setup.bytes));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &BareUploadIgnore);
        curl_easy_setopt(handle, CURLOPT_CAINFO, setup.settings.extraCaFile.c_str());
        curl_easy_setopt(handle, CURLOPT_CONNECT_TO, pinned);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        long status = 0;
        if (curl_easy_perform(handle) != CURLE_OK ||
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
            ++failed;
        curl_easy_cleanup(handle);
        std::fclose(source);
        growth = std::max(growth, UploadGrowthMiB(start));
    }
    curl_slist_free_all(pinned);
    state.counters["growth_MiB"] = growth;
    state.counters["failed"] = static_cast<double>(failed);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * setup.bytes);
}
BENCHMARK(BM_BareCurlPut)->Arg(16)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
