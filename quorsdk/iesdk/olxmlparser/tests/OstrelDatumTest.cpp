/*
 * Writes datum transformations, ellipsoids and datums as XML children and compares the text that
 * follows the document's units, together with the warnings logged on the way. Most tests are
 * tables: each case fills a new object, one write turns it into text, and the expected text fixes
 * the order of the elements as well as their values. The cases show which values are converted,
 * which are left out when zero or unset, and where an unknown value leads to a warning. The test
 * of custom transformations also looks at the file copied next to the document.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEDatum.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::Wide;
using test::WriteOstrelTextAfterUnits;

// Writes one transformation in a document of its own, so ids and units start afresh on each call.
// Callers that don't look at the log leave warnings null.
std::string WriteTransformationText(const cs_utils::DexDatumTransformation& transformation,
                                    std::vector<std::string>* warnings = nullptr)
{
    return WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteDatumTransformation(transformation); },
                                     warnings);
}

// What a transformation as created writes for its units. The element stands after the model's
// parameters and before CTCode, so the expected texts below put it between those two.
const char* const kNewTransformationUnits = "<jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits>"
                                            "<jov:AngleUnits>arcsec</jov:AngleUnits>"
                                            "<jov:ScaleUnits>ppm</jov:ScaleUnits></jov:Units>";

// The seven parameters are written even when they are 0, unlike the rates, the qualities and the
// method, which the cases below expect only where they are set.
const char* const kZeroHelmert = "<jov:DX>0.000000</jov:DX><jov:DY>0.000000</jov:DY><jov:DZ>0.000000</jov:DZ>"
                                 "<jov:RX>0.000000</jov:RX><jov:RY>0.000000</jov:RY><jov:RZ>0.000000</jov:RZ>"
                                 "<jov:Scale>0.000000</jov:Scale>";

// Scale is set to 0 by hand; the other fields stay as the constructor leaves them and are expected
// as zeros. A case starts from here and changes just the fields it is about.
cs_utils::HelmertParameters ZeroHelmert()
{
    cs_utils::HelmertParameters helmert;
    helmert.Scale = 0.0;
    return helmert;
}

TEST(OstrelDatumTest, TransformationModels)
{
    const struct {
        const char* what;
        std::function<void(cs_utils::DexDatumTransformation&)> fill;
        std::string expected;
        // Null where the case expects no warning.
        const char* warning;
    } cases[] = {
        {"new transformation", [](cs_utils::DexDatumTransformation&) {}, kNewTransformationUnits, nullptr},
        {"texts, flag and other datum",
         [](cs_utils::DexDatumTransformation& t) {
             t.SetName(Wide("T1"));
             t.SetEpsgCode(Wide("1234"));
             t.SetSource(cs_utils::scPredefined);
             t.SetToLocal(true);
             t.SetDatumToFrom(Wide("ETRS89"));
             // CTCode is set with the other texts but comes out last, after Units, which is why
             // the expected text is joined from two pieces around the units.
             t.SetCTCode(Wide("CT"));
         },
         std::string("<jov:Name>T1</jov:Name><jov:EpsgCode>1234</jov:EpsgCode><jov:Source>predefined</jov:Source>"
                     "<jov:ToLocal>true</jov:ToLocal><jov:DatumToFrom>ETRS89</jov:DatumToFrom>") +
             kNewTransformationUnits + "<jov:CTCode>CT</jov:CTCode>",
         nullptr},
        {"Helmert in seconds and ppm",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::HelmertParameters h = ZeroHelmert();
             h.DX = 1.5;
             // Rotations are held in degrees and written in arc seconds: 1 / 3600 of a degree
             // becomes 1.000000.
             h.RX = 1.0 / 3600.0;
             // The scale is held as a plain ratio and written in parts per million: 0.0000025 *
             // 1000000 = 2.5.
             h.Scale = 0.0000025;
             h.Method = 1;
             // Only the quality that is set gets an element; the vertical one stays unset here and
             // is absent from the text.
             h.HorizontalQuality = 0.5f;
             t.SetHelmert(h);
         },
         std::string("<jov:HelmertParameters><jov:Method>linearized</jov:Method><jov:DX>1.500000</jov:DX>"
                     "<jov:DY>0.000000</jov:DY><jov:DZ>0.000000</jov:DZ><jov:RX>1.000000</jov:RX>"
                     "<jov:RY>0.000000</jov:RY><jov:RZ>0.000000</jov:RZ><jov:Scale>2.500000</jov:Scale>"
                     "<jov:HorizontalQuality>0.500000</jov:HorizontalQuality></jov:HelmertParameters>") +
             kNewTransformationUnits,
         nullptr},
        {"Helmert with zero parameters and an unknown method",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::HelmertParameters h = ZeroHelmert();
             // An unknown method loses its element and is reported by number, but the parameters
             // are still written, so the transformation itself is not dropped.
             h.Method = 7;
             t.SetHelmert(h);
         },
         std::string("<jov:HelmertParameters>") + kZeroHelmert + "</jov:HelmertParameters>" +
             kNewTransformationUnits,
         "Unknown params datum method (7)"},
        {"Molodensky in geographic coordinates skips zero rotations and scale",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::MolodenskyBLHParameters m;
             // Here a scale of 0 is left out along with the zero rotations, whereas DY and DZ are
             // written as 0.000000. The plain Helmert model writes its zeros throughout.
             m.Scale = 0.0;
             m.DX = 2.0;
             m.DA = -251.0;
             // The text has six decimals, so this small value is cut to -0.000014; a reader gets
             // back just those two digits.
             m.DF = -0.000014192702;
             m.IsAbridged = true;
             t.SetMolodenskyBLH(m);
         },
         std::string("<jov:MolodenskyBLH><jov:IsAbridged>true</jov:IsAbridged><jov:DX>2.000000</jov:DX>"
                     "<jov:DY>0.000000</jov:DY><jov:DZ>0.000000</jov:DZ><jov:DA>-251.000000</jov:DA>"
                     "<jov:DF>-0.000014</jov:DF></jov:MolodenskyBLH>") +
             kNewTransformationUnits,
         nullptr},
        {"time-dependent Helmert without epoch",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::HelmertTimeDependentParameters h;
             h.Scale = 0.0;
             // Rates are written only where they are not 0: of the seven, VDX, VRZ and VScale
             // appear. They are converted like the parameters they belong to, 2 / 3600 to 2 arc
             // seconds and 0.000001 to 1 ppm.
             h.VDX = 0.001;
             h.VRZ = 2.0 / 3600.0;
             h.VScale = 0.000001;
             t.SetHelmertTimeDependent(h);
         },
         std::string("<jov:HelmertTimeDependentParameters>") + kZeroHelmert +
             "<jov:VDX>0.001000</jov:VDX><jov:VRZ>2.000000</jov:VRZ><jov:VScale>1.000000</jov:VScale>"
             "</jov:HelmertTimeDependentParameters>" +
             kNewTransformationUnits,
         nullptr},
        {"time-dependent Helmert with epoch",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::HelmertTimeDependentParameters h;
             h.Scale = 0.0;
             // 946684800 seconds are 10957 days after the start of 1970, which is midnight UTC on
             // 1 January 2000. The epoch is written although no rate is set.
             h.T0 = CTime(946684800);
             t.SetHelmertTimeDependent(h);
         },
         std::string("<jov:HelmertTimeDependentParameters>") + kZeroHelmert +
             "<jov:T0>2000-01-01T00:00:00Z</jov:T0></jov:HelmertTimeDependentParameters>" + kNewTransformationUnits,
         nullptr},
        {"Molodensky-Badekas rotation point",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::MolodenskyBadekasParameters m;
             m.Scale = 0.0;
             // Setting one coordinate is enough here; the text holds the whole rotation point,
             // with P0Y and P0Z as zeros.
             m.P0X = 3500000.0;
             m.VerticalQuality = 0.25f;
             t.SetMolodenskyBadekas(m);
         },
         std::string("<jov:MolodenskyBdksParameters>") + kZeroHelmert +
             "<jov:P0X>3500000.000000</jov:P0X><jov:P0Y>0.000000</jov:P0Y><jov:P0Z>0.000000</jov:P0Z>"
             "<jov:VerticalQuality>0.250000</jov:VerticalQuality></jov:MolodenskyBdksParameters>" +
             kNewTransformationUnits,
         nullptr},
        {"denominator scale: the reciprocal, and 0 as the unset value",
         [](cs_utils::DexDatumTransformation& t) {
             cs_utils::HelmertParameters h = ZeroHelmert();
             t.SetHelmert(h);
             // With the denominator unit the scale is written as its reciprocal. 0 has none, so
             // the Scale element comes out empty while the other zeros are written as numbers.
             t.SetScaleUnits(3);
             // This distance unit and the angle unit below have no word in the text, so Units
             // holds the scale unit alone.
             t.SetDistanceUnits(27);
             t.SetAngleUnits(6);
         },
         "<jov:HelmertParameters><jov:DX>0.000000</jov:DX><jov:DY>0.000000</jov:DY><jov:DZ>0.000000</jov:DZ>"
         "<jov:RX>0.000000</jov:RX><jov:RY>0.000000</jov:RY><jov:RZ>0.000000</jov:RZ><jov:Scale></jov:Scale>"
         "</jov:HelmertParameters><jov:Units><jov:ScaleUnits>denominator</jov:ScaleUnits></jov:Units>",
         nullptr},
        {"all units unset",
         [](cs_utils::DexDatumTransformation& t) {
             // None of the four units has a word to write, and then the Units element itself is
             // left out, not written empty.
             t.SetDistanceUnits(27);
             t.SetAngleUnits(6);
             t.SetScaleUnits(4);
             t.SetLatLonUnits(6);
         },
         "", nullptr},
        {"lat/lon unit without a table",
         [](cs_utils::DexDatumTransformation& t) {
             // The lat/lon unit stays as created. No correction table is added, so it calls for no
             // Units element either.
             t.SetDistanceUnits(27);
             t.SetAngleUnits(6);
             t.SetScaleUnits(4);
         },
         "", nullptr},
        {"unknown type",
         [](cs_utils::DexDatumTransformation& t) {
             t.SetDistanceUnits(27);
             t.SetAngleUnits(6);
             t.SetScaleUnits(4);
             // No model has been set. The writer passes over it without a warning and still writes
             // the code.
             t.SetCTCode(Wide("X"));
         },
         "<jov:CTCode>X</jov:CTCode>", nullptr},
    };
    for (const auto& c : cases) {
        // A new transformation for each case, since the models and units set by one case would
        // otherwise carry over to the next.
        cs_utils::DexDatumTransformation transformation;
        c.fill(transformation);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteTransformationText(transformation, &warnings), c.expected) << c.what;
        EXPECT_EQ(warnings, test::ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelDatumTest, TransformationTablesAndBoundaries)
{
    cs_utils::DexDatumTransformation transformation;
    transformation.SetDistanceUnits(27);
    transformation.SetAngleUnits(6);
    transformation.SetScaleUnits(4);
    // The lat/lon unit applies to the boundaries and the table, which are held in degrees. In arc
    // seconds 54 becomes 194400, 8 becomes 28800, 58 becomes 208800 and 16 becomes 57600.
    transformation.SetLatLonUnits(5);
    transformation.SetBoundaries({54.0, 8.0, 58.0, 16.0, cs_utils::ckGeographic});
    cs_utils::CorrectionTable table(cs_utils::ckGeographic);
    table.Passport.Area = {54.0, 8.0, 58.0, 16.0, cs_utils::ckGeographic};
    table.Passport.DataDimension = 2;
    // A shared_array frees its memory with delete[], which matches new double[2]. It doesn't know
    // its length, so SetValues is told the count, here two values for a data dimension of 2.
    boost::shared_array<double> values(new double[2]{1.0 / 3600.0, 0.5 / 3600.0});
    table.SetValues(values, 2);
    transformation.AddCorrectionTable(table);
    const std::string text = WriteTransformationText(transformation);
    // Compares exactly up to the table. The passport in between is not compared; the check below
    // picks up again at its end tag and covers the values, 1 / 3600 and 0.5 / 3600 of a degree as
    // 1 and 0.5.
    EXPECT_EQ(text.substr(0, text.find("<jov:CorrectionTable>")),
              "<jov:Units><jov:LatLonUnits>arcsec</jov:LatLonUnits></jov:Units>"
              "<jov:DatumTransformationBoundaries><jov:MinLatNorthing>194400.000000000000</jov:MinLatNorthing>"
              "<jov:MinLonEasting>28800.000000000000</jov:MinLonEasting>"
              "<jov:MaxLatNorthing>208800.000000000000</jov:MaxLatNorthing>"
              "<jov:MaxLonEasting>57600.000000000000</jov:MaxLonEasting></jov:DatumTransformationBoundaries>");
    EXPECT_NE(text.find("</jov:Passport><jov:Data>1 0.5</jov:Data></jov:CorrectionTable>"), std::string::npos) << text;
}

TEST(OstrelDatumTest, CustomTransformationFiles)
{
    jov::test::TempFolder sources;
    const auto grid = sources.Path() / "grid.gsb";
    // The stream is a temporary and closes at the end of the statement, so the content is on disk
    // before the writer copies the file.
    std::ofstream(grid) << "shifts";
    cs_utils::CustomTransformation custom;
    custom.DllName = Wide("shifts.so");
    custom.DataFile.SetFileName(sources.Wide("grid.gsb"));
    // No such file is made in the folder, which is what sets off the warning checked below.
    custom.ParameterDataFile.SetFileName(sources.Wide("missing.par"));
    custom.ReferenceDatum = Wide("ETRS89");
    cs_utils::DexDatumTransformation transformation;
    transformation.SetCustom(custom);

    // Uses the document directly instead of WriteTransformationText, because its path is needed at
    // the end to find the data folder.
    test::OstrelTestDocument document;
    document.OpenWithUnits();
    // Made after the document is opened, so it sees what the write of the transformation logs.
    test::OstrelTestLogger logger;
    document.Writer().WriteDatumTransformation(transformation);
    const std::string text = document.CompactAfterUnits();
    // The placed file goes into the data folder; the missing one is left
    // out with a warning naming it, and the rest is written.
    EXPECT_EQ(text, std::string("<jov:CustomTransformation><jov:DllName>shifts.so</jov:DllName>"
                                "<jov:DataFile>document.oxl.extdata\\CSRefID\\DatumTransformation\\grid.gsb"
                                "</jov:DataFile><jov:ReferenceDatum>ETRS89</jov:ReferenceDatum>"
                                "</jov:CustomTransformation>") +
                        kNewTransformationUnits);
    // An ASSERT, as the next line reads the first text without a further check.
    ASSERT_EQ(logger.Texts().size(), 1u);
    EXPECT_NE(logger.Texts()[0].find("missing.par"), std::string::npos) << logger.Texts()[0];
    // The folder is named after the document with ".extdata" added. The text in the document
    // separates folders with backslashes, while the path on disk is given with forward slashes.
    EXPECT_TRUE(std::filesystem::exists(document.Path().string() + ".extdata/CSRefID/DatumTransformation/grid.gsb"));
}

TEST(OstrelDatumTest, Ellipsoids)
{
    const struct {
        const char* what;
        std::function<void(cs_utils::DexEllipsoidDefinition&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"no defining parameter", [](cs_utils::DexEllipsoidDefinition&) {}, "<jov:Name>E</jov:Name>",
         "Ellipsoid unknown param type (3)"},
        {"inverse flattening",
         [](cs_utils::DexEllipsoidDefinition& e) {
             e.A = 6378137.0;
             // ParamType decides which second parameter goes with A; it has to be set along with
             // the value. Six decimals turn 298.257223563 into 298.257224.
             e.InvF = 298.257223563;
             e.ParamType = cs_utils::DexEllipsoidDefinition::ptInvF;
         },
         "<jov:Name>E</jov:Name><jov:A>6378137.000000</jov:A><jov:InvF>298.257224</jov:InvF>", nullptr},
        {"inverse flattening 0",
         [](cs_utils::DexEllipsoidDefinition& e) {
             e.A = 6378137.0;
             // InvF keeps the value it was created with, which the case takes as 0. The element is
             // left out without a warning and A is still written.
             e.ParamType = cs_utils::DexEllipsoidDefinition::ptInvF;
         },
         "<jov:Name>E</jov:Name><jov:A>6378137.000000</jov:A>", nullptr},
        {"eccentricity, texts, feet and source",
         [](cs_utils::DexEllipsoidDefinition& e) {
             e.A = 6378137.0;
             e.E = 0.0818191908426;
             e.ParamType = cs_utils::DexEllipsoidDefinition::ptE;
             e.Comment = Wide("c");
             e.EpsgCode = Wide("7030");
             // Changes the Units word to us_feet and nothing else: A is written as 6378137.000000,
             // without a conversion.
             e.Units = 1;
             e.Source = cs_utils::scExternal;
             e.CTCode = Wide("ct");
         },
         "<jov:Name>E</jov:Name><jov:Comment>c</jov:Comment><jov:EpsgCode>7030</jov:EpsgCode>"
         "<jov:Units>us_feet</jov:Units><jov:Source>external</jov:Source><jov:A>6378137.000000</jov:A>"
         "<jov:E>0.081819</jov:E><jov:CTCode>ct</jov:CTCode>",
         nullptr},
        {"semi-minor axis",
         [](cs_utils::DexEllipsoidDefinition& e) {
             e.A = 6378137.0;
             e.B = 6356752.314245;
             e.ParamType = cs_utils::DexEllipsoidDefinition::ptB;
         },
         "<jov:Name>E</jov:Name><jov:A>6378137.000000</jov:A><jov:B>6356752.314245</jov:B>", nullptr},
    };
    for (const auto& c : cases) {
        cs_utils::DexEllipsoidDefinition ellipsoid;
        ellipsoid.Name = Wide("E");
        c.fill(ellipsoid);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteEllipsoidDefinition(ellipsoid); },
                                            &warnings),
                  c.expected)
            << c.what;
        EXPECT_EQ(warnings, test::ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelDatumTest, DatumWithoutNamedEllipsoid)
{
    cs_utils::DexDatum datum;
    datum.SetName(Wide("D"));
    std::vector<std::string> warnings;
    // With no ellipsoid name set, the datum writes no EllipsoidDefinition, and this is not worth a
    // warning.
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteDatum(datum); }, &warnings),
              "<jov:Name>D</jov:Name>");
    EXPECT_TRUE(warnings.empty());

    // Just the name is given, with no axes or parameter type, and the nested definition then holds
    // the name alone, without the unknown-type warning's case coming into play.
    datum.SetEllipsoidName(Wide("GRS80"));
    datum.SetComment(Wide("c"));
    datum.SetDisplayName(Wide("Disp"));
    datum.SetEpsgCode(Wide("6258"));
    datum.SetSource(cs_utils::scPredefined);
    datum.SetAliasDatum(Wide("A"));
    datum.SetCTCode(Wide("ct"));
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteDatum(datum); }),
              "<jov:Name>D</jov:Name><jov:Comment>c</jov:Comment>"
              "<jov:EllipsoidDefinition><jov:Name>GRS80</jov:Name></jov:EllipsoidDefinition>"
              "<jov:DisplayName>Disp</jov:DisplayName><jov:EpsgCode>6258</jov:EpsgCode>"
              "<jov:Source>predefined</jov:Source><jov:AliasDatum>A</jov:AliasDatum><jov:CTCode>ct</jov:CTCode>");
}

TEST(OstrelDatumTest, TransformationIdsAndActiveReference)
{
    // Ids are given in the order of the list, starting at DTT1, while the names count from 0: the
    // transformation named 1 has the id DTT2.
    const char* const threeTransformations =
        "<jov:DatumTransformation id=\"DTT1\"><jov:Name>0</jov:Name></jov:DatumTransformation>"
        "<jov:DatumTransformation id=\"DTT2\"><jov:Name>1</jov:Name></jov:DatumTransformation>"
        "<jov:DatumTransformation id=\"DTT3\"><jov:Name>2</jov:Name></jov:DatumTransformation>";
    const struct {
        const char* what;
        int count;
        int active; // -1 leaves the stored index as a new datum has it
        std::string expected;
    } cases[] = {
        {"second active", 3, 1, std::string(threeTransformations) + "<jov:ActiveTransformation idRef=\"DTT2\"/>"},
        {"first active", 3, 0, std::string(threeTransformations) + "<jov:ActiveTransformation idRef=\"DTT1\"/>"},
        // The stored index 0 is not below a count of 0.
        {"index past the list", 0, -1, ""},
    };
    for (const auto& c : cases) {
        cs_utils::DexDatum datum;
        datum.SetName(Wide("D"));
        std::vector<boost::shared_ptr<cs_utils::DexDatumTransformation>> list;
        for (int i = 0; i < c.count; ++i) {
            // The list keeps the shared pointers, because the active transformation has to be set
            // as one of the objects already added to the datum.
            list.push_back(boost::make_shared<cs_utils::DexDatumTransformation>());
            list.back()->SetName(Wide(std::to_string(i).c_str()));
            // These three unit values have no word in the text, so each transformation comes down
            // to its name and the expected text stays short.
            list.back()->SetDistanceUnits(27);
            list.back()->SetAngleUnits(6);
            list.back()->SetScaleUnits(4);
            datum.AddTransformation(list.back());
        }
        // For -1 the list is empty and there is nothing to pick, so the datum keeps the index it
        // was created with.
        if (c.active >= 0)
            datum.SetActiveTransformation(list[std::size_t(c.active)]);
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteDatum(datum); }),
                  "<jov:Name>D</jov:Name>" + c.expected)
            << c.what;
    }
}

} // namespace
} // namespace jov::ie
