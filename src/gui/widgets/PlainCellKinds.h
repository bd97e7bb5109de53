#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::gui {

// The kinds of a column's plain cells by row slot, 0 for a slot without a
// cell. While every cell of the column is of one kind, as the cells of a
// column mostly are, a bit a slot tells which slots hold one; a byte a slot
// once kinds differ.
class PlainCellKinds {
public:
    std::size_t size() const { return m_mixed ? m_kinds.size() : m_slots; }

    std::uint8_t operator[](std::size_t slot) const
    {
        if (m_mixed) {
            return m_kinds[slot];
        }
        return (m_held[slot / 64] >> (slot % 64)) & 1u ? m_kind : 0;
    }
    void Set(std::size_t slot, std::uint8_t kind)
    {
        if (!m_mixed) {
            if (kind == 0 || kind == m_kind || m_kind == 0) {
                if (kind != 0) {
                    m_kind = kind;
                    m_held[slot / 64] |= std::uint64_t(1) << (slot % 64);
                } else {
                    m_held[slot / 64] &= ~(std::uint64_t(1) << (slot % 64));
                }
                return;
            }
            Mix();
        }
        m_kinds[slot] = kind;
    }

    void reserve(std::size_t room)
    {
        if (m_mixed) {
            m_kinds.reserve(room);
        } else {
            m_held.reserve((room + 63) / 64);
        }
    }
    // New slots hold no cell.
    void resize(std::size_t slots)
    {
        if (m_mixed) {
            m_kinds.resize(slots, 0);
            return;
        }
        if (slots < m_slots) {
            // The slots that go hold no cell, should they come back.
            for (std::size_t slot = slots; slot < m_slots; ++slot) {
                m_held[slot / 64] &= ~(std::uint64_t(1) << (slot % 64));
            }
        }
        m_held.resize((slots + 63) / 64, 0);
        m_slots = slots;
    }

private:
    void Mix()
    {
        m_kinds.reserve(m_held.capacity() * 64);
        m_kinds.resize(m_slots, 0);
        for (std::size_t slot = 0; slot < m_slots; ++slot) {
            m_kinds[slot] = (*this)[slot];
        }
        std::vector<std::uint64_t>().swap(m_held);
        m_mixed = true;
    }

    std::vector<std::uint64_t> m_held;
    std::size_t m_slots = 0;
    std::uint8_t m_kind = 0;
    bool m_mixed = false;
    std::vector<std::uint8_t> m_kinds;
};

} // namespace hl::gui
