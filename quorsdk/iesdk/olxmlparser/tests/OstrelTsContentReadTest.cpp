// Total-station measurement contents read from crafted elements: kinds,
// vertical angles, words, targets and shared prisms.

#include "OstrelRawReading.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::Utf8;
using test::Wide;

// Reads every "jov:Shot" of the body as a content; "residual" negates its
// vertical angles.
class OstrelTsContentReader : public test::OstrelSessionReader {
public:
    // With the default units values are taken as written: lengths in metres and angles in degrees.
    // Other units are passed in by the test of conversions.
    explicit OstrelTsContentReader(std::int32_t linearUnit = 0, std::int32_t angleUnit = 3)
        : OstrelSessionReader(linearUnit, angleUnit)
    {
        // The callback is registered during construction, ahead of any Read, and keeps this
        // object's address, so a reader must stay where it was made.
        reader.RegisterCallback(
            [this](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
                // Stored before it is read, so a refused shot still leaves an entry to inspect.
                // Each record has its own allocation because a prism may be filled in later, and
                // its address must not change when the vector grows.
                contents.push_back(std::make_unique<DexTSRawData>(0));
                reader.ReadTsRawData(*contents.back(), element, element->GetAttributeBool(Wide("residual"), false));
            },
            2, u"jov:OLXML", u"jov:Shot");
    }

    std::vector<std::unique_ptr<DexTSRawData>> contents;
};

TEST(OstrelTsContentReadTest, ContentKindsAndValues)
{
    using Values = std::array<double, 4>;
    // Vertical angles are stored as 90 minus the written value, brought into the range from 0 to
    // 360: 85 becomes 5, and 95 becomes -5 and then 355. The undefined kind is the exception and
    // keeps its 95.
    const struct {
        const char* what;
        std::string shot;
        // Minus one stands for a shot that must be refused; its values are not compared.
        int type;
        Values values;
        std::vector<std::string> messages;
    } cases[] = {
        {"SD wins over HD",
         "<jov:HD><jov:HorizAngle>1</jov:HorizAngle><jov:HorizDistance>2</jov:HorizDistance>"
         "<jov:VertDistance>3</jov:VertDistance></jov:HD><jov:SD><jov:HorizAngle>10</jov:HorizAngle>"
         "<jov:VertAngle>95</jov:VertAngle><jov:SlopeDistance>7</jov:SlopeDistance></jov:SD>",
         0, {10, 355, 7, 0}, {}},
        {"HV", "<jov:HV><jov:HorizAngle>10</jov:HorizAngle><jov:VertAngle>85</jov:VertAngle></jov:HV>", 2,
         {10, 5, 0, 0}, {}},
        {"HVS", "<jov:HVS><jov:DeltaHorizDistance>1</jov:DeltaHorizDistance><jov:DeltaVertDistance>2"
                "</jov:DeltaVertDistance><jov:DeltaSlopeDistance>3</jov:DeltaSlopeDistance></jov:HVS>",
         8, {1, 2, 3, 0}, {}},
        {"NEH without height", "<jov:NEH><jov:North>5</jov:North><jov:East>6</jov:East></jov:NEH>", 4, {5, 6, 0, 0},
         {}},
        {"NEH without east", "<jov:NEH><jov:North>5</jov:North></jov:NEH>", -1, {},
         {"Required child jov:East not found for element jov:NEH"}},
        {"content type without HDVD",
         "<jov:ContentType/><jov:Undefined><jov:Value1st>1</jov:Value1st><jov:Value2nd>2</jov:Value2nd>"
         "<jov:Value3rd>3</jov:Value3rd><jov:Value4th>4</jov:Value4th></jov:Undefined>",
         -1, {}, {"Data not valid for TS raw data"}},
        {"HDVD", "<jov:ContentType><jov:HDVD><jov:HorizDistance>4</jov:HorizDistance><jov:VertDistance>-1"
                 "</jov:VertDistance></jov:HDVD></jov:ContentType>",
         10, {4, -1, 0, 0}, {}},
        {"undefined as written",
         "<jov:Undefined><jov:Value1st>1.5</jov:Value1st><jov:Value2nd>95</jov:Value2nd>"
         "<jov:Value3rd>3</jov:Value3rd><jov:Value4th>4</jov:Value4th></jov:Undefined>",
         13, {1.5, 95, 3, 4}, {}},
        {"nothing", "<jov:Other/>", -1, {}, {"Data not valid for TS raw data"}},
        {"VA only in value 0", "<jov:VAOnly>80</jov:VAOnly>", 7, {10, 0, 0, 0}, {}},
        {"HA only", "<jov:HAOnly>12.5</jov:HAOnly>", 6, {12.5, 0, 0, 0}, {}},
        {"empty SD only", "<jov:SDOnly/>", -1, {}, {"Empty content (double) for element jov:SDOnly"}},
        {"BB", "<jov:BB><jov:Bearing>30</jov:Bearing><jov:Angle>40</jov:Angle></jov:BB>", 5, {30, 40, 0, 0}, {}},
        {"offset", "<jov:Offset><jov:VertOffset>1</jov:VertOffset><jov:AlongLineOffset>2</jov:AlongLineOffset>"
                   "<jov:PerpLineOffset>3</jov:PerpLineOffset></jov:Offset>",
         3, {1, 2, 3, 0}, {}},
    };
    for (const auto& entry : cases) {
        OstrelTsContentReader read;
        read.Read("<jov:Shot>" + entry.shot + "</jov:Shot>");
        ASSERT_EQ(read.contents.size(), 1u) << entry.what;
        const DexTSRawData& data = *read.contents[0];
        // Compared for accepted and refused shots alike, and an empty list means that nothing may
        // be reported.
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.type < 0) {
            // A refused content keeps the type 0 it was made with. Slope distance is type 0 as
            // well, so the message above is what tells the two apart.
            EXPECT_EQ(data.GetContentType(), 0) << entry.what;
            continue;
        }
        EXPECT_EQ(data.GetContentType(), entry.type) << entry.what;
        // Kinds with fewer than four values must leave the rest at zero, so all slots are
        // compared.
        for (int index = 0; index < 4; ++index) {
            EXPECT_NEAR(data.GetValue(index), entry.values[std::size_t(index)], 1e-9) << entry.what << " " << index;
        }
    }
}

