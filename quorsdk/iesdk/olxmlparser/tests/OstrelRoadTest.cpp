// Road string sets, cross-section sets and road templates.

#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

// With no unit set, lengths are written with the numbers they were given, so 3.5 reads 3.500000.
constexpr int kRoadTestMetres = OstrelXmlWriter::LinearUnitNotSet;
// With this unit 0.3048 is written as 1, which is why the lengths below are multiples of it.
constexpr int kRoadTestFeet = 2; // international feet

// The children written by `write` in a document of the given linear unit.
std::string WriteRoadText(const std::function<void(OstrelXmlElemWriter&)>& write, int linearUnit = kRoadTestMetres)
{
    // A new document for each call starts the ids afresh, so an expected text can count from 1
    // whatever ran before.
    OstrelTestDocument document;
    // Opening has to come first, as a document that was never opened refuses every write. The unit
    // must be set before the write for the lengths to be converted.
    document.Open();
    document.Writer().SetLinearUnits(linearUnit);
    write(document.Writer());
    return document.Compact();
}

// Offset and height are positions within the template, not steps from the segment before. The
// writer works out the steps.
struct RoadTestSegment {
    double offset, height;
    int userMode;
};

// Builds a template whose segments are named S1, S2 and so on in the order given, so an expected
// text shows which segment it came from.
std::unique_ptr<DexRoadTemplate> MakeRoadTestTemplate(const char* name, double cut, double fill,
                                                      const std::vector<RoadTestSegment>& segments)
{
    auto roadTemplate = std::make_unique<DexRoadTemplate>();
    roadTemplate->SetName(Wide(name));
    roadTemplate->SetSlope(DexRoadTemplate::Cut, cut);
    roadTemplate->SetSlope(DexRoadTemplate::Fill, fill);
    // One digit counts the segments, so the naming holds for up to nine of them.
    char segmentName[] = "S0";
    for (const RoadTestSegment& given : segments) {
        auto segment = std::make_unique<DexTemplateSegment>();
        // Raised before it is used: the first segment is S1, not S0.
        ++segmentName[1];
        segment->SetName(Wide(segmentName));
        segment->SetPosition(DexTemplateSegment::Offset, given.offset);
        segment->SetPosition(DexTemplateSegment::Height, given.height);
        segment->SetUserMode(given.userMode);
        // The template owns the segment from here on.
        roadTemplate->AddSegment(std::move(segment));
    }
    return roadTemplate;
}

TEST(OstrelRoadTemplateTest, SegmentsAreWrittenAsStepsFromTheSegmentBefore)
{
    const struct {
        const char* what;
        double cut, fill;
        std::vector<RoadTestSegment> segments;
        int linearUnit;
        const char* expected;
    } cases[] = {
        {"three segments", 2, 3, {{2, 0.5, 0}, {5, 1, 0}, {5.5, -0.5, 0}}, kRoadTestMetres,
         "<jov:Name>T</jov:Name><jov:Cut>2.000000</jov:Cut><jov:Fill>3.000000</jov:Fill>"
         "<jov:TemplateSegment><jov:Name>S1</jov:Name><jov:Offset>2.000000</jov:Offset>"
         "<jov:Height>0.500000</jov:Height></jov:TemplateSegment>"
         "<jov:TemplateSegment><jov:Name>S2</jov:Name><jov:Offset>3.000000</jov:Offset>"
         "<jov:Height>0.500000</jov:Height></jov:TemplateSegment>"
         "<jov:TemplateSegment><jov:Name>S3</jov:Name><jov:Offset>0.500000</jov:Offset>"
         "<jov:Height>-1.500000</jov:Height></jov:TemplateSegment>"},
        {"one segment", 0, 0, {{-3.5, 0.25, 0}}, kRoadTestMetres,
         "<jov:Name>T</jov:Name><jov:Cut>0.000000</jov:Cut><jov:Fill>0.000000</jov:Fill>"
         "<jov:TemplateSegment><jov:Name>S1</jov:Name><jov:Offset>-3.500000</jov:Offset>"
         "<jov:Height>0.250000</jov:Height></jov:TemplateSegment>"},
        {"no segments", 1.5, 4, {}, kRoadTestMetres,
         "<jov:Name>T</jov:Name><jov:Cut>1.500000</jov:Cut><jov:Fill>4.000000</jov:Fill>"},
        // Offsets and heights are lengths; cut and fill are slopes and stay
        // as they are.
        {"in feet", 1.5, 2.5, {{3.048, 0.3048, 0}, {6.096, 0, 0}}, kRoadTestFeet,
         "<jov:Name>T</jov:Name><jov:Cut>1.500000</jov:Cut><jov:Fill>2.500000</jov:Fill>"
         "<jov:TemplateSegment><jov:Name>S1</jov:Name><jov:Offset>10.000000</jov:Offset>"
         "<jov:Height>1.000000</jov:Height></jov:TemplateSegment>"
         "<jov:TemplateSegment><jov:Name>S2</jov:Name><jov:Offset>10.000000</jov:Offset>"
         "<jov:Height>-1.000000</jov:Height></jov:TemplateSegment>"},
    };
    // The template is built anew for each row, and its name T is part of every expected text.
    for (const auto& c : cases) {
        const auto roadTemplate = MakeRoadTestTemplate("T", c.cut, c.fill, c.segments);
        OstrelTestLogger logger;
        EXPECT_EQ(WriteRoadText([&](OstrelXmlElemWriter& w) { w.WriteRoadTemplate(*roadTemplate); }, c.linearUnit),
                  c.expected)
            << c.what;
        // No row may warn, not even the template without segments.
        EXPECT_EQ(logger.Texts(), std::vector<std::string>{}) << c.what;
    }
}

