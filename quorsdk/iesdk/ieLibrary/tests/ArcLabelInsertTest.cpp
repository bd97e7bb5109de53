/*
 * Exercises arcs, circles, text labels, block inserts and object lists through defaults, setters,
 * copying and transforms. The classes react differently to one transform: arcs turn and reduce
 * their angles, labels keep their rotation, and inserts add to theirs without reducing it. Copies
 * made without a cloner share the objects they refer to, so those must stay alive in the test.
 */
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IETextLabel.h"

#include "jov_check_log.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

const DexPosition3D kOrigin(0, 0, 0);

TEST(ArcTest, DefaultsAndValueIndices)
{
    DexArc arc;
    EXPECT_EQ(arc.GetValue(DexArc::Radius), 0);
    // An end height that was not given reads as DBL_MAX, whereas the radius starts at 0.
    // IsValueSet reports both as unset, so callers should ask it instead of comparing numbers.
    EXPECT_EQ(arc.GetValue(DexArc::EndHeight), DBL_MAX);
    EXPECT_FALSE(arc.IsValueSet(DexArc::EndHeight));
    EXPECT_FALSE(arc.IsValueSet(DexArc::Radius));
    arc.SetValue(DexArc::EndHeight, 12);
    EXPECT_TRUE(arc.IsValueSet(DexArc::EndHeight));
    // NaN can be passed in but still counts as not set.
    arc.SetValue(DexArc::ExtraValue, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(arc.IsValueSet(DexArc::ExtraValue));
    // Index 5 takes no value: the 99 is dropped and the read gives 0.
    arc.SetValue(5, 99);
    EXPECT_EQ(arc.GetValue(5), 0);
    EXPECT_FALSE(arc.IsClockwise());
}

TEST(ArcTest, TransformTurnsAnglesWithThePositions)
{
    // Angles are turned by the rotation and brought back into 0 to 360: 300 + 90 = 390 becomes 30,
    // and 10 - 30 = -20 becomes 340. The last row feeds in DBL_MAX and NaN, which must end as 0
    // and not spread through the arithmetic.
    const struct {
        double start, end, rotation, scale;
        double newStart, newEnd;
    } cases[] = {
        {0, 90, 90, 1, 90, 180},
        {300, 350, 90, 2, 30, 80},
        {10, 20, -30, 1, 340, 350},
        {45, 135, 0, 2, 45, 135},
        {DBL_MAX, std::numeric_limits<double>::quiet_NaN(), 10, 1, 0, 0},
    };
    for (const auto& c : cases) {
        DexArc arc;
        arc.GetStation().Set(1, 0, 5);
        arc.SetValue(DexArc::Radius, 10);
        arc.SetValue(DexArc::StartAngle, c.start);
        arc.SetValue(DexArc::EndAngle, c.end);
        arc.SetValue(DexArc::EndHeight, 7);
        arc.Transform(kOrigin, c.scale, c.scale, 1, c.rotation);
        EXPECT_NEAR(arc.GetValue(DexArc::StartAngle), c.newStart, 1e-9) << c.start << " + " << c.rotation;
        EXPECT_NEAR(arc.GetValue(DexArc::EndAngle), c.newEnd, 1e-9) << c.end << " + " << c.rotation;
        EXPECT_GE(arc.GetValue(DexArc::StartAngle), 0);
        EXPECT_LT(arc.GetValue(DexArc::EndAngle), 360);
        EXPECT_EQ(arc.GetValue(DexArc::Radius), 10 * c.scale);
        // The end height is a height and not a length in the plane, so with a z scale of 1 it
        // stays 7 even when the radius doubles.
        EXPECT_EQ(arc.GetValue(DexArc::EndHeight), 7);
        EXPECT_EQ(arc.GetState(), IDexStateInterface::StateExisting);
    }
}

TEST(ArcTest, UnequalScalesMarkArcsAndCirclesDeleted)
{
    DexArc arc;
    arc.GetStation().Set(1, 1, 1);
    arc.SetValue(DexArc::Radius, 4);
    // Scales 2 and 3 would turn the arc into an ellipse, which a single radius cannot describe.
    // The arc is marked deleted instead, and radius and centre keep their old numbers.
    arc.Transform(kOrigin, 2, 3, 1, 0);
    EXPECT_EQ(arc.GetState(), IDexStateInterface::StateDeleted);
    EXPECT_EQ(arc.GetValue(DexArc::Radius), 4);
    EXPECT_EQ(arc.GetStation().X, 1);

    DexCircle circle;
    circle.SetValue(0, 4);
    circle.Transform(kOrigin, 2, 3, 1, 0);
    EXPECT_EQ(circle.GetState(), IDexStateInterface::StateDeleted);
    EXPECT_EQ(circle.GetValue(0), 4);

    DexCircle half;
    half.SetValue(0, 4);
    half.GetStation().Set(2, 2, 0);
    // Equal scales are fine: radius 4 becomes 2 and the centre moves from 2 to 1.
    half.Transform(kOrigin, 0.5, 0.5, 1, 0);
    EXPECT_EQ(half.GetValue(0), 2);
    EXPECT_EQ(half.GetStation().X, 1);
    EXPECT_EQ(half.GetValue(1), 0);
}

TEST(ArcTest, CopyTakesCentreValuesAndDirection)
{
    DexArc source;
    source.SetName(u"Arc");
    source.GetStation().Set(1, 2, 3);
    // Giving each index its own number, i + 1, would expose values that were swapped or skipped in
    // the copy.
    for (int i = 0; i < DexArc::ValueCount; ++i)
        source.SetValue(i, i + 1);
    source.SetClockwise(true);
    auto clone = source.Clone();
    auto& copy = static_cast<DexArc&>(*clone);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"Arc"));
    EXPECT_EQ(copy.GetStation().Y, 2);
    for (int i = 0; i < DexArc::ValueCount; ++i)
        EXPECT_EQ(copy.GetValue(i), i + 1);
    EXPECT_TRUE(copy.IsClockwise());

    DexCircle circle;
    circle.SetValue(0, 8);
    auto circleClone = circle.Clone();
    EXPECT_EQ(static_cast<DexCircle&>(*circleClone).GetValue(0), 8);
}

