// Total-station shots and raw notes read from crafted observation sessions.

#include "OstrelRawReading.h"

#include "ieObjects/IEPoints.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelSessionReader;
using test::Utf8;

// Wraps the elements in one session. It returns just that element, so a test can append others,
// such as PlanEntities, after it.
std::string OstrelObservedXml(const std::string& elements)
{
    return "<jov:ObservationSession>" + elements + "</jov:ObservationSession>";
}

// The name is "P" followed by the id, so RTS1 is called PRTS1, and measIdRef is fixed at MSS1. The
// children are inserted unchanged after Name and must be well-formed.
std::string OstrelShotXml(const std::string& element, const std::string& id, const std::string& children)
{
    return "<" + element + " id=\"" + id + "\" measIdRef=\"MSS1\"><jov:Name>P" + id + "</jov:Name>" + children +
           "</" + element + ">";
}

// The measure type is part of what the listener is told on creation, so it must be known first.
// Without it no foresight is created; an unknown word is reported and read as type 0.
TEST(OstrelTsShotsReadTest, ForesightMeasureTypesAreReadBeforeTheRecord)
{
    const struct {
        const char* what;
        std::string typeMeasure;
        // The parts are record kind, id, measurement id and measure type: "85:RTS1:MSS1:4" is a
        // foresight of type 4. Words match whatever their case, as HA_VA_OFFSET shows.
        std::vector<std::string> created;
        std::vector<std::string> messages;
    } cases[] = {
        {"no type", "", {}, {"Required child jov:TypeMeasure not found for element jov:TSRawFS"}},
        {"capitals", "<jov:TypeMeasure>HA_VA_OFFSET</jov:TypeMeasure>", {"85:RTS1:MSS1:4"}, {}},
        {"unknown", "<jov:TypeMeasure>laser</jov:TypeMeasure>", {"85:RTS1:MSS1:0"},
         {"Unknown FS measure type (laser)"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        read.Read(OstrelObservedXml(OstrelShotXml("jov:TSRawFS", "RTS1", entry.typeMeasure)));
        EXPECT_EQ(read.listener.created, entry.created) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
    // A missing-line record without SecondPointName is not created at all, which is why the writer
    // has to name the second point even when it is empty.
    OstrelSessionReader mlm;
    mlm.Read(OstrelObservedXml(OstrelShotXml("jov:TSRawMlm", "RTS1", "")));
    EXPECT_TRUE(mlm.listener.created.empty());
}

// When the listener refuses a record, reading goes on and ends with DoneWithErrors. The message
// names the id, except for TSRawBKB.
TEST(OstrelTsShotsReadTest, RefusalsNameTheirIdExceptForChecks)
{
    const struct {
        const char* element;
        int kind;
        std::string message;
    } cases[] = {
        {"jov:TSRawBKB", 83, "TS raw bkb not added"},
        {"jov:TSRawBS", 84, "TS raw bs RTS1 not added"},
        {"jov:TSRawStakeout", 90, "TS raw stakeout RTS1 not added"},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        read.listener.refusedKinds.insert(entry.kind);
        EXPECT_EQ(read.Read(OstrelObservedXml(OstrelShotXml(entry.element, "RTS1", ""))), result_code::DoneWithErrors);
        EXPECT_EQ(read.Messages(), std::vector<std::string>{entry.message}) << entry.element;
        // A refused record must not be linked afterwards.
        EXPECT_TRUE(read.listener.linked.empty()) << entry.element;
    }
}

// Parts that cannot be understood do not cost the record: an unknown name source is reported and
// read as 0, and an empty XYZ is reported but still leaves an XYZ object. An XYZ without Height is
// accepted silently.
TEST(OstrelTsShotsReadTest, NameSourcesAndSights)
{
    const struct {
        const char* what;
        std::string children;
        int nameSource;
        bool hasXyz;
        std::vector<std::string> messages;
    } cases[] = {
        {"absent", "", 0, false, {}},
        {"generated in capitals", "<jov:NameSource>GENERATED</jov:NameSource>", 1, false, {}},
        {"other word", "<jov:NameSource>dbx</jov:NameSource>", 0, false, {"Unknown name source (dbx)"}},
        {"xyz", "<jov:XYZ><jov:NEH><jov:North>1</jov:North><jov:East>2</jov:East></jov:NEH></jov:XYZ>", 0, true, {}},
        {"empty xyz", "<jov:XYZ/>", 0, true, {"Data not valid for TS raw data"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        read.Read(OstrelObservedXml(OstrelShotXml("jov:TSRawBS", "RTS1", entry.children)));
        const auto* record = read.listener.Raw<DexTSRawBS>(0);
        ASSERT_NE(record, nullptr) << entry.what;
        EXPECT_EQ(record->GetNameSource(), entry.nameSource) << entry.what;
        EXPECT_EQ(record->GetXYZ() != nullptr, entry.hasXyz) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// The design point stands after the session that refers to it, so references can be resolved only
// once the later elements have been read.
TEST(OstrelTsShotsReadTest, BacksightPointsResolveToDesignPoints)
{
    OstrelSessionReader read;
    EXPECT_EQ(read.Read(OstrelObservedXml(OstrelShotXml("jov:TSRawBS", "RTS1", "<jov:BSPoint idRef=\"DPT5\"/>") +
                                          OstrelShotXml("jov:TSRawBKB", "RTS2", "<jov:BSPoint idRef=\"LAY1\"/>") +
                                          OstrelShotXml("jov:TSRawBKB", "RTS3", "<jov:BSPoint/>")) +
                        "<jov:PlanEntities>" + test::OstrelDesignPointXml("DPT5", "B") + "</jov:PlanEntities>"),
              result_code::DoneWithErrors);
    // All three records are kept; a bad reference costs only the link to the point.
    ASSERT_EQ(read.listener.raw.size(), 3u);
    ASSERT_EQ(read.listener.objects.size(), 1u);
    EXPECT_EQ(read.listener.Raw<DexTSRawBS>(0)->GetBSPoint(), read.listener.objects[0].get());
    EXPECT_EQ(read.listener.Raw<DexTSRawBkb>(1)->GetBSPoint(), nullptr);
    // LAY1 is used by the second record and the missing idRef belongs to the third, yet LAY1 is
    // reported last. Unresolved ids are counted and reported at the end, not where they occur.
    EXPECT_EQ(read.Messages(),
              (std::vector<std::string>{"Required attribute idRef not found for element jov:BSPoint",
                                        "LAY1 not found: 1 references to it are left out"}));
}

// Reads a sideshot with many of its parts at once. The second measurement follows the coordinates
// here, unlike in the writer's order, and the two image kinds are mixed; neither may cause a
// message.
TEST(OstrelTsShotsReadTest, PositionPartsAndRecords)
{
    OstrelSessionReader read;
    read.Read(OstrelObservedXml(OstrelShotXml(
        "jov:TSRawSS", "RTS1",
        "<jov:TypeMeasure>simple_shot</jov:TypeMeasure><jov:TargetHeight>1.5</jov:TargetHeight>"
        "<jov:TSData><jov:HAOnly>10</jov:HAOnly></jov:TSData><jov:WeatherInfo/><jov:SurveyorInfo><jov:Name>S"
        "</jov:Name><jov:SerialNumber>1</jov:SerialNumber><jov:Session>A</jov:Session></jov:SurveyorInfo>"
        "<jov:Coordinates><jov:X>1</jov:X><jov:Y>2</jov:Y><jov:Z>3</jov:Z></jov:Coordinates><jov:Note>n</jov:Note>"
        "<jov:State>deleted</jov:State><jov:SecondRawData><jov:HDOnly>4</jov:HDOnly></jov:SecondRawData>"
        "<jov:TelescopicImage>t1</jov:TelescopicImage><jov:WideviewImage>w1</jov:WideviewImage>"
        "<jov:TelescopicImage>t2</jov:TelescopicImage>")));
    EXPECT_TRUE(read.Messages().empty());
    const auto* shot = read.listener.Raw<DexTSRawSS>(0);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(Utf8(shot->GetName()), "PRTS1");
    EXPECT_EQ(shot->GetTargetHeight(), 1.5);
    ASSERT_NE(shot->GetTSData(), nullptr);
    EXPECT_EQ(shot->GetTSData()->GetContentType(), 6);
    ASSERT_NE(shot->GetSecondRawData(), nullptr);
    EXPECT_EQ(shot->GetSecondRawData()->GetValue(0), 4.0);
    DexTSWeatherInfo weather;
    ASSERT_TRUE(shot->GetWeatherInfo(weather));
    // An empty WeatherInfo still counts as present, and its missing temperature is read as 0. This
    // fits the writer, which leaves out a temperature of 0.
    EXPECT_EQ(weather.Temperature, 0.0);
    DexTSSurveyorInfo surveyor;
    ASSERT_TRUE(shot->GetSurveyorInfo(surveyor));
    EXPECT_EQ(Utf8(surveyor.Session), "A");
    EXPECT_EQ(Utf8(shot->GetNote()), "n");
    EXPECT_EQ(shot->GetState(), 0);
    // Images are counted separately for each kind: 1 is telescopic and 0 is wide view. The file
    // has t1, w1, t2, so index 1 of the telescopic images is t2.
    ASSERT_EQ(shot->GetImageCount(1), 2);
    EXPECT_EQ(Utf8(shot->GetImage(1, 1)), "t2");
    EXPECT_EQ(Utf8(shot->GetImage(0, 0)), "w1");
}

// A required child that is missing is reported, but the record around it survives: the first half
// loses only its session pattern, the second only a stakeout station.
TEST(OstrelTsShotsReadTest, IncompletePartsFailTheElement)
{
    // Neither VertAngleAveraging nor ManualObservation is given, and only the second is reported,
    // so the first is optional.
    const std::string pattern =
        "<jov:SessionPattern><jov:Name>N</jov:Name><jov:MeasureDirection>1</jov:MeasureDirection><jov:HorizSet>2"
        "</jov:HorizSet><jov:VertSet>2</jov:VertSet><jov:SlopeDistanceSet>1</jov:SlopeDistanceSet>"
        "<jov:SlopeDistanceShots>1</jov:SlopeDistanceShots><jov:HorizAngleDiffLimit>5</jov:HorizAngleDiffLimit>"
        "<jov:VertAngleDiffLimit>5</jov:VertAngleDiffLimit><jov:InSetDiffLimit>5</jov:InSetDiffLimit>"
        "<jov:BetweenSetsDiffLimit>5</jov:BetweenSetsDiffLimit></jov:SessionPattern>";
    OstrelSessionReader read;
    // SecondPointName is supplied so that the record itself is created and only the pattern can
    // fail.
    read.Read(OstrelObservedXml(OstrelShotXml("jov:TSRawMlm", "RTS1",
                                              "<jov:SecondPointName>Q</jov:SecondPointName>" + pattern)));
    ASSERT_NE(read.listener.Raw<DexTSRawMlm>(0), nullptr);
    DexTSSessionPattern stored;
    EXPECT_FALSE(read.listener.Raw<DexTSRawMlm>(0)->GetSessionPattern(stored));
    EXPECT_EQ(read.Messages(), std::vector<std::string>{
                                   "Required child jov:ManualObservation not found for element jov:SessionPattern"});

    const std::string station = "<jov:Station>" + test::OstrelStationBody("S", 1, 2) + "</jov:Station>";
    const auto slot = [&](const std::string& name) {
        return "<" + name + ">" + test::OstrelStationBody("S", 1, 2) + "</" + name + ">";
    };
    OstrelSessionReader stakeout;
    stakeout.Read(OstrelObservedXml(OstrelShotXml(
        "jov:TSRawStakeout", "RTS1",
        slot("jov:DesignStation") + slot("jov:MeasuredStation") + slot("jov:EndStation"))));
    const auto* record = stakeout.listener.Raw<DexTSRawStakeout>(0);
    ASSERT_NE(record, nullptr);
    // Stations that were read before the missing one was noticed stay in the record.
    EXPECT_EQ(Utf8(record->GetStakeoutStation(2).GetName()), "S");
    EXPECT_EQ(stakeout.Messages(),
              std::vector<std::string>{"Required child jov:PtlStation not found for element jov:TSRawStakeout"});
}

// The third part of the created entry is empty because a raw note has no measurement id. Its Text
// becomes the record's name, and without a time element the time stays at its default.
TEST(OstrelTsShotsReadTest, RawNotesCarryNoSession)
{
    OstrelSessionReader read;
    read.Read(OstrelObservedXml("<jov:RawNote id=\"RNT1\"><jov:Text>hello</jov:Text></jov:RawNote>"));
    EXPECT_EQ(read.listener.created, std::vector<std::string>{"27:RNT1::0"});
    const auto* note = read.listener.Raw<DexRawNote>(0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Utf8(note->GetName()), "hello");
    EXPECT_EQ(note->GetTime(), CTime());
}

} // namespace
} // namespace jov::ie
