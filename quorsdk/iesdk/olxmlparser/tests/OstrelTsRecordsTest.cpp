/*
 * Builds total-station records in memory and checks the XML that OstrelXmlElemWriter produces for
 * them, mostly as exact text. The tests pass a lambda to WriteOstrelRaw, which runs it on a writer
 * and returns the written text together with the warnings raised. Tables of cases pair a stored
 * code with its expected element and warning, so that defaults, known codes and unknown codes are
 * checked side by side. The comparisons fix child order, number of decimals and omitted defaults,
 * so a change to any of these in the writer shows up here.
 */
#include "OstrelRawDataTestSupport.h"

#include "ieObjects/IEObsSession.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::CountOstrelText;
using test::ExpectedOstrelWarnings;
using test::OstrelMeasIdListener;
using test::Wide;
using test::WriteOstrelRaw;

// Sets just the three strings. Date and TypeSurveyor keep their defaults, which the writer leaves
// out, so the result matches TsRecordsSurveyorText exactly. Change the two functions together.
DexTSSurveyorInfo TsRecordsSurveyor(const char* name)
{
    DexTSSurveyorInfo surveyor;
    surveyor.Name = Wide(name);
    surveyor.SerialNumber = Wide("SN");
    surveyor.Session = Wide("S1");
    return surveyor;
}

// Gives the text expected for TsRecordsSurveyor with the same name. The name is inserted without
// XML escaping, so pass names that contain no markup characters.
std::string TsRecordsSurveyorText(const char* name)
{
    return std::string("<jov:SurveyorInfo><jov:Name>") + name +
           "</jov:Name><jov:SerialNumber>SN</jov:SerialNumber><jov:Session>S1</jov:Session></jov:SurveyorInfo>";
}

