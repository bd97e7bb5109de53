#pragma once

// Fixed groups of like values (texts, codes, numbers) are read and written
// by index; an index outside the group reads the neutral value and is not
// stored.

#include <cstddef>
#include <memory>
#include <vector>

namespace jov::ie {

template <class T, std::size_t N>
constexpr bool IsInGroup(const T (&)[N], int index)
{
    return index >= 0 && std::size_t(index) < N;
}

template <class T, std::size_t N>
T GetInGroup(const T (&values)[N], int index)
{
    return IsInGroup(values, index) ? values[index] : T();
}

template <class T, std::size_t N>
void SetInGroup(T (&values)[N], int index, const T& value)
{
    if (IsInGroup(values, index))
        values[index] = value;
}

// The record at the index of a list of owned records; null outside the list.
template <class T>
T* GetOwnedAt(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return (index >= 0 && std::size_t(index) < list.size()) ? list[std::size_t(index)].get() : nullptr;
}

// A copy of the element at the index (a shared, weak or plain pointer, a
// small value); a default one outside the list.
template <class T>
T GetElementAt(const std::vector<T>& list, int index)
{
    return (index >= 0 && std::size_t(index) < list.size()) ? list[std::size_t(index)] : T();
}

// An ordered list that owns its records; none is refused, and an index
// outside the list gives null.
template <class T>
class DexOwnedList {
public:
    bool Add(std::unique_ptr<T> record)
    {
        if (!record)
            return false;
        m_records.push_back(std::move(record));
        return true;
    }
    int GetCount() const { return int(m_records.size()); }
    T* Get(int index) const
    {
        return (index >= 0 && index < GetCount()) ? m_records[std::size_t(index)].get() : nullptr;
    }
    void Reserve(std::size_t count) { m_records.reserve(count); }

private:
    std::vector<std::unique_ptr<T>> m_records;
};

} // namespace jov::ie
