// The contents of plan objects: common children, points, lines, arcs,
// circles, labels and block inserts, and the plan-entity elements.

#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// The match is on the start of a tag: "jov:Text" would also be found in a jov:TextLabel element. A
// caller that needs the exact element adds what follows the name, as "jov:Layer " with its
// trailing space does to skip jov:LayerRef. End tags don't count, since a slash follows their
// opening bracket.
bool HasElement(const std::string& text, const std::string& element)
{
    return text.find("<" + element) != std::string::npos;
}

// The height is fixed at 10, so tests vary just north, east and name. An empty name leaves the
// Name element out of the written station.
DexStation PlanTestStation(double north, double east, const char* name = "")
{
    DexStation station(DexStation::DefaultPointFlags, 2);
    station.Set(north, east, 10.0);
    station.SetName(Wide(name));
    return station;
}

// What the writer puts inside a station made by PlanTestStation(1, 2), without a name. Tables with
// the %S placeholder get this text put in, so those stations must keep the coordinates 1 and 2. A
// Name element, if there is one, comes before this text.
const char* const kPlanTestStationChildren =
    "<jov:Position><jov:NEH><jov:North>1.000000000</jov:North><jov:East>2.000000000</jov:East>"
    "<jov:Height>10.000000000</jov:Height></jov:NEH></jov:Position><jov:PointFlags>unknown</jov:PointFlags>";

// State 1 is the normal state and writes nothing, while 0 and 2 each write a word. The whole
// output is compared, so a row also proves that no other common child appears. The by-code flag is
// written even when there is no layer to refer to.
TEST(OstrelPlanObjectsTest, LayerReferenceAndState)
{
    // Declared outside the loop because the points are handed its address and must not outlive it.
    DexLayer layer;
    const struct {
        const char* what;
        bool withLayer;
        bool byCode;
        int state;
        const char* expected;
    } cases[] = {
        {"layer and by code", true, true, 1, "<jov:Layer idRef=\"LAY1\" byCode=\"true\"/>"},
        {"layer alone", true, false, 1, "<jov:Layer idRef=\"LAY1\"/>"},
        {"by code alone", false, true, 1, "<jov:Layer byCode=\"true\"/>"},
        {"neither", false, false, 1, ""},
        {"deleted", false, false, 0, "<jov:State>deleted</jov:State>"},
        {"undefined", false, false, 2, "<jov:State>undefined</jov:State>"},
    };
    // The rows use one layer, yet its id is LAY1 in each: every call of the helper writes a
    // document of its own, where numbering starts again at 1.
    for (const auto& c : cases) {
        DexDesignPoint point;
        point.SetLayer(c.withLayer ? &layer : nullptr, c.byCode);
        point.SetState(c.state);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteObjectCommon(point); }, &warnings),
                  c.expected)
            << c.what;
        EXPECT_EQ(warnings, std::vector<std::string>{}) << c.what;
    }
}

// Two layers are needed here. With a single one the reference would read LAY1 whether the writer
// looked up the layer's id or just took the first number.
TEST(OstrelPlanObjectsTest, TheLayerReferenceNamesTheLayersOwnId)
{
    DexLayer layer;
    DexLayer other;
    DexDesignPoint point;
    point.SetLayer(&layer, false);
    const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) {
        // The unrelated layer is asked for first and takes LAY1, which leaves LAY2 for the point's
        // layer. Swapping these two statements would make the expected reference LAY1 and weaken
        // the test.
        w.WriteStartTag(Wide("jov:Layer"), Wide("id"), w.GetIdGenerator().GetId(22, &other, false), true, false);
        w.WriteStartTag(Wide("jov:Layer"), Wide("id"), w.GetIdGenerator().GetId(22, &layer, false), true, false);
        w.WriteObjectCommon(point);
    });
    EXPECT_EQ(text, "<jov:Layer id=\"LAY1\"/><jov:Layer id=\"LAY2\"/><jov:Layer idRef=\"LAY2\"/>");
}

