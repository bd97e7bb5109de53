// The live model of a site: replicate events over many components, large
// resource configurations, and a live-view chunk of many updates.

#include "Veyra2BenchSupport.h"
#include "restUtils/RegisterForEventsCallback.h"
#include "vr2/mfkLiveRecords.h"
#include "ws/WebSocketFrame.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Passes the text to the site object as a WebSocket text frame, which is opcode 1. The frame only
// points into the string, so the text has to stay alive and unchanged during the call.
void SendLiveFrame(jov::cloud::vr2::CVeyra2Sites& sites, const std::string& text)
{
    ws::WebSocketFrame frame;
    frame.opcode = 1;
    frame.data = reinterpret_cast<const std::uint8_t*>(text.data());
    frame.length = static_cast<std::int32_t>(text.size());
    sites.OnFrame(frame, true);
}

// A configuration of `components` parts, each with a transform, a replicate
// manifest of three values and a chain of `nodes` nodes.
std::string LiveConfiguration(int components, int nodes)
{
    // The ids built here are a contract with the benchmarks: the uuid "ac" must match the later
    // frames, and the value_ref paths name the ids p and r of the transform.
    std::string text = R"({"type": "mfk::ResourceConfiguration", "ac_uuid": "ac", "data": {"components": [)";
    for (int c = 0; c < components; ++c) {
        if (c > 0)
            text += ",";
        text += R"({"uuid": "c)" + std::to_string(c) + R"(", "interfaces": [)"
                R"({"name": "transform", "oem": "o", "local_position": {"id": "p", "easting": 0, "northing": 0, "elevation": 0},)"
                R"( "local_rotation": {"id": "r", "yaw": 0, "pitch": 0, "roll": 0}},)"
                R"({"name": "replicate", "oem": "o", "manifest": [{"value_ref": "o.transform.p.easting", "type": "double"},)"
                R"( {"value_ref": "o.transform.p.northing", "type": "float"}, {"value_ref": "o.transform.r.yaw", "type": "int16"}]},)"
                R"({"name": "nodes", "oem": "o", "nodes": [)";
        std::string chain;
        // Built from the innermost node outwards, each step wrapping the chain so far. With two
        // nodes, n1 is written first without children, then n0 is put around it with n1 in its
        // "nodes" list. Zero nodes leave the list empty.
        for (int n = nodes - 1; n >= 0; --n)
            chain = R"({"id": "n)" + std::to_string(n) + R"(", "rx": 0.1, "tx": 1)" +
                    (chain.empty() ? std::string() : ", \"nodes\": [" + chain + "]") + "}";
        // Closes, in this order, the node list, the nodes interface, the interface list and the
        // component.
        text += chain + "]}]}";
    }
    return text + "]}}";
}

// One replicate event over 20 components.
void BM_LiveReplicateEvent(benchmark::State& state)
{
    oesdk_bench::Veyra2BenchConnection connection;
    auto& sites = connection.Object();
    const int components = static_cast<int>(state.range(0));
    // The configuration goes first, since its manifests describe the values that the replicate
    // events carry.
    SendLiveFrame(sites, LiveConfiguration(components, 4));
    SendLiveFrame(sites, R"({"type": "veyra::Asset", "ac_uuid": "ac", "data": {"asset_type": "machine", "asset_urn": "urn:m"}})");
    std::string manifest;
    // Fourteen bytes match the manifest of one component: 8 for the double, 4 for the float and 2
    // for the int16. A change to the manifest in LiveConfiguration needs a new length here.
    const std::string values = oesdk_bench::Veyra2BenchBase64(std::string(14, '\x01'));
    // One encoded block per component, separated by commas. The event is put together once, so the
    // loop does not measure string building.
    for (int c = 0; c < components; ++c)
        manifest += (c ? ",\"" : "\"") + values + "\"";
    const std::string event = R"({"type": "mfk::Replicate", "ac_uuid": "ac", "data": {"manifest": [)" + manifest + "]}}";
    for (auto _ : state)
        SendLiveFrame(sites, event);
    // The number of components is the n for which the library fits the growth of the time.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LiveReplicateEvent)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->Complexity();

// A resource configuration document of about the given size in MB.
void BM_LiveResourceConfiguration(benchmark::State& state)
{
    oesdk_bench::Veyra2BenchConnection connection;
    auto& sites = connection.Object();
    const std::string one = LiveConfiguration(1, 8);
    // Divides the wanted size by that of a document with one component. The outer wrapper is
    // counted with every component though it is written only once, so the text comes out somewhat
    // below the target.
    const int components = static_cast<int>(state.range(0) * 1000000 / static_cast<std::int64_t>(one.size()));
    const std::string text = LiveConfiguration(components, 8);
    // The same configuration arrives again and again, so all iterations after the first measure
    // its repeated arrival on a site that has already received it.
    for (auto _ : state)
        SendLiveFrame(sites, text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LiveResourceConfiguration)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// One chunk of live-view updates: positions and machine states.
void BM_LiveViewChunk(benchmark::State& state)
{
    oesdk_bench::Veyra2BenchConnection connection;
    // The data is delivered through the callback base class, the interface on which OnDataReceived
    // is called here.
    auto& receiver = static_cast<jov::cloud::RegisterForEventsCallback&>(connection.Object());
    std::string chunk;
    const int events = static_cast<int>(state.range(0));
    for (int i = 0; i < events; ++i) {
        // The events are spread over 200 names. Since 200 is even, a name always gets the same
        // kind of event: m1 receives positions at i = 1, 201 and 401, while m0 receives machine
        // states at i = 0, 200 and 400.
        const std::string urn = "m" + std::to_string(i % 200);
        // The blank line inside each raw string ends an event in the event stream format, so it
        // must stay when the text is edited.
        chunk += i % 2 ? R"(event: update
data: {")" + urn + R"(.position": {"urn": ")" + urn + R"(", "at": 1, "type": "local", "northing": 1, "easting": 2, "elevation": 3}}

)"
                       : R"(event: update
data: {")" + urn + R"(": {"urn": ")" + urn + R"(", "at": 1, "haul_state": "EMPTY", "state": {"material": "Clay"}}}

)";
    }
    // The whole chunk is delivered in one call, as elements of size 1 with the byte count as their
    // number.
    for (auto _ : state)
        receiver.OnDataReceived(chunk.data(), 1, chunk.size());
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_LiveViewChunk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
