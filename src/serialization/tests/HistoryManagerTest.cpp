/*
 * Edits live objects, commits the edits as nodes of a snapshot tree, and checks that undo, redo,
 * reset, amend and load give back the stored states. StoreAll writes the live objects afresh into
 * a snapshot of its own, and SameState compares that with a state kept earlier or with the
 * history's running full snapshot, so both the objects and the bookkeeping are checked. The
 * fixture owns the manager, a clock that moves when Tick is called, and a record of the last
 * change signal. A derived fixture adds a group of 300 leaves for the tests of reference
 * containers.
 */
#include "ExpectFailure.h"
#include "LiveTestObjects.h"
#include "LogCapture.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <random>
#include <unordered_set>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

// Holds one document without required transactions and with a clock under the test's control.
// Tests that want transactions to be required switch that on themselves.
class HistoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        m_manager.SetFixedCurrentTime(m_time);
        m_history.GetChangedSignal().Connect(m_observer, [this](const DiffStats& stats) {
            ++m_signals;
            m_lastStats = stats;
        });
    }

    void RunRandomEdits(int stepCount, bool nested);

    // Moves the clock on by one second. SameState compares modification times, so a step made at a
    // new time shows whether undo also brings back the earlier time and not just the field values.
    void Tick()
    {
        m_time += boost::posix_time::seconds(1);
        m_manager.SetFixedCurrentTime(m_time);
    }

    // The two references below are taken from this manager, so it has to stay declared before
    // them.
    StateManager m_manager {boost::uuids::uuid {}, false};
    ObjectManager& m_objects = m_manager.GetObjectManager();
    HistoryManager& m_history = m_manager.GetHistoryManager();
    boost::posix_time::ptime m_time = boost::posix_time::time_from_string("2022-02-02 10:00:00");
    hl::signals::Observer m_observer;
    int m_signals = 0;
    DiffStats m_lastStats;
};

// Every live object stored afresh, to compare with a recorded state.
std::unique_ptr<Snapshot> StoreAll(const ObjectManager& objects)
{
    // The snapshot has no parent and so is the root of a tree of its own: storing into it leaves
    // the history under test as it is.
    auto snapshot = std::make_unique<Snapshot>(Snapshot::Tag {}, "live", nullptr, 1);
    for (const auto& entry : objects.GetObjects()) {
        snapshot->StoreObject(*entry.second);
    }
    return snapshot;
}

::testing::AssertionResult SameState(const Snapshot& expected, const Snapshot& actual)
{
    // With equal object counts, finding each expected id in the other state is enough: an extra
    // object there would have to push out an expected one. The walk below can therefore go in one
    // direction.
    if (expected.GetObjects().size() != actual.GetObjects().size()) {
        return ::testing::AssertionFailure()
            << expected.GetObjects().size() << " objects expected, " << actual.GetObjects().size() << " found";
    }
    for (const auto& [id, object] : expected.GetObjects()) {
        if (!actual.HasObject(id)) {
            return ::testing::AssertionFailure() << "object missing";
        }
        const SnapshotObject& other = actual.GetObject(id);
        for (const auto& [fieldId, field] : object) {
            const SnapshotField* otherField = other.GetField(fieldId);
            if (otherField == nullptr || !(*otherField == field)) {
                return ::testing::AssertionFailure() << "field " << fieldId << " differs";
            }
        }
        // The loop above visits the expected fields and can't see one that exists in the other
        // object alone, such as a dynamic property that undo failed to remove. The count catches
        // that.
        if (object.GetFieldCount() != other.GetFieldCount()) {
            return ::testing::AssertionFailure()
                << "field count " << object.GetFieldCount() << " expected, " << other.GetFieldCount() << " found";
        }
        if (object.GetCreationTime() != other.GetCreationTime()
            || object.GetModificationTime() != other.GetModificationTime()) {
            return ::testing::AssertionFailure() << "times differ: " << object.GetModificationTime() << " expected, "
                                                 << other.GetModificationTime() << " found";
        }
        // Fields and times have been found equal by now, so what the whole comparison can still
        // object to is reported as class or version.
        if (!(object == other)) {
            return ::testing::AssertionFailure() << "class or version differ";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(HistoryManagerTest, CommitWithNothingPendingRecordsNothingButLogs)
{
    // A second manager is needed because the fixture's one is built with this flag off, and the
    // log text is what is checked here.
    StateManager logged(boost::uuids::uuid {}, true);
    LogCapture log;
    const DiffStats stats = logged.GetHistoryManager().Commit("nothing");
    EXPECT_TRUE(stats.IsEmpty());
    EXPECT_TRUE(logged.GetHistoryManager().GetHead().GetChildren().empty());
    EXPECT_EQ(log.GetText(), "Commit: \"nothing\" (0 created, 0 destroyed, 0 changed)\n");
    EXPECT_EQ(m_signals, 0);
}

TEST_F(HistoryManagerTest, PendingChangesAreSortedIntoOneSet)
{
    TestNode* kept = Create<TestNode>(m_manager);
    m_history.Commit("create");

    // Three fates meet in one step. The transient object is created and destroyed before the
    // commit and appears in no set. The kept one goes from 0 to 1, back to 0, then to 5, and is
    // destroyed, so it counts as destroyed and not also as changed.
    TestNode* transient = Create<TestNode>(m_manager);
    transient->Destroy();
    kept->m_value.SetValueImpl(1);
    kept->m_value.SetValueImpl(0);
    TestNode* doomed = kept;
    const auto doomedId = doomed->GetObjectId();
    doomed->m_value.SetValueImpl(5);
    doomed->Destroy();
    const DiffStats stats = m_history.Commit("mixed");
    EXPECT_TRUE(stats.created.empty());
    EXPECT_TRUE(stats.changed.empty());
    EXPECT_EQ(stats.destroyed, DiffStats::IdSet {doomedId});
}

TEST_F(HistoryManagerTest, ChangesOfTheObjectCreatedLastAreRecordedOnceItsCreationIsCommitted)
{
    // The object created last takes its changes without a look-up while it
    // is pending as created; after the commit they count again.
    TestNode* node = Create<TestNode>(m_manager);
    // The change comes before the creation is committed, so it belongs to the creation: the id is
    // listed as created and not as changed.
    node->m_value.SetValueImpl(2);
    DiffStats stats = m_history.Commit("create");
    EXPECT_EQ(stats.created, DiffStats::IdSet {node->GetObjectId()});
    EXPECT_TRUE(stats.changed.empty());

    node->m_value.SetValueImpl(3);
    stats = m_history.Commit("change");
    EXPECT_TRUE(stats.created.empty());
    EXPECT_EQ(stats.changed, DiffStats::IdSet {node->GetObjectId()});

    // Created and destroyed again: the earlier object's change still counts.
    TestNode* transient = Create<TestNode>(m_manager);
    transient->Destroy();
    node->m_value.SetValueImpl(4);
    stats = m_history.Commit("again");
    EXPECT_TRUE(stats.created.empty());
    EXPECT_EQ(stats.changed, DiffStats::IdSet {node->GetObjectId()});
}

TEST_F(HistoryManagerTest, ChangeAndChangeBackIsNoChange)
{
    TestNode* node = Create<TestNode>(m_manager);
    m_history.Commit("create");
    Tick();
    node->m_value.SetValueImpl(3);
    node->m_value.SetValueImpl(0);
    // Setting 3 and then 0 leaves the object reported as changed although it equals its stored
    // state. Pending thus means that something was reported; the commit makes the comparison,
    // drops the object, and must not stamp it with the new time.
    EXPECT_TRUE(m_history.IsChangesPending());
    const DiffStats stats = m_history.Commit("back");
    EXPECT_TRUE(stats.IsEmpty());
    EXPECT_TRUE(node->GetModificationTime().is_not_a_date_time());
    EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));
}

TEST_F(HistoryManagerTest, UndoAndRedoRestoreAndReport)
{
    TestNode* node = Create<TestNode>(m_manager);
    const auto id = node->GetObjectId();
    m_history.Commit("create");
    Tick();
    node->m_value.SetValueImpl(3);
    const DiffStats committed = m_history.Commit("change");
    EXPECT_EQ(committed.changed, DiffStats::IdSet {id});
    EXPECT_EQ(node->GetModificationTime(), m_time);
    // Counted from here, since the commits before it may have signalled too. The undo has to raise
    // exactly one signal, carrying the same set that it returns.
    const int signalsBefore = m_signals;

    const DiffStats undone = m_history.Undo();
    EXPECT_EQ(node->m_value.GetValueRef(), 0);
    EXPECT_EQ(undone.changed, DiffStats::IdSet {id});
    EXPECT_EQ(m_signals, signalsBefore + 1);
    EXPECT_EQ(m_lastStats.changed, undone.changed);

    const DiffStats redone = m_history.Redo();
    EXPECT_EQ(node->m_value.GetValueRef(), 3);
    EXPECT_EQ(redone.changed, DiffStats::IdSet {id});

    // The first undo takes back the value and the second the creation. The sets are told from the
    // direction of the move: undoing a creation reports the id as destroyed, redoing it as
    // created. The object is looked up by id from here on, because the node pointer no longer
    // refers to a live object.
    m_history.Undo();
    const DiffStats uncreated = m_history.Undo();
    EXPECT_EQ(uncreated.destroyed, DiffStats::IdSet {id});
    EXPECT_EQ(m_objects.GetObject(id), nullptr);
    const DiffStats recreated = m_history.Redo();
    EXPECT_EQ(recreated.created, DiffStats::IdSet {id});
    EXPECT_NE(m_objects.GetObject(id), nullptr);
    EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));
}