// Writing a photo note also copies its photo into a folder beside the output, named after the
// output file with .extdata added. The three notes cover a photo that exists, one whose file is
// missing and one with no file name at all.
TEST(OstrelPlanObjectsTest, PhotoNotes)
{
    jov::test::TempFolder sources;
    std::filesystem::create_directories(sources.Path() / "a");
    jov::test::WriteAll(sources.Path() / "a" / "p.jpg", "photo a");

    // A point without photo notes writes no element for them, not even an empty one.
    DexDesignPoint without;
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteObjectCommon(without); }), "");

    // The output name is given here because it shows up in the expected text: out/job.oxl leads to
    // the data folder job.oxl.extdata, and the FileName elements start with that folder, followed
    // by a backslash.
    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, nullptr, "out/job.oxl");
    document.OpenWithUnits();
    // Must exist before the write, since the test counts the messages of that write; its texts are
    // read right after it.
    OstrelTestLogger logger;
    DexDesignPoint point;
    auto notes = std::make_unique<DexPhotoNotes>();
    auto note = std::make_unique<DexPhotoNote>();
    note->SetFileName(sources.Wide("a/p.jpg"));
    note->SetValue(DexPhotoNote::Azimuth, 45.5);
    note->SetValue(DexPhotoNote::TiltX, 0.25);
    note->SetValue(DexPhotoNote::TiltY, -0.5);
    notes->AddPhotoNote(std::move(note));
    // The source folder holds no none.jpg. The note is still written, with an empty FileName, so
    // its text is the same as that of the blank note after it; just the warning tells the two
    // apart.
    auto missing = std::make_unique<DexPhotoNote>();
    missing->SetFileName(sources.Wide("a/none.jpg"));
    notes->AddPhotoNote(std::move(missing));
    notes->AddPhotoNote(std::make_unique<DexPhotoNote>());
    // The notes are moved into the point, so the list has to be filled before this call. The
    // output keeps the order in which they were added.
    point.SetPhotoNotes(std::move(notes));
    // Shows the place of the state, which comes after the photo notes.
    point.SetState(0);
    document.Writer().WriteObjectCommon(point);
    const std::vector<std::string> warnings = logger.Texts();
    const std::filesystem::path out = document.Path().parent_path();
    const std::string text = document.CompactAfterUnits();

    EXPECT_EQ(text,
              "<jov:PhotoNote><jov:FileName>job.oxl.extdata\\p.jpg</jov:FileName><jov:Azimuth>45.500000</jov:Azimuth>"
              "<jov:TiltX>0.250000</jov:TiltX><jov:TiltY>-0.500000</jov:TiltY></jov:PhotoNote>"
              "<jov:PhotoNote><jov:FileName></jov:FileName><jov:Azimuth>0.000000</jov:Azimuth>"
              "<jov:TiltX>0.000000</jov:TiltX><jov:TiltY>0.000000</jov:TiltY></jov:PhotoNote>"
              "<jov:PhotoNote><jov:FileName></jov:FileName><jov:Azimuth>0.000000</jov:Azimuth>"
              "<jov:TiltX>0.000000</jov:TiltX><jov:TiltY>0.000000</jov:TiltY></jov:PhotoNote>"
              "<jov:State>deleted</jov:State>");
    // The text alone would not prove the copy: the contents of the copied file are compared with
    // the source as well.
    EXPECT_EQ(jov::test::ReadAll(out / "job.oxl.extdata" / "p.jpg"), "photo a");
    // The photo that cannot be placed is named in a warning; the one
    // without a file is no failure.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("none.jpg"), std::string::npos) << warnings[0];
}

// Copies are told apart by source path, not by file name. The first p.jpg keeps its name, the one
// from folder b becomes p_2.jpg, and the third note, which repeats the first path, refers to the
// existing copy again.
TEST(OstrelPlanObjectsTest, PhotoNotesOfOneNameFromTwoFoldersKeepBothPhotos)
{
    jov::test::TempFolder sources;
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directories(sources.Path() / folder);
        // The contents carry the folder name, so the checks at the end can tell which source each
        // copy came from.
        jov::test::WriteAll(sources.Path() / folder / "p.jpg", std::string("photo ") + folder);
    }
    const char* const paths[] = {"a/p.jpg", "b/p.jpg", "a/p.jpg"};
    DexDesignPoint point;
    auto notes = std::make_unique<DexPhotoNotes>();
    for (const char* path : paths) {
        auto note = std::make_unique<DexPhotoNote>();
        note->SetFileName(sources.Wide(path));
        notes->AddPhotoNote(std::move(note));
    }
    point.SetPhotoNotes(std::move(notes));

    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, nullptr, "out/job.oxl");
    document.OpenWithUnits();
    document.Writer().WriteObjectCommon(point);
    const std::filesystem::path data = document.Path().parent_path() / "job.oxl.extdata";
    const std::string text = document.CompactAfterUnits();

    std::vector<std::string> names;
    // Gathers the contents of the FileName elements in document order. The opening tag is 14
    // characters long, so the value starts at that offset and runs to the next opening bracket.
    // Searching on from one character further finds the next opening tag, as an end tag has a
    // slash and doesn't match.
    for (auto at = text.find("<jov:FileName>"); at != std::string::npos; at = text.find("<jov:FileName>", at + 1)) {
        const auto begin = at + 14;
        names.push_back(text.substr(begin, text.find('<', begin) - begin));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"job.oxl.extdata\\p.jpg", "job.oxl.extdata\\p_2.jpg",
                                               "job.oxl.extdata\\p.jpg"}));
    EXPECT_EQ(jov::test::ReadAll(data / "p.jpg"), "photo a");
    EXPECT_EQ(jov::test::ReadAll(data / "p_2.jpg"), "photo b");
    // A third copy would mean that the repeated path was taken for a new photo.
    EXPECT_FALSE(std::filesystem::exists(data / "p_3.jpg"));
}

