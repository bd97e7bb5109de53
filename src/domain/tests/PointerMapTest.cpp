/*
 * Tests PointerMap by running the same random operations on it and on a standard container, then
 * comparing the two after each step. Fixed seeds make a failing step repeatable. A last test
 * covers a map that never held a key.
 */
#include "domain/PointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::domain {
namespace {

// Keys packed close together, as objects of one kind lie in memory, and
// few enough that they collide and wrap around the table end.
TEST(PointerMap, RandomInsertsAndErasesAgreeWithAHashMap)
{
    // The vector is never resized, so the addresses used as keys stay valid throughout.
    std::vector<int> objects(300);
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
        std::uniform_int_distribution<int> action(0, 9);
        PointerMap<int, int> map;
        std::unordered_map<const int*, int> oracle;
        for (int step = 0; step < 20000; ++step) {
            const int* key = &objects[pick(random)];
            // Of ten equally likely values, five insert and four erase, so the map hovers around
            // 5/9 of the keys, about 167 of 300. The tenth clears the map, but only on steps
            // divisible by 97, or roughly 20 times per seed.
            const int what = action(random);
            if (what < 5) {
                // The step serves as the value, so a second insert of a present key brings a
                // different number and would show up if it overwrote the first.
                map.Emplace(key, step);
                oracle.emplace(key, step);
            } else if (what < 9) {
                map.Erase(key);
                oracle.erase(key);
            } else if (step % 97 == 0) {
                map.Clear();
                oracle.clear();
            }
            ASSERT_EQ(map.Size(), oracle.size()) << "seed " << seed << " step " << step;
            // Looks up all 300 keys, not just the one touched, because an erase that moves entries
            // could lose an unrelated key.
            for (const int& object : objects) {
                const auto found = oracle.find(&object);
                const int* value = map.Find(&object);
                ASSERT_EQ(value != nullptr, found != oracle.end()) << "seed " << seed << " step " << step;
                if (value != nullptr) {
                    ASSERT_EQ(*value, found->second) << "an existing key keeps its first value";
                }
            }
        }
    }
}

// A map of an empty value keeps slots of an address alone; the moves of
// erasure and growth must still carry every key.
TEST(PointerMap, AMapOfAnEmptyValueAgreesWithAHashSet)
{
    // With no value to compare, only presence can be checked, through both Contains and Find.
    struct None {};
    std::vector<int> objects(300);
    for (const unsigned seed : {4u, 5u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
        std::uniform_int_distribution<int> action(0, 9);
        PointerMap<int, None> map;
        std::unordered_set<const int*> oracle;
        for (int step = 0; step < 20000; ++step) {
            const int* key = &objects[pick(random)];
            const int what = action(random);
            if (what < 5) {
                map.Emplace(key, None {});
                oracle.insert(key);
            } else if (what < 9) {
                map.Erase(key);
                oracle.erase(key);
            } else if (step % 89 == 0) {
                map.Clear();
                oracle.clear();
            }
            ASSERT_EQ(map.Size(), oracle.size()) << "seed " << seed << " step " << step;
            for (const int& object : objects) {
                ASSERT_EQ(map.Contains(&object), oracle.count(&object) != 0) << "seed " << seed << " step " << step;
                // Find must return a non-null pointer for a present key even though the value
                // carries no data.
                ASSERT_EQ(map.Find(&object) != nullptr, oracle.count(&object) != 0);
            }
        }
    }
}

// Lookup, erase and clear must all work before the first insert.
TEST(PointerMap, AnEmptyMapFindsAndErasesNothing)
{
    PointerMap<int, int> map;
    int object = 0;
    EXPECT_EQ(map.Find(&object), nullptr);
    map.Erase(&object);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
}

} // namespace
} // namespace hl::domain
