// Property lists of tasks against many cached site records, and the
// material's refresh of its state conversions.
#include "../../quorsdk/oesdk/tests/FakeSites.h"

#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/Material.h"
#include "vr2/Region.h"
#include "vr2/Task.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <map>
#include <random>
#include <unordered_map>

namespace {

using namespace jov::cloud::vr2;

// Looks records up by data type and id the way the site's cache does.
class IndexedBenchSites : public oesdk_test::FakeSites
{
public:
    void Index()
    {
        m_index.clear();
        for (const auto& [type, list] : records)
            for (const RecordPtr& record : list)
                m_index[type].emplace(record->id, record);
    }
    RecordPtr GetObject(const std::u16string& dataType, const std::u16string& id) override
    {
        const auto type = m_index.find(dataType);
        if (type == m_index.end())
            return {};
        const auto found = type->second.find(id);
        return found == type->second.end() ? RecordPtr() : found->second;
    }

private:
    std::map<std::u16string, std::unordered_map<std::u16string, RecordPtr>> m_index;
};

std::u16string BenchName(std::mt19937& random)
{
    std::u16string name;
    for (int c = 0; c < 12; ++c)
        name.push_back(static_cast<char16_t>(u'a' + random() % 26));
    return name;
}

std::u16string BenchId(const char16_t* prefix, std::size_t i)
{
    return prefix + jov::cloud::FromUtf8(std::to_string(i));
}

// `count` regions, materials, design sets and design objects (a road or a
// surface in each set), and a task that selects all of them.
Task FillTaskBenchSite(IndexedBenchSites& sites, std::size_t count)
{
    std::mt19937 random(11);
    Task task;
    task.id = u"t1";
    task.name = u"Task";
    task.allRegions = false;
    task.materials.allMaterials = false;
    for (std::size_t i = 0; i < count; ++i) {
        auto region = boost::make_shared<Region>();
        region->id = BenchId(u"r", i);
        region->name = BenchName(random);
        sites.Add(region);
        task.regions.push_back(region->id);

        auto material = boost::make_shared<Material>();
        material->id = BenchId(u"m", i);
        material->name = BenchName(random);
        sites.Add(material);
        task.materials.available.push_back(material->id);

        auto object = boost::make_shared<DesignObject>();
        object->id = BenchId(u"o", i);
        object->name = BenchName(random);
        object->designType = i % 2 ? u"Roads" : u"Surfaces";
        object->path = {u"/" + object->name};
        sites.Add(object);

        auto set = boost::make_shared<DesignObjectSet>();
        set->id = BenchId(u"s", i);
        set->name = BenchName(random);
        set->designObjects = {object->id};
        sites.Add(set);
        task.design.designObjectSets.push_back(set->id);
    }
    sites.Index();
    return task;
}

void BM_TaskGetProperties(benchmark::State& state)
{
    IndexedBenchSites sites;
    Task task = FillTaskBenchSite(sites, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        jov_properties list;
        task.GetProperties(list, &sites);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TaskGetProperties)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_TaskRefreshProperties(benchmark::State& state)
{
    IndexedBenchSites sites;
    Task task = FillTaskBenchSite(sites, static_cast<std::size_t>(state.range(0)));
    jov_properties list;
    task.GetProperties(list, &sites);
    for (auto _ : state)
        benchmark::DoNotOptimize(task.RefreshProperties(list, &sites));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TaskRefreshProperties)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

// A material list accepting `count` distinct types, refreshed once so that
// every conversion row exists: each later refresh looks every pair up.
void BM_MaterialRefreshProperties(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    OptionList types;
    for (std::size_t i = 0; i < count; ++i)
        types.emplace_back(BenchId(u"type", i), BenchId(u"Type ", i));
    Material material;
    material.name = u"Clay";
    material.states.defaultStateName = u"Bank";
    material.states.additionalStates = {{u"Loose", {}}, {u"Wet", {}}};
    jov_properties list;
    material.GetProperties(list, nullptr);
    auto& accepted = boost::any_cast<jov_properties&>(list.items[2].value);
    for (const OptionPair& type : types)
        accepted.items.emplace_back(boost::any(jov_option_string(type.first, types)), boost::any(jov_option_string()), 0,
                                    false, true);
    material.RefreshProperties(list, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(material.RefreshProperties(list, nullptr));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MaterialRefreshProperties)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
