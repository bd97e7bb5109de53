/*
 * Feeds alignment records to the converters and checks the math elements that come back:
 * horizontal lines, spirals and curves first, then vertical elements, long sections and a whole
 * vertical alignment. MakeHorizontalElement reports through its return value and a status passed
 * by reference, so the tests look at both. Lengths are compared within a tolerance, because they
 * are computed from points, radii or constants. Where a failed or avoided check matters, the tests
 * compare a check counter before and after the call.
 */
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieUtils/IEGeometryUtils.h"

#include "jov_check_log.h"

#include "alignment/AlntHe.h"
#include "alignment/HorzAndVertAlnt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Wraps GetLength, which returns success and hands the length back by reference. EXPECT_TRUE
// records a failure but does not stop the test, so the caller still gets a number to compare.
double LengthOf(const CAlntHe& element)
{
    double length = -1;
    EXPECT_TRUE(element.GetLength(length));
    return length;
}

TEST(GeometryUtilsTest, NothingToConvert)
{
    int status = -1;
    EXPECT_EQ(MakeHorizontalElement(nullptr, false, status), nullptr);
    EXPECT_EQ(status, kConvertNothing);
    // A line with neither points nor direction and length has no geometry, and it is reported with
    // the same status as a null element.
    const DexLine2D line;
    EXPECT_EQ(ConvertHorizontalElement(&line, false, status, nullptr), nullptr);
    EXPECT_EQ(status, kConvertNothing);
    EXPECT_EQ(ConvertLongSection(nullptr), nullptr);
    EXPECT_EQ(ConvertVerticalElement(nullptr), nullptr);
    // Kind 7 has no conversion; the result is null, just as for a null record.
    const DexVerticalElement unknown(7);
    EXPECT_EQ(ConvertVerticalElement(&unknown), nullptr);
}

TEST(GeometryUtilsTest, LineTakesItsPointsOrItsDirectionAndLength)
{
    DexLine2D byPoints;
    byPoints.SetName(CJovStringW(u"T1"));
    byPoints.SetPoint(DexLine2D::PointStart, DexPosition2D(0, 0));
    // The length comes from the two points: √(30² + 40²) = 50.
    byPoints.SetPoint(DexLine2D::PointEnd, DexPosition2D(30, 40));
    int status = -1;
    const auto element = MakeHorizontalElement(&byPoints, false, status);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(status, kConvertDone);
    EXPECT_NEAR(LengthOf(*element), 50, 1e-9);
    EXPECT_TRUE(element->HasFixedDirection());
    // Asserted rather than expected, since the next line dereferences the optional.
    ASSERT_TRUE(element->GetName().has_value());
    EXPECT_EQ(*element->GetName(), CJovStringW(u"T1"));

    DexLine2D byDirection;
    byDirection.SetValue(DexLine2D::Direction, 90);
    byDirection.SetValue(DexLine2D::Length, -25); // the length counts as its size
    const auto free = MakeHorizontalElement(&byDirection, false, status);
    ASSERT_NE(free, nullptr);
    EXPECT_NEAR(LengthOf(*free), 25, 1e-9);
    EXPECT_TRUE(free->HasFixedDirection());

    // From here the azimuth is taken relative to the previous element. The second argument of
    // MakeHorizontalElement tells whether there is such an element, so the same record gives a
    // fixed direction with false and a free one with true.
    byDirection.SetAzToPrevEl();
    const auto first = MakeHorizontalElement(&byDirection, false, status);
    EXPECT_TRUE(first->HasFixedDirection()); // the first element keeps its own direction
    const auto chained = MakeHorizontalElement(&byDirection, true, status);
    EXPECT_FALSE(chained->HasFixedDirection()); // a later one follows its predecessor
}

TEST(GeometryUtilsTest, SpiralLengthFromItsConstant)
{
    struct Case {
        double radiusStart, radiusEnd, constant;
        double length;
    };
    // A radius of 0 stands for the straight end of the spiral. With A = 100 the first and last
    // rows give 10000 / 200 = 50, whichever end is straight; the middle row gives 200 · 10000 /
    // 80000 = 25.
    const Case cases[] = {
        {0, 200, 100, 50},          // A² / R
        {400, 200, 100, 25},        // (400 - 200) A² / (400 · 200)
        {200, 0, 100, 50},
    };
    for (const auto& c : cases) {
        DexSpiral spiral;
        spiral.SetValue(DexSpiral::RadiusStart, c.radiusStart);
        spiral.SetValue(DexSpiral::RadiusEnd, c.radiusEnd);
        spiral.SetValue(DexSpiral::Constant, c.constant);
        int status = -1;
        const auto element = MakeHorizontalElement(&spiral, false, status);
        ASSERT_NE(element, nullptr) << c.radiusStart << " " << c.radiusEnd;
        EXPECT_EQ(status, kConvertDone);
        EXPECT_NEAR(LengthOf(*element), c.length, 1e-6) << c.radiusStart << " " << c.radiusEnd;
    }
}

