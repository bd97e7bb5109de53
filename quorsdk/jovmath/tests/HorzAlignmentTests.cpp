/*
 * Builds short horizontal alignments from straights, arcs, spirals and PIs and compares what they
 * answer with geometry worked out by hand. Appended elements are chained: an element takes its
 * start station, and where needed its start point and direction, from the one before it, so the
 * tests watch both the lookups and the upkeep of that chain after edits. Offsets are positive to
 * the left of the heading, and directions count in degrees anticlockwise from the x axis. Where
 * hand values would not reach far enough, two tests check the lookup and the projection against a
 * simple scan over the elements.
 */
#include "TestAlignment.h"
#include "TestElements.h"

#include "alignment/AlntH.h"
#include "alignment/HorzAndVertAlnt.h"
#include "base/MathCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace jov_math;
using namespace test_elements;

namespace {

// Counts how often the length is summed, to show what comes from the cache.
class CountingAlignment : public CAlntH
{
public:
    bool ComputeLength(double* out) const override
    {
        // Counts before delegating, so a sum that fails in the base class is counted too.
        ++sums;
        return CAlntH::ComputeLength(out);
    }
    // Mutable because ComputeLength is const and still has to count.
    mutable int sums = 0;
};

// Reads the length through GetLength, so a cached value may answer without a sum. The EXPECT does
// not stop the test: after a failure the caller goes on with whatever is in the variable, which
// starts as kUndefined.
double Length(const CAlntH& alignment)
{
    double length = kUndefined;
    EXPECT_TRUE(alignment.GetLength(&length));
    return length;
}

double StartStationOf(const CHorzAlntElemBase& element)
{
    double station = kUndefined;
    EXPECT_TRUE(element.GetStartStation(station));
    return station;
}

// One straight of length 50 heading along x from (0, 0), stations 100 to 150.
class OneStraight : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The station is set after the element is in place, so the straight has to be moved from
        // station 0 to 100 for the tests below to hold.
        alignment.AppendElement(Straight(50, 0));
        alignment.SetStartStation(100);
    }
    CAlntH alignment;
};

TEST_F(OneStraight, FindElementAtStationTolerances)
{
    struct Case {
        double station;
        bool found;
        double distance;
    };
    // The ends are accepted with a margin of about 0.001. Station 99.9995 is 0.0005 too early and
    // still hits, with the distance left at -0.0005 instead of being clamped to 0; 150.0009
    // likewise gives 50.0009. The zero distances in the rows that are not found are fillers and
    // are not compared.
    const Case cases[] = {
        {99.9995, true, -0.0005}, {99.99, false, 0}, {100, true, 0},
        {125, true, 25},          {150.0009, true, 50.0009}, {150.001, false, 0},
    };
    for (const Case& c : cases) {
        double d = kUndefined;
        // Starts as kNoIndex so that the 0 expected below must have been written by the lookup.
        std::size_t index = CAlntBase::kNoIndex;
        const CHorzAlntElemBase* element = alignment.FindElementAtStation(c.station, &d, &index);
        EXPECT_EQ(element != nullptr, c.found) << c.station;
        if (element) {
            EXPECT_NEAR(d, c.distance, 1e-9) << c.station;
            EXPECT_EQ(index, 0u);
        }
    }
}

