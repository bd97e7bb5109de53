// Commits of objects of which a few static values alone changed, as the
// places of thousands of siblings when an early one goes: the stored state
// equals a whole store of the object, only those values are stored anew,
// and undo and redo bring back each state exactly, restoring the object
// whole whenever anything else of it changed too.

#include "LiveTestObjects.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/uuid/random_generator.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

// A numbered object: its place is kept up by others and follows nothing.
class TestPlacedNode : public StateObject {
public:
    static boost::uuids::uuid ClassId() { return MakeId("8b0f3c52-6d1e-4c7a-9e21-5a4d3b2c1f07"); }

    TestPlacedNode(StateManager& manager, const boost::uuids::uuid& objectId)
        : StateObject(manager, objectId)
    {
    }
    explicit TestPlacedNode(StateManager& manager)
        : StateObject(manager, boost::uuids::random_generator()())
    {
    }

    const char* GetClassName() const override { return "hl::serialization::test::TestPlacedNode"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    // Only the place may be put back on its own. The rank is left out on purpose of the cases
    // below: it is reported in the same way, yet an undo that touches it has to restore the whole
    // object.
    bool IsRestoredInPlace(std::string_view fieldId) const override { return fieldId == "place"; }
    // Counts the runs of this step, which is how the tests tell a whole restore from one that only
    // put the place back.
    void RestoreSubjects() override
    {
        StateObject::RestoreSubjects();
        ++m_wholeRestores;
    }

    void SetPlace(int place)
    {
        // Reported before the write, and also when the place stays the same, so it is left to the
        // commit to find out whether the value really differs.
        NotifyStaticValueChange(m_place);
        m_place.SetValueDirect(place);
    }
    int GetPlace() const { return m_place.GetValueRef(); }
    // Another value reported alone, which the object restores whole.
    void SetRank(int rank)
    {
        NotifyStaticValueChange(m_rank);
        m_rank.SetValueDirect(rank);
    }

    // The name given here is the field id that IsRestoredInPlace compares with and that the
    // storedAnew lists use; renaming it means changing those too.
    StaticReadValueProperty<int, "place"> m_place {this, -1};
    StaticReadValueProperty<int, "rank"> m_rank {this, 0};
    StaticValueProperty<std::string, "name"> m_name {this};
    // Validations after a restore: not stored.
    int m_wholeRestores = 0;
};

void RegisterPlacedNode()
{
    // SetUp runs before every test of the fixture, but the factory is shared by the whole process,
    // so the class is registered just once.
    static std::once_flag once;
    std::call_once(once, [] { ObjectFactory::GetInstance().Register<TestPlacedNode>(TestPlacedNode::ClassId()); });
}

// Whether the stored state is what storing the live object whole gives.
::testing::AssertionResult StoredAsWhole(const Snapshot& snapshot, StateObject& object)
{
    // The reference is a fresh snapshot of the live object, so the check needs no list of expected
    // values and covers fields added to the class later.
    Snapshot whole(Snapshot::Tag {}, "whole", nullptr, 1);
    whole.StoreObject(object);
    const SnapshotObject& expected = whole.GetObject(object.GetObjectId());
    if (!snapshot.HasObject(object.GetObjectId())) {
        return ::testing::AssertionFailure() << "not stored";
    }
    const SnapshotObject& stored = snapshot.GetObject(object.GetObjectId());
    // Goes field by field before comparing the objects as a whole, so that a failure names the
    // field.
    for (const auto& [fieldId, field] : expected) {
        const SnapshotField* other = stored.GetField(fieldId);
        if (other == nullptr || !(*other == field)) {
            return ::testing::AssertionFailure() << "field " << fieldId << " differs";
        }
    }
    // The loop above walks the expected fields only; a field left over in the stored state, such
    // as one of a removed dynamic property, shows up in the count.
    if (stored.GetFieldCount() != expected.GetFieldCount()) {
        return ::testing::AssertionFailure()
            << stored.GetFieldCount() << " fields stored, " << expected.GetFieldCount() << " expected";
    }
    if (!(stored == expected)) {
        return ::testing::AssertionFailure() << "class, version or times differ";
    }
    return ::testing::AssertionSuccess();
}

// Makes id collections of different types comparable, whatever order they list their ids in.
template <class Set>
std::set<boost::uuids::uuid> Ids(const Set& ids)
{
    return {ids.begin(), ids.end()};
}

// Compares the addresses of the records, not their values: a field written again with an equal
// value counts as not shared. Only the fields of the later state are walked, so a field that has
// disappeared is not listed. Both objects must still be alive.
std::vector<std::string> GetFieldsNotShared(const SnapshotObject& before, const SnapshotObject& after)
{
    std::vector<std::string> ids;
    for (const auto& [fieldId, field] : after) {
        if (before.GetField(fieldId) != &field) {
            ids.push_back(fieldId);
        }
    }
    return ids;
}

class StaticValueCommitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPlacedNode();
        m_manager.SetFixedCurrentTime(m_time);
        // One transaction around all the creations makes them a single step, which lies below
        // every step the tests undo. No test goes back past it, so the pointers in m_nodes stay
        // valid.
        Transaction transaction(m_manager.GetTransactionManager());
        for (int i = 0; i < 20; ++i) {
            auto* node = Create<TestPlacedNode>(m_manager);
            // The place equals the index in m_nodes; the tests work out their expected places from
            // that.
            node->m_place.SetValueDirect(i);
            node->m_name.SetValueImpl("node " + std::to_string(i));
            node->SetDynamicProperty("Task/row", i);
            m_nodes.push_back(node);
        }
        transaction.Commit("create");
        m_manager.SetTransactionRequired(true);
    }

    // Moves the fixed clock on by a second, so that an edit gets another time than the state
    // before it and a time that undo failed to bring back would fail the comparison.
    void Tick()
    {
        m_time += boost::posix_time::seconds(1);
        m_manager.SetFixedCurrentTime(m_time);
    }

    // Records each node in a snapshot of its own, outside the history, so the result stays as it
    // was while the history moves on. The keys are the addresses of the live nodes.
    std::map<const TestPlacedNode*, std::unique_ptr<Snapshot>> StoreNodes() const
    {
        std::map<const TestPlacedNode*, std::unique_ptr<Snapshot>> states;
        for (TestPlacedNode* node : m_nodes) {
            auto snapshot = std::make_unique<Snapshot>(Snapshot::Tag {}, "node", nullptr, 1);
            snapshot->StoreObject(*node);
            states.emplace(node, std::move(snapshot));
        }
        return states;
    }

    ::testing::AssertionResult NodesAre(const std::map<const TestPlacedNode*, std::unique_ptr<Snapshot>>& states)
    {
        // Checks two things per node: the live object against the recorded state, then the full
        // snapshot of the history against the live object. An undo that repaired only one of them
        // would fail here. The map must come from the same set of nodes, since at() throws for a
        // node it does not know.
        for (TestPlacedNode* node : m_nodes) {
            ::testing::AssertionResult same = StoredAsWhole(*states.at(node), *node);
            if (!same) {
                return same << " (" << node->m_name.GetValueRef() << ")";
            }
            same = StoredAsWhole(m_history.GetFullSnapshot(), *node);
            if (!same) {
                return same << " in the full snapshot (" << node->m_name.GetValueRef() << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    StateManager m_manager {boost::uuids::uuid {}, false};
    HistoryManager& m_history = m_manager.GetHistoryManager();
    boost::posix_time::ptime m_time = boost::posix_time::time_from_string("2024-05-06 07:00:00");
    std::vector<TestPlacedNode*> m_nodes;
};

struct EditCase {
    const char* name;
    std::function<void(TestPlacedNode&)> edit;
    // The fields stored anew; the others keep the records of the state before.
    std::vector<std::string> storedAnew;
    // Whether undo and redo take the stored values without a whole restore.
    bool restoredInPlace;
};

TEST_F(StaticValueCommitTest, ACommitStoresTheObjectAsAWholeStoreWouldAndUndoRedoReturnEachState)
{
    const std::vector<EditCase> cases = {
        {"the place changed", [](TestPlacedNode& node) { node.SetPlace(node.GetPlace() + 1); }, {"place"}, true},
        {"the place changed twice",
            [](TestPlacedNode& node) {
                node.SetPlace(40);
                // Node 1 goes from 1 over 40 to 41. The step holds 41, and undo has to return 1,
                // not the 40 in between.
                node.SetPlace(41);
            },
            {"place"}, true},
        // Several values reported alone: only they are stored anew.
        {"the place and the rank changed",
            [](TestPlacedNode& node) {
                node.SetPlace(56);
                node.SetRank(3);
                node.SetPlace(57);
            },
            {"place", "rank"}, false},
        {"the rank changed and the place set as it was",
            [](TestPlacedNode& node) {
                node.SetRank(4);
                // The place is reported but keeps its value, so the rank alone is stored anew. The
                // report of the rank still rules out a restore in place.
                node.SetPlace(node.GetPlace());
            },
            {"rank"}, false},
        // Anything else changed with it: the object is stored and restored whole.
        {"the place and then the name changed",
            [](TestPlacedNode& node) {
                node.SetPlace(50);
                node.m_name.SetValueImpl("renamed");
            },
            {"place", "name"}, false},
        {"the name and then the place changed",
            [](TestPlacedNode& node) {
                // The same pair of edits as above in the other order: a value reported alone must
                // not narrow down a change of the whole object that came before it.
                node.m_name.SetValueImpl("renamed");
                node.SetPlace(51);
            },
            {"place", "name"}, false},
        {"the place and then a dynamic value changed",
            [](TestPlacedNode& node) {
                node.SetPlace(52);
                // Node 6 goes from row 6 to row 70. The dynamic fields are numbered by property,
                // then by part, so "_dynamic[0][1]" is the value of the first one; its other
                // fields keep their records even though the object is stored whole.
                node.SetDynamicProperty("Task/row", 70);
            },
            {"place", "_dynamic[0][1]"}, false},
        {"a dynamic value and then the place changed",
            [](TestPlacedNode& node) {
                node.SetDynamicProperty("Task/row", 71);
                node.SetPlace(53);
            },
            {"place", "_dynamic[0][1]"}, false},
        {"the place, the rank and then a dynamic value changed",
            [](TestPlacedNode& node) {
                node.SetPlace(58);
                node.SetRank(5);
                node.SetDynamicProperty("Task/row", 72);
            },
            {"place", "rank", "_dynamic[0][1]"}, false},
        {"the place changed and a dynamic property added",
            [](TestPlacedNode& node) {
                node.SetPlace(54);
                // The container itself is new because it now counts two properties instead of one.
                // The second property brings its own entry and the two parts of it, while the
                // fields of the first stay shared.
                node.SetDynamicProperty("zone", 3);
            },
            {"place", "_dynamic", "_dynamic[1]", "_dynamic[1][0]", "_dynamic[1][1]"}, false},
        {"a dynamic property removed and the place changed",
            [](TestPlacedNode& node) {
                // The container stays as a field, now with no elements, and so is stored anew. The
                // fields of the removed property are gone, which GetFieldsNotShared does not list.
                node.RemoveDynamicProperty("Task/row");
                node.SetPlace(55);
            },
            {"place", "_dynamic"}, false},
    };
    // Each case edits the node at its own index, so no case starts from the result of another.
    // With more cases than nodes the index would run past the end.
    ASSERT_LE(cases.size(), m_nodes.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const EditCase& editCase = cases[index];
        SCOPED_TRACE(editCase.name);
        TestPlacedNode& node = *m_nodes[index];
        const auto before = StoreNodes();
        // A copy, not a reference: the commit below changes the full snapshot, and a reference
        // would then show the new state. The copy still refers to the same field records, which
        // the address comparison needs.
        const SnapshotObject stored = m_history.GetFullSnapshot().GetObject(node.GetObjectId());
        Tick();
        {
            Transaction transaction(m_manager.GetTransactionManager());
            editCase.edit(node);
            transaction.Commit(editCase.name);
        }
        const auto after = StoreNodes();
        // The step names this node alone; the untouched ones must not turn up in it.
        EXPECT_EQ(Ids(m_history.GetHead().GetChanged()), std::set {node.GetObjectId()});
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), node));
        const SnapshotObject& now = m_history.GetFullSnapshot().GetObject(node.GetObjectId());
        std::vector<std::string> anew = GetFieldsNotShared(stored, now);
        // The stored order of the fields is not what is tested here, so both lists are sorted
        // before they are compared.
        std::sort(anew.begin(), anew.end());
        std::vector<std::string> expected = editCase.storedAnew;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(anew, expected);

        // The second round starts from a state that redo produced rather than the commit, so it
        // shows whether redo left everything ready for another undo.
        for (int round = 0; round < 2; ++round) {
            const int wholeRestores = node.m_wholeRestores;
            const DiffStats undone = m_history.Undo();
            EXPECT_EQ(Ids(undone.changed), std::set {node.GetObjectId()});
            EXPECT_TRUE(NodesAre(before));
            const DiffStats redone = m_history.Redo();
            EXPECT_EQ(Ids(redone.changed), std::set {node.GetObjectId()});
            EXPECT_TRUE(NodesAre(after));
            // Covers the undo and the redo of this round together: the counter must stand still
            // over both for a restore in place, and must have moved for the others.
            EXPECT_EQ(node.m_wholeRestores == wholeRestores, editCase.restoredInPlace);
        }
    }
}