// Covers the children that a record writes from its own values. A new record yields just an empty
// Name, and a height or depth of zero, like a NaN depth, adds no element.
TEST(OstrelTsCommonTest, CommonChildren)
{
    const struct {
        const char* what;
        // Changes a fresh record before it is written; an empty lambda leaves the defaults in
        // place.
        std::function<void(DexTSRawMlm&)> fill;
        std::string expected;
        // A null pointer means that the case must raise no warning.
        const char* warning;
    } cases[] = {
        {"new record", [](DexTSRawMlm&) {}, "<jov:Name></jov:Name>", nullptr},
        {"zero height and depth", [](DexTSRawMlm& r) { r.SetTargetHeight(0); r.SetDepth(0); },
         "<jov:Name></jov:Name>", nullptr},
        {"undefined depth", [](DexTSRawMlm& r) { r.SetDepth(std::nan("")); }, "<jov:Name></jov:Name>", nullptr},
        {"everything of its own",
         [](DexTSRawMlm& r) {
             r.SetName(Wide("P1"));
             r.SetTargetHeight(1.5);
             r.SetDepth(-0.25);
             DexTSRawData data(DexTSRawData::ContentHorizAngleOnly);
             data.SetValue(0, 10);
             r.SetTSData(data);
             // The same object is changed and used again. The expected text still has 10 in TSData
             // and 11 in TSAveragedData, so the record must hold its own copy of the first value;
             // sharing the object would give 11 twice.
             data.SetValue(0, 11);
             r.SetTSAveragedData(data);
             // A name source is written as a word, here "generated". The default source adds no
             // element, as the first case shows.
             r.SetNameSource(IDexTSRawDataInterface::NameGenerated);
             // The time is written in UTC: 1709278200 seconds after the epoch is
             // 2024-03-01T07:30:00Z, whatever the zone of the machine that runs the test.
             r.SetTime(CTime(1709278200));
             DexTSWeatherInfo weather;
             weather.TypeSun = 2;
             // The expected text has no WeatherInfo although the record holds one. For a station
             // the same call does write it, as BorrowedFromSessionAndStation checks.
             r.SetWeatherInfo(weather);
             r.SetSurveyorInfo(TsRecordsSurveyor("Ann"));
         },
         "<jov:Name>P1</jov:Name><jov:TargetHeight>1.500000</jov:TargetHeight><jov:Depth>-0.250000</jov:Depth>"
         "<jov:TSData><jov:HAOnly>10.000000</jov:HAOnly></jov:TSData>"
         "<jov:TSAveragedData><jov:HAOnly>11.000000</jov:HAOnly></jov:TSAveragedData>"
         "<jov:NameSource>generated</jov:NameSource><jov:Time>2024-03-01T07:30:00Z</jov:Time>" +
             TsRecordsSurveyorText("Ann"),
         nullptr},
        {"unknown name source", [](DexTSRawMlm& r) { r.SetNameSource(5); }, "<jov:Name></jov:Name>",
         "Unknown name source (5)"},
    };
    for (const auto& c : cases) {
        DexTSRawMlm record;
        c.fill(record);
        // The lambda writes the children without an enclosing element, so the expected text is a
        // fragment that starts with Name.
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawDataCommon(record); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

// An observation without its own surveyor or session pattern takes them from elsewhere. The
// surveyor comes from the session if that has one, otherwise from the station; here the pattern
// comes from the station in both writes.
TEST(OstrelTsCommonTest, BorrowedFromSessionAndStation)
{
    DexTSRawStn station(0);
    station.SetSurveyorInfo(TsRecordsSurveyor("Station"));
    DexTSSessionPattern pattern;
    pattern.Name = Wide("2 sets");
    pattern.HorizSet = 2;
    station.SetSessionPattern(pattern);
    DexTSWeatherInfo weather;
    weather.Pressure = 1002.5;
    station.SetWeatherInfo(weather);
    // The session starts without a surveyor, which makes the first write fall back to the
    // station's.
    DexTsObsSession session;

    DexTSRawMlm observation;
    observation.SetStation(&station);
    // The observation is given pointers, so the station and the session have to outlive it. The
    // surveyor added to the session further down appears in the second write without another call
    // to SetSession, which means the lookup happens while writing.
    observation.SetSession(&session);
    // Zero values are written too, unlike those of most optional children of a record. Set and
    // shot counts come out as decimals, so HorizSet 2 becomes 2.000000, while the direction and
    // the four limits are whole numbers.
    const std::string patternText =
        "<jov:SessionPattern><jov:Name>2 sets</jov:Name><jov:MeasureDirection>0</jov:MeasureDirection>"
        "<jov:HorizSet>2.000000</jov:HorizSet><jov:VertSet>0.000000</jov:VertSet>"
        "<jov:SlopeDistanceSet>0.000000</jov:SlopeDistanceSet><jov:SlopeDistanceShots>0.000000</jov:SlopeDistanceShots>"
        "<jov:HorizAngleDiffLimit>0</jov:HorizAngleDiffLimit><jov:VertAngleDiffLimit>0</jov:VertAngleDiffLimit>"
        "<jov:InSetDiffLimit>0</jov:InSetDiffLimit><jov:BetweenSetsDiffLimit>0</jov:BetweenSetsDiffLimit>"
        "<jov:VertAngleAveraging>false</jov:VertAngleAveraging>"
        "<jov:ManualObservation>false</jov:ManualObservation></jov:SessionPattern>";
    // The station's weather is not asked for an observation.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawDataCommon(observation); }).text,
              "<jov:Name></jov:Name>" + TsRecordsSurveyorText("Station") + patternText);

    // Now both sources have a surveyor and the session's must win; the pattern is still the
    // station's.
    session.SetSurveyorInfo(TsRecordsSurveyor("Session"));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawDataCommon(observation); }).text,
              "<jov:Name></jov:Name>" + TsRecordsSurveyorText("Session") + patternText);

    // A setup writes its weather; a temperature never measured stays -273.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawDataCommon(station); }).text,
              "<jov:Name></jov:Name><jov:WeatherInfo><jov:Temperature>-273.000000</jov:Temperature>"
              "<jov:Pressure>1002.500000</jov:Pressure></jov:WeatherInfo>" +
                  TsRecordsSurveyorText("Station") + patternText);
}

