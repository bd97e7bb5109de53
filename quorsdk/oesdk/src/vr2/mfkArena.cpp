#include "vr2/mfkArena.h"

namespace jov::cloud::vr2 {

namespace {

// The first block; each further one is larger, so that a configuration of
// megabytes takes a few dozen blocks and a small one little more than this.
constexpr std::size_t FirstArenaBlock = 16 * 1024;

} // namespace

mfkArena::mfkArena() : m_memory(FirstArenaBlock) {}

void* mfkArena::AllocateShared(std::size_t bytes, std::size_t alignment)
{
    std::lock_guard lock(m_sealedLock);
    return m_memory.allocate(bytes, alignment);
}

} // namespace jov::cloud::vr2
