#include "utils/FreedMemory.h"

#include <cstddef>
#include <cstdlib>

namespace hl::utils {

void SettleFreedMemory() noexcept
{
#if defined(__GLIBC__)
    // glibc sorts at most 10,000 freed blocks into its bins per allocation
    // that its caches cannot serve; a large request always walks them. A
    // request in the heap's large range, well below the size it maps on its
    // own, drains that many at a time: a round costs nearly nothing once
    // all are sorted, and these rounds cover millions of blocks.
    constexpr std::size_t LargeRequest = 64 * 1024;
    constexpr int Rounds = 256;
    for (int round = 0; round < Rounds; ++round) {
        // Through a volatile pointer: a compiler may drop a block that is
        // freed unused, together with the allocation.
        void* volatile block = std::malloc(LargeRequest);
        std::free(block);
    }
#endif
}

} // namespace hl::utils
