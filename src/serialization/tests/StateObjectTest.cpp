/*
 * Exercises the life of state objects against an in-memory manager: creation and announcement,
 * ties between objects, identifiers, property lookup, dynamic properties, storing and restoring,
 * printing and logging. Most tests create objects through a manager, act on them, then read the
 * outcome back from the object registry, the pending-change flag or the object itself. Refused
 * operations are checked twice, once for the error and once for the state left behind. The storage
 * tests write an object into a snapshot and load it into a second manager, so that both copies can
 * be compared under the same identifier.
 */
#include "ExpectFailure.h"
#include "LiveTestObjects.h"
#include "LogCapture.h"

#include "serialization/DynamicProperty.h"
#include "serialization/Exception.h"
#include "serialization/FieldValue.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

class StateObjectTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so the registration call has to tolerate being
    // repeated within one process.
    void SetUp() override { RegisterLiveTestClasses(); }

    StateManager m_manager {boost::uuids::uuid {}, false};
    // Both references are initialised from m_manager, and members are initialised in declaration
    // order, so m_manager has to stay declared above them.
    ObjectManager& m_objects = m_manager.GetObjectManager();
    HistoryManager& m_history = m_manager.GetHistoryManager();
};

} // namespace

TEST_F(StateObjectTest, ConstructionOutsideRequiredTransactionLeavesNothing)
{
    // The requirement is switched on before anything exists, so the very first change
    // notification, raised during construction, is what fails. The half-built object must then
    // appear neither in the registry nor as a pending change.
    m_manager.SetTransactionRequired(true);
    ExpectFailure([&] { Create<TestNode>(m_manager); }, "no active transaction during NotifyChange");
    EXPECT_TRUE(m_objects.GetObjects().empty());
    EXPECT_FALSE(m_history.IsChangesPending());

    // The same call succeeds once a transaction is open, which shows that the refusal above
    // depended on the missing transaction and left the manager usable.
    Transaction transaction(m_manager.GetTransactionManager());
    TestNode* node = Create<TestNode>(m_manager);
    EXPECT_EQ(m_objects.GetObject(node->GetObjectId()), node);
    transaction.Commit("create");
}

TEST_F(StateObjectTest, CreateAnnouncesOnceAndASecondAnnouncementFails)
{
    int announced = 0;
    hl::signals::Observer observer;
    m_objects.GetCreatedSignal().Connect(observer, [&](StateObject*) { ++announced; });
    TestNode* node = Create<TestNode>(m_manager);
    EXPECT_TRUE(node->IsCreated());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(node->m_initializeCount, 1);
    // The count rising to 2 shows that initialisation runs again before the created flag is
    // tested. The signal comes after that test, so the observer still counts one announcement, and
    // the object stays consistent.
    ExpectFailure([&] { node->NotifyCreated(); }, "!m_created");
    EXPECT_EQ(node->m_initializeCount, 2);
    EXPECT_EQ(announced, 1);
    EXPECT_NO_THROW(node->CheckObject());
}

TEST_F(StateObjectTest, FailingAnnouncementLeavesNoObject)
{
    // The flag is static and outlives this test, so it has to be cleared again before another node
    // is created. EXPECT_THROW records a failure without leaving the function, so the reset below
    // is reached either way.
    TestNode::s_failInitialize = true;
    EXPECT_THROW(Create<TestNode>(m_manager), std::runtime_error);
    TestNode::s_failInitialize = false;
    EXPECT_TRUE(m_objects.GetObjects().empty());
    EXPECT_FALSE(m_history.IsChangesPending());
}

TEST_F(StateObjectTest, MutuallyTiedObjectsAreDestroyedTogetherOnce)
{
    TestNode* a = Create<TestNode>(m_manager);
    TestNode* b = Create<TestNode>(m_manager);
    // The two ties form a cycle. Collecting from a must stop when it comes back round to a, and
    // the result holds b but not a itself.
    a->WhenDestroyedDestroy(*b);
    b->WhenDestroyedDestroy(*a);
    EXPECT_EQ(a->CollectDestroyedWith(), StateObjectSet {b});
    int destroyed = 0;
    hl::signals::Observer observer;
    a->GetDestroyedSignal().Connect(observer, [&] { ++destroyed; });
    // Destruction starts at b and reaches a through the tie. The observer on a counts one signal,
    // so the way back round the cycle does not destroy a a second time.
    b->Destroy();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(m_objects.GetObjects().empty());
}

