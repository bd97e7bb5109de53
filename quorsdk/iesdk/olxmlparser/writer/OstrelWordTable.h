#pragma once

// Looks an enumeration code up in a table of words; a code outside the table
// is reported as a warning ("<message>" formatted with the code) and gives
// the fallback word. Tables are indexed by code; an empty entry is a gap.

#include "jovtext/JovString.h"
#include "jovxml/XmlWriter.h"
#include "writer/OstrelXmlWriter.h"

#include <cstddef>
#include <string_view>

namespace jov::ie::detail {

// The words of a table whose first entry belongs to code `first`.
template <std::size_t N>
const char16_t* OstrelWordFrom(const char16_t* const (&words)[N], long long first, long long code,
                               const char16_t* fallback, const char16_t* message)
{
    const long long index = code - first;
    if (index >= 0 && index < static_cast<long long>(N) && words[index][0] != u'\0') {
        return words[index];
    }
    XmlWriter::Report(__FILE__, __LINE__, true, jov_text::Format(message, static_cast<int>(code)));
    return fallback;
}

template <std::size_t N>
jov_text::CJovStringW OstrelWordOf(const char16_t* const (&words)[N], long long code, const char16_t* fallback,
                                   const char16_t* message)
{
    return jov_text::CJovStringW(OstrelWordFrom(words, 0, code, fallback, message));
}

// Writes the word as the element's text unless it equals the default word.
inline void OstrelWriteWord(OstrelXmlWriter& writer, const jov_text::CJovStringW& name, const char16_t* word,
                            const char16_t* defaultWord)
{
    if (std::u16string_view(word) != std::u16string_view(defaultWord)) {
        writer.WriteWord(name, word);
    }
}

} // namespace jov::ie::detail
