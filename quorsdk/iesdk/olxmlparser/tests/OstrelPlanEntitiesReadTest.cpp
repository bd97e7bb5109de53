/*
 * Feeds small pieces of plan XML to a reader and checks the objects, messages and result codes
 * that come out. The string helpers build single elements, the tests join them into sections, and
 * a listener inside the reader collects plan objects, surfaces and blocks in the order they are
 * handed over. Objects are therefore fetched by index, and an index depends on the order of the
 * elements in the input. Many tests run a table of cases with a new reader for each, so no object
 * or message carries over. A recurring theme is that a bad element costs a message and perhaps its
 * own content, while the rest of the document is still read.
 */
#include "OstrelPlanReading.h"

#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelDesignPointXml;
using test::OstrelPlanReader;
using test::OstrelStationBody;
using test::Utf8;

// Adds just the section tags. Other sections, such as surfaces or block definitions, have to be
// appended after the result and not passed in the body.
std::string OstrelPlanEntities(const std::string& body)
{
    return "<jov:PlanEntities>" + body + "</jov:PlanEntities>";
}

// A station element with the given point flags (none when null).
std::string OstrelFlagStation(const char* flags, const char* extra = "")
{
    // The extra text follows the tag name directly, so attributes given there must start with a
    // blank. The position has no height, and the name is always "P".
    std::string station = "<jov:Station" + std::string(extra) +
                          "><jov:Name>P</jov:Name><jov:Position><jov:NEH><jov:North>1</jov:North><jov:East>2</jov:East>"
                          "</jov:NEH></jov:Position>";
    // Null and the empty string are different inputs: null leaves the element out, which the
    // reader reports as an error, while an empty string writes an empty element, which costs a
    // warning.
    if (flags != nullptr) {
        station += "<jov:PointFlags>" + std::string(flags) + "</jov:PointFlags>";
    }
    return station + "</jov:Station>";
}

// Turns flag codes into the bit mask a station keeps, with each code as a bit position. The codes
// 2, 1 and 5 give 4 + 2 + 32 = 38. Order and repeats make no difference because the bits are
// joined with OR.
int OstrelFlagBits(std::initializer_list<int> codes)
{
    int bits = 0;
    for (int code : codes) {
        bits |= 1 << code;
    }
    return bits;
}

