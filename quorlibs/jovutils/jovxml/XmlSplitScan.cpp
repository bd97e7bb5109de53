/*
 * Walks UTF-8 XML once from front to back, counting open elements, and notes offsets where a chunk
 * may begin. Advance first settles the encoding through StartOf, then has Token read one token
 * after another from m_at; Token lets SplitText look for places inside long text before it deals
 * with the tag behind that text. Both hold back until m_next, which moves a step past each place
 * found. A token that has not arrived whole is waited for, while a refusal lasts: later calls
 * return false at once, and the places already appended stay.
 */
#include "jovxml/XmlSplitScan.h"

#include <algorithm>
#include <cstring>

namespace jov::detail {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t npos = std::string_view::npos;

bool IsNameEnd(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '/' || ch == '>';
}

// Folds only the ASCII capitals of `text`, so `lower` must already be in small letters: "UTF-8"
// matches "utf-8".
bool SameLetters(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= 'A' && ch <= 'Z') {
            ch = char(ch - 'A' + 'a');
        }
        if (ch != lower[i]) {
            return false;
        }
    }
    return true;
}

enum class Start { utf8, other, unknown };

// Whether the text starts as a UTF-8 document: no byte-order mark of
// another encoding, and a declaration that names UTF-8 or no encoding.
Start StartOf(std::string_view text)
{
    // Eight bytes: the three of the mark and the five of "<?xml" behind it, so the reads below
    // stay inside the text.
    if (text.size() < utf8Mark.size() + 5) {
        return Start::unknown;
    }
    if (text.substr(0, utf8Mark.size()) == utf8Mark) {
        text.remove_prefix(utf8Mark.size());
    }
    if (text[0] != '<') {
        return Start::other;
    }
    if (text.substr(0, 5) != "<?xml") {
        return Start::utf8;
    }
    const std::size_t end = text.find("?>");
    if (end == npos) {
        return Start::unknown;
    }
    const std::string_view declaration = text.substr(0, end);
    const std::size_t key = declaration.find("encoding");
    if (key == npos) {
        return Start::utf8;
    }
    // In encoding='UTF-8' the first quote after the key opens the value, and only the same kind of
    // quote closes it.
    const std::size_t open = declaration.find_first_of("\"'", key);
    const std::size_t close = open == npos ? npos : declaration.find(declaration[open], open + 1);
    if (close == npos) {
        return Start::other;
    }
    return SameLetters(declaration.substr(open + 1, close - open - 1), "utf-8") ? Start::utf8 : Start::other;
}

XmlSplit MakeSplit(std::size_t offset, const std::vector<std::string>& names, std::size_t open)
{
    XmlSplit split;
    split.offset = offset;
    split.depth = open;
    for (std::size_t i = 0; i < open; ++i) {
        split.opens += '<';
        split.opens += names[i];
        split.opens += '>';
    }
    // Innermost first. Testing before the decrement ends the loop at 0 and skips it when nothing
    // is open, though the index is unsigned.
    for (std::size_t i = open; i-- > 0;) {
        split.closes += "</";
        split.closes += names[i];
        split.closes += '>';
    }
    return split;
}

std::size_t Past(std::string_view document, std::size_t from, std::string_view end)
{
    const std::size_t found = document.find(end, from);
    return found == npos ? npos : found + end.size();
}

} // namespace

bool XmlSplitScanner::Advance(std::string_view document, bool complete, std::vector<XmlSplit>& splits)
{
    if (m_refused || m_step == 0) {
        return false;
    }
    if (!m_started) {
        // A complete document this short will never get its eight bytes, so it is refused rather
        // than waited for.
        const Start start = complete && document.size() < utf8Mark.size() + 5 ? Start::other : StartOf(document);
        if (start == Start::unknown && !complete) {
            return true;
        }
        if (start != Start::utf8) {
            m_refused = true;
            return false;
        }
        m_started = true;
    }
    for (;;) {
        const Step step = Token(document, splits);
        // No more bytes can end a wait once the document is complete. Even a whole end tag at its
        // very end gets here, as Token wants ten bytes from the '<' on; the places found are kept.
        if (step == Step::refuse || (step == Step::wait && complete)) {
            m_refused = true;
            return false;
        }
        if (step == Step::wait) {
            return true;
        }
        if (m_at >= document.size() && complete) {
            return false;
        }
    }
}

