#include "gui/graphics/InlinePointerList.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using List = hl::gui::InlinePointerList<const int*, 2>;

std::vector<const int*> Items(const List& list)
{
    return {list.begin(), list.end()};
}

// Lists in place and on the heap keep their order through growth, copies,
// moves and erasures, and a list moved from is empty and usable again.
TEST(InlinePointerListTest, KeepsItsOrderInPlaceAndOnTheHeapThroughCopiesMovesAndErasures)
{
    static const std::array<int, 7> values {0, 1, 2, 3, 4, 5, 6};
    for (std::size_t count = 0; count <= values.size(); ++count) {
        SCOPED_TRACE(count);
        List list;
        std::vector<const int*> expected;
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(&values[i]);
            expected.push_back(&values[i]);
        }
        EXPECT_EQ(Items(list), expected);
        EXPECT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);

        List copy(list);
        List assigned;
        assigned.push_back(&values[6]);
        assigned.push_back(&values[5]);
        assigned.push_back(&values[4]);
        assigned = list;
        EXPECT_EQ(Items(copy), expected);
        EXPECT_EQ(Items(assigned), expected);
        EXPECT_TRUE(copy == list);
        if (count > 0) {
            // The copies share nothing.
            copy.front() = &values[6];
            EXPECT_EQ(list.front(), &values[0]);
            EXPECT_FALSE(copy == list);
        }

        List moved(std::move(assigned));
        EXPECT_EQ(Items(moved), expected);
        EXPECT_TRUE(assigned.empty());
        assigned.push_back(&values[3]);
        EXPECT_EQ(Items(assigned), std::vector<const int*> {&values[3]});
        List moveAssigned;
        moveAssigned.push_back(&values[6]);
        moveAssigned = std::move(moved);
        EXPECT_EQ(Items(moveAssigned), expected);

        if (count > 1) {
            moveAssigned.erase(moveAssigned.begin() + 1);
            expected.erase(expected.begin() + 1);
            EXPECT_EQ(Items(moveAssigned), expected);
            EXPECT_EQ(moveAssigned.back(), expected.back());
        }
    }
}

} // namespace
