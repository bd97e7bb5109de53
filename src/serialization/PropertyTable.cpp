#include "serialization/PropertyTable.h"

#include "serialization/Property.h"
#include "serialization/PropertyTableSizeHint.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hl::serialization {

namespace {

// Room for the properties of a typical class at the first one, so that a
// new object reallocates its list once or twice at most.
constexpr std::size_t initialCapacity = 8;

// The name's length (255 for longer ones) and its first letter.
std::uint16_t KeyOf(std::string_view name) noexcept
{
    const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 255));
    const auto initial = static_cast<std::uint16_t>(name.empty() ? 0 : static_cast<unsigned char>(name[0]));
    return static_cast<std::uint16_t>(length << 8 | initial);
}

thread_local std::size_t nextTableSize = 0;

} // namespace

PropertyTableSizeHint::PropertyTableSizeHint(std::size_t count) noexcept
    : m_previous(nextTableSize)
{
    nextTableSize = count;
}

PropertyTableSizeHint::~PropertyTableSizeHint()
{
    nextTableSize = m_previous;
}

std::size_t PropertyTableSizeHint::Take() noexcept
{
    return std::exchange(nextTableSize, 0);
}

PropertyTable::Iterator::value_type PropertyTable::Iterator::operator*() const
{
    return {(*m_it)->GetName(), *m_it};
}

Property* PropertyTable::Find(std::string_view name) const noexcept
{
    if (name.empty() || std::memchr(name.data(), '\0', name.size()) != nullptr) {
        return nullptr; // every property name is a non-empty text without null characters
    }
    const std::uint16_t key = KeyOf(name);
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] != key) {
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
    AddUnlisted(name, property);
    return true;
}

void PropertyTable::AddUnlisted(std::string_view name, Property& property)
{
    if (m_properties.size() == m_properties.capacity()) {
        // Growing by half rather than doubling: the list is made once and
        // then lives as long as its object.
        const std::size_t capacity = m_properties.empty()
            ? std::max(initialCapacity, PropertyTableSizeHint::Take())
            : std::max(initialCapacity, m_properties.size() + m_properties.size() / 2);
        m_properties.reserve(capacity);
        m_keys.reserve(capacity);
    }
    // The key first: m_properties has room, so nothing throws after it.
    m_keys.push_back(KeyOf(name));
    m_properties.push_back(&property);
}

void PropertyTable::Remove(const Property& property) noexcept
{
    const auto it = std::find(m_properties.begin(), m_properties.end(), &property);
    if (it != m_properties.end()) {
        m_keys.erase(m_keys.begin() + (it - m_properties.begin()));
        m_properties.erase(it);
    }
}

} // namespace hl::serialization
