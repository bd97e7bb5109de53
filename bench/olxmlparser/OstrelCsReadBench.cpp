// Reading coordinate-system parts back. BM_OstrelReadTableData reads the
// node values of one geographic correction table of n values (dimension 3,
// heights in feet) from the text of its element: twice the values should
// take about twice the time. BM_OstrelImportFamilies imports a document of
// every family read by the coordinate-system, scanning and BIM readers
// (coordinate systems with transformations, tables, grids, geoids and
// localizations, scanning sessions, orientation jobs, a BIM project),
// repeated up to m megabytes; the throughput is the file's bytes.

#include "OstrelImportLoop.h"

#include "reader/OstrelXmlElemReader.h"

#include "ieObjects/IECorrectionTable.h"
#include "ieUtils/IECsUnits.h"
#include "jovxml/XmlElement.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using jov_text::CJovStringW;
namespace cs_utils = jov::ie::cs_utils;

// Times two reads of coordinate-system data from generated text. The table benchmark builds one
// element tree in memory and has a reader parse it into a new table on each pass, so the count
// from CsBenchValueCount has to reach the text, the passport and the final check alike. The
// document benchmark joins numbered blocks into a file in the temporary folder and hands its path
// to the shared import loop. In both, the input is ready before the timed loop starts.
class CsBenchUnits : public cs_utils::IDexCsUnitsInterface {
public:
    int GetDistanceUnits() const override { return 1; } // US survey feet
    int GetLatLonUnits() const override { return 3; }   // decimal degrees
};

// Values of at least `count` in whole nodes of three.
std::int64_t CsBenchValueCount(std::int64_t count)
{
    // Integer division rounds up to a multiple of three: 1,000,000 becomes 1,000,002 / 3 * 3 =
    // 1,000,002, and 2,000,000 becomes 2,000,001. A count that is already a multiple of three
    // stays as it is.
    return (count + 2) / 3 * 3;
}

// A passport of `count` values of dimension 3: one row of count / 3 nodes.
cs_utils::CorrectionTable CsBenchTable(std::int64_t count)
{
    cs_utils::CorrectionTable table(cs_utils::ckGeographic);
    const double nodes = double(count / 3);
    // Equal minimum and maximum latitudes give the single row. Along the row n nodes span n - 1
    // steps, so 1,000,002 values make 333,334 nodes and the longitudes run from 10 to 10 +
    // 333.333. The factor 0.001 must stay equal to LonEastingStep below, or the area no longer
    // matches the number of nodes.
    table.Passport.Area = {50.0, 10.0, 50.0, 10.0 + (nodes - 1.0) * 0.001, cs_utils::ckGeographic};
    table.Passport.LatNorthingStep = 0.001;
    table.Passport.LonEastingStep = 0.001;
    table.Passport.DataDimension = 3;
    return table;
}

// Builds the element as a tree directly, without a file or an XML parse, so that the benchmark
// measures only the reading of the values.
jov::XmlElement::Ptr CsBenchTableElement(std::int64_t count)
{
    std::string text;
    // Each value takes ten characters and a separator, eleven bytes in all, so twelve per value
    // lets the string grow without reallocating.
    text.reserve(std::size_t(count) * 12);
    for (std::int64_t i = 0; i < count; ++i) {
        text += i % 3 == 2 ? "123.456789" : "0.00012345";
        // A line break follows every thirtieth value, that is every ten nodes, so the reader meets
        // both kinds of white space between numbers.
        text += (i % 30 == 29) ? '\n' : ' ';
    }
    auto element = jov::XmlElement::Create(CJovStringW(u"jov:CorrectionTable"), 0);
    auto data = jov::XmlElement::Create(CJovStringW(u"jov:Data"), 0);
    data->AppendText(CJovStringW(text.c_str()));
    element->AddChild(data);
    return element;
}

