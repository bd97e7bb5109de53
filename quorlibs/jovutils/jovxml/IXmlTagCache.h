#pragma once

// Gives element names the 16-bit ids that the hybrid parser compares paths
// by. Implemented by the reader that uses the parser.

#include "jov_traits.h"
#include "jovtext/JovString.h"

#include <optional>

namespace jov {

class IXmlTagCache {
public:
    virtual ~IXmlTagCache() = default;
    // The id stored for the name; a new name gets the next id.
    virtual XmlTagId GetTagId(const jov_text::CJovStringW& name) = 0;
    // The stored id, or none.
    virtual std::optional<XmlTagId> FindTag(const jov_text::CJovStringW& name) = 0;
};

} // namespace jov
