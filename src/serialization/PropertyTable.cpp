#include "serialization/PropertyTable.h"

#include "serialization/Property.h"

#include <algorithm>
#include <cstring>

namespace hl::serialization {

namespace {

// Room for the properties of a typical class at the first one, so that a
// new object reallocates its list once or twice at most.
constexpr std::size_t initialCapacity = 8;

} // namespace

PropertyTable::Iterator::value_type PropertyTable::Iterator::operator*() const
{
    return {(*m_it)->GetName(), *m_it};
}

Property* PropertyTable::Find(std::string_view name) const noexcept
{
    if (name.empty() || std::memchr(name.data(), '\0', name.size()) != nullptr) {
        return nullptr; // every property name is a non-empty text without null characters
    }
    for (std::size_t i = 0; i < m_initials.size(); ++i) {
        if (m_initials[i] != name[0]) {
            continue;
        }
        const char* own = m_properties[i]->GetName();
        if (std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0') {
            return m_properties[i];
        }
    }
    return nullptr;
}

bool PropertyTable::Add(std::string_view name, Property& property)
{
    if (Find(name) != nullptr) {
        return false;
    }
    if (m_properties.size() == m_properties.capacity()) {
        // Growing by half rather than doubling: the list is made once and
        // then lives as long as its object.
        const std::size_t capacity = std::max(initialCapacity, m_properties.size() + m_properties.size() / 2);
        m_properties.reserve(capacity);
        m_initials.reserve(capacity);
    }
    // The letters first: m_properties has room, so nothing throws after them.
    m_initials.push_back(name.empty() ? '\0' : name[0]);
    m_properties.push_back(&property);
    return true;
}

void PropertyTable::Remove(const Property& property) noexcept
{
    const auto it = std::find(m_properties.begin(), m_properties.end(), &property);
    if (it != m_properties.end()) {
        m_initials.erase(m_initials.begin() + (it - m_properties.begin()));
        m_properties.erase(it);
    }
}

} // namespace hl::serialization
