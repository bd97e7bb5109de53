#pragma once

// The properties of one state object by name, in the order they were added.
// A short list rather than a hash map: every live object holds one, objects
// have a few dozen properties at most, and a name is found by a short scan.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace hl::serialization {

class Property;

class PropertyTable {
    using Properties = std::vector<Property*>;

public:
    // Walks the properties as (name, property) pairs; a property's name is
    // its GetName.
    class Iterator {
    public:
        using value_type = std::pair<std::string_view, Property*>;
        using reference = value_type;
        using pointer = void;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        explicit Iterator(Properties::const_iterator it)
            : m_it(it)
        {
        }
        value_type operator*() const;
        Iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_it;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_it == b.m_it; }

    private:
        Properties::const_iterator m_it;
    };
    using const_iterator = Iterator;

    Iterator begin() const noexcept { return Iterator(m_properties.begin()); }
    Iterator end() const noexcept { return Iterator(m_properties.end()); }
    std::size_t size() const noexcept { return m_properties.size(); }
    bool empty() const noexcept { return m_properties.empty(); }

    // The properties alone, without looking up their names.
    const std::vector<Property*>& GetList() const noexcept { return m_properties; }

    // The property of that name, or null.
    Property* Find(std::string_view name) const noexcept;
    // The place of the property of that name in GetList(), or size().
    std::size_t FindPlace(std::string_view name) const noexcept;
    // Asks the processor for the lists a search reads. Only a hint.
    void PrefetchLists() const noexcept;
    // Lists the property, whose name is the given one, unless the name is
    // taken; true when listed.
    bool Add(std::string_view name, Property& property);
    // Lists the property under a name the caller has just found not listed.
    void AddUnlisted(std::string_view name, Property& property);
    // Takes the property off the list; one not listed is ignored. Names are
    // not read, so the other properties may be gone already.
    void Remove(const Property& property) noexcept;

private:
    // Lists the property under the key of its name.
    void Append(std::uint16_t key, Property& property);

    Properties m_properties;
    // A short key of each name (its length and first letter), in step with
    // m_properties: a lookup reads a name only where the key matches.
    std::vector<std::uint16_t> m_keys;
};

} // namespace hl::serialization