// Undo touches what the step changed: an object it only references stays
// as it is and is not reported, however many objects the parent node holds.
TEST_F(HistoryManagerTest, UndoLeavesReferencedObjectsOfTheStepAlone)
{
    TestNode* root = Create<TestNode>(m_manager);
    TestNode* child = Create<TestNode>(m_manager, root);
    TestNode* grandchild = Create<TestNode>(m_manager, child);
    m_history.Commit("create");
    Tick();
    grandchild->m_value.SetValueImpl(5);
    m_history.Commit("change");

    const DiffStats undone = m_history.Undo();
    EXPECT_EQ(grandchild->m_value.GetValueRef(), 0);
    // The parent is compared by address, so this also fails if undo replaced the child by a new
    // object with the same content.
    EXPECT_EQ(grandchild->GetParent(), child);
    EXPECT_EQ(undone.changed, DiffStats::IdSet {grandchild->GetObjectId()});
    EXPECT_TRUE(undone.created.empty());
    EXPECT_TRUE(undone.destroyed.empty());

    const DiffStats redone = m_history.Redo();
    EXPECT_EQ(grandchild->m_value.GetValueRef(), 5);
    EXPECT_EQ(redone.changed, DiffStats::IdSet {grandchild->GetObjectId()});
    EXPECT_TRUE(SameState(m_history.GetFullSnapshot(), *StoreAll(m_objects)));
}

TEST_F(HistoryManagerTest, UndoIsRefusedAtTheRootAndWhileChangesArePending)
{
    EXPECT_FALSE(m_history.CanUndo());
    ExpectFailure([&] { m_history.Undo(); }, "can't undo");
    TestNode* node = Create<TestNode>(m_manager);
    m_history.Commit("create");
    EXPECT_TRUE(m_history.CanUndo());
    // An uncommitted change blocks undo even though the head has a parent to go back to. Redo is
    // refused as well; here the head has no later step either.
    node->m_value.SetValueImpl(2);
    EXPECT_FALSE(m_history.CanUndo());
    ExpectFailure([&] { m_history.Undo(); }, "can't undo");
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_THROW(m_history.Redo(), std::runtime_error);
}

