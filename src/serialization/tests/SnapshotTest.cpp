/*
 * Exercises the snapshot tree with hand-made stored objects and no live ones: field storage,
 * copies and moves, marks, compaction and merges. Each snapshot keeps created, changed and
 * destroyed ids, and passing true when marking also puts the opposite step on the parent, so that
 * going back can undo it. MergeChild squashes a child's objects and marks into its parent and
 * hands over the grandchildren. An object must be stored before it is marked created. Roots live
 * on the stack, while children come from new and belong to their parent, so the tests leave a
 * child alone once it is merged.
 */
#include "ExpectFailure.h"

#include "serialization/Exception.h"
#include "serialization/Snapshot.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using hl::serialization::test::ExpectFailure;

using namespace hl::serialization;
using boost::posix_time::ptime;

namespace {

// Numbers both classes and objects. Only the last byte varies, which is what lets StoredIdsOf turn
// an id back into its number; the fixed first byte keeps number 0 from being the nil id.
boost::uuids::uuid ClassNumberedId(unsigned char last)
{
    boost::uuids::uuid id{};
    id.data[0] = 0x20;
    id.data[15] = last;
    return id;
}

const boost::uuids::uuid classId = ClassNumberedId(0xc1);
const ptime t0(boost::gregorian::date(2021, 3, 4));
const ptime t1 = t0 + boost::posix_time::hours(1);

// A stored object with one uint32 field "v".
void AddStored(Snapshot& snapshot, unsigned char id, std::uint32_t value, int version = 1)
{
    // Class and creation time are the same for every call, so two snapshots filled with the same
    // id and version hold states of one object. The copy and move tests depend on this to get a
    // merge and not a replacement.
    auto& object = snapshot.AddObject(classId, ClassNumberedId(id), version, t0, t0);
    snapshot.AddField(object, "v", SnapshotField::FT_UINT32, 4, &value);
}

std::uint32_t ReadV(const Snapshot& snapshot, unsigned char id)
{
    std::uint32_t value = 0;
    // Copies the bytes out, so the stored data needs no particular alignment. The object and its
    // field "v" must exist: a missing object throws, and a missing field would give a null pointer
    // here.
    std::memcpy(&value, snapshot.GetObject(ClassNumberedId(id)).GetField("v")->GetData(), 4);
    return value;
}

// A root with one child; children are owned by their parent.
struct Tree {
    // The root has to be declared before the child, whose initializer takes its address. The
    // child's constructor adds it to the root, whose destructor then frees it.
    Snapshot root{Snapshot::Tag{}, "root", nullptr, 1};
    Snapshot* child = new Snapshot(Snapshot::Tag{}, "child", &root, 1);
};

// How stored objects keep their fields, and merges into a node that holds
// nothing: the shortcuts taken there must give what the step-by-step rules give.

TEST(Snapshot, ManyFieldsAreFoundKeptInPlaceAndNotTakenTwice)
{
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    SnapshotObject& object = snapshot.AddObject(classId, ClassNumberedId(1), 1, t0, t0);
    const std::uint64_t count = 500;
    // A container field carries no bytes; its size is the number of elements, here 500, and the
    // elements follow as fields of their own named by index.
    SnapshotField& first = snapshot.AddField(object, "list", SnapshotField::FT_CONTAINER, count, nullptr);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t value = i * 3;
        snapshot.AddField(object, "list[" + std::to_string(i) + "]", SnapshotField::FT_UINT64, 8, &value);
    }
    // A reader keeps the container field while it adds the elements.
    EXPECT_EQ(&first, object.GetField("list"));
    EXPECT_EQ(object.GetFieldCount(), count + 1);
    // Samples the first, an inner and the last element: index 17 holds 51 and index 499 holds
    // 1497.
    for (const std::uint64_t i : {std::uint64_t {0}, std::uint64_t {17}, count - 1}) {
        const SnapshotField* field = object.GetField("list[" + std::to_string(i) + "]");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(ReadValue<std::uint64_t>(*field), i * 3);
    }
    // One past the last index: a missing field gives null and does not throw.
    EXPECT_EQ(object.GetField("list[500]"), nullptr);
    // The type and size differ from the stored element, so it is the name alone that makes a
    // duplicate.
    ExpectFailure([&] { snapshot.AddField(object, "list[250]", SnapshotField::FT_NULL, 0, nullptr); },
        "field already exists");

