// Surfaces: the triangle and position lists as one text element each, the
// references and the creation time.

#include "OstrelChildrenText.h"
#include "OstrelIdCensus.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IESurface.h"
#include "ieUtils/IEEventCollector.h"

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cfloat>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::CountOstrelText;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelChildren;

// Surfaces here hold lengths in metres, so a coordinate of 1 has to come out as 1 / 0.3048 =
// 3.280839895. Expected texts in these units show that the conversion took place.
constexpr int kSurfaceTestFeet = 2; // international feet

// Each inner list must hold at least three indices, since they are read without a bounds check; a
// fourth would be ignored.
void AddSurfaceTestTriangles(DexSurface& surface, const std::vector<std::vector<int>>& triangles)
{
    for (const auto& vertices : triangles) {
        DexTriangle triangle;
        for (int i = 0; i < 3; ++i)
            triangle.Vertices[i] = vertices[std::size_t(i)];
        surface.AddTriangle(triangle);
    }
}

// Positions spread so that their texts differ in length.
void AddSurfaceTestPositions(DexSurface& surface, int count)
{
    // The first position is (1000, -20, -0.5). In feet, x gains a fifth digit before the point at
    // about i = 2802, where it passes 3048 metres, and every seventh z is negative, so entry
    // lengths change along the list.
    for (int i = 0; i < count; ++i)
        surface.AddPoint(DexPosition3D(1000.0 + i * 0.731, -20.0 + i * 1.3e-3, i % 7 == 0 ? -0.5 : i * 0.01));
}

TEST(OstrelSurfaceTest, ChildrenAreWrittenOnlyWhenTheSurfaceHasThem)
{
    // The layer and the breaklines live outside the table because its lambdas capture them by
    // reference and the surface is given the layer's bare address. Both breaklines have the same
    // name, yet BRL1 and BRL2 are expected: the ids tell objects apart, not names.
    DexLayer layer;
    const auto first = boost::make_shared<DexBreakline>(Wide("S"), false);
    const auto second = boost::make_shared<DexBreakline>(Wide("S"), false);
    const struct {
        const char* what;
        std::function<void(DexSurface&)> change;
        std::string expected;
    } cases[] = {
        {"as created", [](DexSurface&) {}, "<jov:Name>S</jov:Name>"},
        {"one triangle", [](DexSurface& s) { AddSurfaceTestTriangles(s, {{0, 1, 2}}); },
         "<jov:Name>S</jov:Name><jov:Triangles count=\"1\">0 1 2</jov:Triangles>"},
        {"three triangles", [](DexSurface& s) { AddSurfaceTestTriangles(s, {{0, 1, 2}, {2, 1, 3}, {3, 1, 4}}); },
         "<jov:Name>S</jov:Name><jov:Triangles count=\"3\">0 1 2;2 1 3;3 1 4</jov:Triangles>"},
        {"indices written as stored", [](DexSurface& s) { AddSurfaceTestTriangles(s, {{-1, 70000, 2}}); },
         "<jov:Name>S</jov:Name><jov:Triangles count=\"1\">-1 70000 2</jov:Triangles>"},
        {"one position", [](DexSurface& s) { s.AddPoint(DexPosition3D(1, 2, 3)); },
         "<jov:Name>S</jov:Name><jov:Positions count=\"1\">3.280839895 6.561679790 9.842519685</jov:Positions>"},
        {"triangles before positions",
         [](DexSurface& s) {
             // The position is added before the triangle, so the expected order comes from the
             // writer and not from the order of the calls.
             s.AddPoint(DexPosition3D(0, 0, 0));
             AddSurfaceTestTriangles(s, {{0, 0, 0}});
         },
         "<jov:Name>S</jov:Name><jov:Triangles count=\"1\">0 0 0</jov:Triangles>"
         "<jov:Positions count=\"1\">0.000000000 0.000000000 0.000000000</jov:Positions>"},
        {"layer, drawing and breaklines in order",
         [&](DexSurface& s) {
             s.SetLayer(&layer);
             auto properties = std::make_unique<DexDrawLineProperties>();
             // With a colour set, the element also states that dash style and width are undefined.
             // Properties with nothing set, as in the next case, produce no element.
             properties->SetColor(0x00ff00);
             s.SetDrawLineProperties(std::move(properties));
             s.AddBreakline(first);
             s.AddBreakline(second);
         },
         "<jov:Name>S</jov:Name><jov:Layer idRef=\"LAY1\"/>"
         "<jov:DrawLineProperties>"
         "<jov:Color>00ff00</jov:Color><jov:DashStyleUndefined>true</jov:DashStyleUndefined><jov:WidthUndefined>true</jov:WidthUndefined></jov:DrawLineProperties>"
         "<jov:Breakline idRef=\"BRL1\"/><jov:Breakline idRef=\"BRL2\"/>"},
        {"drawing with nothing to write",
         [](DexSurface& s) { s.SetDrawLineProperties(std::make_unique<DexDrawLineProperties>()); },
         "<jov:Name>S</jov:Name>"},
        {"created in 2024", [](DexSurface& s) { s.SetTime(CTime(1709278200)); },
         "<jov:Name>S</jov:Name><jov:CreationTime>2024-03-01T07:30:00Z</jov:CreationTime>"},
        {"created at the epoch", [](DexSurface& s) { s.SetTime(CTime(0)); }, "<jov:Name>S</jov:Name>"},
        {"created before the epoch", [](DexSurface& s) { s.SetTime(CTime(-86400)); }, "<jov:Name>S</jov:Name>"},
        {"created in the year 3000", [](DexSurface& s) { s.SetTime(CTime(32503680000)); },
         "<jov:Name>S</jov:Name>"},
        {"created in the year 2999", [](DexSurface& s) { s.SetTime(CTime(32503550400)); },
         "<jov:Name>S</jov:Name><jov:CreationTime>2999-12-30T12:00:00Z</jov:CreationTime>"},
    };
    // Creation times are compared as UTC text: 1709278200 becomes 2024-03-01T07:30:00Z. Zero,
    // negative times and the start of the year 3000 (32503680000) are left out, while 36 hours
    // before that limit is still written.
    test::OstrelZonePin zone("UTC");
    for (const auto& c : cases) {
        DexSurface surface;
        surface.SetName(Wide("S"));
        c.change(surface);
        // A new logger for each case, in place before the write, keeps one case's messages from
        // counting against the next.
        OstrelTestLogger logger;
        // WriteSurface yields the children without the surrounding surface element, which is the
        // caller's to write.
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteSurface(surface); }, kSurfaceTestFeet),
                  c.expected)
            << c.what;
        // Leaving out a time or an empty drawing element is normal and must not be reported.
        EXPECT_TRUE(logger.Texts().empty()) << c.what;
    }
}