TEST_F(StateObjectTest, RefusedDestroyCanBeRetriedOnceTheTieIsGone)
{
    TestNode* keeper = Create<TestNode>(m_manager);
    TestLeaf* kept = Create<TestLeaf>(m_manager);
    // The tie is made on the keeper, but it guards the argument: destroying kept is what throws.
    keeper->WhenDestroyedThrow(*kept);
    try {
        kept->Destroy();
        FAIL() << "destroy was not refused";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetCode(), ExceptionCode::Indestructible);
    }
    // A refusal has to roll the destroying mark back. If it stayed set, the retry further down
    // would start from an object that already looks half destroyed.
    EXPECT_FALSE(kept->IsDestroying());
    EXPECT_EQ(m_objects.GetObject(kept->GetObjectId()), kept);

    // The tie holds only while the tying object lives.
    keeper->Destroy();
    // The identifier is copied first, because kept must not be dereferenced after Destroy.
    const auto keptId = kept->GetObjectId();
    kept->Destroy();
    EXPECT_EQ(m_objects.GetObject(keptId), nullptr);
}

TEST_F(StateObjectTest, DestroyOutsideRequiredTransactionIsRefusedAndTheObjectStays)
{
    TestNode* node = Create<TestNode>(m_manager);
    // Committing here separates the creation from the destruction, so the refusal below concerns
    // the destruction alone.
    m_history.Commit("create");
    m_manager.SetTransactionRequired(true);
    ExpectFailure([&] { node->Destroy(); }, "no active transaction during NotifyChange");
    EXPECT_EQ(m_objects.GetObject(node->GetObjectId()), node);
    EXPECT_FALSE(node->IsDestroying());
    Transaction transaction(m_manager.GetTransactionManager());
    node->Destroy();
    transaction.Commit("destroy");
    EXPECT_TRUE(m_objects.GetObjects().empty());
}

TEST_F(StateObjectTest, SetObjectId)
{
    // A fixed clock makes timestamps comparable. Moving it from 2021 to 2022 after creation
    // reveals whether a later call touched them.
    m_manager.SetFixedCurrentTime(boost::posix_time::time_from_string("2021-01-01 00:00:00"));
    TestNode* node = Create<TestNode>(m_manager);
    TestNode* other = Create<TestNode>(m_manager);
    const auto oldId = node->GetObjectId();
    const auto created = node->GetCreationTime();
    m_manager.SetFixedCurrentTime(boost::posix_time::time_from_string("2022-01-01 00:00:00"));

    // Setting the current identifier again changes nothing: the creation time stays at 2021
    // although the clock reads 2022, and the modification time stays unset.
    node->SetObjectId(oldId);
    EXPECT_EQ(node->GetCreationTime(), created);
    EXPECT_TRUE(node->GetModificationTime().is_not_a_date_time());

    ExpectFailure([&] { node->SetObjectId(other->GetObjectId()); }, "object cannot have duplicate uuid");
    ExpectFailure([&] { node->SetObjectId(boost::uuids::uuid {}); }, "object cannot have null uuid");
    EXPECT_EQ(node->GetObjectId(), oldId);

    const auto newId = MakeId("00000000-0000-4000-8000-000000000001");
    // A real change of identifier moves the registry entry, so the old key finds nothing. It also
    // restarts the object's history: creation and modification time both become the 2022 clock
    // value.
    node->SetObjectId(newId);
    EXPECT_EQ(m_objects.GetObject(newId), node);
    EXPECT_EQ(m_objects.GetObject(oldId), nullptr);
    EXPECT_EQ(node->GetCreationTime(), boost::posix_time::time_from_string("2022-01-01 00:00:00"));
    EXPECT_EQ(node->GetModificationTime(), node->GetCreationTime());
}

TEST_F(StateObjectTest, DottedPathsFollowObjectPointers)
{
    TestNode* parent = Create<TestNode>(m_manager);
    parent->m_value.SetValueImpl(5);
    // The second argument becomes the value of the child's "parent" property, which the dotted
    // paths below follow.
    TestNode* child = Create<TestNode>(m_manager, parent);
    EXPECT_EQ(child->GetProperty("parent.value"), &parent->m_value);
    // The fallback 0 differs from the stored 5, so the result proves that the value was read
    // through the path.
    EXPECT_EQ(child->GetProperty<int>("parent.value", 0), 5);
    EXPECT_EQ(child->GetProperty<StateObject*>("parent", nullptr), parent);
    // The parent was created without a parent of its own, so the path breaks at a null pointer and
    // yields an empty std::any instead of failing.
    EXPECT_EQ(child->GetPropertyValue("parent.parent.value").has_value(), false);
    // Not an object pointer, and an unknown head.
    EXPECT_EQ(child->GetProperty("value.value"), nullptr);
    EXPECT_EQ(child->GetProperty("nothing.value"), nullptr);
    // No conversion: a double property does not answer an int.
    child->m_weight.SetValueImpl(2.5);
    // The stored 2.5 is neither truncated to 2 nor reported as an error; a type mismatch gives the
    // fallback, just as a missing name does.
    EXPECT_EQ(child->GetProperty<int>("weight", 5), 5);
    EXPECT_EQ(child->GetProperty<int>("missing", 5), 5);
    EXPECT_EQ(child->GetProperty<double>("weight", 0.0), 2.5);
}