// Mode 0 means there is nothing to write and is silent. A value outside the known modes leaves out
// the element as well, but is reported, and the rest of the segment is still written.
TEST(OstrelRoadTemplateTest, UserModes)
{
    const struct {
        int mode;
        const char* element;
        const char* warning;
    } cases[] = {
        {0, "", nullptr},
        {1, "<jov:UserMode>grade</jov:UserMode>", nullptr},
        {2, "<jov:UserMode>cl_offset</jov:UserMode>", nullptr},
        {3, "<jov:UserMode>rate</jov:UserMode>", nullptr},
        {7, "", "Unknown user mode (7)"},
        {-1, "", "Unknown user mode (-1)"},
    };
    for (const auto& c : cases) {
        // The mode goes on the second segment, so each row also checks the step from the first:
        // offset 4 - 1 = 3 and height 1 - 2 = -1.
        const auto roadTemplate = MakeRoadTestTemplate("T", 0, 0, {{1, 2, 0}, {4, 1, c.mode}});
        OstrelTestLogger logger;
        // Index 1 is the second segment, as counting starts at 0. The writer gives only the
        // children, without a TemplateSegment element around them.
        EXPECT_EQ(WriteRoadText([&](OstrelXmlElemWriter& w) { w.WriteTemplateSegment(*roadTemplate, 1); }),
                  std::string("<jov:Name>S2</jov:Name><jov:Offset>3.000000</jov:Offset>"
                              "<jov:Height>-1.000000</jov:Height>") +
                      c.element)
            << c.mode;
        EXPECT_EQ(logger.Texts(), ExpectedOstrelWarnings(c.warning)) << c.mode;
    }
}

// An index out of range is ignored without an exception, both past the end and below zero.
TEST(OstrelRoadTemplateTest, ASegmentOutsideTheTemplateWritesNothing)
{
    // With one segment, 0 is the only valid index.
    const auto roadTemplate = MakeRoadTestTemplate("T", 0, 0, {{1, 2, 0}});
    // Both calls write into the same document, so one empty text covers the two.
    EXPECT_EQ(WriteRoadText([&](OstrelXmlElemWriter& w) {
                  w.WriteTemplateSegment(*roadTemplate, 1);
                  w.WriteTemplateSegment(*roadTemplate, -1);
              }),
              "");
}