TEST(OstrelSurfaceTest, AnUndefinedPositionIsReportedAndKeepsItsPlace)
{
    DexSurface surface;
    surface.SetName(Wide("Ground"));
    // DBL_MAX marks a coordinate as undefined. Its text is empty but both blanks stay, hence the
    // two in a row after 1.000000000, and z is still the third field. The count remains 2.
    surface.AddPoint(DexPosition3D(1, DBL_MAX, 3));
    surface.AddPoint(DexPosition3D(4, 5, 6));
    OstrelTestLogger logger;
    EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteSurfacePositions(surface); }),
              "<jov:Positions count=\"2\">1.000000000  3.000000000;4.000000000 5.000000000 6.000000000"
              "</jov:Positions>");
    // One message for the incomplete position, naming the surface; the complete one adds none.
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{"Undefined triangle position in Surface Ground"});
}

// The lists are made and written a group of entries at a time; whatever the
// size, the document is the one a single element of the whole text gives.
TEST(OstrelSurfaceTest, GroupedListsEqualOnePlainConcatenation)
{
    for (const int count : {1, 64, 65, 66, 200, 9000}) {
        DexSurface surface;
        AddSurfaceTestPositions(surface, count);
        std::vector<std::vector<int>> triangles;
        // Triangle 0 is "0 1 100000" and triangle 1 is "1 8 99999", so widths vary here too. The
        // indices go past the number of positions, which is allowed because they are written as
        // stored.
        for (int i = 0; i < count; ++i)
            triangles.push_back({i, i * 7 + 1, 100000 - i});
        AddSurfaceTestTriangles(surface, triangles);

        OstrelTestDocument grouped;
        grouped.Open();
        grouped.Writer().SetLinearUnits(kSurfaceTestFeet);
        grouped.Writer().WriteSurfaceTriangles(surface);
        grouped.Writer().WriteSurfacePositions(surface);

        OstrelTestDocument plain;
        plain.Open();
        OstrelXmlElemWriter& writer = plain.Writer();
        writer.SetLinearUnits(kSurfaceTestFeet);
        std::string triangleText;
        std::string positionText;
        for (int i = 0; i < count; ++i) {
            // Placed before every entry but the first, so a list of one has no separator.
            const char* separator = i == 0 ? "" : ";";
            triangleText += separator + std::to_string(triangles[std::size_t(i)][0]) + " " +
                std::to_string(triangles[std::size_t(i)][1]) + " " + std::to_string(triangles[std::size_t(i)][2]);
            const DexPosition3D& p = surface.GetPoint(i);
            // The numbers come from the writer's own formatting with nine decimals, so this test
            // is about how entries are joined. Literal digits are checked by the table test above.
            positionText += separator + jov::test::Utf8(writer.FormatLinear(p.X, 9)) + " " +
                jov::test::Utf8(writer.FormatLinear(p.Y, 9)) + " " + jov::test::Utf8(writer.FormatLinear(p.Z, 9));
        }
        const jov_text::CJovStringW countText = Wide(std::to_string(count).c_str());
        XmlTextBuffer triangleBody;
        triangleBody.Append(Wide(triangleText.c_str()));
        writer.WriteElement(Wide("jov:Triangles"), Wide("count"), countText, triangleBody);
        XmlTextBuffer positionBody;
        positionBody.Append(Wide(positionText.c_str()));
        writer.WriteElement(Wide("jov:Positions"), Wide("count"), countText, positionBody);

        const std::string written = grouped.Finish();
        EXPECT_EQ(written, plain.Finish()) << count;
        // Counted without help from the plain document: two lists with count - 1 separators each,
        // so 65 entries give 128 and a single entry gives 0.
        EXPECT_EQ(CountOstrelText(written, ";"), 2 * (count - 1)) << count;
    }
}

