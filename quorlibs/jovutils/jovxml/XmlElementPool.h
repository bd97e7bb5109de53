#pragma once

// An allocator of single objects that keeps the blocks it gets back in a
// free list of the thread, so that a parser that builds and drops element
// after element reuses the same blocks instead of going to the heap for
// each. A block given back on another thread joins that thread's list.

#include <cstddef>
#include <new>

namespace jov::detail {

// The free blocks of one size on the calling thread. Plain data, so that it
// stays usable while the thread's objects are destroyed; the blocks go back
// to the heap at the thread's end.
struct XmlFreeBlockList {
    void* head;
    std::size_t count;
    bool closed;
};

void* TakeXmlBlock(XmlFreeBlockList& list, std::size_t size);
void GiveXmlBlock(XmlFreeBlockList& list, void* block);
// Registers the list for the release of its blocks at the thread's end.
void WatchXmlBlockList(XmlFreeBlockList& list);

template <std::size_t Size> XmlFreeBlockList& ThreadXmlBlockList()
{
    static thread_local XmlFreeBlockList list{nullptr, 0, false};
    static thread_local bool watched = false;
    if (!watched) {
        watched = true;
        WatchXmlBlockList(list);
    }
    return list;
}

template <class T> class XmlPoolAllocator {
public:
    using value_type = T;

    XmlPoolAllocator() noexcept = default;
    template <class U> XmlPoolAllocator(const XmlPoolAllocator<U>&) noexcept { }

    T* allocate(std::size_t count)
    {
        if (count != 1) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(TakeXmlBlock(ThreadXmlBlockList<BlockSize()>(), BlockSize()));
    }

    void deallocate(T* object, std::size_t count) noexcept
    {
        if (count != 1) {
            ::operator delete(object);
            return;
        }
        GiveXmlBlock(ThreadXmlBlockList<BlockSize()>(), object);
    }

    template <class U> bool operator==(const XmlPoolAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t BlockSize()
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return sizeof(T) < sizeof(void*) ? sizeof(void*) : sizeof(T);
    }
};

} // namespace jov::detail
