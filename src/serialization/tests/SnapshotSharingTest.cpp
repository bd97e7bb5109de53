// Stored objects that share their fields: between the full state and the
// history nodes, and between a state and the one before it. What is shared
// must never change under another snapshot, and the history must stay exact.

#include "LiveTestObjects.h"
#include "SnapshotDescription.h"

#include "serialization/ByteArena.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/XmlOutputArchive.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

// Ids of the form 51000000-0000-4000-8000-0000000000nn.
boost::uuids::uuid SharingTestId(std::uint32_t number)
{
    // Writes the number as eight hex digits from the end of the text backwards: 0xc5 puts '5' at
    // index 35 and 'c' at index 34. The lowest index reached is 28, inside the last group of
    // twelve digits, so the dashes and the version digits stay as they are.
    static const char digits[] = "0123456789abcdef";
    std::string text = "51000000-0000-4000-8000-000000000000";
    for (std::size_t i = 0; i < 8; ++i) {
        text[35 - i] = digits[(number >> (4 * i)) & 15u];
    }
    return MakeId(text.c_str());
}

// Object ids come from the same function, so no test object may have the number 0xc5 (197), or it
// would share its id with the class.
const boost::uuids::uuid sharingClassId = SharingTestId(0xc5);
const boost::posix_time::ptime sharingT0(boost::gregorian::date(2022, 6, 7));

// A stored object of string fields "a", "b", ... with the given texts.
SnapshotObject& AddTextObject(Snapshot& snapshot, std::uint32_t id, const std::vector<std::string>& texts,
    const boost::posix_time::ptime& created = sharingT0)
{
    // The one time serves as both creation and modification time, which meets the rule that an
    // object's mtime is not before its ctime. A different time makes a different object under the
    // same id.
    SnapshotObject& object = snapshot.AddObject(sharingClassId, SharingTestId(id), 1, created, created);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Field ids follow the position: index 0 is "a", index 2 is "c". The size is the text's
        // length without a terminator. Callers pass temporary vectors and read the fields later,
        // so the snapshot has to hold the bytes itself.
        snapshot.AddField(object, std::string(1, static_cast<char>('a' + i)), SnapshotField::FT_STRING,
            texts[i].size(), texts[i].data());
    }
    return object;
}

std::string TextOf(const SnapshotObject& object, const std::string& fieldId)
{
    const SnapshotField* field = object.GetField(fieldId);
    return field == nullptr ? "<none>" : std::string(field->GetString());
}

// Sharing is judged by the data pointers of the two states, not by their texts. Equal text in
// separate storage counts as not shared.
TEST(SnapshotSharing, ALaterStateSharesTheFieldsThatStayed)
{
    struct Case {
        const char* name;
        std::vector<std::string> after;
        // Which fields of the state before the later state names, by id.
        std::vector<std::string> shared;
        // Sharing depends on this as well as on the id: the last case has the same texts as the
        // state before, but an object created an hour later shares none of them.
        boost::posix_time::ptime created;
    };
    const std::vector<std::string> before {"one", "two", "three"};
    const std::vector<Case> cases {
        {"one field changed", {"one", "TWO", "three"}, {"a", "c"}, sharingT0},
        {"nothing changed", {"one", "two", "three"}, {"a", "b", "c"}, sharingT0},
        {"everything changed", {"1", "2", "3"}, {}, sharingT0},
        {"a field added", {"one", "two", "three", "four"}, {"a", "b", "c"}, sharingT0},
        {"a field dropped", {"one", "two"}, {"a", "b"}, sharingT0},
        // Made again under the id: another object, which shares nothing.
        {"another object", {"one", "two", "three"}, {}, sharingT0 + boost::posix_time::hours(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot earlier(Snapshot::Tag {}, "earlier", nullptr, 1);
        AddTextObject(earlier, 1, before);
        // With no earlier state to name, the object's fields just become a shared table. This
        // comes before the later state is shared, which is then compared against this table.
        earlier.ShareObject(SharingTestId(1), nullptr);
        Snapshot later(Snapshot::Tag {}, "later", nullptr, 1);
        AddTextObject(later, 1, c.after, c.created);
        later.ShareObject(SharingTestId(1), &earlier.GetObject(SharingTestId(1)));

        // Both references are const so that the look-ups below do not detach the fields. A
        // detached object would no longer show what ShareObject did.
        const SnapshotObject& old = earlier.GetObject(SharingTestId(1));
        const SnapshotObject& now = later.GetObject(SharingTestId(1));
        // This holds for "everything changed" and "another object" too: the flag tells that the
        // fields lie in a shared table, not that another state names the same ones.
        EXPECT_TRUE(now.HasSharedFields());
        ASSERT_EQ(now.GetFieldCount(), c.after.size());
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const std::string id(1, static_cast<char>('a' + i));
            EXPECT_EQ(TextOf(now, id), c.after[i]);
            const bool expectShared = std::find(c.shared.begin(), c.shared.end(), id) != c.shared.end();
            const SnapshotField* oldField = old.GetField(id);
            // An added field has no counterpart in the old state, so the null test comes first and
            // counts it as not shared. In "a field added" this is the path of "d", while "a" to
            // "c" compare pointers.
            const bool shared = oldField != nullptr && oldField->GetData() == now.GetField(id)->GetData();
            EXPECT_EQ(shared, expectShared) << id;
        }
        // The earlier state is as it was.
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(TextOf(old, std::string(1, static_cast<char>('a' + i))), before[i]);
        }
    }
}

