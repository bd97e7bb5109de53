// Costs of routing over location networks of 100, 1,000 and 5,000 locations
// with twice as many intersections and usage breaks on a tenth of the
// locations: building the graph, a cold and a warm query, a long run of
// random point queries, and the memory the kept shortest-path trees take
// once every side has been a starting side. A warm query through the haul
// route provider, which first finds the router for the date, is measured
// against the same query on a bare router. The haul checker routes between
// task pairs with both tasks' ranges free, each pair once or both ways.

#include "domain/HaulChecker.h"
#include "domain/HaulRouteProvider.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Router.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace hl;
using domain::Router;

namespace {

constexpr double RoadLength = 1000.0;

struct RouterNetwork {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    std::vector<domain::Location*> locations;
    std::vector<Router::RC> sides;
    // Without intersections: a question on it builds the graph and nothing more.
    domain::Location* lone = nullptr;
    // Cut tasks on random stretches of random locations.
    std::vector<domain::Task*> tasks;
};

RouterNetwork MakeRouterNetwork(int locationCount)
{
    domain::RegisterDomainClasses();
    RouterNetwork network;
    network.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    network.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(network.manager->GetTransactionManager());
    network.project = serialization::Create<domain::Project>(*network.manager);
    std::mt19937 random(42);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto any = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };

    for (int i = 0; i < locationCount; ++i) {
        auto* location = serialization::Create<domain::Location>(*network.project);
        if (any(10) == 0) {
            location->GetProperty("haulDirection")->SetValue(std::any(domain::Location::Direction::LOW_TO_HIGH));
        }
        network.locations.push_back(location);
    }
    // A tree joining every location first, then intersections at random.
    for (int i = 0; i < 2 * locationCount; ++i) {
        domain::Location& from = *network.locations[i < locationCount ? i : any(locationCount)];
        domain::Location& to = *network.locations[i < locationCount ? any(std::max(i, 1)) : any(locationCount)];
        auto* intersection = serialization::Create<domain::Intersection>(
            from, uniform(0.0, RoadLength), to, uniform(0.0, RoadLength), uniform(0.0, 50.0), any(10) != 0);
        network.sides.push_back({intersection, true});
        network.sides.push_back({intersection, false});
    }
    for (int i = 0; i < locationCount / 10; ++i) {
        auto* usageBreak = serialization::Create<domain::UsageBreak>(*network.locations[any(locationCount)]);
        const double start = uniform(0.0, RoadLength - 30.0);
        usageBreak->GetProperty("startStation")->SetValue(std::any(start));
        usageBreak->GetProperty("endStation")->SetValue(std::any(start + 30.0));
    }
    network.lone = serialization::Create<domain::Location>(*network.project);
    auto* rock = serialization::Create<domain::Material>(static_cast<domain::Object*>(network.project));
    for (int i = 0; i < 64; ++i) {
        const double start = uniform(0.0, RoadLength - 100.0);
        domain::Task::Intervals intervals;
        intervals.add({domain::Task::Interval::right_open(start, start + 100.0), 10.0});
        network.tasks.push_back(serialization::Create<domain::Task>(
            *network.project->rootTask(), rock, network.locations[any(locationCount)], intervals));
    }
    transaction.Commit("Network");
    return network;
}

const RouterNetwork& GetRouterNetwork(int locationCount)
{
    static std::map<int, RouterNetwork> networks;
    auto found = networks.find(locationCount);
    if (found == networks.end()) {
        found = networks.emplace(locationCount, MakeRouterNetwork(locationCount)).first;
    }
    return found->second;
}

struct PointQuery {
    const domain::Location* from;
    double fromStation;
    const domain::Location* to;
    double toStation;
};

std::vector<PointQuery> MakeQueries(const RouterNetwork& network, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> location(0, network.locations.size() - 1);
    std::uniform_real_distribution<double> station(0.0, RoadLength);
    std::vector<PointQuery> queries;
    for (int i = 0; i < count; ++i) {
        queries.push_back({network.locations[location(random)], station(random), network.locations[location(random)],
            station(random)});
    }
    return queries;
}

void BuildGraph(Router& router, const RouterNetwork& network)
{
    benchmark::DoNotOptimize(router.GetRouteBetweenPoints(*network.lone, 0.0, *network.lone, 1.0));
}

void BM_RouterBuild(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Router router(*network.project, true);
        BuildGraph(router, network);
    }
    state.counters["sides"] = static_cast<double>(network.sides.size());
}

// A first question: one shortest-path search on a built graph.
void BM_RouterColdQuery(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    const std::vector<PointQuery> queries = MakeQueries(network, 64, 7);
    std::size_t next = 0;
    int found = 0;
    std::optional<Router> router;
    for (auto _ : state) {
        state.PauseTiming();
        router.reset();
        router.emplace(*network.project, true);
        BuildGraph(*router, network);
        const PointQuery& q = queries[next++ % queries.size()];
        state.ResumeTiming();
        found += router->GetRouteBetweenPoints(*q.from, q.fromStation, *q.to, q.toStation).has_value() ? 1 : 0;
    }
    state.counters["found"] = found;
}

