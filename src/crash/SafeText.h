#pragma once

// A fixed buffer for texts built where no allocation may happen (inside a
// signal handler). Overlong texts are cut; the buffer always ends in zero.

#include <cstddef>
#include <cstdint>

namespace hl::crash {

class SafeText {
public:
    SafeText(char* buffer, std::size_t size);

    SafeText& Append(const char* text);
    SafeText& AppendDecimal(std::int64_t value);
    // Lower-case digits, no leading zeros.
    SafeText& AppendHex(std::uint64_t value);
    // At least `width` digits.
    SafeText& AppendPadded(std::int64_t value, int width);

    const char* GetText() const { return m_buffer; }
    std::size_t GetLength() const { return m_length; }

private:
    void Put(char c);

    char* m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

} // namespace hl::crash
