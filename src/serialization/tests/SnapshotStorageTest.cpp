// How stored objects keep their fields and how nodes merge when one of them
// holds nothing: the shortcuts taken there must give what the step-by-step
// rules give.

#include "ExpectFailure.h"

#include "serialization/Snapshot.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using hl::serialization::test::ExpectFailure;

using namespace hl::serialization;
using boost::posix_time::ptime;

namespace {

boost::uuids::uuid MakeId(unsigned char last)
{
    boost::uuids::uuid id {};
    id.data[0] = 0x31;
    id.data[15] = last;
    return id;
}

const boost::uuids::uuid classId = MakeId(0xc1);
const ptime t0(boost::gregorian::date(2022, 5, 6));

void AddStored(Snapshot& snapshot, unsigned char id, std::uint32_t value)
{
    auto& object = snapshot.AddObject(classId, MakeId(id), 1, t0, t0);
    snapshot.AddField(object, "v", SnapshotField::FT_UINT32, 4, &value);
}

std::uint32_t StoredValue(const Snapshot& snapshot, unsigned char id)
{
    std::uint32_t value = 0;
    std::memcpy(&value, snapshot.GetObject(MakeId(id)).GetField("v")->GetData(), 4);
    return value;
}

TEST(SnapshotStorageTest, ManyFieldsAreFoundKeptInPlaceAndNotTakenTwice)
{
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    SnapshotObject& object = snapshot.AddObject(classId, MakeId(1), 1, t0, t0);
    const std::uint64_t count = 500;
    SnapshotField& first = snapshot.AddField(object, "list", SnapshotField::FT_CONTAINER, count, nullptr);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t value = i * 3;
        snapshot.AddField(object, "list[" + std::to_string(i) + "]", SnapshotField::FT_UINT64, 8, &value);
    }
    // A reader keeps the container field while it adds the elements.
    EXPECT_EQ(&first, object.GetField("list"));
    EXPECT_EQ(object.GetFieldCount(), count + 1);
    for (const std::uint64_t i : {std::uint64_t {0}, std::uint64_t {17}, count - 1}) {
        const SnapshotField* field = object.GetField("list[" + std::to_string(i) + "]");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(ReadValue<std::uint64_t>(*field), i * 3);
    }
    EXPECT_EQ(object.GetField("list[500]"), nullptr);
    ExpectFailure([&] { snapshot.AddField(object, "list[250]", SnapshotField::FT_NULL, 0, nullptr); },
        "field already exists");

    // A copy into another snapshot owns its bytes and ids, and equals the original.
    auto copy = std::make_unique<Snapshot>(snapshot);
    const SnapshotObject& copied = copy->GetObject(MakeId(1));
    EXPECT_TRUE(copied == object);
    EXPECT_NE(copied.GetField("list[3]")->GetData(), object.GetField("list[3]")->GetData());
    std::size_t seen = 0;
    for (const auto& [id, field] : copied) {
        EXPECT_EQ(id, field.GetId());
        ++seen;
    }
    EXPECT_EQ(seen, count + 1);

    // A stored object taken out of its snapshot keeps its ids after the snapshot is gone.
    const SnapshotObject kept = copied;
    copy.reset();
    EXPECT_NE(kept.GetField("list[499]"), nullptr);
    EXPECT_EQ(kept.GetFieldCount(), count + 1);
}