TEST(TextLabelTest, RotationIsKeptWithinAFullTurn)
{
    // Whole turns are added or removed: -90 + 360 = 270 and 725 - 720 = 5. A full 360 is stored as
    // 0, so the upper end is excluded.
    const std::pair<double, double> cases[] = {{-90, 270}, {725, 5}, {360, 0}, {45, 45}};
    for (const auto& [given, stored] : cases) {
        DexTextLabel label;
        label.SetRotation(given);
        EXPECT_DOUBLE_EQ(label.GetRotation(), stored) << given;
    }
}

TEST(TextLabelTest, LineSpaceFactorOutsideItsRangeIsRefused)
{
    // Both 0.5 and 4 are accepted, while 0, 4.5, negative numbers and NaN are not. A refused
    // factor leaves the default 1.0 in place and writes one log line.
    const struct {
        double factor;
        bool taken;
    } cases[] = {
        {4, true}, {0.5, true}, {0, false}, {4.5, false}, {-1, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        DexTextLabel label;
        const int before = CountLogLines("IEObjects:1866");
        label.SetLineSpaceFactor(c.factor);
        EXPECT_EQ(label.GetLineSpaceFactor(), c.taken ? c.factor : 1.0) << c.factor;
        EXPECT_EQ(CountLogLines("IEObjects:1866"), before + (c.taken ? 0 : 1)) << c.factor;
    }
}

TEST(TextLabelTest, DefaultsCopyAndTransform)
{
    DexTextLabel label;
    EXPECT_EQ(label.GetInsertionMode(), DexTextLabel::InsertionMode(2, 2));
    double width = -1, height = -1;
    EXPECT_FALSE(label.GetBoundingBox(width, height));
    // When there is no box the outputs are left alone, so a caller must look at the return value
    // before using them.
    EXPECT_EQ(width, -1);

    DexTextLabel source;
    source.SetText(u"Hello");
    source.SetFontName(u"Sans");
    source.SetRotation(45);
    source.SetHeight(2.5);
    source.SetInsertionMode({1, 4});
    source.SetBold(true);
    source.SetOpaque(true);
    source.SetDynamicSize(true);
    source.SetLineSpaceFactor(2);

    DexTextLabel target;
    // The target gets a box first. Without it, the check after the copy would pass even if
    // CopyFrom ignored the box.
    target.SetBoundingBox(3, 4);
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetText(), CJovStringW(u"Hello"));
    EXPECT_EQ(target.GetFontName(), CJovStringW(u"Sans"));
    EXPECT_EQ(target.GetRotation(), 45);
    EXPECT_EQ(target.GetHeight(), 2.5);
    EXPECT_EQ(target.GetInsertionMode(), DexTextLabel::InsertionMode(1, 4));
    EXPECT_TRUE(target.IsBold());
    EXPECT_FALSE(target.IsItalic());
    EXPECT_TRUE(target.IsOpaque());
    EXPECT_TRUE(target.IsDynamicSize());
    EXPECT_EQ(target.GetLineSpaceFactor(), 2);
    // The source had no box, so the copy has none either.
    EXPECT_FALSE(target.GetBoundingBox(width, height));

    target.GetStation().Set(1, 0, 0);
    target.Transform(kOrigin, 2, 2, 1, 90);
    // (1, 0) scaled by 2 is (2, 0), and a quarter turn takes it to (0, 2). The label's own
    // rotation does not follow.
    EXPECT_NEAR(target.GetStation().Y, 2, 1e-12);
    EXPECT_EQ(target.GetRotation(), 45);
}

