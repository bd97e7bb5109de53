/*
 * Gathers text as separate strings and keeps their summed length in m_length, which ToString and
 * Mid rely on, so each change to a piece must update it. Escape and Replace therefore count it
 * anew and drop Mid's cursor; Append leaves the cursor alone, since the pieces before the new one
 * stay where they are.
 */
#include "jovxml/XmlTextBuffer.h"

#include "jovxml/XmlParser.h"

#include <algorithm>
#include <string>

using jov_text::CJovStringW;

void XmlTextBuffer::Append(const CJovStringW& text)
{
    m_pieces.push_back(text);
    m_length += text.GetLength();
}

void XmlTextBuffer::Append(const XmlTextBuffer& other)
{
    // Taken first: `other` may be this buffer.
    const std::int64_t length = other.m_length;
    const std::size_t count = other.m_pieces.size();
    m_pieces.reserve(m_pieces.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        m_pieces.push_back(other.m_pieces[i]);
    }
    m_length += length;
}

CJovStringW XmlTextBuffer::ToString() const
{
    if (m_pieces.empty()) {
        return {};
    }
    if (m_pieces.size() == 1) {
        return m_pieces[0];
    }
    CJovStringW text;
    char16_t* out = text.GetBuffer(static_cast<int>(m_length));
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const CJovStringW& piece = m_pieces[i];
        std::copy_n(piece.GetString(), piece.GetLength(), out);
        out += piece.GetLength();
    }
    text.ReleaseBuffer(static_cast<int>(m_length));
    return text;
}

XmlTextBuffer& XmlTextBuffer::Escape()
{
    ResetCursor();
    m_length = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        CJovStringW& piece = m_pieces[i];
        piece = jov::xml::EscapeText(piece);
        m_length += piece.GetLength();
    }
    return *this;
}

void XmlTextBuffer::Replace(char16_t ch, const char16_t* text)
{
    ResetCursor();
    // A null text counts as empty and removes the character.
    const std::u16string_view replacement(text != nullptr ? text : u"");
    m_length = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        CJovStringW& piece = m_pieces[i];
        if (piece.Find(ch) >= 0) {
            CJovStringW replaced;
            for (char16_t unit : piece.View()) {
                // Only the old piece is read, so a replacement that itself contains `ch` is not
                // replaced again.
                if (unit == ch) {
                    replaced.Append(replacement.data(), static_cast<int>(replacement.size()));
                } else {
                    replaced.AppendChar(unit);
                }
            }
            piece = replaced;
        }
        m_length += piece.GetLength();
    }
}

CJovStringW XmlTextBuffer::Mid(std::int64_t start, std::int64_t count)
{
    // Passing this test means the range ends inside the text, so the walks below cannot run off
    // the list. Comparing with m_length - start keeps start + count from overflowing.
    if (m_pieces.empty() || start < 0 || count <= 0 || start >= m_length || count > m_length - start) {
        return {};
    }
    std::size_t piece = 0;
    std::int64_t pieceStart = 0;
    // A read from before the cursor starts again at the first piece.
    if (m_cursorStart >= 0 && start >= m_cursorStart) {
        piece = m_cursorPiece;
        pieceStart = m_cursorStart;
    }
    // The <= also steps over empty pieces.
    while (pieceStart + m_pieces[piece].GetLength() <= start) {
        pieceStart += m_pieces[piece].GetLength();
        ++piece;
    }
    const std::int64_t end = start + count;
    const int firstLength = m_pieces[piece].GetLength();
    if (end <= pieceStart + firstLength) {
        m_cursorPiece = piece;
        m_cursorStart = pieceStart;
        return m_pieces[piece].Mid(static_cast<int>(start - pieceStart), static_cast<int>(count));
    }
    CJovStringW text;
    char16_t* out = text.GetBuffer(static_cast<int>(count));
    for (;;) {
        const CJovStringW& current = m_pieces[piece];
        // With pieces "abc" and "defg", Mid(2, 3) takes "c" from the first and "de" from the
        // second, and leaves the cursor at piece 1, position 3.
        const std::int64_t from = std::max(start, pieceStart);
        const std::int64_t to = std::min(end, pieceStart + current.GetLength());
        out = std::copy(current.GetString() + (from - pieceStart), current.GetString() + (to - pieceStart), out);
        if (to == end) {
            break;
        }
        pieceStart += current.GetLength();
        ++piece;
    }
    text.ReleaseBuffer(static_cast<int>(count));
    m_cursorPiece = piece;
    m_cursorStart = pieceStart;
    return text;
}
