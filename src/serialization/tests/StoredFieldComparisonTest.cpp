// Storing a live object against a state of it just read (as the first commit
// after an open does): the fields are compared while they are stored, and
// the result must be the one of storing the object first and sharing its
// fields with the state read afterwards, whatever the state read holds.

#include "LiveTestObjects.h"

#include "serialization/ByteArena.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/StateObject.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <utility>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

const boost::posix_time::ptime comparisonTime = boost::posix_time::time_from_string("2023-02-03 04:05:06");

// A field as a reader adds it.
struct ReadField {
    std::string id;
    SnapshotField::Type type;
    std::string bytes;
    // Without bytes the size is this (a container's element count).
    std::uint64_t size;
};

std::vector<ReadField> FieldsOf(const SnapshotObject& object)
{
    std::vector<ReadField> fields;
    for (const auto& [id, field] : object) {
        const auto* data = reinterpret_cast<const char*>(field.GetData());
        fields.push_back({id, field.GetType(), data != nullptr ? std::string(data, field.GetSize()) : std::string(),
            field.GetSize()});
    }
    return fields;
}

ReadField* Find(std::vector<ReadField>& fields, const std::string& id)
{
    const auto it = std::find_if(fields.begin(), fields.end(), [&id](const ReadField& f) { return f.id == id; });
    return it != fields.end() ? &*it : nullptr;
}

// A snapshot holding one object as read from a file: the fields given, with
// their records made into a table of the snapshot's pool (SharePool).
std::unique_ptr<Snapshot> MakeRead(const SnapshotObject& header, const std::vector<ReadField>& fields,
    const boost::posix_time::ptime& created)
{
    auto read = std::make_unique<Snapshot>(Snapshot::Tag {}, "read", nullptr, 1);
    SnapshotObject& object = read->AddObject(header.GetClassId(), header.GetObjectId(), header.GetVersion(), created,
        std::max(created, header.GetModificationTime()));
    for (const ReadField& field : fields) {
        read->AddField(object, field.id, field.type, field.bytes.empty() ? field.size : field.bytes.size(),
            field.bytes.empty() ? nullptr : field.bytes.data());
    }
    read->SharePool();
    return read;
}

// Per stored field, in the order stored: its id and whether the record is
// the state read's own.
std::vector<std::pair<std::string, bool>> SharingOf(const SnapshotObject& stored, const SnapshotObject& read)
{
    std::vector<std::pair<std::string, bool>> sharing;
    for (const auto& [id, field] : stored) {
        sharing.emplace_back(id, read.GetField(id) == &field);
    }
    return sharing;
}

std::vector<std::string> IdsOf(const SnapshotObject& object)
{
    std::vector<std::string> ids;
    for (const auto& [id, field] : object) {
        ids.push_back(id);
    }
    return ids;
}

} // namespace

// One live node with values in each kind of field.
class StoredFieldComparisonTest : public testing::Test {
protected:
    StoredFieldComparisonTest()
    {
        RegisterLiveTestClasses();
        m_manager.SetFixedCurrentTime(comparisonTime);
        m_node = Create<TestNode>(m_manager);
        m_node->m_value.SetValueImpl(42);
        m_node->m_name.SetValueImpl("east cut");
        m_node->m_weight.SetValueImpl(-0.1);
        m_node->m_numbers.SetValueImpl({3, 1, 2});
    }

    StateManager m_manager {boost::uuids::uuid {}, false};
    TestNode* m_node = nullptr;
};

