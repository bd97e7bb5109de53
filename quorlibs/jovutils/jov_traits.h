#pragma once

// Types the XML readers share: the 16-bit ids that the tag cache gives to
// element names, element paths made of them, and the attribute map.

#include "jovtext/JovString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace jov {

using XmlTagId = std::uint16_t;

// The ids of the open elements, root first. std::vector compares element by
// element as unsigned numbers, a shorter prefix first.
using XmlTagPath = std::vector<XmlTagId>;

// Attribute name to value, ordered by 16-bit units taken as unsigned numbers;
// the first value of a repeated name stays.
using XmlAttributeMap = std::map<jov_text::CJovStringW, jov_text::CJovStringW>;

// The id of a name the tag cache must know already; an unknown name is a
// failed check that is thrown.
XmlTagId RequireTagId(std::optional<XmlTagId> id);

} // namespace jov
