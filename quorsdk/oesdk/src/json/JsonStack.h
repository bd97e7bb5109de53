#pragma once
// The scratch stack of the JSON reader. The library's own stack starts with
// null pointers and does arithmetic on them before its first allocation;
// this one holds a buffer from the start. It serves readers made with
// JsonStackAllocator only.

#include <rapidjson/allocators.h>
#include <rapidjson/internal/stack.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace jov::cloud::json {

struct JsonStackAllocator : rapidjson::CrtAllocator {};

} // namespace jov::cloud::json

namespace rapidjson::internal {

template <>
class Stack<jov::cloud::json::JsonStackAllocator>
{
public:
    Stack(jov::cloud::json::JsonStackAllocator* /*allocator*/, std::size_t capacity)
        : m_buffer(capacity > 0 ? capacity : 256)
    {}

    void Clear() { m_top = 0; }

    template <typename T>
    T* Push(std::size_t count = 1)
    {
        Reserve<T>(count);
        const std::size_t bytes = sizeof(T) * count;
        T* pushed = reinterpret_cast<T*>(m_buffer.data() + m_top);
        m_top += bytes;
        return pushed;
    }

    template <typename T>
    void Reserve(std::size_t count = 1)
    {
        const std::size_t bytes = sizeof(T) * count;
        if (m_buffer.size() - m_top < bytes)
            m_buffer.resize(std::max(m_buffer.size() * 2, m_top + bytes));
    }

    template <typename T>
    T* PushUnsafe(std::size_t count = 1)
    {
        return Push<T>(count);
    }

    template <typename T>
    T* Bottom()
    {
        return reinterpret_cast<T*>(m_buffer.data());
    }

    void ShrinkToFit() {}

    template <typename T>
    T* Pop(std::size_t count)
    {
        m_top -= sizeof(T) * count;
        return reinterpret_cast<T*>(m_buffer.data() + m_top);
    }

    template <typename T>
    T* Top()
    {
        return reinterpret_cast<T*>(m_buffer.data() + m_top - sizeof(T));
    }

    std::size_t GetSize() const { return m_top; }
    bool Empty() const { return m_top == 0; }

private:
    std::vector<char> m_buffer;
    std::size_t m_top = 0;
};

} // namespace rapidjson::internal
