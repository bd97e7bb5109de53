// The site-service connection: a whole sign-on (Connect until "Login
// succeeded.") against a loopback service that answers at once, by the
// number of teams the user has; and the team-token check that every site
// request makes while the token is still valid.
#include "TestCa.h"
#include "Veyra2BenchSupport.h"
#include "restUtils/RestText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using oesdk_bench::Veyra2BenchBase64;
using oesdk_bench::Veyra2BenchReply;

struct Veyra2BenchSetup : oesdk_bench::Veyra2BenchConnection
{
    explicit Veyra2BenchSetup(int teams)
    {
        std::string list = "[";
        for (int i = 0; i < teams; ++i)
            list += std::string(i ? "," : "") + R"({"id":"team-)" + std::to_string(i) + R"(","name":"Team"})";
        list += "]";
        server.Route("GET", "/v1/sites", Veyra2BenchReply(R"([{"clientId":"veyra-client"}])"));
        server.Route("POST", "/oauth2/tokentransfer", Veyra2BenchReply(R"({"authorization_code":"code"})"));
        server.Route("GET", "/v1/teams", Veyra2BenchReply(list));
        server.Route("POST", "/v1/oauth/transfer/access_token", Veyra2BenchReply(R"({"access_token":"site-token"})"));
    }
};

// One sign-on per iteration, from Connect until the connection is idle in
// state 3; then the session is ended outside the timing. range(0): teams.
void BM_Veyra2ConnectToLoginSucceeded(benchmark::State& state)
{
    Veyra2BenchSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (setup.connection->Connect(0, 0) == 0) {
            state.SkipWithError("Connect queued nothing");
            break;
        }
        while (setup.connection->IsBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto end = std::chrono::steady_clock::now();
        if (setup.connection->GetConnectionState().code != 3) {
            state.SkipWithError("the sign-on failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        setup.connection->EndSession();
        // The single sign-on keeps its teams: ask for them again each time.
        setup.Object().Logout();
    }
}
BENCHMARK(BM_Veyra2ConnectToLoginSucceeded)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// RefreshJwt with a token valid for another two hours: no request.
// range(0): 1 when the token is copied out.
void BM_Veyra2RefreshJwtValid(benchmark::State& state)
{
    Veyra2BenchSetup setup(1);
    auto& object = setup.Object();
    const std::int64_t expiry = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch()).count() + 7200;
    const std::string claims = R"({"sub":"bench","exp":)" + std::to_string(expiry) + "}";
    object.StoreTeamJwt("team-0", jov::cloud::FromUtf8("e30." + Veyra2BenchBase64(claims) + ".sig"));
    const bool copy = state.range(0) != 0;
    std::u16string token;
    for (auto _ : state) {
        const bool valid = object.RefreshJwt(copy ? &token : nullptr);
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Veyra2RefreshJwtValid)->Arg(0)->Arg(1);

} // namespace
