#include "signals/Connection.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace hl::signals {

namespace {

// A connection with the handler of any signature: the links and the observer
// of Connection, and a std::function.
constexpr std::size_t BlockSize = 80;
// Blocks are carved from slabs of this many.
constexpr std::size_t SlabBlocks = 800;

struct FreeBlock {
    FreeBlock* next;
};

// Each thread takes blocks from its own list and gives freed ones back to it,
// whichever thread took them: nothing is locked on the way.
thread_local FreeBlock* freeBlocks = nullptr;
thread_local bool threadEnded = false;

// What every thread shares: the slabs, which live as long as the program
// (blocks move between threads, so a slab is never known to be unused), and
// the blocks left by threads that ended.
struct Shared {
    std::mutex mutex;
    FreeBlock* leftBlocks = nullptr;
    std::vector<void*> slabs;
};

Shared& GetShared()
{
    // Never destroyed: connections may still be freed after the program's
    // other statics are gone.
    static Shared* const shared = new Shared();
    return *shared;
}

// Hands the blocks of a thread that ends to the others.
struct ThreadEnd {
    bool registered = false;
    ~ThreadEnd()
    {
        threadEnded = true;
        FreeBlock* blocks = freeBlocks;
        freeBlocks = nullptr;
        if (blocks == nullptr) {
            return;
        }
        FreeBlock* last = blocks;
        while (last->next != nullptr) {
            last = last->next;
        }
        Shared& shared = GetShared();
        const std::lock_guard<std::mutex> lock(shared.mutex);
        last->next = shared.leftBlocks;
        shared.leftBlocks = blocks;
    }
};

thread_local ThreadEnd threadEnd;

// Refills this thread's empty list: with the blocks of ended threads when
// there are any, otherwise with a new slab.
void Refill()
{
    if (!threadEnded) {
        // Makes sure the list is handed over when the thread ends.
        threadEnd.registered = true;
    }
    Shared& shared = GetShared();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.leftBlocks != nullptr) {
        freeBlocks = shared.leftBlocks;
        shared.leftBlocks = nullptr;
        return;
    }
    shared.slabs.reserve(shared.slabs.size() + 1);
    auto* slab = static_cast<std::byte*>(::operator new(SlabBlocks * BlockSize));
    shared.slabs.push_back(slab);
    for (std::size_t i = SlabBlocks; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * BlockSize);
        block->next = freeBlocks;
        freeBlocks = block;
    }
}

} // namespace

void* Connection::operator new(std::size_t size)
{
    if (size > BlockSize) {
        return ::operator new(size);
    }
    if (freeBlocks == nullptr) {
        Refill();
    }
    FreeBlock* block = freeBlocks;
    freeBlocks = block->next;
    return block;
}

void Connection::operator delete(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr) {
        return;
    }
    if (size > BlockSize) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = freeBlocks;
    freeBlocks = block;
}

} // namespace hl::signals
