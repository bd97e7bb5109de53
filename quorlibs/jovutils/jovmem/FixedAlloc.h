#pragma once

#include <cstddef>
#include <cstdint>

namespace jov_mem {

// Pool of equal-sized elements carved out of 4096-byte blocks. Freed elements
// go onto a free list and are handed out again before a new block is taken;
// blocks are returned to the heap only when the pool is destroyed.
class FixedAlloc
{
public:
    static constexpr std::size_t BlockBytes = 4096;

    // Elements are aligned to their size; a size that is no power of two
    // is rounded up to the next one (at least the size of a pointer).
    explicit FixedAlloc(std::size_t elementSize);
    ~FixedAlloc();

    FixedAlloc(const FixedAlloc&) = delete;
    FixedAlloc& operator=(const FixedAlloc&) = delete;

    void* Allocate();
    void Free(void* element);

    std::size_t GetElementSize() const { return m_elementSize; }
    std::int64_t GetInUseCount() const { return m_inUse; }
    std::int64_t GetCapacity() const { return m_capacity; }
    std::int64_t GetBlockCount() const { return m_blockCount; }

private:
    struct FreeElement
    {
        FreeElement* next;
    };
    struct Block
    {
        unsigned char* memory;
        Block* next;
    };

    void AddBlock();

    std::size_t m_elementSize;
    std::int64_t m_inUse = 0;
    std::int64_t m_capacity = 0;
    FreeElement* m_freeHead = nullptr;
    Block* m_blocks = nullptr;
    std::int64_t m_blockCount = 0;
};

} // namespace jov_mem