TEST_F(StateObjectTest, DynamicProperties)
{
    TestNode* node = Create<TestNode>(m_manager);
    m_history.Commit("create");

    // The name belongs to a static property, which the dynamic setter refuses, and the refusal
    // must come before any change is recorded.
    ExpectFailure([&] { node->SetDynamicProperty("value", std::any(1)); }, "p->IsDynamic()");
    EXPECT_FALSE(m_history.IsChangesPending());
    try {
        node->SetProperty<bool>("bad[0]", true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetCode(), ExceptionCode::InvalidFieldId);
    }
    EXPECT_EQ(node->GetProperty("bad[0]"), nullptr);

    EXPECT_TRUE(node->SetProperty<int>("custom/count", 5));
    EXPECT_TRUE(node->GetProperty("custom/count")->IsDynamic());
    // Storing an empty std::any keeps the property and empties its value, whose type is then void.
    // Removing the property is a separate operation, tested below.
    EXPECT_TRUE(node->SetProperty<std::any>("custom/count", std::any()));
    EXPECT_EQ(node->GetProperty("custom/count")->GetType(), typeid(void));
    // SetProperty reaches static properties first.
    EXPECT_TRUE(node->SetProperty<int>("value", 3));
    EXPECT_EQ(node->m_value.GetValueRef(), 3);
    // The property holds an int, so a double is turned down by the return value rather than
    // converted or thrown.
    EXPECT_FALSE(node->SetProperty<double>("value", 3.0));

    // The result is false for a static property, which cannot be removed. An unknown name counts
    // as success, since the property is absent afterwards.
    EXPECT_FALSE(node->RemoveDynamicProperty("value"));
    EXPECT_TRUE(node->RemoveDynamicProperty("unknown"));
    EXPECT_TRUE(node->RemoveDynamicProperty("custom/count"));
    EXPECT_EQ(node->GetProperty("custom/count"), nullptr);

    m_history.Commit("edit");
    m_manager.SetTransactionRequired(true);
    // Even a removal that finds nothing passes through NotifyChange, so callers need a transaction
    // for it when one is required.
    ExpectFailure([&] { node->RemoveDynamicProperty("unknown"); }, "no active transaction during NotifyChange");
    m_manager.SetTransactionRequired(false);
}

TEST_F(StateObjectTest, DynamicPropertiesSurviveStoreAndRestore)
{
    TestNode* node = Create<TestNode>(m_manager);
    node->SetDynamicProperty("custom/d", 2.5);
    node->SetDynamicProperty("custom/s", std::string("text"));
    // A vector with mixed element types checks that nested values keep their own types through
    // storage.
    node->SetDynamicProperty("custom/v", std::vector<std::any> {std::any(1), std::any(std::string("a"))});
    m_history.Commit("create");

    Snapshot stored(Snapshot::Tag {}, "stored", nullptr, 1);
    stored.StoreObject(*node);

    // A second manager has its own registry, so the restored copy can carry the same identifier as
    // the original.
    StateManager other(boost::uuids::uuid {}, false);
    other.GetHistoryManager().Load(stored);
    auto* copy = dynamic_cast<TestNode*>(other.GetObjectManager().GetObject(node->GetObjectId()));
    ASSERT_NE(copy, nullptr);
    for (const char* name : {"custom/d", "custom/s", "custom/v"}) {
        ASSERT_NE(copy->GetProperty(name), nullptr) << name;
        EXPECT_TRUE(AreEqual(copy->GetPropertyValue(name), node->GetPropertyValue(name))) << name;
        EXPECT_TRUE(copy->GetProperty(name)->IsDynamic());
    }
}

