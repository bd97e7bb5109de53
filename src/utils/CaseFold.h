#pragma once

// Case-insensitive text matching for UTF-8 texts: both sides are brought to
// one case form, so that "Road" matches "ROAD" and "Äänekoski" matches
// "ÄÄNEKOSKI". Safe to call from any thread.

#include <string>
#include <string_view>

namespace hl::utils {

// The text's case-folded form: ASCII letters in lower case, other letters
// by Unicode's default case folding. Ill-formed UTF-8 becomes U+FFFD.
std::string FoldCase(std::string_view utf8);

// Comparisons of the folded forms; ASCII texts are compared in place.
bool EqualFolded(std::string_view a, std::string_view b);
bool ContainsFolded(std::string_view text, std::string_view part);
bool StartsWithFolded(std::string_view text, std::string_view part);
bool EndsWithFolded(std::string_view text, std::string_view part);

} // namespace hl::utils