    // A copy into another snapshot owns its bytes and ids, and equals the original.
    auto copy = std::make_unique<Snapshot>(snapshot);
    const SnapshotObject& copied = copy->GetObject(ClassNumberedId(1));
    EXPECT_TRUE(copied == object);
    // Equality compares contents, so the pointers are compared separately to show that the bytes
    // were really duplicated.
    EXPECT_NE(copied.GetField("list[3]")->GetData(), object.GetField("list[3]")->GetData());
    std::size_t seen = 0;
    for (const auto& [id, field] : copied) {
        EXPECT_EQ(id, field.GetId());
        ++seen;
    }
    EXPECT_EQ(seen, count + 1);

    // A stored object taken out of its snapshot keeps its ids after the snapshot is gone.
    const SnapshotObject kept = copied;
    // The reference named copied dangles from here on; only the object taken by value above may
    // still be used.
    copy.reset();
    EXPECT_NE(kept.GetField("list[499]"), nullptr);
    EXPECT_EQ(kept.GetFieldCount(), count + 1);
}

TEST(Snapshot, MergeIntoAnEmptyNodeBelowAParentFollowsTheMarks)
{
    // root stores A (created); node is an empty step below it; child, below
    // node, creates B and changes A.
    Snapshot root(Snapshot::Tag {}, "root", nullptr, 1);
    AddStored(root, 1, 10);
    root.MarkCreated(ClassNumberedId(1), false);
    auto* node = new Snapshot(Snapshot::Tag {}, "node", &root, 1);
    auto* child = new Snapshot(Snapshot::Tag {}, "child", node, 1);
    auto* grandchild = new Snapshot(Snapshot::Tag {}, "grandchild", child, 1);
    AddStored(*child, 1, 11);
    child->MarkChanged(ClassNumberedId(1), true);
    AddStored(*child, 2, 20);
    child->MarkCreated(ClassNumberedId(2), true);
    // The child's creation has already reached its parent: going back from child to node would
    // destroy B.
    ASSERT_EQ(node->GetDestroyed().count(ClassNumberedId(2)), 1u);

    // Node stores nothing, so both objects arrive as the child holds them. B's destroyed mark on
    // node meets the child's creation and becomes created, and the matching destroyed mark moves
    // one level up to the root.
    node->MergeChild(*child);

    EXPECT_EQ(node->GetObjects().size(), 2u);
    EXPECT_EQ(ReadV(*node, 1), 11u);
    EXPECT_EQ(ReadV(*node, 2), 20u);
    EXPECT_EQ(node->GetCreated(), Snapshot::IdSet {ClassNumberedId(2)});
    EXPECT_EQ(node->GetChanged(), Snapshot::IdSet {ClassNumberedId(1)});
    EXPECT_TRUE(node->GetDestroyed().empty());
    // Going back to the root destroys B there; A stays as the root created it.
    EXPECT_EQ(root.GetDestroyed(), Snapshot::IdSet {ClassNumberedId(2)});
    // A was created at the root, so the change made below it does not turn that mark into changed,
    // and the root's own value 10 is not replaced by 11.
    EXPECT_EQ(root.GetCreated(), Snapshot::IdSet {ClassNumberedId(1)});
    EXPECT_EQ(ReadV(root, 1), 10u);
    ASSERT_EQ(node->GetChildren().size(), 1u);
    EXPECT_EQ(node->GetChildren().front(), grandchild);
    EXPECT_EQ(grandchild->GetParent(), node);
}