// A report of an object that is not one of the document's (its id names
// none of them) is a programming error that the commit names.
TEST_F(HistoryManagerTest, CommitOfAnIdThatNoObjectHoldsFails)
{
    struct Case {
        void (HistoryManager::*notify)(const StateObject&);
        const char* failure;
    };
    // ExpectFailure compares the whole text, so these strings have to follow the failures raised
    // by the commit. The two kinds of report fail at different checks and hence with different
    // texts.
    const Case cases[] = {
        {&HistoryManager::NotifyCreate, "m_objectManager.GetObject(id)"},
        {&HistoryManager::NotifyChange, "object"},
    };
    for (const Case& c : cases) {
        // Each case gets a new manager, so that the report left over from the first failing commit
        // can't reach the second. The stranger belongs to the fixture's document, and its id is
        // unknown in this one.
        StateManager manager(boost::uuids::uuid {}, false);
        HistoryManager& history = manager.GetHistoryManager();
        const TestNode* stranger = Create<TestNode>(m_manager);
        (history.*c.notify)(*stranger);
        ExpectFailure([&] { history.Commit("orphan"); }, c.failure);
    }
}

TEST_F(HistoryManagerTest, HeadMustStayInTheHistoryTree)
{
    EXPECT_EQ(&m_history.GetHead(), &m_history.GetInitial());
    EXPECT_EQ(m_history.GetHead().GetName(), "initial");
    EXPECT_FALSE(m_history.IsChangesPending());
    EXPECT_EQ(m_manager.GetTransactionManager().GetDepth(), 0);

    TestNode* node = Create<TestNode>(m_manager);
    m_history.Commit("a");
    node->m_value.SetValueImpl(1);
    m_history.Commit("b");
    Snapshot& b = m_history.GetHead();
    // Any node of the tree will do, also one that is no neighbour of the head.
    m_history.SetHead(m_history.GetInitial());
    m_history.SetHead(b);
    EXPECT_EQ(&m_history.GetHead(), &b);

    // A snapshot without a parent is its own root, so its root differs from the head's. The
    // refusal has to come before the head is moved, which the last check confirms.
    Snapshot foreign(Snapshot::Tag {}, "foreign", nullptr, 1);
    ExpectFailure([&] { m_history.SetHead(foreign); }, "!m_head || &m_head->GetRoot() == &snapshot.GetRoot()");
    EXPECT_EQ(&m_history.GetHead(), &b);
}

TEST_F(HistoryManagerTest, RedoFollowsTheNewestBranch)
{
    TestNode* node = Create<TestNode>(m_manager);
    m_history.Commit("create");
    node->m_value.SetValueImpl(1);
    m_history.Commit("old branch");
    // Back at the creation, the next commit adds a second child beside the first. After the second
    // undo the head has two children, with the values 1 and 2, and redo has to choose the one
    // committed later.
    m_history.Undo();
    node->m_value.SetValueImpl(2);
    m_history.Commit("new branch");
    m_history.Undo();
    EXPECT_EQ(node->m_value.GetValueRef(), 0);
    m_history.Redo();
    EXPECT_EQ(node->m_value.GetValueRef(), 2);
    EXPECT_EQ(m_history.GetHead().GetName(), "new branch");
}

TEST_F(HistoryManagerTest, AmendFoldsIntoTheHeadAndRenamesIt)
{
    TestNode* node = Create<TestNode>(m_manager);
    m_history.Commit("create");
    node->m_value.SetValueImpl(1);
    m_history.Commit("first");
    // The address is kept because amending must change this very node; a replacement with the same
    // content would leave other holders of the node behind.
    Snapshot* head = &m_history.GetHead();
    node->m_value.SetValueImpl(2);
    m_history.Commit("amended", CommitFlag::Amend);
    EXPECT_EQ(&m_history.GetHead(), head);
    EXPECT_EQ(head->GetName(), "amended");
    EXPECT_TRUE(head->GetChildren().empty());
    // Nothing is pending here, so both flags are needed: Amend to act on the head, AllowEmpty to
    // let a commit without changes through. What remains is a change of name.
    m_history.Commit("renamed", CommitFlags(CommitFlag::AllowEmpty) | CommitFlag::Amend);
    EXPECT_EQ(&m_history.GetHead(), head);
    EXPECT_EQ(head->GetName(), "renamed");
    // One undo leads from 2 straight to 0 and not to 1, which shows that the amended change left
    // no step of its own in between.
    m_history.Undo();
    EXPECT_EQ(node->m_value.GetValueRef(), 0);
    m_history.Redo();
    EXPECT_EQ(node->m_value.GetValueRef(), 2);
}

TEST_F(HistoryManagerTest, FailingUndoKeepsTheHeadAndTheObjects)
{
    TestNode* node = Create<TestNode>(m_manager);
    const auto id = node->GetObjectId();
    m_history.Commit("create");
    node->m_value.SetValueImpl(1);
    m_history.Commit("one");
    Snapshot* head = &m_history.GetHead();

    // The flag is static and so shared by all nodes, also those of later tests. EXPECT_THROW
    // carries on after a failed check, so the line that clears the flag is reached in either case.
    TestNode::s_failInitialize = true;
    EXPECT_THROW(m_history.Undo(), std::runtime_error);
    TestNode::s_failInitialize = false;

    EXPECT_EQ(&m_history.GetHead(), head);
    EXPECT_FALSE(m_history.IsChangesPending());
    // The failed undo must leave the same object in place, found by the same address, with its
    // value still 1. The following undo and redo show that nothing half-done was left in the
    // history.
    ASSERT_EQ(m_objects.GetObject(id), node);
    EXPECT_EQ(node->m_value.GetValueRef(), 1);
    EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));
    // Still usable.
    m_history.Undo();
    EXPECT_EQ(node->m_value.GetValueRef(), 0);
    m_history.Redo();
    EXPECT_EQ(node->m_value.GetValueRef(), 1);
}

TEST_F(HistoryManagerTest, FailingRedoOfACreationLeavesNoObject)
{
    TestNode* node = Create<TestNode>(m_manager);
    const auto id = node->GetObjectId();
    m_history.Commit("create");
    m_history.Undo();
    Snapshot* head = &m_history.GetHead();
    // After the undo the document is empty, and the redo has to create the node before it can
    // fail. The object made so far must be gone again, or the second redo would find its id
    // already taken.
    TestNode::s_failInitialize = true;
    EXPECT_THROW(m_history.Redo(), std::runtime_error);
    TestNode::s_failInitialize = false;
    EXPECT_EQ(&m_history.GetHead(), head);
    EXPECT_EQ(m_objects.GetObject(id), nullptr);
    EXPECT_TRUE(m_objects.GetObjects().empty());
    m_history.Redo();
    EXPECT_NE(m_objects.GetObject(id), nullptr);
}

