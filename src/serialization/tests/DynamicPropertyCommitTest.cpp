// Commits of objects whose dynamic properties alone changed, as when a view
// stores a position on every object it shows: the stored state equals a
// whole store of the object, the fields that stayed are the records of the
// state before, and undo and redo bring back each state exactly.

#include "LiveTestObjects.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

// Whether the stored state is what storing the live object whole gives.
::testing::AssertionResult StoredAsWhole(const Snapshot& snapshot, StateObject& object)
{
    Snapshot whole(Snapshot::Tag {}, "whole", nullptr, 1);
    whole.StoreObject(object);
    const SnapshotObject& expected = whole.GetObject(object.GetObjectId());
    if (!snapshot.HasObject(object.GetObjectId())) {
        return ::testing::AssertionFailure() << "not stored";
    }
    const SnapshotObject& stored = snapshot.GetObject(object.GetObjectId());
    for (const auto& [fieldId, field] : expected) {
        const SnapshotField* other = stored.GetField(fieldId);
        if (other == nullptr || !(*other == field)) {
            return ::testing::AssertionFailure() << "field " << fieldId << " differs";
        }
    }
    if (stored.GetFieldCount() != expected.GetFieldCount()) {
        return ::testing::AssertionFailure()
            << stored.GetFieldCount() << " fields stored, " << expected.GetFieldCount() << " expected";
    }
    if (!(stored == expected)) {
        return ::testing::AssertionFailure() << "class, version or times differ";
    }
    return ::testing::AssertionSuccess();
}

// The ids of the fields whose records the two stored states do not share.
std::vector<std::string> GetFieldsNotShared(const SnapshotObject& before, const SnapshotObject& after)
{
    std::vector<std::string> ids;
    for (const auto& [fieldId, field] : after) {
        const SnapshotField* earlier = before.GetField(fieldId);
        if (earlier != &field) {
            ids.push_back(fieldId);
        }
    }
    return ids;
}

class DynamicPropertyCommitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        m_manager.SetFixedCurrentTime(m_time);
        Transaction transaction(m_manager.GetTransactionManager());
        for (int i = 0; i < 50; ++i) {
            auto* node = Create<TestNode>(m_manager);
            node->m_name.SetValueImpl("node " + std::to_string(i));
            node->m_numbers.SetValueImpl(std::vector<int>(5, i));
            node->SetDynamicProperty("Task/row", i);
            node->SetDynamicProperty("GanttView/row", 100 + i);
            node->SetDynamicProperty("note", std::string("text ") + std::to_string(i));
            m_nodes.push_back(node);
        }
        transaction.Commit("create");
        m_manager.SetTransactionRequired(true);
    }

    void Tick()
    {
        m_time += boost::posix_time::seconds(1);
        m_manager.SetFixedCurrentTime(m_time);
    }

    // Every node stored afresh.
    std::map<const TestNode*, std::unique_ptr<Snapshot>> StoreNodes() const
    {
        std::map<const TestNode*, std::unique_ptr<Snapshot>> states;
        for (TestNode* node : m_nodes) {
            auto snapshot = std::make_unique<Snapshot>(Snapshot::Tag {}, "node", nullptr, 1);
            snapshot->StoreObject(*node);
            states.emplace(node, std::move(snapshot));
        }
        return states;
    }

    ::testing::AssertionResult NodesAre(const std::map<const TestNode*, std::unique_ptr<Snapshot>>& states)
    {
        for (TestNode* node : m_nodes) {
            ::testing::AssertionResult same = StoredAsWhole(*states.at(node), *node);
            if (!same) {
                return same << " (" << node->m_name.GetValueRef() << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    StateManager m_manager {boost::uuids::uuid {}, false};
    HistoryManager& m_history = m_manager.GetHistoryManager();
    boost::posix_time::ptime m_time = boost::posix_time::time_from_string("2024-05-06 07:00:00");
    std::vector<TestNode*> m_nodes;
};

// One edit of the first node within one step, and the fields that a commit
// storing only what changed stores anew (the others keep their records).
struct EditCase {
    const char* name;
    std::function<void(TestNode&)> edit;
    std::vector<std::string> storedAnew;
};

TEST_F(DynamicPropertyCommitTest, ACommitStoresTheObjectAsAWholeStoreWouldAndUndoRedoReturnEachState)
{
    const std::vector<EditCase> cases = {
        {"a position changed", [](TestNode& node) { node.SetDynamicProperty("Task/row", 7); }, {"_dynamic[1][1]"}},
        {"two positions changed",
            [](TestNode& node) {
                node.SetDynamicProperty("Task/row", 8);
                node.SetDynamicProperty("GanttView/row", 9);
            },
            {"_dynamic[0][1]", "_dynamic[1][1]"}},
        {"a text changed", [](TestNode& node) { node.SetDynamicProperty("note", std::string("other")); },
            {"_dynamic[2][1]"}},
        {"a type changed", [](TestNode& node) { node.SetDynamicProperty("note", 3.5); }, {"_dynamic[2][1]"}},
        // Entries after the new one move up by one.
        {"a property added",
            [](TestNode& node) { node.SetDynamicProperty("Resource/row", 40); },
            {"_dynamic", "_dynamic[1][0]", "_dynamic[1][1]", "_dynamic[2][0]", "_dynamic[2][1]", "_dynamic[3]",
                "_dynamic[3][0]", "_dynamic[3][1]"}},
        // One after all the others: the entries before keep their records.
        {"a property added last", [](TestNode& node) { node.SetDynamicProperty("zone", 4); },
            {"_dynamic", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        {"a property added last without a value", [](TestNode& node) { node.SetDynamicProperty("zone", std::any()); },
            {"_dynamic", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        {"a property added last and set again",
            [](TestNode& node) {
                node.SetDynamicProperty("zone", 5);
                node.SetDynamicProperty("zone", std::string("five"));
            },
            {"_dynamic", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        {"a list added last",
            [](TestNode& node) { node.SetDynamicProperty("zone", std::vector<std::any> {std::any(1), std::any(2)}); },
            {"_dynamic", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]", "_dynamic[3][1][0]", "_dynamic[3][1][1]"}},
        {"a property added last and a position changed",
            [](TestNode& node) {
                node.SetDynamicProperty("zone", 6);
                node.SetDynamicProperty("Task/row", 13);
            },
            {"_dynamic", "_dynamic[1][1]", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        {"a position changed and a property added last",
            [](TestNode& node) {
                node.SetDynamicProperty("Task/row", 14);
                node.SetDynamicProperty("zone", 7);
            },
            {"_dynamic", "_dynamic[1][1]", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        {"two properties added last",
            [](TestNode& node) {
                node.SetDynamicProperty("zone", 8);
                node.SetDynamicProperty("zoo", 9);
            },
            {"_dynamic", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]", "_dynamic[4]", "_dynamic[4][0]",
                "_dynamic[4][1]"}},
        // Before others: the entries after it move one place further,
        // their element records stay where an element was before.
        {"a property added first", [](TestNode& node) { node.SetDynamicProperty("Calendar/row", 41); },
            {"_dynamic", "_dynamic[0][0]", "_dynamic[0][1]", "_dynamic[1][0]", "_dynamic[1][1]", "_dynamic[2][0]",
                "_dynamic[2][1]", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        // The value moved to the place of an equal one keeps that record.
        {"a property added before an equal value",
            [](TestNode& node) { node.SetDynamicProperty("Task/position", node.GetProperty<int>("Task/row", 0)); },
            {"_dynamic", "_dynamic[1][0]", "_dynamic[2][0]", "_dynamic[2][1]", "_dynamic[3]", "_dynamic[3][0]",
                "_dynamic[3][1]"}},
        {"a list added first",
            [](TestNode& node) { node.SetDynamicProperty("Calendar/row", std::vector<std::any> {std::any(3)}); },
            {"_dynamic", "_dynamic[0][0]", "_dynamic[0][1]", "_dynamic[0][1][0]", "_dynamic[1][0]", "_dynamic[1][1]",
                "_dynamic[2][0]", "_dynamic[2][1]", "_dynamic[3]", "_dynamic[3][0]", "_dynamic[3][1]"}},
        {"a property removed and another added last",
            [](TestNode& node) {
                node.RemoveDynamicProperty("note");
                node.SetDynamicProperty("zone", 10);
            },
            {"_dynamic[2][0]", "_dynamic[2][1]"}},
        {"a property removed", [](TestNode& node) { node.RemoveDynamicProperty("note"); }, {"_dynamic"}},
        {"every property removed",
            [](TestNode& node) {
                node.RemoveDynamicProperty("note");
                node.RemoveDynamicProperty("Task/row");
                node.RemoveDynamicProperty("GanttView/row");
            },
            {"_dynamic"}},
        // With another field changed as well, the object is stored whole.
        {"a position and the name changed",
            [](TestNode& node) {
                node.SetDynamicProperty("Task/row", 11);
                node.m_name.SetValueImpl("renamed");
            },
            {"name", "_dynamic[1][1]"}},
        {"the name and then a position changed",
            [](TestNode& node) {
                node.m_name.SetValueImpl("renamed");
                node.SetDynamicProperty("Task/row", 12);
            },
            {"name", "_dynamic[1][1]"}},
        {"a position changed twice",
            [](TestNode& node) {
                node.SetDynamicProperty("Task/row", 30);
                node.SetDynamicProperty("Task/row", 31);
            },
            {"_dynamic[1][1]"}},
        // A value that stores as a container in place of one that did not,
        // and back: the fields below it come and go.
        {"a list in place of a text",
            [](TestNode& node) { node.SetDynamicProperty("note", std::vector<std::any> {std::any(1), std::any(2.5)}); },
            {"_dynamic[2][1]", "_dynamic[2][1][0]", "_dynamic[2][1][1]"}},
        {"a position changed and a property removed",
            [](TestNode& node) {
                node.SetDynamicProperty("Task/row", 32);
                node.RemoveDynamicProperty("GanttView/row");
            },
            {"_dynamic", "_dynamic[0][0]", "_dynamic[0][1]", "_dynamic[1][0]", "_dynamic[1][1]"}},
        {"a property removed and a position changed",
            [](TestNode& node) {
                node.RemoveDynamicProperty("note");
                node.SetDynamicProperty("Task/row", 33);
            },
            {"_dynamic", "_dynamic[1][1]"}},
    };
    ASSERT_LE(cases.size(), m_nodes.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const EditCase& editCase = cases[index];
        SCOPED_TRACE(editCase.name);
        // Each on a node of its own, as it was made.
        TestNode& node = *m_nodes[index];
        const auto before = StoreNodes();
        const SnapshotObject stored = m_history.GetFullSnapshot().GetObject(node.GetObjectId());
        Tick();
        {
            Transaction transaction(m_manager.GetTransactionManager());
            editCase.edit(node);
            transaction.Commit(editCase.name);
        }
        const auto after = StoreNodes();
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), node));
        const SnapshotObject& now = m_history.GetFullSnapshot().GetObject(node.GetObjectId());
        EXPECT_EQ(GetFieldsNotShared(stored, now), editCase.storedAnew);

        m_history.Undo();
        EXPECT_TRUE(NodesAre(before));
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), node));
        m_history.Redo();
        EXPECT_TRUE(NodesAre(after));
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), node));
    }
}

// A position changed and changed back within one step is no change: no step
// remains, and the stored state keeps every record it had.
TEST_F(DynamicPropertyCommitTest, APositionChangedBackLeavesNoStep)
{
    TestNode& node = *m_nodes[3];
    const Snapshot* head = &m_history.GetHead();
    const SnapshotObject stored = m_history.GetFullSnapshot().GetObject(node.GetObjectId());
    Tick();
    {
        Transaction transaction(m_manager.GetTransactionManager());
        node.SetDynamicProperty("Task/row", 99);
        node.SetDynamicProperty("Task/row", 3);
        transaction.Commit("back");
    }
    EXPECT_EQ(&m_history.GetHead(), head);
    EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), node));
    EXPECT_TRUE(GetFieldsNotShared(stored, m_history.GetFullSnapshot().GetObject(node.GetObjectId())).empty());
}

// A view that sorts stores a position on every object in one step.
TEST_F(DynamicPropertyCommitTest, PositionsOfEveryObjectAreOneStepThatUndoAndRedoReturnExactly)
{
    const auto before = StoreNodes();
    Tick();
    {
        Transaction transaction(m_manager.GetTransactionManager());
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            // Reversed, and one left where it was.
            const int row = i == 10 ? 10 : static_cast<int>(m_nodes.size() - 1 - i);
            m_nodes[i]->SetDynamicProperty("Task/row", row);
        }
        transaction.Commit("Change row order");
    }
    const auto after = StoreNodes();
    EXPECT_EQ(m_history.GetHead().GetName(), "Change row order");
    // The one left where it was is no change.
    EXPECT_EQ(m_history.GetHead().GetChanged().size(), m_nodes.size() - 1);
    EXPECT_EQ(m_history.GetHead().GetChanged().count(m_nodes[10]->GetObjectId()), 0U);
    EXPECT_TRUE(NodesAre(after));
    for (TestNode* node : m_nodes) {
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), *node));
    }

    for (int round = 0; round < 2; ++round) {
        m_history.Undo();
        EXPECT_TRUE(NodesAre(before));
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            EXPECT_EQ(m_nodes[i]->GetProperty<int>("Task/row", -1), static_cast<int>(i));
        }
        m_history.Redo();
        EXPECT_TRUE(NodesAre(after));
        for (TestNode* node : m_nodes) {
            EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), *node));
        }
    }
}

