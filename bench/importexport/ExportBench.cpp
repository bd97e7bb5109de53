// Cost of the project exports: the exchange document built from a plan of
// many tasks and locations with large outlines, the schedule XML of tasks
// that carry many values, and the haul-point file of many hauls.

#include "SampleProject.h"

#include "domain/Haul.h"
#include "importexport/HaulPointExporter.h"
#include "importexport/MsProjectXmlExporter.h"
#include "importexport/OstrelXmlExporter.h"
#include "utils/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

using namespace hl;

namespace {

// Locations with an outline of polygonPoints points and a straight
// centerline; tasks spread over them, each a child of the root.
std::unique_ptr<domain::test::Document> MakeExchangeBenchPlan(int tasks, int locations, int polygonPoints)
{
    // Receives pointers to objects of the document, such as the rock material used below, so it is
    // of use only while the document lives.
    domain::test::SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("bench plan", [&] {
        domain::Project& project = document->GetProject();
        std::vector<domain::Location*> made;
        for (int l = 0; l < locations; ++l) {
            auto* location = serialization::Create<domain::Location>(project.rootLocation());
            location->SetName("Location " + std::to_string(l));
            // Locations lie 100 apart and an outline reaches 40 to either side, so neighbours keep
            // a gap of 20: location 1 covers y from 60 to 140, location 2 from 160 to 240.
            const double y = 100.0 * l;
            domain::Location::Polygon polygon;
            polygon.reserve(std::size_t(polygonPoints));
            for (int p = 0; p < polygonPoints; ++p) {
                // The angle stops one step short of the full circle, so the first point is not
                // repeated at the end. With 1000 points, p = 250 gives a quarter turn and the
                // point (500, y + 40).
                const double angle = 2.0 * std::numbers::pi * p / polygonPoints;
                polygon.emplace_back(500.0 + 500.0 * std::cos(angle), y + 40.0 * std::sin(angle));
            }
            // std::any keeps the exact type it is given, so the value is built as a Polygon, and
            // the centerline below as a Centerline, rather than as some similar container.
            location->GetProperty("polygon")->SetValue(std::any(polygon));
            location->GetProperty("centerline")->SetValue(
                std::any(domain::Location::Centerline {{0.0, {0.0, y}}, {1000.0, {1000.0, y}}}));
            made.push_back(location);
        }
        for (int t = 0; t < tasks; ++t) {
            // Tasks go round the locations in turn, so locations must not be zero when there are
            // tasks.
            domain::test::AddSampleTask(project, *sample.rock, *made[std::size_t(t % locations)], 0.0, 100.0);
        }
    });
    return document;
}

void BM_ExchangeDocumentBuild(benchmark::State& state)
{
    const auto document = MakeExchangeBenchPlan(int(state.range(0)), int(state.range(1)), 1000);
    for (auto _ : state) {
        // The constructor is what is measured; no file is written. The exporter is also destroyed
        // within the timed loop.
        importexport::OstrelXmlExporter exporter(document->GetProject(), "bench");
        benchmark::DoNotOptimize(&exporter);
    }
    state.counters["tasks"] = double(state.range(0));
}
// Both sizes have five tasks per location, so the second is the first scaled by ten: 200,000
// outline points against 2,000,000.
BENCHMARK(BM_ExchangeDocumentBuild)->Args({1000, 200})->Args({10000, 2000})->Unit(benchmark::kMillisecond);

void BM_ScheduleXmlExport(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    const int values = int(state.range(1));
    domain::test::SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("bench plan", [&] {
        for (int t = 0; t < tasks; ++t) {
            domain::Task* task
                = domain::test::AddSampleTask(document->GetProject(), *sample.rock, *sample.sectionA, 0.0, 100.0);
            for (int v = 0; v < values; ++v) {
                // The names repeat from task to task while the numbers differ: task 3 holds 5
                // under custom/value2. 500 tasks with 100 values each carry 50,000 values.
                task->SetProperty("custom/value" + std::to_string(v), double(t + v));
            }
        }
    });
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new stream for each iteration, or the documents would pile up in one. str() copies the
        // text, and that copy is timed too.
        std::ostringstream out;
        importexport::MsProjectXmlExporter(document->GetProject(), {}).Export(out);
        bytes = out.str().size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ScheduleXmlExport)->Args({500, 100})->Args({5000, 100})->Unit(benchmark::kMillisecond);

void BM_HaulPointExport(benchmark::State& state)
{
    const int hauls = int(state.range(0));
    domain::test::SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("hauls", [&] {
        const domain::test::SampleNetwork network = domain::test::AddSampleNetwork(sample);
        // The route uses the same network section twice, once with the flag set and once with it
        // cleared.
        const domain::Haul::Route route = {{network.sectionAToB, true}, {network.sectionAToB, false}};
        for (int h = 0; h < hauls; ++h) {
            // Starts repeat after 490 hauls, which keeps from + 10 at 499 or below however many
            // hauls are asked for: haul 489 starts at 489 and haul 490 at 0 again.
            const double from = (h % 490);
            serialization::Create<domain::Haul>(*sample.cutTask, from, from + 5.0, from + 10.0, *sample.fillTask, 0.0,
                5.0, 10.0, 0.001, *sample.rock, nullptr, 10.0, route, date::Date(), date::Date(), false);
        }
    });
    // Has to outlive the loop, as each iteration writes to the same path inside it.
    utils::TemporaryDirectory folder;
    const std::string path = (folder.GetPath() / "hauls.xyz").string();
    for (auto _ : state) {
        importexport::HaulPointExporter(document->GetProject()).ExportHaulPoints(path);
    }
    // Worked out from the number of hauls at 100 lines each, not counted in the file.
    state.counters["lines"] = double(hauls) * 100.0;
}
BENCHMARK(BM_HaulPointExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