// Compares the full contents of design points, so the order of the children is fixed too: layer,
// drawing, codes, station, the surface flag and then the PTL data. The surface flag appears when
// it is false; the plain point writes nothing for it.
TEST(OstrelPlanObjectsTest, DesignPoints)
{
    DexCodeDescription entry(Wide("TREE"));
    DexLayer layer;
    const struct {
        const char* what;
        // A factory rather than an object, since the points are move-only and a row may return a
        // derived point. The writer is handed a DexDesignPoint reference and has to find out by
        // itself that a DexPtlPoint needs its extra element.
        std::function<std::unique_ptr<DexDesignPoint>()> make;
        const char* expected;
    } cases[] = {
        {"plain",
         [] {
             auto p = std::make_unique<DexDesignPoint>();
             p->SetStation(PlanTestStation(1, 2, "P1"));
             return p;
         },
         "<jov:Station id=\"STA1\"><jov:Name>P1</jov:Name>%S</jov:Station>"},
        {"not used in the surface, codes with an empty entry, drawn",
         [&] {
             auto p = std::make_unique<DexDesignPoint>();
             p->SetStation(PlanTestStation(1, 2));
             p->SetUsedInSurface(false);
             p->SetLayer(&layer, false);
             auto drawing = std::make_unique<DexDrawPointProperties>();
             // The colour's lowest byte is written first: 0x0000ff comes out as ff0000. The mark
             // style was never set, which the output reports as MarkStyleUndefined.
             drawing->SetColor(0x0000ff);
             p->SetDrawProperties(std::move(drawing));
             p->AddCodeValues(std::make_unique<DexCodeValues>(&entry));
             // Neither a null entry nor code values without a description leave a trace: of the
             // three entries added, one Code element is written.
             p->AddCodeValues(nullptr);
             p->AddCodeValues(std::make_unique<DexCodeValues>(nullptr));
             return p;
         },
         "<jov:Layer idRef=\"LAY1\"/><jov:PointDrawProperties><jov:Color>ff0000</jov:Color>"
         "<jov:MarkStyleUndefined>true</jov:MarkStyleUndefined></jov:PointDrawProperties>"
         "<jov:Code><jov:CodeDescription idRef=\"COD1\"/></jov:Code>"
         "<jov:Station id=\"STA1\">%S</jov:Station><jov:UsedInSurface>false</jov:UsedInSurface>"},
        {"PTL point with empty references",
         [] {
             // The type alone brings in the PtlData element; both references are written empty
             // when none were set.
             auto p = std::make_unique<DexPtlPoint>();
             p->SetStation(PlanTestStation(1, 2));
             return p;
         },
         "<jov:Station id=\"STA1\">%S</jov:Station><jov:PtlData><jov:FirstPointIdRefs></jov:FirstPointIdRefs>"
         "<jov:SecondPointIdRefs></jov:SecondPointIdRefs></jov:PtlData>"},
        {"PTL point",
         [] {
             auto p = std::make_unique<DexPtlPoint>();
             p->SetStation(PlanTestStation(1, 2));
             p->SetPtlData(Wide("DPT1"), Wide("DPT2"), 1);
             return p;
         },
         "<jov:Station id=\"STA1\">%S</jov:Station><jov:PtlData><jov:FirstPointIdRefs>DPT1</jov:FirstPointIdRefs>"
         "<jov:SecondPointIdRefs>DPT2</jov:SecondPointIdRefs></jov:PtlData>"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<DexDesignPoint> point = c.make();
        // A copy is needed because the row's text is a constant. Each row must contain one %S:
        // without it, find returns npos and replace throws.
        std::string expected = c.expected;
        expected.replace(expected.find("%S"), 2, kPlanTestStationChildren);
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteDesignPoint(*point); }), expected)
            << c.what;
    }
}

// Gives every object the id of its first request, definition or not.
class OstrelRememberingIds : public IdGenerator {
public:
    // try_emplace adds an empty entry when the address is new, and just then is the counter raised
    // and the id made. If a station is asked for first it gets number 1; a second object gets 2,
    // and asking for the station again returns 1 without using up a number. The last parameter is
    // ignored, so definitions and references are treated alike.
    jov_text::CJovStringW GetId(int code, const void* object, bool) override
    {
        auto [it, inserted] = m_ids.try_emplace(object);
        if (inserted)
            it->second = MakeId(code, ++m_count);
        return it->second;
    }

private:
    // The key is the bare address, so objects must stay alive while the generator is in use. A new
    // object placed at a freed address would receive the old object's id.
    std::map<const void*, jov_text::CJovStringW> m_ids;
    // One counter serves all codes, so numbers are not counted per kind of object. It is raised
    // before use, which makes 1 the first number.
    std::uint64_t m_count = 0;
};