TEST_F(OneStraight, ExtensionsBeforeAndAfter)
{
    double station = 0.0;
    double offset = 0.0;
    bool extended = false;
    // The point lies 10 behind the start, so the first tangent is extended backwards: 100 - 10 =
    // 90.
    ASSERT_TRUE(alignment.GetStationOffset(-10, 0, &station, &offset, &extended));
    EXPECT_DOUBLE_EQ(station, 90);
    EXPECT_DOUBLE_EQ(offset, 0);
    EXPECT_TRUE(extended);

    // Past the end the last tangent is extended: 60 along x gives 100 + 60 = 160, and y = -3 lies
    // right of the heading, hence the negative offset.
    ASSERT_TRUE(alignment.GetStationOffset(60, -3, &station, &offset, &extended));
    EXPECT_DOUBLE_EQ(station, 160);
    EXPECT_DOUBLE_EQ(offset, -3);
    EXPECT_TRUE(extended);

    // Level with the straight but far to the side: the perpendicular wins.
    std::size_t index = 7;
    ASSERT_TRUE(alignment.GetStationOffset(25, 40, &station, &offset, &extended, &index));
    EXPECT_DOUBLE_EQ(station, 125);
    EXPECT_DOUBLE_EQ(offset, 40);
    EXPECT_FALSE(extended);
    EXPECT_EQ(index, 0u);

    double x = 0.0;
    double y = 0.0;
    // The way back from station 90 to x = -10, the inverse of the first lookup above.
    ASSERT_TRUE(alignment.GetPointAtStation(90, &x, &y, &extended));
    EXPECT_TRUE(extended);
    EXPECT_DOUBLE_EQ(x, -10);
    // An offset as small as 0.000009 is treated as none. The comparison with 0 admits just a few
    // units in the last place, so y = 0.000009 would fail it.
    ASSERT_TRUE(alignment.GetPointAtStationOffset(120, 0.000009, &x, &y, &extended));
    EXPECT_FALSE(extended);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(y, 0);
    // This call leaves out the flag for extension, which is optional.
    ASSERT_TRUE(alignment.GetPointAtStationOffset(120, 1, &x, &y));
    EXPECT_NEAR(x, 20, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    // Station 170 is 20 past the end at 150, so x = 50 + 20 = 70, and the offset of -2 goes to the
    // right.
    ASSERT_TRUE(alignment.GetPointAtStationOffset(170, -2, &x, &y, &extended));
    EXPECT_TRUE(extended);
    EXPECT_NEAR(x, 70, 1e-12);
    EXPECT_NEAR(y, -2, 1e-12);

    double degrees = -1.0;
    // Station 50 lies before the start, where the direction of the first tangent still holds.
    // Starting from -1 shows that the 0 was written.
    ASSERT_TRUE(alignment.GetAzimuthAtStation(50, &degrees));
    EXPECT_DOUBLE_EQ(degrees, 0);
}

TEST(HorzAlignment, JointsKinksAndBisectors)
{
    // Along x for 100, then a kink of +90 degrees, then along y for 100.
    CAlntH alignment;
    alignment.AppendElement(Straight(100, 0));
    // The second straight starts where the first ends, at (100, 0), and runs up to (100, 100).
    alignment.AppendElement(Straight(100, 90));

    double d = kUndefined;
    std::size_t index = 0;
    // Station 100 is both the end of the first straight and the start of the second. The later
    // element answers, at distance 0.
    ASSERT_NE(alignment.FindElementAtStation(100, &d, &index), nullptr);
    EXPECT_EQ(index, 1u);
    EXPECT_DOUBLE_EQ(d, 0);

    double degrees = 0.0;
    // Exactly on a kink the direction is the bisector of the two headings, (0 + 90) / 2 = 45. Away
    // from the joint it is the heading of the element itself.
    ASSERT_TRUE(alignment.GetDirectionAtStation(100, &degrees));
    EXPECT_NEAR(degrees, 45, 1e-9);
    ASSERT_TRUE(alignment.GetDirectionAtStation(50, &degrees));
    EXPECT_NEAR(degrees, 0, 1e-9);

    // Outside the kink: beyond the first straight's end and behind the second's start.
    double station = 0.0;
    double offset = 0.0;
    bool atJoint = false;
    // Neither straight has a perpendicular through (103, -4): it is 3 past the end of the first
    // and 4 behind the start of the second. The joint itself answers, with its station 100, the
    // index of the later element and the distance hypot(3, 4) = 5.
    ASSERT_TRUE(alignment.ProjectPoint(103, -4, &station, &offset, &index, &atJoint));
    EXPECT_TRUE(atJoint);
    EXPECT_EQ(index, 1u);
    EXPECT_DOUBLE_EQ(station, 100);
    EXPECT_NEAR(offset, -5, 1e-12); // the alignment turns left, the point lies right
    // Inside the bend the nearer straight is taken as usual.
    ASSERT_TRUE(alignment.ProjectPoint(90, 5, &station, &offset, &index, &atJoint));
    EXPECT_FALSE(atJoint);
    EXPECT_EQ(index, 0u);
    EXPECT_NEAR(station, 90, 1e-9);
    EXPECT_NEAR(offset, 5, 1e-9);
    // Both straights face (96, 20), at offsets 20 and 4. The second is nearer, 20 after its start
    // at station 100, and the point lies to the left of its upward heading.
    ASSERT_TRUE(alignment.ProjectPoint(96, 20, &station, &offset, &index, &atJoint));
    EXPECT_EQ(index, 1u);
    EXPECT_NEAR(station, 120, 1e-9);
    EXPECT_NEAR(offset, 4, 1e-9);

    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(alignment.GetEndPoint(&x, &y));
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);

    CBoundingBox2D box;
    alignment.CalcBoundary(box);
    ASSERT_TRUE(box.HasContent());
    EXPECT_NEAR(box.GetMinX(), 0, 1e-9);
    EXPECT_NEAR(box.GetMaxX(), 100, 1e-9);
    EXPECT_NEAR(box.GetMaxY(), 100, 1e-9);

    // The point is 55 up the second straight and 3 to its right, so the answer is 100 + 55 and -3.
    ASSERT_TRUE(alignment.GetStationOffsetNear(150, 103, 55, &station, &offset));
    EXPECT_NEAR(station, 155, 1e-9);
    EXPECT_NEAR(offset, -3, 1e-9);
}

