#pragma once

// Lists of the SDK's wide strings.

#include "jovtext/JovString.h"

#include <vector>

namespace jov_text {

using CJovStringWList = std::vector<CJovStringW>;

// Whether `list` holds `text` (compared exactly); `index` receives the
// position of the first match.
bool FindString(const CJovStringWList& list, const CJovStringW& text, int* index = nullptr);

// Appends the fields of `text` between `separator`s to `list`, each without
// white space at its ends and without any CR or LF. An empty text gives one
// empty field, and so does a separator at the end. Stops with false at the
// first field holding one of the `refused` characters; that field is not
// appended, the fields before it are.
bool SplitString(const char16_t* text, CJovStringWList& list, char16_t separator,
                 const char16_t* refused = nullptr);

} // namespace jov_text
