/*
 * Pins down how positions and stations treat unset values, copying, comparison and transforms.
 * DBL_MAX is the stored marker for an unset coordinate, and the tests follow it through setting,
 * resetting, transforming and copying. X and Y are set or cleared together, while the height
 * stands by itself and a station can add a geoid height that takes precedence over Z. Two helpers
 * build and compare a fully filled station for the copy tests. The point flag test also counts
 * lines in the check log, so it compares differences, not absolute counts.
 */
#include "ieObjects/IECoords.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts the log lines that carry this marker. The text has to match what the point flag check
// writes, or the differences in PointFlagInvariant would stay at zero.
int FlagChecks()
{
    return CountLogLines("IECoords:514");
}

// Besides NaN and the infinities, exactly DBL_MAX and DBL_MIN count as unset. Their negatives are
// ordinary values, and so is 1e308, so the test is no range check.
TEST(CoordsTest, IsValueSet)
{
    const struct {
        double value;
        bool set;
    } cases[] = {
        {DBL_MAX, false}, {DBL_MIN, false}, {kNaN, false}, {kInf, false}, {-kInf, false},
        {0.0, true},      {-1.0, true},     {-DBL_MAX, true}, {-DBL_MIN, true}, {1e308, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValueSet(c.value), c.set) << c.value;
}

// Both limits are inclusive. NaN passes because comparisons with it are false: a rewrite as
// "absolute value <= tolerance" would flip the last case.
TEST(CoordsTest, IsWithinTolerance)
{
    EXPECT_TRUE(IsWithinTolerance(0.5, 0.5));
    EXPECT_TRUE(IsWithinTolerance(-0.5, 0.5));
    EXPECT_FALSE(IsWithinTolerance(0.51, 0.5));
    EXPECT_FALSE(IsWithinTolerance(-0.51, 0.5));
    EXPECT_TRUE(IsWithinTolerance(kNaN, 0.5));
}

TEST(CoordsTest, SetTakesThePlaneAsAPair)
{
    DexPosition3D p(7, 8, 9);
    // A plane with one missing half is no plane, so the good X of 1 is dropped as well. The height
    // is judged separately and stays 5.
    p.Set(1, DBL_MAX, 5);
    EXPECT_EQ(p.X, DBL_MAX);
    EXPECT_EQ(p.Y, DBL_MAX);
    EXPECT_EQ(p.Z, 5);
    EXPECT_FALSE(p.IsValid());
    EXPECT_TRUE(p.HasHeight());

    // NaN is not stored: it becomes DBL_MAX, so later code has a single marker to compare with.
    p.Set(kNaN, 2, kNaN);
    EXPECT_EQ(p.X, DBL_MAX);
    EXPECT_EQ(p.Y, DBL_MAX);
    EXPECT_EQ(p.Z, DBL_MAX);

    p.Set(1, 2, 3);
    EXPECT_TRUE(p.IsValid());
    p.ClearPlane();
    EXPECT_EQ(p.X, DBL_MAX);
    EXPECT_EQ(p.Z, 3);
}

TEST(CoordsTest, SetWithoutHeightClearsTheStationsGeoidHeight)
{
    DexStation s(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    s.SetGeoidHeight(12);
    ASSERT_TRUE(s.HasGeoidHeight());
    // An unset height takes the geoid height with it; otherwise the station would go on reporting
    // a height of 12 that belongs to the old position.
    s.Set(1, 2, kNaN);
    EXPECT_EQ(s.Z, DBL_MAX);
    EXPECT_FALSE(s.HasGeoidHeight());
}

TEST(CoordsTest, IsEqualIsStrictAndLetsNaNPass)
{
    const DexPosition3D unset;
    EXPECT_TRUE(unset.IsEqual(DexPosition3D(), 1e-9));
    // The difference must be strictly below the tolerance, so with 0.0 a position does not even
    // equal itself.
    EXPECT_FALSE(unset.IsEqual(unset, 0.0));

    const DexPosition3D p(1, 2, 3);
    EXPECT_FALSE(p.IsEqual(p, 0.0));
    // The X values differ by 0.0005, below 0.001; the next line differs by 0.002 and fails.
    EXPECT_TRUE(p.IsEqual(DexPosition3D(1.0005, 2, 3), 0.001));
    EXPECT_FALSE(p.IsEqual(DexPosition3D(1.002, 2, 3), 0.001));
    // A set height against an unset one is a huge difference, not a wildcard. NaN does act as one,
    // as the next line shows.
    EXPECT_FALSE(p.IsEqual(DexPosition3D(1, 2, DBL_MAX), 0.001));
    EXPECT_TRUE(p.IsEqual(DexPosition3D(1, kNaN, 3), 0.001));
}

TEST(CoordsTest, Transform)
{
    DexPosition3D p(1, 0, 0);
    // The arguments are the shift, the scales for X, Y and Z, and the rotation in degrees. A
    // positive angle turns counter-clockwise: (1, 0) becomes (0, 1).
    p.Transform(DexPosition3D(0, 0, 0), 1, 1, 1, 90);
    EXPECT_EQ(p.X, 0.0); // the cosine of a right angle is exactly zero
    EXPECT_DOUBLE_EQ(p.Y, 1.0);
    EXPECT_EQ(p.Z, 0.0);

    // Without rotation only scale and shift; NaN counts as no rotation.
    DexPosition3D q(1, 2, 3);
    // Scale, then shift: 1*2+10 = 12, 2*3+20 = 26, 3*4+30 = 42.
    q.Transform(DexPosition3D(10, 20, 30), 2, 3, 4, 0);
    EXPECT_EQ(q.X, 12);
    EXPECT_EQ(q.Y, 26);
    EXPECT_EQ(q.Z, 42);
    q.Transform(DexPosition3D(0, 0, 0), 1, 1, 1, kNaN);
    EXPECT_EQ(q.X, 12);
    EXPECT_EQ(q.Y, 26);

    // The rotation turns about the shift: scale first, shift, then turn.
    DexPosition3D r(1, 0, 5);
    // The shift moves (1, 0) to (11, 10). Seen from the centre (10, 10) that is (1, 0), which
    // turns by -90 degrees to (0, -1), giving (10, 9). Turning about the origin would give another
    // result.
    r.Transform(DexPosition3D(10, 10, 0), 1, 1, 1, -90);
    EXPECT_DOUBLE_EQ(r.X, 10.0);
    EXPECT_DOUBLE_EQ(r.Y, 9.0);
    EXPECT_EQ(r.Z, 5);

    // A full turn folds back to no turn.
    DexPosition3D t(3, 4, 0);
    // 450 degrees act as 90, so (3, 4) becomes (-4, 3).
    t.Transform(DexPosition3D(0, 0, 0), 1, 1, 1, 450);
    EXPECT_NEAR(t.X, -4.0, 1e-12);
    EXPECT_NEAR(t.Y, 3.0, 1e-12);
}

// Scaling the unset marker would turn it into an ordinary-looking number.
TEST(CoordsTest, TransformKeepsUnsetCoordinatesUnset)
{
    DexPosition3D p(4, 6, DBL_MAX);
    // X is 4*0.5+1 = 3 and Y is 6*0.5+1 = 4. The unset Z skips both steps and remains exactly
    // DBL_MAX, which HasHeight depends on.
    p.Transform(DexPosition3D(1, 1, 1), 0.5, 0.5, 0.5, 0);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 4);
    EXPECT_EQ(p.Z, DBL_MAX);
    EXPECT_FALSE(p.HasHeight());

    DexPosition3D plane(DBL_MAX, DBL_MAX, 2);
    // The unset plane must survive the rotation too, while the height is still transformed: 2*1+5
    // = 7.
    plane.Transform(DexPosition3D(5, 5, 5), 0.5, 0.5, 1, 30);
    EXPECT_EQ(plane.X, DBL_MAX);
    EXPECT_EQ(plane.Y, DBL_MAX);
    EXPECT_EQ(plane.Z, 7);
}

TEST(CoordsTest, CrossProductAndNormalize)
{
    const DexPosition3D x(1, 0, 0);
    const DexPosition3D y(0, 1, 0);
    DexPosition3D out;
    // The argument is the left operand, so the result is the negative of x cross y. Swapping the
    // operands turns the sign of the normal.
    x.CrossProduct(y, out); // y x x
    EXPECT_EQ(out.X, 0);
    EXPECT_EQ(out.Y, 0);
    EXPECT_EQ(out.Z, -1);

    DexPosition3D v(3, 0, 4);
    // The length is 5, from 3 and 4, so the parts become 3/5 and 4/5.
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.X, 0.6);
    EXPECT_DOUBLE_EQ(v.Z, 0.8);
}

