#pragma once

// A growable array of a trivially copyable type whose new elements start as
// zero bytes without being written: its memory comes from calloc, which
// hands out fresh pages that the system provides already zeroed. A large
// array of which only a few elements are ever set then costs neither a
// filling pass nor the pages that are never written.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace jov_math {

template <class T>
class TZeroedArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TZeroedArray() = default;
    TZeroedArray(const TZeroedArray&) = delete;
    TZeroedArray& operator=(const TZeroedArray&) = delete;
    ~TZeroedArray() { std::free(m_data); }

    // count elements, every byte zero.
    void AssignZero(std::size_t count)
    {
        Replace(static_cast<T*>(std::calloc(count > 0 ? count : 1, sizeof(T))), count);
    }

    // A copy of source[0, count).
    void AssignCopy(const T* source, std::size_t count)
    {
        T* data = static_cast<T*>(std::malloc((count > 0 ? count : 1) * sizeof(T)));
        if (data && count > 0)
            std::memcpy(data, source, count * sizeof(T));
        Replace(data, count);
    }

    void push_back(const T& value)
    {
        if (m_size == m_capacity) {
            const std::size_t capacity = m_capacity < 8 ? 16 : 2 * m_capacity;
            T* data = static_cast<T*>(std::realloc(m_data, capacity * sizeof(T)));
            if (!data)
                throw std::bad_alloc();
            m_data = data;
            m_capacity = capacity;
        }
        m_data[m_size++] = value;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }

private:
    void Replace(T* data, std::size_t count)
    {
        if (!data)
            throw std::bad_alloc();
        std::free(m_data);
        m_data = data;
        m_size = count;
        m_capacity = count > 0 ? count : 1;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace jov_math
