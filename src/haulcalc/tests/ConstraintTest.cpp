/*
 * Checks the rules that Haul and Constraint enforce on their own, without running the solver. Each
 * test builds hauls between the cut and the fill of the fixture and compares either the resulting
 * state or the error message.
 */
#include "HaulTestSupport.h"

#include "haulcalc/Constraint.h"

#include <gtest/gtest.h>

#include <limits>

namespace hl::haulcalc::test {
namespace {

class ConstraintTest : public ::testing::Test {
protected:
    // Declared first because the tasks keep pointers to these materials, and members are destroyed
    // in reverse order.
    Materials materials;
    // The cut has rows 0 and 1 and slots 0 to 2, the fill below has row 0 and slots 1 and 2, so
    // they share only slots 1 and 2.
    Cut cut{materials.rock, 2, 0, 3};
    Fill fill{materials.embankment, 1, 1, 2};
};

TEST_F(ConstraintTest, HaulChecksRowsAndSlotsOfBothEnds)
{
    Haul haul(cut, 1, 2, fill, 0, materials.rock, nullptr, 4.0, 4.5, {});
    EXPECT_EQ(haul.GetIndex(), -1);
    EXPECT_EQ(haul.GetSimplexMinimum(), 0);
    EXPECT_EQ(haul.GetSimplexMaximum(), std::numeric_limits<double>::max());
    EXPECT_EQ(haul.GetAmount(), 0);
    EXPECT_EQ(haul.GetCost(), 4.0);
    EXPECT_EQ(haul.GetDistance(), 4.5);

    EXPECT_EQ(ErrorOf([&] { Haul(cut, 2, 1, fill, 0, materials.rock, nullptr, 1, 1, {}); }), "Invalid row");
    EXPECT_EQ(ErrorOf([&] { Haul(cut, 0, 1, fill, 1, materials.rock, nullptr, 1, 1, {}); }), "Invalid row");
    // Slot 0 is the cut's but not the fill's.
    EXPECT_EQ(ErrorOf([&] { Haul(cut, 0, 0, fill, 0, materials.rock, nullptr, 1, 1, {}); }), "Invalid timeslot");
    EXPECT_EQ(ErrorOf([&] { Haul(cut, 0, 3, fill, 0, materials.rock, nullptr, 1, 1, {}); }), "Invalid timeslot");
}

TEST_F(ConstraintTest, SimplexBoundsOnlyNarrowAndNeverCross)
{
    Haul haul(cut, 0, 1, fill, 0, materials.rock, nullptr, 1, 1, {});
    haul.UpdateSimplexMaximum(10);
    // The looser limits, 20 after 10 and 1 after 2, must leave the tighter ones in place.
    haul.UpdateSimplexMaximum(20);
    haul.UpdateSimplexMinimum(2);
    haul.UpdateSimplexMinimum(1);
    EXPECT_EQ(haul.GetSimplexMaximum(), 10);
    EXPECT_EQ(haul.GetSimplexMinimum(), 2);
    // A maximum of 1 would fall below the minimum of 2; the message is the text of the failed
    // condition.
    EXPECT_EQ(ErrorOf([&] { haul.UpdateSimplexMaximum(1); }), "m_simplexMaximum >= m_simplexMinimum");
}

TEST_F(ConstraintTest, RowRules)
{
    EXPECT_EQ(ErrorOf([] { Constraint(2, 1, false); }), "m_maximum >= m_minimum");

    Haul first(cut, 0, 1, fill, 0, materials.rock, nullptr, 1, 1, {});
    Haul second(cut, 1, 1, fill, 0, materials.rock, nullptr, 1, 1, {});
    Constraint row(0, 5, false);
    // A coefficient this close to zero is refused, and the size of 2 checked further down shows
    // that nothing was added.
    EXPECT_EQ(ErrorOf([&] { row.AddHaul(first, 1e-12); }), "false");
    EXPECT_FALSE(row.IsBound());
    row.AddHaul(first, 0.5);
    EXPECT_TRUE(row.IsBound());
    // A second haul ends the bound state, so IsBound is final only once all hauls are in.
    row.AddHaul(second, -1.0);
    EXPECT_FALSE(row.IsBound());
    // Stops the test on a wrong size, since the lines after it read element 1.
    ASSERT_EQ(row.GetHauls().size(), 2U);
    EXPECT_EQ(row.GetHauls()[1].first, &second);
    EXPECT_EQ(row.GetHauls()[1].second, -1.0);

    // A row with slack stays a row even with a single haul.
    Constraint mustHaul(5, 5, true);
    mustHaul.AddHaul(first, 1.0);
    EXPECT_FALSE(mustHaul.IsBound());
    EXPECT_EQ(mustHaul.GetSlackColumn(), -1);
}

} // namespace
} // namespace hl::haulcalc::test
