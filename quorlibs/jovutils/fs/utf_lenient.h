#pragma once

#include <cstddef>
#include <string>

namespace jov::fs {

// UTF-16 to UTF-8 and back for names that come from outside (zip entries,
// file names). Unlike the strict string conversion, which gives up on the
// first bad unit, a broken sequence or a lone surrogate becomes U+FFFD and
// the rest of the name survives, as the system's own name conversion does.
std::string utf16ToUtf8Lenient(const char16_t* text, std::size_t length);
std::u16string utf8ToUtf16Lenient(const char* text, std::size_t length);

} // namespace jov::fs
