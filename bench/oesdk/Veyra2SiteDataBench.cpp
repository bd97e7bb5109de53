// The site's data on a loopback service: a material view read page by page,
// haul tickets with their unit pass, a chunked upload's memory, and the name
// search over design object sets. Sizes are the arguments.
#include "../ProcessMemory.h"
#include "Veyra2BenchSupport.h"
#include "restUtils/RestText.h"
#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/HaulTicket.h"
#include "vr2/Material.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using oesdk_bench::Veyra2BenchBase64;
using oesdk_bench::Veyra2BenchReply;

// The site connection with job pauses skipped.
struct SiteDataBenchSetup : oesdk_bench::Veyra2BenchSiteConnection
{
    SiteDataBenchSetup() { Object().SetJobPause([](std::chrono::milliseconds) {}); }
};

std::string SiteDataBenchQueryValue(const std::string& target, const std::string& name)
{
    const std::string key = "&" + name + "=";
    const std::size_t at = target.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t end = target.find('&', at + key.size());
    return target.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

// QueryView of range(0) materials, a hundred a page.
void BM_Veyra2QueryViewMaterials(benchmark::State& state)
{
    SiteDataBenchSetup setup;
    const int total = static_cast<int>(state.range(0));
    // Each page is served by the start its cursor leads to.
    auto pages = std::make_shared<std::map<std::string, std::string>>();
    std::string start;
    for (int first = 0; first < total; first += 100) {
        std::string body = R"({"items":[)";
        for (int i = first; i < std::min(first + 100, total); ++i)
            body += std::string(i == first ? "" : ",") + R"({"value":{"_id":"m)" + std::to_string(i) +
                    R"(","name":"Material )" + std::to_string(i) + R"(","code":"C"}})";
        body += "]";
        const int next = first + 100;
        std::string nextStart;
        if (next < total) {
            const std::string cursor = R"({"id":"m)" + std::to_string(next) + R"(","key":["Material )" +
                                       std::to_string(next) + R"("]})";
            body += R"(,"last_excl":)" + cursor;
            std::string spaced = cursor;
            spaced.insert(spaced.find(':') + 1, 1, ' ');
            nextStart = Veyra2BenchBase64(spaced);
            while (!nextStart.empty() && nextStart.back() == '=')
                nextStart.pop_back();
            std::string escaped;
            for (const char c : nextStart)
                escaped += c == '+' ? "%2B" : c == '/' ? "%2F" : std::string(1, c);
            nextStart = escaped;
        }
        (*pages)[start] = body + "}";
        start = nextStart;
    }
    setup.server.Route("GET", "/rdm/v1/site/site-1/domain/veyra/view/v_vr_material_by_name",
                       [pages](const oesdk_test::LoggedRequest& request) {
                           const auto page = pages->find(SiteDataBenchQueryValue(request.target, "start"));
                           return Veyra2BenchReply(page == pages->end() ? "{}" : page->second);
                       });
    jov::cloud::vr2::Material prototype;
    for (auto _ : state) {
        setup.Object().ResetSiteState();
        if (!prototype.QueryView(&setup.Object(), false, u"", u"")) {
            state.SkipWithError("the view failed");
            break;
        }
    }
    jov::cloud::vr2::RecordList records;
    state.counters["records"] = static_cast<double>(setup.Object().FindObjects(u"vr::material", records, u"", false));
}
BENCHMARK(BM_Veyra2QueryViewMaterials)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// GetHaulTickets of range(0) tickets in pages of 10,000, every ticket
// matched to one of ten materials with a state factor.
void BM_Veyra2HaulTicketsWithUnits(benchmark::State& state)
{
    SiteDataBenchSetup setup;
    const int total = static_cast<int>(state.range(0));
    constexpr int PageSize = 10000;
    std::string materials = R"({"items":[)";
    for (int m = 0; m < 10; ++m)
        materials += std::string(m ? "," : "") + R"({"id":"x","value":{"_id":"mat-)" + std::to_string(m) +
                     R"(","name":"M)" + std::to_string(m) +
                     R"(","states":{"additionalState":[{"name":"loose","conversionsFromDefaultState":[)"
                     R"({"axis":{"axis":"volume","volume":"cubic_yards"},"factor":1.25}]}]},)"
                     R"("_extra":{"vr::material::haul":{"operatorEntryMeasurement":)"
                     R"({"axis":"volume","volume":"cubic_yards"},"operatorEntryState":"loose"}}}})";
    materials += "]}";
    setup.server.Route("GET", "/rdm/v1/site/site-1/domain/veyra/view/v_vr_material_by_name",
                       Veyra2BenchReply(materials));
    setup.server.Route("POST", "/haulserver/v1/sites/site-1/tickets",
                       Veyra2BenchReply(R"({"uuid":"job","status":"COMPLETE","results":{"haulora_haul":)"
                                                 R"({"url":"https://us-api.test/export/list?k=1"}}})"));
    auto pages = std::make_shared<std::map<std::string, std::string>>();
    for (int first = 0; first < total; first += PageSize) {
        std::string body = R"({"data":[)";
        for (int i = first; i < std::min(first + PageSize, total); ++i)
            body += std::string(i == first ? "" : ",") + R"({"uuid":"t)" + std::to_string(i) + R"(","wat":)" +
                    std::to_string(i) + R"(,"material_uuid":"mat-)" + std::to_string(i % 10) +
                    R"(","quantity":8,"load_ms":1,"dump_ms":2,"load_coordinate":{"lat":1,"lng":2,"at":3}})";
        body += "]";
        if (first + PageSize < total)
            body += R"(,"next_index":)" + std::to_string(first + PageSize);
        (*pages)[first ? std::to_string(first) : std::string()] = body + "}";
    }
    setup.server.Route("GET", "/export/list", [pages](const oesdk_test::LoggedRequest& request) {
        const auto page = pages->find(SiteDataBenchQueryValue(request.target, "offset"));
        return Veyra2BenchReply(page == pages->end() ? "{}" : page->second);
    });
    double growth = 0;
    for (auto _ : state) {
        const long long before = hl::bench::StatusMemoryBytes("VmRSS:");
        std::vector<jov::cloud::vr2::HaulTicket> tickets;
        if (!setup.Object().GetHaulTickets(u"site-1", 0, tickets) || tickets.size() != std::size_t(total) ||
            tickets.back().unit != jov::cloud::vr2::HaulTicketUnit::CubicYards) {
            state.SkipWithError("the tickets did not come");
            break;
        }
        growth = double(hl::bench::StatusMemoryBytes("VmRSS:") - before) / (1024.0 * 1024.0);
    }
    state.counters["rss_growth_MiB"] = growth;
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_Veyra2HaulTicketsWithUnits)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// UploadFile of range(0) MiB: how far the resident memory grows.
void BM_Veyra2UploadFileMemory(benchmark::State& state)
{
    SiteDataBenchSetup setup;
    setup.server.DiscardBodies(true);
    setup.server.Route("POST", "/file/v1/sites/site-1/upload", Veyra2BenchReply(R"({"success":true})"));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "oesdk-upload-bench.bin";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (std::int64_t i = 0; i < state.range(0); ++i)
            out << block;
    }
    const std::string narrow = file.string();
    const std::u16string path(narrow.begin(), narrow.end());
    double growth = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long long start = hl::bench::StatusMemoryBytes("VmHWM:");
        std::u16string error;
        if (!setup.Object().UploadFile(u"bench", path, u"bench.bin", error, nullptr)) {
            state.SkipWithError("the upload failed");
            break;
        }
        growth = double(hl::bench::StatusMemoryBytes("VmHWM:") - start) / (1024.0 * 1024.0);
    }
    std::filesystem::remove(file);
    state.counters["peak_growth_MiB"] = growth;
}
BENCHMARK(BM_Veyra2UploadFileMemory)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// FindObjects with a pattern that no name holds over range(0) design
// objects in sets of twenty: every set walks its members.
void BM_Veyra2FindObjectsThroughSets(benchmark::State& state)
{
    SiteDataBenchSetup setup;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto object = boost::make_shared<jov::cloud::vr2::DesignObject>();
        object->id = u"d" + jov::cloud::FromUtf8(std::to_string(i));
        object->name = u"Line " + jov::cloud::FromUtf8(std::to_string(i));
        setup.Object().StoreObject(object);
    }
    for (int s = 0; s < objects / 20; ++s) {
        auto set = boost::make_shared<jov::cloud::vr2::DesignObjectSet>();
        set->id = u"s" + jov::cloud::FromUtf8(std::to_string(s));
        set->name = u"Set";
        for (int i = s * 20; i < s * 20 + 20; ++i)
            set->designObjects.push_back(u"d" + jov::cloud::FromUtf8(std::to_string(i)));
        setup.Object().StoreObject(set);
    }
    jov::cloud::vr2::RecordList found;
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.Object().FindObjects(u"vr::designObjectSet", found, u"kerb", false));
}
BENCHMARK(BM_Veyra2FindObjectsThroughSets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
