#include "vr2/OptionKeyIndex.h"

#include <functional>

namespace jov::cloud::vr2 {

std::size_t OptionKeyIndex::SlotOf(std::u16string_view key) const
{
    return std::hash<std::u16string_view>()(key) & (m_slots.size() - 1);
}

void OptionKeyIndex::Reserve(std::size_t count, const OptionList& options)
{
    std::size_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    if (slots > m_slots.size())
        Rehash(slots, options);
}

void OptionKeyIndex::Rehash(std::size_t slots, const OptionList& options)
{
    std::vector<std::size_t> old(slots, 0);
    old.swap(m_slots);
    for (const std::size_t entry : old) {
        if (entry == 0)
            continue;
        std::size_t slot = SlotOf(options[entry - 1].first);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = entry;
    }
}

bool OptionKeyIndex::Enter(const OptionList& options, std::size_t position)
{
    if ((m_used + 1) * 2 > m_slots.size())
        Rehash(m_slots.empty() ? 16 : m_slots.size() * 2, options);
    const std::u16string& key = options[position].first;
    std::size_t slot = SlotOf(key);
    while (m_slots[slot] != 0) {
        if (options[m_slots[slot] - 1].first == key)
            return false;
        slot = (slot + 1) & (m_slots.size() - 1);
    }
    m_slots[slot] = position + 1;
    ++m_used;
    return true;
}

std::size_t OptionKeyIndex::Find(const OptionList& options, std::u16string_view key) const
{
    if (m_slots.empty())
        return NotFound;
    for (std::size_t slot = SlotOf(key); m_slots[slot] != 0; slot = (slot + 1) & (m_slots.size() - 1))
        if (options[m_slots[slot] - 1].first == key)
            return m_slots[slot] - 1;
    return NotFound;
}

} // namespace jov::cloud::vr2
