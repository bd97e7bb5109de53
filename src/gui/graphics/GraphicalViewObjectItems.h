#pragma once

#include "gui/graphics/InlinePointerList.h"
#include "gui/graphics/PointerHashMap.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

class QGraphicsItem;

namespace hl::domain {
class Object;
}

namespace hl::gui {

// The items of each object a graphical view shows, in the order they were
// added. An object mostly has one item, held in place in one array. An item
// that stands for thousands of objects (a layer of bars) keeps them in a
// sorted list of its own instead of an entry each: one pointer an object
// where an entry took three and room for more. An object of such a list that
// gets another item moves to an entry of its own, which then tells all its
// items.
class GraphicalViewObjectItems {
public:
    using Items = std::span<QGraphicsItem* const>;
    using value_type = std::pair<domain::Object*, Items>;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GraphicalViewObjectItems::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return m_value; }
        pointer operator->() const { return &m_value; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator previous = *this;
            ++*this;
            return previous;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_entry == b.m_entry && a.m_group == b.m_group && a.m_member == b.m_member;
        }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return !(a == b); }

    private:
        friend class GraphicalViewObjectItems;
        using Entry = PointerHashMap<domain::Object*, InlinePointerList<QGraphicsItem*, 1>>::const_iterator;

        // Past the entries, the members of the groups not shadowed by an
        // entry; the value made for the position reached.
        void Settle();

        const GraphicalViewObjectItems* m_owner = nullptr;
        Entry m_entry;
        std::size_t m_group = 0;
        std::size_t m_member = 0;
        value_type m_value;
    };
    using iterator = const_iterator;

    GraphicalViewObjectItems() = default;
    GraphicalViewObjectItems(const GraphicalViewObjectItems&) = delete;
    GraphicalViewObjectItems& operator=(const GraphicalViewObjectItems&) = delete;

    // Appends the item to the object's items.
    void Add(domain::Object* object, QGraphicsItem* item);
    // Appends the item to the items of each object, each given once.
    void AddToEach(QGraphicsItem* item, const std::vector<domain::Object*>& objects);

    const_iterator begin() const;
    const_iterator end() const;
    // Of the object (null among them); end() for one without items.
    const_iterator find(const domain::Object* object) const;
    // Throws std::out_of_range for one without items.
    Items at(const domain::Object* object) const;
    size_type count(const domain::Object* object) const { return find(object) == end() ? 0 : 1; }
    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void clear()
    {
        m_entries.clear();
        std::vector<Group>().swap(m_groups);
        m_size = 0;
    }
    // Forgets everything, keeping room for as many entries as there were:
    // a rebuild mostly adds as many again.
    void ClearForRebuild();
    // Down to the room the entries take: a build that is over adds nothing
    // more.
    void ShrinkToFit() { m_entries.ShrinkToFit(); }

private:
    // Below this many objects an item gives each an entry: few such items
    // are looked through at each look-up.
    static constexpr std::size_t SmallestGroup = 16;
    static constexpr std::size_t MostGroups = 8;

    struct Group {
        QGraphicsItem* item = nullptr;
        // Sorted; those that also have an entry are told by the entry.
        std::vector<domain::Object*> members;
    };

    // The group that lists the object, -1 for none.
    int FindGroup(const domain::Object* object) const;
    bool IsInEntries(const domain::Object* object) const { return m_entries.count(const_cast<domain::Object*>(object)) != 0; }

    PointerHashMap<domain::Object*, InlinePointerList<QGraphicsItem*, 1>> m_entries;
    std::vector<Group> m_groups;
    size_type m_size = 0;
};

} // namespace hl::gui
