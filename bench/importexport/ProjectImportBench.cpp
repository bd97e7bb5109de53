// Cost of the project-to-project import: a whole workspace of many tasks
// with their locations and materials copied into an empty project, and the
// quantity update of a project's tasks from amounts over many (location,
// material) keys.

#include "ImportBenchDocument.h"
#include "SampleProject.h"

#include "importexport/AmountUpdater.h"
#include "importexport/OstrelProjectImporter.h"
#include "importexport/Registration.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace hl;

namespace {

// The pointers do not own anything: the objects belong to the project and are valid only as long
// as its document.
struct ImportBenchPlan {
    std::vector<domain::Location*> locations;
    std::vector<domain::Material*> materials;
};

// Named locations and materials, and tasks spread over their combinations.
ImportBenchPlan AddImportBenchPlan(domain::Project& project, int tasks, int locations, int materials)
{
    ImportBenchPlan plan;
    for (int l = 0; l < locations; ++l) {
        auto* location = serialization::Create<domain::Location>(project);
        location->SetName("Location " + std::to_string(l));
        plan.locations.push_back(location);
    }
    for (int m = 0; m < materials; ++m) {
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
        material->SetName("Material " + std::to_string(m));
        plan.materials.push_back(material);
    }
    for (int t = 0; t < tasks; ++t) {
        domain::Location& location = *plan.locations[std::size_t(t % locations)];
        // The material moves on only after a full round of the locations, so that the pairs vary.
        // With 100 locations, task 250 gets location 50 and material 2. Taking t % materials
        // instead would tie each location to one material whenever the counts divide evenly.
        domain::Material& material = *plan.materials[std::size_t((t / locations) % materials)];
        // Each task is 100 long, with starts from 0 to 60 in steps of 10.
        domain::test::AddSampleTask(project, material, location, 10.0 * (t % 7), 100.0 + 10.0 * (t % 7));
    }
    return plan;
}

void BM_ProjectImportRun(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    const auto source = importexport::bench::MakeImportBenchDocument();
    // A tenth as many locations as tasks makes ten rounds, so tasks use the first ten materials
    // and the other ten are imported without a task.
    source->Edit("Workspace", [&] { AddImportBenchPlan(source->GetProject(), tasks, tasks / 10, 20); });
    for (auto _ : state) {
        state.PauseTiming();
        auto target = importexport::bench::MakeImportBenchDocument();
        {
            // Opened and closed with the timer paused, so only the importer's construction and Run
            // are measured. The block closes it before target is destroyed.
            serialization::Transaction transaction(target->GetManager().GetTransactionManager());
            state.ResumeTiming();
            importexport::OstrelProjectImporter importer(target->GetProject(), source->GetProject());
            importer.Run();
            state.PauseTiming();
        }
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * tasks);
}
BENCHMARK(BM_ProjectImportRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QuantityUpdate(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    const int keysPerSide = int(state.range(1));
    // The whole plan is built anew for each iteration, since the update changes the tasks it works
    // on.
    for (auto _ : state) {
        state.PauseTiming();
        auto target = importexport::bench::MakeImportBenchDocument();
        {
            serialization::Transaction transaction(target->GetManager().GetTransactionManager());
            const ImportBenchPlan plan = AddImportBenchPlan(target->GetProject(), tasks, keysPerSide, keysPerSide);
            importexport::ImportedAmounts amounts;
            for (domain::Location* location : plan.locations) {
                for (domain::Material* material : plan.materials) {
                    // Every pair gets amounts, whether or not a task has it. With 100 per side,
                    // 1000 tasks cover 1000 of the 10,000 keys; with 30 per side, all 900 keys
                    // have a task and 100 tasks repeat a pair.
                    domain::Task::Intervals& intervals = amounts[{location, material}];
                    // Half open, so station 60 belongs to the second interval alone. A task from 0
                    // to 100 meets both amounts, one from 60 to 160 only the second.
                    intervals.add({domain::Task::Interval::right_open(0.0, 60.0), 1.0});
                    intervals.add({domain::Task::Interval::right_open(60.0, 200.0), 2.0});
                }
            }
            state.ResumeTiming();
            importexport::UpdateAmounts(target->GetProject(), amounts);
            // Paused before the block ends, which leaves the destruction of the amounts and the
            // transaction out of the time.
            state.PauseTiming();
        }
        target.reset();
        state.ResumeTiming();
    }
    state.counters["keys"] = double(keysPerSide) * keysPerSide;
}
BENCHMARK(BM_QuantityUpdate)->Args({1000, 100})->Args({1000, 30})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
