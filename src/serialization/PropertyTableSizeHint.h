#pragma once

// How many properties the next property table made on this thread will
// list. Objects that the factory re-creates in bulk, as an open does, are of
// a few classes whose property counts are known from their prototypes: the
// table takes room for all of them with its first property instead of
// growing step by step.

#include <cstddef>

namespace hl::serialization {

class PropertyTableSizeHint {
public:
    // Sets the hint on this thread until the guard ends.
    explicit PropertyTableSizeHint(std::size_t count) noexcept;
    ~PropertyTableSizeHint();
    PropertyTableSizeHint(const PropertyTableSizeHint&) = delete;
    PropertyTableSizeHint& operator=(const PropertyTableSizeHint&) = delete;

    // The hint for a table taking its first property; it is used once, so
    // tables made later by the same constructor keep their own growth.
    static std::size_t Take() noexcept;

private:
    std::size_t m_previous;
};

} // namespace hl::serialization