// A place set to what it was, or changed and changed back, is no change.
TEST_F(StaticValueCommitTest, APlaceChangedBackLeavesNoStep)
{
    const std::vector<std::pair<const char*, std::function<void(TestPlacedNode&)>>> edits = {
        {"set as it was", [](TestPlacedNode& node) { node.SetPlace(node.GetPlace()); }},
        {"changed and back",
            [](TestPlacedNode& node) {
                const int place = node.GetPlace();
                node.SetPlace(place + 9);
                node.SetPlace(place);
            }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        TestPlacedNode& node = *m_nodes[4];
        // Kept as an address: the head must be the very same snapshot afterwards, not a new one
        // with equal contents.
        const Snapshot* head = &m_history.GetHead();
        const SnapshotObject stored = m_history.GetFullSnapshot().GetObject(node.GetObjectId());
        // With the clock moved on, a modification time left changed on the live node would differ
        // from the stored one in StoredAsWhole.
        Tick();
        {
            Transaction transaction(m_manager.GetTransactionManager());
            edit(node);
            transaction.Commit(name);
        }
        EXPECT_EQ(&m_history.GetHead(), head);
        EXPECT_TRUE(StoredAsWhole(m_history.GetFullSnapshot(), node));
        EXPECT_TRUE(GetFieldsNotShared(stored, m_history.GetFullSnapshot().GetObject(node.GetObjectId())).empty());
    }
}

// Every later sibling renumbered in one step, with the first one also
// renamed: undo and redo return every state, over several rounds.
TEST_F(StaticValueCommitTest, PlacesOfEveryObjectAreOneStepThatUndoAndRedoReturnExactly)
{
    const auto before = StoreNodes();
    Tick();
    {
        Transaction transaction(m_manager.GetTransactionManager());
        // Node 2 is renamed and renumbered, so one step mixes an object stored whole with others
        // of which the place alone changed.
        m_nodes[2]->m_name.SetValueImpl("first");
        for (std::size_t i = 2; i < m_nodes.size(); ++i) {
            // Nodes 2 to 19 move down by one, to the places 1 to 18. Nodes 0 and 1 are untouched,
            // which gives the 18 ids expected below.
            m_nodes[i]->SetPlace(static_cast<int>(i) - 1);
        }
        transaction.Commit("Renumber");
    }
    const auto after = StoreNodes();
    const std::set<boost::uuids::uuid> committed = Ids(m_history.GetHead().GetChanged());
    EXPECT_EQ(committed.size(), m_nodes.size() - 2);
    EXPECT_TRUE(NodesAre(after));
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Ids(m_history.Undo().changed), committed);
        EXPECT_TRUE(NodesAre(before));
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            // Looks at the live values directly, as a check that does not go through snapshots.
            EXPECT_EQ(m_nodes[i]->GetPlace(), static_cast<int>(i));
        }
        EXPECT_EQ(Ids(m_history.Redo().changed), committed);
        EXPECT_TRUE(NodesAre(after));
    }
}