// Calls the writers of the small value records directly. They write just the children, and the
// caller supplies the enclosing element, as the SessionPattern text in the previous test shows.
TEST(OstrelTsCommonTest, ValueRecords)
{
    const DexTSSessionPattern zero;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteSessionPattern(zero); }).text,
              "<jov:Name></jov:Name><jov:MeasureDirection>0</jov:MeasureDirection><jov:HorizSet>0.000000</jov:HorizSet>"
              "<jov:VertSet>0.000000</jov:VertSet><jov:SlopeDistanceSet>0.000000</jov:SlopeDistanceSet>"
              "<jov:SlopeDistanceShots>0.000000</jov:SlopeDistanceShots>"
              "<jov:HorizAngleDiffLimit>0</jov:HorizAngleDiffLimit><jov:VertAngleDiffLimit>0</jov:VertAngleDiffLimit>"
              "<jov:InSetDiffLimit>0</jov:InSetDiffLimit><jov:BetweenSetsDiffLimit>0</jov:BetweenSetsDiffLimit>"
              "<jov:VertAngleAveraging>false</jov:VertAngleAveraging>"
              "<jov:ManualObservation>false</jov:ManualObservation>");

    DexTSSurveyorInfo surveyor;
    // The three strings are written even when empty, whereas Date and TypeSurveyor appear only
    // once they have been set.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteSurveyorInfo(surveyor); }).text,
              "<jov:Name></jov:Name><jov:SerialNumber></jov:SerialNumber><jov:Session></jov:Session>");
    surveyor.Date = CTime(1709278200);
    surveyor.TypeSurveyor = 3;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteSurveyorInfo(surveyor); }).text,
              "<jov:Name></jov:Name><jov:SerialNumber></jov:SerialNumber><jov:Session></jov:Session>"
              "<jov:Date>2024-03-01T07:30:00Z</jov:Date><jov:TypeSurveyor>3</jov:TypeSurveyor>");

    DexTSWeatherInfo weather;
    weather.TypeSun = 1;
    weather.TypeWind = 2;
    // Neither this temperature nor the humidity below appears in the expected text. A temperature
    // of 0 counts as not given, while the -273 of a new weather record is written, as the station
    // case above shows.
    weather.Temperature = 0;
    weather.Humidity = 80;
    weather.PPM = 4.5;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteWeatherInfo(weather); }).text,
              "<jov:TypeSun>1</jov:TypeSun><jov:TypeWind>2</jov:TypeWind><jov:PPM>4.500000</jov:PPM>");
}

// A backsight without data writes only its name. The check record then exercises note, state,
// coordinates and the reference to a design point in one write.
TEST(OstrelTsSightTest, BacksightsAndChecks)
{
    DexDesignPoint point;
    DexTSRawBS bare;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawBS(bare); }).text, "<jov:Name></jov:Name>");

    DexTSRawBkb check;
    check.SetNote(Wide("check"));
    check.SetState(IDexStateInterface::StateDeleted);
    // Values 0, 1 and 2 are north, east and height, so 1, 2, 3 appear in that order. Coordinates
    // have nine decimals, where angles and heights of targets have six.
    DexTSRawData xyz(DexTSRawData::ContentNorthEastHeight);
    xyz.SetValue(0, 1);
    xyz.SetValue(1, 2);
    xyz.SetValue(2, 3);
    check.SetXYZ(xyz);
    check.SetBSPoint(&point);
    const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) {
        // The point is written first by the same writer, so it receives the id DPT1 that BSPoint
        // refers to afterwards.
        w.WritePlanEntity(point, false, false, nullptr);
        w.WriteTsRawBS(check);
    });
    // Only the end of the text is compared. What the design point itself contains does not matter
    // to this test, apart from its opening tag and id.
    const std::string tail = "<jov:Name></jov:Name><jov:Note>check</jov:Note><jov:State>deleted</jov:State>"
                             "<jov:XYZ><jov:NEH><jov:North>1.000000000</jov:North><jov:East>2.000000000</jov:East>"
                             "<jov:Height>3.000000000</jov:Height></jov:NEH></jov:XYZ><jov:BSPoint idRef=\"DPT1\"/>";
    EXPECT_EQ(written.text.find("<jov:DesignPoint id=\"DPT1\""), 0u) << written.text;
    // The subtraction below is unsigned. With a text shorter than the tail it would wrap round to
    // a huge offset and substr would throw, so the test has to stop here first.
    ASSERT_GE(written.text.size(), tail.size());
    EXPECT_EQ(written.text.substr(written.text.size() - tail.size()), tail);
}