// One offset station has a value of its own in several fields, the other is left as constructed,
// so the expected text shows both the place of each value and what is written for unset ones.
// UseInAverageVert appears when true and is left out otherwise, unlike the numbers, which are
// written even at 0.
TEST(OstrelPlanObjectsTest, SheetPointsGiveEachOffsetStationItsOwnId)
{
    DexSheetPoint point;
    point.SetName(Wide("S1"));
    auto first = std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags, 2);
    first->Set(1, 2, 10);
    first->SetName(Wide("O1"));
    first->InstrumentHeight = 1.5;
    first->BacksightPoint = Wide("BS");
    // Index 2 is the third Delta element in the output; the first two stay 0.
    first->Deltas[2] = 0.125;
    first->UseInAverageVert = true;
    point.AddOffsetStation(std::move(first));
    point.AddOffsetStation(std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags, 2));

    // Ids are asked for by offset station: a generator that keeps every id
    // repeats them for a second write.
    jov::test::TempFolder folder;
    // Declared outside the writer's block because the writer keeps using it by pointer until it is
    // closed.
    OstrelRememberingIds ids;
    {
        // The writer lives in a block of its own so that it is closed and destroyed before the
        // file is read back.
        OstrelXmlElemWriter writer(folder.Wide("sheet.oxl"), OstrelXmlWriter::DocumentExchange, &ids, nullptr);
        ASSERT_TRUE(writer.Open());
        // The same point is written twice on purpose: the addresses of its offset stations don't
        // change in between, so this generator must give STA1 and STA2 both times.
        writer.WriteSheetPoint(point);
        writer.WriteSheetPoint(point);
        writer.Close();
    }
    std::string text;
    // Removes line breaks and tabs, so the layout of the file doesn't matter. Spaces stay, since
    // they separate attributes and may belong to values.
    for (char c : jov::test::ReadAll(folder.Path() / "sheet.oxl")) {
        if (c != '\r' && c != '\n' && c != '\t')
            text += c;
    }
    // Cuts away the document's head, up to the name of the first sheet point. The next line drops
    // the end tag of the root, searching from the back.
    text = text.substr(text.find("<jov:Name>S1"));
    text = text.substr(0, text.rfind("</jov:OLXML>"));

    // The text of one write. The two writes must give exactly this twice over, ids included.
    const std::string once =
        std::string("<jov:Name>S1</jov:Name><jov:OffsetStation id=\"STA1\"><jov:Name>O1</jov:Name>") +
        kPlanTestStationChildren +
        "<jov:HI>1.500000</jov:HI><jov:HR>0.000000</jov:HR><jov:BacksightPoint>BS</jov:BacksightPoint>"
        "<jov:BacksightAzimut>0.000000</jov:BacksightAzimut><jov:OccupationPoint></jov:OccupationPoint>"
        "<jov:Delta>0.000000</jov:Delta><jov:Delta>0.000000</jov:Delta><jov:Delta>0.125000</jov:Delta>"
        "<jov:OffsetDirection>0.000000</jov:OffsetDirection><jov:OffsetDistance>0.000000</jov:OffsetDistance>"
        "<jov:AlignChainage>0.000000</jov:AlignChainage><jov:AlignEquationChainage>0.000000"
        "</jov:AlignEquationChainage><jov:AlignOffset>0.000000</jov:AlignOffset>"
        "<jov:AlignDelta>0.000000</jov:AlignDelta><jov:UseInAverageVert>true</jov:UseInAverageVert>"
        "</jov:OffsetStation>"
        // A new offset station: every measured value 0, no flag.
        "<jov:OffsetStation id=\"STA2\"><jov:Position></jov:Position><jov:PointFlags>unknown</jov:PointFlags>"
        "<jov:HI>0.000000</jov:HI><jov:HR>0.000000</jov:HR><jov:BacksightPoint></jov:BacksightPoint>"
        "<jov:BacksightAzimut>0.000000</jov:BacksightAzimut><jov:OccupationPoint></jov:OccupationPoint>"
        "<jov:Delta>0.000000</jov:Delta><jov:Delta>0.000000</jov:Delta><jov:Delta>0.000000</jov:Delta>"
        "<jov:OffsetDirection>0.000000</jov:OffsetDirection><jov:OffsetDistance>0.000000</jov:OffsetDistance>"
        "<jov:AlignChainage>0.000000</jov:AlignChainage><jov:AlignEquationChainage>0.000000"
        "</jov:AlignEquationChainage><jov:AlignOffset>0.000000</jov:AlignOffset>"
        "<jov:AlignDelta>0.000000</jov:AlignDelta></jov:OffsetStation>";
    EXPECT_EQ(text, once + once);

    // The exporter's generator never defines an id twice: a second write
    // takes new ones.
    OstrelTestDocument document;
    // Two writes of two offset stations give four ids, STA1 to STA4. The closing quote is part of
    // the search, so STA1 could not be matched by a longer number.
    document.OpenWithUnits();
    document.Writer().WriteSheetPoint(point);
    document.Writer().WriteSheetPoint(point);
    const std::string exported = document.CompactAfterUnits();
    for (const char* id : {"STA1", "STA2", "STA3", "STA4"})
        EXPECT_NE(exported.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
}

// A polyline of three own vertices (named, with a bulge on the second), or
// of references to the given points.
std::unique_ptr<DexPolyLine> MakePlanTestPolyline(const std::vector<DexObject*>& points = {})
{
    // The constructor flag decides whether the line holds references or vertices of its own; an
    // empty list therefore means own vertices.
    auto line = std::make_unique<DexPolyLine>(!points.empty());
    line->SetName(Wide("L1"));
    if (points.empty()) {
        for (int i = 0; i < 3; ++i) {
            // The vertices lie at (0, 0), (1, 1) and (2, 2). They carry a name so that a test can
            // show that the writer leaves vertex names out.
            DexStation vertex = PlanTestStation(i, i, "named");
            vertex.SetBulge(i == 1 ? 0.5 : 0.0);
            line->AddVertex(vertex, false);
        }
    } else {
        // The bulge grows by 0.25 per point, starting at 0. Two points get 0 and 0.25, which shows
        // both a reference without the bulge attribute and one with it.
        double bulge = 0.0;
        for (DexObject* point : points) {
            line->AddReference(point, bulge, false);
            bulge += 0.25;
        }
    }
    return line;
}

