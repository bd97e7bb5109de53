#include "LiveTestObjects.h"

#include "serialization/PendingChanges.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <utility>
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

// A restore noted of an entry stays only while nothing else adds to it: any
// later report of the object, a removal or a clear forgets it, and entries
// made after it note none.
TEST(PendingChanges, ARestoreNotedIsForgottenByAnyLaterReport)
{
    RegisterLiveTestClasses();
    StateManager manager(boost::uuids::uuid {}, false);
    TestNode& a = *Create<TestNode>(manager);
    TestNode& b = *Create<TestNode>(manager);
    TestNode& c = *Create<TestNode>(manager);
    const auto noted = [](const PendingChanges& changes) {
        std::vector<std::pair<boost::uuids::uuid, const StateObject*>> found;
        changes.ForEachWithRestored([&](const boost::uuids::uuid& id, const PendingChange&, const RestoredFrom* from) {
            found.emplace_back(id, from != nullptr ? from->object : nullptr);
        });
        return found;
    };
    using Noted = std::vector<std::pair<boost::uuids::uuid, const StateObject*>>;
    PendingChanges changes;
    changes.SetRestored(a, PendingChange {true, nullptr}, RestoredFrom {&a});
    // Over an entry made before, which takes the change given.
    changes.Add(b, PendingChange {});
    changes.SetRestored(b, PendingChange {true, nullptr}, RestoredFrom {&b});
    ASSERT_NE(changes.Find(b), nullptr);
    EXPECT_TRUE(changes.Find(b)->whole);
    changes.Add(c, PendingChange {true, nullptr});
    EXPECT_EQ(noted(changes), (Noted {{a.GetObjectId(), &a}, {b.GetObjectId(), &b}, {c.GetObjectId(), nullptr}}));

    // Reported again: whatever the restore gave it may have changed since.
    EXPECT_FALSE(changes.Add(a, PendingChange {}).second);
    changes.Remove(b);
    EXPECT_EQ(noted(changes), (Noted {{a.GetObjectId(), nullptr}, {c.GetObjectId(), nullptr}}));
    // Listed anew after its removal, b notes nothing of the entry it had.
    changes.Add(b, PendingChange {});
    changes.SetRestored(c, PendingChange {true, nullptr}, RestoredFrom {&c});
    EXPECT_EQ(noted(changes),
        (Noted {{a.GetObjectId(), nullptr}, {c.GetObjectId(), &c}, {b.GetObjectId(), nullptr}}));

    changes.Clear();
    changes.Add(c, PendingChange {});
    changes.Add(a, PendingChange {});
    EXPECT_EQ(noted(changes), (Noted {{c.GetObjectId(), nullptr}, {a.GetObjectId(), nullptr}}));
}
