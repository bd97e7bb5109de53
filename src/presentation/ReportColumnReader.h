#pragma once

// Reads one report column from object after object. Objects of one class
// list their properties in the same order, so the position where the
// column's property was found last time is tried first; the name is still
// checked, and any miss falls back to the lookup by name.

#include "domain/Object.h"
#include "domain/Value.h"

#include <cstddef>
#include <optional>
#include <string>

namespace hl::presentation {

class ReportColumnReader {
public:
    explicit ReportColumnReader(std::string name);

    const std::string& GetName() const noexcept { return m_name; }

    // The cell of the object: its property value at the name or dotted
    // path, converted; empty when it has none.
    domain::Value Read(const domain::Object& object);

private:
    std::string m_name;
    bool m_isPath;
    std::optional<std::size_t> m_position;
};

} // namespace hl::presentation
