#pragma once

// How many properties the next property table made on this thread will
// list. Objects that the factory re-creates in bulk, as an open does, are of
// a few classes whose property counts are known from their prototypes: the
// table takes room for all of them with its first property instead of
// growing step by step.

#include <cstddef>

namespace hl::serialization {

class PropertyTable;

class PropertyTableSizeHint {
public:
    // Sets the hint on this thread until the guard ends.
    explicit PropertyTableSizeHint(std::size_t count) noexcept;
    // Also names the table of the prototype whose properties the next table
    // lists, in its order: while the new table's names are the prototype's
    // one by one, it need not look for them among those it holds already.
    PropertyTableSizeHint(std::size_t count, const PropertyTable* prototype) noexcept;
    ~PropertyTableSizeHint();
    PropertyTableSizeHint(const PropertyTableSizeHint&) = delete;
    PropertyTableSizeHint& operator=(const PropertyTableSizeHint&) = delete;

    // The hint for a table taking its first property; it is used once, so
    // tables made later by the same constructor keep their own growth.
    static std::size_t Take() noexcept;

private:
    std::size_t m_previous;
    const PropertyTable* m_previousPrototype;
    const PropertyTable* m_previousFollowing;
    const PropertyTable* m_previousFollowed;
};

} // namespace hl::serialization
