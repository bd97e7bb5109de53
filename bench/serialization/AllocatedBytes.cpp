/*
 * Counts the bytes the program holds through operator new. The replaced operator stores each
 * requested size in a header before the block and adds it to a shared atomic total, from which
 * delete subtracts it again; a second atomic keeps the highest total. The headers themselves are
 * not counted.
 */
#include "AllocatedBytes.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocatedBytes {0};
std::atomic<std::int64_t> g_peakBytes {0};

} // namespace

namespace hl::bench {

std::int64_t GetAllocatedBytes() noexcept
{
    return g_allocatedBytes;
}

std::int64_t GetPeakBytes() noexcept
{
    return g_peakBytes;
}

void ResetPeakBytes() noexcept
{
    g_peakBytes = g_allocatedBytes.load();
}

} // namespace hl::bench

void* operator new(std::size_t size)
{
    // The size is kept in front of the block for the matching delete.
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *block = size;
    const std::int64_t now = g_allocatedBytes += static_cast<std::int64_t>(size);
    std::int64_t peak = g_peakBytes;
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
    }
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept
{
    if (pointer == nullptr) {
        return;
    }
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    g_allocatedBytes -= static_cast<std::int64_t>(*block);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}