// A stored object knows some ids absent without a search: whichever way its
// fields came to it (added, made a table where they lay, shared with an
// earlier state, copied, moved, taken back from a table), it still finds
// every field it has and none it lacks, in objects of few fields and of
// more than are searched by walking.
TEST(SnapshotSharing, EveryWayOfTakingFieldsFindsExactlyTheFieldsHeld)
{
    // Five fields stand for the objects searched by walking, ninety for those beyond that number.
    for (const std::size_t count : {std::size_t {5}, std::size_t {90}}) {
        SCOPED_TRACE(count);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < count; ++i) {
            texts.push_back("value " + std::to_string(i));
        }
        std::vector<std::string> present;
        for (std::size_t i = 0; i < count; ++i) {
            // Gives each field a unique id of a letter and a digit: i = 3 is "d0", i = 30 is "e1",
            // and the last of ninety is "l3". The second character is always a digit, which the
            // absent ids below rely on.
            present.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i / 26));
        }
        // Takes the texts by reference, as the check below does, so both follow a later change to
        // them. It returns the stored object so that a caller can check or change it at once.
        const auto fill = [&](Snapshot& snapshot, unsigned char id) -> SnapshotObject& {
            SnapshotObject& object = snapshot.AddObject(sharingClassId, SharingTestId(id), 1, sharingT0, sharingT0);
            for (std::size_t i = 0; i < count; ++i) {
                snapshot.AddField(object, present[i], SnapshotField::FT_STRING, texts[i].size(), texts[i].data());
            }
            return object;
        };
        // Takes the object as const, so that checking one way of holding the fields does not turn
        // it into another before the next step.
        const auto expectExactly = [&](const SnapshotObject& object, const char* how) {
            SCOPED_TRACE(how);
            ASSERT_EQ(object.GetFieldCount(), count);
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(TextOf(object, present[i]), texts[i]);
            }
            // Absent ids of every length and letter the present ones have.
            for (std::size_t i = 0; i < 3 * count + 50; ++i) {
                // An "x" in second place can't match a present id, which has a digit there: i = 30
                // asks for "ex30" beside the present "e1". The first letters are those of present
                // ids, so the letter alone does not rule these out.
                const std::string absent = std::string(1, static_cast<char>('a' + i % 26)) + "x" + std::to_string(i);
                EXPECT_EQ(object.GetField(absent), nullptr) << absent;
                EXPECT_EQ(object.GetFields().count(absent), 0u) << absent;
            }
        };

        Snapshot read(Snapshot::Tag {}, "read", nullptr, 1);
        expectExactly(fill(read, 1), "added");
        // Until here the fields lie in the snapshot's pool as they were added. The same object is
        // then fetched again and must answer alike from the table.
        read.SharePool();
        expectExactly(read.GetObject(SharingTestId(1)), "made a table where they lay");

        Snapshot later(Snapshot::Tag {}, "later", nullptr, 1);
        SnapshotObject& changed = fill(later, 1);
        // The change is made before sharing, so that ShareObject meets one field that differs and
        // others that equal those of the earlier state.
        later.SetField(*changed.GetField(present[0]), SnapshotField::FT_STRING, "new", 3);
        // Changes what every following check expects for the first field. The snapshot "read"
        // still holds "value 0" there and is not checked again.
        texts[0] = "new";
        later.ShareObject(SharingTestId(1), &read.GetObject(SharingTestId(1)));
        expectExactly(later.GetObject(SharingTestId(1)), "shared with an earlier state");

        const Snapshot copy(later);
        expectExactly(copy.GetObject(SharingTestId(1)), "copied with the snapshot");
        Snapshot node(Snapshot::Tag {}, "node", nullptr, 1);
        // The node has no object under this id yet, so the copy takes the fields as they are and
        // stays shared, unlike a copy laid over an existing state.
        node.CopyObject(later, SharingTestId(1));
        expectExactly(node.GetObject(SharingTestId(1)), "copied into another");
        Snapshot moved(Snapshot::Tag {}, "moved", nullptr, 1);
        moved.MoveObject(node, SharingTestId(1));
        expectExactly(moved.GetObject(SharingTestId(1)), "moved");
        // The look-up is on a non-const object, and that alone makes it leave the table, without
        // any field being written. The next line proves it.
        ASSERT_NE(moved.GetObject(SharingTestId(1)).GetField(present[1]), nullptr); // takes fields of its own
        EXPECT_FALSE(moved.GetObject(SharingTestId(1)).HasSharedFields());
        expectExactly(moved.GetObject(SharingTestId(1)), "taken back from the table");
        const SnapshotObject held(moved.GetObject(SharingTestId(1)));
        expectExactly(held, "copied on its own");
    }
}