TEST(SnapshotStorageTest, MergeIntoAnEmptyNodeBelowAParentFollowsTheMarks)
{
    // root stores A (created); node is an empty step below it; child, below
    // node, creates B and changes A.
    Snapshot root(Snapshot::Tag {}, "root", nullptr, 1);
    AddStored(root, 1, 10);
    root.MarkCreated(MakeId(1), false);
    auto* node = new Snapshot(Snapshot::Tag {}, "node", &root, 1);
    auto* child = new Snapshot(Snapshot::Tag {}, "child", node, 1);
    auto* grandchild = new Snapshot(Snapshot::Tag {}, "grandchild", child, 1);
    AddStored(*child, 1, 11);
    child->MarkChanged(MakeId(1), true);
    AddStored(*child, 2, 20);
    child->MarkCreated(MakeId(2), true);
    ASSERT_EQ(node->GetDestroyed().count(MakeId(2)), 1u);

    node->MergeChild(*child);

    EXPECT_EQ(node->GetObjects().size(), 2u);
    EXPECT_EQ(StoredValue(*node, 1), 11u);
    EXPECT_EQ(StoredValue(*node, 2), 20u);
    EXPECT_EQ(node->GetCreated(), Snapshot::IdSet {MakeId(2)});
    EXPECT_EQ(node->GetChanged(), Snapshot::IdSet {MakeId(1)});
    EXPECT_TRUE(node->GetDestroyed().empty());
    // Going back to the root destroys B there; A stays as the root created it.
    EXPECT_EQ(root.GetDestroyed(), Snapshot::IdSet {MakeId(2)});
    EXPECT_EQ(root.GetCreated(), Snapshot::IdSet {MakeId(1)});
    EXPECT_EQ(StoredValue(root, 1), 10u);
    ASSERT_EQ(node->GetChildren().size(), 1u);
    EXPECT_EQ(node->GetChildren().front(), grandchild);
    EXPECT_EQ(grandchild->GetParent(), node);
}

TEST(SnapshotStorageTest, MergeIntoAnEmptyRootDropsWhatNoMarkKeeps)
{
    // The root's own destruction of X stays; the child's unmarked copy of Y
    // and its destroyed Z go.
    Snapshot root(Snapshot::Tag {}, "root", nullptr, 1);
    root.MarkDestroyed(MakeId(9), false);
    auto* child = new Snapshot(Snapshot::Tag {}, "child", &root, 1);
    AddStored(*child, 1, 1);
    child->MarkCreated(MakeId(1), true);
    AddStored(*child, 2, 2);
    AddStored(*child, 3, 3);
    child->MarkDestroyed(MakeId(3), false);

    root.MergeChild(*child);

    EXPECT_EQ(root.GetObjects().size(), 1u);
    EXPECT_TRUE(root.HasObject(MakeId(1)));
    EXPECT_EQ(root.GetCreated(), Snapshot::IdSet {MakeId(1)});
    EXPECT_EQ(root.GetDestroyed(), (Snapshot::IdSet {MakeId(9), MakeId(3)}));
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(SnapshotStorageTest, CompactDropsOnlyWhatNoMarkKeeps)
{
    Snapshot snapshot(Snapshot::Tag {}, "s", nullptr, 1);
    for (unsigned char id = 1; id <= 4; ++id) {
        AddStored(snapshot, id, id);
    }
    snapshot.MarkCreated(MakeId(1), false);
    snapshot.MarkChanged(MakeId(2), false);
    snapshot.MarkDestroyed(MakeId(3), false);
    // 4 is stored without a mark.
    snapshot.Compact(false);
    EXPECT_EQ(snapshot.GetObjects().size(), 3u);
    EXPECT_FALSE(snapshot.HasObject(MakeId(3)));
    snapshot.Compact(true);
    EXPECT_EQ(snapshot.GetObjects().size(), 2u);
    EXPECT_TRUE(snapshot.HasObject(MakeId(1)));
    EXPECT_TRUE(snapshot.HasObject(MakeId(2)));

    // Marked again after the compaction, then unmarked by a child's creation.
    AddStored(snapshot, 4, 4);
    snapshot.MarkChanged(MakeId(4), false);
    Snapshot child(Snapshot::Tag {}, "child", nullptr, 1);
    snapshot.AddChild(child);
    AddStored(child, 4, 5);
    child.MarkCreated(MakeId(4), true);
    snapshot.Compact(true);
    EXPECT_FALSE(snapshot.HasObject(MakeId(4)));
    snapshot.RemoveChild(child);
}

} // namespace