// Checks how the used-data and used-coordinates codes turn into words, first for resection shots
// and then for the shots of reference lines and directions, which have a shorter set of codes.
TEST(OstrelTsSetupTest, UsedDataAndCoordinates)
{
    const struct {
        const char* what;
        int usedData;
        int usedCoordinates;
        // Holds only what follows the empty name. The codes 0 for data and 3 for coordinates are
        // the defaults and write nothing, so "horizontal only" has no UsedCoordinates element.
        std::string expected;
        const char* warning;
    } cases[] = {
        {"new shot", 0, 3, "", nullptr},
        {"horizontal only", 1, 3, "<jov:UsedData>h</jov:UsedData>", nullptr},
        {"none used", 7, 0, "<jov:UsedData>none</jov:UsedData><jov:UsedCoordinates>none</jov:UsedCoordinates>",
         nullptr},
        {"unknown used data", 9, 2,
         "<jov:UsedData>none</jov:UsedData><jov:UsedCoordinates>vertical</jov:UsedCoordinates>",
         "Unknown used data type (9)"},
        {"unknown used coordinates", 0, 4, "", "Unknown used coordinates type (4)"},
    };
    // The two unknown codes end differently: used data 9 is written as "none" with a warning,
    // while used coordinates 4 gives a warning and no element.
    for (const auto& c : cases) {
        DexTSRawResShot shot;
        shot.SetUsedData(c.usedData);
        shot.SetUsedCoordinates(c.usedCoordinates);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawResShot(shot); });
        EXPECT_EQ(written.text, "<jov:Name></jov:Name>" + c.expected) << c.what;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }

    // The same code means something else here than in a resection shot: 1 is "hv", not "h". Code 2
    // is already unknown, and it is reported and left out instead of being written as "none".
    const struct {
        int usedData;
        const char* lineText;
        const char* warning;
    } referenceCases[] = {
        {0, "", nullptr},
        {1, "<jov:UsedData>hv</jov:UsedData>", nullptr},
        {2, "", "Unknown used data type (2)"},
    };
    for (const auto& c : referenceCases) {
        DexTSRawRefLineShot lineShot;
        lineShot.SetUsedData(c.usedData);
        auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawRefLineShot(lineShot); });
        // Both offsets are written even at 0.
        EXPECT_EQ(written.text, std::string("<jov:Name></jov:Name>") + c.lineText +
                                    "<jov:HorizontalOffset>0.000000</jov:HorizontalOffset>"
                                    "<jov:VerticalOffset>0.000000</jov:VerticalOffset>")
            << c.usedData;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.usedData;

        // A direction shot follows the same table as the line shot but has no offsets, so its name
        // and the optional UsedData are the whole text.
        DexTSRawRefDirectionShot directionShot;
        directionShot.SetUsedData(c.usedData);
        written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawRefDirectionShot(directionShot); });
        EXPECT_EQ(written.text, std::string("<jov:Name></jov:Name>") + c.lineText) << c.usedData;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.usedData;
    }
}

TEST(OstrelTsSetupTest, ResectionShotWithResidualsAndCoordinates)
{
    DexTSRawResShot shot;
    auto residuals = std::make_unique<DexTSRawData>(DexTSRawData::ContentAngles);
    // Value 0 is the horizontal angle and value 1 the vertical one. The vertical angle changes
    // sign on writing: 0.002 here is expected as -0.002000, while the horizontal 0.001 keeps its
    // sign.
    residuals->SetValue(0, 0.001);
    residuals->SetValue(1, 0.002);
    // The shot takes ownership of the residuals, so their values must be set before the move; the
    // local pointer is empty afterwards.
    shot.SetHVSResiduals(std::move(residuals));
    shot.SetCoordinates(DexPosition3D(1, 2, 3));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawResShot(shot); }).text,
              "<jov:Name></jov:Name><jov:HVSResidials><jov:HV><jov:HorizAngle>0.001000</jov:HorizAngle>"
              "<jov:VertAngle>-0.002000</jov:VertAngle></jov:HV></jov:HVSResidials>"
              "<jov:Coordinates><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y><jov:Z>3.000000000</jov:Z>"
              "</jov:Coordinates>");
}

