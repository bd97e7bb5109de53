#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEPoints.h"
#include "ieUtils/IEGeometryUtils.h"

#include "jov_check_log.h"

#include "curves/CurveArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

constexpr double kEps = 1e-6;

struct Document {
    DexAlignmentPartsDictionary parts;
    DexHorizontalAlignment* horizontal = nullptr;
    DexVerticalAlignment* vertical = nullptr;

    Document()
    {
        auto h = std::make_unique<DexHorizontalAlignment>();
        horizontal = h.get();
        parts.AddPart(std::move(h));
        auto v = std::make_unique<DexVerticalAlignment>();
        vertical = v.get();
        parts.AddPart(std::move(v));
    }
};

TEST(AlignmentCompletionTest, LineStartsAtTheStartPointObject)
{
    Document doc;
    DexDesignPoint start;
    start.GetStation().Set(100, 200, 0);
    doc.horizontal->SetReference(&start);
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Direction, 0);
    line->SetValue(DexLine2D::Length, 50);
    DexLine2D* kept = line.get();
    doc.horizontal->AddElement(std::move(line));

    ASSERT_TRUE(doc.parts.ComputeElementGeometry());
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).X, 100, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).Y, 200, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).X, 150, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).Y, 200, kEps);
    EXPECT_NEAR(kept->GetValue(DexLine2D::Length), 50, kEps);
    EXPECT_TRUE(kept->IsPointSet(DexLine2D::PointEnd));
}

TEST(AlignmentCompletionTest, GivenPointsAreKept)
{
    Document doc;
    auto line = std::make_unique<DexLine2D>();
    line->SetPoint(DexLine2D::PointStart, DexPosition2D(0, 0), CJovStringW(u"A"));
    line->SetPoint(DexLine2D::PointEnd, DexPosition2D(0, 40), CJovStringW(u"B"));
    line->SetValue(DexLine2D::Length, 10); // overwritten by what the points give
    DexLine2D* kept = line.get();
    doc.horizontal->AddElement(std::move(line));
    ASSERT_TRUE(doc.parts.ComputeElementGeometry());
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).Y, 40, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).X, 0, kEps);
    EXPECT_TRUE(kept->IsDirectionGiven());
}

TEST(AlignmentCompletionTest, NextElementStartsWhereThePreviousEnded)
{
    Document doc;
    auto first = std::make_unique<DexLine2D>();
    first->SetPoint(DexLine2D::PointStart, DexPosition2D(0, 0));
    first->SetPoint(DexLine2D::PointEnd, DexPosition2D(30, 0));
    doc.horizontal->AddElement(std::move(first));
    auto second = std::make_unique<DexLine2D>();
    second->SetValue(DexLine2D::Direction, 0);
    second->SetValue(DexLine2D::Length, 20);
    DexLine2D* kept = second.get();
    doc.horizontal->AddElement(std::move(second));
    ASSERT_TRUE(doc.parts.ComputeElementGeometry());
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).X, 30, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).X, 50, kEps);
}

TEST(AlignmentCompletionTest, CurveGetsItsMissingCentreAndKeepsAGivenOne)
{
    for (bool centreGiven : {false, true}) {
        Document doc;
        auto curve = std::make_unique<DexCurve>();
        curve->SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
        curve->SetValue(DexCurve::Radius, 100);
        curve->SetValue(DexCurve::Length, 50);
        curve->SetValue(DexCurve::StartDirection, 0);
        if (centreGiven)
            curve->SetPoint(DexCurve::PointCenter, DexPosition2D(7, 7));
        DexCurve* kept = curve.get();
        doc.horizontal->AddElement(std::move(curve));
        ASSERT_TRUE(doc.parts.ComputeElementGeometry()) << centreGiven;
        ASSERT_TRUE(kept->IsPointSet(DexCurve::PointCenter));
        const DexPosition2D centre = kept->GetPoint(DexCurve::PointCenter);
        if (centreGiven) {
            EXPECT_EQ(centre.X, 7);
            EXPECT_EQ(centre.Y, 7);
        } else {
            // A radius of 100 away from the start, square to the start direction.
            EXPECT_NEAR(std::hypot(centre.X, centre.Y), 100, kEps);
            EXPECT_NEAR(centre.X, 0, kEps);
        }
        EXPECT_NEAR(kept->GetValue(DexCurve::Length), 50, kEps);
        EXPECT_TRUE(kept->HasValue(DexCurve::EndDirection));
        // The curve turns by 50 / 100 rad; the difference is folded into 0..360.
        const double turn = 50 / 100.0 * 180 / M_PI;
        const double delta = kept->GetValue(DexCurve::Delta);
        EXPECT_TRUE(std::abs(delta - turn) < 1e-6 || std::abs(delta - (360 - turn)) < 1e-6) << delta;
    }
}

