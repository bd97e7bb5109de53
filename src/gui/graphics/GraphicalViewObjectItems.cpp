/*
 * Keeps the items of each object in two stores: m_entries holds a list per object, while m_groups
 * holds one item with the sorted objects it stands for. An object may be in both; its entry then
 * holds the full list and hides the group, so look-ups ask m_entries first. Iteration walks the
 * entries, then the group members without an entry, and Settle builds the value at each stop.
 * Iterators and the spans they give refer into both containers, so take them anew after adding or
 * clearing.
 */
#include "gui/graphics/GraphicalViewObjectItems.h"

#include <algorithm>
#include <stdexcept>

namespace hl::gui {

GraphicalViewObjectItems::const_iterator& GraphicalViewObjectItems::const_iterator::operator++()
{
    if (m_entry != m_owner->m_entries.end()) {
        ++m_entry;
    } else {
        ++m_member;
    }
    Settle();
    return *this;
}

// When nothing is left, m_group ends at groups.size() and m_member at 0, which is just what end()
// builds; operator== relies on that.
void GraphicalViewObjectItems::const_iterator::Settle()
{
    if (m_entry != m_owner->m_entries.end()) {
        m_value = {m_entry->first, Items(m_entry->second.begin(), m_entry->second.size())};
        return;
    }
    const std::vector<Group>& groups = m_owner->m_groups;
    while (m_group < groups.size()) {
        const Group& group = groups[m_group];
        while (m_member < group.members.size() && m_owner->IsInEntries(group.members[m_member])) {
            ++m_member;
        }
        if (m_member < group.members.size()) {
            m_value = {group.members[m_member], Items(&group.item, 1)};
            return;
        }
        ++m_group;
        m_member = 0;
    }
    m_value = {};
}

void GraphicalViewObjectItems::Add(domain::Object* object, QGraphicsItem* item)
{
    if (IsInEntries(object)) {
        m_entries[object].push_back(item);
        return;
    }
    // The group's item goes in first because it was added earlier. The object stays in the member
    // list and was counted with its group, so m_size grows just for an object new to both stores.
    const int group = FindGroup(object);
    InlinePointerList<QGraphicsItem*, 1>& items = m_entries[object];
    if (group >= 0) {
        items.push_back(m_groups[static_cast<std::size_t>(group)].item);
    } else {
        ++m_size;
    }
    items.push_back(item);
}

void GraphicalViewObjectItems::AddToEach(QGraphicsItem* item, const std::vector<domain::Object*>& objects)
{
    // Fifteen objects get an entry each and sixteen can form a group. Once eight groups exist,
    // further large items go to entries too, which bounds the lists FindGroup has to search.
    if (objects.size() < SmallestGroup || m_groups.size() >= MostGroups) {
        for (domain::Object* object : objects) {
            Add(object, item);
        }
        return;
    }
    Group group {item};
    group.members.reserve(objects.size());
    for (domain::Object* object : objects) {
        // Sending known objects through Add keeps the groups disjoint, so the one group FindGroup
        // returns is the only one whose item Add must carry over.
        if (IsInEntries(object) || FindGroup(object) >= 0) {
            Add(object, item);
        } else {
            group.members.push_back(object);
        }
    }
    std::sort(group.members.begin(), group.members.end());
    // An object given twice gets the item twice, as an entry tells it.
    for (auto repeat = std::adjacent_find(group.members.begin(), group.members.end());
         repeat != group.members.end(); repeat = std::adjacent_find(group.members.begin(), group.members.end())) {
        domain::Object* object = *repeat;
        // The first Add makes an entry and the later ones append to it. Of 16 pointers with one
        // object given twice, 14 stay in the group and m_size grows by 1 + 14 = 15.
        const auto last = std::upper_bound(repeat, group.members.end(), object);
        for (auto at = repeat; at != last; ++at) {
            Add(object, item);
        }
        group.members.erase(repeat, last);
    }
    if (group.members.empty()) {
        return;
    }
    if (group.members.capacity() > group.members.size()) {
        group.members.shrink_to_fit();
    }
    m_size += group.members.size();
    m_groups.push_back(std::move(group));
}

GraphicalViewObjectItems::const_iterator GraphicalViewObjectItems::begin() const
{
    const_iterator at;
    at.m_owner = this;
    at.m_entry = m_entries.begin();
    at.Settle();
    return at;
}

GraphicalViewObjectItems::const_iterator GraphicalViewObjectItems::end() const
{
    const_iterator at;
    at.m_owner = this;
    at.m_entry = m_entries.end();
    at.m_group = m_groups.size();
    return at;
}

GraphicalViewObjectItems::const_iterator GraphicalViewObjectItems::find(const domain::Object* object) const
{
    const_iterator at;
    at.m_owner = this;
    at.m_entry = m_entries.find(const_cast<domain::Object*>(object));
    if (at.m_entry != m_entries.end()) {
        at.Settle();
        return at;
    }
    const int group = FindGroup(object);
    if (group < 0) {
        return end();
    }
    const std::vector<domain::Object*>& members = m_groups[static_cast<std::size_t>(group)].members;
    at.m_group = static_cast<std::size_t>(group);
    // FindGroup has already found the object here, so lower_bound gives its index. No entry hides
    // it, so Settle stays on it.
    at.m_member = static_cast<std::size_t>(std::lower_bound(members.begin(), members.end(), object) - members.begin());
    at.Settle();
    return at;
}

GraphicalViewObjectItems::Items GraphicalViewObjectItems::at(const domain::Object* object) const
{
    const const_iterator found = find(object);
    if (found == end()) {
        throw std::out_of_range("GraphicalViewObjectItems::at");
    }
    return found->second;
}

void GraphicalViewObjectItems::ClearForRebuild()
{
    // Read before clear(), which sets the count to zero.
    const size_type entries = m_entries.size();
    m_entries.clear();
    m_entries.reserve(entries);
    m_groups.clear();
    m_size = 0;
}

int GraphicalViewObjectItems::FindGroup(const domain::Object* object) const
{
    for (std::size_t index = 0; index < m_groups.size(); ++index) {
        const std::vector<domain::Object*>& members = m_groups[index].members;
        if (std::binary_search(members.begin(), members.end(), object)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace hl::gui
