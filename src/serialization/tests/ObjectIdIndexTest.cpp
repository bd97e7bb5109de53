#include "serialization/ObjectIdIndex.h"

#include <boost/container_hash/hash.hpp>
#include <boost/uuid/uuid.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

using hl::serialization::ObjectIdIndex;
using hl::serialization::StateObject;

namespace {

boost::uuids::uuid NumberedId(std::uint32_t n)
{
    boost::uuids::uuid id {};
    id.data[12] = static_cast<std::uint8_t>(n >> 24);
    id.data[13] = static_cast<std::uint8_t>(n >> 16);
    id.data[14] = static_cast<std::uint8_t>(n >> 8);
    id.data[15] = static_cast<std::uint8_t>(n);
    return id;
}

// Stand-ins for objects: the index only keeps the pointers.
StateObject* FakeObject(std::uint32_t n)
{
    return reinterpret_cast<StateObject*>(static_cast<std::uintptr_t>(n + 1) * 16);
}

TEST(ObjectIdIndex, FindsWhatWasFiledAndRefusesAnIdTwice)
{
    ObjectIdIndex<StateObject> index;
    EXPECT_EQ(index.Find(NumberedId(1)), nullptr);
    index.Erase(NumberedId(1)); // nothing filed: ignored
    EXPECT_TRUE(index.Insert(NumberedId(1), FakeObject(1)));
    EXPECT_FALSE(index.Insert(NumberedId(1), FakeObject(2)));
    EXPECT_EQ(index.Find(NumberedId(1)), FakeObject(1));
    EXPECT_EQ(index.GetSize(), 1u);
    index.Clear();
    EXPECT_EQ(index.Find(NumberedId(1)), nullptr);
    EXPECT_EQ(index.GetSize(), 0u);
}

// Random filing and removal, also of ids that differ in few bits (long
// probe runs, removal inside them, growth while filled), against a map.
TEST(ObjectIdIndex, AgreesWithAMapOverRandomFilingAndRemoval)
{
    ObjectIdIndex<StateObject> index;
    std::unordered_map<boost::uuids::uuid, StateObject*, boost::hash<boost::uuids::uuid>> model;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> pick(0, 3000);
    for (int step = 0; step < 60000; ++step) {
        const std::uint32_t n = pick(random);
        const boost::uuids::uuid id = NumberedId(n);
        if (random() % 3 == 0) {
            index.Erase(id);
            model.erase(id);
        } else {
            const bool added = model.emplace(id, FakeObject(n)).second;
            ASSERT_EQ(index.Insert(id, FakeObject(n)), added) << "step " << step;
        }
        if (step % 1000 == 0) {
            index.Reserve(model.size() + step % 3000);
        }
    }
    ASSERT_EQ(index.GetSize(), model.size());
    for (std::uint32_t n = 0; n <= 3000; ++n) {
        const auto it = model.find(NumberedId(n));
        EXPECT_EQ(index.Find(NumberedId(n)), it == model.end() ? nullptr : it->second) << n;
    }
    for (const auto& entry : model) {
        index.Erase(entry.first);
    }
    EXPECT_EQ(index.GetSize(), 0u);
    EXPECT_EQ(index.Find(NumberedId(0)), nullptr);
}

} // namespace
