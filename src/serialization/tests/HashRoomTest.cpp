#include "serialization/HashRoom.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

using hl::serialization::ReserveHashRoom;

namespace {

// A set grown entry by entry, as the history's and the document's sets grow:
// it has more buckets than reserving its own size would pick.
std::unordered_set<int> GrownSet(int count)
{
    std::unordered_set<int> set;
    for (int i = 0; i < count; ++i) {
        set.insert(i * 7919);
    }
    return set;
}

TEST(HashRoom, LittleOrNoRoomKeepsTheBucketsOfALargeSet)
{
    for (const std::size_t room : {std::size_t {0}, std::size_t {1}, std::size_t {100}}) {
        std::unordered_set<int> set = GrownSet(100000);
        const std::size_t buckets = set.bucket_count();
        ReserveHashRoom(set, room);
        EXPECT_EQ(set.bucket_count(), buckets) << "room " << room;
        EXPECT_EQ(set.size(), 100000u);
    }
}

TEST(HashRoom, MoreRoomThanTheBucketsHoldGrowsThemOnce)
{
    std::unordered_map<int, int> map;
    map.emplace(1, 2);
    ReserveHashRoom(map, 5000);
    const std::size_t buckets = map.bucket_count();
    EXPECT_GE(static_cast<double>(buckets) * map.max_load_factor(), 5001.0);
    for (int i = 0; i < 5000; ++i) {
        map.emplace(i + 10, i);
    }
    EXPECT_EQ(map.bucket_count(), buckets);
    EXPECT_EQ(map.at(1), 2);
}

// A history node takes the ids of each step's creations: room asked again
// and again for as many more must not rehash the whole set every time.
TEST(HashRoom, RoomAskedStepAfterStepGrowsTheBucketsInFewSteps)
{
    std::unordered_set<int> set;
    int growths = 0;
    for (int step = 0; step < 64; ++step) {
        const std::size_t buckets = set.bucket_count();
        ReserveHashRoom(set, 1000);
        growths += set.bucket_count() != buckets ? 1 : 0;
        const std::size_t reserved = set.bucket_count();
        for (int i = 0; i < 1000; ++i) {
            set.insert(step * 1000 + i);
        }
        EXPECT_EQ(set.bucket_count(), reserved) << "step " << step;
    }
    EXPECT_LE(growths, 8);
}

} // namespace
