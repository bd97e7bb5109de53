/*
 * Each character passes through one bounded write, so the appenders need no size checks of their
 * own and can be chained. Numbers are spelled backwards into a local array first, lowest digit
 * first, and then copied out in reverse.
 */
#include "crash/SafeText.h"

namespace hl::crash {

SafeText::SafeText(char* buffer, std::size_t size)
    : m_buffer(buffer)
    , m_size(size)
{
    if (m_size > 0) {
        m_buffer[0] = '\0';
    }
}

void SafeText::Put(char c)
{
    // One byte stays reserved for the zero: a buffer of 8 takes seven characters and drops the
    // rest, and a size of 0 is never written to.
    if (m_length + 1 < m_size) {
        m_buffer[m_length++] = c;
        m_buffer[m_length] = '\0';
    }
}

SafeText& SafeText::Append(const char* text)
{
    for (; text && *text; ++text) {
        Put(*text);
    }
    return *this;
}

SafeText& SafeText::AppendDecimal(std::int64_t value)
{
    return AppendPadded(value, 1);
}

SafeText& SafeText::AppendPadded(std::int64_t value, int width)
{
    // Magnitude as unsigned, so that the most negative value works too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // The cap of 20, the digit count of the largest 64-bit value, keeps wide padding inside the
    // array.
    while (count < width && count < 20) {
        digits[count++] = '0';
    }
    if (value < 0) {
        Put('-');
    }
    while (count > 0) {
        Put(digits[--count]);
    }
    return *this;
}

SafeText& SafeText::AppendHex(std::uint64_t value)
{
    char digits[17];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    while (count > 0) {
        Put(digits[--count]);
    }
    return *this;
}

} // namespace hl::crash