// The same for thousands of siblings, the count at which a commit stores
// the new places on several threads: each new state shares every field but
// the place with the state before and is still what a whole store gives.
TEST_F(StaticValueCommitTest, PlacesOfThousandsOfObjectsShareTheRestAndUndoAndRedoReturnExactly)
{
    {
        Transaction transaction(m_manager.GetTransactionManager());
        // Continues at 20, so place and index still agree up to 4999. Unlike the first 20, the new
        // nodes have no dynamic property, so both kinds of object take part.
        for (int i = static_cast<int>(m_nodes.size()); i < 5000; ++i) {
            auto* node = Create<TestPlacedNode>(m_manager);
            node->m_place.SetValueDirect(i);
            node->m_name.SetValueImpl("node " + std::to_string(i));
            m_nodes.push_back(node);
        }
        transaction.Commit("more");
    }
    const auto before = StoreNodes();
    std::vector<SnapshotObject> storedBefore;
    for (const TestPlacedNode* node : m_nodes) {
        // Copied one by one before the renumbering, for the same reason as above: the old records
        // must stay reachable for the comparison of addresses.
        storedBefore.push_back(m_history.GetFullSnapshot().GetObject(node->GetObjectId()));
    }
    Tick();
    {
        Transaction transaction(m_manager.GetTransactionManager());
        // Node 0 keeps its place and nodes 1 to 4999 move down by one, so the step has to name
        // 4999 objects.
        for (std::size_t i = 1; i < m_nodes.size(); ++i) {
            m_nodes[i]->SetPlace(static_cast<int>(i) - 1);
        }
        transaction.Commit("Renumber");
    }
    const auto after = StoreNodes();
    EXPECT_EQ(m_history.GetHead().GetChanged().size(), m_nodes.size() - 1);
    for (std::size_t i = 1; i < m_nodes.size(); ++i) {
        const SnapshotObject& stored = m_history.GetFullSnapshot().GetObject(m_nodes[i]->GetObjectId());
        // Stops at the first node that differs instead of reporting thousands, and names its
        // index.
        ASSERT_EQ(GetFieldsNotShared(storedBefore[i], stored), std::vector<std::string> {"place"}) << i;
        // Storing only the place must carry over what the state before said about being a whole
        // store, not set it afresh.
        ASSERT_EQ(stored.IsWholeStore(), storedBefore[i].IsWholeStore()) << i;
    }
    EXPECT_TRUE(NodesAre(after));
    for (int round = 0; round < 2; ++round) {
        m_history.Undo();
        EXPECT_TRUE(NodesAre(before));
        m_history.Redo();
        EXPECT_TRUE(NodesAre(after));
    }
}

} // namespace
