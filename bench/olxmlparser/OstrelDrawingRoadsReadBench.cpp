// Importing the drawing vocabulary and the roads of a document: layers and
// code descriptions with their draw properties, horizontal alignments of
// lines and curves, and the alignments that name them. Arguments: layers
// (and as many code descriptions), alignments, elements per alignment; the
// throughput is the document's bytes per second.

#include "importer/OstrelXmlImporter.h"

#include "ieObjects/IEData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string OstrelBenchXY(std::int64_t x, std::int64_t y)
{
    return "<jov:XY><jov:X>" + std::to_string(x) + ".125</jov:X><jov:Y>" + std::to_string(y) + ".5</jov:Y></jov:XY>";
}

// The document for the sizes, written once into the temporary folder.
std::filesystem::path OstrelDrawingRoadsDocument(std::int64_t layers, std::int64_t alignments, std::int64_t elements)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("ostrel-drawing-roads-" + std::to_string(layers) + "-" + std::to_string(alignments) + "-" +
                       std::to_string(elements) + ".oxl");
    if (std::filesystem::exists(path)) {
        return path;
    }
    const auto partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << "<jov:OLXML><jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits>"
               "<jov:AngleUnits>dec_deg</jov:AngleUnits></jov:Units><jov:Layers>";
        for (std::int64_t i = 1; i <= layers; ++i) {
            out << "<jov:Layer id=\"LAY" << i << "\"><jov:Name>Layer " << i
                << "</jov:Name><jov:PointDrawProperties><jov:Color>00FF00</jov:Color><jov:MarkStyle>circle"
                   "</jov:MarkStyle></jov:PointDrawProperties><jov:LineDrawProperties><jov:Color>0000FF</jov:Color>"
                   "<jov:Width>2</jov:Width></jov:LineDrawProperties></jov:Layer>\n";
        }
        out << "</jov:Layers><jov:CodeDescriptions>";
        for (std::int64_t i = 1; i <= layers; ++i) {
            out << "<jov:CodeDescription id=\"COD" << i << "\"><jov:Name>C" << i
                << "</jov:Name><jov:AttrDescription><jov:Type>real</jov:Type><jov:Name>height</jov:Name>"
                   "</jov:AttrDescription><jov:LineDrawProperties><jov:ColorByLayer>true</jov:ColorByLayer>"
                   "</jov:LineDrawProperties><jov:Layer idRef=\"LAY"
                << i << "\"/><jov:Description>Code " << i
                << "</jov:Description><jov:TypeCode>line</jov:TypeCode><jov:DTMCodeFlag>used</jov:DTMCodeFlag>"
                   "</jov:CodeDescription>\n";
        }
        out << "</jov:CodeDescriptions><jov:Roads><jov:HorizontalAlignments>";
        for (std::int64_t a = 1; a <= alignments; ++a) {
            out << "<jov:HorizontalAlignment id=\"ALH" << a << "\"><jov:Name>H" << a
                << "</jov:Name><jov:StaStart>0</jov:StaStart><jov:Length>" << elements * 10
                << "</jov:Length><jov:Elements>\n";
            for (std::int64_t e = 0; e < elements; ++e) {
                const std::int64_t station = e * 10;
                if (e % 2 == 0) {
                    out << "<jov:Line><jov:StaStart>" << station << "</jov:StaStart><jov:Length>10</jov:Length>"
                        << "<jov:Direction>90.5</jov:Direction><jov:Start>" << OstrelBenchXY(station, a)
                        << "</jov:Start><jov:End>" << OstrelBenchXY(station + 10, a) << "</jov:End></jov:Line>\n";
                } else {
                    out << "<jov:Curve><jov:StaStart>" << station
                        << "</jov:StaStart><jov:Length>10</jov:Length><jov:Radius>500</jov:Radius>"
                           "<jov:Clockwise>cw</jov:Clockwise><jov:DirStart>90.5</jov:DirStart><jov:DirEnd>91.6"
                           "</jov:DirEnd><jov:Delta>1.1</jov:Delta><jov:Start>"
                        << OstrelBenchXY(station, a) << "</jov:Start><jov:Center>" << OstrelBenchXY(station, a - 500)
                        << "</jov:Center><jov:End>" << OstrelBenchXY(station + 10, a) << "</jov:End><jov:PI>"
                        << OstrelBenchXY(station + 5, a) << "</jov:PI></jov:Curve>\n";
                }
            }
            out << "</jov:Elements><jov:LayerRef idRef=\"LAY1\"/></jov:HorizontalAlignment>\n";
        }
        out << "</jov:HorizontalAlignments><jov:Alignments>";
        for (std::int64_t a = 1; a <= alignments; ++a) {
            out << "<jov:Alignment id=\"ALM" << a << "\"><jov:Name>A" << a << "</jov:Name><jov:Length>"
                << elements * 10 << "</jov:Length><jov:StaStart>0</jov:StaStart><jov:Layer idRef=\"LAY1\"/>"
                << "<jov:HorizontalAlignment idRef=\"ALH" << a << "\"/></jov:Alignment>\n";
        }
        out << "</jov:Alignments></jov:Roads></jov:OLXML>";
    }
    std::filesystem::rename(partial, path);
    return path;
}

void BM_OstrelImportDrawingAndRoads(benchmark::State& state)
{
    const auto path = OstrelDrawingRoadsDocument(state.range(0), state.range(1), state.range(2));
    const jov_text::CJovStringW wide(path.string().c_str(), jov::text_traits::cpUtf8);
    for (auto _ : state) {
        jov::ie::DexData data;
        jov::ie::OstrelXmlImporter importer(&data, wide, nullptr);
        if (importer.Import() != 42) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_OstrelImportDrawingAndRoads)
    ->Args({1000, 100, 100})
    ->Args({10000, 1000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
