#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace hl::gui {

// A list of pointers that holds up to N of them in place and more on the
// heap, in the room of N pointers and one more word: the maps between a
// view's items and objects hold one for each of tens of thousands of items.
template <class T, std::size_t N>
class InlinePointerList {
    static_assert(std::is_pointer_v<T> && N >= 1);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlinePointerList() = default;
    InlinePointerList(const InlinePointerList& other) { Assign(other.begin(), other.end()); }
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

    iterator begin() { return IsInline() ? m_inline : m_heap; }
    iterator end() { return begin() + m_size; }
    const_iterator begin() const { return IsInline() ? m_inline : m_heap; }
    const_iterator end() const { return begin() + m_size; }
    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& front() { return *begin(); }
    const T& front() const { return *begin(); }
    T& back() { return begin()[m_size - 1]; }
    const T& back() const { return begin()[m_size - 1]; }
    T& operator[](size_type index) { return begin()[index]; }
    const T& operator[](size_type index) const { return begin()[index]; }

    void push_back(T value)
    {
        if (m_size == m_capacity) {
            Grow(static_cast<std::uint32_t>(m_capacity * 2));
        }
        begin()[m_size++] = value;
    }
    iterator erase(const_iterator at)
    {
        const auto index = static_cast<std::size_t>(at - begin());
        std::copy(begin() + index + 1, end(), begin() + index);
        --m_size;
        return begin() + index;
    }
    void clear() { m_size = 0; }

    friend bool operator==(const InlinePointerList& a, const InlinePointerList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool IsInline() const { return m_capacity == N; }

    void Grow(std::uint32_t capacity)
    {
        auto heap = std::make_unique<T[]>(capacity);
        std::copy(begin(), end(), heap.get());
        Release();
        m_heap = heap.release();
        m_capacity = capacity;
    }
    void Assign(const_iterator first, const_iterator last)
    {
        const auto count = static_cast<std::uint32_t>(last - first);
        if (count > m_capacity) {
            Grow(count);
        }
        std::copy(first, last, begin());
        m_size = count;
    }
    void Take(InlinePointerList& other)
    {
        if (other.IsInline()) {
            std::copy(other.m_inline, other.m_inline + N, m_inline);
        } else {
            m_heap = other.m_heap;
        }
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_size = 0;
        other.m_capacity = N;
    }
    // Back to the room in place; the size stays for the caller to set.
    void Release()
    {
        if (!IsInline()) {
            delete[] m_heap;
            m_capacity = N;
        }
    }

    union {
        T m_inline[N] {};
        T* m_heap;
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = N;
};

} // namespace hl::gui