// Making a read state's pool into tables shares every object with its own
// fields, whichever way they came to it: added to the pool, shared already,
// or taken from another state's table and then changed.
TEST(SnapshotSharing, MakingThePoolIntoTablesSharesEveryObjectWithItsOwnFields)
{
    // Holds object 9 in a table of its own, so that the pool made into tables below includes an
    // object whose fields began in another snapshot.
    Snapshot full(Snapshot::Tag {}, "full", nullptr, 1);
    AddTextObject(full, 9, {"nine", "ten"});
    full.ShareObject(SharingTestId(9), nullptr);

    struct Case {
        std::uint32_t id;
        std::vector<std::string> texts;
    };
    // Listed in the order the objects are added, with the shared object 2 and the borrowed object
    // 9 standing between objects whose fields lie in the pool. A mix-up of where one object's
    // fields end would show as wrong texts or counts.
    const std::vector<Case> cases {
        {1, {"one", "two"}}, {2, {"three"}}, {3, {"four", "five", "six"}}, {9, {"NINE", "ten"}}, {4, {"seven"}}};
    Snapshot read(Snapshot::Tag {}, "read", nullptr, 1);
    AddTextObject(read, 1, cases[0].texts);
    AddTextObject(read, 2, cases[1].texts);
    read.ShareObject(SharingTestId(2), nullptr);
    AddTextObject(read, 3, cases[2].texts);
    read.CopyObject(full, SharingTestId(9));
    // Taking the field for a change first gives object 9 its own fields in this snapshot. SetField
    // then writes to those, and the table in "full" stays as it was.
    SnapshotField* changed = read.GetObject(SharingTestId(9)).GetField("a");
    ASSERT_NE(changed, nullptr);
    read.SetField(*changed, SnapshotField::FT_STRING, "NINE", 4);
    ASSERT_FALSE(read.GetObject(SharingTestId(9)).HasSharedFields());
    AddTextObject(read, 4, cases[4].texts);

    read.SharePool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SnapshotObject& object = read.GetObject(SharingTestId(c.id));
        EXPECT_TRUE(object.HasSharedFields());
        ASSERT_EQ(object.GetFieldCount(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(TextOf(object, std::string(1, static_cast<char>('a' + i))), c.texts[i]);
        }
    }
    // Object 9 became "NINE" in the other snapshot, and neither that change nor SharePool may
    // reach the table it came from.
    EXPECT_EQ(TextOf(full.GetObject(SharingTestId(9)), "a"), "nine");
}

