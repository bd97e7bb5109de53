#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace hl::gui {

// The places of a column's plain cells among the column's values, by row
// slot: two bytes a cell while the column holds fewer values than they
// count, as a column of thousands of rows mostly does, and four after.
class PlainCellPlaces {
public:
    std::size_t size() const { return m_wide ? m_widePlaces.size() : m_narrowPlaces.size(); }
    std::size_t capacity() const { return m_wide ? m_widePlaces.capacity() : m_narrowPlaces.capacity(); }
    bool empty() const { return size() == 0; }
    std::size_t GetBytesPerCell() const { return m_wide ? sizeof(std::uint32_t) : sizeof(std::uint16_t); }

    std::uint32_t operator[](std::size_t slot) const { return m_wide ? m_widePlaces[slot] : m_narrowPlaces[slot]; }
    void Set(std::size_t slot, std::uint32_t place)
    {
        if (!m_wide && place > std::numeric_limits<std::uint16_t>::max()) {
            Widen();
        }
        if (m_wide) {
            m_widePlaces[slot] = place;
        } else {
            m_narrowPlaces[slot] = static_cast<std::uint16_t>(place);
        }
    }

    void reserve(std::size_t room)
    {
        if (m_wide) {
            m_widePlaces.reserve(room);
        } else {
            m_narrowPlaces.reserve(room);
        }
    }
    // New slots have place 0.
    void resize(std::size_t slots)
    {
        if (m_wide) {
            m_widePlaces.resize(slots, 0);
        } else {
            m_narrowPlaces.resize(slots, 0);
        }
    }
    // Empty and narrow again, without room.
    void Free()
    {
        std::vector<std::uint16_t>().swap(m_narrowPlaces);
        std::vector<std::uint32_t>().swap(m_widePlaces);
        m_wide = false;
    }

private:
    void Widen()
    {
        m_widePlaces.reserve(m_narrowPlaces.capacity());
        m_widePlaces.assign(m_narrowPlaces.begin(), m_narrowPlaces.end());
        std::vector<std::uint16_t>().swap(m_narrowPlaces);
        m_wide = true;
    }

    std::vector<std::uint16_t> m_narrowPlaces;
    std::vector<std::uint32_t> m_widePlaces;
    bool m_wide = false;
};

} // namespace hl::gui
