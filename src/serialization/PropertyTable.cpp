#include "serialization/PropertyTable.h"

#include <algorithm>

namespace hl::serialization {

namespace {

// Room for the properties of a typical class at the first one, so that a
// new object reallocates its list once or twice at most.
constexpr std::size_t initialCapacity = 8;

} // namespace

Property* PropertyTable::Find(std::string_view name) const noexcept
{
    for (const Entry& entry : m_entries) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    return nullptr;
}

bool PropertyTable::Add(std::string_view name, Property& property)
{
    if (Find(name) != nullptr) {
        return false;
    }
    if (m_entries.size() == m_entries.capacity()) {
        // Growing by half rather than doubling: the list is made once and
        // then lives as long as its object.
        m_entries.reserve(std::max(initialCapacity, m_entries.size() + m_entries.size() / 2));
    }
    m_entries.emplace_back(name, &property);
    return true;
}

void PropertyTable::Remove(std::string_view name) noexcept
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [name](const Entry& entry) { return entry.first == name; });
    if (it != m_entries.end()) {
        m_entries.erase(it);
    }
}

} // namespace hl::serialization