// The element, the units and the reader are shared by all iterations, while the table is new each
// time so that no pass starts with values already in it. Making the empty table is part of the
// measured time.
void BM_OstrelReadTableData(benchmark::State& state)
{
    const std::int64_t count = CsBenchValueCount(state.range(0));
    const jov::XmlElement::Ptr element = CsBenchTableElement(count);
    const CsBenchUnits units;
    jov::ie::OstrelXmlElemReader reader(nullptr, true, 0, 3, 0);
    for (auto _ : state) {
        cs_utils::CorrectionTable table = CsBenchTable(count);
        reader.ReadTableData(table, element, units);
        // A short or failed read would look like a fast one, so a differing count ends the run
        // with an error instead of a time.
        if (table.GetValueCount() != count) {
            state.SkipWithError("the table was not read");
            return;
        }
        benchmark::DoNotOptimize(table.GetValues().get());
    }
    // Uses the rounded count, the number of values really read, rather than the argument.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelReadTableData)->Arg(1'000'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// Every value, the last included, is followed by a space. A node takes 9 + 9 + 6 = 24 bytes, so
// 30,000 values make 240,000 bytes.
std::string CsBenchNumbers(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i % 3 == 2) ? "12.25 " : "0.000125 ";
    }
    return text;
}

// One block of every family, with ids numbered by the block.
std::string CsBenchBlock(int block, const std::string& tableData)
{
    // Block 0 yields COS1, GEO1, SCS1 and so on. The number keeps ids distinct across the repeated
    // blocks and lets the references inside a block find their own targets.
    const std::string n = std::to_string(block + 1);
    const std::string station = "<jov:Name>P</jov:Name><jov:Position><jov:NEH><jov:North>1</jov:North><jov:East>2"
                                "</jov:East><jov:Height>3</jov:Height></jov:NEH></jov:Position><jov:PointFlags>manual</jov:PointFlags>";
    // From 50 to 50.099 in steps of 0.001 there are 100 nodes, and as many from 10 to 10.099. With
    // dimension 3 that calls for 100 * 100 * 3 = 30,000 values, so tableData must change together
    // with these limits.
    const std::string passport = "<jov:Passport><jov:MinLatNorthing>50</jov:MinLatNorthing><jov:MinLonEasting>10"
                                 "</jov:MinLonEasting><jov:MaxLatNorthing>50.099</jov:MaxLatNorthing>"
                                 "<jov:MaxLonEasting>10.099</jov:MaxLonEasting><jov:LatNorthingStep>0.001"
                                 "</jov:LatNorthingStep><jov:LonEastingStep>0.001</jov:LonEastingStep>"
                                 "<jov:DataDimension>3</jov:DataDimension></jov:Passport>";
    std::string localization = "<jov:Localization><jov:Name>L</jov:Name><jov:Parameters><jov:PlacementIndex>"
                               "first_point</jov:PlacementIndex><jov:CalculationMode>legacy</jov:CalculationMode>"
                               "<jov:KeepScale1>false</jov:KeepScale1></jov:Parameters>";
    for (int i = 0; i < 20; ++i) {
        localization += "<jov:LocalizationPoint><jov:PositionData><jov:Station>" + station +
                        "</jov:Station><jov:AntennaHeight>1.5</jov:AntennaHeight><jov:Depth>0</jov:Depth>"
                        "</jov:PositionData><jov:Residuals><jov:X>0.01</jov:X><jov:Y>0.02</jov:Y><jov:Z>0.03</jov:Z>"
                        "</jov:Residuals></jov:LocalizationPoint>";
    }
    localization += "</jov:Localization>";
    // The passport and the values go in twice, for the datum's correction table and for the geoid,
    // so they make up most of a block. The session's csIdRef and the layer reference of the BIM
    // element repeat ids declared earlier in the same block.
    return "<jov:CoordSystems><jov:CoordSystemInfo id=\"COS" + n + "\"><jov:TypeCS>grid</jov:TypeCS>" + localization +
           "<jov:Grid><jov:Name>G</jov:Name><jov:Projection><jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits>"
           "<jov:AngleUnits>dec_deg</jov:AngleUnits></jov:Units><jov:ParamsProjection><jov:P0 type=\"angle\">9"
           "</jov:P0><jov:P1 type=\"distance\">500000</jov:P1><jov:P2 type=\"scale\">0.9996</jov:P2>"
           "</jov:ParamsProjection></jov:Projection></jov:Grid><jov:Datum><jov:Name>D</jov:Name>"
           "<jov:EllipsoidDefinition><jov:Name>E</jov:Name><jov:A>6378137</jov:A><jov:InvF>298.257</jov:InvF>"
           "</jov:EllipsoidDefinition><jov:DatumTransformation><jov:HelmertParameters><jov:DX>1</jov:DX><jov:DY>2"
           "</jov:DY><jov:DZ>3</jov:DZ><jov:RX>0.1</jov:RX><jov:RY>0.2</jov:RY><jov:RZ>0.3</jov:RZ><jov:Scale>1.5"
           "</jov:Scale></jov:HelmertParameters><jov:CorrectionTable>" +
           passport + "<jov:Data>" + tableData +
           "</jov:Data></jov:CorrectionTable></jov:DatumTransformation></jov:Datum><jov:Geoid id=\"GEO" + n +
           "\"><jov:Name>Geo</jov:Name><jov:TableGeoid>" + passport + "<jov:Data>" + tableData +
           "</jov:Data></jov:TableGeoid></jov:Geoid></jov:CoordSystemInfo></jov:CoordSystems>"
           "<jov:ScanningSessions><jov:ScanningSession id=\"SCS" +
           n + "\" csIdRef=\"COS" + n + "\"><jov:Name>S</jov:Name><jov:OrientationControlPoint>" + station +
           "</jov:OrientationControlPoint><jov:ScanningPoint><jov:Name>SP</jov:Name><jov:Position><jov:X>1</jov:X>"
           "<jov:Y>2</jov:Y><jov:Z>3</jov:Z></jov:Position><jov:WideImageName>w</jov:WideImageName>"
           "<jov:TeleImageName>t</jov:TeleImageName><jov:LayerName>l</jov:LayerName><jov:CodeName>c</jov:CodeName>"
           "</jov:ScanningPoint></jov:ScanningSession></jov:ScanningSessions>"
           "<jov:OrientationJobs><jov:OrientationJob id=\"ORJ" +
           n + "\"><jov:Name>J</jov:Name><jov:StereoPair><jov:Session1>a</jov:Session1><jov:Point1>b</jov:Point1>"
               "<jov:Session2>c</jov:Session2><jov:Point2>d</jov:Point2></jov:StereoPair></jov:OrientationJob>"
               "</jov:OrientationJobs><jov:BIMProjects><jov:BIMProject id=\"BMP" +
           n + "\"><jov:BIMProjectName>B</jov:BIMProjectName><jov:BIMProjectData><jov:BIMLayers><jov:BIMLayer id=\"BML" +
           n + "\"><jov:BIMLayerName>L</jov:BIMLayerName></jov:BIMLayer></jov:BIMLayers><jov:BIMElements>"
               "<jov:BIMElement id=\"BME" +
           n + "\"><jov:IfcId>i</jov:IfcId><jov:Name>e</jov:Name><jov:BIMLayersRefs><jov:BIMLayerRef idRef=\"BML" + n +
           "\"/></jov:BIMLayersRefs></jov:BIMElement></jov:BIMElements></jov:BIMProjectData></jov:BIMProject>"
           "</jov:BIMProjects>";
}