TEST(SnapshotSharing, ChangingASharedStateLeavesTheOtherSnapshotsAlone)
{
    Snapshot full(Snapshot::Tag {}, "full", nullptr, 1);
    AddTextObject(full, 1, {"one", "two"});
    full.ShareObject(SharingTestId(1), nullptr);
    Snapshot node(Snapshot::Tag {}, "node", nullptr, 1);
    node.CopyObject(full, SharingTestId(1));
    ASSERT_TRUE(node.GetObject(SharingTestId(1)).HasSharedFields());

    // Through a field taken for a change, and through a new field.
    SnapshotObject& copy = node.GetObject(SharingTestId(1));
    // This look-up is where the node parts from the full state: the pointer it gives belongs to
    // the node's own fields, so the write through it cannot reach the original.
    SnapshotField* field = copy.GetField("a");
    ASSERT_NE(field, nullptr);
    node.SetField(*field, SnapshotField::FT_STRING, "ONE", 3);
    node.AddField(copy, "c", SnapshotField::FT_STRING, 5, "three");

    EXPECT_EQ(TextOf(node.GetObject(SharingTestId(1)), "a"), "ONE");
    EXPECT_EQ(TextOf(node.GetObject(SharingTestId(1)), "b"), "two");
    EXPECT_EQ(TextOf(node.GetObject(SharingTestId(1)), "c"), "three");
    const SnapshotObject& original = full.GetObject(SharingTestId(1));
    EXPECT_EQ(TextOf(original, "a"), "one");
    EXPECT_EQ(original.GetFieldCount(), 2u);

    // Copying over a shared state that has fields the other lacks keeps them.
    Snapshot partial(Snapshot::Tag {}, "partial", nullptr, 1);
    AddTextObject(partial, 1, {"uno"});
    // Copying over an existing object works field by field: "a" is replaced by "uno", and "b",
    // which the source lacks, keeps "two". The node got its own "a" earlier and still reads "ONE".
    full.CopyObject(partial, SharingTestId(1));
    EXPECT_EQ(TextOf(full.GetObject(SharingTestId(1)), "a"), "uno");
    EXPECT_EQ(TextOf(full.GetObject(SharingTestId(1)), "b"), "two");
    EXPECT_EQ(TextOf(node.GetObject(SharingTestId(1)), "a"), "ONE");
}

TEST(SnapshotSharing, ACopyKeepsItsValuesWhenTheSnapshotsItSharesWithAreGone)
{
    auto full = std::make_unique<Snapshot>(Snapshot::Tag {}, "full", nullptr, 1);
    const std::string text(300, 'x');
    AddTextObject(*full, 1, {text, "two"});
    full->ShareObject(SharingTestId(1), nullptr);
    Snapshot copy(*full);
    // Destroys the snapshot that first held the bytes. The copy was taken while the fields were
    // shared, so it has to keep their storage alive by itself; the reads below would otherwise
    // touch freed memory.
    full.reset();
    const SnapshotObject& object = copy.GetObject(SharingTestId(1));
    EXPECT_EQ(TextOf(object, "a"), text);
    EXPECT_EQ(TextOf(object, "b"), "two");
}

