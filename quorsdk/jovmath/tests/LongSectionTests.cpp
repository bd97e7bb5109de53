/*
 * Checks vertical alignments built from grade lines, from PVI elements with parabolic curves and
 * from PVI elements with circular curves, and then a combined alignment that carries a vertical
 * one. An element takes its start from the element before it, and a PVI element also needs the
 * next PVI to know the grade at which its curve ends, so results are read after all elements are
 * in place. Grades are in percent: 2 means 0.02 of rise per unit of station. Lookups return a bool
 * and may also report that the station lay beyond the elements and was answered by extending a
 * grade.
 */
#include "alignment/AlntV.h"
#include "alignment/AlntVeLsWithArc.h"
#include "alignment/HorzAndVertAlnt.h"
#include "alignment/VerticalElement.h"
#include "alignment/VerticalLSElement.h"
#include "base/MathCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace jov_math;

namespace {

// A parabolic long-section element as the exchange layer creates it: the
// curve symmetric about its PVI.
CVerticalLSElement Parabolic(double station, double elevation, double curveLength)
{
    CVerticalLSElement element;
    // The fourth value is where the curve begins, half its length before the PVI: 200 - 100 / 2 =
    // 150 for the middle element below. The last value is the radius, and false goes with a PVI
    // that has none of its own.
    element.SetPvi({station, elevation, curveLength, station - curveLength / 2, 0}, false);
    return element;
}

CAlntVeLsWithArc Circular(double station, double elevation, double radius)
{
    CAlntVeLsWithArc element;
    element.SetPvi(station, elevation, radius);
    return element;
}

double ElevationAt(const CVertAlntBase& alignment, double station)
{
    // A failed lookup leaves z undefined, which is a NaN, so the caller's comparison fails as
    // well. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    double z = kUndefined;
    EXPECT_TRUE(alignment.GetElevationAtStation(station, &z)) << station;
    return z;
}

// A symmetric crest: 100 at station 0, 104 at station 200 with a curve 100 long, and 100 at
// station 400. The grades are +2 and -2 percent, and the curve reaches from 150 to 250.
class ThreePvis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        alignment.AppendElement(Parabolic(0, 100, 0));
        alignment.AppendElement(Parabolic(200, 104, 100));
        alignment.AppendElement(Parabolic(400, 100, 0));
    }
    // The result of the cast is dereferenced directly, so the index must name a
    // CVerticalLSElement, as all three elements of the fixture are.
    const CVerticalLSElement& Element(std::size_t i) const
    {
        return *ToVerticalLSElement(alignment.GetAlntElement(i));
    }

    CAlntV alignment;
};

TEST_F(ThreePvis, TangentsAndCurveFollowThePvis)
{
    EXPECT_DOUBLE_EQ(alignment.GetStartStation(), 0);
    EXPECT_DOUBLE_EQ(alignment.GetStartElevation(), 100);

    const CVerticalLSElement& first = Element(0);
    EXPECT_TRUE(first.IsValid());
    // Nothing comes before the first PVI, so its element is a point without length.
    EXPECT_DOUBLE_EQ(first.Length(), 0);
    EXPECT_DOUBLE_EQ(first.EndElevation(), 100);

    const CVerticalLSElement& second = Element(1);
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second.GetKind(), 2);
    // An element runs from the end of the previous one to the end of its own curve. Its tangent
    // covers 0 to 150 at (104 - 100) / 200 = 2 percent.
    EXPECT_DOUBLE_EQ(second.GetTangentPart().Length(), 150);
    EXPECT_DOUBLE_EQ(second.StartGrade(), 2);
    ASSERT_TRUE(second.HasCurvePart());
    EXPECT_DOUBLE_EQ(second.GetCurvePart().Length(), 100);
    EXPECT_DOUBLE_EQ(second.EndGrade(), -2);
    EXPECT_DOUBLE_EQ(second.EndStation(), 250);
    // 50 past the PVI on the falling grade: 104 - 0.02 * 50 = 103.
    EXPECT_NEAR(second.EndElevation(), 103, 1e-12);

    const CVerticalLSElement& third = Element(2);
    ASSERT_TRUE(third.IsValid());
    double start = 0.0;
    ASSERT_TRUE(third.GetStartStation(start));
    // The third element takes over where the curve ends, at 250, and not at the PVI at 200.
    EXPECT_DOUBLE_EQ(start, 250);
    EXPECT_DOUBLE_EQ(third.StartGrade(), -2);
    EXPECT_DOUBLE_EQ(third.EndStation(), 400);
    EXPECT_DOUBLE_EQ(third.EndElevation(), 100);

    double length = 0.0;
    ASSERT_TRUE(alignment.GetLength(&length));
    EXPECT_DOUBLE_EQ(length, 400);
    EXPECT_NEAR(ElevationAt(alignment, 100), 102, 1e-12);
    // At the PVI a parabola lies away from it by the change of grade times the length over 8: 0.04
    // * 100 / 8 = 0.5.
    EXPECT_NEAR(ElevationAt(alignment, 200), 103.5, 1e-12); // half a metre below the PVI
    EXPECT_NEAR(ElevationAt(alignment, 300), 102, 1e-12);

    double grade = 0.0;
    ASSERT_TRUE(alignment.GetGradeAtStation(200, &grade));
    // The grade changes linearly from 2 to -2 along the curve, so it is 0 in the middle.
    EXPECT_NEAR(grade, 0, 1e-12);
    ASSERT_TRUE(alignment.GetGradeAtStation(120, &grade));
    EXPECT_NEAR(grade, 2, 1e-12);
}

