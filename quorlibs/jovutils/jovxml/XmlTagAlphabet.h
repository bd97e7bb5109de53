#pragma once

// The characters of element names as the tag trie indexes them: digits 0 to
// 9, ":" 10, "A" to "Z" 11 to 36, "a" to "z" 37 to 62, "_" 63.

namespace jov {

struct XmlTagAlphabet {
    static constexpr int size = 64;
    // -1, after a failed check, for a character outside the alphabet.
    static int IndexOf(char16_t ch);
};

} // namespace jov