// StdDeviation is the one child that is present even for a new object, where it is empty; the
// others appear only when they differ from their defaults.
TEST(OstrelTsSetupTest, AdditionalResectionData)
{
    const struct {
        const char* what;
        std::function<void(DexAdditionalResectionData&)> fill;
        // Dimension 3 is a known code for "undefined" and gives no warning. Dimension 4 gives the
        // same word but is reported, and an unknown scale option is reported and left out.
        std::string expected;
        const char* warning;
    } cases[] = {
        {"new", [](DexAdditionalResectionData&) {}, "<jov:StdDeviation></jov:StdDeviation>", nullptr},
        {"undefined dimension", [](DexAdditionalResectionData& d) { d.TypeDimension = 3; },
         "<jov:TypeDimension>undefined</jov:TypeDimension><jov:StdDeviation></jov:StdDeviation>", nullptr},
        {"unknown dimension", [](DexAdditionalResectionData& d) { d.TypeDimension = 4; },
         "<jov:TypeDimension>undefined</jov:TypeDimension><jov:StdDeviation></jov:StdDeviation>",
         "Unknown type dimension (4)"},
        {"unknown scale option", [](DexAdditionalResectionData& d) { d.ScaleOpt = -1; },
         "<jov:StdDeviation></jov:StdDeviation>", "Unknown scale option (-1)"},
        {"everything",
         [](DexAdditionalResectionData& d) {
             // The codes are not the written words: dimension 2 stands for "3d", and scale option
             // 2 below stands for "estimate_and_use".
             d.TypeDimension = 2;
             d.Orientation = 12.5;
             d.StdDeviation = DexPosition3D(0.001, 0.002, 0.003);
             d.Scale = 1.0001;
             d.OrientationStdDev = 0.01;
             d.ScaleOpt = 2;
         },
         "<jov:TypeDimension>3d</jov:TypeDimension><jov:Orientation>12.500000</jov:Orientation>"
         "<jov:StdDeviation><jov:X>0.001000000</jov:X><jov:Y>0.002000000</jov:Y><jov:Z>0.003000000</jov:Z></jov:StdDeviation>"
         "<jov:Scale>1.000100</jov:Scale><jov:OrientationStdDev>0.010000</jov:OrientationStdDev>"
         "<jov:ScaleOpt>estimate_and_use</jov:ScaleOpt>",
         nullptr},
    };
    for (const auto& c : cases) {
        DexAdditionalResectionData data;
        c.fill(data);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteAdditionalResectionData(data); });
        EXPECT_EQ(written.text, c.expected) << c.what;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

