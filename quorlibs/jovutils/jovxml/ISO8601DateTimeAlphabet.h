#pragma once

// The characters of ISO 8601 time stamps as the time stamp trie indexes
// them: digits 0 to 9, ":" 10, "T" 11, "Z" 12, "-" 13, "+" 14.

namespace jov {

struct Iso8601DateTimeAlphabet {
    static constexpr int size = 15;
    // -1, after a failed check, for a character outside the alphabet.
    static int IndexOf(char16_t ch);
};

} // namespace jov