// The four straights lead back to (0, 0). The point (-3, 1) is 3 behind the start of the first
// straight, which on an open alignment would give an extended station of -3. Here it also lies
// beside the last straight, 1 before its end, so a station on the loop has to be found.
TEST(HorzAlignment, ClosedLoopIsNeverExtended)
{
    CAlntH square;
    square.AppendElement(Straight(100, 0));
    square.AppendElement(Straight(100, 90));
    square.AppendElement(Straight(100, 180));
    square.AppendElement(Straight(100, 270));
    double station = 0.0;
    double offset = 0.0;
    bool extended = true;
    ASSERT_TRUE(square.GetStationOffset(-3, 1, &station, &offset, &extended));
    EXPECT_FALSE(extended);
    EXPECT_GE(station, 0);
}

TEST(HorzAlignment, EmptyAlignment)
{
    CAlntH alignment;
    alignment.SetStartPoint(5, 6, 7);
    double x = 0.0;
    double y = 0.0;
    // With no elements the end point falls back to the start point.
    ASSERT_TRUE(alignment.GetEndPoint(&x, &y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // The empty length is a valid 0: the helper also expects GetLength to succeed. The lookups
    // below fail instead, since there is no tangent to extend.
    EXPECT_EQ(Length(alignment), 0);
    double station = 0.0;
    double offset = 0.0;
    bool extended = false;
    EXPECT_FALSE(alignment.GetStationOffset(1, 1, &station, &offset, &extended));
    EXPECT_FALSE(alignment.GetPointAtStationOffset(1, 0, &x, &y));
    EXPECT_FALSE(alignment.GetAzimuthAtStation(1, &x));
    EXPECT_FALSE(alignment.GetStationOffsetNear(1, 1, 1, &station, &offset));
    CBoundingBox2D box;
    EXPECT_FALSE(alignment.CalcBoundary(box).HasContent());
    EXPECT_FALSE(alignment.GetOptionalValue().has_value());
}

TEST(HorzAlignment, CachedLengthAndStartStation)
{
    CountingAlignment alignment;
    alignment.SetStartPoint(10, 20, 0);
    ASSERT_TRUE(alignment.AppendElement(Straight(100, 30)));
    ASSERT_TRUE(alignment.AppendElement(ArcElement(50, 200)));
    // Appending to an alignment whose length nobody has asked for does not trigger a sum.
    EXPECT_EQ(alignment.sums, 0);
    EXPECT_DOUBLE_EQ(Length(alignment), 150);
    EXPECT_EQ(alignment.sums, 1);
    // Once a length is cached, appending updates it in place: 150 + 30 = 180 is reached with the
    // count still at 1.
    ASSERT_TRUE(alignment.AppendElement(Straight(30)));
    EXPECT_DOUBLE_EQ(Length(alignment), 180);
    EXPECT_EQ(alignment.sums, 1);

    // Moving the start station moves the elements along with it: the arc now starts at 1000 + 100,
    // and the end is at 1000 + 180.
    alignment.SetStartStation(1000);
    double end = 0.0;
    ASSERT_TRUE(alignment.GetEndStation(&end));
    EXPECT_NEAR(end, 1180, 1e-9);
    const CHorzAlntElemBase& arc = *alignment.GetElement(1);
    EXPECT_DOUBLE_EQ(StartStationOf(arc), 1100);
    double ax = 0.0;
    double ay = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    // The arc was given no position or direction of its own, so both must match the end of the
    // straight before it.
    ASSERT_TRUE(arc.GetStartPoint(ax, ay));
    ASSERT_TRUE(alignment.GetElement(0)->GetEndPoint(sx, sy));
    EXPECT_NEAR(ax, sx, 1e-9);
    EXPECT_NEAR(ay, sy, 1e-9);
    CAngle straightEnd;
    CAngle arcStart;
    ASSERT_TRUE(alignment.GetElement(0)->GetEndDirection(straightEnd));
    arc.GetStartDirection(arcStart);
    EXPECT_NEAR(arcStart.Value(), straightEnd.Value(), 1e-12);
    double curvature = 0.0;
    // Station 1120 is 20 into the arc, which covers 1100 to 1150, so the curvature is one over its
    // radius.
    ASSERT_TRUE(alignment.GetCurvatureAtStation(1120, &curvature));
    EXPECT_NEAR(curvature, 1.0 / 200, 1e-12);

    // An invalid element is refused and changes nothing.
    CAlntHeSegment invalid = Straight(10);
    // An undefined azimuth is what makes this element invalid. Append, insert and replace must
    // each turn it down before touching the chain or the count.
    invalid.GetCurve().SetAzimuth(CAngle::Undefined());
    EXPECT_FALSE(alignment.AppendElement(invalid));
    EXPECT_FALSE(alignment.InsertElement(0, invalid));
    EXPECT_FALSE(alignment.ReplaceElement(0, invalid));
    EXPECT_EQ(alignment.GetElementCount(), 3u);
}

TEST(HorzAlignment, ClassNamesAndCasts)
{
    CHorzAndVertAlnt combined;
    CAlntH& horizontal = combined;
    EXPECT_STREQ(horizontal.GetClassName(), "CHorzAndVertAlnt");
    EXPECT_EQ(RttiCast<CAlntH>(&horizontal), &horizontal);
    EXPECT_NE(RttiCast<CHorzAlntBase>(&horizontal), nullptr);
    EXPECT_NE(RttiCast<CAlntBase>(&horizontal), nullptr);
    // A base part can sit at another address than the whole object, so the cast is compared with
    // static_cast and not just with null.
    EXPECT_EQ(RttiCast<CAlntBaseImpl>(&horizontal), static_cast<CAlntBaseImpl*>(&horizontal));
    // The vertical alignment is reached through GetVertical and is not a base of the combined
    // class, so casts between the two sides give null in both directions.
    EXPECT_EQ(RttiCast<CVertAlntBase>(&horizontal), nullptr);
    CAlntV& vertical = combined.GetVertical();
    EXPECT_NE(RttiCast<CVertAlntBase>(&vertical), nullptr);
    EXPECT_NE(RttiCast<CAlntBaseImpl>(&vertical), nullptr);
    EXPECT_EQ(RttiCast<CHorzAlntBase>(&vertical), nullptr);
}

TEST(HorzAlignment, SuspendedUpdatesChainOnResume)
{
    CAlntH alignment;
    alignment.BeginUpdate();
    alignment.AppendElement(Straight(10, 0));
    alignment.AppendElement(Straight(10));
    // Between BeginUpdate and EndUpdate the chain is left alone, so the second straight still has
    // station 0. EndUpdate places it at 10, after the first one.
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(1)), 0);
    alignment.EndUpdate();
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(1)), 10);
    EXPECT_DOUBLE_EQ(Length(alignment), 20);
}

