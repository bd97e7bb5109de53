#include "domain/RandomUuid.h"

#include <gtest/gtest.h>

#include <boost/uuid/uuid_hash.hpp>

#include <thread>
#include <unordered_set>
#include <vector>

namespace hl::domain {
namespace {

// Every thread seeds its own generator: ids drawn on several threads at once
// must all differ, and each is a random (version 4, RFC 4122) id.
TEST(RandomUuidTest, IdsOfSeveralThreadsAreDistinctRandomIds)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 5000;
    std::vector<std::vector<boost::uuids::uuid>> drawn(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < PerThread; ++i)
                drawn[t].push_back(RandomUuid());
        });
    for (auto& thread : threads)
        thread.join();

    std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>> seen;
    for (const auto& ids : drawn)
        for (const auto& id : ids) {
            EXPECT_EQ(id.version(), boost::uuids::uuid::version_random_number_based);
            EXPECT_EQ(id.variant(), boost::uuids::uuid::variant_rfc_4122);
            EXPECT_TRUE(seen.insert(id).second);
        }
    EXPECT_EQ(seen.size(), std::size_t(Threads * PerThread));
}

} // namespace
} // namespace hl::domain