// Creations folded into the empty root, as an open does, mark only the
// creations there; later steps still undo to exactly that state.
TEST_F(HistoryManagerTest, CreationsAmendedIntoTheEmptyRootAreCreatedThere)
{
    TestNode* parent = Create<TestNode>(m_manager);
    TestNode* child = Create<TestNode>(m_manager, parent);
    m_history.Commit("made", CommitFlags(CommitFlag::AllowEmpty) | CommitFlag::Amend);
    const Snapshot& root = m_history.GetInitial();
    EXPECT_EQ(&m_history.GetHead(), &root);
    EXPECT_EQ(root.GetName(), "made");
    EXPECT_EQ(root.GetObjects().size(), 2u);
    EXPECT_EQ(root.GetCreated().size(), 2u);
    EXPECT_TRUE(root.GetDestroyed().empty());
    EXPECT_TRUE(root.GetChildren().empty());

    child->m_value.SetValueImpl(5);
    m_history.Commit("change");
    m_history.Undo();
    EXPECT_EQ(child->m_value.GetValueRef(), 0);
    EXPECT_EQ(m_objects.GetObjects().size(), 2u);
    // The creations are now part of the root, which has no parent, so undo ends with both objects
    // alive and not with an empty document.
    EXPECT_FALSE(m_history.CanUndo());
    m_history.Redo();
    EXPECT_EQ(child->m_value.GetValueRef(), 5);
}

TEST_F(HistoryManagerTest, LoadFoldsTheFileIntoTheRootAndAFailingLoadLeavesNothing)
{
    TestNode* parent = Create<TestNode>(m_manager);
    TestNode* child = Create<TestNode>(m_manager, parent);
    child->m_name.SetValueImpl("child");
    m_history.Commit("create");
    const Snapshot file(m_history.GetFullSnapshot());

    // The constructor takes a pointer to a snapshot it may modify, so it is handed a copy; the
    // original is still needed for the comparison and for the broken load below.
    Snapshot copy(file);
    StateManager opened(boost::uuids::uuid {}, &copy, false);
    EXPECT_EQ(opened.GetObjectManager().GetObjects().size(), 2u);
    EXPECT_FALSE(opened.GetHistoryManager().CanUndo());
    EXPECT_FALSE(opened.GetHistoryManager().IsChangesPending());
    EXPECT_EQ(opened.GetHistoryManager().GetHead().GetName(), "initial");
    EXPECT_TRUE(SameState(file, *StoreAll(opened.GetObjectManager())));
    // The root holds the loaded state as created there, and nothing else.
    const Snapshot& root = opened.GetHistoryManager().GetInitial();
    EXPECT_EQ(root.GetObjects().size(), 2u);
    EXPECT_EQ(root.GetCreated().size(), 2u);
    EXPECT_TRUE(root.GetChanged().empty());
    EXPECT_TRUE(root.GetDestroyed().empty());

    Snapshot broken(file);
    TestNode::s_failInitialize = true;
    // The exception leaves the constructor, so no manager exists afterwards that could hold a
    // partly loaded document.
    EXPECT_THROW(StateManager(boost::uuids::uuid {}, &broken, false), std::runtime_error);
    TestNode::s_failInitialize = false;
}