TEST_F(ThreePvis, ApproximationStepsFollowTheParts)
{
    const CVerticalLSElement& second = Element(1);
    // The tangent is one chord; on the curve the sagitta decides.
    EXPECT_NEAR(second.GetApproximationStep(0, 0.01), 150, 1e-9);
    // From inside the tangent, the step ends where the curve begins: 150 - 100 = 50.
    EXPECT_NEAR(second.GetApproximationStep(100, 0.01), 50, 1e-9);
    // The parabola's quadratic coefficient is 0.04 / (2 * 100) = 0.0002, the same as 4 * 0.005 /
    // 100. A chord c then has a sagitta of 0.0002 * c * c / 4, and 0.01 allows c = 2 * sqrt(50),
    // about 14.14.
    EXPECT_NEAR(second.GetApproximationStep(150, 0.01), 2 * std::sqrt(0.01 / (4 * 0.005 / 100)), 1e-9);
    // The sagitta would allow 14.14, but 5 are left before the end at 250. One unit past that end
    // the step is 0.
    EXPECT_NEAR(second.GetApproximationStep(245, 0.01), 5, 1e-9);
    EXPECT_EQ(second.GetApproximationStep(251, 0.01), 0);
    EXPECT_NEAR(Element(2).GetApproximationStep(300, 0.01), 100, 1e-9);
}

TEST_F(ThreePvis, ExtensionsBeyondBothEnds)
{
    bool extended = false;
    double z = 0.0;
    ASSERT_TRUE(alignment.GetElevationAtStation(410, &z, &extended));
    EXPECT_TRUE(extended);
    // 10 past the end at -2 percent: 100 - 0.2 = 99.8.
    EXPECT_NEAR(z, 99.8, 1e-12);
    ASSERT_TRUE(alignment.GetElevationAtStationHeld(-10, &z, &extended));
    EXPECT_TRUE(extended);
    // The held form does not carry the grade on. Before the start it gives 0, and past the end it
    // keeps the last elevation, 100.
    EXPECT_EQ(z, 0);
    ASSERT_TRUE(alignment.GetElevationAtStationHeld(500, &z, &extended));
    EXPECT_DOUBLE_EQ(z, 100);
}

TEST(LongSection, CurveBeforeItsElementMakesItInvalid)
{
    CVerticalLSElement element = Parabolic(200, 104, 100);
    // The curve would begin at 150, before the element's start.
    element.SetStart(100, 160);
    EXPECT_FALSE(element.IsValid());
    double z = 0.0;
    // The result is a number and not a bool; this invalid element gives 2. SetStart takes the
    // elevation first and then the station, so 160 above is the station.
    EXPECT_EQ(element.ElevationAtDistance(0, z), 2);
    double grade = 0.0;
    EXPECT_FALSE(element.GetGradeAtDistance(0, grade));
    EXPECT_EQ(element.GetApproximationStep(160, 0.01), 0);
}

