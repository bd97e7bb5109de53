// A whole exchange export of a document holding n raw notes spread over ten
// datasets; every note's session is looked up, so the time should grow
// linearly with n.

#include "exporter/OstrelXmlExporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawNote.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using jov_text::CJovStringW;

// Times a complete export of raw notes to a file in the temporary folder. The document is built
// once and shared by all iterations, while each iteration makes its own exporter and writes to the
// same path. The size reported after the loop feeds the complexity fit asked for at registration.
std::unique_ptr<jov::ie::DexData> MakeRawDataBenchDocument(std::int64_t records)
{
    constexpr int datasets = 10;
    auto document = std::make_unique<jov::ie::DexData>();
    for (int d = 0; d < datasets; ++d) {
        auto dataset = std::make_unique<jov::ie::DexDataset>(jov_text::Format(u"D%d", d));
        auto raw = std::make_unique<jov::ie::DexRawData>();
        // Stepping by ten from d deals the notes out in turn: dataset 3 gets N3, N13, N23 and so
        // on, so no name occurs twice and the datasets differ by at most one note.
        for (std::int64_t i = d; i < records; i += datasets) {
            auto note = std::make_unique<jov::ie::DexRawNote>();
            note->SetName(jov_text::Format(u"N%d", int(i)));
            raw->AddRawData(std::move(note));
        }
        dataset->SetRawData(std::move(raw));
        document->AddDataset(std::move(dataset));
    }
    return document;
}

void BM_ExportRawNotes(benchmark::State& state)
{
    const auto document = MakeRawDataBenchDocument(state.range(0));
    const jov::ie::DexFormat format(178, CJovStringW(u"OXL"), CJovStringW(u"Exchange"), 0, {}, {}, {},
                                    CJovStringW(u"oxl"), {}, 0, 0, 0, 0, jov::ie::DexFormat::FeatureSet(), 0);
    const std::string path = (std::filesystem::temp_directory_path() / "ostrel-export-bench.oxl").string();
    const CJovStringW widePath(path.c_str(), jov::text_traits::cpUtf8);
    for (auto _ : state) {
        jov::ie::OstrelXmlExporter exporter(document.get(), widePath, &format);
        const int result = exporter.Export();
        if (result != 42)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(result);
    }
    // Removed only after the loop, so one file at most is left on disk while iterations run.
    std::remove(path.c_str());
    state.SetComplexityN(state.range(0));
}

// Complexity() fits a growth curve to the times, using the value given to SetComplexityN.
BENCHMARK(BM_ExportRawNotes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
