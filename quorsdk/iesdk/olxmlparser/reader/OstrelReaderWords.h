#pragma once

// Enumeration words of the exchange XML as the element readers meet them:
// each word is compared with the whole text, case-sensitively unless told; a
// word outside the table is reported as a warning that quotes it and gives
// the table's fallback code.

#include "jovtext/JovString.h"
#include "jovxml/XmlExpatHybridParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jov::ie::detail {

struct OstrelReaderWord {
    const char16_t* word;
    int code;
};

// With `ignoreCase` the words are compared without regard to case.
template <std::size_t N>
int OstrelReaderCodeOf(const OstrelReaderWord (&table)[N], const jov_text::CJovStringW& word, const char* source,
                       const char16_t* warning, int fallback, bool ignoreCase = false)
{
    for (const OstrelReaderWord& entry : table) {
        if ((ignoreCase ? word.CompareNoCase(entry.word) : word.Compare(entry.word)) == 0) {
            return entry.code;
        }
    }
    jov::XmlExpatHybridParser::Report(source, __LINE__, jov::XmlExpatHybridParser::severityWarning,
                                      jov_text::Format(warning, word.GetString()));
    return fallback;
}

// White space as the C library's isspace takes it.
inline bool OstrelIsSpace(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

// The leading decimal integer of a text as "%d" reads it: white space
// skipped, an optional sign, the digits up to the first other character; 0
// without digits. Far past 32 bits the value stops growing.
inline std::int64_t OstrelLeadingInteger(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && OstrelIsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value < (std::int64_t(1) << 40)) {
            value = value * 10 + (text[i] - u'0');
        }
    }
    return negative ? -value : value;
}

// Calls `visit` with each run of characters other than the blank (U+0020),
// in order: runs of blanks separate them and no empty token is made. Stops
// at the first token for which `visit` answers false, and answers false then.
template <class Visit> bool OstrelForEachBlankToken(std::u16string_view text, Visit visit)
{
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && text[position] == u' ') {
            ++position;
        }
        std::size_t end = position;
        while (end < text.size() && text[end] != u' ') {
            ++end;
        }
        if (end > position && !visit(text.substr(position, end - position))) {
            return false;
        }
        position = end;
    }
    return true;
}

} // namespace jov::ie::detail
