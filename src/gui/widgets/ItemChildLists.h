#pragma once

// The lists of children of a model's items, by item: few items have
// children, so the items hold no list of their own. Open addressing: a
// look-up mostly reads one slot, which a walk over the hierarchy can ask
// the processor for ahead of time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace hl::gui {

class StandardItem;

class ItemChildLists {
public:
    using List = std::vector<StandardItem*>;

    // Null for an item without a list. Asked for every parent of a walk
    // over the hierarchy: inline.
    List* Find(const StandardItem* item) const
    {
        if (m_count == 0) {
            return nullptr;
        }
        for (std::size_t slot = SlotOf(item);; slot = Next(slot)) {
            if (m_slots[slot].item == item) {
                return m_slots[slot].list;
            }
            if (m_slots[slot].item == nullptr) {
                return nullptr;
            }
        }
    }
    // The item must have no list yet. The list stays where it is while
    // others come and go.
    List& Make(const StandardItem* item);
    // The item's list taken out; empty for none.
    List Take(const StandardItem* item);
    // Only a hint: the slot a look-up of the item reads first.
    void Prefetch(const StandardItem* item) const noexcept;
    void Clear();
    // Every list keeps no room beyond its items: for lists that were filled
    // one item after the other, the root's of a grid of thousands of rows
    // up to as much again.
    void Trim();

private:
    struct Slot {
        const StandardItem* item = nullptr;
        List* list = nullptr;
    };

    std::size_t SlotOf(const StandardItem* item) const
    {
        // Fibonacci hashing: the top bits of the address times the golden ratio.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(item) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t Next(std::size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }
    // Size is a power of two.
    void Rehash(std::size_t size);

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    int m_shift = 64;
    // The lists themselves, in a deque so that they stay where they are;
    // those taken are used again.
    std::deque<List> m_store;
    std::vector<List*> m_unused;
};

} // namespace hl::gui
