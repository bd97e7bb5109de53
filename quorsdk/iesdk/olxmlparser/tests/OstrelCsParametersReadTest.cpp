// Datum transformations and projections read from crafted coordinate
// systems.

#include "OstrelCsReading.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelCsReader;
using test::OstrelCsXml;
using test::OstrelProjectionXml;
using test::OstrelTransformationXml;

// Holds the children without a parent so that a case can wrap them in either Helmert element. The
// scale has to stay last: the denominator case cuts the text at "<jov:Scale>" and appends its own
// scale, so a child placed after it would be lost there.
const std::string kOstrelHelmertCore = "<jov:DX>1</jov:DX><jov:DY>2</jov:DY><jov:DZ>3</jov:DZ><jov:RX>1.5</jov:RX>"
                                       "<jov:RY>0</jov:RY><jov:RZ>0</jov:RZ><jov:Scale>2.5</jov:Scale>";

// Wraps the children in a datum and a coordinate system, reads them and hands back the first
// transformation. The caller passes the reader in, because the messages are looked up in it
// afterwards.
boost::shared_ptr<cs_utils::DexDatumTransformation> OstrelReadTransformation(OstrelCsReader& read,
                                                                             const std::string& children)
{
    read.Read(OstrelCsXml(OstrelTransformationXml(children)));
    const auto* system = read.System();
    // A system that was not delivered and a datum without transformations both give an empty
    // pointer, so a case sees one kind of failure and has to test the pointer before using it.
    if (system == nullptr || system->GetDatum()->GetTransformationCount() == 0) {
        return {};
    }
    return system->GetDatum()->GetTransformation(0);
}

// Checks which family of parameters wins and how its units are applied. The kind is 1 for Helmert,
// 5 for MolodenskyBLH and 0 when neither is given; with both present, Helmert is taken.
TEST(OstrelCsParametersReadTest, TransformationFamiliesAndUnits)
{
    // Has no scale of its own, yet the case that uses it alone expects 1e-6. The shifts of 9
    // differ from the Helmert shifts 1, 2 and 3, so values taken from the wrong family would show
    // in DZ.
    const std::string blh = "<jov:MolodenskyBLH><jov:DX>9</jov:DX><jov:DY>9</jov:DY><jov:DZ>9</jov:DZ>"
                            "<jov:DA>1</jov:DA><jov:DF>0</jov:DF></jov:MolodenskyBLH>";
    const struct {
        const char* what;
        std::string children;
        int kind;
        // Expected in degrees. Without units 1.5 is read as arc seconds, giving 1.5 / 3600; with
        // dec_deg it stays 1.5. The value is compared for kind 1 alone.
        double rx;
        // Expected as a plain factor. Without units 2.5 counts as parts per million and becomes
        // 2.5e-6; as a denominator 50000 becomes 1 / 50000 = 0.00002.
        double scale;
    } cases[] = {
        {"Helmert beside Molodensky", "<jov:HelmertParameters>" + kOstrelHelmertCore + "</jov:HelmertParameters>" + blh,
         1, 1.5 / 3600.0, 2.5e-6},
        {"decimal degrees and a denominator",
         "<jov:Units><jov:AngleUnits>dec_deg</jov:AngleUnits><jov:ScaleUnits>denominator</jov:ScaleUnits></jov:Units>"
         "<jov:HelmertParameters>" +
             kOstrelHelmertCore.substr(0, kOstrelHelmertCore.find("<jov:Scale>")) +
             "<jov:Scale>50000</jov:Scale></jov:HelmertParameters>",
         1, 1.5, 0.00002},
        {"Molodensky alone", blh, 5, 0.0, 1e-6},
        {"no family", "", 0, 0.0, 0.0},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        const auto transformation = OstrelReadTransformation(read, entry.children);
        ASSERT_TRUE(transformation) << entry.what;
        EXPECT_EQ(transformation->GetParameterKind(), entry.kind) << entry.what;
        if (entry.kind == 1) {
            EXPECT_NEAR(transformation->GetHelmert().RX, entry.rx, 1e-15) << entry.what;
            EXPECT_NEAR(transformation->GetHelmert().Scale, entry.scale, 1e-15) << entry.what;
            // The shift has neither an angle unit nor a scale unit, so it must come through as 3
            // in both Helmert cases, whatever units the case sets.
            EXPECT_DOUBLE_EQ(transformation->GetHelmert().DZ, 3.0) << entry.what;
        } else if (entry.kind == 5) {
            EXPECT_NEAR(transformation->GetMolodenskyBLH().Scale, entry.scale, 1e-15) << entry.what;
        }
        // No case names a datum here, so WGS84 is the default, and it is expected even when the
        // transformation has no parameters at all.
        EXPECT_EQ(test::Utf8(transformation->GetDatumToFrom()), "WGS84") << entry.what;
    }
}

