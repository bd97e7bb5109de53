#include "LiveTestObjects.h"

#include "serialization/PendingChanges.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

std::vector<boost::uuids::uuid> ListedIds(const PendingChanges& changes)
{
    std::vector<boost::uuids::uuid> ids;
    for (const auto& [id, change] : changes) {
        ids.push_back(id);
    }
    return ids;
}

} // namespace

// Each object finds its own entry through the place it keeps, also once the
// entries were cleared and that place holds another object's entry, or a
// removed one.
TEST(PendingChanges, EachObjectFindsOnlyItsOwnEntryAcrossRemovalsAndClears)
{
    RegisterLiveTestClasses();
    StateManager manager(boost::uuids::uuid {}, false);
    const TestNode& a = *Create<TestNode>(manager);
    const TestNode& b = *Create<TestNode>(manager);
    const TestNode& c = *Create<TestNode>(manager);
    PendingChanges changes;
    EXPECT_EQ(changes.Find(a), nullptr);

    const auto [first, madeFirst] = changes.Add(a, PendingChange {true, nullptr});
    EXPECT_TRUE(madeFirst);
    EXPECT_TRUE(first->whole);
    const auto [again, madeAgain] = changes.Add(a, PendingChange {});
    EXPECT_FALSE(madeAgain);
    EXPECT_EQ(again, first);
    changes.Add(b, PendingChange {});
    changes.Add(c, PendingChange {});
    EXPECT_EQ(changes.size(), 3u);

    changes.Remove(b);
    changes.Remove(b);
    EXPECT_EQ(changes.Find(b), nullptr);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(ListedIds(changes), (std::vector {a.GetObjectId(), c.GetObjectId()}));
    // Listed again after its removal: a new entry, at the end.
    EXPECT_TRUE(changes.Add(b, PendingChange {}).second);
    EXPECT_EQ(ListedIds(changes), (std::vector {a.GetObjectId(), c.GetObjectId(), b.GetObjectId()}));

    changes.Clear();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ListedIds(changes), std::vector<boost::uuids::uuid> {});
    // c now takes the first place, which a still names.
    changes.Add(c, PendingChange {false, nullptr, true});
    EXPECT_EQ(changes.Find(a), nullptr);
    EXPECT_EQ(changes.Find(b), nullptr);
    ASSERT_NE(changes.Find(c), nullptr);
    EXPECT_TRUE(changes.Find(c)->added);
    EXPECT_TRUE(changes.Add(a, PendingChange {}).second);
    EXPECT_EQ(changes.size(), 2u);
    changes.Remove(c);
    EXPECT_EQ(ListedIds(changes), std::vector {a.GetObjectId()});
}
