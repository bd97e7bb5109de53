/*
 * Checks the vertical alignment elements against values worked out by hand: grade lines and
 * parabolas in CVerticalElement, circular arcs in CAlntVeArc. Grades are in percent, and distances
 * run horizontally from the element's start, so a station is the start station plus a distance.
 * Arcs get their shape from the grades and radius or length and their place from SetStart, or both
 * at once from SetFromGradesAt. Besides the numbers, the tests pin the return codes, the snapping
 * at the ends and what equality and cloning leave out.
 */
#include "alignment/AlntVeArc.h"
#include "alignment/VerticalElement.h"
#include "base/MathCore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace jov_math;

namespace {

// -2 % to +3 % over 100 from station 0, elevation 50.
CVerticalElement Sag()
{
    // Start elevation comes before start station, as in SetStart; SetGradeLine takes the station
    // first.
    return CVerticalElement(50, 0, 100, -2, 3);
}

TEST(VerticalElement, ParabolaElevationGradeAndPvi)
{
    const CVerticalElement curve = Sag();
    EXPECT_EQ(curve.GetKind(), 1);
    double z = 0.0;
    EXPECT_EQ(curve.ElevationAtDistance(50, z), 0);
    // 50 - 0.02 * 50 + 0.05 * 50^2 / (2 * 100) = 50 - 1 + 0.625.
    EXPECT_NEAR(z, 49.625, 1e-12);
    double grade = 0.0;
    ASSERT_TRUE(curve.GetGradeAtDistance(50, grade));
    EXPECT_NEAR(grade, 0.5, 1e-12);
    CVerticalPvi pvi;
    ASSERT_TRUE(curve.GetPvi(pvi));
    EXPECT_DOUBLE_EQ(pvi.station, 50);
    // The tangents meet at half the length: 50 - 0.02 * 50 = 49, below the curve's 49.625.
    EXPECT_DOUBLE_EQ(pvi.elevation, 49);
    EXPECT_DOUBLE_EQ(pvi.curveLength, 100);
    EXPECT_DOUBLE_EQ(pvi.curveStart, 0);
    EXPECT_NEAR(curve.EndElevation(), 50 - 2 + 2.5, 1e-12);
    EXPECT_DOUBLE_EQ(curve.EndStation(), 100);
}

TEST(VerticalElement, SnappingAndOutOfRangeCodes)
{
    CVerticalElement curve = Sag();
    curve.SetStart(50, 1000);
    double z = 0.0;
    double grade = 0.0;
    // The start is snapped with 0.001 for elevations but 1e-12 for grades.
    EXPECT_EQ(curve.ElevationAtDistance(-0.0005, z), 0);
    // Exactly 50 shows that the distance was clamped to 0; carrying the grade on would give
    // 50.00001.
    EXPECT_DOUBLE_EQ(z, 50);
    EXPECT_FALSE(curve.GetGradeAtDistance(-0.0005, grade));
    EXPECT_EQ(curve.ElevationAtDistance(100.0009, z), 0);
    EXPECT_NEAR(z, 50.5, 1e-12);
    ASSERT_TRUE(curve.GetGradeAtDistance(100.0009, grade));
    // At the end the grade is snapped with the wider tolerance too: 3, not 3.000045.
    EXPECT_DOUBLE_EQ(grade, 3);
    // Code 2 means past the end, 1 before the start, 0 success.
    EXPECT_EQ(curve.ElevationAtDistance(100.002, z), 2);
    EXPECT_EQ(curve.ElevationAtDistance(-0.002, z), 1);
    EXPECT_TRUE(curve.GetElevationAtStation(1050, z));
    EXPECT_NEAR(z, 49.625, 1e-12);
    EXPECT_FALSE(curve.GetElevationAtStation(999, z));
}

TEST(VerticalElement, ApproximationStep)
{
    const CVerticalElement curve = Sag();
    // The grade changes by 0.0005 per unit, so a chord c has the sagitta 0.0005 * c^2 / 8; 0.01
    // gives c^2 = 160.
    EXPECT_NEAR(curve.GetApproximationStep(0, 0.01), 2 * std::sqrt(40.0), 1e-9);
    // Only 2 remain before the end, which caps the step.
    EXPECT_NEAR(curve.GetApproximationStep(98, 0.01), 2, 1e-12);
    EXPECT_EQ(curve.GetApproximationStep(101, 0.01), 0);
    EXPECT_EQ(curve.GetApproximationStep(-1, 0.01), 0);
    // A grade line is one chord.
    const CVerticalElement line(10, 0, 80, 1.5);
    EXPECT_EQ(line.GetKind(), 0);
    EXPECT_DOUBLE_EQ(line.GetApproximationStep(30, 0.01), 50);
}

TEST(VerticalElement, GradeLineBetweenPointsAndStep)
{
    CVerticalElement jump;
    // Both points share station 100, so the line becomes a vertical step of 2 with no length.
    jump.SetGradeLine(100, 10, 100, 12);
    EXPECT_DOUBLE_EQ(jump.Length(), 0);
    EXPECT_DOUBLE_EQ(jump.GetElevationStep(), 2);
    EXPECT_DOUBLE_EQ(jump.EndElevation(), 12);
    double z = 0.0;
    EXPECT_EQ(jump.ElevationAtDistance(0, z), 0);
    // At the step itself the elevation is the upper one, 12, while the PVI below keeps the 10
    // before the step.
    EXPECT_DOUBLE_EQ(z, 12);
    CVerticalPvi pvi;
    ASSERT_TRUE(jump.GetPvi(pvi));
    EXPECT_DOUBLE_EQ(pvi.elevation, 10);
    EXPECT_DOUBLE_EQ(pvi.station, 100);

    CVerticalElement backwards;
    // An end station before the start leaves no length, grade or step, rather than a negative
    // length.
    backwards.SetGradeLine(100, 10, 90, 12);
    EXPECT_DOUBLE_EQ(backwards.Length(), 0);
    EXPECT_DOUBLE_EQ(backwards.StartGrade(), 0);
    EXPECT_DOUBLE_EQ(backwards.GetElevationStep(), 0);

    CVerticalElement line;
    line.SetGradeLine(0, 10, 50, 11);
    EXPECT_DOUBLE_EQ(line.StartGrade(), 2);
    EXPECT_DOUBLE_EQ(line.EndGrade(), 2);
    EXPECT_DOUBLE_EQ(line.EndElevation(), 11);
}

TEST(VerticalElement, EqualityCloneAndCasts)
{
    CVerticalElement a = Sag();
    a.SetName(jov_text::CJovStringW(u"curve"));
    CVerticalElement b = Sag();
    b.SetStart(50, 500); // stations take no part
    // The name set on a takes no part in equality either.
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));
    const CVerticalElement c(50, 0, 100, -2, 3.1);
    EXPECT_FALSE(a.IsEqual(&c));
    CAlntVeArc arc;
    EXPECT_FALSE(a.IsEqual(&arc));

    const auto clone = a.Clone();
    EXPECT_TRUE(clone->IsEqual(&a));
    // The clone equals its source but does not take over the name.
    EXPECT_FALSE(clone->GetName().has_value());

    EXPECT_EQ(RttiCast<CAlntVe>(&a), &a);
    EXPECT_NE(RttiCast<CAlntElemImpl>(&a), nullptr);
    EXPECT_EQ(RttiCast<CAlntVeArc>(&a), nullptr);
    EXPECT_STREQ(a.GetClassName(), "CVerticalElement");
}