// Builds a complete setup for each hold direction to fix the order of its parts: resection,
// additional resection data, note, scale, reference line, reference direction.
TEST(OstrelTsSetupTest, StationSetup)
{
    DexTSRawStn bare(0);
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawStn(bare); }).text, "<jov:Name></jov:Name>");

    // Hold 1 is written as nothing and gives no warning, so a reader has to take a missing Hold as
    // 1. The unknown code 3 has the same text but is reported.
    const struct {
        int hold;
        const char* text;
        const char* warning;
    } holds[] = {
        {1, "", nullptr},
        {0, "<jov:Hold>left</jov:Hold>", nullptr},
        {2, "<jov:Hold>right</jov:Hold>", nullptr},
        {3, "", "Unknown hold direction (3)"},
    };
    for (const auto& h : holds) {
        DexTSRawStn station(0);
        station.SetName(Wide("STN1"));
        station.SetNote(Wide("setup"));
        station.SetScale(0.9996);
        auto resection = std::make_unique<DexTSRawResection>();
        resection->SetName(Wide("R1"));
        // The resection is filled before it is handed to the station, because the move below
        // leaves the local pointer empty. The line and the direction follow the same pattern.
        resection->AddShot(std::make_unique<DexTSRawResShot>());
        station.AddResection(std::move(resection));
        station.SetAdditionalResectionData(std::make_unique<DexAdditionalResectionData>());
        auto line = std::make_unique<DexTSRawRefLine>();
        // This name also reaches the unnamed shot below, whose Name is expected as L1. Hold
        // follows the shots, which is why the expected text is split around it.
        line->SetName(Wide("L1"));
        line->SetHold(h.hold);
        line->AddShot(std::make_unique<DexTSRawRefLineShot>());
        station.SetReferenceLine(std::move(line));
        // A direction without shots is still written, with its name alone.
        auto direction = std::make_unique<DexTSRawRefDirection>();
        direction->SetName(Wide("D1"));
        station.SetReferenceDirection(std::move(direction));
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawStn(station); });
        // Shots without a name take their list's.
        EXPECT_EQ(written.text,
                  std::string("<jov:Name>STN1</jov:Name><jov:Resection><jov:Name>R1</jov:Name><jov:ResShot>"
                              "<jov:Name>R1</jov:Name></jov:ResShot></jov:Resection>"
                              "<jov:AdditionalResectionData><jov:StdDeviation></jov:StdDeviation>"
                              "</jov:AdditionalResectionData><jov:Note>setup</jov:Note>"
                              "<jov:Scale>0.999600</jov:Scale><jov:ReferenceLine><jov:Name>L1</jov:Name>"
                              "<jov:RefLineShot><jov:Name>L1</jov:Name>"
                              "<jov:HorizontalOffset>0.000000</jov:HorizontalOffset>"
                              "<jov:VerticalOffset>0.000000</jov:VerticalOffset></jov:RefLineShot>") +
                      h.text +
                      "</jov:ReferenceLine><jov:ReferenceDirection><jov:Name>D1</jov:Name>"
                      "</jov:ReferenceDirection>")
            << h.hold;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(h.warning)) << h.hold;
    }
}

// Codes and photo notes sit at different places in a setup and in a
// foresight.
TEST(OstrelTsSetupTest, CodesAndPhotoNotes)
{
    // Builds a new set at each call, since a setup and a foresight each take ownership of the
    // notes they are given.
    const auto photoNotes = [] {
        auto notes = std::make_unique<DexPhotoNotes>();
        auto note = std::make_unique<DexPhotoNote>();
        note->SetValue(DexPhotoNote::Azimuth, 30);
        notes->AddPhotoNote(std::move(note));
        return notes;
    };
    // Declared before the station and the foresight, and therefore destroyed after them, because
    // the code values are built from its address.
    DexCodeDescription entry(Wide("TREE"));
    DexTSRawStn station(0);
    station.AddCodeValues(std::make_unique<DexCodeValues>(&entry));
    // The same entry is added twice on purpose: repeated codes are not merged, so two Code
    // elements are expected.
    station.AddCodeValues(std::make_unique<DexCodeValues>(&entry));
    // A code without its library entry cannot be read back; it is left out.
    station.AddCodeValues(std::make_unique<DexCodeValues>(nullptr));
    station.SetPhotoNotes(photoNotes());
    station.SetNote(Wide("n"));
    station.AddResection(std::make_unique<DexTSRawResection>());
    const std::string setup = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawStn(station); }).text;
    EXPECT_EQ(CountOstrelText(setup, "<jov:Code>"), 2) << setup;
    EXPECT_EQ(CountOstrelText(setup, "<jov:PhotoNote>"), 1) << setup;
    // Compares the last closing tag of the codes with the first resection, which puts both codes
    // before it. If the tag on the left is missing, the search returns npos, the largest value,
    // and the comparison fails.
    EXPECT_LT(setup.rfind("</jov:Code>"), setup.find("<jov:Resection>")) << setup;
    EXPECT_LT(setup.find("</jov:Resection>"), setup.find("<jov:PhotoNote>")) << setup;
    EXPECT_LT(setup.find("</jov:PhotoNote>"), setup.find("<jov:Note>n</jov:Note>")) << setup;

    DexTSRawFS foresight(0, 0);
    foresight.AddCodeValues(std::make_unique<DexCodeValues>(&entry));
    foresight.SetPhotoNotes(photoNotes());
    const std::string shot = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawFS(foresight); }).text;
    EXPECT_EQ(CountOstrelText(shot, "<jov:Code>"), 1) << shot;
    // In a foresight the photo notes come between the measure type and the codes, whereas in the
    // setup above the codes come first.
    EXPECT_LT(shot.find("</jov:TypeMeasure>"), shot.find("<jov:PhotoNote>")) << shot;
    EXPECT_LT(shot.find("</jov:PhotoNote>"), shot.find("<jov:Code>")) << shot;
}

