#include "serialization/PropertyTable.h"

#include "serialization/Property.h"
#include "serialization/PropertyTableSizeHint.h"
#include "utils/Prefetch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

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
// The prototype table the next table made on this thread follows; then the
// table that follows one and the prototype it follows (see Add).
thread_local const PropertyTable* nextPrototype = nullptr;
thread_local const PropertyTable* followingTable = nullptr;
thread_local const PropertyTable* followedPrototype = nullptr;

// The first place at or after from whose key is the given one, or the
// number of keys. Four keys are looked at in one step: every object made at
// an open looks up the names of all its properties as it lists them.
std::size_t FindKey(const std::vector<std::uint16_t>& keys, std::size_t from, std::uint16_t key) noexcept
{
    constexpr std::uint64_t lanes = 0x0001000100010001ULL;
    constexpr std::uint64_t highBits = 0x8000800080008000ULL;
    const std::uint64_t pattern = lanes * key;
    const std::size_t count = keys.size();
    std::size_t i = from;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, keys.data() + i, sizeof word);
        const std::uint64_t difference = word ^ pattern;
        // Some lane of the difference is zero exactly when this holds.
        if (((difference - lanes) & ~difference & highBits) != 0) {
            break;
        }
    }
    for (; i < count; ++i) {
        if (keys[i] == key) {
            return i;
        }
    }
    return count;
}

} // namespace

PropertyTableSizeHint::PropertyTableSizeHint(std::size_t count) noexcept
    : PropertyTableSizeHint(count, nullptr)
{
}

PropertyTableSizeHint::PropertyTableSizeHint(std::size_t count, const PropertyTable* prototype) noexcept
    : m_previous(nextTableSize)
    , m_previousPrototype(nextPrototype)
    , m_previousFollowing(followingTable)
    , m_previousFollowed(followedPrototype)
{
    nextTableSize = count;
    nextPrototype = prototype;
}

PropertyTableSizeHint::~PropertyTableSizeHint()
{
    nextTableSize = m_previous;
    nextPrototype = m_previousPrototype;
    followingTable = m_previousFollowing;
    followedPrototype = m_previousFollowed;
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
    const std::size_t place = FindPlace(name);
    return place < m_properties.size() ? m_properties[place] : nullptr;
}

std::size_t PropertyTable::FindPlace(std::string_view name) const noexcept
{
    if (name.empty() || std::memchr(name.data(), '\0', name.size()) != nullptr) {
        return m_properties.size(); // every property name is a non-empty text without null characters
    }
    const std::uint16_t key = KeyOf(name);
    for (std::size_t i = FindKey(m_keys, 0, key); i < m_keys.size(); i = FindKey(m_keys, i + 1, key)) {
        const char* own = m_properties[i]->GetName();
        if (std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0') {
            return i;
        }
    }
    return m_properties.size();
}

void PropertyTable::PrefetchLists() const noexcept
{
    utils::PrefetchRangeForRead(m_properties.data(), m_properties.size() * sizeof(Property*));
    utils::PrefetchRangeForRead(m_keys.data(), m_keys.size() * sizeof(std::uint16_t));
}

bool PropertyTable::Add(std::string_view name, Property& property)
{
    // A new table of an object the factory makes lists the properties of
    // its class's prototype, mostly in the same order and by the same name
    // texts. While each name is the very text the prototype lists at that
    // place, the table holds what the prototype held up to there, whose
    // names are all different: the name is not taken, and no search is made.
    if (m_properties.empty() && nextPrototype != nullptr) {
        followingTable = this;
        followedPrototype = std::exchange(nextPrototype, nullptr);
    }
    bool followsPrototype = false;
    const std::uint16_t key = KeyOf(name);
    if (followingTable == this) {
        const PropertyTable& prototype = *followedPrototype;
        const std::size_t at = m_properties.size();
        // The same text as the prototype's name there: the same address and,
        // by the key, the same length (a key holds lengths below 255 whole).
        followsPrototype = at < prototype.m_properties.size() && prototype.m_keys[at] == key
            && name.size() < 255 && prototype.m_properties[at]->GetName() == name.data();
        if (!followsPrototype) {
            followingTable = nullptr;
        }
    }
    if (!followsPrototype && Find(name) != nullptr) {
        return false;
    }
    Append(key, property);
    return true;
}

void PropertyTable::AddUnlisted(std::string_view name, Property& property)
{
    // A name listed past the prototype's order ends the following (see Add).
    if (followingTable == this) {
        followingTable = nullptr;
    }
    Append(KeyOf(name), property);
}

void PropertyTable::Append(std::uint16_t key, Property& property)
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
    m_keys.push_back(key);
    m_properties.push_back(&property);
}

void PropertyTable::Remove(const Property& property) noexcept
{
    // It no longer holds what the prototype holds up to its size.
    if (followingTable == this) {
        followingTable = nullptr;
    }
    const auto it = std::find(m_properties.begin(), m_properties.end(), &property);
    if (it != m_properties.end()) {
        m_keys.erase(m_keys.begin() + (it - m_properties.begin()));
        m_properties.erase(it);
    }
}

} // namespace hl::serialization
