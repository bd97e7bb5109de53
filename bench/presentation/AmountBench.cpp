// Cost of spreading task amounts over chart regions: 10,000 station pieces
// of a long road against 20 drawn regions of 200 vertices each, and the
// time location layouts need to find the side locations of a main location
// joined to 50 others in a network of 1,000 locations.

#include "BenchPlan.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "presentation/LocationLayout.h"
#include "presentation/Polygon.h"
#include "presentation/PolygonAmountCalculator.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "presentation/ViewSettings.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

using namespace hl;

namespace {

using Plan = bench::BenchPlan;

Plan MakePlan()
{
    return bench::MakeBenchPlan();
}

void BM_AmountsAgainstRegions(benchmark::State& state)
{
    // The plan holds the manager under which the road, the material and the regions are created,
    // so it stays in scope until the last use of those raw pointers.
    Plan plan = MakePlan();
    domain::Location* road = nullptr;
    domain::Material* material = nullptr;
    presentation::PolygonAmountCalculator::RegionObjects regions;
    {
        // The manager requires transactions, so all objects are made inside one. The block ends it
        // before the timed loop starts.
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        material = serialization::Create<domain::Material>(plan.project);
        road = serialization::Create<domain::Location>(plan.project->rootLocation());
        domain::Location::Centerline line;
        // 201 points from station 0 to 20,000, with the station used as x and y swinging by up to
        // 200 to either side, so the road bends and is not a trivial straight line.
        for (int station = 0; station <= 20000; station += 100) {
            line.emplace(station, geometry::Point(station, 200.0 * std::sin(station / 3000.0)));
        }
        road->GetProperty("centerline")->SetValue(std::any(line));
        auto* view = serialization::Create<presentation::ViewSettings>(plan.settings);
        // Twenty discs of 200 vertices along the road.
        for (int r = 0; r < 20; ++r) {
            presentation::Polygon::Points points;
            // The centres lie on the road's own sine curve at x = 500, 1500 and so on up to
            // 19,500. With a radius of 300 the first disc covers x from 200 to 800 and the next
            // from 1200 to 1800, so the discs do not overlap and some pieces of road fall between
            // them.
            const double cx = 500.0 + r * 1000.0;
            const double cy = 200.0 * std::sin(cx / 3000.0);
            for (int i = 0; i < 200; ++i) {
                const double angle = 2.0 * std::numbers::pi * i / 200.0;
                points.emplace_back(cx + 300.0 * std::cos(angle), cy + 300.0 * std::sin(angle));
            }
            regions.insert(serialization::Create<presentation::Polygon>(points, *view));
        }
        transaction.Commit("Plan");
    }
    // The fixed seed gives the same pieces in every run, which keeps results comparable. The upper
    // limit of 19,900 keeps the end of a piece, start + 100, within the last station of 20,000.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> from(0.0, 19900.0);
    std::vector<double> starts(10000);
    for (double& start : starts) {
        start = from(random);
    }
    // Each segment is worked in its own eight hours, one segment starting
    // every hour, as the chunks of many tasks are.
    std::vector<std::pair<date::Date, date::Date>> windows;
    // Piece 0 is worked from hour 0 to hour 8, piece 1 from hour 1 to hour 9, and piece 8 starts
    // as piece 0 ends, so up to eight windows run at the same time.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const date::Date start = date::Date(2024, 5, 6) + date::TimeDuration::FromHours(static_cast<double>(i));
        windows.emplace_back(start, start + date::TimeDuration::FromHours(8.0));
    }
    for (auto _ : state) {
        // The calculator is built inside the loop, so whatever it prepares from the regions is
        // part of the measured time. The data start empty in each iteration; otherwise amounts
        // would pile up from one iteration to the next.
        const presentation::PolygonAmountCalculator calculator(*plan.project, {{material, 1.0}}, regions);
        presentation::PolygonAmountCalculator::Data data;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            calculator.AddLocationAmount(data, *road, *material, 100.0, starts[i], starts[i] + 100.0,
                windows[i].first, windows[i].second, false);
        }
        benchmark::DoNotOptimize(data.total.iterative_size());
    }
    // What the station polygons alone take of it (the location's own work).
    const auto begin = std::chrono::steady_clock::now();
    // A single pass after the loop, outside the benchmark's own time and reported as a counter to
    // set against it. The summed sizes give the polygons a use, so the calls cannot be optimised
    // away.
    std::size_t points = 0;
    for (const double s : starts) {
        points += road->GetPolygon(s, s + 100.0).size();
    }
    benchmark::DoNotOptimize(points);
    state.counters["stationPolygonsMs"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}
BENCHMARK(BM_AmountsAgainstRegions)->Unit(benchmark::kMillisecond);

void BM_GenerateSideLocations(benchmark::State& state)
{
    Plan plan = MakePlan();
    presentation::LocationLayout* main = nullptr;
    {
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        std::vector<domain::Location*> locations;
        for (int i = 0; i < 1000; ++i) {
            auto* location = serialization::Create<domain::Location>(plan.project->rootLocation());
            location->GetProperty("centerline")->SetValue(
                std::any(domain::Location::Centerline {{0.0, {0.0, i * 10.0}}, {1000.0, {1000.0, i * 10.0}}}));
            locations.push_back(location);
        }
        // A chain through all locations, and the first joined to 50 others.
        for (int i = 1; i < 1000; ++i) {
            // Station 900 of one location meets station 100 of the next, which makes 999 links.
            serialization::Create<domain::Intersection>(*locations[i - 1], 900.0, *locations[i], 100.0, 10.0, true);
        }
        for (int i = 0; i < 50; ++i) {
            // The partners are 2, 21, 40 and so on up to 933, so they stay inside the 1,000
            // locations and never repeat the chain's link from 0 to 1. With that link the first
            // location has 51 neighbours. Its own stations run from 0 to 490.
            serialization::Create<domain::Intersection>(*locations[0], 10.0 * i, *locations[2 + 19 * i], 500.0, 10.0, true);
        }
        auto* root = serialization::Create<presentation::LocationLayout>(plan.settings);
        main = serialization::Create<presentation::LocationLayout>(*root, *locations[0]);
        transaction.Commit("Network");
    }
    for (auto _ : state) {
        // Each iteration needs a transaction of its own, and its commit is timed too. All
        // iterations work on the same layout, so from the second one on the call meets the side
        // locations committed before.
        serialization::Transaction transaction(plan.manager->GetTransactionManager());
        main->GenerateSideLocations();
        benchmark::DoNotOptimize(main->children().size());
        transaction.Commit("Generate");
    }
}
BENCHMARK(BM_GenerateSideLocations)->Unit(benchmark::kMillisecond);

} // namespace
