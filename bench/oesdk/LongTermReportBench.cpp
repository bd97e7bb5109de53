// Site calls while the report thread polls running reports against a slow
// server: the polls run outside the site lock, so the calls should take no
// longer with ten reports polled (argument 10) than with none (argument 0).

#include "Veyra2BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

using oesdk_bench::Veyra2BenchReply;

// The status RUNNING marks the report as unfinished, both in the listing and in the reply to each
// poll, so there is something to poll for the whole run.
std::string RunningReport(int index)
{
    return R"({"_id":"r)" + std::to_string(index) +
           R"(","job_type":"rpt::height_map","status":"RUNNING","results":{},"params":{"name":"Map","format":"xyz","tileConfig":{"compactor":{}}}})";
}

void BM_SiteCallsWhileReportsPoll(benchmark::State& state)
{
    oesdk_bench::Veyra2BenchSiteConnection setup;
    auto& sites = setup.Object();

    const int reports = static_cast<int>(state.range(0));
    std::string listing = R"({"items":[)";
    for (int i = 0; i < reports; ++i) {
        listing += (i ? "," : "") + RunningReport(i);
        oesdk_test::LoopbackReply slow = Veyra2BenchReply(RunningReport(i));
        // Only the single reports answer slowly. The listing has no such delay, so the setup call
        // below is not held up by it.
        slow.delayMs = 500;
        setup.server.Route("GET", "/reporting/v1/site-1/longterms/r" + std::to_string(i), slow);
    }
    listing += "]}";
    // The handler keeps its own copy of the listing. It answers the query for archived reports
    // with an empty list, so that the running ones are not delivered twice.
    setup.server.Route("GET", "/reporting/v1/site-1/longterms", [listing](const oesdk_test::LoggedRequest& request) {
        return Veyra2BenchReply(request.target.find("archived=true") != std::string::npos ? R"({"items":[]})"
                                                                                          : listing);
    });
    // The reports have to be known before the polling starts, otherwise the run with argument 10
    // would measure the same as the one with 0.
    if (!sites.GetLongTermReports()) {
        state.SkipWithError("the report listing failed");
        return;
    }
    sites.StartLongTermReport();
    // Let the first polls reach the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double longest = 0;
    for (auto _ : state) {
        // Only the two site calls lie between the clock readings. The pause at the end of the
        // iteration is left out of the result, which is why the time is set by hand.
        const auto started = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sites.GetSites());
        benchmark::DoNotOptimize(sites.GetCurrentSiteId());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        // Kept beside the average because a single call that waits for a slow reply would hardly
        // show in the mean of 100 iterations.
        longest = std::max(longest, seconds);
        // 100 iterations with 20 ms between them last at least 2 seconds, four times the reply
        // delay, so the calls meet the polls at different stages.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sites.StopLongTermReport();
    int polls = 0;
    // Counts the requests whose target begins with this prefix. The final "/r" excludes the
    // listing requests. A count of 0 with argument 10 would mean that the calls were measured
    // without any polling.
    for (const auto& request : setup.server.Requests())
        polls += request.target.rfind("/reporting/v1/site-1/longterms/r", 0) == 0;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["polls"] = polls;

}
BENCHMARK(BM_SiteCallsWhileReportsPoll)->Arg(0)->Arg(10)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