TEST(Snapshot, MergeIntoAnEmptyRootDropsWhatNoMarkKeeps)
{
    // The root's own destruction of X stays; the child's unmarked copy of Y
    // and its destroyed Z go.
    Snapshot root(Snapshot::Tag {}, "root", nullptr, 1);
    // Unlike a created mark, a destroyed mark needs no stored object; id 9 is never added
    // anywhere.
    root.MarkDestroyed(ClassNumberedId(9), false);
    auto* child = new Snapshot(Snapshot::Tag {}, "child", &root, 1);
    AddStored(*child, 1, 1);
    child->MarkCreated(ClassNumberedId(1), true);
    AddStored(*child, 2, 2);
    AddStored(*child, 3, 3);
    child->MarkDestroyed(ClassNumberedId(3), false);

    // X is id 9, Y is id 2 and Z is id 3. Object 1 arrives with its created mark, which replaces
    // the destroyed mark it had left on the root; 3 leaves only its destroyed mark behind.
    root.MergeChild(*child);

    EXPECT_EQ(root.GetObjects().size(), 1u);
    EXPECT_TRUE(root.HasObject(ClassNumberedId(1)));
    EXPECT_EQ(root.GetCreated(), Snapshot::IdSet {ClassNumberedId(1)});
    EXPECT_EQ(root.GetDestroyed(), (Snapshot::IdSet {ClassNumberedId(9), ClassNumberedId(3)}));
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(Snapshot, CompactDropsAnObjectWhoseMarkAChildTookAway)
{
    // Object 1 is changed here; a child then creates it again, which marks
    // it destroyed here; object 2 keeps its mark.
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    AddStored(snapshot, 1, 1);
    snapshot.MarkChanged(ClassNumberedId(1), false);
    AddStored(snapshot, 2, 2);
    snapshot.MarkChanged(ClassNumberedId(2), false);
    // Nothing is dropped yet, since both objects are marked. Running it first matters: object 1
    // loses its mark only afterwards, through the child, and the next compaction has to notice
    // that.
    snapshot.Compact(true);
    ASSERT_EQ(snapshot.GetObjects().size(), 2u);

    auto* child = new Snapshot(Snapshot::Tag {}, "child", &snapshot, 1);
    AddStored(*child, 1, 5);
    // Passing true turns the changed mark of object 1 in the parent into a destroyed one, although
    // nobody marks the parent directly.
    child->MarkCreated(ClassNumberedId(1), true);
    snapshot.Compact(true);
    EXPECT_FALSE(snapshot.HasObject(ClassNumberedId(1)));
    EXPECT_TRUE(snapshot.HasObject(ClassNumberedId(2)));
}

} // namespace

TEST(Snapshot, OnlyLibraryVersionOneIsSupported)
{
    for (int version : {0, 2}) {
        try {
            Snapshot snapshot(Snapshot::Tag{}, "", nullptr, version);
            // Reached only when the constructor accepts the version.
            FAIL() << version;
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetCode(), ExceptionCode::UnsupportedLibraryVersion);
        }
    }
    Tree tree;
    // Constructing with a parent already links the new snapshot, at the end of the parent's list.
    // That is why the explicit AddChild below is refused as a second entry.
    auto* second = new Snapshot(Snapshot::Tag{}, "second", &tree.root, 1);
    ASSERT_EQ(tree.root.GetChildren().size(), 2u);
    EXPECT_EQ(tree.root.GetChildren().back(), second);
    EXPECT_EQ(second->GetParent(), &tree.root);
    EXPECT_EQ(&second->GetRoot(), &tree.root);
    // ExpectFailure is given the source text of the failed condition, so rewording the condition
    // in the library means changing the text here too.
    ExpectFailure([&] { tree.root.AddChild(*second); },
        "std::find(m_children.begin(), m_children.end(), &child) == m_children.end()");
}

TEST(Snapshot, DestroyingAChildLeavesItsParent)
{
    Tree tree;
    auto* grandchild = new Snapshot(Snapshot::Tag{}, "grandchild", tree.child, 1);
    ASSERT_EQ(grandchild->GetParent(), tree.child);
    // The child must take itself out of the root's list, or the root would delete it a second time
    // when the tree goes out of scope. The grandchild goes with its own parent.
    delete tree.child;
    EXPECT_TRUE(tree.root.GetChildren().empty());
}

TEST(Snapshot, SetFieldCopiesIntoThePoolOrClearsData)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    // A field can stand outside any object; SetField still puts its bytes into the pool of the
    // snapshot it is called on.
    SnapshotField field("f", SnapshotField::FT_NULL, nullptr, 0);
    std::uint8_t bytes[3] = {1, 2, 3};
    // Data comes before size here, whereas AddField takes the size first and the data last.
    snapshot.SetField(field, SnapshotField::FT_BINARY, bytes, 3);
    ASSERT_NE(field.GetData(), nullptr);
    EXPECT_NE(field.GetData(), bytes);
    // Changing the source afterwards proves that the field holds its own copy.
    bytes[0] = 9;
    EXPECT_EQ(field.GetData()[0], 1);

    // A size of zero clears the data even though the pointer passed is not null.
    snapshot.SetField(field, SnapshotField::FT_BINARY, bytes, 0);
    EXPECT_EQ(field.GetData(), nullptr);
    // For a container the size is an element count, so it is kept at 12 while the data stays null.
    snapshot.SetField(field, SnapshotField::FT_CONTAINER, nullptr, 12);
    EXPECT_EQ(field.GetData(), nullptr);
    EXPECT_EQ(field.GetSize(), 12u);
    EXPECT_EQ(field.GetType(), SnapshotField::FT_CONTAINER);
    ExpectFailure([&] { snapshot.SetField(field, SnapshotField::FT_NULL, bytes, 3); }, "type != SnapshotField::FT_NULL");
}