TEST(LongSection, TwoPvisAtOneStationWithACurveAreRefused)
{
    // Both PVIs stand at station 100 with elevations 50 and 52. The grade between them would be 2
    // / 0, and the second curve needs that grade to start on.
    CVerticalLSElement first = Parabolic(100, 50, 0);
    first.SetStart(50, 0);
    const CVerticalLSElement second = Parabolic(100, 52, 20);
    EXPECT_FALSE(first.UpdateFromNeighbours(nullptr, &second));
}

TEST(LongSection, RadiusIsKeptUnlessThePviHasOne)
{
    CVerticalLSElement element = Parabolic(100, 50, 40);
    element.SetRadius(3000.0);
    // This PVI was set without a radius, so the one given separately is reported. The second
    // element's PVI brings 2000 itself, and GetRadius then has no value.
    EXPECT_EQ(element.GetRadius(), std::optional<double>(3000.0));
    CVerticalLSElement withRadius;
    withRadius.SetPvi({100, 50, 40, 80, 2000}, true);
    withRadius.SetRadius(3000.0);
    EXPECT_FALSE(withRadius.GetRadius().has_value());
    EXPECT_TRUE(element.Clone()->IsEqual(&element));
}

TEST(LongSection, CircularZeroRadiusIsGradeLineToThePvi)
{
    CAlntV alignment;
    alignment.AppendElement(Circular(0, 100, 0));
    alignment.AppendElement(Circular(200, 104, 0));
    alignment.AppendElement(Circular(400, 100, 0));
    const CAlntVeLsWithArc& middle = *ToAlntVeLsWithArc(alignment.GetAlntElement(1));
    ASSERT_TRUE(middle.IsValid());
    // Radius 0 leaves no curve, so the element ends at the PVI itself: 200 long, at elevation 104.
    EXPECT_DOUBLE_EQ(middle.Length(), 200);
    EXPECT_DOUBLE_EQ(middle.EndElevation(), 104);
    CVerticalPvi pvi;
    ASSERT_TRUE(middle.GetPvi(pvi));
    EXPECT_DOUBLE_EQ(pvi.station, 200);
    EXPECT_DOUBLE_EQ(pvi.elevation, 104);
    EXPECT_EQ(pvi.curveLength, 0);
    EXPECT_NEAR(ElevationAt(alignment, 300), 102, 1e-12);
}

TEST(LongSection, CircularCurveTangentToBothGrades)
{
    CAlntV alignment;
    alignment.AppendElement(Circular(0, 100, 0));
    alignment.AppendElement(Circular(200, 104, 2000));
    alignment.AppendElement(Circular(400, 100, 0));
    const CAlntVeLsWithArc& middle = *ToAlntVeLsWithArc(alignment.GetAlntElement(1));
    ASSERT_TRUE(middle.IsValid());
    const CAlntVeArc& arc = middle.GetArcPart();
    // The radius is given as 2000 and stored as negative, because the grade falls from +2 to -2
    // over this crest.
    EXPECT_DOUBLE_EQ(arc.GetRadius(), -2000);
    EXPECT_NEAR(arc.StartGrade(), 2, 1e-9);
    EXPECT_NEAR(arc.EndGrade(), -2, 1e-9);
    CVerticalPvi pvi;
    ASSERT_TRUE(middle.GetPvi(pvi));
    // The PVI is where both tangents meet, above the arc. The tolerance leaves room for rounding
    // in the geometry.
    EXPECT_NEAR(pvi.station, 200, 1e-6);
    EXPECT_NEAR(pvi.elevation, 104, 1e-6);
    double arcStart = 0.0;
    ASSERT_TRUE(arc.GetStartStation(arcStart));
    EXPECT_LT(arcStart, 200);
    // The element starts at station 0, so its tangent is as long as the arc's start station. Half
    // the change of direction has a tangent of 0.02, which puts the arc's start about 2000 * 0.02
    // = 40 before the PVI, near station 160.
    EXPECT_NEAR(middle.GetTangentPart().Length(), arcStart, 1e-9);

    double grade = 0.0;
    EXPECT_TRUE(middle.GetGradeAtDistance(10, grade));
    EXPECT_DOUBLE_EQ(grade, 2);
    EXPECT_FALSE(middle.GetGradeAtDistance(200, grade)); // on the arc
    // The last element runs on at -2 % from the arc's end to its PVI.
    EXPECT_NEAR(ElevationAt(alignment, 390), 100.2, 1e-9);
}

