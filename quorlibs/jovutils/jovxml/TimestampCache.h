#pragma once

// Time stamps parsed once per distinct text: exchange files repeat the same
// time stamp in record after record. Texts are kept in a trie over the ISO
// 8601 characters; a text with any other character (a fraction's ".", a
// lower-case "t") is never found and is parsed on every use.

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"
#include "jovxml/ISO8601DateTimeAlphabet.h"
#include "trie.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace jov::detail {

class TimestampCache {
public:
    // The value indexes stay below the trie's "no value" mark.
    static constexpr std::size_t maxCount = 65535;

    explicit TimestampCache(std::size_t reserve);

    // `outside`, when given, is set for a text with a character outside
    // the alphabet.
    std::optional<CTime> Find(const jov_text::CJovStringA& text, bool* outside = nullptr) const;
    // False, changing nothing, when the text has a value already, when the
    // cache is full, or when the text holds a character outside the
    // alphabet (a failed check).
    bool Insert(const jov_text::CJovStringA& text, const CTime& time);

    std::size_t GetCount() const { return m_values.size(); }

private:
    Trie<Iso8601DateTimeAlphabet> m_trie;
    std::vector<CTime> m_values;
};

} // namespace jov::detail