// A section holds pointers to templates that are written elsewhere, and names them by id. The side
// is written in each row and is right unless set otherwise, while IsEnd appears only when it is
// true.
TEST(OstrelCrossSectionTest, SectionsReferToTheirTemplates)
{
    // The sections get plain pointers to these templates, so the templates must live until the
    // last row is written.
    const auto first = MakeRoadTestTemplate("A", 0, 0, {});
    const auto second = MakeRoadTestTemplate("B", 0, 0, {});
    const struct {
        const char* what;
        // A function rather than a ready section: the rows differ in what the constructor is
        // given, and a unique_ptr could not be copied into the table.
        std::function<std::unique_ptr<DexCrossSection>()> make;
        const char* expected;
    } cases[] = {
        {"no templates", [] { return std::make_unique<DexCrossSection>(nullptr); },
         "<jov:Sta>12.500000</jov:Sta><jov:Side>right</jov:Side>"},
        {"a null entry before two templates",
         [&] {
             // The null passed here stays in the section as its first entry. The writer must skip
             // it and still write the two templates after it.
             auto section = std::make_unique<DexCrossSection>(nullptr);
             section->AddRoadTemplate(first.get());
             section->AddRoadTemplate(second.get());
             return section;
         },
         "<jov:Sta>12.500000</jov:Sta><jov:Side>right</jov:Side>"
         "<jov:RoadTemplate idRef=\"RDT1\"/><jov:RoadTemplate idRef=\"RDT2\"/>"},
        {"left side, the end",
         [&] {
             // Only the second template is used, and it must read RDT2: the number comes from the
             // id given beforehand, not from its place in the section.
             auto section = std::make_unique<DexCrossSection>(second.get());
             section->SetSide(false);
             section->SetIsEnd(true);
             return section;
         },
         "<jov:Sta>12.500000</jov:Sta><jov:Side>left</jov:Side><jov:RoadTemplate idRef=\"RDT2\"/>"
         "<jov:IsEnd>true</jov:IsEnd>"},
    };
    for (const auto& c : cases) {
        const auto section = c.make();
        section->SetStation(12.5);
        // The templates take their ids first, as their section comes
        // before the cross sections.
        EXPECT_EQ(WriteRoadText([&](OstrelXmlElemWriter& w) {
                      // Code 18 gives the prefix RDT. The order of these two calls fixes first as
                      // RDT1 and second as RDT2 for all rows.
                      w.GetIdGenerator().GetId(18, first.get(), false);
                      w.GetIdGenerator().GetId(18, second.get(), false);
                      w.WriteCrossSection(*section);
                  }),
                  c.expected)
            << c.what;
    }
}

// Runs once with the map flag and once without. The CreateMap element is written only when the
// flag is true, and the rest of the text must be the same in both runs.
TEST(OstrelCrossSectionTest, SetsWriteTheirHeaderFlagAndSections)
{
    const auto lane = MakeRoadTestTemplate("Lane", 0, 0, {});
    for (const bool createMap : {false, true}) {
        DexCrossSectionSet set(createMap);
        set.SetName(Wide("X"));
        // Stations and lengths are both converted but differ in precision: 100 / 0.3048 is written
        // as 328.083990 with six decimals, and the length 3.048 as 10.000000000 with nine.
        set.SetStartStation(100);
        set.SetLength(3.048);
        set.SetState(IDexStateInterface::StateDeleted);
        auto section = std::make_unique<DexCrossSection>(lane.get());
        // Becomes 1000 feet. The section added after it has station 0, so the expected text also
        // shows that sections keep the order of adding and are not sorted by station.
        section->SetStation(304.8);
        // Adding reports success as a bool. Stopping here keeps a refused section from turning up
        // later as a puzzling difference in the text.
        ASSERT_TRUE(set.AddCrossSection(std::move(section)));
        ASSERT_TRUE(set.AddCrossSection(std::make_unique<DexCrossSection>(nullptr)));
        const std::string text =
            WriteRoadText([&set](OstrelXmlElemWriter& w) { w.WriteCrossSectionSet(set); }, kRoadTestFeet);
        EXPECT_EQ(text, std::string("<jov:Name>X</jov:Name><jov:StaStart>328.083990</jov:StaStart>"
                                    "<jov:Length>10.000000000</jov:Length><jov:State>deleted</jov:State>") +
                            (createMap ? "<jov:CreateMap>true</jov:CreateMap>" : "") +
                            "<jov:CrossSection><jov:Sta>1000.000000</jov:Sta><jov:Side>right</jov:Side>"
                            "<jov:RoadTemplate idRef=\"RDT1\"/></jov:CrossSection>"
                            "<jov:CrossSection><jov:Sta>0.000000</jov:Sta><jov:Side>right</jov:Side>"
                            "</jov:CrossSection>")
            << createMap;
    }
}