// Writes a record of each listed kind through WriteTsRawData, which chooses the element from the
// kind. Shots of reference lines and directions have no element of their own at this level;
// StationSetup shows a line shot written inside its line instead.
TEST(OstrelTsObservationTest, ItemElementByRecordKind)
{
    DexTSRawBkb check;
    DexTSRawBS backsight;
    DexTSRawFS foresight(0, 0);
    DexTSRawSS sideshot(0);
    DexTSRawMlm missingLine;
    DexTSRawResShot resectionShot;
    DexTSRawRefLineShot lineShot;
    DexTSRawRefDirectionShot directionShot;
    DexTSRawStn station(0);
    DexTSRawStakeout stakeout(0);
    const struct {
        const IDexTSRawDataInterface* record;
        const char* element; // none: reported and skipped
        const char* warning;
    } cases[] = {
        {&check, "jov:TSRawBKB", nullptr},
        {&backsight, "jov:TSRawBS", nullptr},
        {&foresight, "jov:TSRawFS", nullptr},
        {&sideshot, "jov:TSRawSS", nullptr},
        {&missingLine, "jov:TSRawMlm", nullptr},
        {&resectionShot, "jov:TSRawResShot", nullptr},
        {&lineShot, nullptr, "Unknown TS data type (6)"},
        {&directionShot, nullptr, "Unknown TS data type (7)"},
        {&station, "jov:TSRawStn", nullptr},
        {&stakeout, "jov:TSRawStakeout", nullptr},
    };
    for (const auto& c : cases) {
        // A new listener for each case keeps its object list to the current record. The expected
        // id is RTS1 every time, since each call of WriteOstrelRaw numbers its records afresh.
        OstrelMeasIdListener listener;
        const auto written =
            WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawData(*c.record, false); }, &listener);
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.record->GetTSKind();
        if (c.element == nullptr) {
            EXPECT_EQ(written.text, "") << c.record->GetTSKind();
            // A record that is skipped must not be reported to the listener either.
            EXPECT_TRUE(listener.Objects().empty());
            // The checks below build tags from the element name, which is null in these cases.
            continue;
        }
        const std::string start = std::string("<") + c.element + " id=\"RTS1\" measIdRef=\"MSS1\">";
        const std::string end = std::string("</") + c.element + ">";
        // A search backwards from position 0 can match only at the very start, so this tests for a
        // prefix.
        EXPECT_EQ(written.text.rfind(start, 0), 0u) << written.text;
        EXPECT_EQ(written.text.substr(written.text.size() - end.size()), end) << written.text;
        ASSERT_EQ(listener.Objects().size(), 1u);
        // The listener keeps pointers to the base interface. The cast gives the record's address
        // as that type, so the same object is compared and not merely an equal one.
        EXPECT_EQ(listener.Objects()[0], static_cast<const IDexRawDataInterface*>(c.record));
    }
}

// The flag chooses between idRef and id. One writer gives the same object the same number, so both
// elements say RTS1, and the reference still carries its children. No listener is passed, and no
// measIdRef is expected.
TEST(OstrelTsObservationTest, References)
{
    DexTSRawMlm missingLine;
    const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) {
        w.WriteTsRawData(missingLine, true);
        w.WriteTsRawData(missingLine, false);
    });
    // A missing-line measurement names its second point even when empty.
    EXPECT_EQ(written.text, "<jov:TSRawMlm idRef=\"RTS1\"><jov:Name></jov:Name><jov:SecondPointName></jov:SecondPointName>"
                            "</jov:TSRawMlm><jov:TSRawMlm id=\"RTS1\"><jov:Name></jov:Name>"
                            "<jov:SecondPointName></jov:SecondPointName></jov:TSRawMlm>");
}

