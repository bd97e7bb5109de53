/*
 * Tests the reading of road alignments from small documents put together by the text helpers
 * below. Each test wraps its elements in the enclosing road sections, reads them through a keeping
 * reader, and then looks at the objects its listener received, the messages logged and the
 * requests still pending. The requests show whether references between objects were linked, or
 * taken back when their owner failed.
 */
#include "OstrelKeepingReader.h"

#include "ieObjects/IEAlignmentElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelKeepingReader;
using test::Utf8;
using test::Wide;

// std::to_string writes six decimals, so 10 becomes "10.000000" and digits beyond the sixth are
// lost. The coordinates used here are whole numbers and come through exactly.
std::string OstrelXY(double x, double y)
{
    return "<jov:XY><jov:X>" + std::to_string(x) + "</jov:X><jov:Y>" + std::to_string(y) + "</jov:Y></jov:XY>";
}

std::string OstrelLineText()
{
    return "<jov:Line><jov:StaStart>0</jov:StaStart><jov:Length>10</jov:Length><jov:Start>" + OstrelXY(0, 0) +
           "</jov:Start><jov:End>" + OstrelXY(10, 0) + "</jov:End></jov:Line>";
}

// The tag is a parameter because the same content serves both as an element of its own and as the
// first spiral inside an intersection point.
std::string OstrelSpiralText(const std::string& tag, const std::string& type)
{
    return "<" + tag + "><jov:StaStart>10</jov:StaStart><jov:Length>20</jov:Length><jov:RadiusStart>0</jov:RadiusStart>"
           "<jov:RadiusEnd>100</jov:RadiusEnd><jov:Clockwise>cw</jov:Clockwise><jov:SpiralType>" + type +
           "</jov:SpiralType><jov:Constant>44.72</jov:Constant><jov:DirStart>90</jov:DirStart><jov:DirEnd>85</jov:DirEnd>"
           "<jov:Start>" + OstrelXY(10, 0) + "</jov:Start><jov:PI>" + OstrelXY(20, 0) + "</jov:PI><jov:End>" +
           OstrelXY(30, 1) + "</jov:End></" + tag + ">";
}

std::string OstrelHorizontalText(const std::string& elements, const std::string& id = "ALH1")
{
    return "<jov:Roads><jov:HorizontalAlignments><jov:HorizontalAlignment id=\"" + id +
           "\"><jov:Name>H</jov:Name><jov:StaStart>0</jov:StaStart><jov:Length>30</jov:Length><jov:Elements>" +
           elements + "</jov:Elements></jov:HorizontalAlignment></jov:HorizontalAlignments></jov:Roads>";
}

TEST(OstrelAlignmentsReadTest, HorizontalElements)
{
    // A count of -1 means that no alignment may reach the listener. The unknown arc discards the
    // whole alignment along with its good line, while an unknown spiral type only logs a message
    // and the spiral still counts as an element. The type is matched by case, so "Clothoid" is not
    // "clothoid".
    const struct {
        const char* what;
        std::string elements;
        int count;
        std::vector<std::string> messages;
    } cases[] = {
        {"a line and a spiral", OstrelLineText() + OstrelSpiralText("jov:Spiral", "clothoid"), 2, {}},
        {"an arc is not an element", OstrelLineText() + "<jov:Arc/>", -1, {"Horizontal element not recognized"}},
        {"a spiral type in capitals", OstrelSpiralText("jov:Spiral", "Clothoid"), 1,
         {"Unknown spiral type string (Clothoid)"}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        read.Read(OstrelHorizontalText(entry.elements));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.count < 0) {
            EXPECT_TRUE(read.listener.parts.empty()) << entry.what;
            // Without a part there are no elements to count, and fetching part 0 would have
            // nothing to return.
            continue;
        }
        const auto* alignment = read.listener.Part<DexHorizontalAlignment>(0);
        ASSERT_NE(alignment, nullptr) << entry.what;
        ASSERT_EQ(alignment->GetElementCount(), entry.count) << entry.what;
    }
}

