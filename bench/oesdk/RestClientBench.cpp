// Latency of requests on one REST client against a loopback HTTPS server:
// sequential requests, and many threads sharing the client's transfer group.
// The plain 50 ms sleep between polls is measured beside the socket wait.
#include "LoopbackServer.h"
#include "TestCa.h"
#include "NotificationManager/CoreEventHandling.h"
#include "restUtils/QuorvaneCloudClient.h"

#include <benchmark/benchmark.h>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Waits the fixed 50 ms between polls, whatever the sockets do.
class SleepingWaitClient : public jov::cloud::CQuorvaneCloudClient
{
public:
    using CQuorvaneCloudClient::CQuorvaneCloudClient;
    void WaitForActivity() override { boost::this_thread::sleep_for(boost::chrono::milliseconds(50)); }
};

struct RestBenchSetup
{
    explicit RestBenchSetup(std::size_t bodyBytes, bool sleepingWait)
    {
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(variable);
        jov::cloud::ServiceSettings::SetDefault(server.Settings());
        oesdk_test::LoopbackReply reply;
        reply.body.assign(bodyBytes, 'b');
        server.Route("GET", "/data", reply);
        if (sleepingWait)
            client = std::make_unique<SleepingWaitClient>(&hub, "https://api.test");
        else
            client = std::make_unique<jov::cloud::CQuorvaneCloudClient>(&hub, "https://api.test");
        // The first request opens the connection the others reuse.
        client->Get("/data", 5);
    }
    ~RestBenchSetup()
    {
        client.reset();
        server.Stop();
        jov::cloud::ServiceSettings::SetDefault({});
    }

    jov::cloud::CCoreEventHandling hub;
    oesdk_test::LoopbackServer server;
    std::unique_ptr<jov::cloud::CQuorvaneCloudClient> client;
};

// One GET per iteration; range(0) is the body size, range(1) 1 for the
// fixed-sleep wait.
void BM_SequentialLoopbackGet(benchmark::State& state)
{
    RestBenchSetup setup(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    std::size_t failed = 0;
    for (auto _ : state) {
        const auto response = setup.client->Get("/data", 5);
        if (!response.Succeeded())
            ++failed;
    }
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_SequentialLoopbackGet)
    ->Args({1024, 0})
    ->Args({65536, 0})
    ->Args({1024, 1})
    ->Args({65536, 1})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// range(0) threads each send range(1) GETs of 1 KiB on one client; the
// time is for all of them.
void BM_ThreadsOnOneClient(benchmark::State& state)
{
    RestBenchSetup setup(1024, false);
    const int threads = static_cast<int>(state.range(0));
    const int requests = static_cast<int>(state.range(1));
    std::atomic<int> wrong{0};
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (int r = 0; r < requests; ++r) {
                    const auto response = setup.client->Get("/data", 5);
                    if (!response.Succeeded() || response.body.size() != 1024)
                        ++wrong;
                }
            });
        for (auto& worker : workers)
            worker.join();
    }
    state.counters["wrong"] = static_cast<double>(wrong.load());
}
BENCHMARK(BM_ThreadsOnOneClient)->Args({1, 50})->Args({8, 50})->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
