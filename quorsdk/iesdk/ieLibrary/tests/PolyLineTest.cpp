/*
 * Exercises a polyline that holds either its own vertices or references to objects, and checks how
 * it merges, slices, splits, truncates, copies and transforms them. The split table spells lines
 * as letters: AddCorners turns each letter into a station through Corner, and Corners reads the
 * result back through NameOf, so a failure shows as text such as ABC against ADE. Tests that
 * expect a logged report count the matching log lines first and compare the difference, so lines
 * already in the log do not matter.
 */
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// The kind is a parameter because the distance at which two vertices merge depends on it; the
// third coordinate stays 0.
DexStation At(double x, double y, int kind = 4)
{
    DexStation station(DexStation::DefaultPointFlags, kind);
    station.Set(x, y, 0);
    return station;
}

// A line through named corners: A (0,0), B (1,0), C (1,1), D (0,-1), E (-1,-1).
DexStation Corner(char name)
{
    switch (name) {
    case 'A': return At(0, 0);
    case 'B': return At(1, 0);
    case 'C': return At(1, 1);
    case 'D': return At(0, -1);
    // Serves E and also any letter not listed above, so the test strings must keep to A to E.
    default: return At(-1, -1);
    }
}

char NameOf(const DexStation& station)
{
    // The corners lie at least 1 apart, so with a tolerance of 1e-9 at most one letter can match.
    for (char c : std::string("ABCDE"))
        if (station.IsEqual(Corner(c), 1e-9))
            return c;
    // An unknown position still yields a character, which keeps one character per vertex in the
    // text that Corners builds.
    return '?';
}

std::string Corners(const DexPolyLine& line)
{
    std::string text;
    for (int i = 0; i < line.GetVertexCount(); ++i)
        text += NameOf(line.GetVertex(i));
    return text;
}

void AddCorners(DexPolyLine& line, const std::string& corners)
{
    // No corner carries a gap, which is why the split table can expect a gap count of 0. Equal
    // neighbours would merge into one vertex, so a string must not repeat a letter side by side.
    for (char c : corners)
        line.AddVertex(Corner(c), false);
}

TEST(PolyLineTest, SameStationTwiceIsOneVertexAndTheSecondCallWins)
{
    DexPolyLine line(false);
    DexStation first = At(1, 2);
    first.SetBulge(0.1);
    DexStation second = first;
    second.SetBulge(0.4);
    line.AddVertex(first, false);
    // Same position as the vertex before it, so no second vertex appears. The later call still
    // overwrites what was stored: bulge 0.1 becomes 0.4 and the gap flag is set.
    line.AddVertex(second, true);
    EXPECT_EQ(line.GetVertexCount(), 1);
    EXPECT_EQ(line.GetBulge(0), 0.4);
    EXPECT_TRUE(line.IsGap(0));
    EXPECT_EQ(line.GetGapCount(), 1);
}

TEST(PolyLineTest, VerticesCloserThanTheToleranceMerge)
{
    // Brackets the merge distance from both sides. For kind 4 it lies between 5e-5 and 2e-4, for
    // kind 1 between 5e-10 and 2e-9. The last row repeats 5e-5 with kind 1 and expects two
    // vertices, which fails if one tolerance is used for both kinds.
    const struct {
        double dx;
        int kind;
        int count;
    } cases[] = {
        {5e-5, 4, 1}, {2e-4, 4, 2}, {5e-10, 1, 1}, {2e-9, 1, 2}, {5e-5, 1, 2},
    };
    for (const auto& c : cases) {
        DexPolyLine line(false);
        line.AddVertex(At(10, 20, c.kind), false);
        line.AddVertex(At(10 + c.dx, 20, c.kind), false);
        EXPECT_EQ(line.GetVertexCount(), c.count) << c.dx << " kind " << c.kind;
    }
}

