#pragma once

#include "surface/TCoords3.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace jov_math {

// Finds the point of a list that equals a given one exactly in x and y
// (D = 2) or in x, y and z (D = 3); 0 and -0 count as equal. The index holds
// positions in the list, not the points: an open-addressing hash table with
// linear probing, kept at most half full, so a lookup reads one or two slots
// wherever the point lies and in whatever order the points arrive. The list
// must not change a point while the point is in the index.
template <int D>
class ExactPointIndex
{
    static_assert(D == 2 || D == 3, "points are compared in x, y and optionally z");

public:
    explicit ExactPointIndex(const std::vector<TCoords3>* points)
        : m_points(points)
    {
    }

    // The position of a point equal to p, -1 when there is none.
    int Find(const TCoords3& p) const
    {
        if (m_used == 0)
            return -1;
        for (std::size_t slot = Hash(p) & m_mask;; slot = (slot + 1) & m_mask) {
            const std::int32_t index = m_slots[slot];
            if (index < 0)
                return -1;
            if (Equal((*m_points)[index], p))
                return index;
        }
    }

    // Adds the point at position index of the list; the caller has made sure
    // that no equal point is in the index.
    void Insert(int index)
    {
        if (2 * (m_used + 1) > m_slots.size())
            Rehash(m_slots.empty() ? 64 : 2 * m_slots.size());
        Place(index);
        ++m_used;
    }

    // Takes position index out (newIndex -1) or lets its entry name
    // newIndex instead, for a point that moves within the list; false when
    // the index does not hold position index.
    bool Remove(int index, int newIndex)
    {
        const std::size_t found = SlotOf(index);
        if (found == kNoSlot)
            return false;
        if (newIndex != -1) {
            m_slots[found] = newIndex;
            return true;
        }
        // Backward-shift deletion: later entries of the probe run move up
        // so that no lookup stops early at the freed slot.
        std::size_t hole = found;
        for (std::size_t slot = (hole + 1) & m_mask;; slot = (slot + 1) & m_mask) {
            const std::int32_t moving = m_slots[slot];
            if (moving < 0)
                break;
            const std::size_t home = Hash((*m_points)[moving]) & m_mask;
            // The entry may fill the hole unless its home lies after the hole
            // (cyclically) and no later than its slot.
            const bool homeBetween = hole <= slot ? (hole < home && home <= slot) : (hole < home || home <= slot);
            if (homeBetween)
                continue;
            m_slots[hole] = moving;
            hole = slot;
        }
        m_slots[hole] = -1;
        --m_used;
        return true;
    }

    std::size_t GetCount() const { return m_used; }

    // Room for count entries without growing.
    void Reserve(std::size_t count)
    {
        std::size_t size = m_slots.empty() ? 64 : m_slots.size();
        while (size < 2 * count)
            size *= 2;
        if (size > m_slots.size())
            Rehash(size);
    }

private:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    static std::uint64_t Bits(double v)
    {
        v += 0.0; // -0 becomes +0
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }

    static std::size_t Hash(const TCoords3& p)
    {
        std::uint64_t h = Bits(p.x) * 0x9E3779B97F4A7C15ull;
        h ^= Bits(p.y) * 0xC2B2AE3D27D4EB4Full;
        if constexpr (D == 3)
            h ^= Bits(p.z) * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }

    static bool Equal(const TCoords3& a, const TCoords3& b)
    {
        if constexpr (D == 3)
            return a.x == b.x && a.y == b.y && a.z == b.z;
        else
            return a.x == b.x && a.y == b.y;
    }

    std::size_t SlotOf(int index) const
    {
        if (m_used == 0 || index < 0 || static_cast<std::size_t>(index) >= m_points->size())
            return kNoSlot;
        for (std::size_t slot = Hash((*m_points)[index]) & m_mask;; slot = (slot + 1) & m_mask) {
            if (m_slots[slot] < 0)
                return kNoSlot;
            if (m_slots[slot] == index)
                return slot;
        }
    }

    void Place(int index)
    {
        std::size_t slot = Hash((*m_points)[index]) & m_mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = index;
    }

    void Rehash(std::size_t size)
    {
        std::vector<std::int32_t> old(size, -1);
        old.swap(m_slots);
        m_mask = size - 1;
        for (const std::int32_t index : old)
            if (index >= 0)
                Place(index);
    }

    const std::vector<TCoords3>* m_points;
    std::vector<std::int32_t> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
};

} // namespace jov_math
