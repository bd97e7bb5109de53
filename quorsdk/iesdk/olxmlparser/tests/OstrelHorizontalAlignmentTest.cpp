/*
 * Checks the XML written for horizontal and vertical alignments, their elements, station equations
 * and the alignments that tie the parts together. Most tests build an object in memory and hand a
 * lambda to WriteAlignmentText, which runs it on the writer of a new document and returns the
 * compacted text. The cases centre on what is left out: incomplete elements, unset values, and
 * layers or colours of something that has no content. Where a warning matters, a logger is created
 * before the write and its texts are compared afterwards.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEStaEquation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

// The children written by `write` in a document kept in metres.
std::string WriteAlignmentText(const std::function<void(OstrelXmlElemWriter&)>& write)
{
    OstrelTestDocument document;
    document.Open();
    write(document.Writer());
    return document.Compact();
}

// Builds a line whose length 5 agrees with its points, since (1,2) to (4,6) is 3 by 4. Without the
// end point the line counts as undefined and is dropped from the elements of an alignment.
std::unique_ptr<DexLine2D> MakeTestLine(bool withEnd)
{
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::StartStation, 10);
    line->SetValue(DexLine2D::Length, 5);
    line->SetStartPoint(DexPosition2D(1, 2));
    if (withEnd)
        line->SetEndPoint(DexPosition2D(4, 6));
    return line;
}

// The text of MakeTestLine(true), so the two must change together. It has no enclosing tag because
// it is expected both inside Line and inside Segment. Stations have six decimals, lengths and
// coordinates nine.
const char* const kTestLineBody = "<jov:StaStart>10.000000</jov:StaStart><jov:Length>5.000000000</jov:Length>"
                                  "<jov:Start><jov:XY><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y></jov:XY>"
                                  "</jov:Start><jov:End><jov:XY><jov:X>4.000000000</jov:X><jov:Y>6.000000000</jov:Y>"
                                  "</jov:XY></jov:End>";

// An existing alignment gets no State element, a deleted one is marked, and state 2 is written as
// undefined.
TEST(OstrelHorizontalAlignmentTest, AnAlignmentWithoutElementsWritesItsHeaderOnly)
{
    const struct {
        int state;
        const char* stateText;
    } cases[] = {{IDexStateInterface::StateExisting, ""},
                 {IDexStateInterface::StateDeleted, "<jov:State>deleted</jov:State>"},
                 {2, "<jov:State>undefined</jov:State>"}};
    for (const auto& c : cases) {
        DexHorizontalAlignment alignment;
        alignment.SetName(Wide("CL"));
        alignment.SetStartStation(100);
        alignment.SetLength(0);
        alignment.SetState(c.state);
        // The colour and the layer are set to show that neither is written while the alignment has
        // no elements.
        auto drawing = std::make_unique<DexDrawLineProperties>();
        drawing->SetColor(0xff);
        alignment.SetDrawProperties(std::move(drawing));
        DexLayer layer;
        alignment.SetLayer(&layer);
        const std::string text =
            WriteAlignmentText([&alignment](OstrelXmlElemWriter& w) { w.WriteHorizontalAlignment(alignment); });
        EXPECT_EQ(text, std::string("<jov:Name>CL</jov:Name><jov:StaStart>100.000000</jov:StaStart>"
                                    "<jov:Length>0.000000000</jov:Length>") +
                            c.stateText)
            << c.state;
    }
}

TEST(OstrelHorizontalAlignmentTest, ElementsWithUndefinedPointsAreLeftOut)
{
    // Three of the four elements miss a point and are skipped with a warning each, while the
    // complete line is still written. One bad element therefore does not stop the rest.
    DexHorizontalAlignment alignment;
    alignment.SetName(Wide("CL"));
    alignment.AddElement(MakeTestLine(false));
    alignment.AddElement(MakeTestLine(true));
    // Both ends are given but not the centre, which is enough to leave the curve out.
    auto curve = std::make_unique<DexCurve>();
    curve->SetStartPoint(DexPosition2D(0, 0));
    curve->SetEndPoint(DexPosition2D(1, 1));
    alignment.AddElement(std::move(curve));
    // Has its end point, but neither a start point nor a point of intersection.
    auto spiral = std::make_unique<DexSpiral>();
    spiral->SetEndPoint(DexPosition2D(1, 1));
    alignment.AddElement(std::move(spiral));
    DexLayer layer;
    alignment.SetLayer(&layer);
    OstrelTestLogger logger;
    const std::string text =
        WriteAlignmentText([&alignment](OstrelXmlElemWriter& w) { w.WriteHorizontalAlignment(alignment); });
    // Start station and length are the alignment's own values, still 0, and are not worked out
    // from the line, which starts at 10 and is 5 long. With an element present the layer reference
    // now appears, after the elements.
    EXPECT_EQ(text, std::string("<jov:Name>CL</jov:Name><jov:StaStart>0.000000</jov:StaStart>"
                                "<jov:Length>0.000000000</jov:Length><jov:Elements><jov:Line>") +
                        kTestLineBody + "</jov:Line></jov:Elements><jov:LayerRef idRef=\"LAY1\"/>");
    // The warnings come in the order in which the elements were added.
    EXPECT_EQ(logger.Texts(), (std::vector<std::string>{"Line with undefined points", "Curve with undefined points",
                                                        "Spiral with undefined points"}));
}

TEST(OstrelHorizontalAlignmentTest, CurvesAndSpirals)
{
    auto curve = std::make_unique<DexCurve>();
    // The index of each point serves as its X, giving 0, 1 and 2, so a mix-up of start, centre and
    // end would show in the text.
    for (int point : {DexCurve::PointStart, DexCurve::PointCenter, DexCurve::PointEnd})
        curve->SetPoint(point, DexPosition2D(point, 0));
    curve->SetValue(DexCurve::Radius, 50);
    curve->SetClockwise(false);
    curve->SetAzToPrevEl();
    // The point of intersection was never set, yet the curve is written, with empty X and Y. A
    // curve needs its start, centre and end, but not this point.
    EXPECT_EQ(WriteAlignmentText([&curve](OstrelXmlElemWriter& w) { w.WriteHorizontalElement(*curve); }),
              "<jov:Curve><jov:StaStart>0.000000</jov:StaStart><jov:Length>0.000000000</jov:Length>"
              "<jov:Radius>50.000000</jov:Radius><jov:Clockwise>ccw</jov:Clockwise>"
              "<jov:DirStart>0.000000</jov:DirStart><jov:DirEnd>0.000000</jov:DirEnd><jov:Delta>0.000000</jov:Delta>"
              "<jov:Start><jov:XY><jov:X>0.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:Start>"
              "<jov:Center><jov:XY><jov:X>1.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:Center>"
              "<jov:End><jov:XY><jov:X>2.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:End>"
              "<jov:PI><jov:XY><jov:X></jov:X><jov:Y></jov:Y></jov:XY></jov:PI>"
              "<jov:AzToPrevEl>true</jov:AzToPrevEl></jov:Curve>");

    // A type without a word of its own, here 16 or -1, is written as clothoid and logged with its
    // number, so the document still holds a valid word.
    const struct {
        int type;
        const char* word;
        const char* warning;
    } types[] = {{3, "clothoid", nullptr}, {6, "cubic_parabola", nullptr}, {15, "weiner_bogen", nullptr},
                 {16, "clothoid", "Unknown spiral type (16)"}, {-1, "clothoid", "Unknown spiral type (-1)"}};
    for (const auto& t : types) {
        DexSpiral spiral;
        spiral.SetStartPoint(DexPosition2D(0, 0));
        spiral.SetEndPoint(DexPosition2D(2, 0));
        // Set to tell the three points apart by X, as with the curve. For a spiral this point is
        // written between start and end.
        spiral.SetPoint(DexSpiral::PointPI, DexPosition2D(1, 0));
        // A value that is not a number gives an empty element, and the text "nan" never reaches
        // the document.
        spiral.SetValue(DexSpiral::Constant, std::numeric_limits<double>::quiet_NaN());
        spiral.SetSpiralType(t.type);
        OstrelTestLogger logger;
        EXPECT_EQ(WriteAlignmentText([&spiral](OstrelXmlElemWriter& w) { w.WriteHorizontalElement(spiral); }),
                  std::string("<jov:Spiral><jov:StaStart>0.000000</jov:StaStart><jov:Length>0.000000000</jov:Length>"
                              "<jov:RadiusStart>0.000000</jov:RadiusStart><jov:RadiusEnd>0.000000</jov:RadiusEnd>"
                              "<jov:Clockwise>cw</jov:Clockwise><jov:SpiralType>") +
                      t.word +
                      "</jov:SpiralType><jov:Constant></jov:Constant><jov:DirStart>0.000000</jov:DirStart>"
                      "<jov:DirEnd>0.000000</jov:DirEnd>"
                      "<jov:Start><jov:XY><jov:X>0.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:Start>"
                      "<jov:PI><jov:XY><jov:X>1.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:PI>"
                      "<jov:End><jov:XY><jov:X>2.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:End>"
                      "</jov:Spiral>")
            << t.type;
        EXPECT_EQ(logger.Texts(), ExpectedOstrelWarnings(t.warning)) << t.type;
    }
}

TEST(OstrelHorizontalAlignmentTest, IntersectionPoints)
{
    // The part shared by both points. The position of an intersection point is written under the
    // tag Start.
    const std::string head = "<jov:IntersectionPoint><jov:Radius>0.000000</jov:Radius>"
                             "<jov:Length1>0.000000000</jov:Length1><jov:Length2>0.000000000</jov:Length2>"
                             "<jov:Start><jov:XY><jov:X>7.000000000</jov:X><jov:Y>8.000000000</jov:Y></jov:XY>"
                             "</jov:Start>";
    // A simple point is the unmarked case: no SimplePoint element is written for it. The point
    // built with false further down is marked and may carry a segment.
    DexIntersectionPoint simple(true);
    simple.SetPosition(DexPosition2D(7, 8));
    EXPECT_EQ(WriteAlignmentText([&simple](OstrelXmlElemWriter& w) { w.WriteHorizontalElement(simple); }),
              head + "</jov:IntersectionPoint>");
    // Sub-elements are written without the point checks.
    DexIntersectionPoint group(false);
    group.SetPosition(DexPosition2D(7, 8));
    // The body of the line stands directly in Segment, without a Line element around it.
    group.SetLine(MakeTestLine(true));
    EXPECT_EQ(WriteAlignmentText([&group](OstrelXmlElemWriter& w) { w.WriteHorizontalElement(group); }),
              head + "<jov:SimplePoint>false</jov:SimplePoint><jov:Segment>" + kTestLineBody +
                  "</jov:Segment></jov:IntersectionPoint>");
}

TEST(OstrelAlignmentTest, StationEquations)
{
    // Each value is written only when it was set, in the fixed order Internal, Back, Ahead. An
    // equation with none of them still writes its name.
    const struct {
        bool internal, back, ahead;
        const char* expected;
    } cases[] = {
        {false, false, false, "<jov:Name>E</jov:Name>"},
        {false, true, true, "<jov:Name>E</jov:Name><jov:Back>110.000000</jov:Back><jov:Ahead>200.000000</jov:Ahead>"},
        {true, true, true,
         "<jov:Name>E</jov:Name><jov:Internal>100.000000</jov:Internal><jov:Back>110.000000</jov:Back>"
         "<jov:Ahead>200.000000</jov:Ahead>"},
    };
    for (const auto& c : cases) {
        DexStaEquation equation;
        equation.SetName(Wide("E"));
        // A value is left unset by not calling SetValue at all. Passing 0 would be a different
        // case, as 0 is a station.
        if (c.internal)
            equation.SetValue(DexStaEquation::Internal, 100);
        if (c.back)
            equation.SetValue(DexStaEquation::Back, 110);
        if (c.ahead)
            equation.SetValue(DexStaEquation::Ahead, 200);
        EXPECT_EQ(WriteAlignmentText([&equation](OstrelXmlElemWriter& w) { w.WriteStaEquation(equation); }),
                  c.expected);
    }
    DexStaEquationSet set;
    set.SetName(Wide("S"));
    // The equation has no name and no Back value, to see how a partly filled one is written within
    // a set.
    DexStaEquation equation;
    equation.SetValue(DexStaEquation::Internal, 100);
    equation.SetValue(DexStaEquation::Ahead, 200);
    ASSERT_TRUE(set.AddEquation(&equation));
    const std::string text = WriteAlignmentText([&set](OstrelXmlElemWriter& w) { w.WriteStaEquationSet(set); });
    // The compared text stops right after the start tag of the equation's name, so the content of
    // an unset name is not fixed here. The next check shows that Ahead is the last child of the
    // equation.
    EXPECT_EQ(text.rfind("<jov:Name>S</jov:Name><jov:StaEquation><jov:Name>", 0), 0u) << text;
    EXPECT_NE(text.find("<jov:Ahead>200.000000</jov:Ahead></jov:StaEquation>"), std::string::npos) << text;
}

// WriteAlignment puts the length before the start station, the reverse of the order in a
// horizontal alignment.
TEST(OstrelAlignmentTest, Alignments)
{
    // These objects are declared outside the table because the lambdas hold references to them and
    // run later, in the loop.
    DexHorizontalAlignment first, second;
    DexCrossSectionSet sections(false);
    DexRoadStringSet roadStrings;
    const struct {
        const char* what;
        std::function<void(DexAlignment&)> fill;
        const char* expected;
    } cases[] = {
        {"bare", [](DexAlignment&) {},
         "<jov:Name>A</jov:Name><jov:Length>0.000000000</jov:Length><jov:StaStart>0.000000</jov:StaStart>"},
        {"interval 0 and offsets without road strings",
         [](DexAlignment& a) {
             // An interval of 0 is not written, and neither is the -1 of the last row, while 20
             // is. The corridor offsets appear only together with a road string set, so these two
             // are dropped.
             a.SetStationInterval(0);
             a.SetCorridorLeftOffset(5);
             a.SetCorridorRightOffset(6);
         },
         "<jov:Name>A</jov:Name><jov:Length>0.000000000</jov:Length><jov:StaStart>0.000000</jov:StaStart>"},
        {"interval, two horizontal parts",
         [&first, &second](DexAlignment& a) {
             a.SetStationInterval(20);
             a.SetLength(150);
             a.SetStartStation(1000);
             // Two horizontal parts in one alignment must give a single HorizontalAlignment
             // reference.
             a.SetPart(&first);
             a.SetPart(&second);
         },
         "<jov:Name>A</jov:Name><jov:Length>150.000000000</jov:Length><jov:StaStart>1000.000000</jov:StaStart>"
         "<jov:StnInterval>20.000000</jov:StnInterval><jov:HorizontalAlignment idRef=\"ALH1\"/>"},
        {"cross sections, road strings and offsets",
         [&sections, &roadStrings](DexAlignment& a) {
             a.SetStationInterval(-1);
             a.SetPart(&sections);
             a.SetPart(&roadStrings);
             // Only the right offset is set, so the left one gets no element. The offset is
             // written ahead of the road string reference, although it is set after it.
             a.SetCorridorRightOffset(6);
         },
         "<jov:Name>A</jov:Name><jov:Length>0.000000000</jov:Length><jov:StaStart>0.000000</jov:StaStart>"
         "<jov:CrossSectionSet idRef=\"XSS1\"/><jov:CorridorRightOffset>6.000000</jov:CorridorRightOffset>"
         "<jov:RoadStringSet idRef=\"RSS1\"/>"},
    };
    for (const auto& c : cases) {
        DexAlignment alignment;
        alignment.SetName(Wide("A"));
        c.fill(alignment);
        EXPECT_EQ(WriteAlignmentText([&alignment](OstrelXmlElemWriter& w) { w.WriteAlignment(alignment); }),
                  c.expected)
            << c.what;
    }
    // Layer, state and name come first, in that order.
    DexAlignment deleted;
    DexLayer layer;
    deleted.SetLayer(&layer);
    deleted.SetState(IDexStateInterface::StateDeleted);
    deleted.SetName(Wide("D"));
    const std::string text = WriteAlignmentText([&deleted](OstrelXmlElemWriter& w) { w.WriteAlignment(deleted); });
    // The layer stands in front here, in an element called Layer, whereas a horizontal alignment
    // writes LayerRef after its elements. The prefix test leaves the rest of the text open.
    EXPECT_EQ(text.rfind("<jov:Layer idRef=\"LAY1\"/><jov:State>deleted</jov:State><jov:Name>D</jov:Name>", 0), 0u)
        << text;
}

TEST(OstrelVerticalAlignmentTest, PointsOfVerticalIntersection)
{
    // Stands for a curve length that is not known. It must be treated like 0, as a plain point
    // without a curve.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The profile is written as a plane position: X is the station and Y the elevation.
    const std::string position = "<jov:Position><jov:XY><jov:X>100.000000000</jov:X><jov:Y>50.000000000</jov:Y>"
                                 "</jov:XY></jov:Position>";
    // The length decides first: with 0 or no number any of these kinds becomes a PVI, even kind 2.
    // With length 80, kind 1 gives a circular curve, kind 0 a parabola and kind 2 nothing. Without
    // an elevation nothing is written, whatever the length.
    const struct {
        int kind;
        double elevation, length;
        std::string expected;
    } cases[] = {
        {1, 50, 0, "<jov:PVI>" + position + "</jov:PVI>"},
        {0, 50, nan, "<jov:PVI>" + position + "</jov:PVI>"},
        {1, 50, 80, "<jov:CircCurve>" + position +
                        "<jov:Length>80.000000000</jov:Length><jov:Radius>500.000000</jov:Radius></jov:CircCurve>"},
        {0, 50, 80, "<jov:ParaCurve>" + position + "<jov:Length>80.000000000</jov:Length></jov:ParaCurve>"},
        {2, 50, 80, ""},
        {2, 50, 0, "<jov:PVI>" + position + "</jov:PVI>"},
        {2, kUnsetValue, 80, ""},
        {0, kUnsetValue, 0, ""},
    };
    for (const auto& c : cases) {
        DexLongSection element(c.kind);
        element.SetValue(DexLongSection::Station, 100);
        element.SetValue(DexLongSection::Elevation, c.elevation);
        element.SetValue(DexLongSection::CurveLength, c.length);
        // Given in each row, but only the circular curve writes it.
        element.SetValue(DexLongSection::Radius, 500);
        OstrelTestLogger logger;
        EXPECT_EQ(WriteAlignmentText([&element](OstrelXmlElemWriter& w) { w.WriteVerticalElement(element); }),
                  c.expected)
            << c.kind << " " << c.length;
        // Vertical elements are skipped silently, unlike horizontal elements with undefined
        // points, which log a warning.
        EXPECT_TRUE(logger.Texts().empty());
    }
}

TEST(OstrelVerticalAlignmentTest, AProfileWithoutPointsWritesItsHeaderOnly)
{
    DexVerticalAlignment profile;
    profile.SetName(Wide("V"));
    // The colour must stay out of the first text and appear in the second, once the profile has a
    // point.
    auto drawing = std::make_unique<DexDrawLineProperties>();
    drawing->SetColor(0xff);
    profile.SetDrawProperties(std::move(drawing));
    const std::string header =
        "<jov:Name>V</jov:Name><jov:StaStart>0.000000</jov:StaStart><jov:Length>0.000000000</jov:Length>";
    EXPECT_EQ(WriteAlignmentText([&profile](OstrelXmlElemWriter& w) { w.WriteVerticalAlignment(profile); }), header);
    // Kind 0 without a curve length is written as PVI. Its station is never set and comes out as
    // 0, while the elevation 5 becomes Y.
    auto point = std::make_unique<DexLongSection>(0);
    point->SetValue(DexLongSection::Elevation, 5);
    profile.AddLongSection(std::move(point));
    // The same profile is written again into a new document, so this text is complete in itself
    // and begins with the same header.
    const std::string text =
        WriteAlignmentText([&profile](OstrelXmlElemWriter& w) { w.WriteVerticalAlignment(profile); });
    EXPECT_EQ(text, header +
                        "<jov:Points><jov:PVI><jov:Position><jov:XY><jov:X>0.000000000</jov:X><jov:Y>5.000000000"
                        "</jov:Y></jov:XY></jov:Position></jov:PVI></jov:Points><jov:LineDrawProperties>"
                        "<jov:Color>ff0000</jov:Color><jov:DashStyleUndefined>true</jov:DashStyleUndefined>"
                        "<jov:WidthUndefined>true</jov:WidthUndefined></jov:LineDrawProperties>");
}

TEST(OstrelHorizontalAlignmentTest, AFailingOutputPassesTheError)
{
    DexHorizontalAlignment alignment;
    OstrelTestDocument document; // never opened: every write is refused
    // The refused write must reach the caller as an exception, since there is no result to test
    // here.
    EXPECT_THROW(document.Writer().WriteHorizontalAlignment(alignment), XmlWriter::Exception);
}

} // namespace
} // namespace jov::ie
