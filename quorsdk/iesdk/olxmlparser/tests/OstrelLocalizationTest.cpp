#include "OstrelRawDataTestSupport.h"

#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELocalization.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using cs_utils::DexCoordinateSystemInfo;
using cs_utils::DexDatum;
using test::CountOstrelText;
using test::ExpectedOstrelWarnings;
using test::Wide;
using test::WriteOstrelRaw;

std::string LocalizationDatumBody(const DexDatum& datum)
{
    return WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDatum(datum); }).text;
}

// "jov:Parameters" of a localization whose parameters other than placement
// and method are as given (P, Q as rotation and scale).
std::string LocalizationParameters(const char* placement, const char* mode, const char* keep, const char* scale,
                                   const char* rotation, const char* p, const char* q)
{
    return std::string("<jov:Parameters><jov:PlacementIndex>") + placement +
           "</jov:PlacementIndex><jov:CalculationMode>" + mode + "</jov:CalculationMode><jov:KeepScale1>" + keep +
           "</jov:KeepScale1><jov:Other><jov:N_Offset>0.000000</jov:N_Offset><jov:E_Offset>0.000000</jov:E_Offset>"
           "<jov:Scale>" +
           scale + "</jov:Scale><jov:RotationAngle>" + rotation +
           "</jov:RotationAngle><jov:A0>0.000000</jov:A0><jov:AX>0.000000</jov:AX><jov:AY>0.000000</jov:AY>"
           "<jov:Lat0>0.000000</jov:Lat0><jov:Lon0>0.000000</jov:Lon0><jov:Ell0>0.000000</jov:Ell0>"
           "<jov:N0>0.000000</jov:N0><jov:E0>0.000000</jov:E0><jov:H0>0.000000</jov:H0><jov:P>" +
           p + "</jov:P><jov:Q>" + q + "</jov:Q></jov:Other></jov:Parameters>";
}

TEST(OstrelLocalizationTest, Parameters)
{
    DexDatum wgs84;
    wgs84.SetName(Wide("WGS84"));
    const std::string datum = "<jov:Datum>" + LocalizationDatumBody(wgs84) + "</jov:Datum>";
    const struct {
        const char* what;
        std::function<void(DexLocalization&)> fill;
        std::string parameters;
        const char* warning;
    } cases[] = {
        {"defaults", [](DexLocalization&) {},
         LocalizationParameters("not_provided", "not_provided", "false", "0.000000000000", "0.000000", "0.000000",
                                "0.000000"),
         nullptr},
        {"quarter turn",
         [](DexLocalization& l) {
             l.SetParameter(DexLocalization::lpQ, 1);
         },
         LocalizationParameters("not_provided", "not_provided", "false", "1.000000000000", "1.570796", "0.000000",
                                "1.000000"),
         nullptr},
        {"three quarters",
         [](DexLocalization& l) {
             l.SetParameter(DexLocalization::lpQ, -1);
         },
         LocalizationParameters("not_provided", "not_provided", "false", "1.000000000000", "4.712389", "0.000000",
                                "-1.000000"),
         nullptr},
        {"scale kept at 1",
         [](DexLocalization& l) {
             l.SetParameter(DexLocalization::lpP, 2);
             l.SetKeepScale1(true, 1.0);
         },
         LocalizationParameters("not_provided", "not_provided", "true", "1.000000000000", "0.000000", "2.000000",
                                "0.000000"),
         nullptr},
        {"placement truncated toward zero",
         [](DexLocalization& l) {
             l.SetParameter(DexLocalization::lpPlacementIndex, -2.7);
             l.SetParameter(DexLocalization::lpCalculationMode, 2.9);
         },
         LocalizationParameters("center_point", "process_2013", "false", "0.000000000000", "0.000000", "0.000000",
                                "0.000000"),
         nullptr},
        {"first point, legacy",
         [](DexLocalization& l) {
             l.SetParameter(DexLocalization::lpPlacementIndex, -3);
             l.SetParameter(DexLocalization::lpCalculationMode, 1);
         },
         LocalizationParameters("first_point", "legacy", "false", "0.000000000000", "0.000000", "0.000000",
                                "0.000000"),
         nullptr},
        {"unknown placement",
         [](DexLocalization& l) { l.SetParameter(DexLocalization::lpPlacementIndex, 5); },
         LocalizationParameters("not_provided", "not_provided", "false", "0.000000000000", "0.000000", "0.000000",
                                "0.000000"),
         "Unknown placement index (5)"},
        {"unknown method",
         [](DexLocalization& l) { l.SetParameter(DexLocalization::lpCalculationMode, 4); },
         LocalizationParameters("not_provided", "process_2021", "false", "0.000000000000", "0.000000", "0.000000",
                                "0.000000"),
         "Unknown localization method (4)"},
    };
    for (const auto& c : cases) {
        DexLocalization localization;
        c.fill(localization);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteLocalization(localization); });
        EXPECT_EQ(written.text, datum + c.parameters) << c.what;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelLocalizationTest, UnsetOriginAndNames)
{
    DexLocalization localization;
    localization.SetName(Wide("Site"));
    localization.SetGeoidName(Wide("g12"));
    localization.SetParameter(DexLocalization::lpEll0, DBL_MAX);
    localization.SetParameter(DexLocalization::lpH0, std::nan(""));
    localization.SetParameter(DexLocalization::lpN0, 5000);
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteLocalization(localization); }).text;
    EXPECT_EQ(text.rfind("<jov:Name>Site</jov:Name><jov:Geoid>g12</jov:Geoid><jov:Datum>", 0), 0u) << text;
    EXPECT_NE(text.find("<jov:Lon0>0.000000</jov:Lon0><jov:N0>5000.000000</jov:N0><jov:E0>0.000000</jov:E0>"
                        "<jov:P>"),
              std::string::npos)
        << text;
}

