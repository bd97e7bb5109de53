#pragma once

// The properties of one state object by name, in the order they were added.
// A short list rather than a hash map: every live object holds one, objects
// have a few dozen properties at most, and a name is found by a short scan.

#include <string_view>
#include <utility>
#include <vector>

namespace hl::serialization {

class Property;

class PropertyTable {
public:
    // The name stays valid as long as the property is listed: a static
    // property's name is a constant, a dynamic one's is owned by its object.
    using Entry = std::pair<std::string_view, Property*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    const_iterator begin() const noexcept { return m_entries.begin(); }
    const_iterator end() const noexcept { return m_entries.end(); }
    std::size_t size() const noexcept { return m_entries.size(); }
    bool empty() const noexcept { return m_entries.empty(); }

    // The property of that name, or null.
    Property* Find(std::string_view name) const noexcept;
    // Lists the property unless the name is taken; true when listed.
    bool Add(std::string_view name, Property& property);
    // Takes the name off the list; an unknown name is ignored.
    void Remove(std::string_view name) noexcept;

private:
    std::vector<Entry> m_entries;
};

} // namespace hl::serialization
