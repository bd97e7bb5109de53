// Controllers, devices, level runs, antenna settings, prism and observation
// infos and measurement sessions read from crafted documents.

#include "OstrelRawReading.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IETSRawData.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelSessionListener;
using test::OstrelSessionReader;
using test::Utf8;

// Each row gets a new reader, so the ids DEV1 and CON1 can repeat from row to row without counting
// as already linked. The "capital word" row shows that the device type is matched by case: gps
// gives kind 0, while GPS gives kind 2 plus a message. That device is still delivered and linked.
// The controller without a name also reaches the listener, with kind 100 and an empty model name,
// but it is not linked.
TEST(OstrelMeasSessionsReadTest, DevicesAndControllers)
{
    const struct {
        const char* what;
        std::string body;
        // The size is the number of records expected from the body. Each row has one entry, as the
        // loop looks at record 0 only.
        std::vector<int> kinds;
        std::string model;
        // True when the listener must have been told of at least one linked object. Delivery and
        // linking are separate outcomes, which is why a row can expect a record and still have
        // false here.
        bool linked;
        std::vector<std::string> messages;
    } cases[] = {
        {"gps device", "<jov:Devices><jov:Device id=\"DEV1\"><jov:DeviceType>gps</jov:DeviceType>"
                       "<jov:ModelName>R1</jov:ModelName><jov:DeviceId>D7</jov:DeviceId></jov:Device></jov:Devices>",
         {0}, "R1", true, {}},
        {"capital word", "<jov:Devices><jov:Device id=\"DEV1\"><jov:DeviceType>GPS</jov:DeviceType>"
                         "<jov:ModelName>R1</jov:ModelName></jov:Device></jov:Devices>",
         {2}, "R1", true, {"Unknown device type (GPS)"}},
        {"total station", "<jov:Devices><jov:Device id=\"DEV1\"><jov:DeviceType>ts</jov:DeviceType>"
                          "<jov:ModelName>T</jov:ModelName></jov:Device></jov:Devices>",
         {1}, "T", true, {}},
        {"controller without name", "<jov:Controllers><jov:Controller id=\"CON1\"><jov:SerialNumber>9"
                                    "</jov:SerialNumber></jov:Controller></jov:Controllers>",
         {100}, "", false, {"Required child jov:Name not found for element jov:Controller"}},
        {"controller", "<jov:Controllers><jov:Controller id=\"CON1\"><jov:Name>C</jov:Name>"
                       "<jov:Integrated>true</jov:Integrated><jov:ControllerId>X</jov:ControllerId>"
                       "</jov:Controller></jov:Controllers>",
         {100}, "C", true, {}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        read.Read(entry.body);
        // An assertion and not an expectation, because the next statement dereferences element 0
        // and an empty list would end in undefined behaviour.
        ASSERT_EQ(read.listener.equipment.size(), entry.kinds.size()) << entry.what;
        const DexRawDataEquipment& record = *read.listener.equipment[0];
        EXPECT_EQ(record.GetKind(), entry.kinds[0]) << entry.what;
        EXPECT_EQ(Utf8(record.GetModelName()), entry.model) << entry.what;
        // Compares emptiness only: the row says whether something was linked, not which id or how
        // often.
        EXPECT_EQ(read.listener.linked.empty(), !entry.linked) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
    // Reads the complete controller once more for the values the table has no column for: the
    // integrated flag, the device id and the lookup by document id.
    OstrelSessionReader read;
    read.Read("<jov:Controllers><jov:Controller id=\"CON1\"><jov:Name>C</jov:Name><jov:Integrated>true"
              "</jov:Integrated><jov:ControllerId>X</jov:ControllerId></jov:Controller></jov:Controllers>");
    EXPECT_TRUE(read.listener.equipment[0]->IsIntegrated());
    EXPECT_EQ(Utf8(read.listener.equipment[0]->GetDeviceId()), "X");
    // The id is looked up together with a number, 13 for CON1 here, where the next test uses 10
    // for DLR1 and 11 for ANT1. Comparing pointers shows that the reader finds the very object the
    // listener received.
    EXPECT_EQ(read.reader.FindLinkedObject(test::Wide("CON1"), 13), read.listener.equipment[0].get());
}

TEST(OstrelMeasSessionsReadTest, RunsAntennasAndPrismInfos)
{
    // Three sections share one document so that a fault in an earlier one is shown not to stop the
    // later ones. The call returns DoneWithErrors, yet two runs, one antenna setting and two prism
    // infos all arrive.
    OstrelSessionReader read;
    EXPECT_EQ(read.Read("<jov:DLRuns><jov:DLRun id=\"DLR1\"><jov:Name>A</jov:Name><jov:Notes>n</jov:Notes>"
                        "</jov:DLRun><jov:DLRun id=\"DLR1\"><jov:Name>B</jov:Name></jov:DLRun></jov:DLRuns>"
                        "<jov:AntennaSettings><jov:GPSAntennaSetting id=\"ANT1\"><jov:Manufacturer>M"
                        "</jov:Manufacturer><jov:SerialNumber>S</jov:SerialNumber></jov:GPSAntennaSetting>"
                        "</jov:AntennaSettings><jov:PrismInfos><jov:PrismInfo id=\"PRI1\"><jov:Name>P</jov:Name>"
                        "</jov:PrismInfo><jov:PrismInfo id=\"PRI2\"><jov:Constant>-0.0344</jov:Constant>"
                        "</jov:PrismInfo></jov:PrismInfos>"),
              result_code::DoneWithErrors);
    // Both runs are delivered although they carry the same id. Only the link is refused for the
    // second, so the lookup of DLR1 still has to give run A, the first one read.
    ASSERT_EQ(read.listener.runs.size(), 2u);
    EXPECT_EQ(Utf8(read.listener.runs[0]->GetNotes()), "n");
    EXPECT_EQ(read.reader.FindLinkedObject(test::Wide("DLR1"), 10), read.listener.runs[0].get());
    ASSERT_EQ(read.listener.antennas.size(), 1u);
    EXPECT_EQ(Utf8(read.listener.antennas[0]->GetManufacturer()), "M");
    // The document has no jov:Model, which is a required child. The manufacturer before that place
    // is kept, but the serial number S after it is not taken over, so it is expected empty. The
    // partly filled setting is still delivered and linked.
    EXPECT_TRUE(read.listener.antennas[0]->GetModel().IsEmpty());
    EXPECT_TRUE(read.listener.antennas[0]->GetSerialNumber().IsEmpty());
    EXPECT_EQ(read.reader.FindLinkedObject(test::Wide("ANT1"), 11), read.listener.antennas[0].get());
    ASSERT_EQ(read.listener.prisms.size(), 2u);
    EXPECT_EQ(Utf8(read.listener.prisms[0]->GetName()), "P");
    // PRI1 has no constant and reads as 0.0, and PRI2 has no name. Neither leads to a message,
    // unlike a jov:Prism inside an observation info, where a missing constant is reported.
    EXPECT_EQ(read.listener.prisms[0]->GetConstant(), 0.0);
    EXPECT_EQ(read.listener.prisms[1]->GetConstant(), -0.0344);
    // The whole list is compared, so an additional message would fail the test too. The order
    // follows the document: the repeated run id comes first, then the antenna setting.
    EXPECT_EQ(read.Messages(),
              (std::vector<std::string>{"Cannot link the object because the id provided (DLR1) is already linked",
                                        "Required child jov:Model not found for element jov:GPSAntennaSetting"}));
}

// Wraps one observation info in its section, with the instrument id ahead of the other children.
// The strings are joined without escaping, so the children must already be well-formed XML and the
// ids free of markup characters.
std::string OstrelObservationXml(const std::string& id, const std::string& instrument, const std::string& children)
{
    return "<jov:ObservationInfos><jov:ObservationInfo id=\"" + id + "\"><jov:InstrumentID>" + instrument +
           "</jov:InstrumentID>" + children + "</jov:ObservationInfo></jov:ObservationInfos>";
}

TEST(OstrelMeasSessionsReadTest, ObservationInfoValuesAndUnits)
{
    // The pressure and temperature columns hold what the getters must leave in their output
    // arguments. Where a value is absent the row expects false with 0 and 1, the same numbers the
    // loop puts in before each call. In the fahrenheit row 68 becomes (68 - 32) * 5 / 9 = 20, and
    // the unit comes back as 1, just as for celsius.
    const struct {
        const char* what;
        std::string units;
        std::string children;
        bool hasPressure;
        double pressure;
        int pressureUnit;
        bool hasTemperature;
        double temperature;
        int temperatureUnit;
        std::vector<std::string> messages;
    } cases[] = {
        {"nothing given", "", "", false, 0, 1, false, 0, 1, {}},
        {"celsius and hPa",
         "<jov:PressureUnits>hpa</jov:PressureUnits><jov:TemperatureUnits>celsius</jov:TemperatureUnits>",
         "<jov:Pressure>1013</jov:Pressure><jov:Temperature>20</jov:Temperature>", true, 1013, 1, true, 20, 1, {}},
        {"fahrenheit read as celsius", "<jov:TemperatureUnits>fahrenheit</jov:TemperatureUnits>",
         "<jov:Temperature>68</jov:Temperature>", false, 0, 1, true, 20, 1, {}},
        {"prism without constant", "", "<jov:Prism><jov:Name>P</jov:Name></jov:Prism>", false, 0, 1, false, 0, 1,
         {"Required child jov:Constant not found for element jov:Prism"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        // With no units in the row the jov:Units element is left out altogether, not written
        // empty. Where it is present it stands ahead of the observation info whose values it
        // applies to.
        read.Read((entry.units.empty() ? "" : "<jov:Units>" + entry.units + "</jov:Units>") +
                  OstrelObservationXml("OBS1", "I", entry.children));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        // A prism without its constant costs the whole observation info, not just the prism:
        // nothing reaches the listener. The row ends here, since there is no info to take values
        // from.
        if (!entry.messages.empty()) {
            EXPECT_TRUE(read.listener.infos.empty()) << entry.what;
            continue;
        }
        ASSERT_EQ(read.listener.infos.size(), 1u) << entry.what;
        const DexObservationInfo& info = *read.listener.infos[0];
        double value = 0;
        int unit = 1;
        EXPECT_EQ(info.GetPressure(value, unit), entry.hasPressure) << entry.what;
        EXPECT_NEAR(value, entry.pressure, 1e-9) << entry.what;
        EXPECT_EQ(unit, entry.pressureUnit) << entry.what;
        // Both variables are set back before the second getter. Otherwise a pressure of 1013 would
        // still be in value if the temperature getter left it alone, and the check would see the
        // wrong quantity.
        value = 0;
        unit = 1;
        EXPECT_EQ(info.GetTemperature(value, unit), entry.hasTemperature) << entry.what;
        EXPECT_NEAR(value, entry.temperature, 1e-9) << entry.what;
        EXPECT_EQ(unit, entry.temperatureUnit) << entry.what;
    }
}

// The children that the table above does not cover are read from one document, which must pass
// without an error. The prism and the backsight prism have children of the same names, so
// different names and constants are used to show that they are not mixed up.
TEST(OstrelMeasSessionsReadTest, ObservationInfoPrismsAndFlags)
{
    OstrelSessionReader read;
    EXPECT_EQ(read.Read(OstrelObservationXml("OBS1", "I",
                                             "<jov:SurveyConfig>c</jov:SurveyConfig><jov:Prism><jov:Name>P"
                                             "</jov:Name><jov:Constant>-0.03</jov:Constant></jov:Prism><jov:PrismBS>"
                                             "<jov:Name>B</jov:Name><jov:Constant>0.01</jov:Constant></jov:PrismBS>"
                                             "<jov:AdjustECRef>true</jov:AdjustECRef><jov:PPM>12</jov:PPM>"
                                             "<jov:Humidity>55</jov:Humidity>")),
              result_code::Success);
    ASSERT_EQ(read.listener.infos.size(), 1u);
    const DexObservationInfo& info = *read.listener.infos[0];
    EXPECT_EQ(Utf8(info.GetSurveyConfig()), "c");
    EXPECT_EQ(Utf8(info.GetPrismName()), "P");
    // Exact comparison is meant: the text -0.03 must turn into the same double as the literal in
    // the source. The same goes for 0.01 below.
    EXPECT_EQ(info.GetPrismConstant(), -0.03);
    EXPECT_EQ(Utf8(info.GetBacksightPrismName()), "B");
    EXPECT_EQ(info.GetBacksightPrismConstant(), 0.01);
    EXPECT_TRUE(info.GetAdjustECRef());
    double value = 0;
    EXPECT_TRUE(info.GetPpm(value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(info.GetHumidity(value));
    EXPECT_EQ(value, 55);
    // An entry of this list reads as dataset id, equals sign, instrument id. The left side is
    // empty here because the info was read without a session that names a dataset.
    EXPECT_EQ(read.listener.tied, std::vector<std::string>{"=I"});
    // The reader keeps the info under its document id, which lets a later session find it. The
    // lookup must give the same object as the listener holds.
    EXPECT_EQ(read.reader.FindObservationInfo(test::Wide("OBS1")), read.listener.infos[0]);
}

// Builds a session without children. The attributes are inserted as they are, so the caller writes
// the names, the quotes and the references itself.
std::string OstrelSessionXml(const std::string& id, const std::string& attributes)
{
    return "<jov:MeasurementSessions><jov:MeasurementSession id=\"" + id + "\" " + attributes +
           "/></jov:MeasurementSessions>";
}

// A session names a dataset and an observation info, and the two elements may come in either
// order. If the info is already known, the dataset is tied while the session is read. If not, the
// session waits until an info with that id arrives.
TEST(OstrelMeasSessionsReadTest, SessionsTieObservationInfosToDatasets)
{
    const struct {
        const char* what;
        std::string body;
        // The order of the entries matters. An info first reports itself with an empty left side,
        // then one entry follows for each waiting session in document order: for two sessions that
        // wait on OBS2 this gives "=B", "COS1=B", "COS2=B". An id that never turns up leaves the
        // list empty.
        std::vector<std::string> tied;
    } cases[] = {
        {"info before the session", OstrelObservationXml("OBS1", "A", "") +
                                        OstrelSessionXml("MSS1", "csIdRef=\"COS1\" obsInfoIdRef=\"OBS1\""),
         {"=A", "COS1=A"}},
        {"no dataset", OstrelObservationXml("OBS1", "A", "") + OstrelSessionXml("MSS1", "obsInfoIdRef=\"OBS1\""),
         {"=A"}},
        // The dataset keeps the info it has until the named one is read.
        {"info after the session", OstrelSessionXml("MSS1", "csIdRef=\"COS1\" obsInfoIdRef=\"OBS2\"") +
                                       OstrelObservationXml("OBS2", "B", ""),
         {"=B", "COS1=B"}},
        {"two sessions wait for one info",
         OstrelSessionXml("MSS1", "csIdRef=\"COS1\" obsInfoIdRef=\"OBS2\"") +
             OstrelSessionXml("MSS2", "csIdRef=\"COS2\" obsInfoIdRef=\"OBS2\"") + OstrelObservationXml("OBS2", "B", ""),
         {"=B", "COS1=B", "COS2=B"}},
        {"info never read", OstrelSessionXml("MSS1", "csIdRef=\"COS1\" obsInfoIdRef=\"OBS9\""), {}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        EXPECT_EQ(read.Read(entry.body), result_code::Success) << entry.what;
        EXPECT_EQ(read.listener.tied, entry.tied) << entry.what;
        // The session itself is delivered in every row, also when its observation info is never
        // read. The check below shows that such an open reference causes no message either.
        EXPECT_FALSE(read.listener.sessions.empty()) << entry.what;
        EXPECT_TRUE(read.Messages().empty()) << entry.what;
    }
}

// Equipment inside a transaction is found in two places, a transaction session and an update
// action, and here it has no jov:Devices or jov:Controllers element around it. The reader is put
// together by hand because this needs the transaction callbacks.
TEST(OstrelMeasSessionsReadTest, TransactionsReadEquipment)
{
    test::OstrelTestLogger logger;
    OstrelSessionListener listener;
    OstrelXmlElemReader reader(&listener, true, 0, 3, 0);
    // The callbacks decide which elements the reader reacts to, so they are registered before the
    // text is read.
    reader.RegisterCallbacks(OstrelXmlElemReader::DocumentTransaction);
    EXPECT_EQ(reader.Read(test::Wide(
                  "<jov:Transaction><jov:TransactionSession><jov:Device id=\"DEV1\"><jov:DeviceType>dl"
                  "</jov:DeviceType><jov:ModelName>L</jov:ModelName></jov:Device></jov:TransactionSession>"
                  "<jov:UpdateAction><jov:Controller id=\"CON1\"><jov:Name>C</jov:Name></jov:Controller>"
                  "</jov:UpdateAction></jov:Transaction>")),
              result_code::Success);
    ASSERT_EQ(listener.equipment.size(), 2u);
    // The word dl gives kind 2, the same kind an unknown word falls back to in the first test. The
    // records arrive in document order, the device ahead of the controller.
    EXPECT_EQ(listener.equipment[0]->GetKind(), 2);
    EXPECT_EQ(listener.equipment[1]->GetKind(), 100);
}

} // namespace
} // namespace jov::ie