TEST(OstrelAlignmentsReadTest, IntersectionPointsAreSimpleUnlessFalse)
{
    const std::string intersection = "<jov:Radius>100</jov:Radius><jov:Length1>0</jov:Length1><jov:Length2>0</jov:Length2>"
                                     "<jov:Start>" + OstrelXY(5, 5) + "</jov:Start>";
    OstrelKeepingReader read;
    // The three points differ in their SimplePoint child: missing, empty, and holding the text
    // "false". Only the last one makes a point that is not simple.
    read.Read(OstrelHorizontalText(
        "<jov:IntersectionPoint>" + intersection + OstrelSpiralText("jov:FirstSpiral", "clothoid") +
        "</jov:IntersectionPoint><jov:IntersectionPoint><jov:SimplePoint/>" + intersection +
        "</jov:IntersectionPoint><jov:IntersectionPoint><jov:SimplePoint>false</jov:SimplePoint>" + intersection +
        "</jov:IntersectionPoint>"));
    const auto* alignment = read.listener.Part<DexHorizontalAlignment>(0);
    ASSERT_NE(alignment, nullptr);
    ASSERT_EQ(alignment->GetElementCount(), 3);
    const bool simple[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        const auto* point = dynamic_cast<const DexIntersectionPoint*>(alignment->GetElement(i));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->IsSimplePoint(), simple[i]) << i;
    }
    // The loop above has already asserted this cast for index 0, so the result is used without
    // another null check.
    const auto* first = dynamic_cast<const DexIntersectionPoint*>(alignment->GetElement(0));
    ASSERT_NE(first->GetFirstSpiral(), nullptr);
    EXPECT_EQ(first->GetFirstSpiral()->GetSpiralType(), 3);
    // The first point was given a spiral but no curve, and the curve stays null instead of
    // becoming an empty object.
    EXPECT_EQ(first->GetCurve(), nullptr);
}

TEST(OstrelAlignmentsReadTest, SpiralConstantsStayAsWrittenInFeet)
{
    // The argument 1 makes the reader take the document's lengths as feet. The expected factor is
    // the US survey foot, 1200/3937 m, so the length of 20 is read as about 6.096 m.
    OstrelKeepingReader read(1);
    read.Read(OstrelHorizontalText(OstrelSpiralText("jov:Spiral", "clothoid")));
    const auto* alignment = read.listener.Part<DexHorizontalAlignment>(0);
    ASSERT_NE(alignment, nullptr);
    const auto* spiral = dynamic_cast<const DexSpiral*>(alignment->GetElement(0));
    ASSERT_NE(spiral, nullptr);
    const double foot = 1200.0 / 3937.0;
    // Unlike the length, the radius, the station and the end point, the constant is not converted.
    // The values that stay as written are compared with DOUBLE_EQ, the converted ones with a
    // tolerance for rounding.
    EXPECT_DOUBLE_EQ(spiral->GetValue(DexSpiral::Constant), 44.72);
    EXPECT_NEAR(spiral->GetValue(DexSpiral::Length), 20 * foot, 1e-9);
    EXPECT_NEAR(spiral->GetValue(DexSpiral::RadiusEnd), 100 * foot, 1e-9);
    EXPECT_NEAR(spiral->GetValue(DexSpiral::StartStation), 10 * foot, 1e-9);
    EXPECT_NEAR(spiral->GetPoint(DexSpiral::PointEnd).X, 30 * foot, 1e-9);
    EXPECT_DOUBLE_EQ(spiral->GetValue(DexSpiral::StartDirection), 90.0);
}

TEST(OstrelAlignmentsReadTest, StationEquationsNeedInternalAndAheadOnce)
{
    OstrelKeepingReader read;
    // Equation a has no Ahead value and is dropped. Equation c repeats the internal station 200 of
    // b and is dropped too, so the first one with a given station wins and only b remains.
    read.Read("<jov:Roads><jov:StaEquationSets><jov:StaEquationSet id=\"EQS1\"><jov:Name>E</jov:Name>"
              "<jov:StaEquation><jov:Name>a</jov:Name><jov:Internal>100</jov:Internal><jov:Back>100</jov:Back></jov:StaEquation>"
              "<jov:StaEquation><jov:Name>b</jov:Name><jov:Internal>200</jov:Internal><jov:Ahead>250</jov:Ahead></jov:StaEquation>"
              "<jov:StaEquation><jov:Name>c</jov:Name><jov:Internal>200</jov:Internal><jov:Ahead>300</jov:Ahead></jov:StaEquation>"
              "</jov:StaEquationSet></jov:StaEquationSets></jov:Roads>");
    ASSERT_EQ(read.listener.equations.size(), 1u);
    const DexStaEquationSet& set = *read.listener.equations[0];
    ASSERT_EQ(set.GetEquationCount(), 1);
    EXPECT_EQ(Utf8(set.GetEquation(0)->GetName()), "b");
    EXPECT_DOUBLE_EQ(set.GetEquation(0)->GetValue(DexStaEquation::Ahead), 250.0);
    // The lookup by id has to give the very object the listener holds, not an equal copy, since
    // other objects are linked to it by address.
    EXPECT_EQ(read.reader.FindLinkedObject(Wide("EQS1")), &set);
}

std::string OstrelAlignmentText(const std::string& content)
{
    return "<jov:Roads><jov:Alignments><jov:Alignment id=\"ALM1\"><jov:Name>A</jov:Name><jov:Length>30</jov:Length>"
           "<jov:StaStart>0</jov:StaStart>" +
           content + "</jov:Alignment></jov:Alignments></jov:Roads>";
}