// Separates what costs the transformation from what costs a message. A missing required child,
// here the epoch T0, drops the transformation, while an unknown method word is reported and the
// transformation stays. An empty datum name counts as absent and gives WGS84.
TEST(OstrelCsParametersReadTest, TransformationTextsAndFailures)
{
    const struct {
        const char* what;
        std::string children;
        bool read;
        std::string datumToFrom;
        // The whole list is compared, so an empty one demands that the case logs nothing.
        std::vector<std::string> messages;
    } cases[] = {
        {"an empty datum to and from", "<jov:DatumToFrom></jov:DatumToFrom>", true, "WGS84", {}},
        {"a datum to and from", "<jov:DatumToFrom>ETRS89</jov:DatumToFrom>", true, "ETRS89", {}},
        {"time-dependent Helmert without an epoch",
         "<jov:HelmertTimeDependentParameters>" + kOstrelHelmertCore + "</jov:HelmertTimeDependentParameters>", false,
         "", {"Required child jov:T0 not found for element jov:HelmertTimeDependentParameters"}},
        {"an unknown method", "<jov:HelmertParameters><jov:Method>exact</jov:Method>" + kOstrelHelmertCore +
                                  "</jov:HelmertParameters>",
         true, "WGS84", {"Unknown params datum method (exact)"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        const auto transformation = OstrelReadTransformation(read, entry.children);
        // Compared before the assertion on the pointer, so that a case which fails to read still
        // shows what was logged.
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        ASSERT_EQ(static_cast<bool>(transformation), entry.read) << entry.what;
        if (transformation) {
            EXPECT_EQ(test::Utf8(transformation->GetDatumToFrom()), entry.datumToFrom) << entry.what;
        }
    }
}

// Module names are kept as text; their files stay inside the document's
// folder.
TEST(OstrelCsParametersReadTest, CustomTransformationFiles)
{
    OstrelCsReader read;
    // The two paths differ on purpose: "grids\a.gsb" is relative and stays below the folder, while
    // the one with a drive letter is absolute and leads out of it.
    const auto transformation = OstrelReadTransformation(
        read, "<jov:CustomTransformation><jov:DllName>calc.dll</jov:DllName><jov:DataFile>grids\\a.gsb"
              "</jov:DataFile><jov:ParameterDataFile>C:\\secret.txt</jov:ParameterDataFile>"
              "</jov:CustomTransformation>");
    ASSERT_TRUE(transformation);
    EXPECT_EQ(transformation->GetParameterKind(), 4);
    EXPECT_EQ(test::Utf8(transformation->GetCustom().DllName), "calc.dll");
    EXPECT_EQ(test::Utf8(transformation->GetCustom().DataFile.GetFileName()), "grids\\a.gsb");
    // A refused path leaves its file name empty, but the transformation, its kind and the other
    // two names survive. The message below quotes the path as it was written.
    EXPECT_EQ(test::Utf8(transformation->GetCustom().ParameterDataFile.GetFileName()), "");
    EXPECT_EQ(read.Messages(),
              std::vector<std::string>{"File C:\\secret.txt is outside the document's folder and is not used"});
}

// Writes one numbered parameter element. The attributes follow the tag name directly, so a text
// that is not empty must begin with a blank: index 1, " type="angle"" and "1.5e-3" give <jov:P1
// type="angle">1.5e-3</jov:P1>. The caller picks the index and can therefore leave gaps.
std::string OstrelParameterXml(int index, const std::string& attributes, const std::string& value)
{
    const std::string tag = "jov:P" + std::to_string(index);
    return "<" + tag + attributes + ">" + value + "</" + tag + ">";
}

// Parameters are taken from P0 upwards until a number is missing. With P0, P1, P2 and P4 the first
// three are kept and P4 is ignored; with P0, P1 and P3 only two count, which is too few and costs
// the whole coordinate system.
TEST(OstrelCsParametersReadTest, ProjectionParameters)
{
    const std::string p0 = OstrelParameterXml(0, " name=\"k\" type=\"scale\"", "12.500");
    const std::string p1 = OstrelParameterXml(1, " type=\"angle\"", "1.5e-3");
    const std::string p2 = OstrelParameterXml(2, " type=\"distance\"", "100");
    const struct {
        const char* what;
        std::string units;
        std::string parameters;
        // Expected after conversion by the type of each parameter: 12.5 ppm becomes 12.5e-6 and
        // 100 US survey feet become 100 * 1200 / 3937, about 30.48. An empty list means that no
        // system may be delivered.
        std::vector<double> values;
        // Follows the written text and not the converted value: "12.500" has 3 decimals even when
        // ppm makes it 12.5e-6, and "1.5e-3" has 4, one after the point and three from the
        // exponent.
        std::vector<int> decimals;
        std::vector<std::string> messages;
    } cases[] = {
        {"a gap after three", "", p0 + p1 + p2 + OstrelParameterXml(4, "", "4"), {12.5, 1.5e-3, 100}, {3, 4, 0}, {}},
        {"fewer than three", "", p0 + p1 + OstrelParameterXml(3, "", "3"), {}, {},
         {"CS params projection has less than 3 parameters"}},
        {"converted by the projection's units",
         "<jov:Units><jov:DistanceUnits>us_feet</jov:DistanceUnits><jov:AngleUnits>dec_deg</jov:AngleUnits>"
         "<jov:ScaleUnits>ppm</jov:ScaleUnits></jov:Units>",
         p0 + p1 + p2, {12.5e-6, 1.5e-3, 100 * 1200.0 / 3937.0}, {3, 4, 0}, {}},
        {"an unknown value unit", "", p0 + p1 + OstrelParameterXml(2, " type=\"length\"", "7"), {12.5, 1.5e-3, 7},
         {3, 4, 0}, {"Unknown value units string (length)"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelCsXml(OstrelProjectionXml(entry.units + "<jov:ParamsProjection>" + entry.parameters +
                                                  "</jov:ParamsProjection>")));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.values.empty()) {
            EXPECT_TRUE(read.listener.systems.empty()) << entry.what;
            continue;
        }
        ASSERT_NE(read.System(), nullptr) << entry.what;
        const cs_utils::DexProjection& projection = read.System()->GetGrid()->GetProjection();
        EXPECT_EQ(projection.GetDefinition(), 2) << entry.what;
        // Has to stop the test on a mismatch, since the loop below indexes the parameters by the
        // expected count.
        ASSERT_EQ(projection.GetParameters().size(), entry.values.size()) << entry.what;
        for (std::size_t i = 0; i < entry.values.size(); ++i) {
            EXPECT_NEAR(projection.GetParameters()[i].Value, entry.values[i], 1e-12) << entry.what << i;
            EXPECT_EQ(projection.GetParameters()[i].Precision, entry.decimals[i]) << entry.what << i;
        }
    }
}

// With both descriptions present the table decides and the parameters are not kept. The single
// parameter would be too few by itself, yet the system is still delivered, so it must not be
// judged by that rule here.
TEST(OstrelCsParametersReadTest, ProjectionKindsAndDatums)
{
    OstrelCsReader read;
    read.Read(OstrelCsXml(OstrelProjectionXml(
        "<jov:TableProjection><jov:DllName>proj.dll</jov:DllName><jov:DataFile>t.bin</jov:DataFile>"
        "</jov:TableProjection><jov:ParamsProjection>" +
        OstrelParameterXml(0, "", "1") + "</jov:ParamsProjection><jov:Datum>Local</jov:Datum>")));
    ASSERT_NE(read.System(), nullptr);
    const cs_utils::DexProjection& projection = read.System()->GetGrid()->GetProjection();
    EXPECT_EQ(projection.GetDefinition(), 1);
    EXPECT_TRUE(projection.GetParameters().empty());
    EXPECT_EQ(test::Utf8(projection.GetTable().DllName), "proj.dll");
    EXPECT_EQ(test::Utf8(projection.GetTable().DataFile.GetFileName()), "t.bin");
    ASSERT_EQ(projection.GetDatumCount(), 1);
    EXPECT_EQ(test::Utf8(projection.GetDatum(0)->GetName()), "Local");
    // The text gives no axes, so 18 is the value a projection has without them.
    EXPECT_EQ(projection.GetAxes(), 18);
}

// A datum named by a projection before the datum is read reaches the
// projection the grid keeps, not the temporary it was read into.
TEST(OstrelCsParametersReadTest, ProjectionDatumLinkedLaterReachesTheGrid)
{
    OstrelCsReader read;
    // The order of the pieces matters: the projection refers to DTM7 before the datum with that id
    // appears, so the reference cannot be resolved at the moment it is read.
    EXPECT_EQ(read.Read(OstrelCsXml(OstrelProjectionXml("<jov:Datum idRef=\"DTM7\"/>") +
                                    "<jov:Datum id=\"DTM7\"><jov:Name>Later</jov:Name></jov:Datum>")),
              result_code::Success);
    ASSERT_NE(read.System(), nullptr);
    const cs_utils::DexProjection& projection = read.System()->GetGrid()->GetProjection();
    ASSERT_EQ(projection.GetDatumCount(), 1);
    EXPECT_EQ(test::Utf8(projection.GetDatum(0)->GetName()), "Later");
    // A request left over would mean that the reference is still waiting for its datum, even if
    // the read itself reported success.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

// Boundaries use the LatLonUnits set inside the transformation. In arc seconds 3600 becomes 1
// degree and 14400 becomes 4; the four inputs differ, so a mixed-up corner would give another
// number.
TEST(OstrelCsParametersReadTest, BoundariesFollowTheTransformationUnits)
{
    OstrelCsReader read;
    const auto transformation = OstrelReadTransformation(
        read, "<jov:Units><jov:LatLonUnits>arcsec</jov:LatLonUnits></jov:Units><jov:DatumTransformationBoundaries>"
              "<jov:MinLatNorthing>3600</jov:MinLatNorthing><jov:MinLonEasting>7200</jov:MinLonEasting>"
              "<jov:MaxLatNorthing>10800</jov:MaxLatNorthing><jov:MaxLonEasting>14400</jov:MaxLonEasting>"
              "</jov:DatumTransformationBoundaries>");
    ASSERT_TRUE(transformation);
    ASSERT_TRUE(transformation->HasBoundaries());
    EXPECT_DOUBLE_EQ(transformation->GetBoundaries().MinLatNorthing, 1.0);
    EXPECT_DOUBLE_EQ(transformation->GetBoundaries().MaxLonEasting, 4.0);
}

} // namespace
} // namespace jov::ie