// Random edits, each step in a transaction (nested: an edit in an outer one,
// another in an inner one, and now and then a rollback of the whole); undoing
// and redoing every step must give back exactly the stored state of that step.
void HistoryManagerTest::RunRandomEdits(int stepCount, bool nested)
{
    m_manager.SetTransactionRequired(true);
    // The seed is constant, so a failing step can be reached again by running the test once more
    // with the same standard library.
    std::mt19937 random(20240611);
    std::vector<boost::uuids::uuid> ids;
    // Looks the nodes up anew by id at each call, since destroying, recreating or rolling back
    // makes earlier pointers invalid. Ids of destroyed nodes stay in the list and are passed over.
    // Returns null when no node is alive.
    auto pick = [&]() -> TestNode* {
        std::vector<TestNode*> live;
        for (const auto& id : ids) {
            if (auto* node = dynamic_cast<TestNode*>(m_objects.GetObject(id))) {
                live.push_back(node);
            }
        }
        if (live.empty()) {
            return nullptr;
        }
        return live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random)];
    };
    // Walks up through the parents. A node counts as its own descendant, which also keeps it from
    // being made its own parent.
    auto isDescendant = [](const TestNode* node, const TestNode* ancestor) {
        for (; node != nullptr; node = node->GetParent()) {
            if (node == ancestor) {
                return true;
            }
        }
        return false;
    };
    auto edit = [&](int step) {
        TestNode* node = pick();
        // With no node, or fewer than five objects, the step creates one; this is also what makes
        // the node non-null in the other branches. Otherwise 0 to 2 create, 3 to 6 set fields, 7
        // destroys, 8 recreates on even steps, and 10 and 11 touch dynamic properties. The rest
        // reparent: 9, and 8 on odd steps, so kind 8 at step 5 falls through to the last branch.
        const int kind = node == nullptr || m_objects.GetObjects().size() < 5 ? 0 : std::uniform_int_distribution<int>(0, 11)(random);
        if (kind <= 2) {
            TestNode* parent = std::uniform_int_distribution<int>(0, 2)(random) == 0 ? nullptr : node;
            TestNode* created = Create<TestNode>(m_manager, parent);
            created->m_value.SetValueImpl(step);
            ids.push_back(created->GetObjectId());
        } else if (kind <= 6) {
            // The small range makes it likely that a value is written over an equal one. The
            // vector's length runs from 0 to 3: step 6 stores two elements of 6, step 8 an empty
            // vector.
            node->m_value.SetValueImpl(std::uniform_int_distribution<int>(0, 5)(random));
            node->m_name.SetValueImpl("n" + std::to_string(step % 7));
            node->m_numbers.SetValueImpl(std::vector<int>(static_cast<std::size_t>(step % 4), step));
            if (step % 5 == 0) {
                node->SetDynamicProperty("custom/step", step);
            }
        } else if (kind >= 10) {
            // Dynamic properties alone, stored without the other fields:
            // positions of several objects, one added or one removed.
            for (int i = 0; i < 3; ++i) {
                if (TestNode* other = pick()) {
                    other->SetDynamicProperty(kind == 10 ? "Task/row" : "GanttView/row", step + i);
                }
            }
            if (step % 3 == 0) {
                // The same property gets a number in the branch above and a string here, so its
                // stored type can change between steps, for example from 10 to "s12".
                node->SetDynamicProperty("custom/step", std::string("s") + std::to_string(step));
            } else if (step % 3 == 1) {
                node->RemoveDynamicProperty("Task/row");
            }
        } else if (kind == 7) {
            node->Destroy();
        } else if (kind == 8 && step % 2 == 0) {
            // Destroyed and made again under its id.
            const auto id = node->GetObjectId();
            node->Destroy();
            // The id is already in the list, so it isn't added again; the next pick finds the new
            // object under it.
            Create<TestNode>(m_manager, id)->m_value.SetValueImpl(step);
        } else {
            TestNode* parent = pick();
            // Putting a node below itself or one of its descendants would close a cycle, and the
            // walk in isDescendant would not end. Such a node moves to the top level instead.
            if (parent != nullptr && isDescendant(parent, node)) {
                parent = nullptr;
            }
            node->SetParent(parent);
            node->m_weight.SetValueImpl(step * 0.5);
        }
    };

    // The entry at index 0 is the empty document, and each history node appended later adds one
    // more. Keeping this in step with the nodes is what lets the loops below use the index as the
    // number of undos.
    std::vector<std::unique_ptr<Snapshot>> states;
    states.push_back(StoreAll(m_objects));
    for (int step = 0; step < stepCount; ++step) {
        Tick();
        const Snapshot* before = &m_history.GetHead();
        Transaction transaction(m_manager.GetTransactionManager());
        edit(step);
        if (nested) {
            Transaction inner(m_manager.GetTransactionManager());
            edit(step);
            inner.Commit("inner " + std::to_string(step));
            // Steps 3, 10, 17 and so on roll back the outer transaction after the inner one has
            // committed, so the inner edits have to disappear too. No state is kept for them, and
            // the head must be the node from before the step.
            if (step % 7 == 3) {
                transaction.Rollback();
                ASSERT_EQ(&m_history.GetHead(), before);
                ASSERT_TRUE(SameState(*states.back(), *StoreAll(m_objects))) << "after rolling back " << step;
                continue;
            }
        }
        transaction.Commit("step " + std::to_string(step));
        // Edits can cancel out or write what was already there, and then the head doesn't move.
        // Storing a state anyway would shift the indexes against the nodes.
        if (&m_history.GetHead() != before) {
            ASSERT_EQ(m_history.GetHead().GetParent(), before);
            states.push_back(StoreAll(m_objects));
        }
        ASSERT_TRUE(SameState(*states.back(), m_history.GetFullSnapshot())) << "full snapshot after " << step;
    }
    ASSERT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));

    // Steps that changed nothing leave no history node.
    EXPECT_GT(states.size(), static_cast<std::size_t>(stepCount / 2));
    // Each move is checked twice: the objects stored afresh show what undo did to the document,
    // and the full snapshot shows whether the state the history carries along was updated with it.
    for (std::size_t step = states.size() - 1; step > 0; --step) {
        m_history.Undo();
        ASSERT_TRUE(SameState(*states[step - 1], *StoreAll(m_objects))) << "after undoing to " << step - 1;
        ASSERT_TRUE(SameState(*states[step - 1], m_history.GetFullSnapshot())) << "full snapshot at " << step - 1;
    }
    EXPECT_FALSE(m_history.CanUndo());
    for (std::size_t step = 1; step < states.size(); ++step) {
        m_history.Redo();
        ASSERT_TRUE(SameState(*states[step], *StoreAll(m_objects))) << "after redoing to " << step;
        ASSERT_TRUE(SameState(*states[step], m_history.GetFullSnapshot())) << "full snapshot at " << step;
    }
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_TRUE(SameState(*states.back(), m_history.GetFullSnapshot()));
}

TEST_F(HistoryManagerTest, UndoAndRedoOfRandomEditsReturnEveryStoredState)
{
    RunRandomEdits(1000, false);
}

TEST_F(HistoryManagerTest, UndoAndRedoOfRandomNestedEditsReturnEveryStoredState)
{
    RunRandomEdits(500, true);
}

// Undo and redo keep the full snapshot equal to the objects also when a
// restored object changes again while it is validated, and when one is
// made again by the move.
TEST_F(HistoryManagerTest, FullSnapshotFollowsObjectsThatValidationChanges)
{
    TestValidatedLeaf* kept = Create<TestValidatedLeaf>(m_manager);
    TestNode* plain = Create<TestNode>(m_manager);
    m_history.Commit("create");
    Tick();
    kept->m_value.SetValueImpl(1);
    plain->m_value.SetValueImpl(1);
    // These two objects exist after the edit but not before it, so each redo has to make them
    // again, one of a class with validation and one without.
    Create<TestValidatedLeaf>(m_manager)->m_value.SetValueImpl(2);
    Create<TestNode>(m_manager)->m_value.SetValueImpl(2);
    m_history.Commit("edit");
    for (int round = 0; round < 2; ++round) {
        Tick();
        m_history.Undo();
        // The live objects are the yardstick here, not a state kept from the commit, because
        // validation may have changed them since. What must hold is that the full snapshot has
        // taken those changes in.
        ASSERT_TRUE(SameState(*StoreAll(m_objects), m_history.GetFullSnapshot())) << "after undo " << round;
        Tick();
        m_history.Redo();
        ASSERT_TRUE(SameState(*StoreAll(m_objects), m_history.GetFullSnapshot())) << "after redo " << round;
    }
    // Without any validation having run, the comparisons above would pass without having tested
    // the case.
    EXPECT_GT(kept->m_validations.GetValueRef(), 0);
}