TEST(VerticalArc, FromGradesPlacedAtStart)
{
    CAlntVeArc arc;
    EXPECT_FALSE(arc.IsValid());
    arc.SetFromGrades(-1, 2, 500);
    arc.SetStart(100, 0);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_EQ(arc.GetKind(), 3);
    EXPECT_GT(arc.GetRadius(), 0);
    // The turn is the difference of the slope angles, not of the grades; this length along the
    // arc, about 14.9985, exceeds the horizontal Length() of 14.99775.
    EXPECT_NEAR(arc.GetArcLength(), 500 * (std::atan(0.02) + std::atan(0.01)), 1e-9);
    const CPoint2D centre = arc.GetCentre();
    // A sag has its centre above: x = 500 * sin(atan(0.01)), y = 100 + 500 * cos(atan(0.01)).
    EXPECT_NEAR(centre.x, 4.99975, 1e-5);
    EXPECT_NEAR(centre.y, 599.97500, 1e-5);
    double z = 0.0;
    EXPECT_EQ(arc.ElevationAtDistance(centre.x, z), 0);
    // Straight below the centre lies the lowest point, 599.975 - 500.
    EXPECT_NEAR(z, 99.97500, 1e-5);
    const CPoint2D end = arc.GetEndPoint();
    EXPECT_NEAR(end.x, 14.99775, 1e-5);
    EXPECT_NEAR(end.y, 100.07497, 1e-5);
    EXPECT_NEAR(arc.Length(), 14.99775, 1e-5);
    EXPECT_NEAR(arc.StartGrade(), -1, 1e-12);
    EXPECT_NEAR(arc.EndGrade(), 2, 1e-9);
    double grade = 0.0;
    // Distance 1 is well inside the arc, yet an arc answers no grade there, unlike a parabola.
    EXPECT_FALSE(arc.GetGradeAtDistance(1, grade));

    // Moving the start clears the cached centre.
    arc.SetStart(100, 10);
    EXPECT_NEAR(arc.GetCentre().x, 14.99975, 1e-5);

    CVerticalPvi pvi;
    ASSERT_TRUE(arc.GetPvi(pvi));
    EXPECT_NEAR(pvi.curveStart, 10, 1e-12);
    EXPECT_NEAR(pvi.radius, 500, 1e-12);
    // The PVI lies on both tangents.
    EXPECT_NEAR(pvi.elevation, 100 - 0.01 * (pvi.station - 10), 1e-9);
    // The end point was read while the arc began at station 0, hence the shift by 10.
    EXPECT_NEAR(pvi.elevation, end.y + 0.02 * (pvi.station - 10 - end.x), 1e-6);
}

