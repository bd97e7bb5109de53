/*
 * Checks a table of correction values together with its passport, which describes the area, the
 * steps and the traversal order. The tests cover defaults, equality, copying and the row length
 * derived from the passport. Copies share the value array but have their own fields, a difference
 * that matters to code that changes a copy.
 */
#include "ieObjects/IECorrectionTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace jov::ie::cs_utils;

// The list's elements live no longer than the call, so they are copied into a new array. The
// shared_array releases it with delete[] when its last owner goes.
boost::shared_array<double> MakeValues(std::initializer_list<double> values)
{
    boost::shared_array<double> array(new double[values.size()]);
    int i = 0;
    for (double v : values)
        array[i++] = v;
    return array;
}

TEST(CorrectionTableTest, DefaultsFollowTheKind)
{
    const CorrectionTable table(ckGrid);
    EXPECT_EQ(table.Passport.DataDimension, 3);
    EXPECT_EQ(table.Passport.TraversalOrder, 3);
    EXPECT_EQ(table.HeightProcessMethod, 3);
    EXPECT_EQ(table.Passport.Area.CoordinateKind, ckGrid);
    EXPECT_EQ(table.GetValueCount(), 0);
    EXPECT_FALSE(table.GetValues());
}

TEST(CorrectionTableTest, EqualityComparesEveryFieldAndValue)
{
    CorrectionTable a;
    a.SetValues(MakeValues({1.0, 2.0, 3.0}), 3);
    CorrectionTable b;
    // The NaN sits where the other table has 2.0, so equality holds only if that one value is
    // skipped.
    b.SetValues(MakeValues({1.0, std::numeric_limits<double>::quiet_NaN(), 3.0}), 3);
    EXPECT_TRUE(a == b) << "a NaN value matches anything";

    b.SetValues(MakeValues({1.0, 2.5, 3.0}), 3);
    EXPECT_FALSE(a == b);
    // A different count is a difference, even though the first two values agree.
    b.SetValues(MakeValues({1.0, 2.0}), 2);
    EXPECT_FALSE(a == b);

    // Each variant starts again from a copy of a, so exactly one field differs per comparison.
    CorrectionTable c = a;
    c.Passport.TraversalOrder = 0;
    EXPECT_FALSE(a == c);
    c = a;
    c.Passport.Area.CoordinateKind = ckGrid;
    EXPECT_FALSE(a == c);
    c = a;
    c.VerticalTableQuality = 0.5f;
    EXPECT_FALSE(a == c);
}

TEST(CorrectionTableTest, CopySharesValuesButNotFields)
{
    CorrectionTable source;
    source.SetValues(MakeValues({4.0, 5.0}), 2);
    CorrectionTable copy = source;
    copy.MeanHeight = 12.0;
    copy.Passport.DataDimension = 1;
    EXPECT_EQ(source.MeanHeight, 0.0);
    EXPECT_EQ(source.Passport.DataDimension, 3);
    // Equal pointers mean one array: a value written through the copy would show in the source as
    // well.
    EXPECT_EQ(copy.GetValues().get(), source.GetValues().get());
}

TEST(CorrectionTableTest, RowLengthFollowsTraversalOrder)
{
    CorrectionTable table(ckGeographic);
    table.Passport.Area = {10.0, 20.0, 11.0, 20.5, ckGeographic};
    table.Passport.LonEastingStep = 0.25;
    table.Passport.LatNorthingStep = 0.25;
    // Rows run along longitude: (20.5-20.0)/0.25 + 1 = 3 nodes, and with 3 values per node a row
    // has 9.
    EXPECT_EQ(table.GetNodesPerRow(), 3);
    EXPECT_EQ(table.GetValuesPerRow(), 9);
    table.Passport.TraversalOrder = 0; // rows along latitude
    // Along latitude it is (11.0-10.0)/0.25 + 1 = 5 nodes.
    EXPECT_EQ(table.GetNodesPerRow(), 5);
    table.Passport.LatNorthingStep = 0.0;
    EXPECT_EQ(table.GetNodesPerRow(), 0) << "no step gives no row";
}

} // namespace