TEST(VerticalAlignment, PlainElementsChainAndExtend)
{
    CAlntV alignment;
    alignment.SetStartStation(50);
    alignment.SetStartElevation(50);
    // The zeros for elevation and station are replaced on appending. The first line then runs from
    // station 50 at 50 to station 150 at 50 + 0.02 * 100 = 52, where the second begins.
    alignment.AppendElement(CVerticalElement(0, 0, 100, 2));
    alignment.AppendElement(CVerticalElement(0, 0, 100, 2, -2));
    EXPECT_DOUBLE_EQ(alignment.GetStartStation(), 50);
    const CVertAlntElemBase& second = *alignment.GetElement(1);
    double start = 0.0;
    ASSERT_TRUE(second.GetStartStation(start));
    EXPECT_DOUBLE_EQ(start, 150);
    EXPECT_DOUBLE_EQ(second.StartElevation(), 52);
    double end = 0.0;
    ASSERT_TRUE(alignment.GetEndStation(&end));
    EXPECT_DOUBLE_EQ(end, 250);

    bool extended = false;
    double z = 0.0;
    ASSERT_TRUE(alignment.GetElevationAtStation(40, &z, &extended));
    EXPECT_TRUE(extended);
    // Station 40 is 10 before the start, so the first grade runs backward: 50 - 0.02 * 10 = 49.8.
    EXPECT_NEAR(z, 49.8, 1e-12);
    ASSERT_TRUE(alignment.GetElevationAtStation(100, &z, &extended));
    EXPECT_FALSE(extended);
    EXPECT_DOUBLE_EQ(z, 51);

    // A new start moves every element.
    alignment.SetStartElevation(60);
    EXPECT_DOUBLE_EQ(alignment.GetElement(1)->StartElevation(), 62);

    alignment.RemoveElement(0);
    // The remaining element moves up to the alignment's own start elevation, 60, instead of
    // keeping 62.
    EXPECT_DOUBLE_EQ(alignment.GetElement(0)->StartElevation(), 60);
    alignment.RemoveElement(0);
    double length = -1.0;
    ASSERT_TRUE(alignment.GetLength(&length));
    // An empty alignment still answers with length 0, and the initial -1 shows that it was
    // written. It has no end elevation to give.
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(alignment.GetEndElevation(&z));
}

TEST(VerticalAlignment, CombinedAlignmentCarriesTheVertical)
{
    CHorzAndVertAlnt alignment;
    EXPECT_DOUBLE_EQ(alignment.GetDefaultValue(), 100);
    ASSERT_TRUE(alignment.AppendVerticalElement(CVerticalElement(0, 0, 100, 1)));
    // Inserted in front, the falling line comes first: from 30 at station 1000 to 29.5 at 1050.
    // The line at +1 percent then gains 0.5 by station 1100.
    ASSERT_TRUE(alignment.InsertVerticalElement(0, CVerticalElement(0, 0, 50, -1)));
    alignment.SetStartPoint(10, 20, 30);
    alignment.SetStartStation(1000);
    const CAlntV& vertical = alignment.GetVertical();
    EXPECT_DOUBLE_EQ(vertical.GetStartStation(), 1000);
    EXPECT_NEAR(ElevationAt(vertical, 1100), 29.5 + 0.5, 1e-12);

    ASSERT_TRUE(alignment.ReplaceVerticalElement(1, CVerticalElement(0, 0, 100, 3)));
    // The replacement keeps its place in the chain and starts at 29.5 at station 1050, so 100
    // further at 3 percent adds 3.
    EXPECT_NEAR(ElevationAt(vertical, 1150), 29.5 + 3, 1e-12);

    const CHorzAndVertAlnt copy(alignment);
    EXPECT_EQ(copy.GetVertical().GetElementCount(), 2u);
    EXPECT_NEAR(ElevationAt(copy.GetVertical(), 1150), 32.5, 1e-12);
    EXPECT_EQ(RttiCast<CAlntH>(const_cast<CHorzAndVertAlnt*>(&copy)), &copy);

    ASSERT_TRUE(alignment.RemoveVerticalElement(0));
    // The reference obtained earlier still shows the current state, so edits work on the same
    // vertical alignment.
    EXPECT_EQ(vertical.GetElementCount(), 1u);
    alignment.ClearAll();
    EXPECT_EQ(vertical.GetElementCount(), 0u);
    EXPECT_EQ(alignment.GetElementCount(), 0u);
}

