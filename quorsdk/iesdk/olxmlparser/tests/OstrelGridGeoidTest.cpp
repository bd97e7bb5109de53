/*
 * Checks the XML written for grids, projections, geoids and grid to ground corrections. A test
 * fills a model object, runs one writer method inside a test document and compares the text that
 * follows the document's units, along with any warnings. The cases show which values are written
 * even when empty, which are left out until set, and how lengths are converted and rounded. Tests
 * with datum references write the datum's own element first in the same document, so that its id
 * exists when the projection or geoid refers to it. Tests with data files create them in a
 * temporary folder.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEGeoid.h"
#include "ieObjects/IEGrid.h"
#include "ieObjects/IEPoints.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::Wide;
using test::WriteOstrelTextAfterUnits;

std::string WriteGridText(const cs_utils::DexGrid& grid, std::vector<std::string>* warnings = nullptr)
{
    return WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteGrid(grid); }, warnings);
}

cs_utils::ProjectionParameter GridTestParameter(const char* name, double value, int unitKind, int precision)
{
    // UnitKind decides the type attribute of the written parameter: 1 gives distance, 2 gives
    // angle, 6 gives scale, and 0 gives no attribute. Precision is the number of decimals, so
    // 0.0001 with a precision of 2 is written as 0.00.
    cs_utils::ProjectionParameter parameter;
    parameter.Name = Wide(name);
    parameter.Value = value;
    parameter.UnitKind = unitKind;
    parameter.Precision = precision;
    return parameter;
}

TEST(OstrelGridGeoidTest, Grids)
{
    const struct {
        const char* what;
        std::function<void(cs_utils::DexGrid&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"new grid", [](cs_utils::DexGrid&) {}, "<jov:Name>G</jov:Name>", nullptr},
        {"projection with a display name and a comment only",
         [](cs_utils::DexGrid& g) {
             // A display name and a comment are not enough to make the projection appear. In the
             // next case a type is set as well, and then the Projection element is written with
             // the display name in it.
             g.GetProjection().SetDisplayName(Wide("UTM"));
             g.GetProjection().SetComment(Wide("c"));
         },
         "<jov:Name>G</jov:Name>", nullptr},
        {"projection with a type",
         [](cs_utils::DexGrid& g) {
             g.GetProjection().SetType(Wide("TM"));
             // The order of the elements belongs to the writer and not to the order of the
             // setters: DisplayName comes before Type although it is set last.
             g.GetProjection().SetDisplayName(Wide("UTM"));
         },
         "<jov:Name>G</jov:Name><jov:Projection><jov:DisplayName>UTM</jov:DisplayName><jov:Type>TM</jov:Type>"
         "</jov:Projection>",
         nullptr},
        {"texts, axes and source",
         [](cs_utils::DexGrid& g) {
             g.SetDisplayName(Wide("D"));
             g.SetComment(Wide("C"));
             g.SetEpsgCode(Wide("25832"));
             g.SetRegion(Wide("R"));
             // Axes and source are written as words, EN and predefined, and a new grid has neither
             // element.
             g.SetAxes(cs_utils::axEN);
             g.SetSource(cs_utils::scPredefined);
             g.SetCTCode(Wide("ct"));
         },
         "<jov:Name>G</jov:Name><jov:DisplayName>D</jov:DisplayName><jov:Comment>C</jov:Comment>"
         "<jov:EpsgCode>25832</jov:EpsgCode><jov:Region>R</jov:Region><jov:Axes>EN</jov:Axes>"
         "<jov:Source>predefined</jov:Source><jov:CTCode>ct</jov:CTCode>",
         nullptr},
    };
    for (const auto& c : cases) {
        // The name G is given in the constructor, which is why each expected text begins with it.
        cs_utils::DexGrid grid(Wide("G"));
        c.fill(grid);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteGridText(grid, &warnings), c.expected) << c.what;
        EXPECT_EQ(warnings, test::ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelGridGeoidTest, ParameterProjectionInFeet)
{
    cs_utils::DexProjection projection;
    projection.SetName(Wide("UTM32"));
    projection.SetType(Wide("TM"));
    // Distance unit 2 is written as int_feet, and it also converts the parameters of kind
    // distance: 500000 / 0.3048 = 1640419.9475, which is 1640419.948 with three decimals. The
    // angle of 9 and the scale factors are not touched.
    projection.SetDistanceUnits(2);
    projection.SetDefinition(cs_utils::DexProjection::pdByParameters);
    // The position in this list gives the element name, P0 to P4, so changing the order changes
    // the output.
    projection.SetParameters({GridTestParameter("False Easting", 500000.0, 1, 3),
                              GridTestParameter("Central Meridian", 9.0, 2, 6),
                              GridTestParameter("Scale", 0.9996, 0, 4), GridTestParameter("Lat0", 0.0, 2, 6),
                              GridTestParameter("Scale ppm", 0.0001, 6, 2)});
    auto datum = boost::make_shared<cs_utils::DexDatum>();
    datum->SetName(Wide("ETRS89"));
    projection.AddDatum(datum);
    std::vector<std::string> warnings;
    const std::string text = WriteOstrelTextAfterUnits(
        [&](OstrelXmlElemWriter& w) {
            // The id is looked up by the address of the datum. The projection holds the same
            // shared object, so its Datum element can refer to DTM1. The element is left empty
            // because just its id matters here.
            w.WriteStartTag(Wide("jov:Datum"), Wide("id"), w.GetIdGenerator().GetId(57, datum.get(), false), false,
                            false);
            w.WriteEndTag(Wide("jov:Datum"));
            w.WriteProjection(projection);
        },
        &warnings);
    EXPECT_EQ(text, "<jov:Datum id=\"DTM1\"></jov:Datum>"
                    "<jov:Name>UTM32</jov:Name><jov:Units><jov:DistanceUnits>int_feet</jov:DistanceUnits></jov:Units>"
                    "<jov:Type>TM</jov:Type><jov:ParamsProjection>"
                    "<jov:P0 name=\"False Easting\" type=\"distance\">1640419.948</jov:P0>"
                    "<jov:P1 name=\"Central Meridian\" type=\"angle\">9.000000</jov:P1>"
                    "<jov:P2 name=\"Scale\">0.9996</jov:P2>"
                    "<jov:P3 name=\"Lat0\" type=\"angle\">0.000000</jov:P3>"
                    "<jov:P4 name=\"Scale ppm\" type=\"scale\">0.00</jov:P4>"
                    "</jov:ParamsProjection><jov:Datum idRef=\"DTM1\">ETRS89</jov:Datum>");
    EXPECT_TRUE(warnings.empty());
}

TEST(OstrelGridGeoidTest, ParameterCounts)
{
    // Having too few parameters leads to a warning, but those present are still written. The
    // element names run from P0 to P15, so of 20 parameters the first 16 are written.
    const struct {
        int count;
        int written;
        const char* warning;
    } cases[] = {
        {2, 2, "Projection has 2 params, but minimum is 3"},
        {3, 3, nullptr},
        {16, 16, nullptr},
        // Parameters past the last element name are reported, not dropped
        // in silence.
        {20, 16, "Projection has 20 params, but maximum is 16"},
    };
    for (const auto& c : cases) {
        std::vector<cs_utils::ProjectionParameter> parameters;
        std::string expected;
        for (int i = 0; i < c.count; ++i) {
            const std::string index = std::to_string(i);
            // With unit kind 0 and no decimals each element stays plain. For i = 3 the expected
            // text is a P3 element with the name p3 and the value 3.
            parameters.push_back(GridTestParameter(("p" + index).c_str(), i, 0, 0));
            // Parameters from c.written on get no expected text, which is how the case of 20 stops
            // after P15.
            if (i < c.written)
                expected += "<jov:P" + index + " name=\"p" + index + "\">" + index + "</jov:P" + index + ">";
        }
        // The projection keeps its defaults, so the values are expected without any unit
        // conversion.
        const cs_utils::DexProjection projection;
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteOstrelTextAfterUnits(
                      [&](OstrelXmlElemWriter& w) { w.WriteProjectionParams(parameters, projection); }, &warnings),
                  expected)
            << c.count;
        EXPECT_EQ(warnings, test::ExpectedOstrelWarnings(c.warning)) << c.count;
    }
}

TEST(OstrelGridGeoidTest, ProjectionUnitsAndTables)
{
    // Setting just the scale unit is enough for a Units element, and DistanceUnits is left out of
    // it. The name and type are unset and leave no elements here.
    cs_utils::DexProjection scaleOnly;
    scaleOnly.SetScaleUnits(1);
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteProjection(scaleOnly); }),
              "<jov:Units><jov:ScaleUnits>ppm</jov:ScaleUnits></jov:Units>");

    // A projection defined by a table writes its DllName even when empty, but no data file
    // elements while no files are named.
    cs_utils::DexProjection table;
    table.SetDefinition(cs_utils::DexProjection::pdByTable);
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteProjection(table); }),
              "<jov:TableProjection><jov:DllName></jov:DllName></jov:TableProjection>");
}

TEST(OstrelGridGeoidTest, TableProjectionFiles)
{
    jov::test::TempFolder sources;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the writer looks for it.
    std::ofstream(sources.Path() / "proj.dat") << "table";
    cs_utils::ProjectionTable data;
    data.DllName = Wide("proj.so");
    data.DataFile.SetFileName(sources.Wide("proj.dat"));
    // This file is never created. It stands for the missing file that has to be reported.
    data.ParameterDataFile.SetFileName(sources.Wide("gone.par"));
    std::vector<std::string> warnings;
    const std::string text =
        WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteTableProjection(data); }, &warnings);
    // Nothing but the DllName may come before the data file. If there were no DataFile element,
    // the whole text would be compared here, so it is the next check that proves the element
    // exists.
    EXPECT_EQ(text.substr(0, text.find("<jov:DataFile>")), "<jov:DllName>proj.so</jov:DllName>");
    // Only the end of the path is checked, because the folder in front of the file name is not
    // what this test is about.
    EXPECT_NE(text.find("\\proj.dat</jov:DataFile>"), std::string::npos) << text;
    // The missing file loses its element but does not stop the table from being written. The
    // single warning names the file.
    EXPECT_EQ(text.find("ParameterDataFile"), std::string::npos) << text;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gone.par"), std::string::npos);
}

TEST(OstrelGridGeoidTest, Geoids)
{
    // Builds a table holding one undulation. The passport keeps its zero limits and steps, and
    // DataDimension is set to 1 to match the single value per node.
    const auto tableOfUndulations = [](double undulation) {
        cs_utils::CorrectionTable table(cs_utils::ckGeographic);
        table.Passport.DataDimension = 1;
        // The shared array takes over the allocation and frees it with delete[], so there is
        // nothing to release by hand when the table is copied or dropped.
        boost::shared_array<double> values(new double[1]{undulation});
        table.SetValues(values, 1);
        return table;
    };
    const char* const passport =
        "<jov:Passport><jov:MinLatNorthing>0.000000000000</jov:MinLatNorthing>"
        "<jov:MinLonEasting>0.000000000000</jov:MinLonEasting>"
        "<jov:MaxLatNorthing>0.000000000000</jov:MaxLatNorthing>"
        "<jov:MaxLonEasting>0.000000000000</jov:MaxLonEasting>"
        "<jov:LatNorthingStep>0.000000000000</jov:LatNorthingStep>"
        "<jov:LonEastingStep>0.000000000000</jov:LonEastingStep><jov:DataDimension>1</jov:DataDimension>"
        "</jov:Passport>";
    // A geoid with nothing but a name is already written as userdefined. It also has WGS84 as its
    // datum name, which the cases add themselves because one of them clears it.
    const std::string head = "<jov:Name>Geo</jov:Name><jov:Source>userdefined</jov:Source>";
    // The kind of a regional file has three outcomes: RegionDenmark becomes the word denmark, the
    // default GeoidGFF leaves out the Type element, and an unrecognised name such as gff is
    // written as unknown with a warning. DataFile is written even when no file is set.
    const struct {
        const char* what;
        std::function<void(cs_utils::DexGeoid&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"new geoid", [](cs_utils::DexGeoid&) {}, head + "<jov:Datum>WGS84</jov:Datum>", nullptr},
        {"no datum", [](cs_utils::DexGeoid& g) { g.SetDatumName(Wide("")); }, head, nullptr},
        {"regional file of a known kind",
         [](cs_utils::DexGeoid& g) { g.SetRegionalGeoid(DexExternalDataFile(), Wide("RegionDenmark")); },
         head + "<jov:Datum>WGS84</jov:Datum><jov:RegionalGeoid><jov:DataFile></jov:DataFile>"
                "<jov:Type>denmark</jov:Type></jov:RegionalGeoid>",
         nullptr},
        {"regional file of the default kind",
         [](cs_utils::DexGeoid& g) { g.SetRegionalGeoid(DexExternalDataFile(), Wide("GeoidGFF")); },
         head + "<jov:Datum>WGS84</jov:Datum><jov:RegionalGeoid><jov:DataFile></jov:DataFile></jov:RegionalGeoid>",
         nullptr},
        {"regional file of an unknown kind",
         [](cs_utils::DexGeoid& g) { g.SetRegionalGeoid(DexExternalDataFile(), Wide("gff")); },
         head + "<jov:Datum>WGS84</jov:Datum><jov:RegionalGeoid><jov:DataFile></jov:DataFile>"
                "<jov:Type>unknown</jov:Type></jov:RegionalGeoid>",
         "Unknown geoid type (gff)"},
        {"two tables of undulations",
         [&](cs_utils::DexGeoid& g) {
             // Each table becomes a TableGeoid element of its own with its own passport, in the
             // order added. The values use the short number form, 40.5 and -0.25.
             g.AddCorrectionTable(tableOfUndulations(40.5));
             g.AddCorrectionTable(tableOfUndulations(-0.25));
         },
         head + "<jov:Datum>WGS84</jov:Datum><jov:TableGeoid>" + passport + "<jov:Data>40.5</jov:Data></jov:TableGeoid>" +
             "<jov:TableGeoid>" + passport + "<jov:Data>-0.25</jov:Data></jov:TableGeoid>",
         nullptr},
    };
    for (const auto& c : cases) {
        cs_utils::DexGeoid geoid;
        geoid.SetName(Wide("Geo"));
        c.fill(geoid);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteGeoid(geoid); }, &warnings),
                  c.expected)
            << c.what;
        EXPECT_EQ(warnings, test::ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelGridGeoidTest, GeoidDatumReferences)
{
    // The datum object has no name of its own; the text ETRS89 comes from the name set on the
    // geoid. The same object serves both cases, and each starts with DTM1 because each writes a
    // new document.
    auto datum = boost::make_shared<cs_utils::DexDatum>();
    const struct {
        const char* datumName;
        const char* expected;
    } cases[] = {
        {"ETRS89", "<jov:Datum idRef=\"DTM1\">ETRS89</jov:Datum>"},
        {"", "<jov:Datum idRef=\"DTM1\"/>"},
    };
    for (const auto& c : cases) {
        cs_utils::DexGeoid geoid;
        // An undefined source leaves out the Source element. The name is unset too, yet its
        // element is expected, empty.
        geoid.SetSource(cs_utils::scUndefined);
        geoid.SetDatumName(Wide(c.datumName));
        // With a datum object the reference is written even if the datum name is empty, as an
        // element with just an idRef. Without an object, an empty name leaves out the whole
        // element, as the no datum case above shows.
        geoid.SetDatum(datum);
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) {
                      // The datum element is written first so that DTM1 is already taken by this
                      // object when the geoid refers to it.
                      w.WriteStartTag(Wide("jov:Datum"), Wide("id"), w.GetIdGenerator().GetId(57, datum.get(), false),
                                      false, false);
                      w.WriteEndTag(Wide("jov:Datum"));
                      w.WriteGeoid(geoid);
                  }),
                  std::string("<jov:Datum id=\"DTM1\"></jov:Datum><jov:Name></jov:Name>") + c.expected)
            << c.datumName;
    }
}

TEST(OstrelGridGeoidTest, RegionalGeoidFileIsPlaced)
{
    jov::test::TempFolder sources;
    std::ofstream(sources.Path() / "dk.bin") << "model";
    // The folder given here becomes the middle of the written path, between the document's extdata
    // folder and the file name. The temporary source folder does not appear in the output.
    DexExternalDataFile file(Wide("CSRefID\\RegionalGeoid"));
    file.SetFileName(sources.Wide("dk.bin"));
    cs_utils::DexGeoid geoid;
    geoid.SetRegionalGeoid(file, Wide("RegionDenmark"));
    // WriteRegionalGeoid writes the contents alone; the RegionalGeoid tag around them is not part
    // of this text.
    const std::string text =
        WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteRegionalGeoid(geoid.GetRegionalGeoid()); });
    EXPECT_EQ(text, "<jov:DataFile>document.oxl.extdata\\CSRefID\\RegionalGeoid\\dk.bin</jov:DataFile>"
                    "<jov:Type>denmark</jov:Type>");
}

std::string Grid2GroundText(const cs_utils::DexGrid2Ground& correction, int jobDistanceUnits)
{
    // The document is opened with units chosen by the caller, because the lengths of a correction
    // are written in the job's distance unit. It must be opened before its writer is used.
    test::OstrelTestDocument document;
    document.OpenWithUnits(jobDistanceUnits);
    document.Writer().WriteGrid2Ground(correction);
    return document.CompactAfterUnits();
}

TEST(OstrelGridGeoidTest, Grid2Ground)
{
    // Declared outside the table because an origin keeps a plain pointer to it, which is followed
    // later, when the case is written.
    DexDesignPoint point;
    // Of the values in a correction just the scale factor is written for a new record. A rotation
    // or easting set to 0 is written, so unset and zero differ. Factors and rotation have twelve
    // decimals, lengths have nine.
    const struct {
        const char* what;
        int jobUnits;
        std::function<void(cs_utils::DexGrid2Ground&)> fill;
        std::string expected;
    } cases[] = {
        {"new record", 27, [](cs_utils::DexGrid2Ground&) {}, "<jov:ScaleFactor>1.000000000000</jov:ScaleFactor>"},
        {"rotation of 0", 27, [](cs_utils::DexGrid2Ground& g) { g.SetRotation(0.0); },
         "<jov:ScaleFactor>1.000000000000</jov:ScaleFactor><jov:Rotation>0.000000000000</jov:Rotation>"},
        {"origin without east", 27,
         [](cs_utils::DexGrid2Ground& g) {
             cs_utils::Grid2GroundOrigin origin;
             // An origin needs both north and east. With east missing the whole OriginPoint is
             // dropped, including the name that was set.
             origin.North = 100.0;
             origin.Name = Wide("O");
             g.SetOriginPoint(origin);
         },
         "<jov:ScaleFactor>1.000000000000</jov:ScaleFactor>"},
        {"every value in US survey feet", 1,
         [&](cs_utils::DexGrid2Ground& g) {
             // Lengths are converted and factors are not. A US survey foot is 1200/3937 m, so 1000
             // becomes 3280.833333333 and the elevation of 120 becomes 393.7, while 0.9999 and
             // 1.0001 stay as they are.
             g.SetScaleFactor(0.9999);
             g.SetNorthing(1000.0);
             g.SetEasting(0.0);
             g.SetMapScaleFactor(1.0001);
             g.SetElevation(120.0);
             cs_utils::Grid2GroundOrigin origin;
             origin.North = 1000.0;
             origin.East = 2000.0;
             origin.Name = Wide("O");
             // The reference point is written as a reference by id, DPT1, and not with its data.
             origin.RefPoint = &point;
             g.SetOriginPoint(origin);
         },
         "<jov:ScaleFactor>0.999900000000</jov:ScaleFactor><jov:Northing>3280.833333333</jov:Northing>"
         "<jov:Easting>0.000000000</jov:Easting><jov:MapScaleFactor>1.000100000000</jov:MapScaleFactor>"
         "<jov:Elevation>393.700000000</jov:Elevation><jov:OriginPoint><jov:Coords>"
         "<jov:North>3280.833333333</jov:North><jov:East>6561.666666667</jov:East></jov:Coords>"
         "<jov:Name>O</jov:Name><jov:RefPoint idRef=\"DPT1\"/></jov:OriginPoint>"},
        {"origin with a height", 27,
         [](cs_utils::DexGrid2Ground& g) {
             cs_utils::Grid2GroundOrigin origin;
             origin.North = 1.0;
             origin.East = 2.0;
             // Height is optional: it adds a third element to Coords here, and the case before has
             // none. Job unit 27 leaves the lengths unchanged.
             origin.Height = 3.0;
             g.SetOriginPoint(origin);
         },
         "<jov:ScaleFactor>1.000000000000</jov:ScaleFactor><jov:OriginPoint><jov:Coords>"
         "<jov:North>1.000000000</jov:North><jov:East>2.000000000</jov:East><jov:Height>3.000000000</jov:Height>"
         "</jov:Coords></jov:OriginPoint>"},
    };
    for (const auto& c : cases) {
        cs_utils::DexGrid2Ground correction;
        c.fill(correction);
        EXPECT_EQ(Grid2GroundText(correction, c.jobUnits), c.expected) << c.what;
    }
}

} // namespace
} // namespace jov::ie
