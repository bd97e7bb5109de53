#pragma once

// The allocation functions behind the SDK's objects: C heap memory, and
// std::bad_alloc when the heap is exhausted.

#include <cstddef>
#include <new>

namespace jov_mem {

void* Allocate(std::size_t size);
void Free(void* block) noexcept;

// The allocator of the SDK's standard-library strings and maps.
template <class T>
struct jov_dl_allocator {
    using value_type = T;

    jov_dl_allocator() noexcept = default;
    template <class U>
    jov_dl_allocator(const jov_dl_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { Free(block); }

    template <class U>
    bool operator==(const jov_dl_allocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace jov_mem
