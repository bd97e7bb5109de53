#include "gui/widgets/ItemChildLists.h"

#include "gui/widgets/StandardItem.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace hl::gui {
namespace {

// Items side by side in one array collide in the table far more than items
// all over the heap: taking some out must leave every other one found, its
// list where it was, through many rounds of growing.
TEST(ItemChildListsTest, TakingListsOutLeavesTheOthersFoundWhereTheyWere)
{
    std::vector<StandardItem> items(600);
    ItemChildLists lists;
    std::vector<ItemChildLists::List*> made;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ItemChildLists::List& list = lists.Make(&items[i]);
        list.assign(i % 5 + 1, &items[i]);
        made.push_back(&list);
    }
    for (std::size_t i = 0; i < items.size(); i += 3) {
        const ItemChildLists::List taken = lists.Take(&items[i]);
        ASSERT_EQ(taken.size(), i % 5 + 1) << i;
        EXPECT_EQ(taken.front(), &items[i]);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        ItemChildLists::List* found = lists.Find(&items[i]);
        if (i % 3 == 0) {
            EXPECT_EQ(found, nullptr) << i;
            continue;
        }
        ASSERT_EQ(found, made[i]) << i;
        EXPECT_EQ(found->size(), i % 5 + 1) << i;
    }
    // Trimmed, every list stays where it was with its items, in their order.
    for (std::size_t i = 1; i < items.size(); i += 3) {
        made[i]->push_back(&items[0]);
    }
    lists.Trim();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % 3 == 0) {
            continue;
        }
        ASSERT_EQ(lists.Find(&items[i]), made[i]) << i;
        std::vector<StandardItem*> expected(i % 5 + 1, &items[i]);
        if (i % 3 == 1) {
            expected.push_back(&items[0]);
        }
        EXPECT_EQ(*made[i], expected) << i;
        EXPECT_EQ(made[i]->capacity(), made[i]->size()) << i;
    }
    EXPECT_TRUE(lists.Take(&items[0]).empty()) << "taken once already";
    // A list made again starts empty, also where it reuses a taken one.
    EXPECT_TRUE(lists.Make(&items[0]).empty());
    EXPECT_THROW(lists.Make(&items[1]), std::logic_error);
    lists.Clear();
    EXPECT_EQ(lists.Find(&items[1]), nullptr);
    EXPECT_TRUE(lists.Take(&items[1]).empty());
}

} // namespace
} // namespace hl::gui