TEST_F(StoredFieldComparisonTest, StoringAgainstAStateReadEqualsStoringThenSharing)
{
    TestNode* node = m_node;
    const boost::uuids::uuid id = node->GetObjectId();

    Snapshot plain(Snapshot::Tag {}, "plain", nullptr, 1);
    plain.StoreObject(*node);
    const SnapshotObject& stored = plain.GetObject(id);
    const std::vector<ReadField> storedFields = FieldsOf(stored);
    ASSERT_GE(storedFields.size(), 6u);
    const std::string lastId = storedFields.back().id;

    struct Case {
        const char* name;
        std::function<void(std::vector<ReadField>&)> change;
        bool sortById; // as a file lists them
        bool sameObject;
        bool keepsTable;
    };
    const auto setInt = [](std::vector<ReadField>& fields, const std::string& fieldId, std::int32_t number) {
        Find(fields, fieldId)->bytes.assign(reinterpret_cast<const char*>(&number), sizeof(number));
    };
    const std::vector<Case> cases {
        {"as stored, in the file's order", [](auto&) {}, true, true, true},
        {"as stored, in the stored order", [](auto&) {}, false, true, true},
        {"the first stored field differs", [&](auto& f) { setInt(f, "value", 43); }, true, true, false},
        {"the last stored field differs",
            [&](auto& f) {
                ReadField& last = *Find(f, lastId);
                last.size = last.bytes.empty() ? last.size + 1 : last.size;
                last.bytes += last.bytes.empty() ? "" : "x";
            },
            true, true, false},
        {"an element differs", [&](auto& f) { setInt(f, "numbers[1]", 7); }, true, true, false},
        {"a text differs", [](auto& f) { Find(f, "name")->bytes = "west cut"; }, false, true, false},
        {"the same bytes as another type", [](auto& f) { Find(f, "value")->type = SnapshotField::FT_UINT32; }, true,
            true, false},
        {"fewer elements",
            [](auto& f) {
                Find(f, "numbers")->size = 2;
                f.erase(std::find_if(f.begin(), f.end(), [](const ReadField& r) { return r.id == "numbers[2]"; }));
            },
            true, true, false},
        {"a field no object stores", [](auto& f) { f.push_back({"obsolete", SnapshotField::FT_STRING, "old", 3}); },
            true, true, false},
        {"a stored field missing",
            [](auto& f) {
                f.erase(std::find_if(f.begin(), f.end(), [](const ReadField& r) { return r.id == "weight"; }));
            },
            true, true, false},
        {"the first stored field missing",
            [](auto& f) {
                f.erase(std::find_if(f.begin(), f.end(), [](const ReadField& r) { return r.id == "value"; }));
            },
            false, true, false},
        {"another object under the id", [](auto&) {}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReadField> fields = storedFields;
        c.change(fields);
        if (c.sortById) {
            std::sort(fields.begin(), fields.end(), [](const ReadField& a, const ReadField& b) { return a.id < b.id; });
        }
        const boost::posix_time::ptime created
            = c.sameObject ? stored.GetCreationTime() : stored.GetCreationTime() + boost::posix_time::hours(1);

        // Stored first, then shared with a state read of its own.
        std::unique_ptr<Snapshot> readBefore = MakeRead(stored, fields, created);
        Snapshot expected(Snapshot::Tag {}, "expected", nullptr, 1);
        expected.StoreObject(*node);
        expected.ShareObject(id, &readBefore->GetObject(id));

        // Compared while stored.
        std::unique_ptr<Snapshot> read = MakeRead(stored, fields, created);
        const std::size_t readCount = read->GetObject(id).GetFieldCount();
        Snapshot full(Snapshot::Tag {}, "full", nullptr, 1);
        std::unique_ptr<ByteArena> scratch;
        full.StoreSharedObject(*node, &read->GetObject(id), scratch);

        const SnapshotObject& result = full.GetObject(id);
        EXPECT_TRUE(result == stored);
        EXPECT_TRUE(result == expected.GetObject(id));
        EXPECT_TRUE(result.HasSharedFields());
        // The same fields in the same order, taken from the state read alike.
        EXPECT_EQ(SharingOf(result, read->GetObject(id)), SharingOf(expected.GetObject(id), readBefore->GetObject(id)));
        const auto sharing = SharingOf(result, read->GetObject(id));
        const bool everyFieldRead = std::all_of(sharing.begin(), sharing.end(), [](const auto& s) { return s.second; });
        EXPECT_EQ(everyFieldRead && sharing.size() == readCount, c.keepsTable);
        // A state read that is kept whole lists its fields as the object stores them.
        if (c.keepsTable) {
            EXPECT_EQ(FieldsOf(read->GetObject(id)).front().id, storedFields.front().id);
        }
    }
}

// Every field read matched, and the object stores more after them: the
// fields matched are written before the new ones, in the order stored.
TEST_F(StoredFieldComparisonTest, FieldsBeyondThoseReadFollowTheFieldsMatched)
{
    TestNode* node = m_node;
    const boost::uuids::uuid id = node->GetObjectId();
    Snapshot before(Snapshot::Tag {}, "before", nullptr, 1);
    before.StoreObject(*node);
    std::vector<ReadField> fields = FieldsOf(before.GetObject(id));
    std::unique_ptr<Snapshot> read = MakeRead(before.GetObject(id), fields, before.GetObject(id).GetCreationTime());

    node->SetDynamicProperty("crew", std::any(std::string("north")));
    Snapshot plain(Snapshot::Tag {}, "plain", nullptr, 1);
    plain.StoreObject(*node);
    Snapshot full(Snapshot::Tag {}, "full", nullptr, 1);
    std::unique_ptr<ByteArena> scratch;
    full.StoreSharedObject(*node, &read->GetObject(id), scratch);

    const SnapshotObject& result = full.GetObject(id);
    EXPECT_TRUE(result == plain.GetObject(id));
    EXPECT_EQ(IdsOf(result), IdsOf(plain.GetObject(id)));
    // The fields that stayed are the state read's records.
    const SnapshotObject& readObject = read->GetObject(id);
    EXPECT_EQ(result.GetField("value"), readObject.GetField("value"));
    const std::string dynamicId(DynamicPropertiesFieldId);
    EXPECT_NE(result.GetField(dynamicId), readObject.GetField(dynamicId));
}
