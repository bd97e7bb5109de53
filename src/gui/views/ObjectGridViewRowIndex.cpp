/*
 * Maps objects to grid rows with a flat list instead of a hash table. Add appends and notes
 * whether the list is still in order, Sort orders it and drops duplicates, and Find searches by
 * halves once it is sorted or one by one before that. A pointer from Find lasts only until the
 * list changes.
 */
#include "gui/views/ObjectGridViewRowIndex.h"

#include <algorithm>
#include <functional>

namespace hl::gui {

namespace {

bool ObjectBefore(const ObjectGridViewRowIndex::Entry& a, const ObjectGridViewRowIndex::Entry& b)
{
    // std::less orders any two pointers, which a plain < does not promise.
    return std::less<const domain::Object*>()(a.first, b.first);
}

} // namespace

void ObjectGridViewRowIndex::Clear()
{
    m_entries.clear();
    m_sorted = true;
}

void ObjectGridViewRowIndex::Add(domain::Object* object, int row)
{
    // An equal address also counts as out of order, so that Sort does not skip a list with
    // duplicates.
    m_sorted = m_sorted && (m_entries.empty() || ObjectBefore(m_entries.back(), Entry {object, row}));
    m_entries.push_back(Entry {object, row});
}

void ObjectGridViewRowIndex::Sort(bool keepLast)
{
    if (!m_sorted) {
        // Stability keeps the rows of one object in the order added, on which first and last
        // depend.
        std::stable_sort(m_entries.begin(), m_entries.end(), ObjectBefore);
        const auto same = [](const Entry& a, const Entry& b) { return a.first == b.first; };
        if (keepLast) {
            // The last of equal ones moves to the front of its run.
            auto run = m_entries.begin();
            while (run != m_entries.end()) {
                auto next = std::find_if_not(run, m_entries.end(), [&run](const Entry& e) { return e.first == run->first; });
                // For rows 4, 7 and 9 of one object, 9 overwrites 4 and unique then keeps it.
                if (next - run > 1) {
                    *run = *(next - 1);
                }
                run = next;
            }
        }
        m_entries.erase(std::unique(m_entries.begin(), m_entries.end(), same), m_entries.end());
        m_sorted = true;
    }
    m_entries.shrink_to_fit();
}

const int* ObjectGridViewRowIndex::Find(const domain::Object* object) const
{
    if (!m_sorted) {
        const auto found = std::find_if(
            m_entries.begin(), m_entries.end(), [object](const Entry& entry) { return entry.first == object; });
        return found == m_entries.end() ? nullptr : &found->second;
    }
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), Entry {const_cast<domain::Object*>(object), 0},
        ObjectBefore);
    return found != m_entries.end() && found->first == object ? &found->second : nullptr;
}

} // namespace hl::gui