TEST(HorzAlignment, RemovingTheLastElementLeavesNoLength)
{
    CAlntH alignment;
    alignment.AppendElement(Straight(100, 0));
    EXPECT_DOUBLE_EQ(Length(alignment), 100);
    // Removing the last element must bring the cached length back to 0. If the old 100 stayed
    // behind, the next append would report 140 instead of 40.
    ASSERT_TRUE(alignment.RemoveElement(0));
    EXPECT_EQ(Length(alignment), 0);
    alignment.AppendElement(Straight(40, 0));
    EXPECT_DOUBLE_EQ(Length(alignment), 40);

    CHorzAndVertAlnt combined;
    combined.AppendElement(Straight(70, 0));
    EXPECT_DOUBLE_EQ(Length(combined), 70);
    // ClearAll must reset the cached length in the same way, otherwise the result would be 90
    // instead of 20.
    combined.ClearAll();
    combined.AppendElement(Straight(20, 0));
    EXPECT_DOUBLE_EQ(Length(combined), 20);
}

TEST(HorzAlignment, ReplaceAndInsertRechainFromThePredecessor)
{
    CAlntH alignment;
    for (int i = 0; i < 4; ++i)
        alignment.AppendElement(Straight(10));
    // Disturb the first two; only the one before the replaced element is placed again.
    alignment.GetAlntElement(0)->SetStartStation(777);
    alignment.GetAlntElement(1)->SetStartStation(999);
    // Chaining restarts at element 1, which takes its place from element 0: 777 + 10 = 787. The
    // new element follows at 797 and, being 25 long, puts the last one at 822. Element 0 keeps its
    // 777, which shows that the chain was not rebuilt from the start.
    ASSERT_TRUE(alignment.ReplaceElement(2, Straight(25)));
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(0)), 777);
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(1)), 777 + 10);
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(2)), 797);
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(3)), 822);

    alignment.SetStartStation(0);
    // The lengths are now 10, 10, 25 and 10, together 55. The new 5 in front makes 60 and pushes
    // the former first straight to station 5.
    ASSERT_TRUE(alignment.InsertElement(0, Straight(5)));
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(1)), 5);
    EXPECT_DOUBLE_EQ(Length(alignment), 60);
    // Takes out the straight of 10 just behind the new one. Its successor moves up to station 5,
    // and 60 - 10 = 50 remains.
    ASSERT_TRUE(alignment.RemoveElement(1));
    EXPECT_DOUBLE_EQ(StartStationOf(*alignment.GetElement(1)), 5);
    EXPECT_DOUBLE_EQ(Length(alignment), 50);
}

