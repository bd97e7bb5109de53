/*
 * Checks the exact XML text and the warnings that the writer gives for survey equipment, GPS
 * antennas, observation settings and level runs. Most tests are tables: a case fills a fresh
 * object, WriteOstrelRaw runs one writer call on it, and the returned text and warnings are
 * compared with the case. The text is compared as a whole, so the order of elements, the number of
 * decimals and the absence of optional elements are all part of what is checked. A change to the
 * writer's output order therefore means changing the expected strings here too.
 */
#include "OstrelRawDataTestSupport.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawDataEquipment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::Wide;
using test::WriteOstrelRaw;

TEST(OstrelEquipmentTest, Controller)
{
    const struct {
        const char* what;
        std::function<void(DexControllerRawDataEquipment&)> fill;
        // Holds the complete output, so an element that should be left out is tested simply by not
        // being listed.
        std::string expected;
    } cases[] = {
        {"name only", [](DexControllerRawDataEquipment& c) { c.SetModelName(Wide("FC-6")); },
         "<jov:Name>FC-6</jov:Name>"},
        {"empty name", [](DexControllerRawDataEquipment&) {}, "<jov:Name></jov:Name>"},
        {"everything, integrated",
         [](DexControllerRawDataEquipment& c) {
             c.SetModelName(Wide("FC-6"));
             c.SetSerialNumber(Wide("S1"));
             c.SetFirmwareVersion(Wide("1.2"));
             c.SetHardwareRevision(Wide("B"));
             c.SetManufacturer(Wide("Maker"));
             // Integrated is written only when it is true. The last case leaves it unset and
             // expects no element at all, not one with false.
             c.SetIntegrated(true);
             c.SetDeviceId(Wide("C-7"));
         },
         "<jov:Name>FC-6</jov:Name><jov:SerialNumber>S1</jov:SerialNumber><jov:FWVersion>1.2</jov:FWVersion>"
         "<jov:HWRevision>B</jov:HWRevision><jov:Manufacturer>Maker</jov:Manufacturer>"
         "<jov:Integrated>true</jov:Integrated><jov:ControllerId>C-7</jov:ControllerId>"},
        {"not integrated, with id",
         [](DexControllerRawDataEquipment& c) {
             c.SetModelName(Wide("FC-6"));
             c.SetDeviceId(Wide("C-7"));
         },
         "<jov:Name>FC-6</jov:Name><jov:ControllerId>C-7</jov:ControllerId>"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that a field set by one case cannot show up in the next.
        DexControllerRawDataEquipment controller;
        c.fill(controller);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteController(controller); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        EXPECT_TRUE(written.warnings.empty()) << c.what;
    }
}

// An equipment record of any kind, for kinds the model has no class for.
class OstrelOddKindEquipment : public DexRawDataEquipment {
public:
    // Takes any number, including ones outside the known kinds such as 100 and -1, to reach the
    // writer's fallback.
    explicit OstrelOddKindEquipment(int kind) : m_kind(kind) {}
    int GetKind() const override { return m_kind; }

private:
    int m_kind;
};

TEST(OstrelEquipmentTest, DeviceTypeByKind)
{
    const struct {
        int kind;
        const char* word;
        // nullptr where no warning is expected, as for the known kinds 0, 1 and 2.
        const char* warning;
    } cases[] = {
        {0, "gps", nullptr},
        {1, "ts", nullptr},
        {2, "dl", nullptr},
        {100, "dl", "Unknown device type (100)"},
        {-1, "dl", "Unknown device type (-1)"},
    };
    for (const auto& c : cases) {
        OstrelOddKindEquipment device(c.kind);
        device.SetModelName(Wide("R10"));
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDevice(device); });
        EXPECT_EQ(written.text, std::string("<jov:DeviceType>") + c.word +
                                    "</jov:DeviceType><jov:ModelName>R10</jov:ModelName>")
            << c.kind;
        // The text alone cannot tell a real kind 2 from the fallback, since both give "dl". Only
        // the warning, which carries the odd number, separates them.
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.kind;
    }
}