TEST_F(StateObjectTest, DynamicPropertiesAreStoredInTheByteOrderOfTheirNames)
{
    // Names whose byte order differs from the order of insertion, from case
    // and from hash order, with values of several types.
    const std::vector<std::vector<std::string>> cases {
        {},
        {"Task/row"},
        {"b", "a"},
        {"a/b", "a", "a0", "B", "\xc3\xa4", "A", "GanttView/row", "GanttView/emptyRows", "Task/name/bold"},
    };
    for (const std::vector<std::string>& names : cases) {
        TestNode* node = Create<TestNode>(m_manager);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The value type rotates with the index: 0, 3 and 6 give ints, 1, 4 and 7 strings, 2,
            // 5 and 8 doubles. "Task/name/bold" at index 8 therefore holds 4.0.
            if (i % 3 == 0) {
                node->SetDynamicProperty(names[i], static_cast<int>(i));
            } else if (i % 3 == 1) {
                node->SetDynamicProperty(names[i], std::string(names[i]));
            } else {
                node->SetDynamicProperty(names[i], 0.5 * static_cast<double>(i));
            }
        }
        Snapshot stored(Snapshot::Tag {}, "stored", nullptr, 1);
        stored.StoreObject(*node);
        const SnapshotObject& object = stored.GetObject(node->GetObjectId());
        std::vector<std::string> sorted = names;
        // std::string compares characters as unsigned bytes. The last case sorts to A, B,
        // GanttView/emptyRows, GanttView/row, Task/name/bold, a, a/b, a0, and then the name
        // starting with byte 0xc3. "a/b" precedes "a0" because '/' is 0x2f and '0' is 0x30.
        std::sort(sorted.begin(), sorted.end());
        const std::string container(DynamicPropertiesFieldId);
        std::vector<std::string> order;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Entry i is stored as a pair, with the name at [i][0] and the value at [i][1].
            const SnapshotField* field = object.GetField(container + "[" + std::to_string(i) + "][0]");
            ASSERT_NE(field, nullptr) << i;
            // The length is passed explicitly, so the name is taken by its stored size and needs
            // no terminator.
            order.emplace_back(reinterpret_cast<const char*>(field->GetData()), field->GetSize());
        }
        EXPECT_EQ(order, sorted);
        // The index just past the last name must be absent. For the empty case this probes [0][0]
        // and proves that nothing was stored.
        EXPECT_EQ(object.GetField(container + "[" + std::to_string(names.size()) + "][0]"), nullptr);

        StateManager other(boost::uuids::uuid {}, false);
        other.GetHistoryManager().Load(stored);
        const StateObject* copy = other.GetObjectManager().GetObject(node->GetObjectId());
        ASSERT_NE(copy, nullptr);
        for (const std::string& name : names) {
            ASSERT_NE(copy->GetProperty(name), nullptr) << name;
            EXPECT_TRUE(AreEqual(copy->GetPropertyValue(name), node->GetPropertyValue(name))) << name;
        }
    }
    m_history.Commit("create");
}

TEST_F(StateObjectTest, OlderDynamicPropertiesRestoreBinaryAsBytes)
{
    const auto id = MakeId("00000000-0000-4000-8000-0000000000a1");
    Snapshot stored(Snapshot::Tag {}, "stored", nullptr, 1);
    SnapshotObject& object = stored.AddObject(
        TestLeaf::ClassId(), id, 1, boost::posix_time::not_a_date_time, boost::posix_time::not_a_date_time);
    // dynamicProperties: { "blob": variant index 12 = bytes {1, 2} }
    const std::uint64_t one = 1;
    const std::uint64_t two = 2;
    const std::uint64_t twelve = 12;
    const std::uint8_t bytes[] = {1, 2};
    // For containers the size argument is the number of children and the data is null. Here the
    // map has one entry, the entry has two parts (name and value), and the value again has two
    // (type index and payload).
    stored.AddField(object, "dynamicProperties", SnapshotField::FT_CONTAINER, one, nullptr);
    stored.AddField(object, "dynamicProperties[0]", SnapshotField::FT_CONTAINER, two, nullptr);
    stored.AddField(object, "dynamicProperties[0][0]", SnapshotField::FT_STRING, 4, "blob");
    stored.AddField(object, "dynamicProperties[0][1]", SnapshotField::FT_CONTAINER, two, nullptr);
    // For plain values the size is in bytes, hence 8 for the 64-bit index and 2 for the payload
    // below.
    stored.AddField(object, "dynamicProperties[0][1][0]", SnapshotField::FT_UINT64, 8, &twelve);
    stored.AddField(object, "dynamicProperties[0][1][1]", SnapshotField::FT_BINARY, 2, bytes);

    // The clock is fixed before loading, because loading is when the missing creation time is
    // filled in.
    m_manager.SetFixedCurrentTime(boost::posix_time::time_from_string("2023-03-03 03:03:03"));
    m_history.Load(stored);
    StateObject* leaf = m_objects.GetObject(id);
    ASSERT_NE(leaf, nullptr);
    const std::any blob = leaf->GetPropertyValue("blob");
    // The pointer form of any_cast returns null on a type mismatch, so the test can report it. The
    // result points into blob, which must therefore outlive it.
    const auto* elements = std::any_cast<std::vector<std::any>>(&blob);
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->size(), 2u);
    // Each byte becomes its own std::uint8_t element. This cast needs that exact type and throws
    // for any other, an int included.
    EXPECT_EQ(std::any_cast<std::uint8_t>((*elements)[1]), 2);
    // A missing creation time becomes the current time; the stored
    // modification time stays.
    EXPECT_EQ(leaf->GetCreationTime(), boost::posix_time::time_from_string("2023-03-03 03:03:03"));
    EXPECT_TRUE(leaf->GetModificationTime().is_not_a_date_time());
}