TEST(VerticalArc, RadiusSignsAndLengths)
{
    CAlntVeArc crest;
    crest.SetFromGrades(2, -1, 500);
    // The sign comes from the grades, not from the caller: a falling grade makes a crest with
    // negative radius, whether 500 or -500 is passed.
    EXPECT_DOUBLE_EQ(crest.GetRadius(), -500);
    crest.SetFromGrades(2, -1, -500);
    EXPECT_DOUBLE_EQ(crest.GetRadius(), -500);
    CAlntVeArc flat;
    flat.SetFromGrades(1, 1, 500);
    // Equal grades give no turn, so the radius passed is dropped.
    EXPECT_EQ(flat.GetRadius(), 0);
    EXPECT_EQ(flat.GetArcLength(), 0);

    double radius = 0.0;
    ASSERT_TRUE(RadiusFromGradesAndLength(-1, 2, 15, radius));
    // 15 / (sin(atan(0.02)) + sin(atan(0.01))) = 15 / 0.0299955; the length given is horizontal.
    EXPECT_NEAR(radius, 500.075, 1e-3);
    EXPECT_FALSE(RadiusFromGradesAndLength(1, 1, 15, radius));

    CAlntVeArc arc;
    ASSERT_TRUE(arc.SetFromGradesAndLength(-1, 2, 15));
    arc.SetStart(0, 0);
    EXPECT_NEAR(arc.Length(), 15, 1e-9);
    EXPECT_NEAR(arc.EndGrade(), 2, 1e-9);
    // Refused: the arc keeps what it had.
    EXPECT_FALSE(arc.SetFromGradesAndLength(3, 3, 15));
    EXPECT_NEAR(arc.Length(), 15, 1e-9);
}

TEST(VerticalArc, CrestElevationAndApproximation)
{
    CAlntVeArc crest;
    crest.SetFromGrades(2, -2, 1000);
    crest.SetStart(50, 0);
    double z = 0.0;
    ASSERT_EQ(crest.ElevationAtDistance(0, z), 0);
    EXPECT_NEAR(z, 50, 1e-9);
    const double top = crest.GetCentre().x;
    ASSERT_EQ(crest.ElevationAtDistance(top, z), 0);
    // A crest has its centre below, so the summit is one radius above it, near 50.2.
    EXPECT_NEAR(z, crest.GetCentre().y + 1000, 1e-9);
    EXPECT_EQ(crest.ElevationAtDistance(crest.Length() + 1, z), 2);

    const double step = crest.GetApproximationStep(0, 0.01);
    EXPECT_GT(step, 0);
    EXPECT_LT(step, crest.Length());
    // The chord's sagitta is the tolerance: chord = 2 sqrt(2 R t) nearly.
    EXPECT_NEAR(step, 2 * std::sqrt(2 * 1000 * 0.01), 0.01);
    // A tolerance beyond the radius is capped at pi/16 of turn.
    CAlntVeArc tight;
    // Grades of -100 and 100 are slopes of -45 and 45 degrees; the capped step turns from -45 to
    // -33.75 degrees, about 1.515 horizontally.
    tight.SetFromGrades(-100, 100, 10);
    tight.SetStart(0, 0);
    EXPECT_NEAR(tight.GetApproximationStep(0, 50), 10 * (std::sin(-kPi / 4 + kPi / 16) + std::sin(kPi / 4)), 1e-9);
    // A tolerance of 0 yields step 0, so a caller that advances by the step must check for it.
    EXPECT_EQ(crest.GetApproximationStep(0, 0), 0);
}

TEST(VerticalArc, ZeroRadiusAtPointAndEquality)
{
    CAlntVeArc point;
    // The point given is the PVI; with radius 0 the arc shrinks onto it.
    point.SetFromGradesAt({200, 104}, 2, -2, 0);
    EXPECT_DOUBLE_EQ(point.EndStation(), 200);
    EXPECT_DOUBLE_EQ(point.EndElevation(), 104);
    CVerticalPvi pvi;
    ASSERT_TRUE(point.GetPvi(pvi));
    EXPECT_DOUBLE_EQ(pvi.station, 200);
    EXPECT_DOUBLE_EQ(pvi.curveLength, 0);

    CAlntVeArc a;
    a.SetFromGradesAt({0, 0}, -1, 2, 500);
    CAlntVeArc b;
    b.SetFromGradesAt({0, 0}, -1, 2, 500);
    EXPECT_TRUE(a.IsEqual(&b));
    // Only the station changes here, and that is enough to make arcs unequal, whereas
    // CVerticalElement ignores it.
    b.SetStart(b.StartElevation(), b.EndStation());
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_TRUE(a.Clone()->IsEqual(&a));
}

} // namespace
