/*
 * Exercises an alignment object that refers to parts it does not own: which part of a kind is
 * current, when the geometry status falls back to rebuild, how optional values are stored, and
 * what a copy takes over. The parts are locals passed by address, so they have to be alive
 * whenever the alignment uses them. Tests of the status set it to built by hand before a step, so
 * that a rebuild status afterwards can only come from that step.
 */
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"

#include "TestCloner.h"
#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(AlignmentObjectTest, NewObject)
{
    DexAlignment alignment;
    EXPECT_EQ(alignment.GetObjectType(), 9);
    EXPECT_EQ(alignment.GetState(), IDexStateInterface::StateExisting);
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusRebuild);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(alignment.GetPart(kind), nullptr);
    // The variable starts at 7 to show that a getter without a value returns false and leaves its
    // output argument untouched.
    double interval = 7;
    EXPECT_FALSE(alignment.GetStationInterval(interval));
    EXPECT_EQ(interval, 7);
    EXPECT_FALSE(alignment.HasCorridorLeftOffset() || alignment.HasCorridorRightOffset());
}

TEST(AlignmentObjectTest, MakingAPartCurrentKeepsEveryPartOnce)
{
    DexHorizontalAlignment a;
    DexHorizontalAlignment b;
    DexHorizontalAlignment c;
    DexAlignment alignment;
    alignment.SetPart(&a);
    alignment.SetGeometryStatus(DexAlignmentGeometry::StatusBuilt);
    alignment.SetPart(&b);
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusRebuild);
    alignment.SetGeometryStatus(DexAlignmentGeometry::StatusBuilt);
    // This part is already in the list, so it moves to the front and is not added again: [B, A]
    // becomes [A, B] and the count stays 2. The status still falls back to rebuild, because the
    // current part has changed.
    alignment.SetPart(&a);
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusRebuild);
    EXPECT_EQ(alignment.GetPart(IDexAlignmentPart::KindHorizontal), &a);
    EXPECT_EQ(alignment.GetPartCount(IDexAlignmentPart::KindHorizontal), 2); // [A, B]

    alignment.SetPart(&c); // [C, B, A]
    alignment.SetPart(&b); // [B, C, A]
    EXPECT_EQ(alignment.GetHorizontalAlignment(), &b);
    EXPECT_EQ(alignment.GetPartCount(IDexAlignmentPart::KindHorizontal), 3);

    // Cross sections and road strings do not touch the geometry.
    DexCrossSectionSet sections(false);
    alignment.SetGeometryStatus(DexAlignmentGeometry::StatusBuilt);
    alignment.SetPart(&sections);
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusBuilt);
    EXPECT_EQ(alignment.GetPart(IDexAlignmentPart::KindCrossSectionSet), &sections);
}

TEST(AlignmentObjectTest, SettingTheCurrentHorizontalKeepsTheStatus)
{
    DexHorizontalAlignment a;
    DexAlignment alignment;
    alignment.SetHorizontalAlignment(&a);
    alignment.SetGeometryStatus(DexAlignmentGeometry::StatusBuilt);
    // The part is already current, so nothing changes and the built status survives.
    alignment.SetHorizontalAlignment(&a);
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusBuilt);
    // Null is taken as an entry of its own, which brings the count to 2 and makes the current
    // horizontal null. SetPart(nullptr), by contrast, is a failed check.
    alignment.SetHorizontalAlignment(nullptr); // stored like any part
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusRebuild);
    EXPECT_EQ(alignment.GetHorizontalAlignment(), nullptr);
    EXPECT_EQ(alignment.GetPartCount(IDexAlignmentPart::KindHorizontal), 2);
}

TEST(AlignmentObjectTest, WrongPartsAreReported)
{
    DexAlignment alignment;
    int before = Checks("IEAlignment:304");
    alignment.SetPart(nullptr);
    EXPECT_EQ(Checks("IEAlignment:304"), before + 1);
    before = Checks("IEAlignment:341");
    // Valid kinds run from 0 to 3, so 4 is the first one out of range; it gives null as well as a
    // failed check.
    EXPECT_EQ(alignment.GetPart(4), nullptr);
    EXPECT_EQ(Checks("IEAlignment:341"), before + 1);
}