// An object destroyed and made again under the same id within one step: undo
// must bring back the old object's state, redo the new one's.
TEST_F(HistoryManagerTest, UndoOfAnObjectRecreatedUnderItsIdBringsBackTheOldState)
{
    TestNode* node = Create<TestNode>(m_manager);
    const auto id = node->GetObjectId();
    node->m_value.SetValueImpl(1);
    // The new object never gets this property, so redo has to make it vanish and undo has to bring
    // it back; the field count in SameState would show a leftover.
    node->SetDynamicProperty("custom/old", 1);
    m_history.Commit("create");
    const auto oldState = StoreAll(m_objects);

    Tick();
    node->Destroy();
    TestNode* again = Create<TestNode>(m_manager, id);
    again->m_value.SetValueImpl(2);
    const DiffStats committed = m_history.Commit("recreate");
    // Destroying and creating under one id in one step counts as a creation alone. It isn't
    // reported as destroyed, since an object with that id exists afterwards, nor as changed.
    EXPECT_EQ(committed.created, DiffStats::IdSet {id});
    EXPECT_TRUE(committed.changed.empty());
    EXPECT_TRUE(committed.destroyed.empty());
    const auto newState = StoreAll(m_objects);

    // The first round starts from the object the test made, the second from one that the history
    // restored. The pointers taken earlier are not used here, since the object under the id may
    // have been replaced.
    for (int round = 0; round < 2; ++round) {
        m_history.Undo();
        ASSERT_NE(m_objects.GetObject(id), nullptr);
        EXPECT_TRUE(SameState(*oldState, *StoreAll(m_objects)));
        EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));
        m_history.Redo();
        ASSERT_NE(m_objects.GetObject(id), nullptr);
        EXPECT_TRUE(SameState(*newState, *StoreAll(m_objects)));
    }
}

// The same with an object of another class under the old id.
TEST_F(HistoryManagerTest, UndoOfAnIdTakenOverByAnotherClassBringsBackTheOldClass)
{
    TestNode* node = Create<TestNode>(m_manager);
    const auto id = node->GetObjectId();
    node->m_value.SetValueImpl(4);
    m_history.Commit("create");
    const auto oldState = StoreAll(m_objects);

    Tick();
    node->Destroy();
    Create<TestLeaf>(m_manager, id);
    m_history.Commit("replace");
    const auto newState = StoreAll(m_objects);

    const DiffStats undone = m_history.Undo();
    // An object can't change its class in place, so undo has to create one of the old class, and
    // the id is reported as created although it was in use before the move.
    EXPECT_EQ(undone.created, DiffStats::IdSet {id});
    ASSERT_NE(dynamic_cast<TestNode*>(m_objects.GetObject(id)), nullptr);
    EXPECT_TRUE(SameState(*oldState, *StoreAll(m_objects)));
    m_history.Redo();
    ASSERT_NE(dynamic_cast<TestLeaf*>(m_objects.GetObject(id)), nullptr);
    EXPECT_TRUE(SameState(*newState, *StoreAll(m_objects)));
    EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));
}

// Throwing away pending changes brings back an object that was destroyed and
// made again under its id.
TEST_F(HistoryManagerTest, ResetOfAnObjectRecreatedUnderItsIdBringsBackTheOldState)
{
    TestNode* node = Create<TestNode>(m_manager);
    const auto id = node->GetObjectId();
    node->m_value.SetValueImpl(1);
    TestNode* other = Create<TestNode>(m_manager);
    m_history.Commit("create");
    // The head then stores nothing of the object.
    other->m_value.SetValueImpl(1);
    m_history.Commit("other");
    const auto oldState = StoreAll(m_objects);

    Tick();
    node->Destroy();
    Create<TestNode>(m_manager, id)->m_value.SetValueImpl(2);
    // The old state, with value 1, was recorded in the step before the head, while the head
    // recorded the other node alone. The reset therefore can't rely on what the head itself
    // stores, and must not leave the value 2 of the new object.
    m_history.ResetPendingChanges();
    EXPECT_FALSE(m_history.IsChangesPending());
    ASSERT_NE(m_objects.GetObject(id), nullptr);
    EXPECT_TRUE(SameState(*oldState, *StoreAll(m_objects)));
    EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_objects));
}

// A transaction that destroys objects (one of them made and changed outside
// any transaction just before, so folded into the step before it) leaves one
// step; undo brings every object back as it was, redo takes them away again.
TEST_F(HistoryManagerTest, DestructionsInATransactionAreOneStepThatUndoAndRedoReverse)
{
    TestNode* root = Create<TestNode>(m_manager);
    TestNode* child = Create<TestNode>(m_manager, root);
    TestNode* other = Create<TestNode>(m_manager);
    child->m_value.SetValueImpl(3);
    m_history.Commit("made");
    Tick();
    TestNode* late = Create<TestNode>(m_manager, root);
    late->m_name.SetValueImpl("late");
    other->m_value.SetValueImpl(4);
    const auto lateId = late->GetObjectId();
    const auto childId = child->GetObjectId();
    // Taken while the late object and the change to the other one are still pending. Opening the
    // transaction folds them into this node, so the node committed later must have it as its
    // direct parent.
    const Snapshot* head = &m_history.GetHead();
    std::unique_ptr<Snapshot> before;
    DiffStats stats;
    {
        Transaction transaction(m_manager.GetTransactionManager());
        // As the fold left them, with the time of its commit.
        before = StoreAll(m_objects);
        Tick();
        // Destroying the root takes its two children with it. That makes three ids, for the root,
        // the child and the late one, which undo reports as created and redo as destroyed; the
        // other node merely changes from 4 to 5.
        root->Destroy();
        other->m_value.SetValueImpl(5);
        transaction.Commit("destroy");
    }
    EXPECT_EQ(m_history.GetHead().GetParent(), head);
    EXPECT_EQ(m_history.GetHead().GetName(), "destroy");
    EXPECT_EQ(m_objects.GetObject(lateId), nullptr);
    EXPECT_EQ(m_objects.GetObject(childId), nullptr);
    const auto after = StoreAll(m_objects);
    ASSERT_TRUE(SameState(*after, m_history.GetFullSnapshot()));
    for (int round = 0; round < 2; ++round) {
        stats = m_history.Undo();
        EXPECT_EQ(stats.created.size(), 3U);
        ASSERT_TRUE(SameState(*before, *StoreAll(m_objects))) << "round " << round;
        ASSERT_TRUE(SameState(*before, m_history.GetFullSnapshot())) << "round " << round;
        stats = m_history.Redo();
        EXPECT_EQ(stats.destroyed.size(), 3U);
        ASSERT_TRUE(SameState(*after, *StoreAll(m_objects))) << "round " << round;
        ASSERT_TRUE(SameState(*after, m_history.GetFullSnapshot())) << "round " << round;
    }
}

