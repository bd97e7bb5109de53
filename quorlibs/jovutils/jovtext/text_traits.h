#pragma once

// Conversion between the SDK's wide text (UTF-16 code units in char16_t) and
// 8-bit text in a code page. UTF-8 has its own codec here; every other code
// page goes through the toolkit's text codecs.

class QTextCodec;

namespace jov::text_traits {

// Code pages keep the Windows numbering.
using CodePageEnum = int;

inline constexpr CodePageEnum cpSystem = 0;
inline constexpr CodePageEnum cpOem = 1;
inline constexpr CodePageEnum cpShiftJis = 932;
inline constexpr CodePageEnum cpUtf16 = 1200;
inline constexpr CodePageEnum cpUtf32 = 12000;
inline constexpr CodePageEnum cpIso8859_1 = 28591;
inline constexpr CodePageEnum cpUtf8 = 65001;

// Number of UTF-16 units the bytes convert to; -1 for invalid UTF-8.
int getConvertedLengthImpl(const char* text, int count, CodePageEnum codePage);
// Number of bytes the UTF-16 units convert to; -1 for invalid UTF-16.
int getConvertedLengthImpl(const char16_t* text, int count, CodePageEnum codePage);

// Convert into a destination of `capacity` units (room for a terminator
// included); the result is the number of units written, or -1.
int convertImpl(char16_t* destination, int capacity, const char* text, int count,
                CodePageEnum codePage);
int convertImpl(char* destination, int capacity, const char16_t* text, int count,
                CodePageEnum codePage);

// The code page of a character-set name as XML declarations give it; see
// the .cpp for the matching rule. A null name gives the system code page.
CodePageEnum codePageFromName(const char* name, int length);
// The toolkit codec of a code page; null where the toolkit has none.
QTextCodec* codecForCodePage(CodePageEnum codePage);

// The SDK's own UTF-8 codec, also usable without a code page. A null
// destination measures only.
int decodeUtf8(char16_t* destination, int capacity, const char* text, int count);
int encodeUtf8(char* destination, int capacity, const char16_t* text, int count);

} // namespace jov::text_traits
