#pragma once

// Enumeration words of the exchange XML as the element readers meet them:
// each word is compared exactly, case-sensitively, with the whole text; a
// word outside the table is reported as a warning that quotes it and gives
// the table's fallback code.

#include "jovtext/JovString.h"
#include "jovxml/XmlExpatHybridParser.h"

#include <cstddef>

namespace jov::ie::detail {

struct OstrelReaderWord {
    const char16_t* word;
    int code;
};

template <std::size_t N>
int OstrelReaderCodeOf(const OstrelReaderWord (&table)[N], const jov_text::CJovStringW& word, const char* source,
                       const char16_t* warning, int fallback)
{
    for (const OstrelReaderWord& entry : table) {
        if (word.Compare(entry.word) == 0) {
            return entry.code;
        }
    }
    jov::XmlExpatHybridParser::Report(source, __LINE__, jov::XmlExpatHybridParser::severityWarning,
                                      jov_text::Format(warning, word.GetString()));
    return fallback;
}

} // namespace jov::ie::detail