TEST(Snapshot, ObjectLookupAndRemoval)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    AddStored(snapshot, 1, 5);
    ExpectFailure([&] { AddStored(snapshot, 1, 6); }, "object already exists");
    EXPECT_TRUE(snapshot.HasObject(ClassNumberedId(1)));
    // Looking up a missing object throws std::out_of_range, while setting the time of a missing
    // object fails a checked condition.
    EXPECT_THROW(snapshot.GetObject(ClassNumberedId(2)), std::out_of_range);
    ExpectFailure([&] { snapshot.SetModificationTime(ClassNumberedId(2), t1); }, "it != m_objects.end()");
    snapshot.SetModificationTime(ClassNumberedId(1), t1);
    EXPECT_EQ(snapshot.GetObject(ClassNumberedId(1)).GetModificationTime(), t1);
    snapshot.RemoveObject(ClassNumberedId(1));
    EXPECT_TRUE(snapshot.IsEmpty());
}

TEST(Snapshot, CopyObjectOverwritesSharedFieldsAndKeepsExtras)
{
    Snapshot source(Snapshot::Tag{}, "", nullptr, 1);
    AddStored(source, 1, 7);
    source.SetModificationTime(ClassNumberedId(1), t1);

    Snapshot target(Snapshot::Tag{}, "", nullptr, 1);
    AddStored(target, 1, 3);
    const std::uint8_t extra = 4;
    target.AddField(target.GetObject(ClassNumberedId(1)), "extra", SnapshotField::FT_UINT8, 1, &extra);
    // Both sides have the same class, version and creation time, so the copy is merged field by
    // field: "v" goes from 3 to 7, "extra" stays, and the modification time moves to t1.
    target.CopyObject(source, ClassNumberedId(1));
    EXPECT_EQ(ReadV(target, 1), 7u);
    EXPECT_NE(target.GetObject(ClassNumberedId(1)).GetField("extra"), nullptr);
    EXPECT_EQ(target.GetObject(ClassNumberedId(1)).GetModificationTime(), t1);


    // The copy lives in the target's pool, independent of the source.
    Snapshot fresh(Snapshot::Tag{}, "", nullptr, 1);
    {
        Snapshot shortLived(Snapshot::Tag{}, "", nullptr, 1);
        AddStored(shortLived, 2, 11);
        fresh.CopyObject(shortLived, ClassNumberedId(2));
    }
    // The source snapshot and its pool are gone by now, so a copy that still pointed into them
    // would read freed memory.
    EXPECT_EQ(ReadV(fresh, 2), 11u);
}

// An object destroyed and made again under its id is another object: its
// copy replaces the stored one rather than mixing fields with it.
TEST(Snapshot, CopyObjectReplacesAnotherObjectOfTheSameId)
{
    struct Case {
        const char* name;
        boost::uuids::uuid classId;
        int version;
        ptime creationTime;
    };
    // Each case differs from the source object in exactly one property, which shows that any one
    // of class, version and creation time is enough to make it another object.
    const Case cases[] = {
        {"other version", classId, 2, t0},
        {"other class", ClassNumberedId(0xc2), 1, t0},
        {"other creation time", classId, 1, t0 - boost::posix_time::hours(1)},
    };
    Snapshot source(Snapshot::Tag{}, "", nullptr, 1);
    AddStored(source, 1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot target(Snapshot::Tag{}, "", nullptr, 1);
        auto& stale = target.AddObject(c.classId, ClassNumberedId(1), c.version, c.creationTime, t0);
        const std::uint8_t extra = 4;
        target.AddField(stale, "extra", SnapshotField::FT_UINT8, 1, &extra);
        target.CopyObject(source, ClassNumberedId(1));
        // The stale object has no "v" and one extra field, so equality holds only if the stored
        // object was replaced as a whole.
        EXPECT_TRUE(target.GetObject(ClassNumberedId(1)) == source.GetObject(ClassNumberedId(1)));
        EXPECT_EQ(target.GetObject(ClassNumberedId(1)).GetField("extra"), nullptr);
    }
}