TEST(BlockInsertTest, TransformScalesPerAxisAndAddsRotationUnreduced)
{
    DexBlockInsert insert;
    insert.SetScale(0, 1.5);
    insert.SetScale(1, 2);
    // The insert scales in two axes; the 9 given for a third one is not kept and reads 0 below.
    insert.SetScale(2, 9);
    insert.SetRotation(355);
    insert.GetStation().Set(1, 1, 0);
    insert.Transform(kOrigin, 2, 3, 1, 10);
    // Each axis is multiplied by its own factor, 1.5 * 2 = 3 and 2 * 3 = 6. Unequal factors
    // therefore do not mark an insert as deleted.
    EXPECT_EQ(insert.GetScale(0), 3);
    EXPECT_EQ(insert.GetScale(1), 6);
    EXPECT_EQ(insert.GetScale(2), 0);
    // 355 + 10 is kept as 365, so code reading the rotation cannot assume a value below 360.
    EXPECT_EQ(insert.GetRotation(), 365);
    EXPECT_EQ(insert.GetState(), IDexStateInterface::StateExisting);
}

TEST(BlockInsertTest, CopyWithoutClonerSharesTheDefinition)
{
    auto definition = boost::make_shared<DexBlockDefinition>();
    DexBlockInsert source;
    source.SetName(u"I");
    source.SetTextAttribute(u"t");
    source.SetScale(0, 2);
    source.SetScale(1, 4);
    source.SetRotation(30);
    source.SetBlockDefinition(definition);

    auto clone = source.Clone();
    auto& copy = static_cast<DexBlockInsert&>(*clone);
    EXPECT_EQ(copy.GetBlockDefinition(), definition);
    // The three owners are the local pointer, the source and the copy; a cloned definition would
    // have left the count at 2.
    EXPECT_EQ(definition.use_count(), 3);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"I"));
    EXPECT_EQ(copy.GetTextAttribute(), CJovStringW(u"t"));
    EXPECT_EQ(copy.GetScale(1), 4);
    EXPECT_EQ(copy.GetRotation(), 30);

    DexBlockInsert without;
    // Copying from an insert without a definition clears the one held before instead of keeping
    // it.
    copy.CopyFrom(without, nullptr);
    EXPECT_FALSE(copy.GetBlockDefinition());
}

std::unique_ptr<DexDesignPoint> PointWithId(const char16_t* id)
{
    auto point = std::make_unique<DexDesignPoint>();
    point->SetId(CJovStringW(id));
    return point;
}

TEST(ObjectListTest, IteratesInIdOrderUntilReset)
{
    auto b2 = PointWithId(u"B2");
    auto a1 = PointWithId(u"A1");
    DexObjectList list;
    EXPECT_EQ(list.NextObject(), nullptr);
    // The list takes plain pointers and does not own the objects, so the unique pointers above
    // must outlive its use.
    list.AddObject(b2.get());
    list.AddObject(a1.get());
    list.AddObject(nullptr);
    EXPECT_EQ(list.GetObjectCount(), 2);
    EXPECT_TRUE(list.IsObjectList());

    list.ResetIteration();
    // A1 comes before B2 although it was added later: the order follows the ids, not the
    // insertion.
    EXPECT_EQ(list.NextObject(), a1.get());
    EXPECT_EQ(list.NextObject(), b2.get());
    EXPECT_EQ(list.NextObject(), nullptr);
    // The end is stable: further calls keep returning null until the iteration is reset.
    EXPECT_EQ(list.NextObject(), nullptr);
    list.ResetIteration();
    EXPECT_EQ(list.NextObject(), a1.get());
}

TEST(ObjectListTest, OneIdTwiceKeepsTheSecondObject)
{
    auto first = PointWithId(u"X");
    auto second = PointWithId(u"X");
    DexObjectList list;
    list.AddObject(first.get());
    list.AddObject(second.get());
    // The id is the key, so a second object with the same id replaces the first, and the count
    // stays at 1.
    EXPECT_EQ(list.GetObjectCount(), 1);
    list.ResetIteration();
    EXPECT_EQ(list.NextObject(), second.get());
}

TEST(ObjectListTest, CopyWithoutClonerTakesTheSameObjects)
{
    auto a = PointWithId(u"A");
    auto b = PointWithId(u"B");
    auto c = PointWithId(u"C");
    DexObjectList source;
    source.SetName(u"S");
    source.SetId(u"s");
    source.AddObject(a.get());
    source.AddObject(b.get());
    DexObjectList target;
    target.AddObject(c.get());
    // Places the cursor on an entry that the copy is about to replace. Using it afterwards would
    // touch a removed entry, so CopyFrom has to leave the iteration at its end.
    target.ResetIteration();
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetName(), CJovStringW(u"S"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"s"));
    // The entry for C is gone: the copy replaces the content and does not merge, which would give
    // 3.
    EXPECT_EQ(target.GetObjectCount(), 2);
    // The cursor of the replaced entries is not used any more.
    EXPECT_EQ(target.NextObject(), nullptr);
    target.ResetIteration();
    EXPECT_EQ(target.NextObject(), a.get());
}

} // namespace