TEST(SnapshotSharing, AWholeCopyOfASharedStateNamesItsFieldsAndStaysWhenItChanges)
{
    // The four objects cover the marks a copy must carry over: 1 is created, 2 changed, 3 has no
    // mark, and 4 is destroyed and no longer stored, so just its mark is left.
    Snapshot full(Snapshot::Tag {}, "full", nullptr, 1);
    AddTextObject(full, 1, {"one", "two"});
    AddTextObject(full, 2, {"uno", "dos"});
    AddTextObject(full, 3, {"eins"});
    AddTextObject(full, 4, {"un"});
    full.ShareObject(SharingTestId(1), nullptr);
    full.MarkCreated(SharingTestId(1), false);
    full.MarkChanged(SharingTestId(2), false);
    full.MarkDestroyed(SharingTestId(4), false);
    full.RemoveObject(SharingTestId(4));

    // Objects 2, 3 and any other still unshared one get tables here; object 1 has one already. The
    // copy below can then name records instead of copying bytes.
    full.ShareObjects();
    for (const auto& entry : full.GetObjects()) {
        EXPECT_TRUE(entry.second.HasSharedFields());
    }
    // Read before the full state changes, so that the later check compares the copy with the text
    // of the moment it was taken.
    const std::string before = TextOf(full.GetObject(SharingTestId(2)), "a");
    Snapshot copy(full);
    EXPECT_EQ(copy.GetName(), "full");
    ASSERT_EQ(copy.GetObjects().size(), 3u);
    for (const auto& [id, object] : full.GetObjects()) {
        const SnapshotObject& copied = copy.GetObject(id);
        EXPECT_TRUE(copied == object);
        EXPECT_TRUE(copied.HasSharedFields());
        // The same records, not copies of their bytes.
        EXPECT_EQ(copied.begin()->second.GetData(), object.begin()->second.GetData());
    }
    EXPECT_EQ(copy.GetCreated(), full.GetCreated());
    EXPECT_EQ(copy.GetChanged(), full.GetChanged());
    EXPECT_EQ(copy.GetDestroyed(), full.GetDestroyed());

    // Later changes of the full state leave the copy as it was taken.
    SnapshotField* field = full.GetObject(SharingTestId(2)).GetField("a");
    ASSERT_NE(field, nullptr);
    full.SetField(*field, SnapshotField::FT_STRING, "UNO", 3);
    full.AddField(full.GetObject(SharingTestId(3)), "b", SnapshotField::FT_STRING, 4, "zwei");
    full.RemoveObject(SharingTestId(1));
    full.MarkDestroyed(SharingTestId(1), false);
    EXPECT_EQ(TextOf(full.GetObject(SharingTestId(2)), "a"), "UNO");
    EXPECT_EQ(TextOf(copy.GetObject(SharingTestId(2)), "a"), before);
    EXPECT_EQ(copy.GetObject(SharingTestId(3)).GetFieldCount(), 1u);
    EXPECT_EQ(TextOf(copy.GetObject(SharingTestId(1)), "b"), "two");
    // The full state has since removed object 1 and marked it destroyed, so this shows that the
    // copy has sets of marks of its own.
    EXPECT_EQ(copy.GetCreated().count(SharingTestId(1)), 1u);
}

TEST(SnapshotSharing, AWholeCopyOfUnsharedFieldsOwnsTheirBytes)
{
    auto full = std::make_unique<Snapshot>(Snapshot::Tag {}, "full", nullptr, 1);
    const std::string text(300, 'y');
    AddTextObject(*full, 1, {text, "two"});
    AddTextObject(*full, 2, {"shared"});
    full->ShareObject(SharingTestId(2), nullptr);
    full->MarkChanged(SharingTestId(1), false);
    // ShareObjects is not called first, so object 1 reaches the copy unshared and its bytes must
    // be copied, while object 2 is named through its table. Both are read after the source is
    // gone.
    Snapshot copy(*full);
    full.reset();
    EXPECT_FALSE(copy.GetObject(SharingTestId(1)).HasSharedFields());
    EXPECT_EQ(TextOf(copy.GetObject(SharingTestId(1)), "a"), text);
    EXPECT_EQ(TextOf(copy.GetObject(SharingTestId(2)), "a"), "shared");
    EXPECT_EQ(copy.GetChanged().count(SharingTestId(1)), 1u);
}

