// Reading n alignments back: each with its own horizontal part of a line, a
// spiral and a curve, a vertical part of three points and, for every tenth,
// a station-equation set; written once per size by the exporter and
// imported into a new data container, alone and through the import driver
// with its finishing step. The time should grow linearly with n. Expat
// alone, with handlers that do nothing, reads the same file in one stream:
// files this large are read by expat in chunks on other threads, so the
// reader is bound by the thread that builds the records instead.
//
// Target: 40,000 alignments in under 1 s. The road shape above is a heavy
// one (151 MB at 40,000, where expat alone needs about 1.2 s); the centerline
// shape is what the application itself writes.

#include "OstrelImportLoop.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "importer/OstrelXmlZipImporter.h"
#include "ieDefinitions/IEFormatsData.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEStaEquation.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"

#include <benchmark/benchmark.h>

#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

CJovStringW AlignmentsBenchWide(const std::string& text)
{
    return CJovStringW(text.c_str(), jov::text_traits::cpUtf8);
}

void AddAlignmentsBenchRoad(DexData& data, DexDataset& dataset, int index)
{
    const std::string name = "CL" + std::to_string(index);
    const double x = 1000.0 * (index % 200);
    const double y = 1000.0 * (index / 200);

    DexStaEquationSet* equations = nullptr;
    if (index % 10 == 0) {
        auto set = std::make_unique<DexStaEquationSet>();
        set->SetName(AlignmentsBenchWide("EQ" + std::to_string(index)));
        DexStaEquation equation;
        equation.SetName(AlignmentsBenchWide("e1"));
        equation.SetValue(DexStaEquation::Internal, 50);
        equation.SetValue(DexStaEquation::Ahead, 150);
        set->AddEquation(&equation);
        equations = set.get();
        data.AddStaEquationSet(set);
    }

    auto horizontal = std::make_unique<DexHorizontalAlignment>();
    horizontal->SetName(AlignmentsBenchWide(name));
    horizontal->SetLength(60);
    if (equations)
        horizontal->SetStaEquationSet(equations);
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Length, 20);
    line->SetValue(DexLine2D::Direction, 0);
    line->SetPoint(DexLine2D::PointStart, DexPosition2D(x, y));
    line->SetPoint(DexLine2D::PointEnd, DexPosition2D(x + 20, y));
    horizontal->AddElement(std::move(line));
    auto spiral = std::make_unique<DexSpiral>();
    spiral->SetValue(DexSpiral::StartStation, 20);
    spiral->SetValue(DexSpiral::Length, 20);
    spiral->SetValue(DexSpiral::RadiusEnd, 100);
    spiral->SetPoint(DexSpiral::PointStart, DexPosition2D(x + 20, y));
    spiral->SetPoint(DexSpiral::PointEnd, DexPosition2D(x + 40, y + 1));
    horizontal->AddElement(std::move(spiral));
    auto curve = std::make_unique<DexCurve>();
    curve->SetValue(DexCurve::StartStation, 40);
    curve->SetValue(DexCurve::Length, 20);
    curve->SetValue(DexCurve::Radius, 100);
    curve->SetPoint(DexCurve::PointStart, DexPosition2D(x + 40, y + 1));
    curve->SetPoint(DexCurve::PointCenter, DexPosition2D(x + 50, y - 99));
    curve->SetPoint(DexCurve::PointEnd, DexPosition2D(x + 60, y + 3));
    horizontal->AddElement(std::move(curve));
    IDexAlignmentPart* horizontalPart = horizontal.get();
    data.AddAlignmentPart(std::move(horizontal));

    auto vertical = std::make_unique<DexVerticalAlignment>();
    vertical->SetName(AlignmentsBenchWide(name));
    vertical->SetLength(60);
    const double points[][3] = {{0, 10, 0}, {30, 12, 10}, {60, 11, 0}};
    for (const auto& given : points) {
        auto point = std::make_unique<DexLongSection>(1);
        point->SetValue(DexLongSection::Station, given[0]);
        point->SetValue(DexLongSection::Elevation, given[1]);
        point->SetValue(DexLongSection::CurveLength, given[2]);
        vertical->AddLongSection(std::move(point));
    }
    IDexAlignmentPart* verticalPart = vertical.get();
    data.AddAlignmentPart(std::move(vertical));

    auto alignment = std::make_unique<DexAlignment>();
    alignment->SetName(AlignmentsBenchWide(name));
    alignment->SetLength(60);
    alignment->SetPart(horizontalPart);
    alignment->SetPart(verticalPart);
    dataset.AddAlignment(std::move(alignment));
}