// Each row changes a fresh three-vertex line and then looks for parts that must and must not
// occur. The parts are searched as plain text, not as tags, so "jov:Closed" would be found in an
// end tag too. A bulge of 0 writes no attribute; other values have twelve decimals.
TEST(OstrelPlanObjectsTest, PolylineVerticesGapsAndClosing)
{
    // The line is given just the address, so the profile is declared before the loop that uses it.
    DexVerticalAlignment profile;
    const struct {
        const char* what;
        std::function<void(DexPolyLine&)> change;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"open, no gaps", [](DexPolyLine&) {}, {"<jov:Name>L1</jov:Name><jov:Station id=\"STA1\"><jov:Position>",
                                                 "<jov:Station id=\"STA2\" bulge=\"0.500000000000\">"},
         {"jov:Closed", "jov:Gaps", "<jov:Name>named", "jov:ProfileRef", "jov:LineDrawProperties"}},
        {"closed with a profile",
         [&](DexPolyLine& l) {
             l.SetClosed(true);
             l.SetProfile(&profile);
         },
         {"<jov:Closed>true</jov:Closed><jov:ProfileRef idRef=\"ALV1\"/>"},
         {"jov:Gaps"}},
        {"gaps at 0 and 2",
         [](DexPolyLine& l) {
             // Drops the three vertices of the helper, so that the six added next are numbered
             // from 0. Those at index 2 and 5 are flagged as gaps, which gives the list "2 5" with
             // a count of 2. Were the old vertices still there, the list would read "5 8".
             l.Truncate(0);
             for (int i = 0; i < 6; ++i)
                 l.AddVertex(PlanTestStation(i, 0), i == 2 || i == 5);
         },
         {"<jov:Gaps count=\"2\">2 5</jov:Gaps>"},
         {"jov:Closed"}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<DexPolyLine> line = MakePlanTestPolyline();
        c.change(*line);
        const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WritePolyline(*line); });
        for (const char* part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << " in " << text;
        for (const char* part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << c.what << ": " << part << " in " << text;
    }
}

// A reference must carry the id of its point whether the point is written before or after the
// line. The second point goes first and takes DPT1. The line then asks for the first point, which
// has not been written yet and is given DPT2, and that point must come out under the same id
// afterwards.
TEST(OstrelPlanObjectsTest, PointReferencesShareTheIdsOfTheirPoints)
{
    DexDesignPoint first;
    first.SetStation(PlanTestStation(1, 2));
    DexDesignPoint second;
    second.SetStation(PlanTestStation(3, 4));
    // The line's order, first and then second, is the reverse of the order in which the ids are
    // given out, so its references read DPT2 and then DPT1.
    const std::unique_ptr<DexPolyLine> line = MakePlanTestPolyline({&first, &second});
    const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) {
        w.WritePlanEntity(second, false, false, nullptr);
        w.WritePlanEntity(*line, false, false, nullptr);
        w.WritePlanEntity(first, false, false, nullptr);
    });
    EXPECT_EQ(text.find("<jov:DesignPoint id=\"DPT1\">"), 0u) << text;
    EXPECT_NE(text.find("<jov:Polyline id=\"POL1\"><jov:Name>L1</jov:Name><jov:PointRef idRef=\"DPT2\"/>"
                        "<jov:PointRef idRef=\"DPT1\" bulge=\"0.250000000000\"/></jov:Polyline>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<jov:DesignPoint id=\"DPT2\">"), std::string::npos) << text;
    // The two design points use up STA1 and STA2. A third station could just come from the line,
    // which must refer to its points rather than write vertices.
    EXPECT_EQ(text.find("<jov:Station id=\"STA3\""), std::string::npos) << "no vertex station: " << text;
}

// Areas and breaklines treat drawing properties differently: an area writes AreaDrawProperties
// even when it has none, a breakline when some were set.
TEST(OstrelPlanObjectsTest, AreasAndBreaklines)
{
    std::vector<std::string> warnings;
    DexArea area(false);
    area.AddVertex(PlanTestStation(0, 0), false);
    const std::string areaText =
        WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteArea(area); }, &warnings);
    EXPECT_NE(areaText.find("<jov:AreaDrawProperties>"), std::string::npos) << areaText;

    auto fill = std::make_unique<DexDrawAreaProperties>();
    fill->SetColor(0x00ff00);
    // From here on the same area is written with a fill. Its colour becomes the FloodColor, the
    // first child of the drawing properties.
    area.SetAreaDrawProperties(std::move(fill));
    const std::string filled = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteArea(area); });
    EXPECT_NE(filled.find("<jov:AreaDrawProperties><jov:FloodColor>00ff00</jov:FloodColor>"), std::string::npos)
        << filled;

    // Kinds 0 to 5 have words of their own. Others, tried here with 9 and -1, fall back to
    // "standard" without a warning.
    const struct {
        int type;
        const char* word;
    } types[] = {{0, "standard"}, {1, "non_destructive"}, {2, "border"}, {3, "hole"},
                 {4, "contour"},  {5, "texture"},         {9, "standard"}, {-1, "standard"}};
    for (const auto& t : types) {
        DexBreakline breakline(Wide("Ground"), false);
        breakline.SetKind(t.type);
        const std::string text =
            WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBreakline(breakline); }, &warnings);
        EXPECT_NE(text.find(std::string("<jov:SurfaceName>Ground</jov:SurfaceName><jov:TypeBreakline>") + t.word +
                            "</jov:TypeBreakline>"),
                  std::string::npos)
            << t.type << ": " << text;
        EXPECT_FALSE(HasElement(text, "jov:AreaDrawProperties")) << t.type;
        EXPECT_EQ(warnings, std::vector<std::string>{}) << t.type;
    }
    // Made with 0 in place of a name, which gives an empty SurfaceName element rather than none,
    // and with the default kind, which is written as "standard".
    DexBreakline drawn(0, false);
    drawn.SetAreaDrawProperties(std::make_unique<DexDrawAreaProperties>());
    const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBreakline(drawn); });
    EXPECT_NE(text.find("<jov:SurfaceName></jov:SurfaceName><jov:TypeBreakline>standard</jov:TypeBreakline>"
                        "<jov:AreaDrawProperties>"),
              std::string::npos)
        << text;
}

