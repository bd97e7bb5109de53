/*
 * Fills total-station measurements by hand, writes them with WriteTsData() and compares the XML
 * text and the warnings with what is expected. TsValuesMeasurement() builds the record from a kind
 * and its values, and WriteOstrelRaw() runs a lambda on an element writer and hands back the text
 * and the warnings. The first two tests go through tables, one for the value element of each kind
 * and one for the optional details behind it. The others fix the order of all the parts, the
 * sharing of prism ids and the conversion into document units.
 */
#include "OstrelRawDataTestSupport.h"

#include "ieObjects/IETSRawData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::Wide;
using test::WriteOstrelRaw;

// The values go in by index from 0, and their meaning depends on the kind: for kind 0 the second
// one is a vertical angle, for kind 1 a horizontal distance. Slots past the end of the list keep
// what the constructor gave them.
DexTSRawData TsValuesMeasurement(int kind, std::vector<double> values)
{
    DexTSRawData data(kind);
    for (int i = 0; i < int(values.size()); ++i)
        data.SetValue(i, values[std::size_t(i)]);
    return data;
}

// Shared by several cases: kind 13 and the kinds outside the table write just this block, and kind
// 10 writes it ahead of its ContentType.
const char* const kUndefinedOneToFour = "<jov:Undefined><jov:Value1st>1.000000</jov:Value1st>"
                                        "<jov:Value2nd>2.000000</jov:Value2nd><jov:Value3rd>3.000000</jov:Value3rd>"
                                        "<jov:Value4th>4.000000</jov:Value4th></jov:Undefined>";

TEST(OstrelTsValuesTest, ValueElementByObservationKind)
{
    const struct {
        const char* what;
        // Selects the element that is written. Kinds 14 and -1 lie outside the known range and
        // must come out like kind 13, with all four values kept.
        int kind;
        // Only kind 4 is written with nine decimals, the others with six. Its height is left out
        // when it is DBL_MAX, DBL_MIN or not a number, but a height of 0 is a real value and is
        // written.
        std::vector<double> values;
        // Decides how a vertical angle is written. When false it is 90 minus the value, brought
        // into the full circle: 85 gives 5, and 95 gives -5, written as 355. When true the value
        // is only negated: 85 gives -85 and 1.5 gives -1.5. Horizontal angles stay as they are
        // either way.
        bool residuals;
        std::string expected;
    } cases[] = {
        {"slope distance", 0, {10, 85, 100.5}, false,
         "<jov:SD><jov:HorizAngle>10.000000</jov:HorizAngle><jov:VertAngle>5.000000</jov:VertAngle>"
         "<jov:SlopeDistance>100.500000</jov:SlopeDistance></jov:SD>"},
        {"horizontal distance", 1, {10, 20, -1.5}, false,
         "<jov:HD><jov:HorizAngle>10.000000</jov:HorizAngle><jov:HorizDistance>20.000000</jov:HorizDistance>"
         "<jov:VertDistance>-1.500000</jov:VertDistance></jov:HD>"},
        {"angles", 2, {10, 85}, false,
         "<jov:HV><jov:HorizAngle>10.000000</jov:HorizAngle><jov:VertAngle>5.000000</jov:VertAngle></jov:HV>"},
        {"angles, second face", 2, {10, 95}, false,
         "<jov:HV><jov:HorizAngle>10.000000</jov:HorizAngle><jov:VertAngle>355.000000</jov:VertAngle></jov:HV>"},
        {"angles as residuals", 2, {10, 85}, true,
         "<jov:HV><jov:HorizAngle>10.000000</jov:HorizAngle><jov:VertAngle>-85.000000</jov:VertAngle></jov:HV>"},
        {"offsets", 3, {1, 2, 3}, false,
         "<jov:Offset><jov:VertOffset>1.000000</jov:VertOffset><jov:AlongLineOffset>2.000000</jov:AlongLineOffset>"
         "<jov:PerpLineOffset>3.000000</jov:PerpLineOffset></jov:Offset>"},
        {"north east height", 4, {100.1234567891, 200, 0}, false,
         "<jov:NEH><jov:North>100.123456789</jov:North><jov:East>200.000000000</jov:East>"
         "<jov:Height>0.000000000</jov:Height></jov:NEH>"},
        {"north east, height unset", 4, {100, 200, DBL_MAX}, false,
         "<jov:NEH><jov:North>100.000000000</jov:North><jov:East>200.000000000</jov:East></jov:NEH>"},
        {"north east, height undefined", 4, {100, 200, std::nan("")}, false,
         "<jov:NEH><jov:North>100.000000000</jov:North><jov:East>200.000000000</jov:East></jov:NEH>"},
        {"north east, height at the unset mark", 4, {100, 200, DBL_MIN}, false,
         "<jov:NEH><jov:North>100.000000000</jov:North><jov:East>200.000000000</jov:East></jov:NEH>"},
        {"bearing", 5, {45, 30}, false,
         "<jov:BB><jov:Bearing>45.000000</jov:Bearing><jov:Angle>30.000000</jov:Angle></jov:BB>"},
        {"horizontal angle only", 6, {12.5}, false, "<jov:HAOnly>12.500000</jov:HAOnly>"},
        {"vertical angle only", 7, {90}, false, "<jov:VAOnly>0.000000</jov:VAOnly>"},
        {"vertical angle only, residual", 7, {1.5}, true, "<jov:VAOnly>-1.500000</jov:VAOnly>"},
        {"deltas", 8, {1, 2, 3}, false,
         "<jov:HVS><jov:DeltaHorizDistance>1.000000</jov:DeltaHorizDistance>"
         "<jov:DeltaVertDistance>2.000000</jov:DeltaVertDistance>"
         "<jov:DeltaSlopeDistance>3.000000</jov:DeltaSlopeDistance></jov:HVS>"},
        {"slope distance only", 9, {7}, false, "<jov:SDOnly>7.000000</jov:SDOnly>"},
        {"horizontal and vertical distance", 10, {1, 2, 3, 4}, false,
         std::string(kUndefinedOneToFour) +
             "<jov:ContentType><jov:HDVD><jov:HorizDistance>1.000000</jov:HorizDistance>"
             "<jov:VertDistance>2.000000</jov:VertDistance></jov:HDVD></jov:ContentType>"},
        {"horizontal distance only", 11, {7}, false, "<jov:HDOnly>7.000000</jov:HDOnly>"},
        {"vertical distance only", 12, {-7}, false, "<jov:VDOnly>-7.000000</jov:VDOnly>"},
        {"undefined", 13, {1, 2, 3, 4}, false, kUndefinedOneToFour},
        {"kind past the table", 14, {1, 2, 3, 4}, false, kUndefinedOneToFour},
        {"negative kind", -1, {1, 2, 3, 4}, false, kUndefinedOneToFour},
    };
    for (const auto& c : cases) {
        const DexTSRawData data = TsValuesMeasurement(c.kind, c.values);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsData(data, c.residuals); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        // This holds for the kinds outside the table as well: they fall back to Undefined without
        // a warning.
        EXPECT_TRUE(written.warnings.empty()) << c.what;
    }
}