TEST_F(StateObjectTest, Printing)
{
    const auto id = MakeId("00000000-0000-4000-8000-0000000000b2");
    // Built directly instead of through Create, so the object is not yet announced. In that state
    // it prints under the general name StateObject, and its own class name appears after the
    // announcement.
    auto node = std::make_unique<TestNode>(m_manager, id);
    std::ostringstream before;
    before << *node;
    EXPECT_EQ(before.str(), "<StateObject 00000000-0000-4000-8000-0000000000b2>");
    hl::serialization::detail::Announce(*node);
    // Released after the announcement, so the unique_ptr still frees the object if Announce
    // throws.
    TestNode* created = node.release();
    std::ostringstream after;
    // A pointer is printed like the object it points to, not as an address. The cast selects that
    // same overload for null, which writes its own newline after the word; the object form writes
    // none.
    after << created << "|" << static_cast<const StateObject*>(nullptr);
    EXPECT_EQ(after.str(), "<hl::serialization::test::TestNode 00000000-0000-4000-8000-0000000000b2>|nullptr\n");
}

TEST(StateObjectFunctions, IsValidFieldId)
{
    EXPECT_TRUE(IsValidFieldId(""));
    // Slashes and dots are accepted, although GetProperty also reads a dot as a path separator.
    // Brackets are refused, even a single unpaired one; they mark element positions in stored
    // field names.
    EXPECT_TRUE(IsValidFieldId("custom/a.b"));
    EXPECT_FALSE(IsValidFieldId("a[0"));
    EXPECT_FALSE(IsValidFieldId("a]"));
}

TEST_F(StateObjectTest, BlockedDestroyWithSignalCollectsNothing)
{
    TestNode* a = Create<TestNode>(m_manager);
    TestNode* b = Create<TestNode>(m_manager);
    EXPECT_TRUE(a->CollectDestroyedWith().empty());
    // This tie would destroy b along with a. It works through the signal on a, so blocking that
    // signal hides b from the collection for as long as the block is in scope.
    b->WhenDestroyedDestroy(*a);
    hl::signals::ScopedBlock block(a->GetDestroyWithSignal());
    EXPECT_TRUE(a->CollectDestroyedWith().empty());
}

TEST_F(StateObjectTest, CopyGetsAFreshIdAndTheDynamicProperties)
{
    TestLeaf* leaf = Create<TestLeaf>(m_manager);
    leaf->SetDynamicProperty("custom/y", std::string("y"));
    // Passing an object instead of a manager makes a copy. The copy lands in the same manager
    // under a new identifier, which is why two objects are registered at the end.
    TestLeaf* duplicate = Create<TestLeaf>(*leaf);
    EXPECT_NE(duplicate->GetObjectId(), leaf->GetObjectId());
    EXPECT_EQ(duplicate->GetProperty<std::string>("custom/y", ""), "y");
    EXPECT_EQ(m_objects.GetObjects().size(), 2u);
}

TEST(StateObjectLogging, CreationChangesAndDestructionAreLogged)
{
    // This test has no fixture, so it registers the classes itself. It also needs its own manager,
    // built with true where the fixture passes false.
    RegisterLiveTestClasses();
    StateManager manager(boost::uuids::uuid {}, true);
    LogCapture log;
    TestLeaf* leaf = Create<TestLeaf>(manager);
    std::ostringstream name;
    // The printed name contains an identifier that differs between runs, so it is captured for the
    // expected text. This must happen while the leaf still exists.
    name << *leaf;
    leaf->SetDynamicProperty("custom/n", 5);
    leaf->SetDynamicProperty("custom/n", 5);
    leaf->Destroy();
    // A dynamic value is written as the object printer writes a std::any;
    // the equal value set again writes nothing.
    EXPECT_EQ(log.GetText(),
        name.str() + ": Create\n" + name.str() + ": custom/n = <Object std::any>\n" + name.str() + ": Destroy\n");
}