// Objects that had no dynamic property get one, then a position before it
// and another property between the two, as a first sort stores positions
// on objects that carry a colour: each step stores what a whole store
// would, and undo and redo return each state exactly.
TEST_F(DynamicPropertyCommitTest, FirstPropertiesOfObjectsWithoutAnyAreStoredAsAWholeStoreWould)
{
    std::vector<TestNode*> fresh;
    {
        Transaction transaction(m_manager.GetTransactionManager());
        for (int i = 0; i < 20; ++i) {
            auto* node = Create<TestNode>(m_manager);
            node->m_name.SetValueImpl("fresh " + std::to_string(i));
            fresh.push_back(node);
        }
        transaction.Commit("create more");
    }
    m_nodes.insert(m_nodes.end(), fresh.begin(), fresh.end());
    const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
        {"color", {"_dynamic", "_dynamic[0]", "_dynamic[0][0]", "_dynamic[0][1]"}},
        {"Task/row",
            {"_dynamic", "_dynamic[0][0]", "_dynamic[0][1]", "_dynamic[1]", "_dynamic[1][0]", "_dynamic[1][1]"}},
        {"Task/rowHeight", {"_dynamic", "_dynamic[1][0]", "_dynamic[1][1]", "_dynamic[2]", "_dynamic[2][0]", "_dynamic[2][1]"}},
    };
    std::vector<std::map<const TestNode*, std::unique_ptr<Snapshot>>> states;
    states.push_back(StoreNodes());
    for (const auto& [key, storedAnew] : steps) {
        SCOPED_TRACE(key);
        std::vector<SnapshotObject> stored;
        for (TestNode* node : fresh) {
            stored.push_back(m_history.GetFullSnapshot().GetObject(node->GetObjectId()));
        }
        Tick();
        {
            Transaction transaction(m_manager.GetTransactionManager());
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                // Values of each key apart from those of the others.
                fresh[i]->SetDynamicProperty(key, static_cast<int>(1000 * key.size() + fresh.size() - i));
            }
            transaction.Commit("Change row order");
        }
        states.push_back(StoreNodes());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), *fresh[i]));
            EXPECT_EQ(GetFieldsNotShared(stored[i], m_history.GetFullSnapshot().GetObject(fresh[i]->GetObjectId())),
                storedAnew);
        }
    }
    EXPECT_TRUE(NodesAre(states.back()));
    for (std::size_t back = steps.size(); back > 0; --back) {
        m_history.Undo();
        EXPECT_TRUE(NodesAre(states[back - 1]));
    }
    for (std::size_t forward = 1; forward <= steps.size(); ++forward) {
        m_history.Redo();
        EXPECT_TRUE(NodesAre(states[forward]));
    }
    for (TestNode* node : fresh) {
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), *node));
    }
}

// Rolled back, the positions are as before and the next commit stores
// whole again what changes then.
TEST_F(DynamicPropertyCommitTest, ARolledBackChangeOfPositionsLeavesNothingBehind)
{
    const auto before = StoreNodes();
    const Snapshot* head = &m_history.GetHead();
    {
        Transaction transaction(m_manager.GetTransactionManager());
        for (TestNode* node : m_nodes) {
            node->SetDynamicProperty("Task/row", 0);
        }
        transaction.Rollback();
    }
    EXPECT_EQ(&m_history.GetHead(), head);
    EXPECT_TRUE(NodesAre(before));
    {
        Transaction transaction(m_manager.GetTransactionManager());
        m_nodes.front()->m_value.SetValueImpl(5);
        transaction.Commit("value");
    }
    EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), *m_nodes.front()));
}

} // namespace
