#include "serialization/SnapshotField.h"
#include "serialization/SnapshotFieldIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace hl::serialization;

namespace {

// Fields of the given ids, listed in that order.
struct FieldList {
    explicit FieldList(const std::vector<std::string>& ids)
    {
        for (const std::string& id : ids) {
            owned.push_back(std::make_unique<SnapshotField>(id, SnapshotField::FT_NULL, nullptr, 0));
            fields.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<SnapshotField>> owned;
    std::vector<SnapshotField*> fields;
};

} // namespace

// The first field of an id is the one found, also once the index grew past
// the room it was made with and its slots moved; ids it never listed, and
// places beyond a shorter list, are not.
TEST(SnapshotFieldIndex, FindsTheFirstFieldOfAnIdAfterGrowing)
{
    std::vector<std::string> ids;
    for (int i = 0; i < 40; ++i) {
        ids.push_back("f" + std::to_string(i % 25));
    }
    FieldList list(std::vector<std::string>(ids.begin(), ids.begin() + 10));
    SnapshotFieldIndex index(list.fields);
    FieldList all(ids);
    for (std::size_t i = 10; i < ids.size(); ++i) {
        index.Reserve(1);
        index.Add(ids[i]);
    }
    ASSERT_EQ(index.GetCount(), ids.size());
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(index.Find("f" + std::to_string(i), all.fields), static_cast<std::uint32_t>(i)) << i;
    }
    EXPECT_EQ(index.Find("f25", all.fields), SnapshotFieldIndex::NoPlace);
    EXPECT_EQ(index.Find("", all.fields), SnapshotFieldIndex::NoPlace);
    EXPECT_EQ(index.Find("f20", list.fields), SnapshotFieldIndex::NoPlace);

    // A copy grows apart from the index it was taken from.
    SnapshotFieldIndex copy(index);
    FieldList more(ids);
    more.owned.push_back(std::make_unique<SnapshotField>("g", SnapshotField::FT_NULL, nullptr, 0));
    more.fields.push_back(more.owned.back().get());
    copy.Reserve(1);
    copy.Add("g");
    EXPECT_EQ(copy.Find("g", more.fields), ids.size());
    EXPECT_EQ(index.Find("g", more.fields), SnapshotFieldIndex::NoPlace);
}
