#include "jovmem/FixedAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using jov_mem::FixedAlloc;

TEST(FixedAllocTest, ThreeHundredSmallElementsTakeTwoBlocks)
{
    FixedAlloc pool(16);
    std::vector<void*> elements;
    for (int i = 0; i < 300; ++i)
        elements.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetBlockCount(), 2);
    EXPECT_EQ(pool.GetInUseCount(), 300);
    // A block holds 256 elements when its start is aligned, one fewer otherwise.
    EXPECT_GE(pool.GetCapacity(), 2 * 255);
    EXPECT_LE(pool.GetCapacity(), 2 * 256);
    for (void* e : elements)
        pool.Free(e);
    EXPECT_EQ(pool.GetInUseCount(), 0);
}

TEST(FixedAllocTest, ElementsAreDistinctAlignedAndDoNotOverlap)
{
    for (std::size_t size : {16u, 32u, 64u}) {
        FixedAlloc pool(size);
        std::set<std::uintptr_t> addresses;
        for (int i = 0; i < 1000; ++i) {
            const auto address = reinterpret_cast<std::uintptr_t>(pool.Allocate());
            EXPECT_EQ(address % size, 0u) << size;
            addresses.insert(address);
        }
        ASSERT_EQ(addresses.size(), 1000u);
        std::uintptr_t previous = 0;
        for (std::uintptr_t a : addresses) {
            if (previous != 0)
                EXPECT_GE(a - previous, size);
            previous = a;
        }
        const std::int64_t perBlock = FixedAlloc::BlockBytes / size;
        EXPECT_GE(pool.GetCapacity(), pool.GetBlockCount() * (perBlock - 1));
        EXPECT_LE(pool.GetCapacity(), pool.GetBlockCount() * perBlock);
    }
}

TEST(FixedAllocTest, SizesRoundUpToAPowerOfTwo)
{
    FixedAlloc pool(24);
    EXPECT_EQ(pool.GetElementSize(), 32u);
    void* a = pool.Allocate();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 32, 0u);
    pool.Free(a);
}

TEST(FixedAllocTest, FreedElementIsReusedFirst)
{
    FixedAlloc pool(32);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_EQ(pool.GetBlockCount(), 1);
    EXPECT_EQ(pool.GetInUseCount(), 2);
    pool.Free(a);
    pool.Free(b);
}

TEST(FixedAllocTest, FreeingMoreThanAllocatedKeepsTheCountAtZero)
{
    FixedAlloc pool(16);
    void* a = pool.Allocate();
    pool.Free(a);
    pool.Free(a); // reported, count stays 0
    EXPECT_EQ(pool.GetInUseCount(), 0);
}

} // namespace
