/*
 * Parses small documents built from string pieces and checks which objects reach the listener,
 * what values they hold and which messages are logged. The text helpers nest: segments go into a
 * template, a side into a cross section set and a pair into a road string set, and the road tests
 * join the results inside jov:Roads. Ids tie the pieces together, so RDT1, ALH1 and ALV1 must be
 * spelled the same where they are defined and where they are referred to. The cases turn on the
 * order of definitions and references, and on a child that is missing or has an unknown value.
 */
#include "OstrelKeepingReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelKeepingReader;
using test::Utf8;
using test::Wide;

// Cut 2 and fill 3 are fixed because TemplateSegmentsAddUp expects these numbers, and RDT1 is the
// id that OstrelSectionSetText refers to.
std::string OstrelTemplateText(const std::string& segments)
{
    return "<jov:RoadTemplates><jov:RoadTemplate id=\"RDT1\"><jov:Name>T</jov:Name><jov:Cut>2</jov:Cut>"
           "<jov:Fill>3</jov:Fill>" +
           segments + "</jov:RoadTemplate></jov:RoadTemplates>";
}

// The mode argument is a whole jov:UserMode element, not just its value. Left out, the segment has
// no such element and its user mode is expected to read as 0.
std::string OstrelSegmentText(const char* offset, const char* height, const std::string& mode = "")
{
    return std::string("<jov:TemplateSegment><jov:Name>s</jov:Name><jov:Offset>") + offset +
           "</jov:Offset><jov:Height>" + height + "</jov:Height>" + mode + "</jov:TemplateSegment>";
}

// The side is put in unchanged, so a test can pass a spelling the reader does not know.
// CrossSectionSets expects the station 5 written here.
std::string OstrelSectionSetText(const std::string& side)
{
    return "<jov:CrossSectionSets><jov:CrossSectionSet id=\"XSS1\"><jov:Name>X</jov:Name><jov:StaStart>0</jov:StaStart>"
           "<jov:Length>100</jov:Length><jov:CrossSection><jov:RoadTemplate idRef=\"RDT1\"/><jov:Sta>5</jov:Sta>"
           "<jov:Side>" + side + "</jov:Side></jov:CrossSection></jov:CrossSectionSet></jov:CrossSectionSets>";
}