// Covers the first code, the last one and one between them. The unknown code 11 falls back to
// "simple_shot" with a warning, so TypeMeasure is present in each case.
TEST(OstrelTsObservationTest, ForesightsAndSideshots)
{
    const struct {
        int typeMeasure;
        const char* word;
        const char* warning;
    } cases[] = {
        {0, "simple_shot", nullptr},
        {5, "hidden_point_offset", nullptr},
        {10, "left_right_offset", nullptr},
        {11, "simple_shot", "Unknown FS measure type (11)"},
    };
    for (const auto& c : cases) {
        DexTSRawFS foresight(c.typeMeasure, 0);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawFS(foresight); });
        EXPECT_EQ(written.text, std::string("<jov:Name></jov:Name><jov:TypeMeasure>") + c.word + "</jov:TypeMeasure>")
            << c.typeMeasure;
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.typeMeasure;
    }

    // A sideshot adds to the foresight's children a second measurement, coordinates and image
    // names, in that order. Images of one kind keep the order in which they were added.
    DexTSRawSS sideshot(0);
    DexTSRawData second(DexTSRawData::ContentSlopeDistanceOnly);
    second.SetValue(0, 12);
    sideshot.SetSecondRawData(second);
    sideshot.SetCoordinates(DexPosition3D(1, 2, 3));
    sideshot.AddImage(DexTSRawSS::ImageTelescopic, Wide("t1.jpg"));
    sideshot.AddImage(DexTSRawSS::ImageTelescopic, Wide("t2.jpg"));
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawSS(sideshot); }).text,
              "<jov:Name></jov:Name><jov:TypeMeasure>simple_shot</jov:TypeMeasure>"
              "<jov:SecondRawData><jov:SDOnly>12.000000</jov:SDOnly></jov:SecondRawData>"
              "<jov:Coordinates><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y><jov:Z>3.000000000</jov:Z>"
              "</jov:Coordinates><jov:TelescopicImage>t1.jpg</jov:TelescopicImage>"
              "<jov:TelescopicImage>t2.jpg</jov:TelescopicImage>");
    // The wide-view image must directly follow the last telescopic one, with nothing between them.
    sideshot.AddImage(DexTSRawSS::ImageWideview, Wide("w1.jpg"));
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawSS(sideshot); }).text;
    EXPECT_EQ(CountOstrelText(text, "<jov:TelescopicImage>"), 2);
    EXPECT_NE(text.find("</jov:TelescopicImage><jov:WideviewImage>w1.jpg</jov:WideviewImage>"), std::string::npos);
}

// Only the design station is set, yet elements for the other three are expected as well.
TEST(OstrelTsObservationTest, StakeoutWritesItsFourStations)
{
    DexTSRawStakeout stakeout(0);
    DexStation design(DexStation::DefaultPointFlags, 2);
    design.Set(10, 20, 30);
    design.SetName(Wide("D1"));
    stakeout.SetStakeoutStation(DexTSRawStakeout::DesignStation, design);
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteTsRawStakeout(stakeout); }).text;
    const char* const names[] = {"<jov:DesignStation>", "<jov:MeasuredStation>", "<jov:EndStation>",
                                 "<jov:PtlStation>"};
    std::size_t at = 0;
    for (const char* name : names) {
        // Each search starts where the previous name was found, so the test checks the order of
        // the four elements and not just their presence.
        const std::size_t next = text.find(name, at);
        // Has to stop the test, because npos would otherwise become the start of the next search.
        ASSERT_NE(next, std::string::npos) << name << " in " << text;
        at = next;
    }
    // The first value of Set is the north. The text is compared only up to the decimal point, so
    // this check does not depend on the number of decimals.
    EXPECT_NE(text.find("<jov:DesignStation><jov:Name>D1</jov:Name><jov:Position><jov:NEH><jov:North>10."),
              std::string::npos)
        << text;
}

} // namespace
} // namespace jov::ie