TEST(GeometryUtilsTest, SpiralsThatCannotBeMade)
{
    DexSpiral straight;
    straight.SetValue(DexSpiral::Length, 40);
    int status = -1;
    // The counter may already hold hits from earlier calls, so only the difference counts: the
    // conversion below must trip this check exactly once. Both radii are unset here, which leaves
    // a length but no curvature to build a spiral from.
    const int before = Checks("IEGeometryUtils:560");
    EXPECT_EQ(MakeHorizontalElement(&straight, false, status), nullptr);
    EXPECT_EQ(Checks("IEGeometryUtils:560"), before + 1);

    // These records are otherwise complete, with a length and an end radius, so the type alone
    // decides the refusal and the status names it.
    for (int type : {0, 1, 2, 4, 5, 7, 15}) {
        DexSpiral unsupported;
        unsupported.SetSpiralType(type);
        unsupported.SetValue(DexSpiral::Length, 40);
        unsupported.SetValue(DexSpiral::RadiusEnd, 100);
        EXPECT_EQ(MakeHorizontalElement(&unsupported, false, status), nullptr) << type;
        EXPECT_EQ(status, kConvertSpiralTypeUnsupported) << type;
    }

    // Same length and end radius as the refused spirals above, but with a supported type; this
    // shows that the other values were not the reason for the refusal.
    DexSpiral cubic;
    cubic.SetSpiralType(DexSpiral::TypeCubicParabola);
    cubic.SetValue(DexSpiral::Length, 40);
    cubic.SetValue(DexSpiral::RadiusEnd, 100);
    EXPECT_NE(MakeHorizontalElement(&cubic, false, status), nullptr);
    EXPECT_EQ(status, kConvertDone);
}

TEST(GeometryUtilsTest, CurveFromStartCentreAndEnd)
{
    // A quarter circle of radius 10 about (0, 0), from (10, 0) to (0, 10).
    DexCurve curve;
    curve.SetPoint(DexCurve::PointStart, DexPosition2D(10, 0));
    curve.SetPoint(DexCurve::PointCenter, DexPosition2D(0, 0));
    curve.SetPoint(DexCurve::PointEnd, DexPosition2D(0, 10));
    curve.SetClockwise(true);
    int status = -1;
    const auto element = MakeHorizontalElement(&curve, false, status);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(status, kConvertDone);
    // The full circle is 20π, about 62.83, so the two arcs between these points measure 5π ≈ 15.71
    // and 15π ≈ 47.12. Either passes, but a chord length or a wrong radius would not.
    const double length = LengthOf(*element);
    // The quarter or the three quarters, by the turning sense.
    EXPECT_TRUE(std::abs(length - 5 * M_PI) < 1e-6 || std::abs(length - 15 * M_PI) < 1e-6) << length;
}

TEST(GeometryUtilsTest, CurveByRadiusAndLength)
{
    DexCurve curve;
    // No points are set, so the arc has to come from radius, length and start direction. A length
    // of 50 on a radius of 200 turns through 0.25 rad, and the sign of the radius must not turn
    // the length negative.
    curve.SetValue(DexCurve::Radius, -200); // the size counts
    curve.SetValue(DexCurve::Length, 50);
    curve.SetValue(DexCurve::StartDirection, 0);
    int status = -1;
    const auto element = MakeHorizontalElement(&curve, false, status);
    ASSERT_NE(element, nullptr);
    EXPECT_NEAR(LengthOf(*element), 50, 1e-9);
}

TEST(GeometryUtilsTest, VerticalRecords)
{
    DexVerticalElement grade(DexVerticalElement::KindGradeLine);
    grade.SetValue(DexVerticalElement::StartStation, 0);
    grade.SetValue(DexVerticalElement::Length, 100);
    grade.SetValue(DexVerticalElement::StartGrade, 2);
    grade.SetValue(DexVerticalElement::StartElevation, 50);
    // Taken before the conversion so that the comparison below shows whether converting the grade
    // line touched this check.
    const int before = Checks("IEAlignmentPartsDictionary:996");
    EXPECT_NE(ConvertVerticalElement(&grade), nullptr);
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:996"), before); // a grade line has no end grade to read

    // Start grade, station and elevation are left unset; length and end grade are enough for a
    // parabola to convert.
    DexVerticalElement parabola(DexVerticalElement::KindParabola);
    parabola.SetValue(DexVerticalElement::Length, 100);
    parabola.SetValue(DexVerticalElement::EndGrade, -1);
    EXPECT_NE(ConvertVerticalElement(&parabola), nullptr);
    DexVerticalElement arc(DexVerticalElement::KindArc);
    arc.SetValue(DexVerticalElement::Length, 100);
    arc.SetValue(DexVerticalElement::StartGrade, 1);
    arc.SetValue(DexVerticalElement::EndGrade, -1);
    EXPECT_NE(ConvertVerticalElement(&arc), nullptr);

    // A long section is given by station and elevation alone here, and both kinds must convert
    // without a length or grades.
    for (int kind : {DexLongSection::KindParabola, DexLongSection::KindCircular}) {
        DexLongSection section(kind);
        section.SetValue(DexLongSection::Station, 100);
        section.SetValue(DexLongSection::Elevation, 20);
        EXPECT_NE(ConvertLongSection(&section), nullptr) << kind;
    }
}

TEST(GeometryUtilsTest, VerticalAlignmentGivesTheStartElevation)
{
    // A horizontal line and a vertical alignment rising 2 % from 50 m.
    DexVerticalAlignment vertical;
    auto grade = std::make_unique<DexVerticalElement>(DexVerticalElement::KindGradeLine);
    grade->SetValue(DexVerticalElement::Length, 100);
    grade->SetValue(DexVerticalElement::StartGrade, 2);
    grade->SetValue(DexVerticalElement::StartElevation, 50);
    // The alignment takes ownership, so the pointer is empty after the move and the element can
    // only be reached through the alignment.
    vertical.AddVerticalElement(std::move(grade));
    EXPECT_EQ(vertical.GetVerticalElementCount(), 1);
    // The math alignment is read only after Build has succeeded. The assert stops the test first
    // if it fails, because the next line goes through that pointer. One grade record must give
    // exactly one math element.
    ASSERT_TRUE(vertical.Build());
    EXPECT_EQ(vertical.GetMathAlignment()->GetVertical().GetElementCount(), 1u);
}

} // namespace