TEST(CoordsTest, PlanePositions)
{
    EXPECT_FALSE(DexPosition2D().IsValid());
    // One unset coordinate makes the whole position invalid, and DBL_MIN counts as unset here too.
    // Zero and negative values are valid.
    EXPECT_FALSE(DexPosition2D(1, DBL_MIN).IsValid());
    EXPECT_TRUE(DexPosition2D(0, -5).IsValid());

    DexNamedPosition2D a;
    a.SetName(CJovStringW(u"PC1"));
    a.X = 1;
    a.Y = 2;
    DexNamedPosition2D b(a);
    EXPECT_EQ(b.GetName(), CJovStringW(u"PC1"));
    EXPECT_EQ(b.Y, 2);
    DexNamedPosition2D c;
    c = a;
    // Assigning an object to itself must leave name and coordinates intact.
    c = c;
    EXPECT_EQ(c.GetName(), CJovStringW(u"PC1"));
    EXPECT_EQ(c.X, 1);
}

TEST(CoordsTest, NewStationAndReset)
{
    // Flags and kind differ from the class defaults on purpose, so the checks after Reset can tell
    // the constructor's values from the defaults.
    DexStation s(0x24, 3);
    EXPECT_FALSE(s.HasPlaneCoordinates());
    EXPECT_FALSE(s.HasHeight());
    EXPECT_EQ(s.GetFactor(), 1.0);
    EXPECT_EQ(s.GetTimeStamp().GetTime(), 0);

    s.Set(1, 2, 3);
    s.SetName(CJovStringW(u"P1"));
    s.SetId(CJovStringW(u"id"));
    s.SetNotes(CJovStringW(u"note"));
    s.SetTimeStamp(CTime(1000));
    s.SetGeoidHeight(4);
    s.SetPrimaryHeight(2);
    s.SetBulge(0.5);
    s.SetFactor(3);
    EXPECT_TRUE(s.HasPlaneCoordinates());
    EXPECT_TRUE(s.HasHeight());

    // Reset empties texts, time, heights and coordinates, but the station still has the flags and
    // kind it was constructed with. The factor goes back to the neutral 1.0, not to zero.
    s.Reset();
    EXPECT_EQ(s.GetPointFlags(), 0x24);
    EXPECT_EQ(s.GetCoordinateKind(), 3);
    EXPECT_EQ(s.GetFactor(), 1.0);
    EXPECT_TRUE(s.GetName().IsEmpty());
    EXPECT_TRUE(s.GetId().IsEmpty());
    EXPECT_TRUE(s.GetNotes().IsEmpty());
    EXPECT_EQ(s.GetTimeStamp().GetTime(), 0);
    EXPECT_FALSE(s.HasGeoidHeight());
    EXPECT_EQ(s.GetPrimaryHeight(), 0);
    EXPECT_EQ(s.GetBulge(), 0.0);
    EXPECT_EQ(s.X, DBL_MAX);
    EXPECT_EQ(s.Z, DBL_MAX);
}

