#include "jovxml/XmlElementPool.h"

#include <bit>

namespace jov::detail {

namespace {

constexpr std::size_t smallestBlock = 16;
constexpr int sizeClasses = std::countr_zero(xmlPooledBlockMax) - std::countr_zero(smallestBlock) + 1;

int SizeClass(std::size_t bytes)
{
    const std::size_t size = bytes <= smallestBlock ? smallestBlock : std::bit_ceil(bytes);
    return std::countr_zero(size) - std::countr_zero(smallestBlock);
}

std::size_t ClassBytes(int sizeClass)
{
    return smallestBlock << sizeClass;
}

// The free blocks of the calling thread. Plain data, so that it stays usable
// while the thread's other objects are destroyed; the closer below hands the
// blocks back to the heap at the thread's end.
struct FreeBlockLists {
    void* head[sizeClasses];
    bool closed;
    bool watched;
};

thread_local FreeBlockLists t_lists{};

void ReleaseThreadLists() noexcept
{
    for (int c = 0; c < sizeClasses; ++c) {
        while (t_lists.head[c] != nullptr) {
            void* block = t_lists.head[c];
            t_lists.head[c] = *static_cast<void**>(block);
            ::operator delete(block);
        }
    }
}

class FreeBlockListCloser {
public:
    ~FreeBlockListCloser()
    {
        ReleaseThreadLists();
        t_lists.closed = true;
    }
};

void WatchThreadLists()
{
    static thread_local FreeBlockListCloser closer;
    t_lists.watched = true;
}

} // namespace

void* TakeXmlBlock(std::size_t bytes)
{
    const int c = SizeClass(bytes);
    void* block = t_lists.head[c];
    if (block == nullptr) {
        if (!t_lists.watched && !t_lists.closed) {
            WatchThreadLists();
        }
        return ::operator new(ClassBytes(c));
    }
    t_lists.head[c] = *static_cast<void**>(block);
    return block;
}

void ReleaseXmlBlocks() noexcept
{
    ReleaseThreadLists();
}

void GiveXmlBlock(void* block, std::size_t bytes) noexcept
{
    const int c = SizeClass(bytes);
    if (t_lists.closed || !t_lists.watched) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = t_lists.head[c];
    t_lists.head[c] = block;
}

} // namespace jov::detail
