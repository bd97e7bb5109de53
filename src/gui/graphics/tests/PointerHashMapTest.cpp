#include "gui/graphics/PointerHashMap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Map = hl::gui::PointerHashMap<const int*, std::vector<int>>;
using Reference = std::map<const int*, std::vector<int>>;

void ExpectSame(const Map& map, const Reference& reference)
{
    ASSERT_EQ(map.size(), reference.size());
    EXPECT_EQ(map.empty(), reference.empty());
    Reference iterated;
    for (const auto& [key, value] : map) {
        EXPECT_TRUE(iterated.emplace(key, value).second) << "a key met twice";
    }
    EXPECT_EQ(iterated, reference);
    for (const auto& [key, value] : reference) {
        const auto found = map.find(key);
        ASSERT_NE(found, map.end());
        EXPECT_EQ(found->first, key);
        EXPECT_EQ(found->second, value);
        EXPECT_EQ(map.count(key), 1u);
        EXPECT_EQ(map.at(key), value);
    }
}

// Keys added in any order, the null pointer among them, are found with what
// was added under them through every growth, reserve, shrink and clear, and
// keys never added are not: as a map of the standard library holds them.
TEST(PointerHashMapTest, HoldsWhatAStandardMapHoldsThroughGrowthShrinkAndClear)
{
    static std::vector<int> values(5000);
    std::mt19937 random(7);
    for (const std::size_t count : {0u, 1u, 12u, 13u, 100u, 4999u}) {
        SCOPED_TRACE(count);
        Map map;
        Reference reference;
        std::uniform_int_distribution<std::size_t> pick(0, count);
        for (std::size_t step = 0; step < 3 * count; ++step) {
            // count stands for the null key.
            const std::size_t index = pick(random);
            const int* key = index == count ? nullptr : &values[index];
            const int value = static_cast<int>(step);
            map[key].push_back(value);
            reference[key].push_back(value);
        }
        ExpectSame(map, reference);
        map.ShrinkToFit();
        ExpectSame(map, reference);
        map.reserve(2 * count + 10);
        ExpectSame(map, reference);
        // Keys not added miss, also right after a shrink has filled the map.
        map.ShrinkToFit();
        for (std::size_t index = count; index < values.size(); index += 97) {
            EXPECT_EQ(map.find(&values[index]), map.end());
            EXPECT_EQ(map.count(&values[index]), 0u);
            EXPECT_THROW(map.at(&values[index]), std::out_of_range);
        }
        if (count == 0) {
            EXPECT_EQ(map.find(nullptr), map.end());
        }
        map.clear();
        ExpectSame(map, {});
        map[&values[0]].push_back(1);
        ExpectSame(map, {{&values[0], {1}}});
    }
}

} // namespace