TEST(OstrelLocalizationTest, Points)
{
    DexLocalizationPoint bare;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteLocalizationPoint(bare); }).text,
              "<jov:UseHorizontal>false</jov:UseHorizontal><jov:UseVertical>false</jov:UseVertical>");

    DexLocalization localization;
    localization.AddPoint(std::make_unique<DexLocalizationPoint>()); // without a position: left out
    auto point = std::make_unique<DexLocalizationPoint>();
    point->SetPositionData(std::make_unique<DexGpsPosition>());
    point->SetResiduals(std::make_unique<DexPosition3D>(0.01, 0.02, DBL_MAX));
    point->SetFlags(true, true, true);
    localization.AddPoint(std::move(point));
    auto second = std::make_unique<DexLocalizationPoint>();
    second->SetPositionData(std::make_unique<DexGpsPosition>());
    second->SetResiduals(std::make_unique<DexPosition3D>(0.01, 0.02, 0.03));
    localization.AddPoint(std::move(second));

    const DexGpsPosition model;
    const std::string position = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsPosition(model); }).text;
    // Each position's station gets its own id.
    std::string secondPosition = position;
    secondPosition.replace(secondPosition.find("STA1"), 4, "STA2");
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteLocalization(localization); }).text;
    const std::string points =
        "<jov:LocalizationPoint><jov:PositionData id=\"POS1\">" + position +
        "</jov:PositionData><jov:RotationOnly>true</jov:RotationOnly></jov:LocalizationPoint>"
        "<jov:LocalizationPoint><jov:PositionData id=\"POS2\">" +
        secondPosition +
        "</jov:PositionData><jov:Residuals><jov:X>0.010000000</jov:X><jov:Y>0.020000000</jov:Y><jov:Z>0.030000000</jov:Z>"
        "</jov:Residuals><jov:UseHorizontal>false</jov:UseHorizontal><jov:UseVertical>false</jov:UseVertical>"
        "</jov:LocalizationPoint>";
    ASSERT_GE(text.size(), points.size());
    EXPECT_EQ(text.substr(text.size() - points.size()), points);
    EXPECT_EQ(CountOstrelText(text, "<jov:LocalizationPoint>"), 2);
}

