#pragma once

// Learns the root element name of an XML document by reading only up to its
// first start tag, for recognising file formats cheaply.

#include <istream>
#include <string>

namespace hl::utils {

// The root element's name as written (with any prefix), or an empty text
// when the file cannot be opened or no start tag comes before an error.
std::string GetXmlRootElementName(const std::string& utf8Path);
std::string GetXmlRootElementName(std::istream& stream);

} // namespace hl::utils
