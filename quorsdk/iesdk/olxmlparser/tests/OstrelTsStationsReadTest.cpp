// Total-station setups, resections and reference lines read from crafted
// observation sessions.

#include "OstrelRawReading.h"

#include "ieObjects/IETSRawStn.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelSessionReader;
using test::Utf8;

// Puts the children after the name of a single station in a single session, so the station is the
// record that OstrelReadStation() fetches at index 0.
std::string OstrelStationXml(const std::string& children)
{
    return "<jov:ObservationSession><jov:TSRawStn id=\"RTS1\" measIdRef=\"MSS1\"><jov:Name>S</jov:Name>" + children +
           "</jov:TSRawStn></jov:ObservationSession>";
}

// An empty name still writes an empty Name element. StationParts depends on that to see which name
// a nameless shot or resection takes instead.
std::string OstrelResShotXml(const std::string& name, const std::string& children)
{
    return "<jov:ResShot><jov:Name>" + name + "</jov:Name>" + children + "</jov:ResShot>";
}

// Gives null when no station came through, so the tests check the pointer before they use it.
const DexTSRawStn* OstrelReadStation(const OstrelSessionReader& read)
{
    return read.listener.Raw<DexTSRawStn>(0);
}

TEST(OstrelTsStationsReadTest, StationParts)
{
    OstrelSessionReader read;
    EXPECT_EQ(read.Read(OstrelStationXml(
                  "<jov:Resection><jov:Name>R1</jov:Name>" + OstrelResShotXml("", "") + OstrelResShotXml("A", "") +
                  "</jov:Resection><jov:Resection><jov:Name></jov:Name>" + OstrelResShotXml("", "") +
                  OstrelResShotXml("B", "<jov:UsedData>HV</jov:UsedData>") +
                  "</jov:Resection><jov:ReferenceLine><jov:Name>L1</jov:Name></jov:ReferenceLine>"
                  "<jov:ReferenceLine><jov:Name>L2</jov:Name><jov:Hold>Left</jov:Hold></jov:ReferenceLine>")),
              result_code::Success);
    const DexTSRawStn* station = OstrelReadStation(read);
    ASSERT_NE(station, nullptr);
    // The input has no Scale element, so 1.0 is the value a station has by default.
    EXPECT_EQ(station->GetScale(), 1.0);
    ASSERT_EQ(station->GetResectionCount(), 2);
    const DexTSRawResection& first = *station->GetResection(0);
    ASSERT_EQ(first.GetShotCount(), 2);
    // The first shot's own name is empty and it takes the name of its resection, "R1".
    EXPECT_EQ(Utf8(first.GetShot(0)->GetName()), "R1");
    // Neither shot of this resection has UsedData: 0 for the data and 3 for the coordinates are
    // what a shot gets without it.
    EXPECT_EQ(first.GetShot(0)->GetUsedData(), 0);
    EXPECT_EQ(first.GetShot(0)->GetUsedCoordinates(), 3);
    const DexTSRawResection& second = *station->GetResection(1);
    // Here the resection itself has no name, nor has its first shot. The name comes from the
    // second shot, so names pass in both directions.
    EXPECT_EQ(Utf8(second.GetName()), "B");
    // "HV" in UsedData is read as 4.
    EXPECT_EQ(second.GetShot(1)->GetUsedData(), 4);
    ASSERT_NE(station->GetReferenceLine(), nullptr);
    // A station holds one reference line. The second one read, "L2", takes the place of "L1".
    EXPECT_EQ(Utf8(station->GetReferenceLine()->GetName()), "L2");
    // The unknown word "Left" does not fail the read: the hold becomes 1, the result stays
    // Success, and the one message below names the word.
    EXPECT_EQ(station->GetReferenceLine()->GetHold(), 1);
    EXPECT_EQ(read.Messages(), std::vector<std::string>{"Unknown hold direction (Left)"});
}

