/*
 * Cuts a text held in pieces into tokens at one separator, with a cursor (piece index and piece
 * start) that stays between calls. NextToken lets Seek put the cursor on the caller's position,
 * skips separators, then collects units up to the next one, stepping over piece ends in both
 * phases. Calls with rising positions go on from the kept piece, so walking a whole list passes
 * over the pieces once.
 */
#include "reader/XmlTextTokenizer.h"

namespace jov::ie::detail {

using jov_text::CJovStringW;

void XmlTextTokenizer::Seek(std::int64_t position)
{
    // The loop below only moves forward, so a position before the cursor piece has to restart from
    // the first one.
    if (m_pieceStart < 0 || position < m_pieceStart) {
        m_piece = 0;
        m_pieceStart = 0;
    }
    while (m_piece + 1 < m_text.GetPieceCount() &&
           position >= m_pieceStart + m_text.GetPiece(m_piece).GetLength()) {
        m_pieceStart += m_text.GetPiece(m_piece).GetLength();
        ++m_piece;
    }
}

CJovStringW XmlTextTokenizer::NextToken(char16_t separator, std::int64_t& position)
{
    const std::int64_t length = m_text.GetLength();
    if (separator == u'\0' || position >= length || !m_text.HasPieces()) {
        position = length;
        return {};
    }
    if (position < 0) {
        position = 0;
    }
    Seek(position);

    // Skip separators, across pieces.
    for (;;) {
        const CJovStringW& piece = m_text.GetPiece(m_piece);
        const std::int64_t pieceEnd = m_pieceStart + piece.GetLength();
        while (position < pieceEnd && piece.GetAt(int(position - m_pieceStart)) == separator) {
            ++position;
        }
        if (position < pieceEnd) {
            break;
        }
        if (m_piece + 1 >= m_text.GetPieceCount()) {
            position = length;
            return {};
        }
        m_pieceStart = pieceEnd;
        ++m_piece;
    }

    // Collect up to the next separator; a token within one piece shares it.
    CJovStringW token;
    for (;;) {
        const CJovStringW& piece = m_text.GetPiece(m_piece);
        const std::int64_t pieceEnd = m_pieceStart + piece.GetLength();
        const int from = int(position - m_pieceStart);
        int to = from;
        while (to < piece.GetLength() && piece.GetAt(to) != separator) {
            ++to;
        }
        // With the pieces "1 2" and "3 4" and a space as separator, position 2 gathers "2" here,
        // then "3", and returns "23" with the position at 5.
        token.Append(piece.GetString() + from, to - from);
        position = m_pieceStart + to;
        if (to < piece.GetLength()) {
            ++position; // past the separator
            return token;
        }
        if (m_piece + 1 >= m_text.GetPieceCount()) {
            position = length;
            return token;
        }
        m_pieceStart = pieceEnd;
        ++m_piece;
    }
}

} // namespace jov::ie::detail
