/*
 * Checks a pointer list that holds a few entries in place and moves to the heap when it grows, by
 * doing the same operations on a std::vector and comparing the two. The first test uses a list
 * with two places and lengths from 0 to 7, so both kinds of storage and the step between them are
 * covered. The second uses a list with one place and includes null entries.
 */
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
    // The lists hold the addresses of these values, so entries are compared by address and the
    // numbers themselves are not read.
    static const std::array<int, 7> values {0, 1, 2, 3, 4, 5, 6};
    // Lengths 0 to 2 fit in place, and 3 to 7 need the heap.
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
        // Three entries are more than the two places hold, so the assignment meets a target that
        // is already on the heap, for short and long sources alike.
        assigned.push_back(&values[6]);
        assigned.push_back(&values[5]);
        assigned.push_back(&values[4]);
        assigned = list;
        EXPECT_EQ(Items(copy), expected);
        EXPECT_EQ(Items(assigned), expected);
        EXPECT_TRUE(copy == list);
        // An empty list has no front entry to change.
        if (count > 0) {
            // The copies share nothing.
            copy.front() = &values[6];
            EXPECT_EQ(list.front(), &values[0]);
            EXPECT_FALSE(copy == list);
        }

        List moved(std::move(assigned));
        EXPECT_EQ(Items(moved), expected);
        // The list moved from is read on purpose: being empty afterwards is part of what this list
        // promises.
        EXPECT_TRUE(assigned.empty());
        assigned.push_back(&values[3]);
        EXPECT_EQ(Items(assigned), std::vector<const int*> {&values[3]});
        List moveAssigned;
        moveAssigned.push_back(&values[6]);
        moveAssigned = std::move(moved);
        EXPECT_EQ(Items(moveAssigned), expected);

        // Room made ahead keeps what the list holds, and more fits after it.
        for (const std::size_t room : {std::size_t(0), count, count + 1, count + 9}) {
            // A new copy for each size, because the push_back below changes it. Sizes of 0 and
            // count ask for no more than is there and must not drop an entry.
            List reserved(list);
            reserved.reserve(room);
            EXPECT_EQ(Items(reserved), expected) << room;
            reserved.push_back(&values[6]);
            std::vector<const int*> grown = expected;
            grown.push_back(&values[6]);
            EXPECT_EQ(Items(reserved), grown) << room;
        }

        if (count > 1) {
            // Erases from the middle or the end: with two entries the last one goes, with more the
            // later ones have to move up by one. A list of three thereby comes down to the two
            // that would fit in place.
            moveAssigned.erase(moveAssigned.begin() + 1);
            expected.erase(expected.begin() + 1);
            EXPECT_EQ(Items(moveAssigned), expected);
            EXPECT_EQ(moveAssigned.back(), expected.back());
        }
    }
}

// A list of one place in place takes null pointers as any other, in place
// and on the heap, and tells them from no entry at all.
TEST(InlinePointerListTest, OnePlaceInPlaceHoldsNullsAndMoreOnTheHeap)
{
    using One = hl::gui::InlinePointerList<const int*, 1>;
    static const std::array<int, 3> values {0, 1, 2};
    // {} and {nullptr} differ only in size, so a list that took a null in its single place for a
    // free one would fail here.
    const std::vector<std::vector<const int*>> cases = {
        {}, {nullptr}, {&values[0]}, {nullptr, nullptr}, {&values[0], nullptr, &values[2]}, {nullptr, &values[1]}};
    for (const std::vector<const int*>& expected : cases) {
        SCOPED_TRACE(expected.size());
        One list;
        for (const int* value : expected) {
            list.push_back(value);
        }
        EXPECT_EQ(std::vector<const int*>(list.begin(), list.end()), expected);
        EXPECT_EQ(list.size(), expected.size());
        EXPECT_EQ(list.empty(), expected.empty());
        // Copied before the move, so there is still something to compare the moved list with.
        const One copy(list);
        EXPECT_TRUE(copy == list);
        One moved(std::move(list));
        EXPECT_TRUE(moved == copy);
        EXPECT_TRUE(list.empty());
        if (!expected.empty()) {
            // For a list of two this leaves one entry, which may itself be null.
            moved.erase(moved.begin());
            EXPECT_EQ(std::vector<const int*>(moved.begin(), moved.end()),
                std::vector<const int*>(expected.begin() + 1, expected.end()));
        }
        moved.clear();
        EXPECT_TRUE(moved.empty());
        // A null pushed after clear() has to count as an entry again.
        moved.push_back(nullptr);
        EXPECT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved.front(), nullptr);
    }
}

} // namespace
