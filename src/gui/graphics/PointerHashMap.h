#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace hl::gui {

// A hash map keyed by pointers (null among them) that keeps its entries in
// one array, probed linearly: the maps between a view's items and objects
// hold tens of thousands of entries, which a node-based map kept in a node
// each, with a bucket and a cached hash beside it. No entry is ever erased
// alone; clear frees the array. The order of iteration is the array's.
template <class K, class V>
class PointerHashMap {
    static_assert(std::is_pointer_v<K>);

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PointerHashMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return *m_slot; }
        pointer operator->() const { return m_slot; }
        const_iterator& operator++()
        {
            ++m_slot;
            Skip();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator previous = *this;
            ++*this;
            return previous;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_slot == b.m_slot; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_slot != b.m_slot; }

    private:
        friend class PointerHashMap;
        const_iterator(const value_type* slot, const value_type* end)
            : m_slot(slot)
            , m_end(end)
        {
            Skip();
        }
        void Skip()
        {
            while (m_slot != m_end && m_slot->first == Empty()) {
                ++m_slot;
            }
        }

        const value_type* m_slot = nullptr;
        const value_type* m_end = nullptr;
    };
    using iterator = const_iterator;

    PointerHashMap() = default;
    PointerHashMap(const PointerHashMap&) = delete;
    PointerHashMap& operator=(const PointerHashMap&) = delete;

    const_iterator begin() const { return {m_slots.get(), m_slots.get() + m_capacity}; }
    const_iterator end() const { return {m_slots.get() + m_capacity, m_slots.get() + m_capacity}; }
    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    const_iterator find(K key) const
    {
        const value_type* slot = FindSlot(key);
        return slot ? const_iterator(slot, m_slots.get() + m_capacity) : end();
    }
    size_type count(K key) const { return FindSlot(key) ? 1 : 0; }
    const V& at(K key) const
    {
        const value_type* slot = FindSlot(key);
        if (!slot) {
            throw std::out_of_range("PointerHashMap::at");
        }
        return slot->second;
    }
    // The entry of the key, made empty where there is none.
    V& operator[](K key)
    {
        if (value_type* slot = FindSlot(key)) {
            return slot->second;
        }
        if ((m_size + 1) * MaximumLoadDenominator > m_capacity * MaximumLoadNumerator) {
            Rehash(std::max<size_type>(MinimumCapacity, m_capacity + m_capacity / 2));
        }
        value_type& slot = m_slots[FreeSlotOf(key)];
        slot.first = key;
        ++m_size;
        return slot.second;
    }
    void clear()
    {
        m_slots.reset();
        m_capacity = 0;
        m_size = 0;
    }
    // Room for this many entries without a rehash.
    void reserve(size_type count)
    {
        if (const size_type fitting = FittingCapacity(count); fitting > m_capacity) {
            Rehash(fitting);
        }
    }
    // Down to the room the entries take at the highest load: a build
    // that is over adds nothing more.
    void ShrinkToFit()
    {
        if (const size_type fitting = FittingCapacity(m_size); fitting < m_capacity) {
            Rehash(fitting);
        }
    }

private:
    static constexpr size_type MinimumCapacity = 16;
    // Four fifths full at most: a miss probes about a dozen entries.
    static constexpr size_type MaximumLoadNumerator = 4;
    static constexpr size_type MaximumLoadDenominator = 5;

    static size_type FittingCapacity(size_type count)
    {
        return count == 0 ? 0 : count * MaximumLoadDenominator / MaximumLoadNumerator + 1;
    }
    // No pointer to an object has every bit set.
    static K Empty() { return reinterpret_cast<K>(~std::uintptr_t(0)); }

    size_type HomeOf(K key) const
    {
        // The product's high bits mix all of the pointer's, the low ones of
        // which alignment leaves the same; they scale to the capacity, which
        // stays far below 2^32.
        const std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_type>(((hash >> 32) * std::uint64_t(m_capacity)) >> 32);
    }
    value_type* FindSlot(K key) const
    {
        if (m_size == 0) {
            return nullptr;
        }
        for (size_type index = HomeOf(key);; index = index + 1 == m_capacity ? 0 : index + 1) {
            value_type& slot = m_slots[index];
            if (slot.first == key) {
                return &slot;
            }
            if (slot.first == Empty()) {
                return nullptr;
            }
        }
    }
    size_type FreeSlotOf(K key) const
    {
        size_type index = HomeOf(key);
        while (m_slots[index].first != Empty()) {
            index = index + 1 == m_capacity ? 0 : index + 1;
        }
        return index;
    }
    void Rehash(size_type capacity)
    {
        std::unique_ptr<value_type[]> old = std::move(m_slots);
        const size_type oldCapacity = m_capacity;
        m_slots = capacity ? std::make_unique<value_type[]>(capacity) : nullptr;
        m_capacity = capacity;
        for (size_type index = 0; index < capacity; ++index) {
            m_slots[index].first = Empty();
        }
        for (size_type index = 0; index < oldCapacity; ++index) {
            value_type& entry = old[index];
            if (entry.first != Empty()) {
                value_type& slot = m_slots[FreeSlotOf(entry.first)];
                slot.first = entry.first;
                slot.second = std::move(entry.second);
            }
        }
    }

    std::unique_ptr<value_type[]> m_slots;
    size_type m_capacity = 0;
    size_type m_size = 0;
};

} // namespace hl::gui
