/*
 * Checks SortUuids against std::sort with the ids' own operator< as the reference. The inputs go
 * from an empty list over repeated ids to 3000 random ones, with sets that differ in a single byte
 * or share their first half.
 */
#include "serialization/UuidSort.h"

#include <boost/uuid/uuid.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace hl::serialization;

namespace {

boost::uuids::uuid Filled(std::uint8_t byte)
{
    boost::uuids::uuid id {};
    std::fill(std::begin(id.data), std::end(id.data), byte);
    return id;
}

boost::uuids::uuid WithByte(std::size_t at, std::uint8_t byte)
{
    boost::uuids::uuid id {};
    id.data[at] = byte;
    return id;
}

} // namespace

// Ids sorted as two numbers come out in the order their operator< gives,
// whichever byte they differ in.
TEST(UuidSort, GivesTheOrderOfTheIdsBytes)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(20261231);
    std::vector<boost::uuids::uuid> manyRandom(3000);
    for (auto& id : manyRandom) {
        for (auto& byte : id.data) {
            byte = static_cast<std::uint8_t>(random());
        }
    }
    // Few distinct high halves: the low half decides.
    std::vector<boost::uuids::uuid> sharedPrefix = manyRandom;
    for (std::size_t i = 0; i < sharedPrefix.size(); ++i) {
        // The first eight bytes all become 0, 1 or 2, which gives 1000 ids for each of the three
        // prefixes.
        std::fill(sharedPrefix[i].data, sharedPrefix[i].data + 8, static_cast<std::uint8_t>(i % 3));
    }
    std::vector<boost::uuids::uuid> byEachByte;
    for (std::size_t at = 0; at < 16; ++at) {
        // 0x7f and 0x80 lie on either side of the sign bit, so a signed comparison would put them
        // the wrong way round. 0x00 gives the nil id for each of the 16 positions, which adds
        // duplicates.
        for (const std::uint8_t byte : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            byEachByte.push_back(WithByte(at, byte));
        }
    }
    struct Case {
        const char* name;
        std::vector<boost::uuids::uuid> ids;
    };
    const std::vector<Case> cases {
        {"none", {}},
        {"one", {Filled(0x42)}},
        {"nil, full and between", {Filled(0xff), Filled(0x00), Filled(0x80), Filled(0x7f)}},
        {"one byte set anywhere", byEachByte},
        {"repeated", {Filled(3), Filled(1), Filled(3), Filled(1), Filled(2)}},
        {"random", manyRandom},
        {"shared first half", sharedPrefix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<boost::uuids::uuid> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        std::vector<boost::uuids::uuid> sorted = c.ids;
        SortUuids(sorted);
        EXPECT_EQ(sorted, expected);
    }
}