TEST(AlignmentCompletionTest, ElementsThatCannotBeConvertedFailTheCompletion)
{
    Document doc;
    auto spiral = std::make_unique<DexSpiral>();
    spiral->SetSpiralType(0);
    doc.horizontal->AddElement(std::move(spiral));
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Length, 10);
    DexLine2D* kept = line.get();
    doc.horizontal->AddElement(std::move(line));
    EXPECT_FALSE(doc.parts.ComputeElementGeometry());
    EXPECT_TRUE(kept->IsPointSet(DexLine2D::PointEnd)); // the others are completed

    DexAlignmentPartsDictionary empty;
    EXPECT_TRUE(empty.ComputeElementGeometry());
}

TEST(AlignmentCompletionTest, LengthsOfAlignmentsThatHaveNone)
{
    Document doc;
    auto section = [](double station, double curveLength) {
        auto record = std::make_unique<DexLongSection>(DexLongSection::KindParabola);
        record->SetValue(DexLongSection::Station, station);
        record->SetValue(DexLongSection::CurveLength, curveLength);
        return record;
    };
    doc.vertical->AddLongSection(section(0, 20));
    doc.vertical->AddLongSection(section(50, 0));
    doc.vertical->AddLongSection(section(100, 40));
    doc.horizontal->AddElement(std::make_unique<DexCurve>()); // undefined length counts 0
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Length, 12);
    doc.horizontal->AddElement(std::move(line));
    auto ip = std::make_unique<DexIntersectionPoint>(true);
    auto part = std::make_unique<DexLine2D>();
    part->SetValue(DexLine2D::Length, 3);
    ip->SetLine(std::move(part));
    doc.horizontal->AddElement(std::move(ip));

    auto given = std::make_unique<DexHorizontalAlignment>();
    given->SetLength(999);
    DexHorizontalAlignment* givenKept = given.get();
    given->AddElement(std::make_unique<DexLine2D>());
    doc.parts.AddPart(std::move(given));

    doc.parts.ComputeLengths();
    EXPECT_EQ(doc.vertical->GetLength(), 130);
    EXPECT_EQ(doc.horizontal->GetLength(), 15);
    EXPECT_EQ(givenKept->GetLength(), 999);

    DexVerticalAlignment single;
    single.AddLongSection(section(10, 10));
    EXPECT_EQ(single.GetLength(), 0); // one long section gives no length
}

TEST(AlignmentCompletionTest, NegativeCurveLengthsBecomePositive)
{
    Document doc;
    auto section = std::make_unique<DexLongSection>(DexLongSection::KindParabola);
    section->SetValue(DexLongSection::CurveLength, -30);
    DexLongSection* kept = section.get();
    doc.vertical->AddLongSection(std::move(section));
    doc.parts.MakeCurveLengthsPositive();
    EXPECT_EQ(kept->GetValue(DexLongSection::CurveLength), 30);
}

TEST(AlignmentCompletionTest, SpiralWithoutRadiiKeepsItsPIUnset)
{
    DexSpiral spiral;
    spiral.SetValue(DexSpiral::Length, 40);
    spiral.SetPoint(DexSpiral::PointStart, DexPosition2D(0, 0));
    const int before = Checks("IEAlignmentPartsDictionary:631");
    spiral.CompletePI();
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:631"), before + 1);
    EXPECT_FALSE(spiral.IsPointSet(DexSpiral::PointPI));
}