TEST(PolyLineTest, ReferencingTheLastObjectAgainOnlySetsTheGap)
{
    DexDesignPoint a, b;
    DexPolyLine line(true);
    line.AddReference(&a, 0.2, false);
    // Unlike a repeated station, a repeated reference keeps its first bulge: 0.2 stays and 0.9 is
    // dropped, while the gap flag is taken over.
    line.AddReference(&a, 0.9, true);
    EXPECT_EQ(line.GetReferenceCount(), 1);
    EXPECT_EQ(line.GetBulge(0), 0.2);
    EXPECT_TRUE(line.IsGap(0));
    line.AddReference(&b, 0.3, false);
    // The point count covers references, but the vertex count covers own vertices, hence 2 against
    // 0.
    EXPECT_EQ(line.GetPointCount(), 2);
    EXPECT_EQ(line.GetVertexCount(), 0);
    EXPECT_EQ(line.GetReferencedObject(1), &b);
    EXPECT_EQ(line.GetReferencedObject(2), nullptr);

    // A line of references visits nothing of its own.
    struct Counter : DexPositionVisitor {
        // Returning true asks the visit to go on; the comma operator lets the count grow in the
        // same statement.
        bool Visit(DexStation&) override { return ++count, true; }
        int count = 0;
    } counter;
    EXPECT_TRUE(line.VisitPositions(counter));
    EXPECT_EQ(counter.count, 0);
}

TEST(PolyLineTest, AnAreaStaysClosed)
{
    DexArea area(false);
    EXPECT_TRUE(area.IsClosed());
    // Clearing the flag on an area has no effect, so code may rely on an area being closed
    // whatever was set.
    area.SetClosed(false);
    EXPECT_TRUE(area.IsClosed());
    DexPolyLine line(false);
    EXPECT_FALSE(line.IsClosed());
    line.SetClosed(true);
    // On a plain line the flag can be raised but not lowered again: after true, a call with false
    // leaves the line closed.
    line.SetClosed(false);
    EXPECT_TRUE(line.IsClosed());
}

TEST(PolyLineTest, SubPolylineTakesTheRangeWithoutGaps)
{
    DexPolyLine line(false);
    line.SetName(u"L");
    line.SetId(u"id1");
    for (int i = 0; i < 5; ++i)
        line.AddVertex(At(i, 0), true);

    // Both ends are included, so 1 to 3 gives three vertices with X 1, 2 and 3. The name and id
    // come along, but the gap flags do not, although each source vertex has one.
    auto piece = line.GetSubPolyline(1, 3);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->GetVertexCount(), 3);
    EXPECT_EQ(piece->GetVertex(0).X, 1);
    EXPECT_EQ(piece->GetVertex(2).X, 3);
    EXPECT_EQ(piece->GetGapCount(), 0);
    EXPECT_EQ(piece->GetName(), CJovStringW(u"L"));
    EXPECT_EQ(piece->GetId(), CJovStringW(u"id1"));
}

TEST(PolyLineTest, BadSubPolylineRangesGiveNullAndAreReported)
{
    DexPolyLine line(false);
    for (int i = 0; i < 5; ++i)
        line.AddVertex(At(i, 0), false);
    const int before = CountLogLines("IEObjects:1380");
    // One row per way to be wrong: equal ends, reversed ends, a start below 0, and an end of 5
    // where the last index is 4. An equal pair is refused as well, so a piece has at least two
    // vertices.
    const std::pair<int, int> bad[] = {{2, 2}, {3, 1}, {-1, 2}, {1, 5}};
    for (const auto& [first, last] : bad)
        EXPECT_FALSE(line.GetSubPolyline(first, last)) << first << ".." << last;
    // Four bad ranges must leave exactly four new lines, one report per call.
    EXPECT_EQ(CountLogLines("IEObjects:1380"), before + 4);
}

TEST(PolyLineTest, GetVertexOutOfRangeIsReported)
{
    DexPolyLine line(false);
    line.AddVertex(At(1, 1), false);
    const int before = CountLogLines("IEObjects:768");
    // The caller gets an invalid station back instead of an exception, so it has to test IsValid
    // before using the coordinates.
    EXPECT_FALSE(line.GetVertex(1).IsValid());
    EXPECT_EQ(CountLogLines("IEObjects:768"), before + 1);
}

