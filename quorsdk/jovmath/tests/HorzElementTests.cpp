/*
 * Chains straights, arcs, spirals and corner elements in a TestAlignment and compares their
 * stations, offsets, points and directions with values that can be worked out by hand. A test adds
 * elements, calls Chain so that an element takes its start point, station and direction from the
 * one before it, and then queries by index; queries on chained geometry have to follow Chain. Most
 * queries return a bool and write through reference parameters, so ASSERT_TRUE guards the values
 * compared next. Offsets are positive to the left of the direction of travel, and a positive
 * radius turns left. Later tests cover equality, cloning, casts by class name and random round
 * trips.
 */
#include "TestAlignment.h"
#include "TestElements.h"

#include "alignment/AlntHeArc.h"
#include "alignment/AlntHeIp.h"
#include "alignment/AlntHeSegment.h"
#include "alignment/AlntHeSpiral.h"
#include "base/MathCore.h"
#include "segments/GenericSegmentVisitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace jov_math;
using namespace test_elements;

namespace {

TEST(HorzElement, StraightStationsOffsetsAndExtensions)
{
    // The arguments are start x, start y and start station, so a point 30 along this straight has
    // station 1000 + 30 = 1030.
    TestAlignment alignment(0, 0, 1000);
    alignment.Add(Straight(100, 0));
    alignment.Chain();
    CAlntHe& straight = alignment[0];
    EXPECT_EQ(straight.GetKind(), 0);
    EXPECT_TRUE(straight.IsValid());

    double station = 0.0;
    double offset = 0.0;
    ASSERT_TRUE(straight.GetStationOffset(30, 5, station, offset));
    EXPECT_DOUBLE_EQ(station, 1030.0);
    EXPECT_DOUBLE_EQ(offset, 5.0);
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(straight.GetPointAtStationOffset(1030, 5, x, y));
    EXPECT_NEAR(x, 30.0, 1e-12);
    EXPECT_NEAR(y, 5.0, 1e-12);
    // A negative offset lies to the right of the direction of travel: along x, -2 gives y = -2.
    ASSERT_TRUE(straight.GetPointAtStationOffset(1030, -2, x, y));
    EXPECT_NEAR(y, -2.0, 1e-12);
    ASSERT_TRUE(straight.GetPointAtStationOffset(1030, 0.000009, x, y));
    EXPECT_EQ(y, 0.0); // negligible offsets stay on the line

    // Before the start: backward along the start direction.
    ASSERT_TRUE(straight.GetPointAtStationExtended(995, x, y));
    // Station 995 is 5 before the start at 1000, so the point runs back along the start direction
    // to x = 0 - 5.
    EXPECT_DOUBLE_EQ(x, -5.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    double degrees = 1.0;
    ASSERT_TRUE(straight.GetAzimuthAtStationExtended(995, degrees));
    EXPECT_EQ(degrees, 0.0);

    // Beyond the end only the extended form answers.
    EXPECT_FALSE(straight.GetPointAtStation(1101, x, y));
    // The same station that GetPointAtStation has just refused: 1101 lies 1 past the end at 1100,
    // so the last direction carries on to x = 101. Station 1100 itself still belongs to the
    // element.
    ASSERT_TRUE(straight.GetPointAtStationExtended(1101, x, y));
    EXPECT_DOUBLE_EQ(x, 101.0);
    ASSERT_TRUE(straight.GetPointAtStation(1100, x, y));
    EXPECT_DOUBLE_EQ(x, 100.0);
    double end = 0.0;
    ASSERT_TRUE(straight.GetEndStation(end));
    EXPECT_DOUBLE_EQ(end, 1100.0);

    // Chords: one step covers a straight.
    EXPECT_DOUBLE_EQ(straight.GetNextApproximationStation(1010, 0.01, x, y), 1100.0);
    // The call also writes the point at the station it returns: 1100 is 100 past the start, hence
    // x = 100.
    EXPECT_DOUBLE_EQ(x, 100.0);
}

TEST(HorzElement, ChainingKeepsFixedDirectionsOnly)
{
    // The first straight runs from (5, 5) to (15, 5). The quarter circle of radius 10 turns left
    // about (15, 15) and ends at (25, 15) heading 90 degrees, which is where the second straight
    // starts.
    TestAlignment alignment(5, 5, 0);
    alignment.Add(Straight(10));          // first without a fixed direction: along x
    alignment.Add(ArcElement(10 * kPi / 2, 10));
    alignment.Add(Straight(10));          // continues tangentially: 90 degrees
    alignment.Add(Straight(10, 45));      // fixed: keeps 45 degrees
    alignment.Chain();

    CAngle direction;
    alignment[0].GetStartDirection(direction);
    EXPECT_EQ(direction.Value(), 0.0);
    alignment[2].GetStartDirection(direction);
    EXPECT_NEAR(direction.Value(), kPi / 2, 1e-12);
    alignment[3].GetStartDirection(direction);
    // A fixed direction wins over the 90 degrees at which the previous straight ends, so this
    // joint has a kink. Position and station are still taken from the chain.
    EXPECT_NEAR(direction.Value(), kPi / 4, 1e-12);
    EXPECT_TRUE(alignment[3].HasFixedDirection());

    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(alignment[2].GetStartPoint(x, y));
    EXPECT_NEAR(x, 25.0, 1e-9);
    EXPECT_NEAR(y, 15.0, 1e-9);
    double station = 0.0;
    ASSERT_TRUE(alignment[3].GetStartStation(station));
    // The lengths before this element add up to 10 + 5 pi + 10, about 35.708.
    EXPECT_NEAR(station, 20 + 5 * kPi, 1e-9);
}

TEST(HorzElement, ForwardsToItsCurve)
{
    // The straight covers stations 100 to 110 and ends at (10, 0). The arc turns left about (10,
    // 10) up to station 110 + 5 pi, about 125.708, and leaves the spiral to start at (20, 10)
    // heading 90 degrees.
    TestAlignment alignment(0, 0, 100);
    alignment.Add(Straight(10, 0));
    alignment.Add(ArcElement(10 * kPi / 2, 10)); // about (10, 10) to (20, 10)
    alignment.Add(SpiralElement(30, 100, true));
    alignment.Chain();
    CAlntHe& arc = alignment[1];
    EXPECT_EQ(arc.GetKind(), 1);

    double curvature = 0.0;
    // Curvature is 1 / 10 = 0.1 and positive, because the arc turns left.
    ASSERT_TRUE(arc.GetCurvatureAtStation(112, curvature));
    EXPECT_DOUBLE_EQ(curvature, 0.1);
    double degrees = 0.0;
    // Halfway along the quarter circle the heading has turned through half of its 90 degrees.
    ASSERT_TRUE(arc.GetAzimuthAtStation(110 + 10 * kPi / 4, degrees));
    EXPECT_NEAR(degrees, 45.0, 1e-9);
    double distance = 0.0;
    // The distance to an arc is measured from the circle outward: the centre lies a full radius
    // inside and gives 0 - 10 = -10. This sign differs from that of offsets, which are positive to
    // the left and so towards the centre of this arc.
    ASSERT_TRUE(arc.GetDistanceToPoint(10, 10, distance));
    EXPECT_DOUBLE_EQ(distance, -10.0);
    double toCurve = 0.0;
    double along = 0.0;
    // Seen from the centre the arc runs from -90 to 0 degrees, so a point at -45 degrees faces its
    // middle. It is 12 from the centre, hence 12 - 10 = 2 outside. The second result is the
    // distance from the element's start, about 7.854, not the station 117.854.
    ASSERT_TRUE(arc.FindNearestPoint(10 + 12 * std::cos(-kPi / 4), 10 + 12 * std::sin(-kPi / 4), toCurve, along));
    EXPECT_NEAR(toCurve, 2.0, 1e-9);
    EXPECT_NEAR(along, 10 * kPi / 4, 1e-9);
    double x = 0.0;
    double y = 0.0;
    // The end of the arc is (20, 10) with heading 90 degrees, so 3 to the left moves the point to
    // x = 17, towards the centre.
    ASSERT_TRUE(arc.GetPointAtDistanceOffset(10 * kPi / 2, 3, x, y));
    EXPECT_NEAR(x, 17.0, 1e-9);
    EXPECT_NEAR(y, 10.0, 1e-9);

    // Chords along the arc: each next station lies within the arc's stretch.
    double station = 110.0;
    int steps = 0;
    // The cap of 100 steps ends the loop even if the steps become tiny, and ASSERT_GT stops the
    // test when a step does not advance. The last step has to be cut at the arc's end, or the
    // comparison after the loop fails.
    while (station < 110 + 5 * kPi - 1e-9 && steps < 100) {
        const double next = arc.GetNextApproximationStation(station, 0.01, x, y);
        ASSERT_GT(next, station);
        EXPECT_NEAR(std::hypot(x - 10, y - 10), 10.0, 1e-9);
        station = next;
        ++steps;
    }
    EXPECT_NEAR(station, 110 + 5 * kPi, 1e-9);

    CAlntHe& spiral = alignment[2];
    ASSERT_TRUE(spiral.FindNearestPoint(25, 15, toCurve, along)); // 5 to the right of s = 5
    // The tolerance is wide because the spiral is already bending slightly. After 5 of its 30
    // length the heading has turned by about 25 / (2 * 100 * 30) = 0.004 rad, which shifts the
    // foot of a perpendicular 5 long by about 0.02.
    EXPECT_NEAR(along, 5.0, 0.05);
    EXPECT_FALSE(spiral.GetDistanceToPoint(25, 10, distance)); // spirals cannot answer

    // Records the kind of segment that is visited. The comma operator appends the name first and
    // then makes true the return value.
    struct Kinds : CGenericSegmentVisitor_const
    {
        std::string seen;
        bool Visit(const CGenericIp&) override { return seen += "ip ", true; }
        bool Visit(const CGenericSpiral&) override { return seen += "spiral ", true; }
        bool Visit(const CGenericArc&) override { return seen += "arc ", true; }
        bool Visit(const CGenericLine&) override { return seen += "line ", true; }
    } kinds;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(alignment[i].AcceptSegmentVisitor(kinds));
    EXPECT_EQ(kinds.seen, "line arc spiral ");
    const CAlntHeArc unset;
    // The visitor returns true from all its methods, so the false comes from the arc itself, which
    // has no data to present.
    EXPECT_FALSE(unset.AcceptSegmentVisitor(kinds));
}

// An element whose predecessor has no end point starts afresh.
TEST(HorzElement, ChainingAfterAnUnplacedElement)
{
    TestAlignment alignment(5, 5, 100);
    CAlntHeArc broken; // no data: no end point
    alignment.Add(broken);
    alignment.Add(Straight(10));
    // The elements are updated one by one instead of through Chain, because the origin must be
    // removed between the two updates. Removed earlier, it would be set again by the first
    // element's own update.
    alignment[0].UpdateFromAlignment(alignment, 0);
    static_cast<CAlntHeArc&>(alignment[0]).GetCurve().SetOrigin(kUndefined, kUndefined);
    alignment[1].UpdateFromAlignment(alignment, 1);
    // The values start at 1 so that the zeros below must have been written by the calls.
    double x = 1.0;
    double y = 1.0;
    double station = 1.0;
    ASSERT_TRUE(alignment[1].GetStartPoint(x, y));
    ASSERT_TRUE(alignment[1].GetStartStation(station));
    // The fresh start is the origin with station 0, not the alignment's own start (5, 5) at
    // station 100.
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(station, 0.0);
}

TEST(HorzElement, SetFromTwoPointsAndArcGeometry)
{
    CAlntHeSegment segment;
    // The differences are 3 in x and 4 in y, so the length is 5 and the azimuth is atan2(4, 3), in
    // radians.
    EXPECT_TRUE(segment.SetFromTwoPoints({1, 1}, {4, 5}));
    EXPECT_DOUBLE_EQ(segment.GetCurve().GetLength(), 5.0);
    EXPECT_DOUBLE_EQ(segment.GetCurve().GetAzimuth().Value(), std::atan2(4.0, 3.0));
    EXPECT_TRUE(segment.HasFixedDirection());
    // Two equal points have no direction. The call reports failure but still overwrites the
    // earlier result: length 5 and its azimuth both become 0.
    EXPECT_FALSE(segment.SetFromTwoPoints({2, 2}, {2, 2}));
    EXPECT_EQ(segment.GetCurve().GetLength(), 0.0);
    EXPECT_EQ(segment.GetCurve().GetAzimuth().Value(), 0.0);

    CArcDefinition definition;
    // Going counterclockwise from (10, 0) to (0, 10) is a quarter circle: the start heading is pi
    // / 2 and the length 10 * pi / 2 = 5 pi. Clockwise, the same three points would give 15 pi.
    ASSERT_TRUE(definition.SetByStartCentreEnd({10, 0}, {0, 0}, {0, 10}, true));
    CAlntHeArc arc;
    arc.SetFromArcGeometry(definition);
    EXPECT_TRUE(arc.HasFixedDirection());
    EXPECT_NEAR(arc.GetCurve().GetAzimuth().Value(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.GetCurve().GetLength(), 5 * kPi, 1e-12);
    EXPECT_DOUBLE_EQ(arc.GetCurve().GetRadius(), 10.0);
    // A full circle overrides the end point, so the length becomes 2 pi * 10 = 20 pi.
    definition.SetFullCircle(true);
    arc.SetFromArcGeometry(definition);
    EXPECT_NEAR(arc.GetCurve().GetLength(), 20 * kPi, 1e-12);
}

TEST(HorzElement, ShapeEqualityIgnoresPosition)
{
    TestAlignment first(0, 0, 0);
    first.Add(ArcElement(30, -200));
    first.Chain();
    TestAlignment second(50, 70, 500);
    second.Add(ArcElement(30, -200));
    second.Chain();
    EXPECT_TRUE(first[0].IsEqual(&second[0]));
    EXPECT_FALSE(first[0].IsEqual(nullptr));

    const CAlntHeSegment segment = Straight(30);
    // Different kinds are unequal whichever side asks, although both elements are 30 long.
    EXPECT_FALSE(first[0].IsEqual(&segment));
    EXPECT_FALSE(segment.IsEqual(&first[0]));
    const CAlntHeArc other = ArcElement(30, 200);
    EXPECT_FALSE(first[0].IsEqual(&other));
    // Length and radius match the chained arc, but its azimuth is 0. Direction therefore counts in
    // the comparison, while start point and station do not.
    const CAlntHeArc turned = [] {
        CAlntHeArc arc = ArcElement(30, -200);
        arc.SetAzimuth(10);
        return arc;
    }();
    EXPECT_FALSE(first[0].IsEqual(&turned));

    const CAlntHeSpiral spiral = SpiralElement(50, 300, true);
    CAlntHeSpiral cubic;
    // The whole curve is replaced first and its data set afterwards; in the reverse order the
    // assignment would discard the data. The result has the same length, radius and direction flag
    // as the other spiral and differs in the type passed to CCurveSpiral.
    cubic.GetCurve() = CCurveSpiral(2);
    cubic.GetCurve().GetData().Set(50, 300, true, true);
    const CAlntHeSpiral same = SpiralElement(50, 300, true);
    const CAlntHeSpiral backward = SpiralElement(50, 300, false);
    EXPECT_TRUE(spiral.IsEqual(&same));
    EXPECT_FALSE(spiral.IsEqual(&cubic));
    EXPECT_FALSE(spiral.IsEqual(&backward));
}

TEST(HorzElement, CloneCopiesEverything)
{
    CAlntHeArc arc = ArcElement(30, 200);
    arc.SetName(jov_text::CJovStringW(u"Curve 7"));
    arc.SetUserData(0xABCDEF);
    arc.SetStartStation(250.0);
    // The clone is held through the base class, so the class name below shows that the full
    // derived object was copied.
    const std::unique_ptr<CAlntHe> copy = arc.Clone();
    EXPECT_STREQ(copy->GetClassName(), "CAlntHeArc");
    EXPECT_TRUE(copy->IsEqual(&arc));
    ASSERT_TRUE(copy->GetName().has_value());
    EXPECT_TRUE(*copy->GetName() == jov_text::CJovStringW(u"Curve 7"));
    EXPECT_EQ(copy->GetUserData(), 0xABCDEFu);
    double station = 0.0;
    ASSERT_TRUE(copy->GetStartStation(station));
    EXPECT_EQ(station, 250.0);

    // The name is cleared after cloning to show that the copy holds a name of its own.
    arc.SetName(std::nullopt);
    EXPECT_FALSE(arc.GetName().has_value());
    EXPECT_TRUE(copy->GetName().has_value());
}

TEST(HorzElement, NamesCastToTheirParts)
{
    CAlntHeSpiral spiral;
    // The cast chooses the CRttiBase that belongs to the CAlntElBase part. Parts of one object may
    // lie at different addresses, which is why the expected pointers below are cast to the part
    // that is asked for.
    CRttiBase* base = static_cast<CAlntElBase*>(&spiral);
    EXPECT_EQ(base->CastTo(CAlntHeSpiral::s_className), &spiral);
    EXPECT_EQ(base->CastTo(CAlntHe::s_className), static_cast<CAlntHe*>(&spiral));
    EXPECT_EQ(base->CastTo(CHorzAlntElemBase::s_className), static_cast<CHorzAlntElemBase*>(&spiral));
    EXPECT_EQ(base->CastTo(CAlntElBase::s_className), static_cast<CAlntElBase*>(&spiral));
    EXPECT_EQ(base->CastTo(CAlntElemImpl::s_className), static_cast<CAlntElemImpl*>(&spiral));
    EXPECT_EQ(base->CastTo(CAlntHeArc::s_className), nullptr);
    const std::string copy = "CAlntHeSpiral";
    // The characters are the same but the address is not: CastTo compares the pointer, so callers
    // must pass the s_className constants.
    EXPECT_EQ(base->CastTo(copy.c_str()), nullptr);
    EXPECT_EQ(ToAlntHeSpiral(base), &spiral);
    EXPECT_EQ(ToAlntHeArc(base), nullptr);
    EXPECT_EQ(ToAlntHe(base), &spiral);
    EXPECT_EQ(ToAlntHeIp(nullptr), nullptr);
    EXPECT_STREQ(base->GetClassName(), "CAlntHeSpiral");
}

// Chains of random straights, arcs and spirals: station and offset to a
// point and back.
TEST(HorzElement, RandomChainsRoundTrip)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int chain = 0; chain < 20; ++chain) {
        TestAlignment alignment(unit(random) * 1000, unit(random) * 1000, unit(random) * 500);
        // The first straight has a fixed random heading; the elements added after it have none, so
        // all later joints must be tangential.
        alignment.Add(Straight(20 + 80 * unit(random), unit(random) * 360));
        for (int i = 0; i < 6; ++i) {
            // The radius is 150 to 550 with either sign. Offsets reach at most 10, far less than
            // the radius, so a point beside an arc cannot come near its centre, where the station
            // would be ambiguous.
            const double radius = (150 + 400 * unit(random)) * (unit(random) < 0.5 ? -1 : 1);
            const double length = 20 + 60 * unit(random);
            switch (static_cast<int>(unit(random) * 3)) {
            case 0:
                alignment.Add(Straight(length));
                break;
            case 1:
                alignment.Add(ArcElement(length, radius));
                break;
            default:
                alignment.Add(SpiralElement(length, radius, unit(random) < 0.5));
                break;
            }
        }
        alignment.Chain();
        for (std::size_t e = 0; e < alignment.GetElementCount(); ++e) {
            CAlntHe& element = alignment[e];
            const bool spiral = element.GetKind() == 2;
            double start = 0.0;
            double length = 0.0;
            ASSERT_TRUE(element.GetStartStation(start));
            ASSERT_TRUE(element.GetLength(length));
            for (int k = 0; k < 5; ++k) {
                // Stations stay within 5 to 95 percent of the length. Close to a joint, rounding
                // could place the foot of the perpendicular outside the element and make the way
                // back fail.
                const double station = start + length * (0.05 + 0.9 * unit(random));
                const double offset = -10 + 20 * unit(random);
                double x = 0.0;
                double y = 0.0;
                ASSERT_TRUE(element.GetPointAtStationOffset(station, offset, x, y));
                double backStation = 0.0;
                double backOffset = 0.0;
                ASSERT_TRUE(element.GetStationOffset(x, y, backStation, backOffset)) << chain << " " << e;
                const double tolerance = spiral ? 1e-5 : 1e-6;
                EXPECT_NEAR(backStation, station, tolerance) << chain << " " << e << " kind " << element.GetKind();
                EXPECT_NEAR(backOffset, offset, tolerance) << chain << " " << e << " kind " << element.GetKind();
            }
            // Tangential joints.
            if (e > 0) {
                CAngle end;
                CAngle begin;
                ASSERT_TRUE(alignment[e - 1].GetEndDirection(end));
                element.GetStartDirection(begin);
                // CAngle folds its value into -pi to pi, so two headings just either side of 180
                // degrees differ by almost 0 and not by almost 2 pi.
                EXPECT_NEAR((end - begin).Value(), 0.0, 1e-9);
            }
        }
    }
}

TEST(HorzElementIp, CornerChain)
{
    TestAlignment alignment(0, 0, 0);
    alignment.Add(Pi(0, 0));
    // Radius 50 at a corner of 90 degrees needs a tangent length of 50 * tan(45 degrees) = 50. The
    // straight part therefore ends at (50, 0), and the arc turns about (50, 50) to (100, 50).
    alignment.Add(Pi(100, 0, 0, 50, 0));
    alignment.Add(Pi(100, 100));
    const std::vector<std::size_t> results = alignment.Chain();
    // Chain returns one number per element; here it equals the element's own index.
    EXPECT_EQ(results, (std::vector<std::size_t>{0, 1, 2}));

    double length = -1.0;
    ASSERT_TRUE(alignment[0].GetLength(length));
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(alignment[0].GetKind(), 3);

    const auto& corner = static_cast<const CAlntHeIp&>(alignment[1]);
    EXPECT_FALSE(corner.GetCurve().IsPointOnly());
    const CCurveSegment& tangent = corner.GetCurve().GetTangentSegment();
    EXPECT_NEAR(tangent.GetStartX(), 0.0, 1e-12);
    EXPECT_NEAR(tangent.GetEndX(), 50.0, 1e-9);
    EXPECT_NEAR(tangent.GetEndY(), 0.0, 1e-12);
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(corner.GetEndPoint(x, y));
    EXPECT_NEAR(x, 100.0, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
    CAngle end;
    ASSERT_TRUE(corner.GetEndDirection(end));
    EXPECT_NEAR(end.Degrees(), 90.0, 1e-9);

    const auto& last = static_cast<const CAlntHeIp&>(alignment[2]);
    EXPECT_TRUE(last.GetCurve().IsPointOnly());
    ASSERT_TRUE(last.GetStartPoint(x, y));
    EXPECT_NEAR(x, 100.0, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
    ASSERT_TRUE(last.GetEndPoint(x, y));
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 100.0);
    double station = 0.0;
    ASSERT_TRUE(last.GetStartStation(station));
    // The corner element covers its straight part of 50 and the quarter circle of 50 * pi / 2 = 25
    // pi, about 128.54 in total.
    EXPECT_NEAR(station, 50 + 25 * kPi, 1e-9);

    // Station and offset along the corner element.
    double backStation = 0.0;
    double offset = 0.0;
    ASSERT_TRUE(corner.GetStationOffset(30, -4, backStation, offset));
    EXPECT_NEAR(backStation, 30.0, 1e-9);
    EXPECT_NEAR(offset, -4.0, 1e-9);
    ASSERT_TRUE(corner.GetPointAtStationOffset(50 + 25 * kPi / 2, 10, x, y));
    // The station is halfway round the arc. An offset of 10 to the left points at the centre, so
    // the distance from it shrinks from 50 to 40.
    EXPECT_NEAR(std::hypot(x - 50, y - 50), 40.0, 1e-9);
}

TEST(HorzElementIp, SinglePiIsPointOnly)
{
    TestAlignment alignment(0, 0, 0);
    // Without a following element there is no corner to round, so the curve values 10, 100 and 10
    // have no effect. What is left is the straight from (0, 0) to (30, 40), of length 50.
    alignment.Add(Pi(30, 40, 10, 100, 10));
    alignment.Chain();
    const auto& pi = static_cast<const CAlntHeIp&>(alignment[0]);
    EXPECT_TRUE(pi.GetCurve().IsPointOnly());
    double length = 0.0;
    ASSERT_TRUE(pi.GetLength(length));
    EXPECT_DOUBLE_EQ(length, 50.0);
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(pi.GetEndPoint(x, y));
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 40.0);
}

TEST(HorzElementIp, PiAtTheStartLooksAheadAndBack)
{
    // Starting exactly at the first PI: the direction comes from the next PI.
    TestAlignment alignment(0, 0, 0);
    alignment.Add(Pi(0, 0));
    alignment.Add(Pi(0, 100));
    EXPECT_EQ(alignment.Chain()[0], 0u);
    CAngle direction;
    alignment[0].GetStartDirection(direction);
    EXPECT_NEAR(direction.Value(), kPi / 2, 1e-12);

    // A repeated PI takes its direction from the nearest earlier distinct point.
    TestAlignment repeated(0, 0, 0);
    repeated.Add(Pi(0, 0));
    repeated.Add(Pi(100, 100));
    repeated.Add(Pi(100, 100));
    repeated.Add(Pi(200, 100));
    const std::vector<std::size_t> results = repeated.Chain();
    repeated[2].GetStartDirection(direction);
    // The third PI coincides with the second, so the search goes back to (0, 0), from which (100,
    // 100) lies at 45 degrees.
    EXPECT_NEAR(direction.Value(), kPi / 4, 1e-12);
    EXPECT_EQ(results[2], 2u); // found at the element before it: the index after that one

    // After a straight, the straight's end direction.
    TestAlignment afterStraight(0, 0, 0);
    afterStraight.Add(Straight(10, 30));
    afterStraight.Add(Pi(0, 0));
    afterStraight.Add(Pi(0, 0));
    afterStraight.Chain();
    afterStraight[2].GetStartDirection(direction);
    // The straight ends at about (8.66, 5). From there (0, 0) lies at 210 degrees, which CAngle
    // folds to -150.
    EXPECT_NEAR(direction.Degrees(), 210.0 - 360.0, 1e-9); // back from the straight's end to its start point
}

TEST(HorzElementIp, EqualityAndVisits)
{
    TestAlignment first(0, 0, 0);
    first.Add(Pi(0, 0));
    first.Add(Pi(100, 0, 10, 60, 20));
    first.Add(Pi(100, 100));
    first.Chain();
    TestAlignment second(-50, 30, 200);
    second.Add(Pi(-50, 30));
    second.Add(Pi(100, 0, 10, 60, 20));
    second.Add(Pi(200, 50));
    second.Chain();
    // The neighbouring PIs differ, so the corner angles and the computed tangents differ too.
    // Equality looks at the element's own PI and curve values, not at what chaining made of them.
    EXPECT_TRUE(first[1].IsEqual(&second[1]));
    const CAlntHeIp pointOnly = Pi(100, 0);
    EXPECT_FALSE(first[1].IsEqual(&pointOnly));
    const CAlntHeIp otherRadius = Pi(100, 0, 10, 70, 20);
    EXPECT_FALSE(first[1].IsEqual(&otherRadius));
    const CAlntHeSegment straight = Straight(10);
    EXPECT_FALSE(first[1].IsEqual(&straight));

    // Counts straight parts apart from the rest. Curved parts answer false, which shows whether a
    // refusal ends the walk.
    struct Counter : CGenericSegmentVisitor_const
    {
        int lines = 0;
        int others = 0;
        bool Visit(const CGenericIp&) override { return ++others, false; }
        bool Visit(const CGenericSpiral&) override { return ++others, false; }
        bool Visit(const CGenericArc&) override { return ++others, false; }
        bool Visit(const CGenericLine&) override { return ++lines, true; }
    };
    Counter curved;
    EXPECT_TRUE(first[1].AcceptSegmentVisitor(curved));
    EXPECT_EQ(curved.lines, 1);
    // All three visits are counted although each returned false, and the overall result above is
    // still true.
    EXPECT_EQ(curved.others, 3);
    Counter point;
    EXPECT_TRUE(first[2].AcceptSegmentVisitor(point));
    EXPECT_EQ(point.lines, 1);
    EXPECT_EQ(point.others, 0);

    const std::unique_ptr<CAlntHe> copy = first[1].Clone();
    EXPECT_TRUE(copy->IsEqual(&first[1]));
    double a = 0.0;
    double b = 0.0;
    copy->GetLength(a);
    first[1].GetLength(b);
    EXPECT_EQ(a, b);
}

} // namespace