TEST(OstrelTsValuesTest, HowTheMeasurementWasTaken)
{
    // The output of the plain measurement, kind 6 with the value 1. Each expected text starts with
    // it, since an unknown detail must not cost the measurement itself.
    const std::string value = "<jov:HAOnly>1.000000</jov:HAOnly>";
    const struct {
        const char* what;
        // Changes a freshly built record, so the settings of one case cannot reach the next. The
        // first case changes nothing and shows that the defaults write no elements.
        std::function<void(DexTSRawData&)> fill;
        // A code without a word leaves its element out instead of writing a substitute. The offset
        // modes are tried at both ends, -8 and 7, just past the upper one at 8, and at -4, which
        // has no word although -8 and -2 do.
        std::string expected;
        // Null when the case must give no warning. Otherwise this is the only one expected, and it
        // quotes the code in brackets.
        const char* warning;
    } cases[] = {
        {"defaults but the target", [](DexTSRawData&) {}, value, nullptr},
        {"two faces", [](DexTSRawData& d) { d.SetMethod(1); }, value + "<jov:Method>two_face</jov:Method>", nullptr},
        {"repeat", [](DexTSRawData& d) { d.SetMethod(3); }, value + "<jov:Method>repeat</jov:Method>", nullptr},
        {"unknown method", [](DexTSRawData& d) { d.SetMethod(7); }, value, "Unknown method type (7)"},
        {"first offset mode", [](DexTSRawData& d) { d.SetOffsetMode(-8); },
         value + "<jov:OffsetMode>corner_meas</jov:OffsetMode>", nullptr},
        {"offset mode -2", [](DexTSRawData& d) { d.SetOffsetMode(-2); },
         value + "<jov:OffsetMode>linear_meas</jov:OffsetMode>", nullptr},
        {"last offset mode", [](DexTSRawData& d) { d.SetOffsetMode(7); },
         value + "<jov:OffsetMode>plane_meas</jov:OffsetMode>", nullptr},
        {"offset mode in the gap", [](DexTSRawData& d) { d.SetOffsetMode(-4); }, value, "Unknown offset type (-4)"},
        {"offset mode past the table", [](DexTSRawData& d) { d.SetOffsetMode(8); }, value,
         "Unknown offset type (8)"},
        {"set and remeasured",
         [](DexTSRawData& d) {
             // Both are set in one case, which also fixes their order: SetNum comes before
             // Remeasured.
             d.SetSetNum(2);
             d.SetRemeasured(true);
         },
         value + "<jov:SetNum>2</jov:SetNum><jov:Remeasured>true</jov:Remeasured>", nullptr},
        {"prism target", [](DexTSRawData& d) { d.SetTargetType(0); }, value + "<jov:TargetType>prism</jov:TargetType>",
         nullptr},
        {"sheeting target", [](DexTSRawData& d) { d.SetTargetType(2); },
         value + "<jov:TargetType>sheeting</jov:TargetType>", nullptr},
        {"unknown target type", [](DexTSRawData& d) { d.SetTargetType(4); }, value, "Unknown target type (4)"},
    };
    for (const auto& c : cases) {
        // Kind 6 has a single value, which keeps the part of the text that is not under test
        // short.
        DexTSRawData data = TsValuesMeasurement(6, {1});
        c.fill(data);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsData(data, false); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        // The warnings are compared as a whole list, so an extra one fails the case just as a
        // missing one does.
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelTsValuesTest, EverythingInOrderBeforeTheContentType)
{
    // Declared outside the lambda because the record is given its address, which has to stay valid
    // until the record has been written.
    DexPrismInfo prism;
    // Kind 10 is used because it has something to write at both ends: the Undefined block first
    // and the ContentType last, with all the details in between.
    DexTSRawData data = TsValuesMeasurement(10, {1, 2, 3, 4});
    data.SetMethod(2);
    data.SetOffsetMode(1);
    data.SetSetNum(3);
    data.SetRemeasured(true);
    data.SetPrism(&prism);
    // Differs from the prism target that a prism alone leads to. The type given here is the one
    // written, and the prism reference is written all the same.
    data.SetTargetType(1);
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsData(data, false); }).text,
              std::string(kUndefinedOneToFour) +
                  "<jov:Method>radial</jov:Method><jov:OffsetMode>linear</jov:OffsetMode><jov:SetNum>3</jov:SetNum>"
                  "<jov:Remeasured>true</jov:Remeasured><jov:TargetType>reflectorless</jov:TargetType>"
                  "<jov:PrismRef idRef=\"PRI1\"/><jov:ContentType><jov:HDVD>"
                  "<jov:HorizDistance>1.000000</jov:HorizDistance><jov:VertDistance>2.000000</jov:VertDistance>"
                  "</jov:HDVD></jov:ContentType>");
}