// Writes a whole document rather than a fragment, because the references in the pairs can only be
// resolved if the alignments they name are in it too.
TEST(OstrelRoadStringTest, StringsReferToTheirAlignmentPairs)
{
    DexHorizontalAlignment horizontal;
    DexVerticalAlignment vertical;
    DexRoadStringSet set;
    set.SetName(Wide("Strings"));
    // Converted like the stations of the strings: 10 / 0.3048 = 32.808399. The set is given no
    // length, which is written as zero.
    set.SetStartStation(10);
    auto edge = std::make_unique<DexRoadString>();
    edge->SetName(Wide("Edge & shoulder"));
    edge->SetStaStart(0.3048);
    edge->SetLength(30.48);
    // The four pairs cover both parts, each part alone and none. A missing part is left out, and a
    // pair without parts still writes its empty element, so the number of pairs is kept.
    edge->AddPair(std::make_unique<DexRoadStringPair>(&horizontal, &vertical));
    edge->AddPair(std::make_unique<DexRoadStringPair>(&horizontal, nullptr));
    edge->AddPair(std::make_unique<DexRoadStringPair>(nullptr, &vertical));
    edge->AddPair(std::make_unique<DexRoadStringPair>());
    set.AddRoadString(std::move(edge));
    // A string with nothing set: its name is written empty and its numbers as zeros, and it has no
    // pairs.
    set.AddRoadString(std::make_unique<DexRoadString>());

    OstrelTestDocument document;
    document.Open();
    OstrelXmlElemWriter& writer = document.Writer();
    // The root has to be in place before the sections that go inside it.
    ASSERT_TRUE(writer.WriteRootAttributes());
    writer.SetLinearUnits(kRoadTestFeet);
    // The sections of the alignments the strings refer to, then the set.
    const std::pair<const char*, const void*> parts[] = {{"jov:HorizontalAlignment", &horizontal},
                                                         {"jov:VerticalAlignment", &vertical}};
    for (const auto& [name, part] : parts) {
        // 15 gives the prefix ALH and 16 the prefix ALV. The ids given here are the ones the pairs
        // must later refer to.
        const int code = part == &horizontal ? 15 : 16;
        // No end tag follows, as this element is closed at once. The set below is opened with
        // false instead, so that it can take children.
        writer.WriteStartTag(Wide(name), Wide("id"), writer.GetIdGenerator().GetId(code, part, false), true, false);
    }
    writer.WriteStartTag(Wide("jov:RoadStringSet"), Wide("id"), writer.GetIdGenerator().GetId(20, &set, false), false,
                         false);
    // Writes only the children, so the start and end tags of the set are up to the caller.
    writer.WriteRoadStringSet(set);
    writer.WriteEndTag(Wide("jov:RoadStringSet"));
    // Closes the root, which is why the expected text ends with its end tag.
    const std::string whole = document.Finish();

    std::string compact;
    // Starts at the set, so the alignments before it are not compared. Line breaks and tabs are
    // dropped, but spaces stay because attributes and names need them.
    for (char c : whole.substr(whole.find("<jov:RoadStringSet ")))
        if (c != '\r' && c != '\n' && c != '\t')
            compact += c;
    EXPECT_EQ(compact, "<jov:RoadStringSet id=\"RSS1\"><jov:Name>Strings</jov:Name>"
                       "<jov:StaStart>32.808399</jov:StaStart><jov:Length>0.000000000</jov:Length>"
                       "<jov:RoadString><jov:Name>Edge &amp; shoulder</jov:Name><jov:StaStart>1.000000</jov:StaStart>"
                       "<jov:Length>100.000000000</jov:Length>"
                       "<jov:RoadStringPair><jov:HorizontalAlignment idRef=\"ALH1\"/>"
                       "<jov:VerticalAlignment idRef=\"ALV1\"/></jov:RoadStringPair>"
                       "<jov:RoadStringPair><jov:HorizontalAlignment idRef=\"ALH1\"/></jov:RoadStringPair>"
                       "<jov:RoadStringPair><jov:VerticalAlignment idRef=\"ALV1\"/></jov:RoadStringPair>"
                       "<jov:RoadStringPair></jov:RoadStringPair></jov:RoadString>"
                       "<jov:RoadString><jov:Name></jov:Name><jov:StaStart>0.000000</jov:StaStart>"
                       "<jov:Length>0.000000000</jov:Length></jov:RoadString></jov:RoadStringSet></jov:OLXML>");
    // Filled by the parse on the next line, so the check of the references must come after it. An
    // empty result from the parse means that it found no error.
    test::OstrelIdCensus census;
    EXPECT_EQ(test::ParseOstrelDocument(whole, census), "");
    test::ExpectOstrelReferencesResolve(census);
}