TEST(AlignmentCompletionTest, PIsOfCurvesAndSpirals)
{
    // A quarter circle from (0, 0) about (0, 100) to (100, 100): its
    // tangents meet at (100, 0) or at (0, 100)'s mirror, by the sense.
    DexCurve curve;
    curve.SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
    curve.SetPoint(DexCurve::PointCenter, DexPosition2D(0, 100));
    curve.SetPoint(DexCurve::PointEnd, DexPosition2D(100, 100));
    for (bool clockwise : {true, false}) {
        DexCurve quarter;
        quarter.SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
        quarter.SetPoint(DexCurve::PointCenter, DexPosition2D(0, 100));
        quarter.SetPoint(DexCurve::PointEnd, DexPosition2D(100, 100));
        quarter.SetClockwise(clockwise);
        quarter.CompletePI();
        EXPECT_TRUE(quarter.IsPointSet(DexCurve::PointPI));
    }
    curve.SetPoint(DexCurve::PointPI, DexPosition2D(1, 2));
    curve.CompletePI(); // a given PI stays
    EXPECT_EQ(curve.GetPoint(DexCurve::PointPI).X, 1);

    DexSpiral spiral;
    spiral.SetValue(DexSpiral::Length, 40);
    spiral.SetValue(DexSpiral::RadiusEnd, 200);
    spiral.SetPoint(DexSpiral::PointStart, DexPosition2D(0, 0));
    spiral.CompletePI();
    ASSERT_TRUE(spiral.IsPointSet(DexSpiral::PointPI));
    const DexPosition2D pi = spiral.GetPoint(DexSpiral::PointPI);
    ASSERT_TRUE(pi.IsValid());
    // A short clothoid from the straight: the long tangent is about two
    // thirds of its length.
    EXPECT_NEAR(std::hypot(pi.X, pi.Y), 40 * 2 / 3.0, 0.1);
}

TEST(AlignmentCompletionTest, RecordFromAPlacedArc)
{
    const CCurveArc arc(CPoint2D(0, 0), CPoint2D(0, 100), CPoint2D(100, 100), true);
    ASSERT_TRUE(arc.IsValid());
    const auto curve = DexCurve::CreateFromArc(arc, 250, 7);
    EXPECT_NEAR(curve->GetValue(DexCurve::Radius), 100, kEps);
    EXPECT_EQ(curve->GetValue(DexCurve::StartStation), 250);
    EXPECT_EQ(curve->GetValue(DexCurve::HandedLength), 7);
    EXPECT_NEAR(curve->GetValue(DexCurve::Length), arc.GetLength(), kEps);
    EXPECT_NEAR(curve->GetPoint(DexCurve::PointCenter).X, 0, kEps);
    EXPECT_NEAR(curve->GetPoint(DexCurve::PointCenter).Y, 100, kEps);
    EXPECT_NEAR(curve->GetPoint(DexCurve::PointStart).X, 0, kEps);
    EXPECT_TRUE(curve->IsPointSet(DexCurve::PointEnd));
}

TEST(AlignmentCompletionTest, IntersectionPointWithItsLineAndNoCurveIsLeftAlone)
{
    Document doc;
    auto ip = std::make_unique<DexIntersectionPoint>(true);
    ip->SetPosition(DexPosition2D(50, 0));
    ip->SetLine(std::make_unique<DexLine2D>());
    DexIntersectionPoint* kept = ip.get();
    doc.horizontal->AddElement(std::move(ip));
    doc.parts.ExpandIntersectionPoints();
    EXPECT_EQ(kept->GetFirstSpiral(), nullptr);
    EXPECT_EQ(kept->GetCurve(), nullptr);
    EXPECT_EQ(kept->GetSecondSpiral(), nullptr);
}

TEST(AlignmentCompletionTest, IntersectionPointsGetTheirTangentAndCurve)
{
    // Three PIs: (0, 0), (100, 0) with a curve of radius 50, (100, 100).
    Document doc;
    doc.horizontal->SetStartStation(1000);
    const double positions[3][2] = {{0, 0}, {100, 0}, {100, 100}};
    DexIntersectionPoint* middle = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto ip = std::make_unique<DexIntersectionPoint>(i != 1);
        ip->SetPosition(DexPosition2D(positions[i][0], positions[i][1]));
        if (i == 1) {
            ip->SetValue(DexIntersectionPoint::Radius, 50);
            middle = ip.get();
        }
        doc.horizontal->AddElement(std::move(ip));
    }
    doc.parts.ExpandIntersectionPoints();
    ASSERT_NE(middle->GetCurve(), nullptr);
    EXPECT_NEAR(middle->GetCurve()->GetValue(DexCurve::Radius), 50, 1e-6);
    ASSERT_NE(middle->GetLine(), nullptr);
    // The tangent from the first PI to where the curve begins: 100 - 50.
    EXPECT_NEAR(middle->GetLine()->GetValue(DexLine2D::Length), 50, 1e-6);
    EXPECT_NEAR(middle->GetCurve()->GetValue(DexCurve::StartStation),
                middle->GetLine()->GetValue(DexLine2D::StartStation) + 50, 1e-6);
}

} // namespace