TEST(AlignmentObjectTest, StationIntervalMustBePositive)
{
    DexAlignment alignment;
    double interval = 0;
    EXPECT_FALSE(alignment.SetStationInterval(0));
    EXPECT_FALSE(alignment.SetStationInterval(-5));
    // Comparisons with NaN are false, so a test written as interval <= 0 would let NaN through;
    // the condition has to reject whatever is not greater than 0.
    EXPECT_FALSE(alignment.SetStationInterval(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(alignment.GetStationInterval(interval));
    EXPECT_TRUE(alignment.SetStationInterval(20));
    ASSERT_TRUE(alignment.GetStationInterval(interval));
    EXPECT_EQ(interval, 20);
    // A rejected value must not disturb the stored one: the interval is still 20 afterwards.
    EXPECT_FALSE(alignment.SetStationInterval(0));
    ASSERT_TRUE(alignment.GetStationInterval(interval));
    EXPECT_EQ(interval, 20);
}

TEST(AlignmentObjectTest, UndefinedCorridorOffsetClearsItsFlag)
{
    DexAlignment alignment;
    alignment.SetCorridorLeftOffset(5);
    EXPECT_TRUE(alignment.HasCorridorLeftOffset());
    EXPECT_EQ(alignment.GetCorridorLeftOffset(), 5);
    // NaN is the way to take an offset back: the flag is cleared and the value reads 0. As 0 is
    // also a legal offset, only the flag tells the two apart.
    alignment.SetCorridorLeftOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(alignment.HasCorridorLeftOffset());
    EXPECT_EQ(alignment.GetCorridorLeftOffset(), 0);
    alignment.SetCorridorRightOffset(0);
    EXPECT_TRUE(alignment.HasCorridorRightOffset()); // 0 given is given
    EXPECT_FALSE(alignment.HasCorridorLeftOffset());
}

TEST(AlignmentObjectTest, EvaluatesItsCurrentHorizontalAlignment)
{
    DexHorizontalAlignment horizontal;
    auto line = std::make_unique<DexLine2D>();
    line->SetPoint(DexLine2D::PointStart, DexPosition2D(10, 10));
    line->SetPoint(DexLine2D::PointEnd, DexPosition2D(10, 110));
    horizontal.AddElement(std::move(line));

    DexAlignment alignment;
    double x = 0;
    double y = 0;
    // Without a horizontal part Build succeeds, yet no point can be evaluated, so its result alone
    // does not mean there is geometry.
    EXPECT_TRUE(alignment.Build()); // nothing to convert
    EXPECT_FALSE(alignment.GetPointAtStation(0, x, y));

    alignment.SetPart(&horizontal);
    // Stations count from 500, so 525 lies 25 along the line that runs up from (10, 10), which
    // gives (10, 35). The point is available without another explicit Build after the part was
    // set.
    alignment.SetStartStation(500);
    ASSERT_TRUE(alignment.GetPointAtStation(525, x, y));
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 35, 1e-9);
}

TEST(AlignmentObjectTest, CopyWithoutClonerSharesTheParts)
{
    DexHorizontalAlignment a;
    DexHorizontalAlignment b;
    DexRoadStringSet strings;
    DexAlignment source;
    source.SetName(CJovStringW(u"Road 1"));
    source.SetId(CJovStringW(u"al1"));
    source.SetPart(&a);
    // The part set last is the current one, so the copy has to report this one as its horizontal
    // alignment and still count both.
    source.SetPart(&b);
    source.SetPart(&strings);
    source.SetStartStation(100);
    source.SetLength(900);
    source.SetStationInterval(25);
    source.SetCorridorRightOffset(7.5);
    source.SetDrawProperties(std::make_unique<DexDrawLineProperties>());

    DexAlignment copy;
    // With a null cloner the copy refers to the very same part objects as the source, which is why
    // the pointers are compared with the locals.
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"Road 1"));
    EXPECT_EQ(copy.GetId(), CJovStringW(u"al1"));
    EXPECT_EQ(copy.GetHorizontalAlignment(), &b);
    EXPECT_EQ(copy.GetPartCount(IDexAlignmentPart::KindHorizontal), 2);
    EXPECT_EQ(copy.GetPart(IDexAlignmentPart::KindRoadStringSet), &strings);
    EXPECT_EQ(copy.GetStartStation(), 100);
    EXPECT_EQ(copy.GetLength(), 900);
    double interval = 0;
    ASSERT_TRUE(copy.GetStationInterval(interval));
    EXPECT_EQ(interval, 25);
    EXPECT_TRUE(copy.HasCorridorRightOffset());
    EXPECT_EQ(copy.GetCorridorRightOffset(), 7.5);
    ASSERT_NE(copy.GetDrawProperties(), nullptr);
    // The draw properties are handed over as a unique_ptr, so unlike the parts they are owned, and
    // the copy needs an object of its own.
    EXPECT_NE(copy.GetDrawProperties(), source.GetDrawProperties());
}

TEST(AlignmentObjectTest, CopyWithClonerTakesTheTargetsCopiesOfItsParts)
{
    DexHorizontalAlignment a;
    // The name is needed because the copied part is looked up in the target by kind and name
    // below.
    a.SetName(u"HA");
    DexAlignment source;
    source.SetPart(&a);
    jov::ie::test::TestCloner cloner;
    const int before = Checks("IEAlignment:194");
    DexAlignment copy;
    copy.CopyFrom(source, &cloner.Get());
    DexAlignment second;
    // A second copy through the same cloner must find the part that the first one created. A count
    // of 2 in the target would mean that it was cloned again.
    second.CopyFrom(source, &cloner.Get());
    EXPECT_EQ(Checks("IEAlignment:194"), before);

    // One copy of the part in the target's dictionary, shared by both.
    ASSERT_NE(cloner.Target().FindAlignmentParts(), nullptr);
    IDexAlignmentPart* mapped = cloner.Target().FindAlignmentParts()->FindPart(IDexAlignmentPart::KindHorizontal, u"HA");
    ASSERT_NE(mapped, nullptr);
    EXPECT_NE(mapped, &a);
    EXPECT_EQ(cloner.Target().FindAlignmentParts()->GetPartCount(IDexAlignmentPart::KindHorizontal), 1);
    EXPECT_EQ(copy.GetHorizontalAlignment(), mapped);
    EXPECT_EQ(second.GetHorizontalAlignment(), mapped);
}

} // namespace
