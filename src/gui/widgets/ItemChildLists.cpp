/*
 * Maps items to their child lists with a hash table of slots that point into a deque of lists. The
 * table is kept at most half full, so each probe ends at a free slot. Lists taken out leave their
 * deque entry for the next Make. A null item marks a free slot and so cannot be a key.
 */
#include "gui/widgets/ItemChildLists.h"

#include "utils/Exception.h"
#include "utils/Prefetch.h"

#include <stdexcept>
#include <utility>

namespace hl::gui {

ItemChildLists::List& ItemChildLists::Make(const StandardItem* item)
{
    // With 16 slots the ninth entry doubles the table to 32, since 2 * 9 > 16. An empty table gets
    // its first 16 slots here, before SlotOf is used.
    if (2 * (m_count + 1) > m_slots.size()) {
        Rehash(m_slots.empty() ? 16 : 2 * m_slots.size());
    }
    std::size_t slot = SlotOf(item);
    for (; m_slots[slot].item != nullptr; slot = Next(slot)) {
        if (m_slots[slot].item == item) {
            HL_THROW(std::logic_error("an item's list of children made twice"));
        }
    }
    List* list = nullptr;
    if (m_unused.empty()) {
        list = &m_store.emplace_back();
    } else {
        list = m_unused.back();
        m_unused.pop_back();
    }
    m_slots[slot] = {item, list};
    ++m_count;
    return *list;
}

ItemChildLists::List ItemChildLists::Take(const StandardItem* item)
{
    if (m_count == 0) {
        return {};
    }
    std::size_t hole = SlotOf(item);
    for (;; hole = Next(hole)) {
        if (m_slots[hole].item == nullptr) {
            return {};
        }
        if (m_slots[hole].item == item) {
            break;
        }
    }
    List* list = m_slots[hole].list;
    List taken = std::move(*list);
    // A moved-from list may keep its room: none kept for the next item.
    List().swap(*list);
    m_unused.push_back(list);
    // Each entry after the hole whose home lies outside the stretch from the
    // hole to it moves into the hole, so no marks of taken entries pile up.
    for (std::size_t slot = Next(hole); m_slots[slot].item != nullptr; slot = Next(slot)) {
        const std::size_t home = SlotOf(m_slots[slot].item);
        // The second case covers a stretch that wraps past the end. With the hole at 5 and the
        // entry at 7, home 6 stays, while home 4 moves into the hole, or its look-up would stop
        // there.
        const bool between = hole <= slot ? (hole < home && home <= slot) : (hole < home || home <= slot);
        if (!between) {
            m_slots[hole] = m_slots[slot];
            hole = slot;
        }
    }
    m_slots[hole] = Slot();
    --m_count;
    return taken;
}

void ItemChildLists::Prefetch(const StandardItem* item) const noexcept
{
    if (m_count != 0) {
        utils::PrefetchRangeForRead(&m_slots[SlotOf(item)], sizeof(Slot));
    }
}

void ItemChildLists::Trim()
{
    for (List& list : m_store) {
        if (list.capacity() > list.size()) {
            list.shrink_to_fit();
        }
    }
}

void ItemChildLists::Clear()
{
    m_slots.clear();
    m_count = 0;
    // No valid shift for a 64-bit value, so look-ups test m_count before they call SlotOf.
    m_shift = 64;
    m_store.clear();
    m_unused.clear();
}

void ItemChildLists::Rehash(std::size_t size)
{
    std::vector<Slot> old = std::move(m_slots);
    // 16 slots take four halvings: the shift becomes 60 and leaves the top 4 bits, 0 to 15.
    m_shift = 64;
    for (std::size_t bits = size; bits > 1; bits /= 2) {
        --m_shift;
    }
    m_slots.assign(size, Slot());
    for (const Slot& entry : old) {
        if (entry.item) {
            std::size_t slot = SlotOf(entry.item);
            while (m_slots[slot].item != nullptr) {
                slot = Next(slot);
            }
            m_slots[slot] = entry;
        }
    }
}

} // namespace hl::gui