std::filesystem::path CsBenchDocument(std::int64_t megabytes)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("ostrel-cs-families-" + std::to_string(megabytes) + ".oxl");
    // A shift by 20 multiplies by 1,048,576, so 25 megabytes are 26,214,400 bytes.
    const std::uintmax_t target = std::uintmax_t(megabytes) << 20;
    // A file of sufficient size is reused as it stands, and a shorter one is written again. Since
    // only the size is compared, a change to the block text takes effect once the old file has
    // been deleted.
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= target) {
        return path;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><jov:OLXML xmlns:jov=\"http://www.example.com/olxml\">"
           "<jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits><jov:AngleUnits>dec_deg</jov:AngleUnits>"
           "</jov:Units>";
    // 100 x 100 nodes of three values.
    const std::string tableData = CsBenchNumbers(30'000);
    std::uintmax_t written = 0;
    // Only whole blocks are written, so the document ends up to one block past the target, plus
    // the head and the closing tag that are not counted.
    for (int block = 0; written < target; ++block) {
        const std::string text = CsBenchBlock(block, tableData);
        out << text;
        written += text.size();
    }
    out << "</jov:OLXML>";
    // The stream is closed when it goes out of scope here, which flushes the document before the
    // caller opens it.
    return path;
}

// The document is made while the argument is evaluated, before the import loop begins, so writing
// it is not timed.
void BM_OstrelImportFamilies(benchmark::State& state)
{
    RunOstrelImportLoop(state, CsBenchDocument(state.range(0)));
}
// The iteration count is fixed at two, which keeps the library from repeating these long imports
// until its minimum time is reached.
BENCHMARK(BM_OstrelImportFamilies)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