// Containers of object references stored against the state before: the
// elements that stay at their index keep their stored fields, the rest are
// stored anew, and undo and redo bring back exactly the containers stored.
class ReferenceContainerHistoryTest : public HistoryManagerTest {
protected:
    void SetUp() override
    {
        // The base set-up registers the classes and sets the clock, so it has to run before any
        // object is created. Changes need a transaction from the next line on, which is why the
        // group is built inside one.
        HistoryManagerTest::SetUp();
        m_manager.SetTransactionRequired(true);
        Transaction transaction(m_manager.GetTransactionManager());
        m_group = Create<TestGroup>(m_manager);
        std::unordered_set<TestLeaf*> members;
        std::list<TestLeaf*> order;
        for (int i = 0; i < 300; ++i) {
            TestLeaf* leaf = Create<TestLeaf>(m_manager);
            members.insert(leaf);
            order.push_back(leaf);
        }
        // Both containers refer to the same 300 leaves, one as an unordered set and one as a list,
        // so that a test can compare how each is stored.
        m_group->m_members.SetValueImpl(members);
        m_group->m_order.SetValueImpl(order);
        transaction.Commit("group");
    }

    // The stored records of the container's elements in the full snapshot.
    std::vector<const SnapshotField*> StoredElements(const std::string& id) const
    {
        // Elements are stored as single fields with the index in the id, "order[0]", "order[1]"
        // and so on, and the first index without a field ends the loop. The result holds the
        // records themselves and not copies, so comparing addresses tells whether a record was
        // kept or written again.
        const SnapshotObject& stored = m_history.GetFullSnapshot().GetObject(m_group->GetObjectId());
        std::vector<const SnapshotField*> elements;
        for (std::size_t i = 0; stored.GetField(id + "[" + std::to_string(i) + "]") != nullptr; ++i) {
            elements.push_back(stored.GetField(id + "[" + std::to_string(i) + "]"));
        }
        return elements;
    }

    TestGroup* m_group = nullptr;
};

TEST_F(ReferenceContainerHistoryTest, AnInsertedMemberLeavesTheOthersStoredWhereTheyStayed)
{
    const auto before = StoredElements("members");
    const auto orderBefore = StoredElements("order");
    const std::unique_ptr<Snapshot> first = StoreAll(m_objects);
    Tick();
    TestLeaf* added = nullptr;
    {
        Transaction transaction(m_manager.GetTransactionManager());
        added = Create<TestLeaf>(m_manager);
        auto members = m_group->m_members.GetValueRef();
        members.insert(added);
        m_group->m_members.SetValueImpl(members);
        auto order = m_group->m_order.GetValueRef();
        order.insert(std::next(order.begin(), 10), added);
        m_group->m_order.SetValueImpl(order);
        transaction.Commit("insert");
    }
    const std::unique_ptr<Snapshot> second = StoreAll(m_objects);
    ASSERT_TRUE(SameState(*second, m_history.GetFullSnapshot()));

    // The members stored by id before the new one keep their records; from
    // it on, each stands one index further.
    std::vector<boost::uuids::uuid> ids;
    for (const TestLeaf* leaf : m_group->m_members.GetValueRef()) {
        ids.push_back(leaf->GetObjectId());
    }
    // The set has no order of its own, but its members are stored sorted by id. Sorting the ids
    // the same way gives the index at which the new member was stored.
    std::sort(ids.begin(), ids.end());
    const auto at = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), added->GetObjectId()) - ids.begin());
    const auto after = StoredElements("members");
    ASSERT_EQ(after.size(), before.size() + 1);
    // If the new member lands at index 120, records 0 to 119 must be the very same ones as before,
    // and record 121 must hold the 16 id bytes that stood at 120. The new member's own index is
    // passed over.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < at) {
            EXPECT_EQ(after[i], before[i]) << "member " << i;
        } else if (i > at) {
            EXPECT_EQ(std::memcmp(after[i]->GetData(), before[i - 1]->GetData(), 16), 0) << "member " << i;
        }
    }
    const auto orderAfter = StoredElements("order");
    ASSERT_EQ(orderAfter.size(), orderBefore.size() + 1);
    // The list is stored in its own order, so the position is known: the first ten records stay,
    // index 10 holds the new leaf, and the leaf that was last has moved from index 299 to 300.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(orderAfter[i], orderBefore[i]) << "order " << i;
    }
    EXPECT_EQ(std::memcmp(orderAfter[10]->GetData(), added->GetObjectId().data, 16), 0);
    EXPECT_EQ(std::memcmp(orderAfter.back()->GetData(), orderBefore.back()->GetData(), 16), 0);

    m_history.Undo();
    EXPECT_TRUE(SameState(*first, *StoreAll(m_objects)));
    EXPECT_TRUE(SameState(*first, m_history.GetFullSnapshot()));
    m_history.Redo();
    EXPECT_TRUE(SameState(*second, *StoreAll(m_objects)));
    EXPECT_TRUE(SameState(*second, m_history.GetFullSnapshot()));
}