TEST(SnapshotSharing, ARewoundPoolHandsOutItsBlockAgain)
{
    ByteArena arena;
    std::uint8_t* first = arena.Allocate(40);
    arena.Rewind();
    // The pointer is just compared, not read through: after a rewind the same place belongs to the
    // new allocation.
    EXPECT_EQ(arena.Allocate(40), first);
    // Beyond one block the blocks go, and the next block holds all of them.
    for (int i = 0; i < 100; ++i) {
        arena.Allocate(64);
    }
    arena.Rewind();
    // Before the rewind 40 + 100 * 64 = 6440 bytes were handed out. The new requests come to 8 +
    // 6400 = 6408, so they fit in one block, and the loop checks that they lie end to end, the
    // last at offset 8 + 64 * 99 = 6344.
    std::uint8_t* again = arena.Allocate(8);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(arena.Allocate(64), again + 8 + 64 * i);
    }
}

// A document whose steps each change one field of one object.
// Recording the changes of many objects at once leaves the node and its
// parent as recording them one at a time does, whatever the parent holds of
// each object (nothing, a copy no mark names, an older state with a field
// more, a stale copy of another object made under the id, the object created
// or changed there), and also where
// the new state adds a field or the state before keeps one the new lacks.
TEST(SnapshotSharing, ChangesRecordedAtOnceLeaveTheNodesAsOneAtATimeDoes)
{
    // "Loose" is a copy without a mark, and "Created" and "Changed" are the same copy with one.
    // "Older" has three fields with other texts, and "Stale" was created an hour later than the
    // object recorded.
    enum class Parent { Nothing, Loose, Older, Stale, Created, Changed };
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
        Parent parent;
    };
    const std::vector<Case> cases = {
        {{"1", "2"}, {"1", "3"}, Parent::Nothing},
        {{"1", "2"}, {"1", "3"}, Parent::Loose},
        {{"1", "2"}, {"1", "3"}, Parent::Older},
        {{"1", "2"}, {"1", "3"}, Parent::Stale},
        {{"1", "2"}, {"1", "3"}, Parent::Created},
        {{"1", "2"}, {"1", "3"}, Parent::Changed},
        {{"1", "2"}, {"1", "2", "4"}, Parent::Nothing},
        {{"1", "2"}, {"1", "2", "4"}, Parent::Loose},
        {{"1", "2", "5"}, {"1", "3"}, Parent::Nothing},
        {{"1", "2", "5"}, {"1", "3"}, Parent::Loose},
    };
    // Each case once, and each many times over (numbered from 0x10000 on,
    // clear of the class id), enough to share the work out over threads.
    const auto record = [&cases](std::size_t copies, std::uint32_t first) {
        const auto numberOf = [&](std::size_t i) {
            // Each run through the cases takes sixteen numbers and uses the first ten: i = 23 is
            // run 2, case 3, so first + 35. Starting at 1, i = 124 would give 1 + 192 + 4 = 197,
            // the number of the class id, hence the higher start for many copies.
            return first + static_cast<std::uint32_t>(i / cases.size() * 16 + i % cases.size());
        };
        const auto caseOf = [&](std::size_t i) -> const Case& { return cases[i % cases.size()]; };
        const std::size_t count = copies * cases.size();
        Snapshot before(Snapshot::Tag {}, "before", nullptr, 1);
        Snapshot source(Snapshot::Tag {}, "source", nullptr, 1);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t id = numberOf(i);
            AddTextObject(before, id, caseOf(i).before);
            before.ShareObject(SharingTestId(id), nullptr);
            AddTextObject(source, id, caseOf(i).after);
            // Shared against the state before, so the new state names the unchanged fields there,
            // as successive states of a history do. The state before must be shared first.
            source.ShareObject(SharingTestId(id), &before.GetObject(SharingTestId(id)));
        }
        // Called once for each way of recording, so that both start from equal but separate trees.
        // The state before is just read.
        const auto makeParent = [&] {
            auto parent = std::make_unique<Snapshot>(Snapshot::Tag {}, "parent", nullptr, 1);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t id = numberOf(i);
                const Parent kind = caseOf(i).parent;
                if (kind == Parent::Older) {
                    AddTextObject(*parent, id, {"0", "0", "6"});
                } else if (kind == Parent::Stale) {
                    AddTextObject(*parent, id, {"9"}, sharingT0 + boost::posix_time::hours(1));
                } else if (kind != Parent::Nothing) {
                    // Reached for Loose, Created and Changed alike; the marks below are what sets
                    // the last two apart.
                    parent->CopyObject(before, SharingTestId(id));
                }
                if (kind == Parent::Created) {
                    parent->MarkCreated(SharingTestId(id), false);
                } else if (kind == Parent::Changed) {
                    parent->MarkChanged(SharingTestId(id), false);
                }
            }
            // The step attaches itself to the parent's children, which is how the callers find it.
            // Returning the unique_ptr does not move the parent itself, so the step's pointer to
            // it stays valid.
            new Snapshot(Snapshot::Tag {}, "step", parent.get(), 1); // owned by the parent
            return parent;
        };
        const auto describe = [](const Snapshot& node) {
            std::ostringstream out;
            DescribeSnapshotTree(out, node, 0);
            return out.str();
        };

        const auto oneAtATime = makeParent();
        Snapshot& oneStep = *oneAtATime->GetChildren().front();
        const auto atOnce = makeParent();
        Snapshot& allStep = *atOnce->GetChildren().front();
        std::vector<SnapshotObject> befores;
        // The changes keep pointers to elements of this vector. Without the reserve a push_back
        // could reallocate it and leave the earlier pointers dangling.
        befores.reserve(count);
        std::vector<Snapshot::ObjectChange> changes;
        for (std::size_t i = 0; i < count; ++i) {
            const boost::uuids::uuid id = SharingTestId(numberOf(i));
            // Recording singly needs the step to hold the state before, and RecordChange then
            // brings in the new one from the source. RecordChanges gets both states as a pair
            // instead, so nothing is copied into the other step.
            oneStep.CopyObject(before, id);
            oneStep.RecordChange(source, id);
            befores.push_back(before.GetObject(id));
            changes.push_back({&source.GetObject(id), &befores.back()});
        }
        allStep.RecordChanges(source, changes);

        const std::string expected = describe(*oneAtATime);
        if (copies == 1) {
            // Two trees that both recorded nothing would also be equal, so the small run checks
            // that all ten objects are listed as changed. The ids stand in text order, with 10
            // between 1 and 2.
            EXPECT_NE(expected.find("changed 1,10,2,3,4,5,6,7,8,9,"), std::string::npos) << expected;
        }
        // Compares inside EXPECT_TRUE, so a failure prints the number of copies and not two
        // descriptions of up to 6000 objects.
        EXPECT_TRUE(describe(*atOnce) == expected) << copies << " copies";
        // Both hold the same objects that no mark names: compacting drops them alike.
        for (Snapshot* node : {oneAtATime.get(), &oneStep, atOnce.get(), &allStep}) {
            node->Compact(true);
        }
        EXPECT_TRUE(describe(*atOnce) == describe(*oneAtATime)) << copies << " copies";
    };
    record(1, 1);
    record(600, 0x10000);
}

