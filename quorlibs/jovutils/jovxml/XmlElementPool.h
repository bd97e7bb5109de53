#pragma once

// An allocator for the small blocks of parsed elements (the elements with
// their reference counts, the lists of their text pieces). It keeps the
// blocks it gets back in free lists of the thread, one per size class, so
// that a parser that builds and drops sub-tree after sub-tree reuses the
// same blocks instead of going to the heap for each. A block given back on
// another thread joins that thread's list; larger blocks come from the heap.
// The lists grow to what the largest sub-tree needs.

#include <cstddef>
#include <new>

namespace jov::detail {

// Blocks of up to this many bytes are pooled, in powers of two from 16.
constexpr std::size_t xmlPooledBlockMax = 1024;

void* TakeXmlBlock(std::size_t bytes);
void GiveXmlBlock(void* block, std::size_t bytes) noexcept;
// Hands the calling thread's free blocks back to the heap; the parser does
// so after each parse, so that the lists hold no more than one parse needed.
void ReleaseXmlBlocks() noexcept;

template <class T> class XmlPoolAllocator {
public:
    using value_type = T;

    XmlPoolAllocator() noexcept = default;
    template <class U> XmlPoolAllocator(const XmlPoolAllocator<U>&) noexcept { }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (count > xmlPooledBlockMax / sizeof(T)) {
            ThrowIfTooMany(count);
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(TakeXmlBlock(count * sizeof(T)));
    }

    void deallocate(T* object, std::size_t count) noexcept
    {
        if (count > xmlPooledBlockMax / sizeof(T)) {
            ::operator delete(object);
            return;
        }
        GiveXmlBlock(object, count * sizeof(T));
    }

    template <class U> bool operator==(const XmlPoolAllocator<U>&) const noexcept { return true; }

private:
    static void ThrowIfTooMany(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
    }
};

} // namespace jov::detail
