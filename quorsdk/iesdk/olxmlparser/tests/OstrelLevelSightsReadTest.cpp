// Digital-level sights read from crafted observation sessions.

#include "OstrelRawReading.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelSessionReader;
using test::Utf8;

std::string OstrelLevelSightXml(const std::string& typeShot, const std::string& children)
{
    return "<jov:ObservationSession><jov:DLRawDataSight id=\"RDL1\" measIdRef=\"MSS1\"><jov:TypeShot>" + typeShot +
           "</jov:TypeShot><jov:Name>P</jov:Name><jov:BPName>B</jov:BPName><jov:VertOffset>0.1</jov:VertOffset>"
           "<jov:Distance>20</jov:Distance><jov:HI>1.5</jov:HI><jov:Elevation>100</jov:Elevation>" +
           children + "</jov:DLRawDataSight></jov:ObservationSession>";
}

TEST(OstrelLevelSightsReadTest, ShotTypes)
{
    const struct {
        const char* word;
        std::string created;
        std::vector<std::string> messages;
    } cases[] = {
        {"FS", "77:RDL1:MSS1:1", {}},
        {"void", "77:RDL1:MSS1:-1", {}},
        {"back", "77:RDL1:MSS1:-1", {"Unknown shot type (back)"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        read.Read(OstrelLevelSightXml(entry.word, ""));
        EXPECT_EQ(read.listener.created, std::vector<std::string>{entry.created}) << entry.word;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.word;
    }
}

TEST(OstrelLevelSightsReadTest, Readings)
{
    using Values = std::array<double, 3>;
    const struct {
        const char* what;
        std::string data;
        int kind;
        Values values;
        std::vector<std::string> messages;
    } cases[] = {
        {"one wire", "<jov:OneWire>1.5</jov:OneWire>", 0, {0, 1.5, 0}, {}},
        {"one wire beside three",
         "<jov:ThreeWire><jov:TopWire>1</jov:TopWire><jov:MidWire>2</jov:MidWire><jov:BottomWire>3</jov:BottomWire>"
         "</jov:ThreeWire><jov:OneWire>1.5</jov:OneWire>",
         0, {0, 1.5, 0}, {}},
        {"three wires",
         "<jov:ThreeWire><jov:TopWire>1</jov:TopWire><jov:MidWire>2</jov:MidWire><jov:BottomWire>3</jov:BottomWire>"
         "</jov:ThreeWire>",
         1, {1, 2, 3}, {}},
        {"only value 1", "<jov:Undefined><jov:Value1>4</jov:Value1></jov:Undefined>", 2, {4, 0, 0}, {}},
        {"nothing", "<jov:Other/>", -1, {}, {"Data not valid for DL raw data"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        read.Read(OstrelLevelSightXml("bs", "<jov:MeasureData>" + entry.data + "</jov:MeasureData>"));
        const auto* sight = read.listener.Raw<DexDLRawDataSight>(0);
        ASSERT_NE(sight, nullptr) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.kind < 0) {
            EXPECT_EQ(sight->GetMeasureData(), nullptr) << entry.what;
            // The six values are set last.
            EXPECT_TRUE(sight->GetName().IsEmpty()) << entry.what;
            continue;
        }
        ASSERT_NE(sight->GetMeasureData(), nullptr) << entry.what;
        EXPECT_EQ(sight->GetMeasureData()->GetKind(), entry.kind) << entry.what;
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(sight->GetMeasureData()->GetValue(index), entry.values[std::size_t(index)]) << entry.what;
        }
        EXPECT_EQ(Utf8(sight->GetBPName()), "B") << entry.what;
        EXPECT_EQ(sight->GetHI(), 1.5) << entry.what;
    }
    OstrelSessionReader none;
    none.Read(OstrelLevelSightXml("ss", ""));
    ASSERT_NE(none.listener.Raw<DexDLRawDataSight>(0), nullptr);
    EXPECT_EQ(none.listener.Raw<DexDLRawDataSight>(0)->GetMeasureData(), nullptr);
}

TEST(OstrelLevelSightsReadTest, TargetPointsResolveToLaterDesignPoints)
{
    OstrelSessionReader read;
    EXPECT_EQ(read.Read(OstrelLevelSightXml("fs", "<jov:TargetPoint idRef=\"DPT3\"/>") + "<jov:PlanEntities>" +
                        test::OstrelDesignPointXml("DPT3", "T") + "</jov:PlanEntities>"),
              result_code::Success);
    ASSERT_EQ(read.listener.objects.size(), 1u);
    EXPECT_EQ(read.listener.Raw<DexDLRawDataSight>(0)->GetTargetPoint(), read.listener.objects[0].get());
}

} // namespace
} // namespace jov::ie