// Objects go through WritePlanEntity, so the choice of writer by object type is tested along with
// the contents. The rows list parts instead of whole texts, which leaves the rest of the output
// open.
TEST(OstrelPlanObjectsTest, ArcsCirclesAndLabels)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<DexObject>()> make;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"arc without end height",
         [] {
             auto a = std::make_unique<DexArc>();
             a->SetValue(DexArc::Radius, 5);
             a->SetValue(DexArc::StartAngle, 10);
             a->SetValue(DexArc::EndAngle, 20);
             return a;
         },
         {"</jov:Station><jov:Radius>5.000000</jov:Radius><jov:StartAngle>10.000000</jov:StartAngle>"
          "<jov:EndAngle>20.000000</jov:EndAngle><jov:ClockWise>ccw</jov:ClockWise>"},
         {"jov:EndHeight"}},
        {"arc with end height 0",
         [] {
             auto a = std::make_unique<DexArc>();
             // An end height of 0 is a value and must be written. The row before never sets it,
             // and there the element has to be missing, so the writer can't use 0 as a mark for
             // "not set".
             a->SetValue(DexArc::EndHeight, 0);
             a->SetClockwise(true);
             return a;
         },
         {"<jov:EndHeight>0.000000</jov:EndHeight><jov:ClockWise>cw</jov:ClockWise>"},
         {}},
        {"circle",
         [] {
             auto c = std::make_unique<DexCircle>();
             // Value 0 of a circle is its radius, as the expected Radius of 2.5 shows.
             c->SetValue(0, 2.5);
             auto drawing = std::make_unique<DexDrawLineProperties>();
             drawing->SetColorByLayer();
             c->SetDrawProperties(std::move(drawing));
             return c;
         },
         {"<jov:LineDrawProperties><jov:ColorByLayer>true</jov:ColorByLayer><jov:DashStyleUndefined>true"
          "</jov:DashStyleUndefined><jov:WidthUndefined>true</jov:WidthUndefined></jov:LineDrawProperties>"
          "<jov:Station id=\"STA1\">",
          "</jov:Station><jov:Radius>2.500000</jov:Radius>"},
         {}},
        {"label defaults",
         [] {
             auto l = std::make_unique<DexTextLabel>();
             // A label needs a text here, since WritePlanEntity writes nothing for an empty one.
             l->SetText(Wide("T"));
             // The first number is the horizontal mode, the second the vertical one. Here 0 gives
             // "left", while 5 is no known vertical code and gives "bottom".
             l->SetInsertionMode({0, 5});
             return l;
         },
         {"</jov:Station><jov:Rotation>0.000000</jov:Rotation><jov:Height>0.000000</jov:Height>"
          "<jov:Text>T</jov:Text><jov:FontName></jov:FontName><jov:InsertionMode><jov:Horizontal>left"
          "</jov:Horizontal><jov:Vertical>bottom</jov:Vertical></jov:InsertionMode>"},
         {"jov:LineSpaceFactor", "jov:BoundingBox", "jov:Bold", "jov:DynamicSize", "jov:LineDrawProperties"}},
        {"label with every option",
         [] {
             auto l = std::make_unique<DexTextLabel>();
             l->SetText(Wide("T"));
             l->SetFontName(Wide("Arial"));
             l->SetHeight(2.5);
             l->SetInsertionMode({3, 4});
             l->SetBold(true);
             l->SetOpaque(true);
             l->SetDynamicSize(true);
             l->SetBoundingBox(3, 1);
             l->SetLineSpaceFactor(1.5);
             // A label takes point properties but writes them as LineDrawProperties with the
             // colour alone; no mark style follows. The bytes are turned round again: 0x010203
             // becomes 030201.
             auto drawing = std::make_unique<DexDrawPointProperties>();
             drawing->SetColor(0x010203);
             l->SetDrawProperties(std::move(drawing));
             return l;
         },
         {"<jov:LineDrawProperties><jov:Color>030201</jov:Color></jov:LineDrawProperties><jov:Station",
          "<jov:Height>2.500000</jov:Height><jov:Text>T</jov:Text><jov:FontName>Arial</jov:FontName>"
          "<jov:Bold>true</jov:Bold><jov:Opaque>true</jov:Opaque><jov:InsertionMode><jov:Horizontal>right"
          "</jov:Horizontal><jov:Vertical>base</jov:Vertical></jov:InsertionMode><jov:DynamicSize>true"
          "</jov:DynamicSize><jov:BoundingBox><jov:Width>3.000000</jov:Width><jov:Height>1.000000</jov:Height>"
          "</jov:BoundingBox><jov:LineSpaceFactor>1.500000</jov:LineSpaceFactor>"},
         {"jov:Italic"}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<DexObject> object = c.make();
        const std::string text = WriteOstrelTextAfterUnits(
            [&](OstrelXmlElemWriter& w) { w.WritePlanEntity(*object, false, false, nullptr); });
        for (const char* part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << " in " << text;
        // The absent names are checked as starts of tags, so an unset option must not even appear
        // as an empty element.
        for (const char* part : c.absent)
            EXPECT_FALSE(HasElement(text, part)) << c.what << ": " << part << " in " << text;
    }
}

