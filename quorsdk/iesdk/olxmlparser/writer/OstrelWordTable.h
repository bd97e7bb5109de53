#pragma once

// Looks an enumeration code up in a table of words; a code outside the table
// is reported as a warning ("<message>" formatted with the code) and gives
// the fallback word. Tables are indexed by code; an empty entry is a gap.

#include "jovtext/JovString.h"
#include "jovxml/XmlWriter.h"

#include <cstddef>

namespace jov::ie::detail {

template <std::size_t N>
jov_text::CJovStringW OstrelWordOf(const char16_t* const (&words)[N], long long code, const char16_t* fallback,
                                   const char16_t* message)
{
    if (code >= 0 && code < static_cast<long long>(N) && words[code][0] != u'\0') {
        return jov_text::CJovStringW(words[code]);
    }
    XmlWriter::Report(__FILE__, __LINE__, true, jov_text::Format(message, static_cast<int>(code)));
    return jov_text::CJovStringW(fallback);
}

} // namespace jov::ie::detail
