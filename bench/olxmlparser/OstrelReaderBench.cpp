// The exchange XML reader's hot paths: a document made of elements outside
// every bound path, imported, against a bare expat parse of the same bytes;
// and forward references waiting for their ids. Sizes are arguments (bytes
// in megabytes, references in units) so that growth can be read off.

#include "OstrelImportLoop.h"
#include "importer/OstrelXmlImporter.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IELayer.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using jov_text::CJovStringW;

// A document of about `megabytes` MB of unbound elements, written once per
// size into the temporary folder.
std::filesystem::path OstrelUnboundDocument(std::int64_t megabytes)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("ostrel-reader-bench-" + std::to_string(megabytes) + "mb.oxl");
    if (std::filesystem::exists(path) &&
        std::filesystem::file_size(path) >= std::uintmax_t(megabytes) * 1024 * 1024) {
        return path;
    }
    std::ofstream out(path, std::ios::binary);
    out << "<jov:OLXML><jov:Custom>";
    const std::string element =
        "<jov:Record kind=\"sample\" index=\"12345\"><jov:Value>1234.5678</jov:Value>"
        "<jov:Note>some words of text</jov:Note></jov:Record>\n";
    for (std::uint64_t written = 0; written < std::uint64_t(megabytes) * 1024 * 1024; written += element.size()) {
        out << element;
    }
    out << "</jov:Custom></jov:OLXML>";
    return path;
}

void BM_OstrelImportUnboundElements(benchmark::State& state)
{
    const auto path = OstrelUnboundDocument(state.range(0));
    RunOstrelImportLoop(state, path);
}
BENCHMARK(BM_OstrelImportUnboundElements)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void XMLCALL OstrelBenchStart(void*, const XML_Char*, const XML_Char**) { }
void XMLCALL OstrelBenchEnd(void*, const XML_Char*) { }
void XMLCALL OstrelBenchText(void*, const XML_Char*, int) { }

// The same bytes through expat with empty handlers, read in the reader's
// 4096-byte blocks.
void BM_OstrelBareExpatParse(benchmark::State& state)
{
    const auto path = OstrelUnboundDocument(state.range(0));
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, &OstrelBenchStart, &OstrelBenchEnd);
        XML_SetCharacterDataHandler(parser, &OstrelBenchText);
        std::FILE* file = std::fopen(path.string().c_str(), "rb");
        for (;;) {
            void* block = XML_GetBuffer(parser, 4096);
            const std::size_t read = std::fread(block, 1, 4096, file);
            if (XML_ParseBuffer(parser, int(read), read == 0) == XML_STATUS_ERROR) {
                state.SkipWithError("expat failed");
                break;
            }
            if (read == 0) {
                break;
            }
        }
        std::fclose(file);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_OstrelBareExpatParse)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// n references queued before their layers, newest id first (each goes to the
// front of the waiting list), then the n layers linked.
void BM_OstrelForwardReferences(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    std::vector<CJovStringW> ids;
    for (std::int64_t i = 0; i < count; ++i) {
        ids.push_back(jov_text::Format(u"LAY%lld", static_cast<long long>(count - i)));
    }
    for (auto _ : state) {
        state.PauseTiming();
        jov::ie::DexData data;
        auto importer = std::make_unique<jov::ie::OstrelXmlImporter>(&data, CJovStringW(u"unused.oxl"), nullptr);
        std::vector<std::unique_ptr<jov::ie::DexCodeDescription>> targets;
        std::vector<std::unique_ptr<jov::ie::DexLayer>> layers;
        for (std::int64_t i = 0; i < count; ++i) {
            targets.push_back(std::make_unique<jov::ie::DexCodeDescription>(ids[std::size_t(i)]));
            layers.push_back(std::make_unique<jov::ie::DexLayer>());
        }
        state.ResumeTiming();
        jov::ie::OstrelXmlElemReader& reader = importer->GetReader();
        for (std::int64_t i = 0; i < count; ++i) {
            reader.AddPendingReference(targets[std::size_t(i)].get(), 1, ids[std::size_t(i)], 0);
        }
        for (std::int64_t i = count; i-- > 0;) {
            reader.LinkObject(ids[std::size_t(i)], layers[std::size_t(i)].get(), 22);
        }
        if (targets.front()->GetLayer() != layers.front().get()) {
            state.SkipWithError("a reference was not solved");
        }
        state.PauseTiming();
        importer.reset();
        targets.clear();
        layers.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelForwardReferences)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