// Each code is used for both directions, which saves a second table. Code 4 is known just
// vertically, as "base", and falls back to "left" horizontally. Codes 1 and 5 fall back to "left"
// and "bottom"; no code tried here causes a warning.
TEST(OstrelPlanObjectsTest, TextLabelAlignmentWords)
{
    const struct {
        int code;
        const char* horizontal;
        const char* vertical;
    } cases[] = {{0, "left", "bottom"}, {1, "left", "bottom"}, {2, "center", "center"},
                 {3, "right", "top"},   {4, "left", "base"},    {5, "left", "bottom"}};
    for (const auto& c : cases) {
        DexTextLabel label;
        label.SetText(Wide("T"));
        label.SetInsertionMode({c.code, c.code});
        std::vector<std::string> warnings;
        const std::string text =
            WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteTextLabel(label); }, &warnings);
        EXPECT_NE(text.find(std::string("<jov:Horizontal>") + c.horizontal + "</jov:Horizontal><jov:Vertical>" +
                            c.vertical + "</jov:Vertical>"),
                  std::string::npos)
            << c.code << ": " << text;
        EXPECT_EQ(warnings, std::vector<std::string>{}) << c.code;
    }
}

// The output is kept short: a scale of 1 and a rotation of 0 are left out, and equal scales share
// one ScaleFactor. So 2 by 2 gives a single factor of 2, while 1 by 2 gives just ScaleFactorY.
TEST(OstrelPlanObjectsTest, BlockInserts)
{
    auto definition = boost::make_shared<DexBlockDefinition>();
    DexLayer layer;
    DexCodeDescription entry(Wide("TREE"));
    const struct {
        const char* what;
        double scaleX;
        double scaleY;
        double rotation;
        bool withDefinition;
        const char* expected;
    } cases[] = {
        {"unscaled, unrotated, no definition", 1, 1, 0, false, "<jov:Station id=\"STA1\">%S</jov:Station>"},
        {"scaled 2 by 2", 2, 2, 0, true,
         "<jov:Block idRef=\"BLK1\"/><jov:Station id=\"STA1\">%S</jov:Station><jov:ScaleFactor>2.000000"
         "</jov:ScaleFactor>"},
        {"scaled 1 by 2, rotated", 1, 2, 30, true,
         "<jov:Block idRef=\"BLK1\"/><jov:Station id=\"STA1\">%S</jov:Station><jov:ScaleFactorY>2.000000"
         "</jov:ScaleFactorY><jov:RotationAngle>30.000000</jov:RotationAngle>"},
    };
    for (const auto& c : cases) {
        DexBlockInsert insert;
        insert.SetStation(PlanTestStation(1, 2));
        // Index 0 is the X scale and index 1 the Y scale.
        insert.SetScale(0, c.scaleX);
        insert.SetScale(1, c.scaleY);
        insert.SetRotation(c.rotation);
        if (c.withDefinition)
            insert.SetBlockDefinition(definition);
        std::string expected = c.expected;
        expected.replace(expected.find("%S"), 2, kPlanTestStationChildren);
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBlockInsert(insert); }), expected)
            << c.what;
    }

    // Layer, codes and colour; never a name, photo notes or state.
    DexBlockInsert insert;
    // Both scales are set to 1, so no scale element gets between the parts checked below.
    insert.SetScale(0, 1);
    insert.SetScale(1, 1);
    // The name, state, photo notes and line width are set precisely because they must not come out
    // as children of the insert; unset ones would prove nothing.
    insert.SetName(Wide("named"));
    insert.SetState(0);
    insert.SetLayer(&layer, true);
    auto notes = std::make_unique<DexPhotoNotes>();
    notes->AddPhotoNote(std::make_unique<DexPhotoNote>());
    insert.SetPhotoNotes(std::move(notes));
    insert.AddCodeValues(std::make_unique<DexCodeValues>(&entry));
    auto drawing = std::make_unique<DexDrawLineProperties>();
    drawing->SetColor(0x102030);
    drawing->SetWidth(3);
    insert.SetDrawProperties(std::move(drawing));
    const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBlockInsert(insert); });
    // An insert uses LayerRef and CodeDescriptionRef where a design point uses Layer and
    // CodeDescription, and its codes and drawing follow the station instead of preceding it.
    EXPECT_EQ(text.find("<jov:LayerRef idRef=\"LAY1\" byCode=\"true\"/><jov:Station id=\"STA1\">"), 0u)
        << text;
    EXPECT_NE(text.find("</jov:Station><jov:Code><jov:CodeDescriptionRef idRef=\"COD1\"/></jov:Code>"
                        "<jov:LineDrawProperties><jov:Color>302010</jov:Color></jov:LineDrawProperties>"),
              std::string::npos)
        << text;
    // The space after jov:Layer matters: without it the expected LayerRef would match and the
    // check would fail.
    for (const char* element : {"jov:Layer ", "jov:PhotoNote", "jov:State", "jov:Width"})
        EXPECT_FALSE(HasElement(text, element)) << element << " in " << text;
    // The name is the insertion station's, written inside it only.
    const auto stationEnd = text.find("</jov:Station>");
    // The text is checked in two pieces, before the station's start tag and from its end tag on,
    // so that a Name inside the station is allowed.
    EXPECT_FALSE(HasElement(text.substr(0, text.find("<jov:Station")), "jov:Name")) << text;
    EXPECT_FALSE(HasElement(text.substr(stationEnd), "jov:Name")) << text;
}

