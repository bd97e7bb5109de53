// The table of records by document id that the reader resolves references
// with.

#include "reader/OstrelLinkTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace jov::ie {
namespace {

TEST(OstrelLinkTableTest, FindsEveryIdAddedThroughGrowthAndKeepsTypesApart)
{
    OstrelLinkTable table;
    std::vector<int> records(5000);
    for (int i = 0; i < 5000; ++i) {
        // The same numbers under two id kinds, linked as different kinds.
        ASSERT_TRUE(table.Add(7, std::uint64_t(i + 1), &records[i], 7));
        ASSERT_TRUE(table.Add(8, std::uint64_t(i + 1), &records[4999 - i], 9));
    }
    EXPECT_EQ(table.Size(), 10000u);
    for (int i = 0; i < 5000; ++i) {
        const OstrelLinkTable::Entry* first = table.Find(7, std::uint64_t(i + 1));
        const OstrelLinkTable::Entry* second = table.Find(8, std::uint64_t(i + 1));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->object, &records[i]);
        EXPECT_EQ(first->linkType, 7);
        EXPECT_EQ(second->object, &records[4999 - i]);
        EXPECT_EQ(second->linkType, 9);
    }
    EXPECT_EQ(table.Find(7, 5001), nullptr);
    EXPECT_EQ(table.Find(9, 1), nullptr);
    EXPECT_EQ(table.Find(7, 0), nullptr);
}

TEST(OstrelLinkTableTest, AnIdTakenStaysWithItsFirstRecord)
{
    OstrelLinkTable table;
    int first = 0;
    int second = 0;
    EXPECT_EQ(table.Find(3, 1), nullptr);
    ASSERT_TRUE(table.Add(3, 1, &first, 3));
    EXPECT_FALSE(table.Add(3, 1, &second, 4));
    EXPECT_EQ(table.Find(3, 1)->object, &first);
    EXPECT_EQ(table.Find(3, 1)->linkType, 3);
    EXPECT_FALSE(table.Add(3, 0, &second, 3)) << "no id has the number 0";
    EXPECT_EQ(table.Size(), 1u);
}

TEST(OstrelLinkTableTest, RemovingARecordDropsAllItsIdsAndKeepsTheOthersFound)
{
    OstrelLinkTable table;
    std::vector<int> records(300);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(table.Add(1, std::uint64_t(i + 1), &records[std::size_t(i % 3)], 1));
    }
    table.RemoveObject(&records[1]);
    EXPECT_EQ(table.Size(), 200u);
    for (int i = 0; i < 300; ++i) {
        const OstrelLinkTable::Entry* entry = table.Find(1, std::uint64_t(i + 1));
        if (i % 3 == 1) {
            EXPECT_EQ(entry, nullptr) << i;
        } else {
            ASSERT_NE(entry, nullptr) << i;
            EXPECT_EQ(entry->object, &records[std::size_t(i % 3)]);
        }
    }
    // The freed ids may be taken again.
    EXPECT_TRUE(table.Add(1, 2, &records[0], 1));
}

} // namespace
} // namespace jov::ie
