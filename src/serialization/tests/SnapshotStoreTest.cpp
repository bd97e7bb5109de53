/*
 * Checks how live objects are written into a snapshot and how a StateManager builds live objects
 * back out of one. A test fills a Snapshot either by storing live objects made in a manager or by
 * hand through AddNode, then constructs another StateManager over it and looks the results up by
 * id. The restore runs inside that constructor, so a refused snapshot shows itself as an exception
 * there, and LoadError turns it into text to compare. The test classes must be registered before
 * the first object is made, and the expected times depend on the fixed clock.
 */
#include "LiveTestObjects.h"

#include "serialization/Exception.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

const boost::posix_time::ptime Time = boost::posix_time::time_from_string("2021-06-01 08:00:00");

class SnapshotStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first because both the live objects and each restore look their class
        // up by id.
        RegisterLiveTestClasses();
        m_manager.SetFixedCurrentTime(Time);
    }

    // A stored TestNode with a parent reference (nil for none).
    static SnapshotObject& AddNode(Snapshot& snapshot, const boost::uuids::uuid& id, const boost::uuids::uuid& parent,
        int version = 1, const boost::uuids::uuid& classId = TestNode::ClassId())
    {
        SnapshotObject& object = snapshot.AddObject(classId, id, version, Time, Time);
        // The parent is written even when it is nil, as sixteen zero bytes, so a root node has the
        // same fields as any other.
        snapshot.AddField(object, "parent", SnapshotField::FT_UUID, 16, parent.data);
        return object;
    }

    // The manager lives only inside the try block, so a restore that succeeds is torn down again
    // before "no error" is returned. With the default nil class id the restore is not tied to a
    // root object.
    static std::string LoadError(Snapshot& snapshot, const boost::uuids::uuid& rootClassId = {})
    {
        try {
            StateManager manager(rootClassId, &snapshot, false);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // Must stay declared before m_objects, which binds to this manager's object manager during
    // member initialization.
    StateManager m_manager {boost::uuids::uuid {}, false};
    ObjectManager& m_objects = m_manager.GetObjectManager();
};

// Fixed ids let a test refer to an object before it exists, or to one that it never stores.
const boost::uuids::uuid A = MakeId("00000000-0000-4000-8000-00000000000a");
const boost::uuids::uuid B = MakeId("00000000-0000-4000-8000-00000000000b");
const boost::uuids::uuid C = MakeId("00000000-0000-4000-8000-00000000000c");

} // namespace

TEST_F(SnapshotStoreTest, StoreObjectUsesTheCreationTimeForAMissingModificationTime)
{
    TestNode* node = Create<TestNode>(m_manager);
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    snapshot.StoreObject(*node);
    const SnapshotObject& stored = snapshot.GetObject(node->GetObjectId());
    EXPECT_EQ(stored.GetModificationTime(), Time);
    EXPECT_EQ(stored.GetClassId(), TestNode::ClassId());
    const std::size_t fields = stored.GetFieldCount();
    node->m_value.SetValueImpl(4);
    // Storing the same object again refreshes its stored record: the field count stays the same
    // and no second object appears.
    snapshot.StoreObject(*node);
    EXPECT_EQ(snapshot.GetObject(node->GetObjectId()).GetFieldCount(), fields);
    EXPECT_EQ(snapshot.GetObjects().size(), 1u);
}

