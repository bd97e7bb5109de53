#pragma once

// A text held as a list of pieces, each sharing the buffer of the string it
// was made from. Element bodies and parsed element texts grow by appending
// pieces; they are joined only when the whole text is needed.

#include "jovtext/JovString.h"
#include "jovxml/XmlElementPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class XmlTextBuffer {
public:
    void Append(const jov_text::CJovStringW& text);
    void Append(const XmlTextBuffer& other);

    // The whole text: a single piece is shared, more are joined.
    jov_text::CJovStringW ToString() const;

    // Escapes every piece in place as element text.
    XmlTextBuffer& Escape();
    // Every `ch` in every piece becomes `text`; an empty text removes it.
    void Replace(char16_t ch, const char16_t* text);
    void Remove(char16_t ch) { Replace(ch, u""); }

    // `count` units from `start`; empty unless the range lies inside the
    // text. A cursor remembers the piece where the last read ended, so that
    // reading the text front to back in slices visits each piece once.
    jov_text::CJovStringW Mid(std::int64_t start, std::int64_t count);

    std::int64_t GetLength() const { return m_length; }
    bool HasPieces() const { return !m_pieces.empty(); }
    std::size_t GetPieceCount() const { return m_pieces.size(); }
    const jov_text::CJovStringW& GetPiece(std::size_t index) const { return m_pieces[index]; }

private:
    // The pieces, the first one in place: most texts are one piece, and an
    // element's text then needs no list of its own.
    class PieceList {
    public:
        std::size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        jov_text::CJovStringW& operator[](std::size_t index) { return index == 0 ? m_first : m_more[index - 1]; }
        const jov_text::CJovStringW& operator[](std::size_t index) const
        {
            return index == 0 ? m_first : m_more[index - 1];
        }
        void push_back(const jov_text::CJovStringW& piece)
        {
            if (m_count == 0) {
                m_first = piece;
            } else {
                // A text of more pieces mostly has several: the blank text
                // between an element's children.
                if (m_more.empty()) {
                    m_more.reserve(7);
                }
                m_more.push_back(piece);
            }
            ++m_count;
        }
        void reserve(std::size_t count)
        {
            if (count > 1) {
                m_more.reserve(count - 1);
            }
        }

    private:
        jov_text::CJovStringW m_first;
        std::vector<jov_text::CJovStringW, jov::detail::XmlPoolAllocator<jov_text::CJovStringW>> m_more;
        std::size_t m_count = 0;
    };

    void ResetCursor() { m_cursorStart = -1; }

    PieceList m_pieces;
    std::int64_t m_length = 0;
    std::size_t m_cursorPiece = 0;
    // Position of the cursor piece's first unit; -1 while unset.
    std::int64_t m_cursorStart = -1;
};