// Shows that the flags are split at single blanks and matched with their exact case. An
// unrecognised word still sets a flag, the one for "unknown" with code 1, and adds one message.
TEST(OstrelPlanEntitiesReadTest, PointFlagsGiveTheirCodesAndWarnOncePerUnknownWord)
{
    // In the case with two blanks, the empty word between them counts as an unknown one: "manual"
    // sets bit 2, the empty word bit 1 and "control" bit 5. The case with every word sets bits 1
    // to 7, together 254, and gives no message, since "unknown" is itself a known word.
    const struct {
        const char* what;
        const char* flags;
        int bits;
        std::vector<std::string> messages;
    } cases[] = {
        {"empty text: unknown, one warning", "", OstrelFlagBits({1}), {"Unknown point attribute ()"}},
        {"two blanks between words", "manual  control", OstrelFlagBits({2, 1, 5}), {"Unknown point attribute ()"}},
        {"every word", "unknown manual topo auto_topo control staked checkpoint",
         OstrelFlagBits({1, 2, 3, 4, 5, 6, 7}), {}},
        {"line breaks inside a word are dropped", "man\nual", OstrelFlagBits({2}), {}},
        {"capitals are another word", "Manual", OstrelFlagBits({1}), {"Unknown point attribute (Manual)"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        read.Read(OstrelPlanEntities("<jov:DesignPoint id=\"DPT1\">" + OstrelFlagStation(entry.flags) +
                                     "</jov:DesignPoint>"));
        auto* point = read.listener.Object<DexDesignPoint>(0);
        // A failed ASSERT leaves the whole test, so the remaining cases are skipped too. It is
        // needed here because the next line uses the pointer.
        ASSERT_NE(point, nullptr) << entry.what;
        EXPECT_EQ(point->GetStation().GetPointFlags(), entry.bits) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// The first part reads a complete point and checks the values the XML doesn't give. The second
// part drops one required piece of the station at a time.
TEST(OstrelPlanEntitiesReadTest, DesignPointsTakeDefaultsAndRequireTheirStationParts)
{
    {
        OstrelPlanReader read;
        EXPECT_EQ(read.Read(OstrelPlanEntities(OstrelDesignPointXml("DPT1", "A", 10, 20))), result_code::Success);
        auto* point = read.listener.Object<DexDesignPoint>(0);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(Utf8(point->GetName()), "A");
        // Neither the state nor the surface flag is in the input, so 1 and true are the defaults.
        EXPECT_EQ(point->GetState(), 1);
        EXPECT_TRUE(point->IsUsedInSurface());
        // X holds the north value and Y the east value.
        EXPECT_DOUBLE_EQ(point->GetStation().X, 10);
        EXPECT_DOUBLE_EQ(point->GetStation().Y, 20);
        EXPECT_EQ(read.listener.linked, std::vector<std::string>{"2:1"});
    }
    // Each entry lacks exactly one required part, so a failure points to that part.
    const struct {
        const char* what;
        std::string station;
    } broken[] = {
        {"no point flags", OstrelFlagStation(nullptr)},
        {"no position", "<jov:Station><jov:PointFlags>manual</jov:PointFlags></jov:Station>"},
    };
    for (const auto& entry : broken) {
        OstrelPlanReader read;
        // A good point follows the broken one. It shows that the error is counted in the result
        // code without stopping the read.
        EXPECT_EQ(read.Read(OstrelPlanEntities("<jov:DesignPoint id=\"DPT1\">" + entry.station +
                                               "</jov:DesignPoint>" + OstrelDesignPointXml("DPT2", "B"))),
                  result_code::DoneWithErrors)
            << entry.what;
        // The broken point is handed over as well and keeps index 0, so the good one is found at
        // index 1.
        ASSERT_EQ(read.listener.objects.size(), 2u) << entry.what;
        EXPECT_EQ(Utf8(read.listener.objects[1]->GetName()), "B") << entry.what;
    }
}

// The same PtlData is read once in the plan and once in a block definition. In both places its
// presence is what makes the point a DexPtlPoint.
TEST(OstrelPlanEntitiesReadTest, PtlPointsKeepTheirReferenceTextsAndBlockPointsGoToTheDefinition)
{
    // None of the named points exists in the input. The first text holds two ids with a blank
    // between them and has to come back unchanged, which shows that the ids are kept as text.
    const std::string ptl = "<jov:PtlData><jov:FirstPointIdRefs>DPT7 DPT8</jov:FirstPointIdRefs>"
                            "<jov:SecondPointIdRefs>DPT9</jov:SecondPointIdRefs></jov:PtlData>";
    OstrelPlanReader read;
    // The block definitions form a section of their own and so stand outside the wrapped plan
    // entities.
    read.Read(OstrelPlanEntities("<jov:DesignPoint id=\"DPT1\">" + OstrelFlagStation("manual") + ptl +
                                 "</jov:DesignPoint>") +
              "<jov:BlockDefinitions><jov:BlockDefinition id=\"BLK1\"><jov:Name>B</jov:Name><jov:Objects>"
              "<jov:BlockDesignPoint id=\"DPT2\">" +
              OstrelFlagStation("manual") + ptl +
              "</jov:BlockDesignPoint></jov:Objects></jov:BlockDefinition></jov:BlockDefinitions>");
    auto* point = read.listener.Object<DexPtlPoint>(0);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(Utf8(point->GetFirstPointIdRefs()), "DPT7 DPT8");
    EXPECT_EQ(Utf8(point->GetSecondPointIdRefs()), "DPT9");
    // The block's point must not show up among the plan objects, so the count stays at one.
    ASSERT_EQ(read.listener.objects.size(), 1u);
    ASSERT_EQ(read.listener.blocks.size(), 1u);
    ASSERT_EQ(read.listener.blocks[0]->GetObjectCount(), 1);
    // The block returns its members as the base type, so the cast checks the concrete class of the
    // point.
    EXPECT_NE(dynamic_cast<DexPtlPoint*>(read.listener.blocks[0]->GetObject(0).get()), nullptr);
}

// Covers two separate failures. A refused object never reaches the list, while an object with a
// duplicate id is already in the list when linking its id fails.
TEST(OstrelPlanEntitiesReadTest, RefusedAndDuplicateObjectsAreErrorsAndReadingGoesOn)
{
    {
        OstrelPlanReader read;
        read.Read(OstrelPlanEntities("<jov:DesignPoint id=\"DPT1\" csIdRef=\"NONE\">" + OstrelFlagStation("manual") +
                                     "</jov:DesignPoint>" + OstrelDesignPointXml("DPT2", "B")));
        EXPECT_EQ(read.Messages(), std::vector<std::string>{"Object jov:DesignPoint DPT1 not added"});
        // The refused point takes no place in the list, so the second point moves up to index 0.
        ASSERT_EQ(read.listener.objects.size(), 1u);
        EXPECT_EQ(Utf8(read.listener.objects[0]->GetName()), "B");
    }
    {
        OstrelPlanReader read;
        read.Read(OstrelPlanEntities(OstrelDesignPointXml("DPT1", "A") + OstrelDesignPointXml("DPT1", "B")));
        EXPECT_EQ(read.Messages(), std::vector<std::string>{
                                       "Cannot link the object because the id provided (DPT1) is already linked"});
        // The second point was handed over, but its content is not read.
        ASSERT_EQ(read.listener.objects.size(), 2u);
        EXPECT_EQ(Utf8(read.listener.objects[1]->GetName()), "");
    }
    {
        OstrelPlanReader read;
        read.Read(OstrelPlanEntities("<jov:Polyline id=\"POL4\" csIdRef=\"NONE\"><jov:Name>L</jov:Name></jov:Polyline>"));
        // A refused line has a message of its own, worded differently from the one for points.
        EXPECT_EQ(read.Messages(), std::vector<std::string>{"Polyline POL4 not added"});
    }
}

// Two, three and four deltas are tried. A wrong count drops the offset station with a message that
// gives its name, but the sheet point that holds it remains.
TEST(OstrelPlanEntitiesReadTest, OffsetStationsNeedExactlyThreeDeltas)
{
    // Builds the whole element with a chosen number of deltas, while all other values stay the
    // same, so the count alone decides the outcome.
    const auto sheet = [](int deltas) {
        std::string body = "<jov:SheetPoint id=\"SPT1\"><jov:Name>S</jov:Name><jov:OffsetStation>" +
                           OstrelStationBody("O", 1, 2) +
                           "<jov:HI>1.5</jov:HI><jov:HR>2</jov:HR><jov:BacksightPoint>BS</jov:BacksightPoint>"
                           "<jov:BacksightAzimut>90</jov:BacksightAzimut><jov:OccupationPoint>OC</jov:OccupationPoint>";
        // The deltas are numbered from 1, so three of them carry 1, 2 and 3, and the check for 3
        // at index 2 also proves their order.
        for (int i = 0; i < deltas; ++i) {
            body += "<jov:Delta>" + std::to_string(i + 1) + "</jov:Delta>";
        }
        return body +
               "<jov:OffsetDirection>45</jov:OffsetDirection><jov:OffsetDistance>3</jov:OffsetDistance>"
               "<jov:AlignChainage>100</jov:AlignChainage><jov:AlignEquationChainage>101</jov:AlignEquationChainage>"
               "<jov:AlignOffset>4</jov:AlignOffset><jov:AlignDelta>5</jov:AlignDelta>"
               "</jov:OffsetStation></jov:SheetPoint>";
    };
    const struct {
        int deltas;
        int stations;
        std::vector<std::string> messages;
    } cases[] = {
        {3, 1, {}},
        {2, 0, {"Less than 3 delta for Offset station O"}},
        {4, 0, {"More than 3 delta for Offset station O"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        read.Read(OstrelPlanEntities(sheet(entry.deltas)));
        auto* point = read.listener.Object<DexSheetPoint>(0);
        ASSERT_NE(point, nullptr) << entry.deltas;
        EXPECT_EQ(point->GetOffsetStationCount(), entry.stations) << entry.deltas;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.deltas;
        // The values can be checked just where a station was kept; in the other cases there is
        // nothing to fetch at index 0.
        if (entry.stations == 1) {
            const DexOffsetStation& station = *point->GetOffsetStation(0);
            EXPECT_DOUBLE_EQ(station.Deltas[2], 3);
            EXPECT_DOUBLE_EQ(station.AlignDelta, 5);
            EXPECT_EQ(Utf8(station.BacksightPoint), "BS");
            // The input has no element for this setting, so false is the default.
            EXPECT_FALSE(station.UseInAverageHoriz);
        }
    }
}

// ---- lines ----

std::string OstrelLineXml(const std::string& tag, const std::string& id, const std::string& children)
{
    // The id is also used as the name. Messages that give a line's name therefore show the same
    // text as its id, such as POL1.
    return "<" + tag + " id=\"" + id + "\"><jov:Name>" + id + "</jov:Name>" + children + "</" + tag + ">";
}

std::string OstrelVertexStation(double north)
{
    // The name is empty and the east value 0, so vertices differ by their north value alone.
    return "<jov:Station>" + OstrelStationBody("", north, 0) + "</jov:Station>";
}

std::string OstrelPointRef(const std::string& id)
{
    return "<jov:PointRef idRef=\"" + id + "\"/>";
}

// Covers how a line chooses between own vertices and point references, and how the Gaps text marks
// vertices.
TEST(OstrelPlanEntitiesReadTest, PolylineModesAndGaps)
{
    const struct {
        const char* what;
        std::string children;
        // A single PointRef among the children is enough to put the whole line into reference
        // mode.
        bool references;
        // Has one entry per expected vertex, so its size is also the expected vertex count. Gap
        // numbers start at zero: "2 5" marks the third and the sixth vertex. A second blank
        // changes nothing here, unlike in the point flags. For "-1" the list is empty although the
        // input has one station, because the badly formed gap text leaves the line without
        // vertices.
        std::vector<bool> gaps;
        std::vector<std::string> messages;
    } cases[] = {
        {"stations only", OstrelVertexStation(1) + OstrelVertexStation(2), false, {false, false}, {}},
        {"one point reference", OstrelPointRef("DPT1") + OstrelVertexStation(2), true, {false, false}, {}},
        {"gaps 2 and 5, one blank",
         OstrelVertexStation(0) + OstrelVertexStation(1) + OstrelVertexStation(2) + OstrelVertexStation(3) +
             OstrelVertexStation(4) + OstrelVertexStation(5) + "<jov:Gaps count=\"2\">2 5</jov:Gaps>",
         false,
         {false, false, true, false, false, true},
         {}},
        {"gaps 2 and 5, two blanks",
         OstrelVertexStation(0) + OstrelVertexStation(1) + OstrelVertexStation(2) + OstrelVertexStation(3) +
             OstrelVertexStation(4) + OstrelVertexStation(5) + "<jov:Gaps count=\"2\">2  5</jov:Gaps>",
         false,
         {false, false, true, false, false, true},
         {}},
        {"a word flags vertex 0", OstrelVertexStation(0) + OstrelVertexStation(1) + "<jov:Gaps>abc</jov:Gaps>",
         false,
         {true, false},
         {}},
        {"minus one", OstrelVertexStation(0) + "<jov:Gaps>-1</jov:Gaps>", false, {},
         {"Gap data for polyline POL9 is not well formatted"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        // The design point comes first so that the reference has a target; that puts the line at
        // index 1.
        read.Read(OstrelPlanEntities(OstrelDesignPointXml("DPT1", "A") +
                                     OstrelLineXml("jov:Polyline", "POL9", entry.children)));
        auto* line = read.listener.Object<DexPolyLine>(1);
        ASSERT_NE(line, nullptr) << entry.what;
        EXPECT_EQ(line->IsReferenceMode(), entry.references) << entry.what;
        // This has to stop the test when the counts differ, because the loop below asks the line
        // for each expected index.
        ASSERT_EQ(line->GetPointCount(), int(entry.gaps.size())) << entry.what;
        for (std::size_t i = 0; i < entry.gaps.size(); ++i) {
            EXPECT_EQ(line->IsGap(int(i)), entry.gaps[i]) << entry.what << " vertex " << i;
        }
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// A station between point references keeps its place, and so do the gap
// flags counted over all vertices in document order.
TEST(OstrelPlanEntitiesReadTest, MixedVerticesKeepDocumentOrderAndTheirGaps)
{
    OstrelPlanReader read;
    // The line stands before both points, so its references can't be resolved until the points
    // have been read. The stations between them have to keep their places until then.
    read.Read(OstrelPlanEntities(
        OstrelLineXml("jov:Polyline", "POL1",
                      OstrelPointRef("DPT1") + OstrelVertexStation(50) + OstrelPointRef("DPT2") +
                          OstrelVertexStation(60) + "<jov:Gaps>1 3</jov:Gaps>") +
        OstrelDesignPointXml("DPT1", "A", 10) + OstrelDesignPointXml("DPT2", "B", 20)));
    auto* line = read.listener.Object<DexPolyLine>(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetPointCount(), 4);
    // The values 10 and 20 come from the two design points, 50 and 60 from the stations inside the
    // line. A line that put its references first would give 10, 20, 50, 60.
    const double north[] = {10, 50, 20, 60};
    const bool gaps[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        // In a line with references, the stations are available as design points too, so one cast
        // works for all four vertices.
        auto* vertex = dynamic_cast<DexDesignPoint*>(line->GetReferencedObject(i));
        ASSERT_NE(vertex, nullptr) << i;
        EXPECT_DOUBLE_EQ(vertex->GetStation().X, north[i]) << i;
        EXPECT_EQ(line->IsGap(i), gaps[i]) << i;
    }
    EXPECT_TRUE(read.Messages().empty());
}

// The references run 3, 1, 2 while the points follow as 1, 2, 3, so the expected names are C, A,
// B. Filling the vertices in the order in which the points arrive would give A, B, C.
TEST(OstrelPlanEntitiesReadTest, ReferencesToLaterPointsResolveInReferenceOrder)
{
    OstrelPlanReader read;
    read.Read(OstrelPlanEntities(OstrelLineXml("jov:Polyline", "POL1",
                                               OstrelPointRef("DPT3") + OstrelPointRef("DPT1") +
                                                   OstrelPointRef("DPT2")) +
                                 OstrelDesignPointXml("DPT1", "A", 1) + OstrelDesignPointXml("DPT2", "B", 2) +
                                 OstrelDesignPointXml("DPT3", "C", 3)));
    auto* line = read.listener.Object<DexPolyLine>(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetReferenceCount(), 3);
    EXPECT_EQ(Utf8(line->GetReferencedObject(0)->GetName()), "C");
    EXPECT_EQ(Utf8(line->GetReferencedObject(1)->GetName()), "A");
    EXPECT_EQ(Utf8(line->GetReferencedObject(2)->GetName()), "B");

    // A point that is not there costs its vertex, named with the line's
    // name and the missing id; the line and the rest of the document stay.
    OstrelPlanReader missing;
    // Of the three references just DPT1 has a point behind it. The point after the line is there
    // to show that reading goes on.
    EXPECT_EQ(missing.Read(OstrelPlanEntities(OstrelDesignPointXml("DPT1", "A") +
                                              OstrelLineXml("jov:Polyline", "POL1",
                                                            OstrelPointRef("DPT1") + OstrelPointRef("DPT5") +
                                                                OstrelPointRef("LAY1")) +
                                              OstrelDesignPointXml("DPT2", "B"))),
              result_code::DoneWithErrors);
    // There is one message for each missing point, in the order of the references.
    EXPECT_EQ(missing.Messages(), (std::vector<std::string>{"Polyline POL1: point DPT5 not found, the vertex is left out",
                                                            "Polyline POL1: point LAY1 not found, the vertex is left out"}));
    auto* kept = missing.listener.Object<DexPolyLine>(1);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->GetReferenceCount(), 1);
    EXPECT_EQ(Utf8(kept->GetReferencedObject(0)->GetName()), "A");
    EXPECT_NE(missing.listener.Object<DexDesignPoint>(2), nullptr);
}

// Reads four breaklines that differ in their surface name and type word. The one with a surface
// name ends up in the surface, two reach the plan, and the one without the SurfaceName element is
// reported and not handed over.
TEST(OstrelPlanEntitiesReadTest, BreaklinesCloseByTypeOnlyInSurfaces)
{
    // The text says explicitly that the line is not closed, so a closed result can come from
    // nothing but the type "hole".
    const std::string hole = "<jov:Closed>false</jov:Closed><jov:TypeBreakline>hole</jov:TypeBreakline>" +
                             OstrelVertexStation(1) + OstrelVertexStation(2) + OstrelVertexStation(3);
    OstrelPlanReader read;
    read.Read(OstrelPlanEntities(
                  OstrelLineXml("jov:Breakline", "BRL1", hole + "<jov:SurfaceName>S</jov:SurfaceName>") +
                  OstrelLineXml("jov:Breakline", "BRL2", hole + "<jov:SurfaceName></jov:SurfaceName>") +
                  OstrelLineXml("jov:Breakline", "BRL3", hole) +
                  OstrelLineXml("jov:Breakline", "BRL4",
                                "<jov:TypeBreakline>Hole</jov:TypeBreakline><jov:SurfaceName/>")) +
              "<jov:Surfaces><jov:Surface id=\"SUR1\"><jov:Name>S</jov:Name><jov:Breakline idRef=\"BRL1\"/>"
              "</jov:Surface></jov:Surfaces>");
    ASSERT_EQ(read.listener.surfaces.size(), 1u);
    ASSERT_EQ(read.listener.surfaces[0]->GetBreaklineCount(), 1);
    const auto surfaceLine = read.listener.surfaces[0]->GetBreakline(0);
    // In a surface the type wins over the Closed element of the input.
    EXPECT_TRUE(surfaceLine->IsClosed());
    EXPECT_EQ(surfaceLine->GetKind(), DexBreakline::KindHole);
    // The plan breakline stays open; the one without a surface name is an
    // error, and a capital letter is another word.
    ASSERT_EQ(read.listener.objects.size(), 2u);
    auto* plan = read.listener.Object<DexBreakline>(0);
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(plan->IsClosed());
    EXPECT_EQ(plan->GetKind(), DexBreakline::KindHole);
    // An unknown type word does not cost the line; it falls back to the standard kind with a
    // message.
    EXPECT_EQ(read.listener.Object<DexBreakline>(1)->GetKind(), DexBreakline::KindStandard);
    EXPECT_EQ(read.Messages(),
              (std::vector<std::string>{"Required child jov:SurfaceName not found for element jov:Breakline",
                                        "Unknown breakline type string (Hole)"}));
}

// ---- labels, arcs and inserts ----

std::string OstrelLabelXml(const std::string& children)
{
    // The extra children go last, after all the fixed ones. The rotation is negative on purpose,
    // to show how it is brought into range.
    return "<jov:TextLabel id=\"TXT1\"><jov:Station>" + OstrelStationBody("T", 1, 2) +
           "</jov:Station><jov:Rotation>-90</jov:Rotation><jov:Height>2.5</jov:Height><jov:Text>Hi</jov:Text>"
           "<jov:FontName>Arial</jov:FontName>" +
           children + "</jov:TextLabel>";
}

// Two forms can give the insertion point, a pair of words or a single combined word. When both are
// there the pair counts, and without either the result is 1, 1.
TEST(OstrelPlanEntitiesReadTest, LabelInsertionPoints)
{
    const struct {
        const char* what;
        const char* children;
        // The first number is the horizontal part and the second the vertical one: "center" with
        // "base" gives 2, 4, and "right" with "top" gives 3, 3. An unknown word gives 1 for its
        // part; in the pair form each bad word has its own message, in the single form there is
        // one for both parts.
        std::pair<int, int> insertion;
        std::vector<std::string> messages;
    } cases[] = {
        {"neither form", "", {1, 1}, {}},
        {"both forms: the pair wins",
         "<jov:InsertionMode><jov:Horizontal>right</jov:Horizontal><jov:Vertical>top</jov:Vertical>"
         "</jov:InsertionMode><jov:InsertMode>center_center</jov:InsertMode>",
         {3, 3},
         {}},
        {"base", "<jov:InsertionMode><jov:Horizontal>center</jov:Horizontal><jov:Vertical>base</jov:Vertical>"
                 "</jov:InsertionMode>",
         {2, 4},
         {}},
        {"word form", "<jov:InsertMode>top_right</jov:InsertMode>", {3, 3}, {}},
        {"unknown word", "<jov:InsertMode>middle</jov:InsertMode>", {1, 1},
         {"Unknown insertion point string (middle)"}},
        {"unknown pair words",
         "<jov:InsertionMode><jov:Horizontal>mid</jov:Horizontal><jov:Vertical>up</jov:Vertical></jov:InsertionMode>",
         {1, 1},
         {"Unknown insertion point horizontal (mid)", "Unknown insertion point vertical (up)"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        read.Read(OstrelPlanEntities(OstrelLabelXml(entry.children)));
        auto* label = read.listener.Object<DexTextLabel>(0);
        ASSERT_NE(label, nullptr) << entry.what;
        EXPECT_EQ(label->GetInsertionMode(), entry.insertion) << entry.what;
        // The input of -90 degrees is stored as -90 + 360 = 270.
        EXPECT_DOUBLE_EQ(label->GetRotation(), 270) << entry.what;
        EXPECT_DOUBLE_EQ(label->GetHeight(), 2.5) << entry.what;
        EXPECT_EQ(Utf8(label->GetText()), "Hi") << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// Leaves some elements out on purpose, to tell values that were read from values that were never
// given.
TEST(OstrelPlanEntitiesReadTest, ArcsAndInsertsTakeTheirValues)
{
    OstrelPlanReader read(false, 0, 3);
    read.Read(OstrelPlanEntities(
        "<jov:Arc id=\"ARC1\"><jov:Station>" + OstrelStationBody("C", 1, 2) +
        "</jov:Station><jov:Radius>5</jov:Radius><jov:StartAngle>10</jov:StartAngle><jov:EndAngle>80</jov:EndAngle>"
        "<jov:ClockWise>ccw</jov:ClockWise></jov:Arc>"
        "<jov:BlockInsert id=\"INS1\"><jov:Block idRef=\"BLK7\"/><jov:Station>" +
        OstrelStationBody("I", 1, 2) + "</jov:Station><jov:ScaleFactor>2</jov:ScaleFactor></jov:BlockInsert>"));
    auto* arc = read.listener.Object<DexArc>(0);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->GetValue(DexArc::Radius), 5);
    EXPECT_DOUBLE_EQ(arc->GetValue(DexArc::EndAngle), 80);
    // The input has no EndHeight, and the arc reports it as not set instead of passing it off as
    // zero.
    EXPECT_FALSE(arc->IsValueSet(DexArc::EndHeight));
    EXPECT_FALSE(arc->IsClockwise());
    auto* insert = read.listener.Object<DexBlockInsert>(1);
    ASSERT_NE(insert, nullptr);
    EXPECT_DOUBLE_EQ(insert->GetScale(0), 2);
    // One ScaleFactor of 2 in the input fills both scales.
    EXPECT_DOUBLE_EQ(insert->GetScale(1), 2);
    // Without a RotationAngle element the rotation is 0.
    EXPECT_DOUBLE_EQ(insert->GetRotation(), 0);
    // No block definition carries the id: the reference never resolves.
    EXPECT_FALSE(insert->GetBlockDefinition());
    // The unresolved reference is still counted as pending after the read, which tells it apart
    // from one that was dropped.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 1u);
}

} // namespace
} // namespace jov::ie