TEST(OstrelTsValuesTest, ShotsWithOnePrismShareItsId)
{
    // The two prisms are equal in content, so different ids can only come from their being
    // different objects.
    DexPrismInfo first;
    DexPrismInfo second;
    DexTSRawData a = TsValuesMeasurement(6, {1});
    DexTSRawData b = TsValuesMeasurement(6, {2});
    DexTSRawData c = TsValuesMeasurement(6, {3});
    // The first and the last measurement share a prism, with another one between them. The id must
    // therefore be found again and not merely repeated from the previous shot.
    a.SetPrism(&first);
    b.SetPrism(&second);
    c.SetPrism(&first);
    const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) {
        // Asks for the id of the first prism before any shot is written, which makes it PRI1. The
        // references written by WriteTsData() must arrive at the same id for the same address, or
        // they would not match this element.
        w.WriteStartTag(Wide("jov:PrismInfo"), Wide("id"), w.GetIdGenerator().GetId(69, &first, false), false, false);
        w.WriteEndTag(Wide("jov:PrismInfo"));
        w.WriteTsData(a, false);
        // The second prism is met here for the first time, through a reference only, and gets the
        // next id, PRI2.
        w.WriteTsData(b, false);
        w.WriteTsData(c, false);
    });
    // The prism in a target makes it a prism target.
    EXPECT_EQ(written.text, "<jov:PrismInfo id=\"PRI1\"></jov:PrismInfo>"
                            "<jov:HAOnly>1.000000</jov:HAOnly><jov:TargetType>prism</jov:TargetType>"
                            "<jov:PrismRef idRef=\"PRI1\"/>"
                            "<jov:HAOnly>2.000000</jov:HAOnly><jov:TargetType>prism</jov:TargetType>"
                            "<jov:PrismRef idRef=\"PRI2\"/>"
                            "<jov:HAOnly>3.000000</jov:HAOnly><jov:TargetType>prism</jov:TargetType>"
                            "<jov:PrismRef idRef=\"PRI1\"/>");
}

TEST(OstrelTsValuesTest, AnglesAndLengthsInTheDocumentUnits)
{
    // Gons and US survey feet.
    const DexTSRawData data = TsValuesMeasurement(0, {90, 85, 1200});
    // 90 degrees are 100 gons, and the vertical angle is 90 - 85 = 5 degrees, or 5 * 10 / 9 =
    // 5.555556 gons. A US survey foot is 1200/3937 m, so 1200 m give exactly 3937; international
    // feet would give 3937.007874 and fail the comparison.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsData(data, false); }, nullptr, 1, 1).text,
              "<jov:SD><jov:HorizAngle>100.000000</jov:HorizAngle><jov:VertAngle>5.555556</jov:VertAngle>"
              "<jov:SlopeDistance>3937.000000</jov:SlopeDistance></jov:SD>");
}

} // namespace
} // namespace jov::ie
