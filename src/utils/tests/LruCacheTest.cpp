/*
 * Checks which entry a full cache gives up: the one whose last Get or Put lies furthest back,
 * while Contains leaves the order alone. Most tests fill a cache of two entries, touch one, add a
 * third and see which key is gone.
 */
#include "utils/LruCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

using hl::utils::LruCache;

namespace {

// Asks both ways, as Contains and Get must agree. Get of an absent key throws instead of inserting
// a default value; an exception of another type would escape and fail the test.
void ExpectAbsent(LruCache<std::string, int>& cache, const std::string& key)
{
    EXPECT_FALSE(cache.Contains(key));
    try {
        cache.Get(key);
        ADD_FAILURE() << "no exception for " << key;
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "key not in cache");
    }
}

} // namespace

TEST(LruCache, EvictsTheLeastRecentlyUsedEntry)
{
    LruCache<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    // This read makes "a" the newest entry, so "b" makes way for "c".
    EXPECT_EQ(cache.Get("a"), 1);
    cache.Put("c", 3);
    EXPECT_TRUE(cache.Contains("a"));
    EXPECT_TRUE(cache.Contains("c"));
    ExpectAbsent(cache, "b");
}

TEST(LruCache, ContainsDoesNotRefreshAnEntry)
{
    LruCache<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    EXPECT_TRUE(cache.Contains("a"));
    cache.Put("c", 3);
    ExpectAbsent(cache, "a");
    EXPECT_EQ(cache.Get("b"), 2);
}

TEST(LruCache, PutOfAPresentKeyReplacesAndRefreshesIt)
{
    LruCache<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    cache.Put("a", 10);
    // Still two entries: only b, now the oldest, makes way for c.
    cache.Put("c", 3);
    EXPECT_EQ(cache.Get("a"), 10);
    EXPECT_EQ(cache.Get("c"), 3);
    ExpectAbsent(cache, "b");

    // Get returns a reference into the cache, so the assignment changes the stored value.
    cache.Get("a") = 11;
    EXPECT_EQ(cache.Get("a"), 11);
}

TEST(LruCache, CapacityZeroStaysEmpty)
{
    LruCache<std::string, int> cache(0);
    cache.Put("a", 1);
    ExpectAbsent(cache, "a");
}

TEST(LruCache, WorksWithMoveOnlyValuesAndCustomHash)
{
    struct TileHash {
        std::size_t operator()(const std::tuple<int, int, int>& key) const
        {
            const auto [x, y, zoom] = key;
            // Without the shifts, equal x and y, as in the keys below, would cancel each other
            // out.
            return std::hash<int>()(x) ^ (std::hash<int>()(y) << 1) ^ (std::hash<int>()(zoom) << 2);
        }
    };
    LruCache<std::tuple<int, int, int>, std::unique_ptr<int>, TileHash> cache(3);
    for (int i = 0; i < 5; ++i) {
        // Five entries go into a cache of three, so those for 0 and 1 are dropped and 2, 3 and 4
        // remain.
        cache.Put({i, i, 1}, std::make_unique<int>(i));
    }
    EXPECT_FALSE(cache.Contains({1, 1, 1}));
    ASSERT_TRUE(cache.Contains({2, 2, 1}));
    EXPECT_EQ(*cache.Get({4, 4, 1}), 4);
}
