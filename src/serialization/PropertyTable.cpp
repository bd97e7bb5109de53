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
    if (std::memchr(name.data(), '\0', name.size()) != nullptr) {
        return nullptr; // no property name holds a null character
    }
    for (Property* property : m_properties) {
        // Compared up to the name's end only, without measuring each name
        // first: most names differ early.
        const char* own = property->GetName();
        if (std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0') {
            return property;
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
        m_properties.reserve(std::max(initialCapacity, m_properties.size() + m_properties.size() / 2));
    }
    m_properties.push_back(&property);
    return true;
}

void PropertyTable::Remove(const Property& property) noexcept
{
    const auto it = std::find(m_properties.begin(), m_properties.end(), &property);
    if (it != m_properties.end()) {
        m_properties.erase(it);
    }
}

} // namespace hl::serialization
