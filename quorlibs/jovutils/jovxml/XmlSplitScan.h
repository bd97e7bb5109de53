#pragma once

// Finds places where a document held in memory can be cut into pieces that
// expat reads on their own: just before a start tag in element content,
// with the names of the elements open there. The scan only proposes; each
// piece is parsed between start tags of those names and end tags of the
// names open at its end, so a place the scan got wrong makes a piece fail
// instead of changing what is read.
//
// Documents with a document type declaration (entities), in an encoding
// other than UTF-8, or that the scan cannot follow, get no places.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jov::detail {

struct XmlSplit {
    std::size_t offset = 0;
    // "<a><b>" and "</b></a>" for the elements open at the offset.
    std::string opens;
    std::string closes;
    std::size_t depth = 0;
};

// About one place every `step` bytes, none before the first step.
std::vector<XmlSplit> FindXmlSplits(std::string_view document, std::size_t step);

} // namespace jov::detail