TEST(OstrelTsStationsReadTest, AdditionalResectionData)
{
    const std::string deviation = "<jov:StdDeviation><jov:X>0.1</jov:X><jov:Y>0.2</jov:Y><jov:Z>0.3</jov:Z>"
                                  "</jov:StdDeviation>";
    // A missing dimension gives 1 without a message, and "3D" is accepted in capitals as 2. The
    // unknown "4d" gives 3 with a warning. Only the missing StdDeviation costs the station the
    // whole element.
    const struct {
        const char* what;
        std::string children;
        // A value of -1 means that the station must end up with no additional resection data at
        // all.
        int dimension;
        std::vector<std::string> messages;
    } cases[] = {
        {"no dimension", deviation, 1, {}},
        {"capital 3D", "<jov:TypeDimension>3D</jov:TypeDimension>" + deviation, 2, {}},
        {"4d", "<jov:TypeDimension>4d</jov:TypeDimension>" + deviation, 3, {"Unknown type dimension (4d)"}},
        {"no deviation", "", -1,
         {"Required child jov:StdDeviation not found for element jov:AdditionalResectionData"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        // Scale comes after the element under test, so in the cases that keep the data, reading
        // 0.9996 also shows that the parser went on properly behind it.
        read.Read(OstrelStationXml("<jov:AdditionalResectionData>" + entry.children +
                                   "</jov:AdditionalResectionData><jov:Scale>0.9996</jov:Scale>"));
        const DexTSRawStn* station = OstrelReadStation(read);
        ASSERT_NE(station, nullptr) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.dimension < 0) {
            EXPECT_EQ(station->GetAdditionalResectionData(), nullptr) << entry.what;
            // The pointer is null in this case, so the checks below must not be reached.
            continue;
        }
        ASSERT_NE(station->GetAdditionalResectionData(), nullptr) << entry.what;
        EXPECT_EQ(station->GetAdditionalResectionData()->TypeDimension, entry.dimension) << entry.what;
        EXPECT_EQ(station->GetAdditionalResectionData()->StdDeviation.Z, 0.3) << entry.what;
        EXPECT_EQ(station->GetScale(), 0.9996) << entry.what;
    }
}

TEST(OstrelTsStationsReadTest, ResidualsAreNegatedAndMeasuredAnglesTurned)
{
    // The same fragment goes into the measurement and into the residuals, so a difference between
    // the two results comes from the enclosing element alone. VertAngle is value 1 in the record.
    const std::string sd = "<jov:SD><jov:HorizAngle>1</jov:HorizAngle><jov:VertAngle>0.001</jov:VertAngle>"
                           "<jov:SlopeDistance>5</jov:SlopeDistance></jov:SD>";
    OstrelSessionReader read;
    EXPECT_EQ(read.Read("<jov:ObservationSession><jov:TSRawResShot id=\"RTS2\" measIdRef=\"MSS1\"><jov:Name>A"
                        "</jov:Name><jov:TSData>" + sd + "</jov:TSData><jov:HVSResidials>" + sd +
                        "</jov:HVSResidials></jov:TSRawResShot></jov:ObservationSession>"),
              result_code::Success);
    const auto* shot = read.listener.Raw<DexTSRawResShot>(0);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->GetHVSResiduals(), nullptr);
    // A residual only changes its sign: 0.001 becomes -0.001.
    EXPECT_NEAR(shot->GetHVSResiduals()->GetValue(1), -0.001, 1e-12);
    // A measured vertical angle is counted from the other axis: 90 - 0.001 = 89.999.
    EXPECT_NEAR(shot->GetTSData()->GetValue(1), 89.999, 1e-9);

    OstrelSessionReader refused;
    // The listener now turns down records of this kind. The reader must report the refused shot by
    // its id, and the childless shot must add no other message.
    refused.listener.refusedKinds.insert(88);
    refused.Read("<jov:ObservationSession><jov:TSRawResShot id=\"RTS2\" measIdRef=\"MSS1\"/></jov:ObservationSession>");
    EXPECT_EQ(refused.Messages(), std::vector<std::string>{"TS raw res shot RTS2 not added"});
}

// A shot of a resection that fails is destroyed with what it queued: the
// prism read later must not be written into it.
TEST(OstrelTsStationsReadTest, AFailedResectionShotWithdrawsItsPrismReference)
{
    // The reference names PRI1 before any prism has been read, so the reader has to queue a
    // request that points at this shot until the prism turns up.
    const std::string prismShot = "<jov:TSData><jov:HAOnly>1</jov:HAOnly><jov:PrismRef idRef=\"PRI1\"/></jov:TSData>";
    // An empty Coordinates element makes a shot fail. In the first case the failing shot holds the
    // request itself; in the second a sound shot A goes down with its resection because B fails.
    // In the third nothing fails, but line L is dropped for line M.
    const struct {
        const char* what;
        std::string children;
    } cases[] = {
        {"the failing shot", "<jov:Resection><jov:Name>R</jov:Name>" +
                                 OstrelResShotXml("A", prismShot + "<jov:Coordinates/>") + "</jov:Resection>"},
        {"a shot before the failing one",
         "<jov:Resection><jov:Name>R</jov:Name>" + OstrelResShotXml("A", prismShot) +
             OstrelResShotXml("B", "<jov:Coordinates/>") + "</jov:Resection>"},
        {"a reference line replaced",
         "<jov:ReferenceLine><jov:Name>L</jov:Name><jov:RefLineShot><jov:Name>A</jov:Name>" + prismShot +
             "<jov:HorizontalOffset>0</jov:HorizontalOffset><jov:VerticalOffset>0</jov:VerticalOffset>"
             "</jov:RefLineShot></jov:ReferenceLine><jov:ReferenceLine><jov:Name>M</jov:Name></jov:ReferenceLine>"},
    };
    for (const auto& entry : cases) {
        // Without a PrismInfo in the document nothing can resolve the request, so one left over
        // from a destroyed shot would still be counted here.
        OstrelSessionReader station;
        station.Read(OstrelStationXml(entry.children));
        EXPECT_EQ(station.reader.GetPendingRequestCount(), 0u) << entry.what;
        // The second read does supply the prism, so a leftover request would now write into freed
        // memory. The check below only asks that the station survives; a stray write would show as
        // a crash or in a memory checker.
        OstrelSessionReader read;
        read.Read(OstrelStationXml(entry.children) +
                  "<jov:PrismInfos><jov:PrismInfo id=\"PRI1\"><jov:Constant>-0.03</jov:Constant></jov:PrismInfo>"
                  "</jov:PrismInfos>");
        ASSERT_NE(OstrelReadStation(read), nullptr) << entry.what;
    }
}

} // namespace
} // namespace jov::ie