// One shortest-path search from a side: with room for one tree only, two
// starting sides in turn are searched afresh every time.
void BM_RouterSearch(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    Router router(*network.project, true);
    router.SetCacheLimit(0);
    std::size_t next = 0;
    for (auto _ : state) {
        const Router::RC& from = network.sides[next++ % 2];
        benchmark::DoNotOptimize(router.GetRoute(from, network.sides.back()));
    }
}

// The same question again: only the kept trees are walked.
void BM_RouterWarmQuery(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    const std::vector<PointQuery> queries = MakeQueries(network, 64, 11);
    Router router(*network.project, true);
    for (const PointQuery& q : queries) {
        router.GetRouteBetweenPoints(*q.from, q.fromStation, *q.to, q.toStation);
    }
    std::size_t next = 0;
    std::size_t sides = 0;
    for (auto _ : state) {
        const PointQuery& q = queries[next++ % queries.size()];
        const auto route = router.GetRouteBetweenPoints(*q.from, q.fromStation, *q.to, q.toStation);
        sides += route ? route->second.size() : 0;
    }
    state.counters["sides_per_route"] = static_cast<double>(sides) / static_cast<double>(state.iterations());
}

void BM_Router100kPointQueries(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    const std::vector<PointQuery> queries = MakeQueries(network, 100000, 13);
    for (auto _ : state) {
        Router router(*network.project, true);
        int found = 0;
        for (const PointQuery& q : queries) {
            found += router.GetRouteBetweenPoints(*q.from, q.fromStation, *q.to, q.toStation).has_value() ? 1 : 0;
        }
        state.counters["found"] = found;
        state.counters["cache_MiB"] = static_cast<double>(router.GetCacheBytes()) / (1 << 20);
    }
}

// Every side a starting side once, under the default cache limit; what the
// trees of all sides would take without a limit is given for comparison.
void BM_RouterCacheFromEverySide(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Router router(*network.project, true);
        std::size_t peak = 0;
        for (std::size_t i = 0; i < network.sides.size(); ++i) {
            benchmark::DoNotOptimize(router.GetRoute(network.sides[i], network.sides[(i * 7919 + 1) % network.sides.size()]));
            peak = std::max(peak, router.GetCacheBytes());
        }
        const double sides = static_cast<double>(network.sides.size());
        state.counters["cache_MiB"] = static_cast<double>(router.GetCacheBytes()) / (1 << 20);
        state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
        state.counters["all_trees_MiB"] = sides * sides * 4.0 / (1 << 20);
    }
}

// The warm query of BM_RouterWarmQuery through the provider, with the
// schedule (the router of the date's stretch of time) or without it (the
// whole network).
void BM_ProviderWarmQuery(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    const bool useSchedule = state.range(1) != 0;
    const std::vector<PointQuery> queries = MakeQueries(network, 64, 11);
    domain::HaulRouteProvider provider(*network.project, useSchedule, true, date::Interval::Day);
    const date::Date when(2024, 5, 6);
    for (const PointQuery& q : queries) {
        provider.GetRoute(*q.from, q.fromStation, *q.to, q.toStation, when, nullptr, nullptr, nullptr);
    }
    std::size_t next = 0;
    std::size_t sides = 0;
    for (auto _ : state) {
        const PointQuery& q = queries[next++ % queries.size()];
        const auto route = provider.GetRoute(*q.from, q.fromStation, *q.to, q.toStation, when, nullptr, nullptr, nullptr);
        sides += route ? route->route.size() : 0;
    }
    state.counters["sides_per_route"] = static_cast<double>(sides) / static_cast<double>(state.iterations());
    state.counters["routers"] = static_cast<double>(provider.GetRouterCount());
}

// One check of a task pair: the graph is built for the pair's free ranges,
// then searched; with both ways the pair is checked back at once.
void BM_HaulCheckerPairs(benchmark::State& state)
{
    const RouterNetwork& network = GetRouterNetwork(static_cast<int>(state.range(0)));
    const bool bothWays = state.range(1) != 0;
    domain::HaulChecker checker(*network.project);
    std::size_t next = 0;
    int routed = 0;
    for (auto _ : state) {
        const domain::Task& source = *network.tasks[next % network.tasks.size()];
        const domain::Task& destination = *network.tasks[(next * 7 + 3) % network.tasks.size()];
        ++next;
        routed += checker.Check(source, destination).distance ? 1 : 0;
        if (bothWays) {
            routed += checker.Check(destination, source).distance ? 1 : 0;
        }
    }
    state.counters["routed"] = routed;
}

} // namespace

BENCHMARK(BM_RouterBuild)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouterColdQuery)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouterSearch)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouterWarmQuery)->Arg(100)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProviderWarmQuery)
    ->ArgsProduct({{100, 1000, 3000}, {0, 1}})
    ->ArgNames({"locations", "schedule"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HaulCheckerPairs)
    ->ArgsProduct({{100, 1000, 3000}, {0, 1}})
    ->ArgNames({"locations", "both_ways"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Router100kPointQueries)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouterCacheFromEverySide)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
