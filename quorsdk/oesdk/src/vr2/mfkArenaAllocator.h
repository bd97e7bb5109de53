#pragma once

#include "vr2/mfkArena.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace jov::cloud::vr2 {

// Allocates from an arena, or from the heap when it has none. Each allocator
// holds a reference to its arena, so a container or shared object drawing on
// it keeps it alive; what it frees stays in the arena until the arena goes.
// Copies of a container are made on the heap, so that a copy taken out of a
// model does not keep the whole model's memory; moves and swaps take the
// arena along.
template <class T>
class mfkArenaAllocator
{
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    mfkArenaAllocator() noexcept = default;
    explicit mfkArenaAllocator(mfkArenaPtr arena) noexcept : m_arena(std::move(arena)) {}
    template <class U>
    mfkArenaAllocator(const mfkArenaAllocator<U>& other) noexcept : m_arena(other.Arena())
    {
    }

    T* allocate(std::size_t n)
    {
        if (!m_arena)
            return std::allocator<T>().allocate(n);
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(m_arena->Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (!m_arena)
            std::allocator<T>().deallocate(p, n);
    }
    mfkArenaAllocator select_on_container_copy_construction() const noexcept { return mfkArenaAllocator(); }

    const mfkArenaPtr& Arena() const noexcept { return m_arena; }

    template <class U>
    bool operator==(const mfkArenaAllocator<U>& other) const noexcept
    {
        return m_arena == other.Arena();
    }
    template <class U>
    bool operator!=(const mfkArenaAllocator<U>& other) const noexcept
    {
        return !(*this == other);
    }

private:
    mfkArenaPtr m_arena;
};

} // namespace jov::cloud::vr2