TEST(OstrelTsContentReadTest, ResidualsAreNegatedAndUnitsConverted)
{
    // Here lengths are in US survey feet and angles in gons, 400 to the circle.
    OstrelTsContentReader read(1, 1);
    read.Read("<jov:Shot residual=\"true\"><jov:SD><jov:HorizAngle>100</jov:HorizAngle><jov:VertAngle>0.002"
              "</jov:VertAngle><jov:SlopeDistance>10</jov:SlopeDistance></jov:SD></jov:Shot>");
    ASSERT_EQ(read.contents.size(), 1u);
    // 100 gons are 90 degrees. The residual flag leaves the sign of the horizontal angle alone.
    EXPECT_NEAR(read.contents[0]->GetValue(0), 90.0, 1e-9);
    // A residual is a small difference, so it is negated rather than subtracted from 90, and not
    // wrapped: 0.002 * 0.9 = 0.0018 becomes -0.0018.
    EXPECT_NEAR(read.contents[0]->GetValue(1), -0.0018, 1e-12);
    // One US survey foot is 1200 / 3937 metres, which makes 10 feet about 3.048006 metres.
    EXPECT_NEAR(read.contents[0]->GetValue(2), 10 * 1200.0 / 3937.0, 1e-9);
}

TEST(OstrelTsContentReadTest, MethodOffsetModeAndTargetWords)
{
    // Unknown words are reported and leave the default 0, the same number a missing element gives.
    // Case does not matter, as TWO_FACE and Reflectorless show.
    const struct {
        const char* what;
        std::string children;
        int method;
        int offsetMode;
        int target;
        std::vector<std::string> messages;
    } cases[] = {
        {"defaults", "", 0, 0, 0, {}},
        {"corner", "<jov:OffsetMode>corner_meas</jov:OffsetMode>", 0, -8, 0, {}},
        {"capital two face", "<jov:Method>TWO_FACE</jov:Method>", 1, 0, 0, {}},
        {"double", "<jov:Method>double</jov:Method>", 0, 0, 0, {"Unknown method type (double)"}},
        {"unknown offset", "<jov:OffsetMode>sideways</jov:OffsetMode>", 0, 0, 0, {"Unknown offset type (sideways)"}},
        {"reflectorless", "<jov:TargetType>Reflectorless</jov:TargetType><jov:PrismConstant>-0.03</jov:PrismConstant>",
         0, 0, 1, {}},
        {"sheeting", "<jov:TargetType>sheeting</jov:TargetType>", 0, 0, 2, {}},
        {"unknown target", "<jov:TargetType>glass</jov:TargetType>", 0, 0, 0, {"Unknown target type (glass)"}},
    };
    for (const auto& entry : cases) {
        OstrelTsContentReader read;
        // The horizontal angle gives each shot a valid content; without one, a message about
        // missing data would join the expected ones.
        read.Read("<jov:Shot><jov:HAOnly>1</jov:HAOnly>" + entry.children + "</jov:Shot>");
        ASSERT_EQ(read.contents.size(), 1u) << entry.what;
        const DexTSRawData& data = *read.contents[0];
        EXPECT_EQ(data.GetMethod(), entry.method) << entry.what;
        EXPECT_EQ(data.GetOffsetMode(), entry.offsetMode) << entry.what;
        EXPECT_EQ(data.GetTargetType(), entry.target) << entry.what;
        // A prism goes with target type 0 and no other. The reflectorless shot gets none despite
        // its prism constant, while the unknown word "glass" falls back to 0 and does get one.
        EXPECT_EQ(data.GetPrism() != nullptr, entry.target == 0) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
    OstrelTsContentReader read;
    read.Read("<jov:Shot><jov:HAOnly>1</jov:HAOnly><jov:SetNum>3</jov:SetNum><jov:Remeasured>true</jov:Remeasured>"
              "</jov:Shot>");
    EXPECT_EQ(read.contents[0]->GetSetNum(), 3);
    EXPECT_TRUE(read.contents[0]->IsRemeasured());
}

TEST(OstrelTsContentReadTest, EqualPrismConstantsShareOneRecord)
{
    OstrelTsContentReader read;
    const auto shot = [](const std::string& constant) {
        return "<jov:Shot><jov:HAOnly>1</jov:HAOnly><jov:PrismConstant>" + constant + "</jov:PrismConstant></jov:Shot>";
    };
    // One shot without a constant, two with the same one and one that differs by 0.0000001.
    read.Read("<jov:Shot><jov:HAOnly>1</jov:HAOnly></jov:Shot>" + shot("-0.03") + shot("-0.03") + shot("-0.0300001"));
    ASSERT_EQ(read.contents.size(), 4u);
    // Four shots make three prisms: constant 0 for the shot that names none, one shared by the two
    // equal shots, and one for the last.
    ASSERT_EQ(read.listener.prisms.size(), 3u);
    EXPECT_EQ(read.contents[0]->GetPrism(), read.listener.prisms[0].get());
    EXPECT_EQ(read.listener.prisms[0]->GetConstant(), 0.0);
    EXPECT_EQ(read.contents[1]->GetPrism(), read.contents[2]->GetPrism());
    // Constants are not matched within a tolerance, so even this small difference makes a record
    // of its own.
    EXPECT_NE(read.contents[3]->GetPrism(), read.contents[2]->GetPrism());
    EXPECT_EQ(read.listener.prisms[2]->GetConstant(), -0.0300001);
}

TEST(OstrelTsContentReadTest, PrismReferencesResolveWhenTheRecordIsRead)
{
    OstrelTsContentReader read;
    // PRI1 is defined before its shot, PRI2 after it, and LAY1 nowhere. An id that is never found
    // does not make the read fail.
    EXPECT_EQ(read.Read("<jov:PrismInfos><jov:PrismInfo id=\"PRI1\"><jov:Name>A</jov:Name></jov:PrismInfo>"
                        "</jov:PrismInfos>"
                        "<jov:Shot><jov:HAOnly>1</jov:HAOnly><jov:TargetType>sheeting</jov:TargetType>"
                        "<jov:PrismRef idRef=\"PRI1\"/></jov:Shot>"
                        "<jov:Shot><jov:HAOnly>1</jov:HAOnly><jov:TargetType>reflectorless</jov:TargetType>"
                        "<jov:PrismRef idRef=\"PRI2\"/></jov:Shot>"
                        "<jov:Shot><jov:HAOnly>1</jov:HAOnly><jov:PrismRef idRef=\"LAY1\"/></jov:Shot>"
                        "<jov:PrismInfos><jov:PrismInfo id=\"PRI2\"><jov:Name>B</jov:Name></jov:PrismInfo>"
                        "</jov:PrismInfos>"),
              result_code::Success);
    ASSERT_EQ(read.contents.size(), 3u);
    ASSERT_EQ(read.listener.prisms.size(), 2u);
    EXPECT_EQ(read.contents[0]->GetPrism(), read.listener.prisms[0].get());
    // The resolved reference decides the target type: the shot was written as sheeting, the next
    // one as reflectorless, and both end at 0.
    EXPECT_EQ(read.contents[0]->GetTargetType(), 0);
    // When this shot was read its prism did not exist yet; the pointer was filled in once PRI2
    // arrived.
    EXPECT_EQ(read.contents[1]->GetPrism(), read.listener.prisms[1].get());
    EXPECT_EQ(read.contents[1]->GetTargetType(), 0);
    EXPECT_EQ(read.contents[2]->GetPrism(), nullptr);
    // While its reference is open, a shot has no prism and its target type is 3, a value none of
    // the target words above gives.
    EXPECT_EQ(read.contents[2]->GetTargetType(), 3);
    // The request for LAY1 is the one left over; those for PRI1 and PRI2 have been settled.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 1u);

    // A reference without an id is reported at once, unlike one whose id is merely unknown.
    OstrelTsContentReader missing;
    missing.Read("<jov:Shot><jov:HAOnly>1</jov:HAOnly><jov:PrismRef/></jov:Shot>");
    EXPECT_EQ(missing.Messages(),
              std::vector<std::string>{"Required attribute idRef not found for element jov:PrismRef"});
}

} // namespace
} // namespace jov::ie
