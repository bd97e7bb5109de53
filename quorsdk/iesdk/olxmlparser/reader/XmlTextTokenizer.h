#pragma once

// Walks the separated list in an element's text piece by piece, as the
// parser delivered it, without joining the text first: long vertex and
// triangle lists cost time in proportion to their length.

#include "jovxml/XmlTextBuffer.h"

#include <cstddef>
#include <cstdint>

namespace jov::ie::detail {

class XmlTextTokenizer {
public:
    explicit XmlTextTokenizer(const XmlTextBuffer& text) : m_text(text) { }

    // The next token from `position` on, skipping runs of separators; the
    // position moves past the separator that ended it, or to the end. At the
    // end (or with the null separator) the token is empty and the position
    // is the total length.
    jov_text::CJovStringW NextToken(char16_t separator, std::int64_t& position);

private:
    // Puts the cursor on the piece that holds the position.
    void Seek(std::int64_t position);

    const XmlTextBuffer& m_text;
    std::size_t m_piece = 0;
    // Absolute position of the cursor piece's first unit; -1 while unset.
    std::int64_t m_pieceStart = -1;
};

} // namespace jov::ie::detail