TEST(OstrelEquipmentTest, DeviceWithEveryTextAndAntenna)
{
    // The model name is never set, yet ModelName is expected as an empty element. The device type
    // and model are written regardless, while the other texts appear because they are set below.
    DexOpticalRawDataEquipment level(true);
    // The angle brackets must come out as &lt; and &gt;.
    level.SetSerialNumber(Wide("S<2>"));
    level.SetFirmwareVersion(Wide("3"));
    level.SetHardwareRevision(Wide("A"));
    level.SetManufacturer(Wide("M"));
    level.SetDeviceId(Wide("D1"));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDevice(level); }).text,
              "<jov:DeviceType>dl</jov:DeviceType><jov:ModelName></jov:ModelName>"
              "<jov:SerialNumber>S&lt;2&gt;</jov:SerialNumber><jov:FWVersion>3</jov:FWVersion>"
              "<jov:HWRevision>A</jov:HWRevision><jov:Manufacturer>M</jov:Manufacturer><jov:DeviceId>D1</jov:DeviceId>");

    // An antenna with nothing set still gives its three elements, empty, unlike the optional texts
    // of a device.
    DexGpsAntennaSettings antenna;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsAntennaSetting(antenna); }).text,
              "<jov:Manufacturer></jov:Manufacturer><jov:Model></jov:Model><jov:SerialNumber></jov:SerialNumber>");
    antenna.SetManufacturer(Wide("M"));
    antenna.SetModel(Wide("A1"));
    antenna.SetSerialNumber(Wide("9"));
    // Has no element in the output. Setting it proves that it does not leak into the three that
    // are written.
    antenna.SetExtraText(0, Wide("not written"));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsAntennaSetting(antenna); }).text,
              "<jov:Manufacturer>M</jov:Manufacturer><jov:Model>A1</jov:Model><jov:SerialNumber>9</jov:SerialNumber>");
}

TEST(OstrelObservationInfoTest, Contents)
{
    const struct {
        const char* what;
        std::function<void(DexObservationInfo&)> fill;
        // Decides whether prisms and PPM are written: the second case sets both, passes false and
        // expects nothing. Temperature and pressure do not depend on it, since the next test also
        // passes false and still gets them.
        bool totalStation;
        std::string expected;
    } cases[] = {
        {"defaults", [](DexObservationInfo&) {}, true, ""},
        {"prisms and ppm without total-station records",
         [](DexObservationInfo& i) {
             i.SetPrismName(Wide("P1"));
             i.SetBacksightPrismName(Wide("P2"));
             i.SetPpm(12.5);
         },
         false, ""},
        {"foresight prism only",
         [](DexObservationInfo& i) {
             i.SetPrismName(Wide("P1"));
             i.SetPrismConstant(-0.03);
         },
         true, "<jov:Prism><jov:Name>P1</jov:Name><jov:Constant>-0.030000</jov:Constant></jov:Prism>"},
        {"prism without a name",
         [](DexObservationInfo& i) {
             // The name decides whether a prism is written. Constants without names give no
             // element, for the foresight and the backsight alike.
             i.SetPrismConstant(-0.03);
             i.SetBacksightPrismConstant(0.01);
         },
         true, ""},
        {"everything",
         [](DexObservationInfo& i) {
             i.SetInstrumentId(Wide("TS-1"));
             i.SetSurveyConfig(Wide("cfg"));
             // No constant is set for this prism, so it is written with the default, 0.000000.
             // Prism constants have six decimals.
             i.SetPrismName(Wide("P1"));
             i.SetBacksightPrismName(Wide("P2"));
             i.SetBacksightPrismConstant(0.0175);
             i.SetAdjustECRef(true);
             // Unit 1 is kept as it is and only rounded to two decimals, so 21.456 becomes 21.46.
             // Pressure and humidity also get two decimals, and PPM gets three.
             i.SetTemperature(21.456, 1);
             i.SetPressure(1002.5, 1);
             i.SetPpm(12.5);
             i.SetHumidity(55);
         },
         true,
         "<jov:InstrumentID>TS-1</jov:InstrumentID><jov:SurveyConfig>cfg</jov:SurveyConfig>"
         "<jov:Prism><jov:Name>P1</jov:Name><jov:Constant>0.000000</jov:Constant></jov:Prism>"
         "<jov:PrismBS><jov:Name>P2</jov:Name><jov:Constant>0.017500</jov:Constant></jov:PrismBS>"
         "<jov:AdjustECRef>true</jov:AdjustECRef><jov:Temperature>21.46</jov:Temperature>"
         "<jov:Pressure>1002.50</jov:Pressure><jov:PPM>12.500</jov:PPM><jov:Humidity>55.00</jov:Humidity>"},
        {"a present temperature of 0", [](DexObservationInfo& i) { i.SetTemperature(0, 1); }, true,
         "<jov:Temperature>0.00</jov:Temperature>"},
    };
    for (const auto& c : cases) {
        // The info records whether a value was set, not just its number: a temperature set to 0
        // gives 0.00, while one never set gives no element.
        DexObservationInfo info;
        c.fill(info);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteObservationInfo(info, c.totalStation); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        EXPECT_TRUE(written.warnings.empty()) << c.what;
    }
}