TEST(PolyLineTest, SplitAtReturnsCutsClosedRingsAndARemainder)
{
    const struct {
        std::string line;
        std::vector<std::string> pieces;
        std::vector<bool> closed;
    } cases[] = {
        {"ABCADE", {"ABC", "ADE"}, {true, false}},
        {"ABCA", {"ABC"}, {true}},
        {"ABCABDA", {"ABC", "ABD"}, {true, true}},
        {"ABCABDAE", {"ABC", "ABD", "AE"}, {true, true, false}},
        {"ABCDE", {"ABCDE"}, {false}},
        {"A", {"A"}, {false}},
    };
    for (const auto& c : cases) {
        DexPolyLine line(false);
        line.SetName(u"L");
        AddCorners(line, c.line);
        std::vector<DexPolyLine*> pieces;
        auto created = line.SplitAtReturns(pieces);
        // Must stop the test on a mismatch, because the code below indexes both lists by the same
        // counter.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.line;
        EXPECT_EQ(created.size(), c.pieces.size() - 1) << c.line;
        // The line itself is cut down to the first piece, so only the later pieces are new objects
        // and created holds one fewer than pieces.
        EXPECT_EQ(pieces[0], &line);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(Corners(*pieces[i]), c.pieces[i]) << c.line << " piece " << i;
            EXPECT_EQ(pieces[i]->IsClosed(), bool(c.closed[i])) << c.line << " piece " << i;
            EXPECT_EQ(pieces[i]->GetName(), CJovStringW(u"L"));
            EXPECT_EQ(pieces[i]->GetGapCount(), 0);
        }
    }
}