TEST(Snapshot, MoveObjectTakesTheObjectOrMergesIntoTheSameOne)
{
    Snapshot target(Snapshot::Tag{}, "", nullptr, 1);
    {
        Snapshot source(Snapshot::Tag{}, "", nullptr, 1);
        AddStored(source, 1, 7);
        target.MoveObject(source, ClassNumberedId(1));
        EXPECT_FALSE(source.HasObject(ClassNumberedId(1)));
        // The first move took the object out of the source, so a second one finds nothing to move
        // and throws.
        EXPECT_THROW(target.MoveObject(source, ClassNumberedId(1)), std::out_of_range);
    }
    // The bytes moved into the target's pool with the object.
    EXPECT_EQ(ReadV(target, 1), 7u);

    // Into a stored state of the same object: fields only it has stay.
    const std::uint8_t extra = 4;
    target.AddField(target.GetObject(ClassNumberedId(1)), "extra", SnapshotField::FT_UINT8, 1, &extra);
    Snapshot later(Snapshot::Tag{}, "", nullptr, 1);
    AddStored(later, 1, 9);
    // Same class, version and creation time, so the move merges: 9 replaces 7 in "v", and "extra"
    // survives because the incoming object lacks it.
    target.MoveObject(later, ClassNumberedId(1));
    EXPECT_FALSE(later.HasObject(ClassNumberedId(1)));
    EXPECT_EQ(ReadV(target, 1), 9u);
    EXPECT_NE(target.GetObject(ClassNumberedId(1)).GetField("extra"), nullptr);
}

TEST(Snapshot, RepackKeepsTheStoredStateAndDropsStaleMarks)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    for (unsigned char id = 1; id <= 3; ++id) {
        AddStored(snapshot, id, 0);
        snapshot.MarkCreated(ClassNumberedId(id), false);
    }
    // Rewrites leave dead bytes behind; the strings are of odd lengths.
    const std::string text = "seventeen bytes!!";
    for (std::uint32_t round = 1; round <= 50; ++round) {
        SnapshotObject& object = snapshot.GetObject(ClassNumberedId(2));
        snapshot.SetField(*object.GetField("v"), SnapshotField::FT_UINT32, &round, 4);
    }
    snapshot.AddField(snapshot.GetObject(ClassNumberedId(3)), "s", SnapshotField::FT_STRING, text.size(), text.data());
    snapshot.AddField(snapshot.GetObject(ClassNumberedId(3)), "c", SnapshotField::FT_CONTAINER, 5, nullptr);
    // Taken before the removal below, as the reference state for objects 2 and 3.
    const Snapshot before(snapshot);
    snapshot.RemoveObject(ClassNumberedId(1));
    // Two marks now have no object behind them: object 1 was marked created and then removed, and
    // id 4 was never stored.
    snapshot.MarkDestroyed(ClassNumberedId(4), false);

    // Repacking must carry over the last of the 50 rewritten values, the 17 bytes of text and the
    // container's count, which has no bytes at all. Marks survive only for stored objects, so
    // created ends as 2 and 3 and destroyed as empty.
    snapshot.Repack();
    EXPECT_EQ(ReadV(snapshot, 2), 50u);
    EXPECT_EQ(snapshot.GetObject(ClassNumberedId(3)).GetField("s")->GetString(), text);
    EXPECT_EQ(snapshot.GetObject(ClassNumberedId(3)).GetField("c")->GetSize(), 5u);
    for (unsigned char id = 2; id <= 3; ++id) {
        EXPECT_TRUE(snapshot.GetObject(ClassNumberedId(id)) == before.GetObject(ClassNumberedId(id)));
    }
    const Snapshot::IdSet created{ClassNumberedId(2), ClassNumberedId(3)};
    EXPECT_EQ(snapshot.GetCreated(), created);
    EXPECT_TRUE(snapshot.GetDestroyed().empty());
}

