#pragma once

// Checks that a whole document is well-formed XML before a tree reader that
// is more lenient (it takes mismatched end tags) reads it.

#include <map>
#include <string>
#include <vector>

namespace hl::importexport {

struct WellFormedXml {
    // The line of every element two levels below the root, by the name of
    // its parent: where each entry of a list such as "Tasks" starts.
    std::map<std::string, std::vector<long>> entryLines;
};

// Parses the text as UTF-8 XML without a document type declaration. Throws
// "line L, column C: <reason>" for the first fault.
WellFormedXml CheckWellFormedXml(const std::string& text);

} // namespace hl::importexport