namespace {

// Text shorter than this is never cut: places go before the next tag.
constexpr std::size_t longText = std::size_t(1) << 16;
// No reference is longer than this without a document type.
constexpr std::size_t referenceMax = 16;

// Whether the text may be cut before `at`: after blank, or after a letter
// or digit that no reference can hold. ASCII bytes are never part of a
// longer character.
bool MayCutBefore(std::string_view document, std::size_t at)
{
    const char ch = document[at - 1];
    // A carriage return is not accepted, so a cut never parts a CR LF pair, which an XML parser
    // reads as one line end.
    if (ch == ' ' || ch == '\n' || ch == '\t') {
        return true;
    }
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                       ch == '+' || ch == '/' || ch == '=';
    // For a cut before 1000 the bytes 984 to 999 are searched: an '&' there might begin a
    // reference still open at the cut.
    const std::size_t from = at > referenceMax ? at - referenceMax : 0;
    return plain && document.substr(from, at - from).find('&') == npos;
}

} // namespace

void XmlSplitScanner::SplitText(std::string_view document, std::size_t end, std::vector<XmlSplit>& splits)
{
    if (m_open == 0) {
        return;
    }
    while (m_next < end && end - std::max(m_at, m_next) >= longText) {
        // At least one byte past m_at, so that the byte before the cut is text and not the '>' of
        // the tag ahead of it.
        std::size_t at = std::max(m_at + 1, m_next);
        const std::size_t last = std::min(end, at + referenceMax * 4);
        while (at < last && !MayCutBefore(document, at)) {
            ++at;
        }
        if (at >= last) {
            // No byte to cut at here: the next tag will do.
            m_next = end;
            return;
        }
        splits.push_back(MakeSplit(at, m_openNames, m_open));
        m_next = at + m_step;
    }
}

// Reads one token from m_at on; the state changes only when the token is
// whole within the bytes given.
XmlSplitScanner::Step XmlSplitScanner::Token(std::string_view document, std::vector<XmlSplit>& splits)
{
    const char* const begin = document.data();
    const std::size_t size = document.size();
    const void* found = m_at < size ? std::memchr(begin + m_at, '<', size - m_at) : nullptr;
    SplitText(document, found != nullptr ? std::size_t(static_cast<const char*>(found) - begin) : size, splits);
    if (found == nullptr) {
        // Text to the end of what has arrived.
        m_at = size;
        return Step::wait;
    }
    const std::size_t tag = std::size_t(static_cast<const char*>(found) - begin);
    // A CDATA opening takes nine bytes; with fewer at hand the kinds of '<!' could not be told
    // apart.
    if (tag + 9 >= size) {
        m_at = tag;
        return Step::wait;
    }
    const char kind = begin[tag + 1];
    std::size_t after = npos;
    if (kind == '/') {
        // End tags are only counted, their names not compared; wrong nesting is left for the
        // chunk's parser to find.
        after = Past(document, tag, ">");
        if (after != npos) {
            if (m_open == 0) {
                return Step::refuse;
            }
            --m_open;
        }
    } else if (kind == '?') {
        after = Past(document, tag + 2, "?>");
    } else if (kind == '!') {
        if (document.compare(tag, 4, "<!--") == 0) {
            // The search starts behind the four opening bytes, so that their dashes cannot count
            // toward the end.
            after = Past(document, tag + 4, "-->");
        } else if (document.compare(tag, 9, "<![CDATA[") == 0) {
            after = Past(document, tag + 9, "]]>");
        } else {
            // A document type declaration: its entities are not the
            // chunks' to know.
            return Step::refuse;
        }
    } else {
        std::size_t end = tag + 1;
        while (end < size && !IsNameEnd(begin[end])) {
            ++end;
        }
        const std::string_view name(begin + tag + 1, end - tag - 1);
        // Looks for the '>' that ends the tag, jumping over quoted values: the one in b="x>y" is
        // passed.
        while (end < size && begin[end] != '>') {
            if (begin[end] == '"' || begin[end] == '\'') {
                const void* quote = std::memchr(begin + end + 1, begin[end], size - end - 1);
                if (quote == nullptr) {
                    // The closing quote has not arrived: `end` at `size` leaves `after` unset, and
                    // the tag is read again from its '<' next time.
                    end = size;
                    break;
                }
                end = std::size_t(static_cast<const char*>(quote) - begin);
            }
            ++end;
        }
        if (end < size) {
            if (name.empty()) {
                return Step::refuse;
            }
            // Taken before the element itself is opened, so the names are those of its parents;
            // the root gets no place, as nothing is open yet.
            if (tag >= m_next && m_open != 0) {
                splits.push_back(MakeSplit(tag, m_openNames, m_open));
                m_next = tag + m_step;
            }
            if (begin[end - 1] != '/') {
                if (m_open >= m_maxDepth) {
                    return Step::refuse;
                }
                // A string a depth, reused: no allocation once the depths
                // have been seen.
                if (m_open == m_openNames.size()) {
                    m_openNames.emplace_back(name);
                } else {
                    m_openNames[m_open].assign(name);
                }
                ++m_open;
            }
            after = end + 1;
        }
    }
    if (after == npos) {
        m_at = tag;
        return Step::wait;
    }
    m_at = after;
    return Step::done;
}

} // namespace jov::detail