// The effective height is the geoid height if there is one, else Z, else 0.0. The steps below pass
// through these cases in turn.
TEST(CoordsTest, StationHeights)
{
    DexStation s(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    EXPECT_EQ(s.GetEffectiveHeight(), 0.0);

    s.Set(1, 2, 7);
    EXPECT_EQ(s.GetGeoidHeight(), 7); // no geoid height: Z
    EXPECT_EQ(s.GetEffectiveHeight(), 7);

    s.SetGeoidHeight(3);
    EXPECT_TRUE(s.HasGeoidHeight());
    EXPECT_EQ(s.GetGeoidHeight(), 3);
    EXPECT_EQ(s.GetEffectiveHeight(), 3);

    // Setting the unset marker is the way to remove a geoid height: the flag goes off and Z counts
    // again, here 7.
    s.SetGeoidHeight(DBL_MAX);
    EXPECT_FALSE(s.HasGeoidHeight());
    EXPECT_EQ(s.GetEffectiveHeight(), 7);

    s.SetGeoidHeight(5);
    // ClearHeight drops Z and the geoid height together, so nothing is left to fall back on and
    // the effective height is 0.0.
    s.ClearHeight();
    EXPECT_FALSE(s.HasGeoidHeight());
    EXPECT_EQ(s.Z, DBL_MAX);
    EXPECT_EQ(s.GetEffectiveHeight(), 0.0);
}

TEST(CoordsTest, TransformWithHeight)
{
    DexStation s(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    s.Set(1, 1, 1);
    s.SetGeoidHeight(3);
    // The geoid height gets the same scale and shift as Z: 3*2+10 = 16 against 1*2+10 = 12.
    s.TransformWithHeight(DexPosition3D(0, 0, 10), 1, 1, 2, 0);
    EXPECT_TRUE(s.HasGeoidHeight());
    EXPECT_EQ(s.GetGeoidHeight(), 16);
    EXPECT_EQ(s.Z, 12);

    // Without the flag the value is transformed too, and the flag stays clear.
    DexStation clear(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    clear.Set(1, 1, 1);
    clear.TransformWithHeight(DexPosition3D(0, 0, 10), 1, 1, 2, 0);
    EXPECT_FALSE(clear.HasGeoidHeight());
    EXPECT_EQ(clear.GetGeoidHeight(), 12); // Z, as there is no geoid height
}

TEST(CoordsTest, PointFlagInvariant)
{
    const int before = FlagChecks();
    // A negative count would make the differences below meaningless, so the test stops here.
    ASSERT_GE(before, 0);

    // Starting from no flags at all, setting the control flag writes one check line, yet the flag
    // is still set.
    DexStation bare(0, DexStation::DefaultCoordinateKind);
    bare.SetPointFlag(DexStation::FlagControl);
    EXPECT_TRUE(bare.HasPointFlag(5));
    EXPECT_EQ(FlagChecks(), before + 1);

    DexStation unknown(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    // Added to the default flags, the same flag writes no line, so the count stays where it was.
    unknown.SetPointFlag(DexStation::FlagControl);
    EXPECT_EQ(FlagChecks(), before + 1);

    // Adding the manual flag to a station that already has the control flag is reported again, and
    // again the flag is set all the same.
    unknown.SetPointFlag(DexStation::FlagManual);
    EXPECT_TRUE(unknown.HasPointFlag(2));
    EXPECT_EQ(FlagChecks(), before + 2);

    DexStation cleared(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    cleared.SetPointFlags(0);
    cleared.SetPointFlag(DexStation::FlagManual);
    // Flags are addressed by bit index: manual is bit 2, hence 1 << 2 = 4. On a station with no
    // flags it gives no check line, unlike the control flag.
    EXPECT_EQ(cleared.GetPointFlags(), 4);
    EXPECT_EQ(FlagChecks(), before + 2);

    // Bits outside the flag set are out of range, never undefined.
    cleared.SetPointFlag(-1);
    cleared.SetPointFlag(40);
    // Both calls were ignored and the value is still 4. Asking for such a bit answers false.
    EXPECT_EQ(cleared.GetPointFlags(), 4);
    EXPECT_FALSE(cleared.HasPointFlag(-1));
    EXPECT_FALSE(cleared.HasPointFlag(99));
}

// Fills the station with values that differ from those a new one has, so a field that a copy
// forgets shows up as a difference. A field added to the station needs a value here and a
// comparison in ExpectSameStation.
DexStation MakeFullStation()
{
    DexStation s(0x8, 4);
    s.Set(10, 20, 30);
    s.SetName(CJovStringW(u"P7"));
    s.SetId(CJovStringW(u"ID7"));
    s.SetNotes(CJovStringW(u"kerb"));
    s.SetTimeStamp(CTime(123456, 0.25));
    s.SetGeoidHeight(28.5);
    s.SetPrimaryHeight(1);
    s.SetBulge(0.3);
    s.SetFactor(0.9996);
    return s;
}

// Compares exactly, without tolerance, because a copy must not change a value. Unset coordinates
// compare equal too, as they hold DBL_MAX and not NaN.
void ExpectSameStation(const DexStation& a, const DexStation& b)
{
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Z, b.Z);
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetNotes(), b.GetNotes());
    EXPECT_EQ(a.GetTimeStamp(), b.GetTimeStamp());
    EXPECT_EQ(a.GetPointFlags(), b.GetPointFlags());
    EXPECT_EQ(a.GetCoordinateKind(), b.GetCoordinateKind());
    EXPECT_EQ(a.HasGeoidHeight(), b.HasGeoidHeight());
    EXPECT_EQ(a.GetGeoidHeight(), b.GetGeoidHeight());
    EXPECT_EQ(a.GetPrimaryHeight(), b.GetPrimaryHeight());
    EXPECT_EQ(a.GetBulge(), b.GetBulge());
    EXPECT_EQ(a.GetFactor(), b.GetFactor());
}

TEST(CoordsTest, StationCopiesEveryField)
{
    const DexStation source = MakeFullStation();
    const DexStation constructed(source);
    ExpectSameStation(constructed, source);

    DexStation assigned(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    assigned = source;
    ExpectSameStation(assigned, source);
    // Self-assignment must not clear a field before reading it.
    assigned = assigned;
    ExpectSameStation(assigned, source);

    const auto clone = source.Clone();
    ASSERT_TRUE(clone);
    ExpectSameStation(*clone, source);

    // A source without geoid height clears the target's flag.
    DexStation plain(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    // The target had a geoid height and a plane; both must go, so that nothing of the old station
    // shines through.
    assigned = plain;
    EXPECT_FALSE(assigned.HasGeoidHeight());
    EXPECT_EQ(assigned.X, DBL_MAX);
}

// The copy constructor takes a faster path than assignment; both must leave
// the same station behind, also for half-set planes and unset heights.
TEST(CoordsTest, StationCopyAndAssignmentNormaliseAlike)
{
    // flagGeoid says whether the source has a geoid height at all; a geoid that is not finite is
    // passed to the setter to see how it is taken.
    struct Case {
        double x, y, z;
        bool flagGeoid;
        double geoid;
    };
    const Case cases[] = {
        {1.0, 2.0, 3.0, true, 4.0},      {kNaN, 2.0, 3.0, false, 0.0},    {1.0, kInf, 3.0, true, 4.0},
        {1.0, 2.0, kNaN, true, 4.0},     {1.0, 2.0, DBL_MIN, false, 0.0}, {1.0, 2.0, 3.0, true, kNaN},
        {DBL_MAX, 2.0, kNaN, true, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z << " " << c.geoid);
        DexStation source(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
        // The coordinates are written directly, past Set, because Set would already normalise them
        // and no half-set plane could reach the copy.
        source.X = c.x;
        source.Y = c.y;
        source.Z = c.z;
        // A real geoid height comes first, so that the markers set afterwards act on a station
        // whose flag is on.
        source.SetGeoidHeight(4.0);
        if (!c.flagGeoid)
            source.SetGeoidHeight(DBL_MAX);
        else if (!std::isfinite(c.geoid))
            source.SetGeoidHeight(c.geoid);
        const DexStation constructed(source);
        DexStation assigned(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
        assigned = source;
        // These comparisons also prove that NaN is replaced: NaN is not equal to itself, so a copy
        // that kept it would fail here even if both paths agreed.
        EXPECT_EQ(constructed.X, assigned.X);
        EXPECT_EQ(constructed.Y, assigned.Y);
        EXPECT_EQ(constructed.Z, assigned.Z);
        EXPECT_EQ(constructed.HasGeoidHeight(), assigned.HasGeoidHeight());
        EXPECT_EQ(constructed.GetGeoidHeight(), assigned.GetGeoidHeight());
        EXPECT_EQ(constructed.GetEffectiveHeight(), assigned.GetEffectiveHeight());
    }
}

TEST(CoordsTest, OffsetStationClone)
{
    // The measuring set-up starts at zero, empty and false, so the values assigned below are all
    // distinguishable from a new station.
    DexOffsetStation source(DexStation::DefaultPointFlags, 4);
    EXPECT_EQ(source.InstrumentHeight, 0.0);
    EXPECT_TRUE(source.BacksightPoint.IsEmpty());
    EXPECT_FALSE(source.UseInAverageVert);

    source.Set(1, 2, 3);
    source.SetName(CJovStringW(u"S1"));
    source.SetId(CJovStringW(u"i1"));
    source.InstrumentHeight = 1.55;
    source.BacksightPoint = CJovStringW(u"BS");
    source.BacksightAzimuth = 45;
    source.OccupationPoint = CJovStringW(u"OCC");
    source.TargetHeight = 1.8;
    source.Deltas[2] = 0.01;
    source.OffsetDirection = 90;
    source.OffsetDistance = 2.5;
    source.AlignChainage = 100;
    source.AlignEquationChainage = 101;
    source.AlignOffset = -3;
    source.AlignDelta = 0.2;
    source.UseInAverageHoriz = true;
    source.UseInAverageVert = true;

    // The clone must carry the base station's fields as well as those added here, so both groups
    // are compared. A new member has to be set above and checked below.
    const auto clone = source.Clone();
    ASSERT_TRUE(clone);
    ExpectSameStation(*clone, source);
    EXPECT_EQ(clone->InstrumentHeight, 1.55);
    EXPECT_EQ(clone->BacksightPoint, CJovStringW(u"BS"));
    EXPECT_EQ(clone->BacksightAzimuth, 45);
    EXPECT_EQ(clone->OccupationPoint, CJovStringW(u"OCC"));
    EXPECT_EQ(clone->TargetHeight, 1.8);
    EXPECT_EQ(clone->Deltas[2], 0.01);
    EXPECT_EQ(clone->OffsetDirection, 90);
    EXPECT_EQ(clone->OffsetDistance, 2.5);
    EXPECT_EQ(clone->AlignChainage, 100);
    EXPECT_EQ(clone->AlignEquationChainage, 101);
    EXPECT_EQ(clone->AlignOffset, -3);
    EXPECT_EQ(clone->AlignDelta, 0.2);
    EXPECT_TRUE(clone->UseInAverageHoriz);
    EXPECT_TRUE(clone->UseInAverageVert);

    // Reset and the transforms leave the set-up data alone.
    clone->Reset();
    clone->TransformWithHeight(DexPosition3D(1, 1, 1), 2, 2, 2, 30);
    EXPECT_EQ(clone->InstrumentHeight, 1.55);
    EXPECT_EQ(clone->AlignChainage, 100);
}

} // namespace
