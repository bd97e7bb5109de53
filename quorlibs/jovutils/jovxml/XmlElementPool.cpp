/*
 * Serves small blocks from singly linked free lists of the calling thread, one list per
 * power-of-two size class, and asks the heap only when a list is empty. A block carries no record
 * of its size, so it must be given back with a byte count of the same class as it was taken with.
 * A thread's first heap request arms a closer that empties its lists at thread exit; from then on
 * returned blocks go straight to the heap.
 */
#include "jovxml/XmlElementPool.h"

#include <bit>

namespace jov::detail {

namespace {

constexpr std::size_t xmlSmallestBlock = 16;
constexpr int xmlSizeClasses = std::countr_zero(xmlPooledBlockMax) - std::countr_zero(xmlSmallestBlock) + 1;

// 24 bytes round up to 32, which is class 1. Requests above xmlPooledBlockMax must not get here:
// their class would index past the lists.
int XmlSizeClass(std::size_t bytes)
{
    const std::size_t size = bytes <= xmlSmallestBlock ? xmlSmallestBlock : std::bit_ceil(bytes);
    return std::countr_zero(size) - std::countr_zero(xmlSmallestBlock);
}

std::size_t XmlClassBytes(int sizeClass)
{
    return xmlSmallestBlock << sizeClass;
}

// The free blocks of the calling thread. Plain data, so that it stays usable
// while the thread's other objects are destroyed; the closer below hands the
// blocks back to the heap at the thread's end.
struct XmlFreeBlockLists {
    void* head[xmlSizeClasses];
    bool closed;
    bool watched;
};

thread_local XmlFreeBlockLists t_xmlBlockLists{};

void ReleaseThreadXmlBlockLists() noexcept
{
    for (int c = 0; c < xmlSizeClasses; ++c) {
        while (t_xmlBlockLists.head[c] != nullptr) {
            void* block = t_xmlBlockLists.head[c];
            // The link lies in the block's own first bytes, so it is read before the block is
            // deleted.
            t_xmlBlockLists.head[c] = *static_cast<void**>(block);
            ::operator delete(block);
        }
    }
}

class XmlFreeBlockListCloser {
public:
    ~XmlFreeBlockListCloser()
    {
        ReleaseThreadXmlBlockLists();
        t_xmlBlockLists.closed = true;
    }
};

void WatchThreadXmlBlockLists()
{
    static thread_local XmlFreeBlockListCloser closer;
    t_xmlBlockLists.watched = true;
}

} // namespace

void* TakeXmlBlock(std::size_t bytes)
{
    const int c = XmlSizeClass(bytes);
    void* block = t_xmlBlockLists.head[c];
    if (block == nullptr) {
        if (!t_xmlBlockLists.watched && !t_xmlBlockLists.closed) {
            WatchThreadXmlBlockLists();
        }
        return ::operator new(XmlClassBytes(c));
    }
    t_xmlBlockLists.head[c] = *static_cast<void**>(block);
    return block;
}

void ReleaseXmlBlocks() noexcept
{
    ReleaseThreadXmlBlockLists();
}

void GiveXmlBlock(void* block, std::size_t bytes) noexcept
{
    const int c = XmlSizeClass(bytes);
    if (t_xmlBlockLists.closed || !t_xmlBlockLists.watched) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = t_xmlBlockLists.head[c];
    t_xmlBlockLists.head[c] = block;
}

} // namespace jov::detail