// Lifts the file size limit as soon as the writer reports its failure, so
// that anything written after the failure would reach the file.
class OstrelFileSizeLimit {
public:
    explicit OstrelFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error the writer can report, so this has to come before the limit is
        // lowered.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Lowering just the soft limit lets an unprivileged process raise it again; the hard limit
        // stays as it was. The limit holds for the whole process, not for one file.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Any message lifts the limit, whatever its code or text. The slot keeps this object's
        // address, which is why copying is deleted below.
        m_connection = DexEventCollector::Instance()->Message.connect(
            [this](int, const jov_text::CJovStringW&) { Lift(); });
    }
    ~OstrelFileSizeLimit()
    {
        // Restores the limit even if no message came; after an earlier lift it just sets the same
        // values again. The signal handler goes back last, once the small limit is gone.
        Lift();
        std::signal(SIGXFSZ, m_signal);
    }
    OstrelFileSizeLimit(const OstrelFileSizeLimit&) = delete;
    OstrelFileSizeLimit& operator=(const OstrelFileSizeLimit&) = delete;

    void Lift() { ::setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
    // Declared last and so destroyed first: the slot is disconnected while the saved limit it uses
    // still exists.
    boost::signals2::scoped_connection m_connection;
};

TEST(OstrelSurfaceTest, AFailingOutputInsideThePositionsStopsTheSurface)
{
    jov::test::TempFolder folder;
    DexSurface surface;
    surface.SetName(Wide("Big"));
    AddSurfaceTestPositions(surface, 40000); // well over a megabyte of text
    AddSurfaceTestTriangles(surface, {{0, 1, 2}});
    // Breaklines and the creation time have their place after the positions, so either one in the
    // file would show that writing went on after the failure.
    surface.AddBreakline(boost::make_shared<DexBreakline>(Wide("Big"), false));
    surface.SetTime(CTime(1709278200));
    {
        // The block ends before the file is read. The limit object goes first, then the writer, so
        // whatever the writer still did on destruction would reach the file and be caught by the
        // checks below.
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(folder.Wide("big.oxl"), 0, &ids, nullptr);
        ASSERT_TRUE(writer.Open());
        writer.WriteStartTag(Wide("jov:Surface"));
        // Set after the file is open and the start tag is written, so that the failure falls
        // inside the surface.
        OstrelFileSizeLimit limit(200000);
        EXPECT_THROW(writer.WriteSurface(surface), XmlWriter::Exception);
    }
    const std::string written = jov::test::ReadAll(folder.Path() / "big.oxl");
    EXPECT_NE(written.find("<jov:Triangles count=\"1\">0 1 2</jov:Triangles>"), std::string::npos);
    EXPECT_NE(written.find("<jov:Positions count=\"40000\">"), std::string::npos);
    // At roughly forty characters a position, the full list would be about 1.6 million bytes.
    // Twice the limit leaves some room yet proves that the list was cut short.
    EXPECT_LT(written.size(), 400000u);
    for (const char* after : {"</jov:Positions>", "<jov:Breakline", "<jov:CreationTime>", "</jov:Surface>"})
        EXPECT_EQ(written.find(after), std::string::npos) << after;
}

} // namespace
} // namespace jov::ie