TEST(PolyLineTest, SplitAtReturnsFollowsReferencesAndKeepsAreas)
{
    DexDesignPoint a, b, c, d;
    DexArea area(true);
    // The sequence is a b c a d c. The second a closes the ring a b c and starts a d c. The second
    // c is no return, since the earlier c belongs to the piece already cut off.
    for (DexObject* point : {&a, &b, &c, &a, &d, &c})
        area.AddReference(point, 0, false);
    std::vector<DexPolyLine*> pieces;
    auto created = area.SplitAtReturns(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(area.GetReferenceCount(), 3);
    EXPECT_EQ(pieces[1]->GetObjectType(), otArea);
    EXPECT_TRUE(pieces[1]->IsReferenceMode());
    // For a plain line this remainder would be open; here it is an area too, and so closed.
    EXPECT_TRUE(pieces[1]->IsClosed());
    ASSERT_EQ(pieces[1]->GetReferenceCount(), 3);
    EXPECT_EQ(pieces[1]->GetReferencedObject(0), &a);
    EXPECT_EQ(pieces[1]->GetReferencedObject(2), &c);
}

TEST(PolyLineTest, TruncateDropsTheGapFlagsOfDroppedVertices)
{
    DexPolyLine line(false);
    // Gaps sit on vertices 3, 4 and 5, exactly the ones that Truncate(3) removes.
    for (int i = 0; i < 6; ++i)
        line.AddVertex(At(i, 0), i >= 3);
    ASSERT_EQ(line.GetGapCount(), 3);
    line.Truncate(3);
    EXPECT_EQ(line.GetVertexCount(), 3);
    EXPECT_EQ(line.GetGapCount(), 0);
    // Index 4 is past the end now. A flag left behind there would reappear on a vertex added
    // later.
    EXPECT_FALSE(line.IsGap(4));
    // A count past the end keeps everything.
    line.Truncate(10);
    EXPECT_EQ(line.GetVertexCount(), 3);

    // A split leaves the first ring without the flags of the cut-off part.
    DexPolyLine ring(false);
    AddCorners(ring, "ABCA");
    // D and E land at indices 4 and 5, behind the returning A, so their gap flags must leave the
    // line together with them.
    ring.AddVertex(Corner('D'), true);
    ring.AddVertex(Corner('E'), true);
    std::vector<DexPolyLine*> pieces;
    auto created = ring.SplitAtReturns(pieces);
    EXPECT_EQ(ring.GetGapCount(), 0);
}

TEST(PolyLineTest, EmptyCopyKeepsClassModeAndAttributes)
{
    DexArea area(true);
    area.SetName(u"Area");
    area.SetLineAttribute(9);
    area.SetSecondAttribute(77);
    auto properties = std::make_unique<DexDrawAreaProperties>();
    properties->SetColor(5);
    area.SetAreaDrawProperties(std::move(properties));
    area.AddReference(static_cast<DexObject*>(nullptr), 0, false);

    auto copy = area.CreateEmptyCopy();
    EXPECT_EQ(copy->GetObjectType(), otArea);
    EXPECT_TRUE(copy->IsReferenceMode());
    EXPECT_TRUE(copy->IsClosed());
    EXPECT_EQ(copy->GetPointCount(), 0);
    EXPECT_EQ(copy->GetName(), CJovStringW(u"Area"));
    EXPECT_EQ(copy->GetLineAttribute(), 9);
    // The second attribute is deliberately expected at its default: 77 on the source does not
    // carry over, while the line attribute 9 does.
    EXPECT_EQ(copy->GetSecondAttribute(), 0u);
    auto* copyProperties = static_cast<DexArea&>(*copy).GetAreaDrawProperties();
    ASSERT_NE(copyProperties, nullptr);
    // The copy needs its own drawing properties; sharing the object would tie both areas to one
    // lifetime.
    EXPECT_NE(copyProperties, area.GetAreaDrawProperties());
}

TEST(PolyLineTest, CopyTakesGeometryGapsAndAttributes)
{
    DexPolyLine source(false);
    source.SetName(u"S");
    source.SetId(u"s1");
    source.AddVertex(At(0, 0), true);
    source.AddVertex(At(1, 0), false);
    source.SetClosed(true);
    source.SetLineAttribute(2);
    source.SetSecondAttribute(3);
    source.SetThirdAttribute(4);

    auto clone = source.Clone();
    auto& copy = static_cast<DexPolyLine&>(*clone);
    EXPECT_EQ(copy.GetVertexCount(), 2);
    EXPECT_TRUE(copy.IsGap(0));
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_EQ(copy.GetName(), CJovStringW(u"S"));
    EXPECT_EQ(copy.GetId(), CJovStringW(u"s1"));
    EXPECT_EQ(copy.GetLineAttribute(), 2);
    // A full clone carries the second attribute, in contrast to CreateEmptyCopy and
    // CopyAttributesFrom, which leave it at 0.
    EXPECT_EQ(copy.GetSecondAttribute(), 3u);
    EXPECT_EQ(copy.GetThirdAttribute(), 4);

    // Attributes only: no geometry, no closed flag, no second attribute.
    DexPolyLine attributes(false);
    attributes.CopyAttributesFrom(source, nullptr);
    EXPECT_EQ(attributes.GetVertexCount(), 0);
    EXPECT_FALSE(attributes.IsClosed());
    EXPECT_EQ(attributes.GetLineAttribute(), 2);
    EXPECT_EQ(attributes.GetSecondAttribute(), 0u);
    EXPECT_EQ(attributes.GetName(), CJovStringW(u"S"));

    // References without a cloner point at the same objects.
    DexDesignPoint p;
    DexPolyLine byReference(true);
    byReference.AddReference(&p, 0.5, false);
    // Built for own vertices on purpose: CopyFrom has to switch the mode as well as take over the
    // references.
    DexPolyLine target(false);
    target.CopyFrom(byReference, nullptr);
    EXPECT_TRUE(target.IsReferenceMode());
    EXPECT_EQ(target.GetReferencedObject(0), &p);
    EXPECT_EQ(target.GetBulge(0), 0.5);
}

TEST(PolyLineTest, TransformMovesOwnVerticesOnly)
{
    DexPolyLine line(false);
    line.AddVertex(At(1, 0), false);
    line.AddVertex(At(2, 0), false);
    // Scales by 3 about the origin, so X goes from 1 to 3 and from 2 to 6.
    line.Transform(DexPosition3D(0, 0, 0), 3, 3, 1, 0);
    EXPECT_EQ(line.GetVertex(0).X, 3);
    EXPECT_EQ(line.GetVertex(1).X, 6);
}

} // namespace