TEST(Snapshot, MarksKeepOneSetPerIdAndPropagate)
{
    Tree tree;
    Snapshot& child = *tree.child;
    AddStored(child, 1, 1);
    ExpectFailure([&] { child.MarkCreated(ClassNumberedId(9), false); }, "m_objects.find(id) != m_objects.end()");

    child.MarkCreated(ClassNumberedId(1), true);
    EXPECT_TRUE(child.GetCreated().count(ClassNumberedId(1)));
    // The parent does not hold the object, yet going back destroys it.
    EXPECT_TRUE(tree.root.GetDestroyed().count(ClassNumberedId(1)));

    // An object created in this snapshot stays created when it changes later: seen from the parent
    // it is still new.
    child.MarkChanged(ClassNumberedId(1), true);
    EXPECT_TRUE(child.GetCreated().count(ClassNumberedId(1)));
    EXPECT_FALSE(child.GetChanged().count(ClassNumberedId(1)));

    // This time the parent holds the object as well, so going back is a change and not a
    // destruction, and the same changed mark appears on both sides.
    AddStored(tree.root, 2, 1);
    AddStored(child, 2, 2);
    child.MarkChanged(ClassNumberedId(2), true);
    EXPECT_TRUE(child.GetChanged().count(ClassNumberedId(2)));
    EXPECT_TRUE(tree.root.GetChanged().count(ClassNumberedId(2)));

    // The child's mark turns from changed to destroyed. On the parent it turns from changed to
    // created, since going back now has to make the object again.
    child.MarkDestroyed(ClassNumberedId(2), true);
    EXPECT_TRUE(child.GetDestroyed().count(ClassNumberedId(2)));
    EXPECT_FALSE(child.GetChanged().count(ClassNumberedId(2)));
    EXPECT_TRUE(tree.root.GetCreated().count(ClassNumberedId(2)));
    EXPECT_FALSE(tree.root.GetChanged().count(ClassNumberedId(2)));
}

TEST(Snapshot, CopyObjectsCancelsCreationAndDestruction)
{
    Tree tree;
    Snapshot& node = *tree.child;
    AddStored(node, 1, 1);
    node.MarkCreated(ClassNumberedId(1), true);
    ASSERT_TRUE(tree.root.GetDestroyed().count(ClassNumberedId(1)));

    Snapshot destroyer(Snapshot::Tag{}, "", nullptr, 1);
    destroyer.MarkDestroyed(ClassNumberedId(1), false);
    // The destroyer holds only a mark. Applied to a node that created the object, it cancels out:
    // object and created mark vanish, no destroyed mark is left, and the one the creation had put
    // on the root is withdrawn.
    node.CopyObjects(destroyer);
    EXPECT_FALSE(node.HasObject(ClassNumberedId(1)));
    EXPECT_FALSE(node.GetCreated().count(ClassNumberedId(1)));
    EXPECT_FALSE(node.GetDestroyed().count(ClassNumberedId(1)));
    EXPECT_FALSE(tree.root.GetDestroyed().count(ClassNumberedId(1)));
}

TEST(Snapshot, CopyConstructorMakesAnIndependentRoot)
{
    Tree tree;
    AddStored(*tree.child, 1, 42);
    tree.child->MarkCreated(ClassNumberedId(1), false);
    const Snapshot copy(*tree.child);
    // The copy keeps name, objects and marks but not its place in the tree, so it can outlive the
    // original's parent.
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_TRUE(copy.GetChildren().empty());
    EXPECT_EQ(copy.GetName(), "child");
    EXPECT_EQ(ReadV(copy, 1), 42u);
    EXPECT_TRUE(copy.GetCreated().count(ClassNumberedId(1)));
    EXPECT_TRUE(copy.GetObject(ClassNumberedId(1)) == tree.child->GetObject(ClassNumberedId(1)));
}

TEST(Snapshot, CompactDropsDestroyedAndOptionallyUnchanged)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    for (unsigned char id = 1; id <= 4; ++id) {
        AddStored(snapshot, id, id);
    }
    snapshot.MarkCreated(ClassNumberedId(1), false);
    snapshot.MarkChanged(ClassNumberedId(2), false);
    snapshot.MarkDestroyed(ClassNumberedId(3), false);
    // With false only the destroyed object 3 goes; object 4, stored without a mark, waits for the
    // call with true.
    snapshot.Compact(false);
    EXPECT_FALSE(snapshot.HasObject(ClassNumberedId(3)));
    EXPECT_TRUE(snapshot.HasObject(ClassNumberedId(4)));
    snapshot.Compact(true);
    EXPECT_TRUE(snapshot.HasObject(ClassNumberedId(1)));
    EXPECT_TRUE(snapshot.HasObject(ClassNumberedId(2)));
    EXPECT_FALSE(snapshot.HasObject(ClassNumberedId(4)));
}