// A location's centerline as the application writes it: a chain of four
// lines at their stations, without a vertical part.
void AddAlignmentsBenchCenterline(DexData& data, DexDataset& dataset, int index)
{
    const std::string name = "CL" + std::to_string(index);
    const double x = 1000.0 * (index % 200);
    const double y = 1000.0 * (index / 200);
    auto horizontal = std::make_unique<DexHorizontalAlignment>();
    horizontal->SetName(AlignmentsBenchWide(name));
    horizontal->SetLength(80);
    for (int i = 0; i < 4; ++i) {
        auto line = std::make_unique<DexLine2D>();
        line->SetValue(DexLine2D::StartStation, 20.0 * i);
        line->SetValue(DexLine2D::Length, 20);
        line->SetValue(DexLine2D::Direction, 0);
        line->SetPoint(DexLine2D::PointStart, DexPosition2D(x + 20.0 * i, y));
        line->SetPoint(DexLine2D::PointEnd, DexPosition2D(x + 20.0 * (i + 1), y));
        horizontal->AddElement(std::move(line));
    }
    IDexAlignmentPart* horizontalPart = horizontal.get();
    data.AddAlignmentPart(std::move(horizontal));
    auto alignment = std::make_unique<DexAlignment>();
    alignment->SetName(AlignmentsBenchWide(name));
    alignment->SetLength(80);
    alignment->SetPart(horizontalPart);
    dataset.AddAlignment(std::move(alignment));
}

const DexFormat& AlignmentsBenchFormat()
{
    static const DexFormat format(178, AlignmentsBenchWide("OXL"), AlignmentsBenchWide("Exchange"), 0, {}, {}, {},
                                  AlignmentsBenchWide("oxl"), {}, 0, 0, 0, 0, DexFormat::FeatureSet(), 0);
    return format;
}

std::filesystem::path AlignmentsBenchFile(std::int64_t count, bool centerlines = false)
{
    const auto path = std::filesystem::temp_directory_path()
                      / ((centerlines ? "ostrel-centerlines-read-v1-" : "ostrel-alignments-read-v2-")
                         + std::to_string(count) + ".oxl");
    if (std::filesystem::exists(path))
        return path;
    DexData data;
    data.AddDataset(std::make_unique<DexDataset>(AlignmentsBenchWide("Site")));
    for (int i = 0; i < int(count); ++i) {
        if (centerlines)
            AddAlignmentsBenchCenterline(data, *data.GetDataset(0), i);
        else
            AddAlignmentsBenchRoad(data, *data.GetDataset(0), i);
    }
    // The spirals and curves store the directions their points give, as a
    // reader's completion leaves them, so that reading them back is quiet.
    if (!data.GetAlignmentParts().ComputeElementGeometry())
        return {};
    const CJovStringW wide(path.string().c_str(), jov::text_traits::cpUtf8);
    if (ExportData(&data, wide, &AlignmentsBenchFormat(), nullptr, &CreateOstrelXmlExporter) != 42)
        return {};
    return path;
}

void BM_OstrelReadAlignments(benchmark::State& state)
{
    const auto path = AlignmentsBenchFile(state.range(0));
    if (path.empty()) {
        state.SkipWithError("the export failed");
        return;
    }
    RunOstrelImportLoop(state, path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelReadAlignments)->Arg(10'000)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

// Centerlines of lines only, as the application's own export writes them.
void BM_OstrelReadCenterlines(benchmark::State& state)
{
    const auto path = AlignmentsBenchFile(state.range(0), true);
    if (path.empty()) {
        state.SkipWithError("the export failed");
        return;
    }
    RunOstrelImportLoop(state, path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_OstrelReadCenterlines)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_ExpatAloneAlignments(benchmark::State& state)
{
    const auto path = AlignmentsBenchFile(state.range(0));
    if (path.empty()) {
        state.SkipWithError("the export failed");
        return;
    }
    constexpr int blockSize = 1 << 16;
    for (auto _ : state) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                            &XML_ParserFree);
        if (!file || !parser) {
            state.SkipWithError("the file or the parser could not be opened");
            return;
        }
        XML_SetElementHandler(
            parser.get(), [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(parser.get(), [](void*, const XML_Char*, int) {});
        for (;;) {
            void* block = XML_GetBuffer(parser.get(), blockSize);
            const std::size_t read = block != nullptr ? std::fread(block, 1, blockSize, file.get()) : 0;
            if (block == nullptr || XML_ParseBuffer(parser.get(), int(read), read == 0) != XML_STATUS_OK) {
                state.SkipWithError("expat failed");
                return;
            }
            if (read == 0) {
                break;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpatAloneAlignments)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

// The same through the import driver, as the application reads: the
// finishing step completes every element and checks its directions.
void BM_OstrelReadAndFinishAlignments(benchmark::State& state)
{
    const auto path = AlignmentsBenchFile(state.range(0));
    if (path.empty()) {
        state.SkipWithError("the export failed");
        return;
    }
    const CJovStringW wide(path.string().c_str(), jov::text_traits::cpUtf8);
    for (auto _ : state) {
        DexData data;
        if (ImportData(&data, wide, &AlignmentsBenchFormat(), nullptr, &CreateOstrelXmlImporter) != 42) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelReadAndFinishAlignments)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