// Offset and height in a segment are steps from the segment before, while the segments read hold
// running sums. In metres, offsets 3 and 0.5 become 3 and 3.5, and heights -0.06 and -0.5 become
// -0.06 and -0.56.
TEST(OstrelRoadsReadTest, TemplateSegmentsAddUp)
{
    // Both rows describe the same shape: 3000 and 500 millimetres must end at the same 3 and 3.5
    // as the row in metres. The mode grade reads as 1, while the unknown slope logs one message,
    // leaves 0 and does not cost the segment.
    const struct {
        const char* what;
        int linearUnit;
        std::string segments;
        std::vector<std::pair<double, double>> positions;
        int secondMode;
        std::vector<std::string> messages;
    } cases[] = {
        {"metres", 0, OstrelSegmentText("3", "-0.06") + OstrelSegmentText("0.5", "-0.5", "<jov:UserMode>grade</jov:UserMode>"),
         {{3, -0.06}, {3.5, -0.56}}, 1, {}},
        {"millimetres, and an unknown user mode", 10,
         OstrelSegmentText("3000", "-60") + OstrelSegmentText("500", "-500", "<jov:UserMode>slope</jov:UserMode>"),
         {{3, -0.06}, {3.5, -0.56}}, 0, {"Unknown user mode string (slope)"}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read(entry.linearUnit);
        read.Read("<jov:Roads>" + OstrelTemplateText(entry.segments) + "</jov:Roads>");
        // This check is fatal because the next line indexes templates[0].
        ASSERT_EQ(read.listener.templates.size(), 1u) << entry.what;
        const DexRoadTemplate& roadTemplate = *read.listener.templates[0];
        // Cut and fill are slopes, whatever the unit.
        EXPECT_DOUBLE_EQ(roadTemplate.GetSlope(DexRoadTemplate::Cut), 2.0) << entry.what;
        EXPECT_DOUBLE_EQ(roadTemplate.GetSlope(DexRoadTemplate::Fill), 3.0) << entry.what;
        ASSERT_EQ(roadTemplate.GetSegmentCount(), 2) << entry.what;
        for (int i = 0; i < 2; ++i) {
            // A tolerance is used because 0.06 and the converted sums have no exact binary form.
            // The slopes above are read straight from whole numbers and can be compared more
            // tightly.
            EXPECT_NEAR(roadTemplate.GetSegment(i)->GetPosition(DexTemplateSegment::Offset), entry.positions[i].first,
                        1e-12)
                << entry.what;
            EXPECT_NEAR(roadTemplate.GetSegment(i)->GetPosition(DexTemplateSegment::Height), entry.positions[i].second,
                        1e-12)
                << entry.what;
        }
        EXPECT_EQ(roadTemplate.GetSegment(0)->GetUserMode(), 0);
        EXPECT_EQ(roadTemplate.GetSegment(1)->GetUserMode(), entry.secondMode);
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// A cross section needs its template to be read already: with the set first, the set is dropped
// with one message instead of waiting for RDT1. Side names are case sensitive, and an unknown one
// counts as right, so "Right" gives the right side but still logs a message.
TEST(OstrelRoadsReadTest, CrossSectionSets)
{
    const std::string roadTemplate = OstrelTemplateText(OstrelSegmentText("3", "0"));
    const struct {
        const char* what;
        std::string roads;
        bool read;
        bool right;
        std::vector<std::string> messages;
    } cases[] = {
        {"after its template", roadTemplate + OstrelSectionSetText("left"), true, false, {}},
        {"a side in capitals is right", roadTemplate + OstrelSectionSetText("Right"), true, true,
         {"Unknown side string (Right)"}},
        {"before its template", OstrelSectionSetText("left") + roadTemplate, false, false, {"Road template RDT1 not found"}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        read.Read("<jov:Roads>" + entry.roads + "</jov:Roads>");
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        // Part gives null when the set was dropped. The comparison below covers both outcomes, and
        // the dropped case then skips the checks that need a set.
        const auto* set = read.listener.Part<DexCrossSectionSet>(0);
        ASSERT_EQ(set != nullptr, entry.read) << entry.what;
        if (set == nullptr) {
            continue;
        }
        ASSERT_EQ(set->GetCrossSectionCount(), 1);
        EXPECT_EQ(set->GetCrossSection(0)->GetRoadTemplate(0), read.listener.templates[0].get());
        // The side is compared with a bool, so left has to stay 0 and right 1.
        EXPECT_EQ(set->GetCrossSection(0)->GetSide(), entry.right) << entry.what;
        EXPECT_DOUBLE_EQ(set->GetCrossSection(0)->GetStation(), 5.0);
        // The id must lead to the very object the listener was given. The set is compared through
        // its IDexAlignmentPart base, because a base part may lie at another address than the
        // whole object.
        EXPECT_EQ(read.reader.FindLinkedObject(Wide("XSS1")), static_cast<IDexAlignmentPart*>(
                                                                   const_cast<DexCrossSectionSet*>(set)));
    }
}

// The start point refers to DPT1, which the documents here do not define. The reference therefore
// stays open, which the tests use to see what becomes of a set with an unresolved start point.
std::string OstrelStringSetText(const std::string& pair)
{
    return "<jov:RoadStringSets><jov:RoadStringSet id=\"RSS1\"><jov:Name>R</jov:Name><jov:StaStart>0</jov:StaStart>"
           "<jov:Length>100</jov:Length><jov:StartPoint idRef=\"DPT1\"/><jov:RoadString><jov:Name>edge</jov:Name>"
           "<jov:StaStart>0</jov:StaStart><jov:Length>100</jov:Length><jov:RoadStringPair>" + pair +
           "</jov:RoadStringPair></jov:RoadString></jov:RoadStringSet></jov:RoadStringSets>";
}

// Defines the two alignments that the pairs refer to. The horizontal one comes first, which fixes
// their places in the listener's list of parts.
std::string OstrelPartsText()
{
    return "<jov:HorizontalAlignments><jov:HorizontalAlignment id=\"ALH1\"><jov:Name>H</jov:Name><jov:StaStart>0</jov:StaStart>"
           "<jov:Length>1</jov:Length></jov:HorizontalAlignment></jov:HorizontalAlignments>"
           "<jov:VerticalAlignments><jov:VerticalAlignment id=\"ALV1\"><jov:Name>V</jov:Name><jov:StaStart>0</jov:StaStart>"
           "<jov:Length>1</jov:Length></jov:VerticalAlignment></jov:VerticalAlignments>";
}

// The kind of object an id names decides which alignment of the pair it fills, not the tag holding
// the reference. With ALV1 in the horizontal tag and ALH1 in the vertical one, the pair must come
// out the same as with the tags in order.
TEST(OstrelRoadsReadTest, RoadStringPairsGetTheirAlignmentsByIdType)
{
    const struct {
        const char* what;
        std::string pair;
    } cases[] = {
        {"in their own tags",
         "<jov:HorizontalAlignment idRef=\"ALH1\"/><jov:VerticalAlignment idRef=\"ALV1\"/>"},
        {"in each other's tags",
         "<jov:HorizontalAlignment idRef=\"ALV1\"/><jov:VerticalAlignment idRef=\"ALH1\"/>"},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        // The string set stands before the alignments, so both references are met before their
        // targets and can be filled in only later. It also makes the set the first part, the
        // horizontal alignment parts[1] and the vertical one parts[2].
        read.Read("<jov:Roads>" + OstrelStringSetText(entry.pair) + OstrelPartsText() + "</jov:Roads>");
        ASSERT_EQ(read.listener.parts.size(), 3u) << entry.what;
        const auto* set = read.listener.Part<DexRoadStringSet>(0);
        ASSERT_NE(set, nullptr);
        const DexRoadStringPair* pair = set->GetRoadString(0)->GetPair(0);
        EXPECT_EQ(pair->GetHorizontalAlignment(), read.listener.parts[1].get()) << entry.what;
        EXPECT_EQ(pair->GetVerticalAlignment(), read.listener.parts[2].get()) << entry.what;
    }
}

// One missing child in a pair drops the whole string set, not just the pair or the string.
TEST(OstrelRoadsReadTest, APairWithoutVerticalAlignmentFailsItsSet)
{
    OstrelKeepingReader read;
    read.Read("<jov:Roads>" + OstrelStringSetText("<jov:HorizontalAlignment idRef=\"ALH1\"/>") + "</jov:Roads>");
    EXPECT_TRUE(read.listener.parts.empty());
    EXPECT_EQ(read.Messages(),
              std::vector<std::string>{"Required child jov:VerticalAlignment not found for element jov:RoadStringPair"});
    // The start point of the dropped set is not waited for any more.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

// Unlike a road string set, a survey set survives a bad child: the first point is kept, the second
// one, which lacks its elevation, is not, and the set still reaches the listener.
TEST(OstrelRoadsReadTest, SurveyedCrossSectionsKeepThePointsBeforeAFailure)
{
    OstrelKeepingReader read;
    // The elevation is passed as a whole element so that an empty string leaves it out. The two
    // points are otherwise identical, so the missing elevation alone decides the result.
    const auto point = [](const char* elevation) {
        return std::string("<jov:SurveyXSectionPoint><jov:Station>10</jov:Station><jov:StationOffset>0</jov:StationOffset>"
                           "<jov:Offset>2</jov:Offset>") +
               elevation + "<jov:CodeDescriptionRef idRef=\"COD1\"/></jov:SurveyXSectionPoint>";
    };
    // The code description comes first, so COD1 is already known when the points refer to it.
    read.Read("<jov:CodeDescriptions><jov:CodeDescription id=\"COD1\"><jov:Name>P</jov:Name><jov:TypeCode>point"
              "</jov:TypeCode><jov:DTMCodeFlag>used</jov:DTMCodeFlag></jov:CodeDescription></jov:CodeDescriptions>"
              "<jov:SurveyXSections><jov:SurveyXSectionSet id=\"SXS1\"><jov:Name>S</jov:Name>" +
              point("<jov:Elevation>5</jov:Elevation>") + point("") + "</jov:SurveyXSectionSet></jov:SurveyXSections>");
    ASSERT_EQ(read.listener.surveys.size(), 1u);
    EXPECT_EQ(read.listener.datasets, std::vector<std::string>{""});
    const DexSurveyXSectionSet& set = *read.listener.surveys[0];
    EXPECT_EQ(Utf8(set.GetName()), "S");
    ASSERT_EQ(set.GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(set.GetPoint(0)->GetElevation(), 5.0);
    EXPECT_EQ(set.GetPoint(0)->GetCodeDescription(), read.listener.codes[0].get());
}

} // namespace
} // namespace jov::ie