// Every road writer lets the output's exception pass to the exporter,
// which fails the section; none may swallow it and go on.
TEST(OstrelRoadWritersTest, AFailingOutputPassesTheError)
{
    DexLine2D line;
    line.SetStartPoint(DexPosition2D(0, 0));
    line.SetEndPoint(DexPosition2D(1, 0));
    DexStaEquation equation;
    DexStaEquationSet equations;
    DexAlignment alignment;
    DexVerticalAlignment vertical;
    // Given a station and an elevation, so that the vertical element is a point with values to
    // write.
    DexLongSection point(0);
    point.SetValue(DexLongSection::Station, 0);
    point.SetValue(DexLongSection::Elevation, 1);
    DexRoadStringSet roadStrings;
    DexRoadString roadString;
    // Both parts are set because an empty pair has no children: its writer would touch no output
    // and could not fail.
    DexRoadStringPair pair(&vertical, &vertical);
    DexCrossSectionSet sections(false);
    DexCrossSection section(nullptr);
    // Needs one segment, as an index outside the template writes nothing and so would not throw.
    const auto roadTemplate = MakeRoadTestTemplate("T", 0, 0, {{1, 1, 0}});
    // One row for each writer, called directly. A writer that swallows the error is then found by
    // name, even if the one that normally calls it would have failed anyway.
    const std::pair<const char*, std::function<void(OstrelXmlElemWriter&)>> writers[] = {
        {"position", [](OstrelXmlElemWriter& w) { w.WriteXY(DexPosition2D(1, 2)); }},
        {"part header", [&](OstrelXmlElemWriter& w) { w.WriteAlignmentPartHeader(vertical); }},
        {"horizontal element", [&](OstrelXmlElemWriter& w) { w.WriteHorizontalElement(line); }},
        {"line", [&](OstrelXmlElemWriter& w) { w.WriteLine(line); }},
        {"equation set", [&](OstrelXmlElemWriter& w) { w.WriteStaEquationSet(equations); }},
        {"equation", [&](OstrelXmlElemWriter& w) { w.WriteStaEquation(equation); }},
        {"alignment", [&](OstrelXmlElemWriter& w) { w.WriteAlignment(alignment); }},
        {"vertical alignment", [&](OstrelXmlElemWriter& w) { w.WriteVerticalAlignment(vertical); }},
        {"vertical element", [&](OstrelXmlElemWriter& w) { w.WriteVerticalElement(point); }},
        {"road string set", [&](OstrelXmlElemWriter& w) { w.WriteRoadStringSet(roadStrings); }},
        {"road string", [&](OstrelXmlElemWriter& w) { w.WriteRoadString(roadString); }},
        {"road string pair", [&](OstrelXmlElemWriter& w) { w.WriteRoadStringPair(pair); }},
        {"cross-section set", [&](OstrelXmlElemWriter& w) { w.WriteCrossSectionSet(sections); }},
        {"cross section", [&](OstrelXmlElemWriter& w) { w.WriteCrossSection(section); }},
        {"road template", [&](OstrelXmlElemWriter& w) { w.WriteRoadTemplate(*roadTemplate); }},
        {"template segment", [&](OstrelXmlElemWriter& w) { w.WriteTemplateSegment(*roadTemplate, 0); }},
    };
    // Each writer gets a document of its own, so a failure in one can't be the cause of the next.
    for (const auto& [what, write] : writers) {
        OstrelTestDocument document; // never opened: every write is refused
        // The type counts as well: another exception fails the test just as none at all would.
        EXPECT_THROW(write(document.Writer()), XmlWriter::Exception) << what;
    }
}

} // namespace
} // namespace jov::ie
