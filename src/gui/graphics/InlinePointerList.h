#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace hl::gui {

// A list of pointers (null among them) that holds up to N of them in place
// and more on the heap, in the room of N pointers alone: the maps between
// a view's items and objects hold one for each of tens of thousands of
// items. A free place holds a value no pointer has; past N the last place
// holds the heap's block, marked by its lowest bit, which no pointer to an
// object or item has set.
template <class T, std::size_t N>
class InlinePointerList {
    static_assert(std::is_pointer_v<T> && N >= 1);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlinePointerList() { MakeFree(); }
    InlinePointerList(const InlinePointerList& other)
    {
        MakeFree();
        for (T value : other) {
            push_back(value);
        }
    }
    InlinePointerList(InlinePointerList&& other) noexcept { Take(other); }
    InlinePointerList& operator=(const InlinePointerList& other)
    {
        if (this != &other) {
            InlinePointerList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlinePointerList& operator=(InlinePointerList&& other) noexcept
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~InlinePointerList() { Release(); }

    iterator begin() { return IsOnHeap() ? GetBlock()->Items() : m_places; }
    iterator end() { return begin() + size(); }
    const_iterator begin() const { return IsOnHeap() ? GetBlock()->Items() : m_places; }
    const_iterator end() const { return begin() + size(); }
    size_type size() const
    {
        if (IsOnHeap()) {
            return GetBlock()->size;
        }
        size_type count = 0;
        while (count < N && WordAt(count) != Free) {
            ++count;
        }
        return count;
    }
    bool empty() const { return IsOnHeap() ? GetBlock()->size == 0 : WordAt(0) == Free; }
    T& front() { return *begin(); }
    const T& front() const { return *begin(); }
    T& back() { return begin()[size() - 1]; }
    const T& back() const { return begin()[size() - 1]; }
    T& operator[](size_type index) { return begin()[index]; }
    const T& operator[](size_type index) const { return begin()[index]; }

    void push_back(T value)
    {
        assert((reinterpret_cast<std::uintptr_t>(value) & 1) == 0);
        if (!IsOnHeap()) {
            const size_type count = size();
            if (count < N) {
                m_places[count] = value;
                return;
            }
            Block* block = Block::Make(2 * N);
            std::copy(m_places, m_places + N, block->Items());
            block->size = N;
            SetBlock(block);
        }
        Block* block = GetBlock();
        if (block->size == block->capacity) {
            Block* grown = Block::Make(2 * block->capacity);
            std::copy(block->Items(), block->Items() + block->size, grown->Items());
            grown->size = block->size;
            Block::Destroy(block);
            SetBlock(grown);
            block = grown;
        }
        block->Items()[block->size++] = value;
    }
    // Room for count pointers without growing: a list of thousands grows
    // to twice what it holds otherwise.
    void reserve(size_type count)
    {
        if (count <= N || (IsOnHeap() && GetBlock()->capacity >= count)) {
            return;
        }
        const size_type held = size();
        Block* block = Block::Make(count);
        std::copy(begin(), end(), block->Items());
        block->size = static_cast<std::uint32_t>(held);
        Release();
        SetBlock(block);
    }
    iterator erase(const_iterator at)
    {
        const auto index = static_cast<std::size_t>(at - begin());
        const size_type count = size();
        std::copy(begin() + index + 1, end(), begin() + index);
        if (IsOnHeap()) {
            --GetBlock()->size;
        } else {
            m_places[count - 1] = FreeValue();
        }
        return begin() + index;
    }
    void clear()
    {
        if (IsOnHeap()) {
            GetBlock()->size = 0;
        } else {
            MakeFree();
        }
    }

    friend bool operator==(const InlinePointerList& a, const InlinePointerList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr std::uintptr_t Free = ~std::uintptr_t(0);

    struct Block {
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;

        T* Items() { return reinterpret_cast<T*>(this + 1); }
        static Block* Make(std::size_t capacity)
        {
            void* memory = ::operator new(sizeof(Block) + capacity * sizeof(T));
            auto* block = new (memory) Block;
            block->capacity = static_cast<std::uint32_t>(capacity);
            return block;
        }
        static void Destroy(Block* block) { ::operator delete(block); }
    };
    static_assert(sizeof(Block) % alignof(T) == 0);

    static T FreeValue() { return reinterpret_cast<T>(Free); }
    std::uintptr_t WordAt(size_type index) const { return reinterpret_cast<std::uintptr_t>(m_places[index]); }
    bool IsOnHeap() const
    {
        const std::uintptr_t last = WordAt(N - 1);
        return last != Free && (last & 1) != 0;
    }
    Block* GetBlock() const { return reinterpret_cast<Block*>(WordAt(N - 1) & ~std::uintptr_t(1)); }
    void SetBlock(Block* block) { m_places[N - 1] = reinterpret_cast<T>(reinterpret_cast<std::uintptr_t>(block) | 1); }
    void MakeFree() { std::fill(m_places, m_places + N, FreeValue()); }
    void Take(InlinePointerList& other)
    {
        std::copy(other.m_places, other.m_places + N, m_places);
        other.MakeFree();
    }
    // Frees the heap's block; the places are left for the caller to set.
    void Release()
    {
        if (IsOnHeap()) {
            Block::Destroy(GetBlock());
        }
    }

    T m_places[N];
};

} // namespace hl::gui