// Starts each test with four live nodes made in one committed transaction, so the history has a
// step to go back to before a test changes a value.
class SharedHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        Transaction transaction(m_manager.GetTransactionManager());
        for (int i = 0; i < 4; ++i) {
            auto* node = Create<TestNode>(m_manager);
            node->m_name.SetValueImpl("node " + std::to_string(i));
            node->m_numbers.SetValueImpl({i, i + 1, i + 2});
            m_nodes.push_back(node);
        }
        transaction.Commit("create");
        // Set after the nodes are made. From here on changes have to run inside a transaction,
        // which SetValue opens for itself.
        m_manager.SetTransactionRequired(true);
    }

    // One call is one commit and so one step of the history; the tests count their undo and redo
    // steps by it.
    void SetValue(int node, int value)
    {
        Transaction transaction(m_manager.GetTransactionManager());
        m_nodes[static_cast<std::size_t>(node)]->m_value.SetValueImpl(value);
        transaction.Commit("value");
    }

    StateManager m_manager {boost::uuids::uuid {}, false};
    // Bound to a part of m_manager, so it must stay declared after it: members are initialised in
    // the order of their declaration.
    HistoryManager& m_history = m_manager.GetHistoryManager();
    std::vector<TestNode*> m_nodes;
};

TEST_F(SharedHistoryTest, AStepKeepsOnlyWhatChangedBesideTheFullState)
{
    SetValue(1, 5);
    const boost::uuids::uuid id = m_nodes[1]->GetObjectId();
    const SnapshotObject& now = m_history.GetFullSnapshot().GetObject(id);
    const SnapshotObject& step = m_history.GetHead().GetObject(id);
    // The parent of the head is the step that created the nodes, so it holds node 1 as it was
    // before the value became 5.
    const SnapshotObject& before = m_history.GetHead().GetParent()->GetObject(id);
    ASSERT_TRUE(now.HasSharedFields());
    for (const auto& [fieldId, field] : now) {
        // The step names the very fields of the full state ...
        EXPECT_EQ(step.GetField(fieldId)->GetData(), field.GetData()) << fieldId;
        // ... and the state before shares all but the changed one.
        const SnapshotField* old = before.GetField(fieldId);
        ASSERT_NE(old, nullptr) << fieldId;
        if (fieldId == "value") {
            EXPECT_NE(old->GetData(), field.GetData());
            // Different addresses alone would also fit a needless copy of the same value, so the
            // contents must differ as well.
            EXPECT_FALSE(*old == field);
        } else if (field.GetData() != nullptr) {
            EXPECT_EQ(old->GetData(), field.GetData()) << fieldId;
        }
    }
}