TEST(OstrelAlignmentsReadTest, AlignmentsTakeTheirPartsWhenLinked)
{
    OstrelKeepingReader read;
    // The alignment names ALH1 and LAY1 before either is defined, so both references have to wait
    // until the later sections bring their targets.
    read.Read(OstrelAlignmentText("<jov:StnInterval>0</jov:StnInterval><jov:HorizontalAlignment idRef=\"ALH1\"/>"
                                  "<jov:Layer idRef=\"LAY1\"/><jov:CorridorLeftOffset>3</jov:CorridorLeftOffset>") +
              OstrelHorizontalText(OstrelLineText()) +
              "<jov:Layers><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name></jov:Layer></jov:Layers>");
    ASSERT_EQ(read.listener.alignments.size(), 1u);
    const DexAlignment& alignment = *read.listener.alignments[0];
    double interval = 0;
    // An interval written as 0 counts as not given, so the getter returns false. The left offset
    // of 3, which stands alone in the document, is not reported as set either.
    EXPECT_FALSE(alignment.GetStationInterval(interval));
    EXPECT_FALSE(alignment.HasCorridorLeftOffset());
    // Comparing addresses shows that the alignment points to the delivered part itself.
    EXPECT_EQ(alignment.GetHorizontalAlignment(), read.listener.parts[0].get());
    ASSERT_EQ(read.listener.layers.size(), 1u);
    EXPECT_EQ(alignment.GetLayer(), read.listener.layers[0].get());
    // Both waiting references have been served, so nothing may be left in the queue.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

TEST(OstrelAlignmentsReadTest, VerticalPoints)
{
    // A profile point uses the same XY element as a plan point, with the station in X and the
    // elevation in Y.
    const auto position = [](double station, double elevation) {
        return "<jov:Position>" + OstrelXY(station, elevation) + "</jov:Position>";
    };
    OstrelKeepingReader read;
    read.Read("<jov:Roads><jov:VerticalAlignments><jov:VerticalAlignment id=\"ALV1\"><jov:Name>V</jov:Name>"
              "<jov:StaStart>0</jov:StaStart><jov:Length>300</jov:Length><jov:Points>"
              "<jov:PVI>" + position(0, 10) + "<jov:Length>40</jov:Length></jov:PVI>"
              "<jov:ParaCurve>" + position(100, 12) + "<jov:Length>50</jov:Length></jov:ParaCurve>"
              "<jov:CircCurve>" + position(200, 11) + "<jov:Length>60</jov:Length><jov:Radius>2000</jov:Radius></jov:CircCurve>"
              "</jov:Points></jov:VerticalAlignment></jov:VerticalAlignments></jov:Roads>");
    const auto* vertical = read.listener.Part<DexVerticalAlignment>(0);
    ASSERT_NE(vertical, nullptr);
    ASSERT_EQ(vertical->GetElementCount(), 3);
    // PVI and CircCurve share kind 1 and differ by their radius, while ParaCurve is kind 0. The
    // PVI is written with a length of 40 but is expected with 0: its length is not taken over.
    const struct {
        int kind;
        double station, elevation, length, radius;
    } expected[] = {{1, 0, 10, 0, 0}, {0, 100, 12, 50, 0}, {1, 200, 11, 60, 2000}};
    for (int i = 0; i < 3; ++i) {
        const DexLongSection* point = vertical->GetElement(i);
        EXPECT_EQ(point->GetKind(), expected[i].kind) << i;
        EXPECT_DOUBLE_EQ(point->GetValue(DexLongSection::Station), expected[i].station) << i;
        EXPECT_DOUBLE_EQ(point->GetValue(DexLongSection::Elevation), expected[i].elevation) << i;
        EXPECT_DOUBLE_EQ(point->GetValue(DexLongSection::CurveLength), expected[i].length) << i;
        EXPECT_DOUBLE_EQ(point->GetValue(DexLongSection::Radius), expected[i].radius) << i;
    }
}

TEST(OstrelAlignmentsReadTest, AFailedHorizontalAlignmentTakesBackItsReferences)
{
    OstrelKeepingReader read;
    // Four references (start point, equation set, layer and line style) stand before the arc that
    // makes the alignment fail. None of their targets is defined in the document, so any request
    // that was not taken back would still be pending at the end.
    read.Read("<jov:Roads><jov:HorizontalAlignments><jov:HorizontalAlignment id=\"ALH1\"><jov:Name>H</jov:Name>"
              "<jov:StaStart>0</jov:StaStart><jov:Length>30</jov:Length><jov:StartPoint idRef=\"DPT1\"/>"
              "<jov:StaEquationSet idRef=\"EQS1\"/><jov:LayerRef idRef=\"LAY1\"/>"
              "<jov:LineDrawProperties><jov:CustomLineStyle idRef=\"STY1\"/></jov:LineDrawProperties>"
              "<jov:Elements><jov:Arc/></jov:Elements></jov:HorizontalAlignment></jov:HorizontalAlignments></jov:Roads>");
    EXPECT_TRUE(read.listener.parts.empty());
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

} // namespace
} // namespace jov::ie