// Undo and redo of one step that takes members out of the set and puts
// others in at once: the set restored must lose the former as well as
// regain the latter, whichever way the step goes.
TEST_F(ReferenceContainerHistoryTest, UndoAndRedoOfMembersSwappedInOneStepRestoreTheWholeSet)
{
    struct Case {
        const char* name;
        std::size_t leaving;
        std::size_t joining;
    };
    const Case cases[] = {
        {"one for one", 1, 1},
        {"one leaves, two join", 1, 2},
        {"two leave, one joins", 2, 1},
        {"all leave, one joins", 300, 1},
        // Redo finds every live member among those stored, and a few more.
        {"none leave, one joins", 0, 1},
        {"none leave, three join", 0, 3},
    };
    for (const Case& c : cases) {
        Tick();
        const std::unique_ptr<Snapshot> before = StoreAll(m_objects);
        {
            Transaction transaction(m_manager.GetTransactionManager());
            auto members = m_group->m_members.GetValueRef();
            // The leaving members are taken from the front of the list, because the order of the
            // unordered set isn't defined. The list itself isn't changed, so it still names leaves
            // that have left the set.
            const auto order = m_group->m_order.GetValueRef();
            auto it = order.begin();
            for (std::size_t i = 0; i < c.leaving && it != order.end(); ++i, ++it) {
                members.erase(*it);
            }
            for (std::size_t i = 0; i < c.joining; ++i) {
                members.insert(Create<TestLeaf>(m_manager));
            }
            m_group->m_members.SetValueImpl(members);
            transaction.Commit(c.name);
        }
        const std::unique_ptr<Snapshot> after = StoreAll(m_objects);
        m_history.Undo();
        EXPECT_TRUE(SameState(*before, *StoreAll(m_objects))) << c.name;
        m_history.Redo();
        EXPECT_TRUE(SameState(*after, *StoreAll(m_objects))) << c.name;
        // This second undo starts from a set that redo restored. It also brings the group back to
        // its 300 members, so that each case begins with the same group and the counts in the
        // table hold.
        m_history.Undo();
        EXPECT_TRUE(SameState(*before, *StoreAll(m_objects))) << c.name;
    }
}

TEST_F(ReferenceContainerHistoryTest, UndoAndRedoOfRandomMemberEditsReturnEveryStoredState)
{
    std::mt19937 random(20261230);
    // Gives an index from 0 to count - 1. The count must not be zero, since the subtraction would
    // wrap round to the largest value; this is why an empty list is sent to the branch that adds
    // leaves.
    const auto below = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    std::vector<std::unique_ptr<Snapshot>> states;
    states.push_back(StoreAll(m_objects));
    for (int step = 0; step < 300; ++step) {
        Tick();
        Transaction transaction(m_manager.GetTransactionManager());
        // The edits are made on copies, and the group changes when the copies are set. Until then
        // the history has nothing to record.
        auto members = m_group->m_members.GetValueRef();
        auto order = m_group->m_order.GetValueRef();
        const auto kind = below(6);
        if (kind == 0 || order.empty()) {
            // Several new members, in the list anywhere.
            for (std::size_t i = 0, count = 1 + below(3); i < count; ++i) {
                TestLeaf* leaf = Create<TestLeaf>(m_manager);
                members.insert(leaf);
                // One more than the size is allowed, so that the new leaf can also land at the
                // end, and so that the first one fits into an empty list.
                order.insert(std::next(order.begin(), static_cast<long>(below(order.size() + 1))), leaf);
            }
        } else if (kind == 1) {
            // One leaves the group and is destroyed.
            auto it = std::next(order.begin(), static_cast<long>(below(order.size())));
            TestLeaf* leaf = *it;
            order.erase(it);
            members.erase(leaf);
            // The containers are set before the leaf is destroyed, so that the group no longer
            // refers to it when it goes. This branch is therefore left out of the common
            // assignment further down.
            m_group->m_members.SetValueImpl(members);
            m_group->m_order.SetValueImpl(order);
            leaf->Destroy();
        } else if (kind == 2) {
            // One moves in the list.
            auto it = std::next(order.begin(), static_cast<long>(below(order.size())));
            TestLeaf* leaf = *it;
            order.erase(it);
            order.insert(std::next(order.begin(), static_cast<long>(below(order.size() + 1))), leaf);
        } else if (kind == 3) {
            // One leaves the set alone, or comes back to it.
            TestLeaf* leaf = *std::next(order.begin(), static_cast<long>(below(order.size())));
            // A result of 0 means that the leaf wasn't in the set, having left it in an earlier
            // step, and so it is put back. The list keeps it either way, so the two containers
            // drift apart over the run.
            if (members.erase(leaf) == 0) {
                members.insert(leaf);
            }
        } else if (kind == 4) {
            // The list reversed and the set emptied or filled again.
            order.reverse();
            // An empty set is filled from the whole list, which also brings back leaves that had
            // left it one by one.
            if (members.empty()) {
                members.insert(order.begin(), order.end());
            } else {
                members.clear();
            }
        } else {
            // The group itself changes but its containers are set to equal copies, so the step
            // must keep all their elements as they were.
            m_group->m_value.SetValueImpl(step);
        }
        if (kind != 1) {
            m_group->m_members.SetValueImpl(members);
            m_group->m_order.SetValueImpl(order);
        }
        // Read while the transaction is open, so it relies on the head then being the
        // transaction's own node, whose parent is the last one committed. If the commit leaves no
        // step, the head is back at that parent.
        const Snapshot* previous = m_history.GetHead().GetParent();
        transaction.Commit("step " + std::to_string(step));
        // A move to where the element stood changes nothing and leaves no step.
        if (&m_history.GetHead() != previous) {
            states.push_back(StoreAll(m_objects));
        }
        ASSERT_TRUE(SameState(*states.back(), m_history.GetFullSnapshot())) << "full snapshot after " << step;
    }
    // As in the random edits above, the index of a state equals the number of steps from the
    // start. The state at index 0 is the group as set up, so the loop stops there and does not
    // undo the creation of the group.
    for (std::size_t step = states.size() - 1; step > 0; --step) {
        m_history.Undo();
        ASSERT_TRUE(SameState(*states[step - 1], *StoreAll(m_objects))) << "after undoing to " << step - 1;
        ASSERT_TRUE(SameState(*states[step - 1], m_history.GetFullSnapshot())) << "full snapshot at " << step - 1;
    }
    for (std::size_t step = 1; step < states.size(); ++step) {
        m_history.Redo();
        ASSERT_TRUE(SameState(*states[step], *StoreAll(m_objects))) << "after redoing to " << step;
        ASSERT_TRUE(SameState(*states[step], m_history.GetFullSnapshot())) << "full snapshot at " << step;
    }
}
