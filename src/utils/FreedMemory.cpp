#include "utils/FreedMemory.h"

#include <array>
#include <cstddef>
#include <cstdlib>

namespace hl::utils {

namespace {

// A request in the heap's large range, well below the size glibc maps on
// its own: served from the heap, and given back to it when freed.
constexpr std::size_t LargeRequest = 64 * 1024;

} // namespace

void SettleFreedMemory() noexcept
{
#if defined(__GLIBC__)
    // glibc sorts at most 10,000 freed blocks into its bins per allocation
    // that its caches cannot serve; a large request always walks them. A
    // large request drains that many at a time: a round costs nearly
    // nothing once all are sorted, and these rounds cover millions of blocks.
    constexpr int Rounds = 256;
    for (int round = 0; round < Rounds; ++round) {
        // Through a volatile pointer: a compiler may drop a block that is
        // freed unused, together with the allocation.
        void* volatile block = std::malloc(LargeRequest);
        std::free(block);
    }
#endif
}

void ReserveThreadHeap(std::size_t bytes) noexcept
{
#if defined(__GLIBC__)
    // The blocks are taken from the end of the heap, which grows by one
    // step for each, and freed in the reverse order, each joining the free
    // end again. glibc keeps the pages it once opened for a heap usable
    // when the heap shrinks; only their contents are given back.
    constexpr std::size_t MaximumBlocks = 256;
    std::array<void* volatile, MaximumBlocks> blocks {};
    std::size_t taken = 0;
    for (std::size_t room = 0; room < bytes && taken < MaximumBlocks; room += LargeRequest) {
        blocks[taken++] = std::malloc(LargeRequest);
    }
    while (taken > 0) {
        std::free(blocks[--taken]);
    }
#else
    static_cast<void>(bytes);
#endif
}

} // namespace hl::utils
