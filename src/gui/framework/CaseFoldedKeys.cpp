#include "gui/framework/CaseFoldedKeys.h"

#include <QChar>

namespace hl::gui {

namespace {

// Every text's key starts with this byte, so the empty key of a none
// orders before every text.
constexpr char TextMark = 1;

// The bytes of value in the layout of UTF-8, which keeps the order of the
// values and makes no value's bytes a prefix of another's: comparing the
// bytes of two keys compares their values one by one. Lone surrogates are
// values like any other here.
char* AppendValue(char* out, char32_t value)
{
    if (value < 0x80) {
        *out++ = static_cast<char>(value);
    } else if (value < 0x800) {
        *out++ = static_cast<char>(0xC0 | (value >> 6));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (value >> 12));
        *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (value >> 18));
        *out++ = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
    }
    return out;
}

// The most bytes a UTF-16 unit folds to.
constexpr std::size_t MaxUnitBytes = 4;

} // namespace

CaseFoldedKeys::CaseFoldedKeys()
    : m_bytes(Padding, '\0')
    , m_starts {0}
{
}

void CaseFoldedKeys::Reserve(std::size_t keys)
{
    // Most texts of a grid are short; longer ones let the bytes grow.
    constexpr std::size_t typicalBytes = 16;
    m_starts.reserve(m_starts.size() + keys);
    m_bytes.reserve(m_bytes.size() + keys * typicalBytes);
}

void CaseFoldedKeys::Add(QStringView text)
{
    // Room for the longest folding and the padding, given back after.
    const std::size_t start = m_starts.back();
    m_bytes.resize(start + 1 + MaxUnitBytes * static_cast<std::size_t>(text.size()) + Padding);
    char* out = m_bytes.data() + start;
    *out++ = TextMark;
    // QString compares case-insensitively one UTF-16 unit at a time, each
    // folded alone, except that a low surrogate after a high one folds as
    // the code point of the two (the high one stays itself): the same
    // values in the same places compare the same.
    char16_t previous = 0;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        if (code < 0x80) {
            *out++ = static_cast<char>(code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code);
        } else if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(previous)) {
            out = AppendValue(out, QChar::toCaseFolded(QChar::surrogateToUcs4(previous, code)));
        } else {
            out = AppendValue(out, QChar::toCaseFolded(static_cast<char32_t>(code)));
        }
        previous = code;
    }
    const std::size_t end = static_cast<std::size_t>(out - m_bytes.data());
    m_bytes.resize(end + Padding);
    m_starts.push_back(end);
}

void CaseFoldedKeys::AddNone()
{
    m_starts.push_back(m_starts.back());
}

void CaseFoldedKeys::Append(const CaseFoldedKeys& other)
{
    // The other's bytes end in its padding, which becomes the padding here.
    const std::size_t base = m_starts.back();
    m_bytes.resize(base);
    m_bytes.append(other.m_bytes);
    m_starts.reserve(m_starts.size() + other.GetCount());
    for (std::size_t i = 1; i < other.m_starts.size(); ++i) {
        m_starts.push_back(base + other.m_starts[i]);
    }
}

} // namespace hl::gui
