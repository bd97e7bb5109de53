#pragma once

// A map from non-null pointers to small values by open addressing: a
// look-up mostly reads one slot of one array, where a node-based map chases
// pointers across the heap. Erasing moves the entries after the slot back,
// so no marks of erased entries pile up. Values move on growth and erasure:
// pointers to them hold until the next change. An empty value takes no room
// in a slot: the map of an empty class is a set of pointers alone.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hl::domain {

template <class Key, class Value>
class PointerMap {
public:
    Value* Find(const Key* key)
    {
        if (m_count == 0) {
            return nullptr;
        }
        for (std::size_t slot = SlotOf(key);; slot = Next(slot)) {
            if (m_slots[slot].first == key) {
                return &m_slots[slot].second;
            }
            if (m_slots[slot].first == nullptr) {
                return nullptr;
            }
        }
    }

    bool Contains(const Key* key) const
    {
        if (m_count == 0) {
            return false;
        }
        for (std::size_t slot = SlotOf(key);; slot = Next(slot)) {
            if (m_slots[slot].first == key) {
                return true;
            }
            if (m_slots[slot].first == nullptr) {
                return false;
            }
        }
    }

    // Room for count keys without growing.
    void Reserve(std::size_t count)
    {
        std::size_t size = m_slots.empty() ? 16 : m_slots.size();
        while (size < 2 * count) {
            size *= 2;
        }
        if (size > m_slots.size()) {
            Rehash(size);
        }
    }

    // The value of the key, inserted when the key is new.
    void Emplace(const Key* key, const Value& value)
    {
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
        }
        for (std::size_t slot = SlotOf(key);; slot = Next(slot)) {
            if (m_slots[slot].first == key) {
                return;
            }
            if (m_slots[slot].first == nullptr) {
                m_slots[slot] = {key, value};
                ++m_count;
                return;
            }
        }
    }

    void Erase(const Key* key)
    {
        if (m_count == 0) {
            return;
        }
        std::size_t hole = SlotOf(key);
        for (;; hole = Next(hole)) {
            if (m_slots[hole].first == nullptr) {
                return;
            }
            if (m_slots[hole].first == key) {
                break;
            }
        }
        // Each entry after the hole whose home lies outside the stretch
        // from the hole to it moves into the hole.
        for (std::size_t slot = Next(hole); m_slots[slot].first != nullptr; slot = Next(slot)) {
            const std::size_t home = SlotOf(m_slots[slot].first);
            const bool between = hole <= slot ? (hole < home && home <= slot) : (hole < home || home <= slot);
            if (!between) {
                m_slots[hole] = m_slots[slot];
                hole = slot;
            }
        }
        m_slots[hole] = {nullptr, Value()};
        --m_count;
    }

    void Clear()
    {
        if (m_count != 0) {
            m_slots.assign(m_slots.size(), {nullptr, Value()});
            m_count = 0;
        }
    }

    std::size_t Size() const { return m_count; }

private:
    struct Slot {
        const Key* first = nullptr;
        [[no_unique_address]] Value second {};
    };

    std::size_t SlotOf(const Key* key) const
    {
        // Fibonacci hashing: the top bits of the address times the golden ratio.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    std::size_t Next(std::size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }

    void Grow() { Rehash(m_slots.empty() ? 16 : 2 * m_slots.size()); }

    // Size is a power of two.
    void Rehash(std::size_t size)
    {
        std::vector<Slot> old = std::move(m_slots);
        m_shift = 64;
        for (std::size_t bits = size; bits > 1; bits /= 2) {
            --m_shift;
        }
        m_slots.assign(size, {nullptr, Value()});
        m_count = 0;
        for (const auto& [key, value] : old) {
            if (key != nullptr) {
                Emplace(key, value);
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    unsigned m_shift = 64;
};

} // namespace hl::domain