// Each type is written both as a free entity and as part of a block. The element name changes with
// the place, the id prefix doesn't. A PTL point shares both element and prefix with a plain design
// point.
TEST(OstrelPlanObjectsTest, PlanEntityElementsAndIds)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<DexObject>()> make;
        const char* element;
        const char* blockElement;
        const char* id;
    } cases[] = {
        {"design point", [] { return std::make_unique<DexDesignPoint>(); }, "jov:DesignPoint", "jov:BlockDesignPoint",
         "DPT1"},
        {"PTL point", [] { return std::make_unique<DexPtlPoint>(); }, "jov:DesignPoint", "jov:BlockDesignPoint",
         "DPT1"},
        {"sheet point", [] { return std::make_unique<DexSheetPoint>(); }, "jov:SheetPoint", "jov:BlockSheetPoint",
         "SPT1"},
        {"polyline", [] { return std::make_unique<DexPolyLine>(false); }, "jov:Polyline", "jov:BlockPolyline", "POL1"},
        {"area", [] { return std::make_unique<DexArea>(false); }, "jov:Area", "jov:BlockArea", "ARE1"},
        {"breakline", [] { return std::make_unique<DexBreakline>(0, false); }, "jov:Breakline", "jov:BlockBreakline",
         "BRL1"},
        {"arc", [] { return std::make_unique<DexArc>(); }, "jov:Arc", "jov:BlockArc", "ARC1"},
        {"text label",
         [] {
             auto l = std::make_unique<DexTextLabel>();
             l->SetText(Wide("T"));
             return l;
         },
         "jov:TextLabel", "jov:BlockTextLabel", "TXT1"},
        {"circle", [] { return std::make_unique<DexCircle>(); }, "jov:Circle", "jov:BlockCircle", "CIR1"},
        {"block insert", [] { return std::make_unique<DexBlockInsert>(); }, "jov:BlockInsert",
         "jov:BlockBlockInsert", "INS1"},
    };
    // Its address serves as the coordinate system given to the writer, which refers to it as COS1.
    // Passing null, as the block cases do, leaves the csIdRef attribute out.
    const int coordinateSystem = 0;
    for (const auto& c : cases) {
        const std::unique_ptr<DexObject> object = c.make();
        for (const bool inBlock : {false, true}) {
            const std::string name = inBlock ? c.blockElement : c.element;
            std::vector<std::string> warnings;
            const std::string text = WriteOstrelTextAfterUnits(
                [&](OstrelXmlElemWriter& w) {
                    w.WritePlanEntity(*object, false, inBlock, inBlock ? nullptr : &coordinateSystem);
                },
                &warnings);
            // The closing bracket is part of the expected start, so the tag may have no further
            // attributes.
            const std::string start = "<" + name + " id=\"" + c.id + "\"" + (inBlock ? "" : " csIdRef=\"COS1\"") + ">";
            EXPECT_EQ(text.find(start), 0u) << c.what << ": " << text;
            // The end tag is three characters longer than the name, so for jov:Arc the last ten
            // characters are compared. This also shows that the element is closed by a tag of its
            // own and that nothing follows it.
            EXPECT_EQ(text.substr(text.size() - name.size() - 3), "</" + name + ">") << c.what;
            EXPECT_EQ(warnings, std::vector<std::string>{}) << c.what;
        }
    }
}

// Neither the multi-coordinate point nor the label without text may leave an element or use up an
// id. That is why a proper label is written last: it must still get TXT1 and STA1 and stand at the
// very start of the output.
TEST(OstrelPlanObjectsTest, ObjectsThatAreNoPlanEntity)
{
    DexMultiCoordPoint multi;
    DexTextLabel empty;
    DexTextLabel next;
    next.SetText(Wide("N"));
    std::vector<std::string> warnings;
    const std::string text = WriteOstrelTextAfterUnits(
        [&](OstrelXmlElemWriter& w) {
            w.WritePlanEntity(multi, false, false, nullptr);
            w.WritePlanEntity(empty, false, false, nullptr);
            w.WritePlanEntity(next, false, false, nullptr);
        },
        &warnings);
    EXPECT_EQ(text.find("<jov:TextLabel id=\"TXT1\"><jov:Station id=\"STA1\">"), 0u) << text;
    // Searching from position 1 passes over the label found at 0, so any hit would be a second
    // label.
    EXPECT_EQ(text.find("<jov:TextLabel", 1), std::string::npos) << text;
    // The unknown type is reported twice, with its type number 14 in both messages. The empty
    // label is skipped without a warning.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Unknown Plan entity (14)", "Missing exportation for object type 14"}));
}

// Writing to a document that was not opened must end in the XML writer's exception reaching the
// caller, not in a warning or a silent return.
TEST(OstrelPlanObjectsTest, AFailingOutputPassesTheError)
{
    DexDesignPoint point;
    OstrelTestDocument document; // never opened
    EXPECT_THROW(document.Writer().WritePlanEntity(point, false, false, nullptr), XmlWriter::Exception);
}

} // namespace
} // namespace jov::ie
