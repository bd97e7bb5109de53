#include "OstrelRawDataTestSupport.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IERawNote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::Wide;
using test::WriteOstrelRaw;

const char* const kLevelSightValues = "<jov:VertOffset>0.000000</jov:VertOffset><jov:Distance>0.000000</jov:Distance>"
                                      "<jov:HI>0.000000</jov:HI><jov:Elevation>0.000000</jov:Elevation>";

TEST(OstrelLevelTest, ShotTypes)
{
    const struct {
        int shotType;
        const char* word;
        const char* warning;
    } cases[] = {
        {-1, "void", nullptr},
        {0, "bs", nullptr},
        {1, "fs", nullptr},
        {2, "ss", nullptr},
        {5, "void", "Unknown shot type (5)"},
        {-2, "void", "Unknown shot type (-2)"},
    };
    for (const auto& c : cases) {
        DexDLRawDataSight sight(c.shotType);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDlRawData(sight); });
        EXPECT_EQ(written.text, std::string("<jov:Name></jov:Name><jov:BPName></jov:BPName><jov:TypeShot>") + c.word +
                                    "</jov:TypeShot>" + kLevelSightValues)
            << c.shotType;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.shotType;
    }
}

TEST(OstrelLevelTest, SightWithReadingAndTarget)
{
    DexDesignPoint target;
    DexDLRawDataSight sight(DexDLRawDataSight::ShotForeSight);
    sight.SetName(Wide("S1"));
    sight.SetBPName(Wide("BM1"));
    sight.SetTime(CTime(1709278200));
    sight.SetVertOffset(0.5);
    sight.SetDistance(25);
    sight.SetHI(1.5);
    sight.SetElevation(101.25);
    DexDLRawData reading(DexDLRawData::KindOneWire);
    reading.SetValue(1, 1.234);
    sight.SetMeasureData(reading);
    sight.SetTargetPoint(&target);
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDlRawData(sight); }).text,
              "<jov:Name>S1</jov:Name><jov:BPName>BM1</jov:BPName><jov:Time>2024-03-01T07:30:00Z</jov:Time>"
              "<jov:TypeShot>fs</jov:TypeShot><jov:VertOffset>0.500000</jov:VertOffset>"
              "<jov:Distance>25.000000</jov:Distance><jov:HI>1.500000</jov:HI><jov:Elevation>101.250000</jov:Elevation>"
              "<jov:MeasureData><jov:OneWire>1.234000</jov:OneWire></jov:MeasureData>"
              "<jov:TargetPoint idRef=\"DPT1\"/>");
}

TEST(OstrelLevelTest, Readings)
{
    const struct {
        const char* what;
        int kind;
        std::vector<double> values;
        const char* expected;
    } cases[] = {
        {"one wire", 0, {9, 1.5, 9}, "<jov:OneWire>1.500000</jov:OneWire>"},
        {"three wires", 1, {1.2, 1.0, 0.8},
         "<jov:ThreeWire><jov:TopWire>1.200000</jov:TopWire><jov:MidWire>1.000000</jov:MidWire>"
         "<jov:BottomWire>0.800000</jov:BottomWire></jov:ThreeWire>"},
        {"undefined, one value", 2, {1.5, 0, 0}, "<jov:Undefined><jov:Value1>1.500000</jov:Value1></jov:Undefined>"},
        {"undefined, zero first value", 7, {0, 0, 2},
         "<jov:Undefined><jov:Value1>0.000000</jov:Value1><jov:Value3>2.000000</jov:Value3></jov:Undefined>"},
    };
    for (const auto& c : cases) {
        DexDLRawData reading(c.kind);
        for (int i = 0; i < int(c.values.size()); ++i)
            reading.SetValue(i, c.values[std::size_t(i)]);
        EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDlMeasureData(reading); }).text, c.expected)
            << c.what;
    }
}

TEST(OstrelLevelTest, NotesAndPrisms)
{
    DexRawNote note;
    note.SetName(Wide("wind <strong>"));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteRawNote(note); }).text,
              "<jov:Text>wind &lt;strong&gt;</jov:Text>");
    note.SetTime(CTime(1709278200));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteRawNote(note); }).text,
              "<jov:Time>2024-03-01T07:30:00Z</jov:Time><jov:Text>wind &lt;strong&gt;</jov:Text>");

    DexPrismInfo prism;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WritePrismInfo(prism); }).text, "");
    prism.SetName(Wide("360"));
    prism.SetConstant(-0.0175);
    // The constant is a plain number, also in feet.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WritePrismInfo(prism); }, nullptr, 1).text,
              "<jov:Name>360</jov:Name><jov:Constant>-0.017500</jov:Constant>");
}

} // namespace
} // namespace jov::ie