TEST_F(SharedHistoryTest, UndoAndRedoOfSharedStepsGiveEveryValueAndFile)
{
    auto save = [this] {
        std::ostringstream out;
        XmlOutputArchive archive(out, "test", "1");
        // Writes a copy of the full snapshot, which the archive can own while the history keeps
        // its own. The fixed names given to the archive make files of equal states equal.
        WriteArchive(archive, std::make_unique<const Snapshot>(m_history.GetFullSnapshot()));
        return out.str();
    };
    // Entry n of both lists is the state after n steps. Entry 0 is recorded before the first
    // change, so twelve steps give thirteen entries.
    std::vector<std::vector<int>> values;
    std::vector<std::string> files;
    auto record = [&] {
        std::vector<int> now;
        for (const TestNode* node : m_nodes) {
            now.push_back(node->m_value.GetValueRef());
        }
        values.push_back(now);
        files.push_back(save());
    };
    record();
    for (int step = 0; step < 12; ++step) {
        // Changes nodes 0, 1 and 2 in turn and leaves node 3 alone: step 4 sets node 1 to 41. No
        // value occurs twice, so each step has its own values and file.
        SetValue(step % 3, step * 10 + 1);
        record();
    }
    // The second round undoes steps that were redone, so states rebuilt by Redo have to be as
    // exact as those first committed.
    for (int round = 0; round < 2; ++round) {
        for (int step = 12; step > 0; --step) {
            m_history.Undo();
            std::vector<int> now;
            for (const TestNode* node : m_nodes) {
                now.push_back(node->m_value.GetValueRef());
            }
            // Undoing step 12 must give entry 11, and undoing step 1 entry 0. The live objects are
            // checked here and the full snapshot through its file below, since Undo has to bring
            // back both.
            EXPECT_EQ(now, values[static_cast<std::size_t>(step - 1)]) << "undo to " << step - 1;
            EXPECT_EQ(save(), files[static_cast<std::size_t>(step - 1)]) << "undo to " << step - 1;
        }
        for (int step = 1; step <= 12; ++step) {
            m_history.Redo();
            // The undo loop ended at entry 0, so redoing step 1 must give entry 1, and the loop
            // ends at entry 12, where the next round begins.
            EXPECT_EQ(save(), files[static_cast<std::size_t>(step)]) << "redo to " << step;
        }
    }
}

} // namespace