TEST(HorzAlignment, IntersectionPoints)
{
    CAlntH alignment;
    alignment.AppendElement(Straight(100, 0));
    alignment.AppendElement(ArcElement(100 * kPi / 4, 100)); // a quarter turn to the left
    alignment.AppendElement(Straight(100));
    double x = 0.0;
    double y = 0.0;
    // Element 0 is a plain straight and has no intersection point.
    EXPECT_FALSE(alignment.GetIntersectionPoint(0, &x, &y));
    // The arc turns by length / radius = pi / 4. Its tangent length is 100 tan(22.5 degrees),
    // about 41.42, which puts the point near x = 141.42 on the x axis.
    ASSERT_TRUE(alignment.GetIntersectionPoint(1, &x, &y));
    // Arc from (100, 0) heading 0, radius 100, 45 degrees: the tangents meet
    // at R tan(22.5 degrees) beyond the arc's start.
    EXPECT_NEAR(x, 100 + 100 * std::tan(kPi / 8), 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);

    CAlntH spiralled;
    spiralled.AppendElement(Straight(100, 0));
    spiralled.AppendElement(SpiralElement(40, 200, true));
    spiralled.AppendElement(ArcElement(60, 200));
    spiralled.AppendElement(Straight(50));
    double sx = 0.0;
    double sy = 0.0;
    // A spiral and the arc joined to it form one curve group, so asking for either index must give
    // the same point.
    ASSERT_TRUE(spiralled.GetIntersectionPoint(2, &x, &y));
    ASSERT_TRUE(spiralled.GetIntersectionPoint(1, &sx, &sy));
    EXPECT_NEAR(sx, x, 1e-9);
    EXPECT_NEAR(sy, y, 1e-9);
    // The group starts with the spiral, on the x axis, and ends with the arc.
    EXPECT_NEAR(y, 0, 1e-9);
    double ex = 0.0;
    double ey = 0.0;
    CAngle endDirection;
    ASSERT_TRUE(spiralled.GetElement(2)->GetEndPoint(ex, ey));
    ASSERT_TRUE(spiralled.GetElement(2)->GetEndDirection(endDirection));
    // The cross product of the vector from the arc's end to the point with the end direction. Zero
    // means that the point lies on the end tangent, whatever its distance.
    EXPECT_NEAR((x - ex) * endDirection.Sin() - (y - ey) * endDirection.Cos(), 0, 1e-9);

    CAlntH pis;
    pis.AppendElement(Pi(0, 0));
    pis.AppendElement(Pi(100, 0, 0, 50, 0));
    pis.AppendElement(Pi(100, 100));
    // For a PI element the answer is its own corner, not a point worked out from neighbouring
    // tangents.
    ASSERT_TRUE(pis.GetIntersectionPoint(1, &x, &y));
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 0);
}

// Appending a PI completes its predecessor's curve; the running length must
// follow the predecessor's change.
TEST(HorzAlignment, RunningLengthFollowsTheRechainedPredecessor)
{
    CountingAlignment alignment;
    alignment.AppendElement(Pi(0, 0));
    EXPECT_DOUBLE_EQ(Length(alignment), 0);
    alignment.AppendElement(Pi(100, 0, 0, 50, 0));
    // Read while the middle PI is still the last one, before its curve can be formed. The read
    // also fills the cache that the next append has to correct.
    const double before = Length(alignment);
    alignment.AppendElement(Pi(100, 100));
    const int sums = alignment.sums;
    const double cached = Length(alignment);
    // An unchanged count proves that the length came from the cache. The count is taken after the
    // append, so a sum made there would not matter.
    EXPECT_EQ(alignment.sums, sums);
    double summed = 0.0;
    // The qualified name bypasses the counting override and sums afresh, which gives an
    // independent value to compare the cache with.
    ASSERT_TRUE(alignment.CAlntH::ComputeLength(&summed));
    EXPECT_NEAR(cached, summed, 1e-9);
    // The curve at the corner shortens the way by 2 R tan(45) - R pi/2.
    EXPECT_NEAR(summed, 200 - 100 + 50 * kPi / 2, 1e-6);
    // Adding 100 for the new leg alone would miss the shortening at the corner, where the true
    // length is 100 + 25 pi, about 178.54.
    EXPECT_NE(before + 100, summed);
}