TEST(OstrelCoordSystemTest, TypeAndParts)
{
    const struct {
        const char* what;
        std::function<void(DexCoordinateSystemInfo&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"defaults", [](DexCoordinateSystemInfo&) {}, "<jov:TypeCS>local</jov:TypeCS>", nullptr},
        {"grid coordinates", [](DexCoordinateSystemInfo& s) { s.SetTypeCS(2); }, "<jov:TypeCS>grid</jov:TypeCS>",
         nullptr},
        {"unknown type", [](DexCoordinateSystemInfo& s) { s.SetTypeCS(9); }, "<jov:TypeCS>undefined</jov:TypeCS>",
         "Unknown CS type (9)"},
        {"datum named WGS84",
         [](DexCoordinateSystemInfo& s) {
             DexDatum datum;
             datum.SetName(Wide("WGS84"));
             s.SetDatum(datum);
         },
         "<jov:TypeCS>local</jov:TypeCS>", nullptr},
        {"empty note, text code",
         [](DexCoordinateSystemInfo& s) {
             s.SetNote(jov_text::CJovStringW());
             s.SetOgcWktCode(Wide("EPSG:25832"));
         },
         "<jov:TypeCS>local</jov:TypeCS><jov:OgcWktCode>EPSG:25832</jov:OgcWktCode>", nullptr},
        {"note", [](DexCoordinateSystemInfo& s) { s.SetNote(Wide("site")); },
         "<jov:TypeCS>local</jov:TypeCS><jov:Note>site</jov:Note>", nullptr},
        {"grid-to-ground at its defaults, origin given",
         [](DexCoordinateSystemInfo& s) {
             cs_utils::Grid2GroundOrigin origin;
             origin.North = 10;
             origin.East = 20;
             s.GetGrid2Ground().SetOriginPoint(origin);
         },
         "<jov:TypeCS>local</jov:TypeCS>", nullptr},
    };
    for (const auto& c : cases) {
        DexCoordinateSystemInfo system;
        c.fill(system);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteCoordSystemInfo(system); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelCoordSystemTest, PartsWithIds)
{
    DexCoordinateSystemInfo system;
    DexDatum datum;
    datum.SetName(Wide("WGS84 "));
    system.SetDatum(datum);
    system.GetGrid2Ground().SetMapScaleFactor(0.9996);
    system.SetLocalization(boost::make_shared<DexLocalization>());
    const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteCoordSystemInfo(system); });
    const std::string correction =
        WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGrid2Ground(system.GetGrid2Ground()); }).text;
    const std::string localization =
        WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteLocalization(*system.GetLocalization()); }).text;
    EXPECT_EQ(written.text, "<jov:TypeCS>local</jov:TypeCS><jov:Localization>" + localization +
                                "</jov:Localization><jov:Datum id=\"DTM1\">" + LocalizationDatumBody(datum) +
                                "</jov:Datum><jov:Grid2Ground>" + correction + "</jov:Grid2Ground>");
    EXPECT_TRUE(written.warnings.empty());
}

TEST(OstrelCoordSystemTest, GridAndGeoidWithIds)
{
    DexCoordinateSystemInfo system;
    auto grid = boost::make_shared<cs_utils::DexGrid>(Wide("UTM 32"));
    system.SetDefinition(2, nullptr, grid);
    auto geoid = boost::make_shared<cs_utils::DexGeoid>();
    geoid->SetName(Wide("G1"));
    system.SetGeoid(geoid);
    const std::string gridBody = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGrid(*grid); }).text;
    const std::string geoidBody = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGeoid(*geoid); }).text;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteCoordSystemInfo(system); }).text,
              "<jov:TypeCS>grid</jov:TypeCS><jov:Grid id=\"GRD1\">" + gridBody + "</jov:Grid><jov:Geoid id=\"GEO1\">" +
                  geoidBody + "</jov:Geoid>");
}

