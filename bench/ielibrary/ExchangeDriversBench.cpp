#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieUtils/IEExporter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace jov::ie;

// Opens nothing and writes nothing: one step, then done.
class NoOpExporter : public DexExporterImpl {
public:
    using DexExporterImpl::DexExporterImpl;
    int GetStepCount() const override { return 1; }
    bool DoStep() override { return ++m_step < 0; }
};

// The whole driver around an exporter that does nothing, on a document
// with one empty dataset: argument checks, preparation, events.
void BM_NoOpExportRun(benchmark::State& state)
{
    DexData document;
    document.AddDataset(std::make_unique<DexDataset>(jov_text::CJovStringW(u"D")));
    const DexFormat format(1, u"key", u"No-op", 1, u"", u"", u"", u"txt", u"", 0, 0, 0, 0, DexFormat::FeatureSet(), 0);
    const DexExporterFactory factory = [](DexData* data, const jov_text::CJovStringW& path, const DexFormat* row) {
        return std::make_unique<NoOpExporter>(data, path, row);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportData(&document, u"", &format, nullptr, factory));
}
BENCHMARK(BM_NoOpExportRun)->Unit(benchmark::kMicrosecond);

} // namespace