TEST(Snapshot, MergeChildSquashesAndAdoptsGrandchildren)
{
    // root (object 1 = 1) -> a (changed to 2) -> b (changed to 3) -> c, d
    Snapshot root(Snapshot::Tag{}, "root", nullptr, 1);
    AddStored(root, 1, 1);
    auto* a = new Snapshot(Snapshot::Tag{}, "a", &root, 1);
    AddStored(*a, 1, 2);
    a->MarkChanged(ClassNumberedId(1), true);
    auto* sibling = new Snapshot(Snapshot::Tag{}, "sibling", a, 1);
    auto* b = new Snapshot(Snapshot::Tag{}, "b", a, 1);
    AddStored(*b, 1, 3);
    b->MarkChanged(ClassNumberedId(1), true);
    auto* c = new Snapshot(Snapshot::Tag{}, "c", b, 1);
    auto* d = new Snapshot(Snapshot::Tag{}, "d", b, 1);

    // Only a direct child can be merged, and b is the root's grandchild.
    ExpectFailure([&] { root.MergeChild(*b); }, "this == child.GetParent()");
    // The value 3 from b replaces a's 2. The root already stores its own earlier state, 1, so
    // nothing is pushed up over it.
    a->MergeChild(*b);
    EXPECT_EQ(ReadV(*a, 1), 3u);
    EXPECT_EQ(ReadV(root, 1), 1u);
    EXPECT_TRUE(a->GetChanged().count(ClassNumberedId(1)));
    EXPECT_TRUE(root.GetChanged().count(ClassNumberedId(1)));
    // The merged b is gone from the list, and its children follow the existing sibling in their
    // own order.
    const std::vector<Snapshot*> expected{sibling, c, d};
    EXPECT_EQ(a->GetChildren(), expected);
    EXPECT_EQ(c->GetParent(), a);
}

// Merging moves the state from before the child's change up to the parent,
// whether the child's object wholly overwrites the node's or the node's
// keeps a field the child's lacks.
TEST(Snapshot, MergeChildKeepsThePreviousStateAbove)
{
    for (const bool extraField : {false, true}) {
        SCOPED_TRACE(extraField ? "field only the node has" : "same fields");
        Snapshot root(Snapshot::Tag{}, "root", nullptr, 1);
        auto* a = new Snapshot(Snapshot::Tag{}, "a", &root, 1);
        auto* b = new Snapshot(Snapshot::Tag{}, "b", a, 1);
        AddStored(*b, 1, 2);
        if (extraField) {
            const std::uint8_t extra = 4;
            b->AddField(b->GetObject(ClassNumberedId(1)), "extra", SnapshotField::FT_UINT8, 1, &extra);
        }
        auto* c = new Snapshot(Snapshot::Tag{}, "c", b, 1);
        AddStored(*c, 1, 3);
        c->MarkChanged(ClassNumberedId(1), true);

        // Before the merge a stores nothing. As b goes from 2 to 3, its old state has to move up
        // to a, or going back from b to a could no longer bring the 2 back.
        b->MergeChild(*c);
        EXPECT_EQ(ReadV(*b, 1), 3u);
        EXPECT_EQ(b->GetObject(ClassNumberedId(1)).GetField("extra") != nullptr, extraField);
        EXPECT_TRUE(b->GetChanged().count(ClassNumberedId(1)));
        ASSERT_TRUE(a->HasObject(ClassNumberedId(1)));
        EXPECT_EQ(ReadV(*a, 1), 2u);
        // The state moved up must be complete: "v" and "extra" when b had both, otherwise just
        // "v".
        EXPECT_EQ(a->GetObject(ClassNumberedId(1)).GetFieldCount(), extraField ? 2u : 1u);
        EXPECT_TRUE(a->GetChanged().count(ClassNumberedId(1)));
    }
}

TEST(Snapshot, PathsThroughTheTree)
{
    Snapshot root(Snapshot::Tag{}, "root", nullptr, 1);
    auto* left = new Snapshot(Snapshot::Tag{}, "left", &root, 1);
    auto* right = new Snapshot(Snapshot::Tag{}, "right", &root, 1);
    auto* leaf = new Snapshot(Snapshot::Tag{}, "leaf", left, 1);

    // Both ends belong to the path, so a path from a snapshot to itself has one entry.
    EXPECT_EQ(FindPath(*left, *left), std::vector<Snapshot*>{left});
    EXPECT_EQ(FindPath(*left, *right), (std::vector<Snapshot*>{left, &root, right}));
    // The path climbs to the common ancestor, names it once and then descends to the target.
    EXPECT_EQ(FindPath(*leaf, *right), (std::vector<Snapshot*>{leaf, left, &root, right}));
    EXPECT_EQ(FindPath(root, *leaf), (std::vector<Snapshot*>{&root, left, leaf}));
    EXPECT_EQ(&FindCommonAncestor(*leaf, *right), &root);
    EXPECT_EQ(FindAncestorPath(*leaf, root), (std::vector<const Snapshot*>{leaf, left, &root}));

    Snapshot other(Snapshot::Tag{}, "other", nullptr, 1);
    // Snapshots of different trees have no path between them; asking for one fails instead of
    // giving an empty result.
    ExpectFailure([&] { FindAncestorPath(other, *leaf); }, "&from.GetRoot() == &to.GetRoot()");
}