// The document declares Celsius and hPa, so the values are converted from
// the units they were kept in.
TEST(OstrelObservationInfoTest, AtmosphereInDeclaredUnits)
{
    // Worked values: 68 °F is (68 - 32) * 5 / 9 = 20.00 °C, 760 mmHg is 1013.25 hPa, and 29.92
    // inHg times about 33.8639 is 1013.21 hPa.
    const struct {
        const char* what;
        std::function<void(DexObservationInfo&)> fill;
        std::string expected;
        // An unknown unit does not drop the value. It is written unconverted, 15 as 15.00, and the
        // warning names the unit's number.
        const char* warning;
    } cases[] = {
        {"Fahrenheit", [](DexObservationInfo& i) { i.SetTemperature(68, 0); },
         "<jov:Temperature>20.00</jov:Temperature>", nullptr},
        {"mmHg", [](DexObservationInfo& i) { i.SetPressure(760, 0); }, "<jov:Pressure>1013.25</jov:Pressure>",
         nullptr},
        {"inHg", [](DexObservationInfo& i) { i.SetPressure(29.92, 2); }, "<jov:Pressure>1013.21</jov:Pressure>",
         nullptr},
        {"hPa and mbar as they are",
         [](DexObservationInfo& i) {
             // One mbar equals one hPa, so the number passes through unchanged.
             i.SetPressure(1000, 3);
         },
         "<jov:Pressure>1000.00</jov:Pressure>", nullptr},
        {"unknown temperature unit", [](DexObservationInfo& i) { i.SetTemperature(15, 4); },
         "<jov:Temperature>15.00</jov:Temperature>", "Unknown temperature unit (4)"},
        {"unknown pressure unit", [](DexObservationInfo& i) { i.SetPressure(990, 7); },
         "<jov:Pressure>990.00</jov:Pressure>", "Unknown pressure unit (7)"},
    };
    for (const auto& c : cases) {
        DexObservationInfo info;
        c.fill(info);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteObservationInfo(info, false); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelObservationInfoTest, LevelRun)
{
    DexDLRun run;
    // The name is written even when empty. Notes appear only once they are set, as the second
    // check shows.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDlRun(run); }).text, "<jov:Name></jov:Name>");
    run.SetName(Wide("Run 1"));
    run.SetNotes(Wide("loop & back"));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDlRun(run); }).text,
              "<jov:Name>Run 1</jov:Name><jov:Notes>loop &amp; back</jov:Notes>");
}

} // namespace
} // namespace jov::ie