// Inside the alignment a failed lookup fails; it never answers with a point
// or direction on the first tangent.
TEST(HorzAlignment, InsideLookupFailureIsNotExtended)
{
    TestAlignment alignment(0, 0, 0);
    alignment.Add(Straight(100, 30));
    alignment.Chain();
    // The element starts 10 after the alignment: stations 0 to 10 hold nothing.
    alignment[0].SetStartStation(10);
    double x = 0.0;
    double y = 0.0;
    double degrees = 0.0;
    EXPECT_FALSE(alignment.GetPointAtStationOffset(5, 0, &x, &y));
    EXPECT_FALSE(alignment.GetAzimuthAtStation(5, &degrees));
    // Before the start the first tangent still extends.
    bool extended = false;
    // The extension counts from the alignment's start at station 0 and not from the element's own
    // station 10. Station -5 is therefore 5 behind the start point, not 15, and x = -5 cos(30
    // degrees).
    ASSERT_TRUE(alignment.GetPointAtStationOffset(-5, 0, &x, &y, &extended));
    EXPECT_TRUE(extended);
    EXPECT_NEAR(x, -5 * std::cos(kPi / 6), 1e-9);
    ASSERT_TRUE(alignment.GetAzimuthAtStation(-5, &degrees));
    EXPECT_NEAR(degrees, 30, 1e-9);
}

TEST(HorzAlignment, LookupsInAnyOrderMatchALinearScan)
{
    CAlntH alignment;
    // Arcs and straights are different types, so both branches are cast to their common base for
    // the conditional to compile. The temporaries live until the end of the full statement, long
    // enough for AppendElement to read them.
    for (int i = 0; i < 60; ++i)
        alignment.AppendElement(i % 3 == 1 ? static_cast<const CAlntHe&>(ArcElement(7 + i % 5, 300))
                                           : static_cast<const CAlntHe&>(Straight(3 + i % 7, i == 0 ? 0.0 : kUndefined)));
    alignment.SetStartStation(250);
    // The stations jump forwards and backwards, so a lookup that wrongly relied on where the
    // previous one ended would show up here.
    const double stations[] = {260, 251, 399, 250, 300.5, 500, 255, 350, 270};
    for (double s : stations) {
        std::size_t expected = CAlntBase::kNoIndex;
        // Scans from the back and stops at the first element starting at or before s, so the later
        // one wins at a joint. The first starts are 250, 253 and 261, so station 260 gives index 1
        // at distance 7. The decrement sits in the condition because the index is unsigned: the
        // loop ends at 0 without wrapping into the body.
        for (std::size_t e = alignment.GetElementCount(); e-- > 0;)
            if (s >= StartStationOf(*alignment.GetElement(e))) {
                expected = e;
                break;
            }
        std::size_t index = CAlntBase::kNoIndex;
        double d = 0.0;
        const CHorzAlntElemBase* element = alignment.FindElementAtStation(s, &d, &index);
        double end = 0.0;
        alignment.GetEndStation(&end);
        // The same margin past the end as in the tolerance cases above.
        if (s > end + 0.001) {
            EXPECT_EQ(element, nullptr) << s;
            continue;
        }
        ASSERT_NE(element, nullptr) << s;
        EXPECT_EQ(index, expected) << s;
        EXPECT_NEAR(d, s - StartStationOf(*element), 1e-9);
    }
}

} // namespace

