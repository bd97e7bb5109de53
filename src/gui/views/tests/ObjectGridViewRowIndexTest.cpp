/*
 * Checks the lookup from an object to its row before sorting, after it and after clearing. For
 * each case the rows are added and every added object must be found; then the index is sorted and
 * compared with the expected rows, which also name objects that were not added. The objects are
 * bare addresses inside one array.
 */
#include "gui/views/ObjectGridViewRowIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace hl::gui {
namespace {

// Objects told apart by their addresses alone: the index never reads them.
domain::Object* ObjectAt(int which)
{
    // Static, so the same number gives the same address on each call, and addresses rise with
    // which, whose range is 0 to 7.
    static std::array<double, 8> storage {};
    return reinterpret_cast<domain::Object*>(&storage[static_cast<std::size_t>(which)]);
}

std::optional<int> RowOf(const ObjectGridViewRowIndex& index, int which)
{
    const int* row = index.Find(ObjectAt(which));
    return row ? std::optional<int>(*row) : std::nullopt;
}

TEST(ObjectGridViewRowIndexTest, FindsEachObjectsRowBeforeAndAfterTheSort)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> added;
        bool keepLast;
        std::vector<std::pair<int, std::optional<int>>> expected;
    };
    const std::vector<Case> cases {
        {"in address order", {{0, 5}, {1, 3}, {2, 9}}, false, {{0, 5}, {1, 3}, {2, 9}, {3, std::nullopt}}},
        {"in row order", {{4, 0}, {1, 1}, {6, 2}, {0, 3}}, false, {{4, 0}, {1, 1}, {6, 2}, {0, 3}, {2, std::nullopt}}},
        {"twice, the first kept", {{3, 0}, {1, 1}, {3, 2}}, false, {{3, 0}, {1, 1}}},
        {"twice, the last kept", {{3, 0}, {1, 1}, {3, 2}}, true, {{3, 2}, {1, 1}}},
        {"twice in order, the last kept", {{1, 0}, {1, 1}, {2, 2}}, true, {{1, 1}, {2, 2}}},
        {"none", {}, false, {{0, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectGridViewRowIndex index;
        index.Reserve(c.added.size());
        for (const auto& [which, row] : c.added) {
            index.Add(ObjectAt(which), row);
        }
        // Before the sort, the first row added for an object is found.
        for (const auto& [which, row] : c.added) {
            EXPECT_TRUE(index.Contains(ObjectAt(which)));
        }
        // Sorting leaves one row for each object: object 3, added at rows 0 and 2, keeps row 0, or
        // row 2 with keepLast.
        index.Sort(c.keepLast);
        for (const auto& [which, row] : c.expected) {
            EXPECT_EQ(RowOf(index, which), row) << which;
        }
        std::size_t distinct = 0;
        for (const auto& [which, row] : c.expected) {
            // An entry without a row is an object that must be missing, so the first case expects
            // size 3 from its four entries.
            distinct += row ? 1 : 0;
        }
        EXPECT_EQ(index.GetSize(), distinct);
        index.Clear();
        EXPECT_EQ(index.GetSize(), 0u);
        EXPECT_FALSE(RowOf(index, 0));
    }
}

} // namespace
} // namespace hl::gui
