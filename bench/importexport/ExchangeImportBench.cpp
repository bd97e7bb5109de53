// Cost of the exchange import: sampling long alignments into centerlines,
// and a whole exchange file of about 50 MB read and imported into an empty
// workspace.

#include "ImportBenchDocument.h"
#include "SampleProject.h"

#include "importexport/OstrelXmlImporter.h"
#include "utils/TemporaryDirectory.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieUtils/IEExporter.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <memory>
#include <string>

using namespace hl;

namespace {

using jov_text::CJovStringW;

// Takes UTF-8 and builds the library's own string type from it. The text goes in through c_str(),
// so it ends at the first zero byte.
CJovStringW ExchangeBenchText(const std::string& text)
{
    return CJovStringW(text.c_str(), jov::text_traits::cpUtf8);
}

// Locations with straight alignments of the length each, sampled every metre.
std::unique_ptr<jov::ie::DexData> MakeAlignmentDocument(int count, double length)
{
    auto data = std::make_unique<jov::ie::DexData>();
    auto owned = std::make_unique<jov::ie::DexDataset>(CJovStringW());
    // The reference is taken before the move, since owned is null afterwards. The loop below still
    // needs the dataset to hand over its alignments.
    jov::ie::DexDataset& dataset = *owned;
    data->AddDataset(std::move(owned));
    for (int i = 0; i < count; ++i) {
        auto location = boost::make_shared<jov::ie::DexTaskLocation>();
        location->SetName(ExchangeBenchText("Road " + std::to_string(i)));
        data->GetManagement().AddLocation(location);
        auto alignment = std::make_unique<jov::ie::DexAlignment>();
        auto horizontal = std::make_unique<jov::ie::DexHorizontalAlignment>();
        alignment->SetLength(length);
        alignment->SetStationInterval(1.0);
        auto line = std::make_unique<jov::ie::DexLine2D>();
        // Alignment i runs parallel to the x axis at y = 100 * i, so i = 3 with a length of 1000
        // goes from (0, 300) to (1000, 300).
        line->SetStartPoint(jov::ie::DexPosition2D(0.0, 100.0 * i));
        line->SetEndPoint(jov::ie::DexPosition2D(length, 100.0 * i));
        horizontal->AddElement(std::move(line));
        // The alignment gets a plain pointer while the parts dictionary takes ownership. get() has
        // to come before the move, which leaves horizontal null. The location and the dataset
        // share the alignment in the same way below.
        alignment->SetHorizontalAlignment(horizontal.get());
        data->GetAlignmentParts().AddPart(std::move(horizontal));
        location->AddAlignment(alignment.get());
        dataset.AddAlignment(std::move(alignment));
    }
    return data;
}

void BM_CenterlinesOf100KmAtOneMetre(benchmark::State& state)
{
    // Built once, outside the loop, so that making the document is not measured. 100 alignments of
    // 1000 m make the 100 km.
    const auto data = MakeAlignmentDocument(100, 1000.0);
    // No file is named because Import is handed the finished document.
    const importexport::OstrelXmlImporter importer({});
    for (auto _ : state) {
        state.PauseTiming();
        // A new workspace for each iteration keeps the import from meeting the objects of the one
        // before.
        auto workspace = importexport::bench::MakeImportBenchDocument();
        state.ResumeTiming();
        workspace->Edit("Import", [&] { importer.Import(workspace->GetProject(), *data, "m"); });
        state.PauseTiming();
        // Destroyed while the timer is paused. Left to the end of the loop body, the destruction
        // would run after ResumeTiming and be counted.
        workspace.reset();
        state.ResumeTiming();
    }
    // A fixed figure that follows from the count and length passed to MakeAlignmentDocument, so it
    // changes with them.
    state.counters["km"] = 100.0;
}
BENCHMARK(BM_CenterlinesOf100KmAtOneMetre)->Unit(benchmark::kMillisecond)->Iterations(3);

// A plan of many tasks, each with a material, a location, amounts over
// many station intervals and a dependency on the task before, written as
// plain exchange XML.
const std::string& ExchangeBenchFile()
{
    // Static, and declared before path, so the folder exists when the file is written and stays
    // until the program ends. The lambda can use it without a capture for the same reason.
    static const utils::TemporaryDirectory folder;
    static const std::string path = [] {
        const std::string file = (folder.GetPath() / "plan.oxl").string();
        jov::ie::DexData data;
        jov::ie::DexManagement& management = data.GetManagement();
        std::vector<boost::shared_ptr<jov::ie::DexTaskLocation>> locations;
        std::vector<boost::shared_ptr<jov::ie::DexTaskMaterial>> materials;
        for (int i = 0; i < 200; ++i) {
            auto location = boost::make_shared<jov::ie::DexTaskLocation>();
            location->SetName(ExchangeBenchText("Section " + std::to_string(i)));
            management.AddLocation(location);
            locations.push_back(location);
        }
        for (int i = 0; i < 20; ++i) {
            auto material = boost::make_shared<jov::ie::DexTaskMaterial>();
            material->SetName(ExchangeBenchText("Material " + std::to_string(i)));
            // Usage alternates between 1 and 2.
            material->SetUsage(1 + i % 2);
            management.AddMaterial(material);
            materials.push_back(material);
        }
        boost::shared_ptr<jov::ie::DexTask> previous;
        for (int t = 0; t < 12500; ++t) {
            auto task = boost::make_shared<jov::ie::DexTask>();
            task->SetName(ExchangeBenchText("Task " + std::to_string(t)));
            // Because 20 divides 200, a location always meets the same material: tasks 37 and 237
            // both get location 37 and material 17. The plan thus has 200 different pairs.
            task->SetLocation(locations[std::size_t(t % 200)]);
            task->SetMaterial(materials[std::size_t(t % 20)]);
            for (int a = 0; a < 20; ++a) {
                // The intervals adjoin without gaps from 0 to 200. For a = 3 the amount is 4.5
                // from 30 to 40.
                task->AddAmount(10.0 * a, 10.0 * a + 10.0, 1.5 + a);
            }
            management.AddTask(task);
            // The first task has no predecessor, so 12,500 tasks give one chain of 12,499
            // dependencies.
            if (previous) {
                auto dependency = boost::make_shared<jov::ie::DexTaskDependency>(previous, task);
                dependency->SetType(1);
                management.AddDependency(dependency);
            }
            previous = task;
        }
        const jov::ie::DexFormat* format
            = jov::ie::DexFormatsData::Instance()->FindFormatByExtension(ExchangeBenchText(".oxl"), true);
        jov::ie::ExportData(&data, ExchangeBenchText(file), format, nullptr, &jov::ie::CreateOstrelXmlExporter);
        return file;
    }();
    return path;
}

void BM_ExchangeFileImport(benchmark::State& state)
{
    // The first call writes the file, so it has to come before the loop to stay out of the
    // measurement.
    const std::string& file = ExchangeBenchFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto workspace = importexport::bench::MakeImportBenchDocument();
        state.ResumeTiming();
        // The importer is made with the timer running, so its construction counts as well as Run.
        const importexport::OstrelXmlImporter importer({file});
        workspace->Edit("Import", [&] { importer.Run(workspace->GetProject(), "m"); });
        state.PauseTiming();
        workspace.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_ExchangeFileImport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
