#pragma once

// Finds the fields of one stored state in the field table of an earlier
// state of the same object: mostly at the same place, as one class stores
// its fields in one order, or right after the field found last, as a file
// lists them by id.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hl::serialization {

struct SharedFieldTable;

class EarlierFieldFinder {
public:
    static constexpr std::uint32_t NoIndex = std::numeric_limits<std::uint32_t>::max();

    // Null finds nothing.
    explicit EarlierFieldFinder(const SharedFieldTable* table)
        : m_table(table)
    {
    }

    // The index in the table of the field of that id, or NoIndex; place is
    // where the field stands in the state looked for.
    std::uint32_t Find(std::size_t place, const std::string& id);

private:
    std::uint32_t Found(std::size_t index) noexcept
    {
        m_next = index + 1;
        return static_cast<std::uint32_t>(index);
    }

    const SharedFieldTable* m_table;
    std::size_t m_next = 0;
    // Searches that walked the whole table.
    std::size_t m_walks = 0;
    // By id, made at the first search that walks a long table.
    std::unordered_map<std::string_view, std::uint32_t> m_index;
};

} // namespace hl::serialization