namespace {

// The ids of the stored objects, in order.
std::vector<unsigned char> StoredIdsOf(const Snapshot& snapshot)
{
    std::vector<unsigned char> ids;
    for (const auto& entry : snapshot.GetObjects()) {
        ids.push_back(entry.first.data[15]);
    }
    // Sorted so that results can be compared without depending on the iteration order of the
    // stored objects.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Objects 1 to 6 with marks set after they were added, as a reader and the
// history then leave them: 1 created, 2 changed, 3 destroyed, 4 created and
// then destroyed, 5 removed, 6 unmarked.
void FillMarkedSnapshot(Snapshot& snapshot)
{
    for (unsigned char id = 1; id <= 6; ++id) {
        AddStored(snapshot, id, id);
    }
    // The marks stay local because these snapshots have no parent. Compacting with false
    // afterwards keeps 1, 2 and 6; with true it keeps 1 and 2.
    snapshot.MarkCreated(ClassNumberedId(1), false);
    snapshot.MarkChanged(ClassNumberedId(2), false);
    snapshot.MarkDestroyed(ClassNumberedId(3), false);
    snapshot.MarkCreated(ClassNumberedId(4), false);
    snapshot.MarkDestroyed(ClassNumberedId(4), false);
    snapshot.RemoveObject(ClassNumberedId(5));
}

} // namespace

TEST(Snapshot, DeferredLooseIdsCompactLikeTrackedOnes)
{
    // Each way of reaching the loose ids, on a snapshot that kept them up to
    // date and on one that left them for later: both keep the same objects.
    const std::vector<std::pair<const char*, std::function<void(Snapshot&)>>> steps = {
        {"compact destroyed", [](Snapshot& s) { s.Compact(false); }},
        {"compact unchanged", [](Snapshot& s) { s.Compact(true); }},
        {"copy, then compact", [](Snapshot& s) {
             // The copy is made before anything has settled the loose ids, so it must be able to
             // work them out for itself.
             Snapshot copy(s);
             copy.Compact(true);
             s.Compact(true);
             EXPECT_EQ(StoredIdsOf(copy), StoredIdsOf(s));
         }},
        {"repack, then compact", [](Snapshot& s) {
             s.Repack();
             s.Compact(true);
         }},
        {"merged into an empty root", [](Snapshot& s) {
             // The root takes the child's objects and loose ids at once.
             Snapshot root(Snapshot::Tag {}, "root", nullptr, 1);
             // Made with new because the root takes ownership. A copied snapshot has no parent, so
             // it has to be linked explicitly before it can be merged.
             auto* child = new Snapshot(s);
             root.AddChild(*child);
             root.MergeChild(*child);
             s.Compact(true);
             EXPECT_EQ(StoredIdsOf(root), StoredIdsOf(s));
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        Snapshot tracked(Snapshot::Tag {}, "", nullptr, 1);
        FillMarkedSnapshot(tracked);
        Snapshot deferred(Snapshot::Tag {}, "", nullptr, 1);
        // Must come before the filling, so that the objects and marks are added while the ids are
        // being deferred.
        deferred.DeferLooseIds();
        FillMarkedSnapshot(deferred);
        step(tracked);
        step(deferred);
        // Steps also run their own checks, but this comparison is what ties the deferred snapshot
        // to the tracked one.
        EXPECT_EQ(StoredIdsOf(deferred), StoredIdsOf(tracked));
    }
    Snapshot deferred(Snapshot::Tag {}, "", nullptr, 1);
    deferred.DeferLooseIds();
    FillMarkedSnapshot(deferred);
    deferred.Compact(true);
    // Compared with fixed ids this time, since two snapshots that were wrong in the same way would
    // pass the loop above.
    EXPECT_EQ(StoredIdsOf(deferred), (std::vector<unsigned char> {1, 2}));
    // Settled once, the ids are kept up to date again as objects come.
    AddStored(deferred, 7, 7);
    // Object 7 has no mark, so it is dropped only if its arrival after the first compaction was
    // recorded.
    deferred.Compact(true);
    EXPECT_EQ(StoredIdsOf(deferred), (std::vector<unsigned char> {1, 2}));
}