TEST_F(SnapshotStoreTest, NullReferenceStoresNilAndRestoresNull)
{
    TestNode* node = Create<TestNode>(m_manager);
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    snapshot.StoreObject(*node);
    const SnapshotField* field = snapshot.GetObject(node->GetObjectId()).GetField("parent");
    // A null reference still has a field of its own; the restore below turns its nil id back into
    // a null pointer.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetType(), SnapshotField::FT_UUID);
    StateManager other(boost::uuids::uuid {}, &snapshot, false);
    auto* copy = dynamic_cast<TestNode*>(other.GetObjectManager().GetObject(node->GetObjectId()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_TRUE(copy->IsCreated());
}

TEST_F(SnapshotStoreTest, RestoreReachesReferencedObjectsAndValidatesParentsFirst)
{
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    // Stored child first, C to B to A, so the references lead to objects that were not added yet.
    AddNode(snapshot, C, B);
    AddNode(snapshot, B, A);
    AddNode(snapshot, A, {});
    StateManager manager(boost::uuids::uuid {}, &snapshot, false);
    auto* a = dynamic_cast<TestNode*>(manager.GetObjectManager().GetObject(A));
    auto* b = dynamic_cast<TestNode*>(manager.GetObjectManager().GetObject(B));
    auto* c = dynamic_cast<TestNode*>(manager.GetObjectManager().GetObject(C));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(c->GetParent(), b);
    EXPECT_EQ(b->GetParent(), a);
    // A is stored itself and is also referenced by B, yet it is initialized once.
    EXPECT_EQ(a->m_initializeCount, 1);
    EXPECT_NO_THROW(manager.GetObjectManager().CheckObjects());
    EXPECT_TRUE(manager.GetHistoryManager().GetFullSnapshot().IsComplete(manager.GetObjectManager()));
    // Ties are re-established: destroying A destroys the chain.
    Transaction transaction(manager.GetTransactionManager());
    a->Destroy();
    EXPECT_TRUE(manager.GetObjectManager().GetObjects().empty());
    transaction.Commit("destroy");
}

// Two leaves that each destroy the other when validated: the first one
// validated destroys the second before its turn, and the second is neither
// validated nor read.
TEST_F(SnapshotStoreTest, ObjectDestroyedByAnEarlierValidationIsNotValidated)
{
    auto* a = Create<TestPruningLeaf>(m_manager, A);
    auto* b = Create<TestPruningLeaf>(m_manager, B);
    // The prey is given as the text of an id and not as a reference, so the two leaves do not form
    // the reference cycle that a restore refuses.
    a->m_prey.SetValueImpl(FormatUuid(B));
    b->m_prey.SetValueImpl(FormatUuid(A));
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    snapshot.StoreObject(*a);
    snapshot.StoreObject(*b);
    // The counter is static and shared by all managers, so it is cleared right before the restore
    // that is to be counted.
    TestPruningLeaf::s_validations = 0;
    StateManager manager(boost::uuids::uuid {}, &snapshot, false);
    EXPECT_EQ(TestPruningLeaf::s_validations, 1);
    ASSERT_EQ(manager.GetObjectManager().GetObjects().size(), 1u);
    // Either leaf may be validated first, so the test asks for one survivor without saying which.
    EXPECT_TRUE(manager.GetObjectManager().GetObjects().begin()->second->IsCreated());
}

// An open makes every object it reaches, but one object's restore may make
// another: a reference read after that finds the object made, though the
// restore never reached its id before.
TEST_F(SnapshotStoreTest, ReferenceFindsAnObjectMadeDuringTheRestore)
{
    auto* spawner = Create<TestSpawningLeaf>(m_manager, A);
    auto* node = Create<TestNode>(m_manager, B);
    auto* spawned = Create<TestNode>(m_manager, C);
    spawner->m_spawn.SetValueImpl(FormatUuid(C));
    spawner->m_next.SetValueImpl(node);
    node->SetParent(spawned);
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    // The spawned node C is left out on purpose: B's parent id then has no stored object behind it
    // and can only resolve to the object that the spawner's restore makes.
    snapshot.StoreObject(*spawner);
    snapshot.StoreObject(*node);
    // The spawner is the only object of the root class, and B is reached through its m_next
    // reference.
    StateManager manager(TestSpawningLeaf::ClassId(), &snapshot, false);
    auto* restored = dynamic_cast<TestNode*>(manager.GetObjectManager().GetObject(B));
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored->GetParent(), nullptr);
    EXPECT_EQ(restored->GetParent(), manager.GetObjectManager().GetObject(C));
}

TEST_F(SnapshotStoreTest, RootClassRestoreStartsFromTheOneObjectOfTheRootClass)
{
    const auto rootClass = TestLeaf::ClassId();
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(snapshot, B, A);
    AddNode(snapshot, A, {});
    AddNode(snapshot, C, {});
    // No object of the root class: nothing is restored.
    {
        StateManager manager(rootClass, &snapshot, false);
        EXPECT_TRUE(manager.GetObjectManager().GetObjects().empty());
    }
    Snapshot twice(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(twice, A, {});
    AddNode(twice, B, {});
    // The text is the failed condition itself: the root id is already set when the second node of
    // the root class turns up.
    EXPECT_EQ(LoadError(twice, TestNode::ClassId()), "rootObjectId.is_nil()");
}

TEST_F(SnapshotStoreTest, ReferenceCycleIsRefused)
{
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(snapshot, A, B);
    AddNode(snapshot, B, A);
    EXPECT_EQ(LoadError(snapshot), "The graph must be a DAG.");
}

TEST_F(SnapshotStoreTest, NewerClassVersionIsRefused)
{
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(snapshot, A, {}, 2);
    EXPECT_EQ(LoadError(snapshot), "class version too new");
}

TEST_F(SnapshotStoreTest, UnknownClassIsRefusedNamingItsClassId)
{
    const auto unknown = MakeId("99999999-9999-4999-8999-999999999999");
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(snapshot, A, {});
    snapshot.AddObject(unknown, B, 1, Time, Time);
    const std::string error = LoadError(snapshot);
    EXPECT_NE(error.find("unknown class id: 99999999-9999-4999-8999-999999999999"), std::string::npos) << error;

    // Refused also when only a reference reaches it.
    Snapshot referenced(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(referenced, A, B);
    referenced.AddObject(unknown, B, 1, Time, Time);
    // A is the single TestNode and so the root; B is reached only through A's parent field.
    EXPECT_NE(LoadError(referenced, TestNode::ClassId()).find("unknown class id"), std::string::npos);
}

TEST_F(SnapshotStoreTest, ReferenceToAnotherClassIsRefused)
{
    Snapshot snapshot(Snapshot::Tag {}, "file", nullptr, 1);
    AddNode(snapshot, A, B);
    snapshot.AddObject(TestLeaf::ClassId(), B, 1, Time, Time);
    // The parent field wants a TestNode, but B is stored as a leaf; the restore fails instead of
    // leaving the reference null.
    EXPECT_EQ(LoadError(snapshot), "InvalidFieldFormat");
}

TEST_F(SnapshotStoreTest, TeardownIgnoresTiesThatRefuseDestruction)
{
    {
        StateManager manager(boost::uuids::uuid {}, false);
        TestNode* keeper = Create<TestNode>(manager);
        TestLeaf* kept = Create<TestLeaf>(manager);
        // This tie makes the destruction of the leaf throw for as long as the keeper lives,
        // whereas a teardown has to get past it in any order.
        keeper->WhenDestroyedThrow(*kept);
        TestNode* child = Create<TestNode>(manager, keeper);
        (void)child;
        // No transaction is open here, so the teardown must also work with the requirement
        // switched on, and it leaves it switched off.
        manager.SetTransactionRequired(true);
        manager.DestroyAllObjects();
        EXPECT_TRUE(manager.GetObjectManager().GetObjects().empty());
        EXPECT_FALSE(manager.IsTransactionRequired());
    }
    StateManager manager(boost::uuids::uuid {}, false);
    TestNode* keeper = Create<TestNode>(manager);
    keeper->WhenDestroyedThrow(*Create<TestLeaf>(manager));
    // The destructor tears everything down as well.
}

TEST_F(SnapshotStoreTest, IsCompleteComparesWithTheLiveObjects)
{
    TestNode* node = Create<TestNode>(m_manager);
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    EXPECT_FALSE(snapshot.IsComplete(m_objects));
    snapshot.StoreObject(*node);
    EXPECT_TRUE(snapshot.IsComplete(m_objects));
    // The mark alone is enough to make the snapshot incomplete, without a call to RemoveObject.
    snapshot.MarkDestroyed(node->GetObjectId(), false);
    EXPECT_FALSE(snapshot.IsComplete(m_objects));
}
