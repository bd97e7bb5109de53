#pragma once

// Text orders of the SDK's sorted collections. Letters are folded with one
// fixed case table: the simple lowercase mappings of Unicode 5.1.0 (the
// zip reader's index and stored sort orders depend on exactly that table).

namespace jov_text {

// The lowercase form of a UTF-16 unit, or the unit itself.
char16_t FoldCase(char16_t unit);

// Compares two zero-terminated texts unit by unit after folding: negative,
// 0 or positive. A null text sorts before any other; a text sorts before
// the longer texts it starts.
int CompareNoCase(const char16_t* a, const char16_t* b);

// Natural order of two texts of given lengths: runs of digits compare by
// their value, other units after folding. Of two equal numbers the one with
// more leading zeros sorts first. Negative when a sorts first.
int CompareNatural(int lengthA, const char16_t* a, int lengthB, const char16_t* b);

} // namespace jov_text