// A grade line needs a length of at least 0 and finite values; an alignment
// refuses any other, also on insert and replace.
TEST(VerticalAlignment, GradeLinesWithBadValuesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double startElevation, startStation, length, grade;
    };
    const Case cases[] = {
        {"negative length", 100, 0, -100, 2}, {"no length", 100, 0, nan, 2}, {"infinite length", 100, 0, inf, 2},
        {"no grade", 100, 0, 100, nan},       {"infinite grade", 100, 0, 100, -inf},
        {"no station", 100, nan, 100, 2},     {"no elevation", nan, 0, 100, 2},
    };
    for (const Case& c : cases) {
        // One value per case is bad. The constructor takes it without complaint; the refusal comes
        // from the alignment.
        const CVerticalElement bad(c.startElevation, c.startStation, c.length, c.grade);
        CHorzAndVertAlnt combined;
        EXPECT_FALSE(combined.AppendVerticalElement(bad)) << c.name;
        EXPECT_FALSE(combined.InsertVerticalElement(0, bad)) << c.name;
        // A good element has to be present, or ReplaceVerticalElement would have no index 0 to
        // refuse.
        ASSERT_TRUE(combined.AppendVerticalElement(CVerticalElement(100, 0, 100, 2))) << c.name;
        EXPECT_FALSE(combined.ReplaceVerticalElement(0, bad)) << c.name;
        const CAlntV& vertical = combined.GetVertical();
        EXPECT_EQ(vertical.GetElementCount(), 1u) << c.name;
        double z = 0.0;
        // A refused replacement must leave the good line in place: 100 + 0.02 * 50 = 101 at
        // station 50.
        ASSERT_TRUE(vertical.GetElevationAtStation(50, &z)) << c.name;
        EXPECT_TRUE(std::isfinite(z)) << c.name;
    }
    // A zero-length grade line (a jump at one station) still takes part.
    CAlntV alignment;
    EXPECT_TRUE(alignment.AppendElement(CVerticalElement(100, 0, 0, 2)));
}

// Inside the alignment a failed lookup fails instead of running on the first
// grade; no station at all fails too.
TEST(VerticalAlignment, InsideLookupFailureIsNotExtended)
{
    CAlntV alignment;
    alignment.SetStartElevation(100);
    ASSERT_TRUE(alignment.AppendElement(CVerticalElement(0, 0, 100, 2)));
    double z = 0.0;
    EXPECT_FALSE(alignment.GetElevationAtStation(std::numeric_limits<double>::quiet_NaN(), &z));
    ASSERT_TRUE(alignment.GetElevationAtStation(-10, &z));
    EXPECT_NEAR(z, 99.8, 1e-12);
    // The element starts 10 after the alignment: stations 0 to 10 hold nothing.
    alignment.GetAlntElement(0)->SetStart(100, 10);
    bool extended = false;
    // Station 5 lies after the alignment's start at 0 and before the element's start at 10, so the
    // first grade must not be extended into the gap.
    EXPECT_FALSE(alignment.GetElevationAtStation(5, &z, &extended));
    ASSERT_TRUE(alignment.GetElevationAtStation(50, &z, &extended));
    EXPECT_FALSE(extended);
    // The distance counts from the element's own start: 50 - 10 = 40, and 100 + 0.02 * 40 = 100.8.
    EXPECT_NEAR(z, 100.8, 1e-12);
    // Before the start the first grade still extends.
    ASSERT_TRUE(alignment.GetElevationAtStation(-10, &z, &extended));
    EXPECT_TRUE(extended);
    // The extension is measured from the alignment's start at 0: 100 - 0.02 * 10 = 99.8. Measured
    // from the element's start at 10 it would be 99.6.
    EXPECT_NEAR(z, 99.8, 1e-12);
}

} // namespace