namespace {

// The projection as a plain walk over every element in order.
bool ProjectByWalking(const CHorzAlntBase& alignment, double x, double y, double& station, double& offset,
                      std::size_t& index, bool& atJoint)
{
    // The best hit so far is kept in the output parameters themselves. The offset is read before
    // there is a hit, so the caller must pass it initialised.
    bool found = false;
    const CHorzAlntElemBase* previous = nullptr;
    for (std::size_t e = 0; e < alignment.GetElementCount(); ++e) {
        const CHorzAlntElemBase& element = *alignment.GetElement(e);
        double length = 0.0;
        // An element without a length, or no longer than 1e-4, is left out entirely and does not
        // become the predecessor either. A kink across it is judged between its neighbours.
        if (!element.GetLength(length) || std::fabs(length) <= 1e-4)
            continue;
        // A later element may be up to 0.001 farther away and still replace the best hit. With a
        // best offset of 5, one of 5.0004 wins, which settles near ties at joints in favour of the
        // later element.
        const double limit = std::fabs(offset) + 0.001;
        double distance = 0.0;
        double off = 0.0;
        if (found && element.GetDistanceToPoint(x, y, distance) && distance > limit) {
            // An element that is too far away is still the predecessor of the next one. Without
            // this the next kink would be measured against the wrong direction.
            previous = &element;
            continue;
        }
        if (element.GetDistanceOffset(x, y, distance, off)) {
            double s = 0.0;
            // A hit counts only if its distance also converts to a station; otherwise the best so
            // far stays as it was.
            if ((!found || std::fabs(off) <= limit) && element.StationFromDistance(distance, s)) {
                found = true;
                station = s;
                offset = off;
                index = e;
                atJoint = false;
            }
        } else if (previous) {
            // The element does not face the point, so the joint before it may be the nearest
            // place. This needs a real change of direction: the difference is brought into the
            // range of -pi to pi first, so that headings on either side of a full turn do not look
            // like a kink.
            CAngle before;
            CAngle after;
            element.GetStartDirection(after);
            double px = 0.0;
            double py = 0.0;
            if (previous->GetEndDirection(before) &&
                std::fabs(NormalizeToRange(after.ValueOrZero() - before.ValueOrZero(), -kPi, kPi)) > 1e-12 &&
                element.GetStartPoint(px, py)) {
                double a1 = 0.0;
                double a2 = 0.0;
                double across = 0.0;
                // Measures the point from the joint along the incoming and the outgoing direction.
                // For (103, -4) at the right-angled joint used earlier, a1 = 3 and a2 = -4. The
                // sideways part is overwritten by the second call and not needed.
                before.ToLocal(x - px, y - py, a1, across);
                after.ToLocal(x - px, y - py, a2, across);
                const double r = std::hypot(x - px, y - py);
                double s = 0.0;
                // The point must be past the end of the predecessor and behind the start of this
                // element, which is the wedge outside the kink. Against an earlier hit the joint
                // must be strictly below the limit, while an element may equal it.
                if (a1 > 0 && a2 < 0 && (!found || r < limit) && element.GetStartStation(s)) {
                    const double t = NormalizeToRange(after.ValueOrZero() - before.ValueOrZero(), -kPi, kPi);
                    found = true;
                    station = s;
                    // The wedge lies on the outer side of the turn: to the right, hence negative,
                    // when the alignment turns left.
                    offset = t >= 0 ? -r : r;
                    index = e;
                    atJoint = true;
                }
            }
        }
        previous = &element;
    }
    return found;
}

// The projection passes far elements over without asking them; it must
// answer exactly as walking every element does.
TEST(HorzAlignment, ProjectionMatchesAPlainWalk)
{
    CAlntH alignment;
    for (int i = 0; i < 200; ++i) {
        // Flips after every five elements, so the curves alternate between left and right from one
        // group to the next.
        const bool left = (i / 5) % 2 == 0;
        switch (i % 5) {
        // Each group is a straight, a spiral leading into an arc, the arc, a spiral leading out,
        // and a straight with a direction of its own.
        case 0:
            alignment.AppendElement(Straight(20));
            break;
        case 1:
            alignment.AppendElement(SpiralElement(15, left ? 80 : -80, true));
            break;
        case 2:
            alignment.AppendElement(ArcElement(25, left ? 80 : -80));
            break;
        case 3:
            alignment.AppendElement(SpiralElement(15, left ? 80 : -80, false));
            break;
        default:
            // A kink: the next straight has its own direction.
            alignment.AppendElement(Straight(30, i * 7.0));
            break;
        }
    }
    alignment.SetStartPoint(0, 0, 0);
    CBoundingBox2D box;
    alignment.CalcBoundary(box);
    // The fixed seed gives the same sequence of random numbers on every run, so a failing point
    // can be reproduced.
    std::mt19937 random(3);
    // The margin of 50 around the box also brings in points that lie clearly beyond the alignment.
    std::uniform_real_distribution<double> xs(box.GetMinX() - 50, box.GetMaxX() + 50);
    std::uniform_real_distribution<double> ys(box.GetMinY() - 50, box.GetMaxY() + 50);
    // Random points, and points square to every joint, where two elements
    // claim nearly the same offset and the later one must win.
    std::vector<CPoint2D> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back({xs(random), ys(random)});
    for (std::size_t e = 1; e < alignment.GetElementCount(); ++e) {
        // 5 to either side gives ordinary offsets, while 0.0004 is below the 0.001 margin within
        // which a later element replaces an earlier one.
        for (double side : {-5.0, 5.0, 0.0004}) {
            CPoint2D p;
            ASSERT_TRUE(alignment.GetPointAtStationOffset(StartStationOf(*alignment.GetElement(e)), side, &p.x, &p.y));
            points.push_back(p);
        }
    }
    int joints = 0;
    for (const CPoint2D& point : points) {
        const double x = point.x;
        const double y = point.y;
        double station = 0.0;
        double offset = 0.0;
        std::size_t index = 0;
        bool atJoint = false;
        double expectedStation = 0.0;
        double expectedOffset = 0.0;
        std::size_t expectedIndex = 0;
        bool expectedAtJoint = false;
        const bool expected =
            ProjectByWalking(alignment, x, y, expectedStation, expectedOffset, expectedIndex, expectedAtJoint);
        // Whether there is a hit must agree first. If neither finds one, the outputs are not
        // compared.
        ASSERT_EQ(alignment.ProjectPoint(x, y, &station, &offset, &index, &atJoint), expected) << x << ", " << y;
        if (!expected)
            continue;
        EXPECT_EQ(index, expectedIndex) << x << ", " << y;
        EXPECT_EQ(atJoint, expectedAtJoint) << x << ", " << y;
        // The comparison admits just a few units in the last place, so a result that is merely
        // close does not pass.
        EXPECT_DOUBLE_EQ(station, expectedStation) << x << ", " << y;
        EXPECT_DOUBLE_EQ(offset, expectedOffset) << x << ", " << y;
        joints += atJoint ? 1 : 0;
    }
    // Makes sure that some points really landed on a kink. Without one, the comparisons would say
    // nothing about that branch.
    EXPECT_GT(joints, 0);

    // After an edit the projection sees the new geometry.
    ASSERT_TRUE(alignment.ReplaceElement(0, Straight(20, 90)));
    double station = 0.0;
    double offset = 0.0;
    // The replaced first straight now runs up the y axis from (0, 0), so (-3, 10) is 10 along it
    // and 3 to the left. Bounds kept from the old geometry could miss it.
    ASSERT_TRUE(alignment.ProjectPoint(-3, 10, &station, &offset));
    EXPECT_NEAR(station, 10, 1e-9);
    EXPECT_NEAR(offset, 3, 1e-9);
}

// An arc or spiral needs a finite radius (a straight is its own element); an
// infinite one would put every point at NaN.
TEST(HorzAlignment, InfiniteRadiiAreNotAppended)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CAlntH alignment;
    ASSERT_TRUE(alignment.AppendElement(Straight(100)));
    for (const double radius : {inf, -inf, nan}) {
        EXPECT_FALSE(ArcElement(50, radius).IsValid()) << radius;
        EXPECT_FALSE(alignment.AppendElement(ArcElement(50, radius))) << radius;
        EXPECT_FALSE(alignment.AppendElement(SpiralElement(50, radius, true))) << radius;
    }
    // A length must be finite as well, even where the radius is fine.
    EXPECT_FALSE(alignment.AppendElement(ArcElement(inf, 500)));
    EXPECT_EQ(alignment.GetElementCount(), 1u);
    EXPECT_TRUE(alignment.AppendElement(ArcElement(50, 500)));
    EXPECT_TRUE(alignment.AppendElement(SpiralElement(50, 500, false)));
    double x = 0.0;
    double y = 0.0;
    // Station 180 is 30 into the spiral, behind the straight of 100 and the arc of 50, so the
    // point depends on the whole chain being finite.
    ASSERT_TRUE(alignment.GetPointAtStation(180, &x, &y));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

// No station (or no point) is no place on the alignment.
TEST(HorzAlignment, LookupsWithoutANumberFail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CAlntH alignment;
    ASSERT_TRUE(alignment.AppendElement(Straight(100)));
    ASSERT_TRUE(alignment.AppendElement(ArcElement(50, 500)));
    double x = 0.0;
    double y = 0.0;
    bool extended = false;
    // Comparisons with NaN are false, so range checks such as "before the start" or "past the end"
    // do not catch it by themselves. The form that can extend must refuse it too.
    EXPECT_FALSE(alignment.GetPointAtStation(nan, &x, &y));
    EXPECT_FALSE(alignment.GetPointAtStation(nan, &x, &y, &extended));
    EXPECT_FALSE(alignment.GetPointAtStationOffset(10, nan, &x, &y));
    double station = 0.0;
    double offset = 0.0;
    // One coordinate without a number is enough to fail, whichever of the two it is.
    EXPECT_FALSE(alignment.GetStationOffset(nan, 0, &station, &offset, &extended));
    EXPECT_FALSE(alignment.GetStationOffset(0, nan, &station, &offset, &extended));
    // A round trip with proper numbers shows that the refused calls left the alignment usable.
    ASSERT_TRUE(alignment.GetPointAtStation(10, &x, &y));
    ASSERT_TRUE(alignment.GetStationOffset(x, y, &station, &offset, &extended));
    EXPECT_NEAR(station, 10, 1e-9);
}

} // namespace
