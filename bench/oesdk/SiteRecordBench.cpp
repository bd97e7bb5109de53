// Choices among many cached records, and regions whose vertices travel in a
// file of the site's file store, read and written.
#include "../../quorsdk/oesdk/tests/FakeSites.h"

#include "json/JsonText.h"
#include "vr2/Material.h"
#include "vr2/ObjectOptions.h"
#include "vr2/Region.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <random>

namespace {

using namespace jov::cloud::vr2;

// Uploads that only check the file is there.
class SiteRecordBenchSites : public oesdk_test::FakeSites
{
public:
    bool UploadFile(const std::u16string&, const std::u16string& localPath, const std::u16string&, std::u16string&,
                    jov::cloud::IProgressHandle*) override
    {
        return std::filesystem::file_size(std::filesystem::path(localPath)) > 0;
    }
};

void BM_FillObjectOptions(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    oesdk_test::FakeSites sites;
    std::mt19937 random(7);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string name;
        for (int c = 0; c < 12; ++c)
            name.push_back(static_cast<char16_t>(u'a' + random() % 26));
        auto material = boost::make_shared<Material>();
        material->id = u"m" + jov::cloud::FromUtf8(std::to_string(i));
        material->name = name;
        sites.Add(material);
    }
    for (auto _ : state) {
        jov_option_string choice;
        choice.value = u"missing";
        FillObjectOptions(u"vr::material", choice, &sites, true, false);
        benchmark::DoNotOptimize(choice.options.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillObjectOptions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

Region BenchRegion(std::size_t count)
{
    Region region;
    region.id = u"r1";
    region.name = u"Haul road";
    for (std::size_t i = 0; i < count; ++i)
        region.vertices.push_back({-27.5 + i * 1e-6, 153.0 + i * 2e-6, 10.0 + i * 0.001});
    return region;
}

void BM_RegionVerticesToJson(benchmark::State& state)
{
    SiteRecordBenchSites sites;
    Region region = BenchRegion(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        jov::cloud::json::Document document;
        jov::cloud::json::Value out(rapidjson::kObjectType);
        if (!region.ToJson(out, document, &sites))
            state.SkipWithError("ToJson failed");
        benchmark::DoNotOptimize(out.MemberCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegionVerticesToJson)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RegionVerticesFromJson(benchmark::State& state)
{
    oesdk_test::FakeSites sites;
    const Region region = BenchRegion(static_cast<std::size_t>(state.range(0)));
    sites.texts[sites.FilePath(u"f1")] = jov::cloud::FromUtf8(RegionVertexText(region.vertices));
    jov::cloud::json::Document document;
    jov::cloud::json::ParseJsonText(
        document, R"({"_id":"r1","name":"n","vertices":{"storage_type":"data_file_uuid","data_file_uuid":"f1"}})");
    for (auto _ : state) {
        Region back;
        if (!back.FromJson(document, &sites) || back.vertices.size() != region.vertices.size())
            state.SkipWithError("FromJson failed");
        benchmark::DoNotOptimize(back.vertices.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegionVerticesFromJson)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
