// Importing the drawing vocabulary and the roads of a document written by
// the exporter: layers and code descriptions with their draw properties,
// horizontal alignments of lines and curves, and the alignments that name
// them. Arguments: layers (and as many code descriptions), alignments,
// elements per alignment; the throughput is the document's bytes per second.

#include "exporter/OstrelXmlZipExporter.h"
#include "OstrelImportLoop.h"
#include "importer/OstrelXmlImporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieUtils/IEExporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The document for the sizes, as the exporter writes it, written once into
// the temporary folder.
std::filesystem::path OstrelDrawingRoadsDocument(std::int64_t layers, std::int64_t alignments, std::int64_t elements)
{
    using jov::ie::DexPosition2D;
    // All three sizes are part of the name, as in ostrel-drawing-roads-1000-100-100.oxl, so
    // documents of different sizes lie side by side and none is taken for another.
    const auto path = std::filesystem::temp_directory_path() /
                      ("ostrel-drawing-roads-" + std::to_string(layers) + "-" + std::to_string(alignments) + "-" +
                       std::to_string(elements) + ".oxl");
    // Existence is enough of a test because the final name is given only after a successful
    // export. A change to the content built below shows once the old file is deleted.
    if (std::filesystem::exists(path)) {
        return path;
    }
    jov::ie::DexData data;
    // Layers come first because the code descriptions and the alignments fetch them from the
    // document by index.
    for (std::int64_t i = 0; i < layers; ++i) {
        auto layer = std::make_unique<jov::ie::DexLayer>();
        layer->SetName(jov_text::Format(u"Layer %lld", static_cast<long long>(i)));
        auto points = std::make_unique<jov::ie::DexDrawPointProperties>();
        points->SetColor(0x00FF00);
        points->SetMarkStyle(7);
        layer->SetDrawProperties(jov::ie::IDexDrawProperties::KindPoint, std::move(points));
        auto lines = std::make_unique<jov::ie::DexDrawLineProperties>();
        lines->SetColor(0xFF0000);
        lines->SetWidth(2);
        layer->SetDrawProperties(jov::ie::IDexDrawProperties::KindLine, std::move(lines));
        data.GetLayers().AddLayer(std::move(layer));
    }
    for (std::int64_t i = 0; i < layers; ++i) {
        auto code =
            std::make_unique<jov::ie::DexCodeDescription>(jov_text::Format(u"C%lld", static_cast<long long>(i)));
        code->AddAttribute(std::make_unique<jov::ie::DexAttributeDescription>(
            jov_text::CJovStringW(u"height"), jov::ie::DexAttributeDescription::TypeReal));
        auto lines = std::make_unique<jov::ie::DexDrawLineProperties>();
        // The code's line takes its colour from the layer, unlike the layers' own lines with an
        // explicit colour, so the document holds both forms.
        lines->SetColorByLayer();
        code->SetDrawProperties(jov::ie::IDexDrawProperties::KindLine, std::move(lines));
        // Code i is tied to layer i, which exists because both loops run to the same count.
        code->SetLayer(data.GetLayers().GetLayer(int(i)));
        code->SetDescription(jov_text::Format(u"Code %lld", static_cast<long long>(i)));
        code->SetTypeCode(1);
        data.AddCodeDescription(std::move(code));
    }
    // The single dataset must be added before the loop below, which puts every alignment into
    // GetDataset(0).
    data.AddDataset(std::make_unique<jov::ie::DexDataset>(jov_text::CJovStringW(u"Site")));
    for (std::int64_t a = 0; a < alignments; ++a) {
        auto horizontal = std::make_unique<jov::ie::DexHorizontalAlignment>();
        horizontal->SetName(jov_text::Format(u"H%lld", static_cast<long long>(a)));
        // Every element is 10 long, so 100 elements give 1000. The alignment that names this part
        // gets the same length further down.
        horizontal->SetLength(double(elements) * 10);
        const double y = double(a) * 100;
        for (std::int64_t e = 0; e < elements; ++e) {
            const double x = double(e) * 10;
            // Lines take the even places and curves the odd ones. Element e starts at x = 10 * e
            // and ends at x + 10, where the next one starts, so the chain has no gaps.
            if (e % 2 == 0) {
                auto line = std::make_unique<jov::ie::DexLine2D>();
                line->SetValue(jov::ie::DexLine2D::StartStation, x);
                line->SetValue(jov::ie::DexLine2D::Length, 10);
                line->SetValue(jov::ie::DexLine2D::Direction, 90.5);
                line->SetPoint(jov::ie::DexLine2D::PointStart, DexPosition2D(x, y));
                line->SetPoint(jov::ie::DexLine2D::PointEnd, DexPosition2D(x + 10, y));
                horizontal->AddElement(std::move(line));
            } else {
                auto curve = std::make_unique<jov::ie::DexCurve>();
                curve->SetValue(jov::ie::DexCurve::StartStation, x);
                curve->SetValue(jov::ie::DexCurve::Length, 10);
                curve->SetValue(jov::ie::DexCurve::Radius, 500);
                curve->SetValue(jov::ie::DexCurve::StartDirection, 90.5);
                curve->SetValue(jov::ie::DexCurve::EndDirection, 91.6);
                // The turn equals the difference of the two directions, 91.6 - 90.5 = 1.1, so the
                // three values have to be changed together.
                curve->SetValue(jov::ie::DexCurve::Delta, 1.1);
                curve->SetPoint(jov::ie::DexCurve::PointStart, DexPosition2D(x, y));
                // The centre lies one radius, 500, from y, and the PI point below sits halfway
                // between start and end.
                curve->SetPoint(jov::ie::DexCurve::PointCenter, DexPosition2D(x, y - 500));
                curve->SetPoint(jov::ie::DexCurve::PointEnd, DexPosition2D(x + 10, y));
                curve->SetPoint(jov::ie::DexCurve::PointPI, DexPosition2D(x + 5, y));
                horizontal->AddElement(std::move(curve));
            }
        }
        horizontal->SetLayer(data.GetLayers().GetLayer(0));
        // The bare pointer is taken before the move, since horizontal is empty afterwards and the
        // alignment still has to name this part.
        jov::ie::IDexAlignmentPart* part = horizontal.get();
        data.AddAlignmentPart(std::move(horizontal));
        auto alignment = std::make_unique<jov::ie::DexAlignment>();
        alignment->SetName(jov_text::Format(u"A%lld", static_cast<long long>(a)));
        alignment->SetLength(double(elements) * 10);
        alignment->SetPart(part);
        alignment->SetLayer(data.GetLayers().GetLayer(0));
        data.GetDataset(0)->AddAlignment(std::move(alignment));
    }
    // The export goes to another name in the same folder, so the rename at the end stays within
    // one file system and an interrupted export never bears the final name.
    const auto partial = std::filesystem::temp_directory_path() / ("partial-" + path.filename().string());
    const jov::ie::DexFormat format(178, jov_text::CJovStringW(u"OXL"), jov_text::CJovStringW(u"Exchange"), 0, {}, {},
                                    {}, jov_text::CJovStringW(u"oxl"), {}, 0, 0, 0, 0, jov::ie::DexFormat::FeatureSet(),
                                    0);
    // 42 is the result that counts as success. Any other leaves the final name unused, so the next
    // run tries again.
    if (jov::ie::ExportData(&data, jov_text::CJovStringW(partial.string().c_str(), jov::text_traits::cpUtf8), &format,
                            nullptr, &jov::ie::CreateOstrelXmlExporter) != 42) {
        // An empty path tells the benchmark that there is no document to import.
        return {};
    }
    std::filesystem::rename(partial, path);
    return path;
}

// Building and exporting the document happen before the import loop, so even a first run times
// only the imports.
void BM_OstrelImportDrawingAndRoads(benchmark::State& state)
{
    const auto path = OstrelDrawingRoadsDocument(state.range(0), state.range(1), state.range(2));
    if (path.empty()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    RunOstrelImportLoop(state, path);
}
// The sets hold 100 * 100 = 10,000 and 1000 * 1000 = 1,000,000 alignment elements. Real time is
// used, so rates follow the wall clock rather than the processor time of the main thread.
BENCHMARK(BM_OstrelImportDrawingAndRoads)
    ->Args({1000, 100, 100})
    ->Args({10000, 1000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