TEST(OstrelCoordSystemTest, SharedDatumIsWrittenUnderEachSystem)
{
    auto datum = boost::make_shared<DexDatum>();
    datum->SetName(Wide("ETRS89"));
    DexCoordinateSystemInfo first;
    DexCoordinateSystemInfo second;
    first.SetDefinition(0, datum, nullptr);
    second.SetDefinition(0, datum, nullptr);
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) {
                                 w.WriteCoordSystemInfo(first);
                                 w.WriteCoordSystemInfo(second);
                             }).text;
    const std::string body = LocalizationDatumBody(*datum);
    EXPECT_EQ(text, "<jov:TypeCS>datum_xyz</jov:TypeCS><jov:Datum id=\"DTM1\">" + body +
                        "</jov:Datum><jov:TypeCS>datum_xyz</jov:TypeCS><jov:Datum id=\"DTM2\">" + body +
                        "</jov:Datum>");
}

TEST(OstrelMeasurementSessionTest, Attributes)
{
    MeasurementSessionRefs deviceAndInfo;
    deviceAndInfo[MeasurementSessionRefs::Device] = Wide("DEV1");
    deviceAndInfo[MeasurementSessionRefs::ObservationInfo] = Wide("OBS1");
    MeasurementSessionRefs none;
    MeasurementSessionRefs all;
    const char* const ids[] = {"DEV2", "CON1", "DLR1", "ANT1", "COS1", "OBS2"};
    for (int part = 0; part < MeasurementSessionRefs::PartCount; ++part)
        all[MeasurementSessionRefs::Part(part)] = Wide(ids[part]);
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) {
                                 w.WriteMeasurementSession(deviceAndInfo);
                                 w.WriteMeasurementSession(none);
                                 w.WriteMeasurementSession(all);
                             }).text;
    EXPECT_EQ(text, "<jov:MeasurementSession id=\"MSS1\" deviceIdRef=\"DEV1\" obsInfoIdRef=\"OBS1\"/>"
                    "<jov:MeasurementSession id=\"MSS2\"/>"
                    "<jov:MeasurementSession id=\"MSS3\" deviceIdRef=\"DEV2\" controllerIdRef=\"CON1\" "
                    "dlRunIdRef=\"DLR1\" gpsAntIdRef=\"ANT1\" csIdRef=\"COS1\" obsInfoIdRef=\"OBS2\"/>");
}

TEST(OstrelMeasurementSessionTest, KeysOrderTheSessions)
{
    MeasurementSessionRefs session;
    session[MeasurementSessionRefs::Device] = Wide("DEV1");
    session[MeasurementSessionRefs::CoordSystem] = Wide("COS1");
    session[MeasurementSessionRefs::ObservationInfo] = Wide("OBS1");
    jov_text::CJovStringW key(u"left over");
    EXPECT_EQ(jov::test::Utf8(session.MakeKey(key)), "DEV1COS1OBS1");
    EXPECT_EQ(jov::test::Utf8(key), "DEV1COS1OBS1");

    // The exporter keeps one session per key in a map ordered by key.
    MeasurementSessionRefs later;
    later[MeasurementSessionRefs::Device] = Wide("DEV2");
    MeasurementSessionRefs earlier;
    earlier[MeasurementSessionRefs::Controller] = Wide("CON1");
    std::map<jov_text::CJovStringW, const MeasurementSessionRefs*> sessions;
    jov_text::CJovStringW text;
    for (const MeasurementSessionRefs* met : {&later, &earlier})
        sessions.emplace(met->MakeKey(text), met);
    const std::string written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) {
                                    for (const auto& entry : sessions)
                                        w.WriteMeasurementSession(*entry.second);
                                }).text;
    EXPECT_EQ(written, "<jov:MeasurementSession id=\"MSS1\" controllerIdRef=\"CON1\"/>"
                       "<jov:MeasurementSession id=\"MSS2\" deviceIdRef=\"DEV2\"/>");
}

} // namespace
} // namespace jov::ie
