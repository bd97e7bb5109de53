#pragma once

// The characters of element names as the tag trie indexes them: digits 0 to
// 9, ":" 10, "A" to "Z" 11 to 36, "a" to "z" 37 to 62, "_" 63.

#include "jovtext/JovString.h"

namespace jov {

struct XmlTagAlphabet {
    static constexpr int size = 64;
    // -1, after a failed check, for a character outside the alphabet.
    static int IndexOf(char16_t ch);
    // The index, or -1 for a character outside the alphabet; no check fails.
    static int Find(char16_t ch);
    // Whether every character of the name lies in the alphabet; no check fails.
    static bool Holds(const jov_text::CJovStringW& name);
};

} // namespace jov
