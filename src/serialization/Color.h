#pragma once

// A colour as one packed 32-bit value 0xAARRGGBB: alpha in the most
// significant byte, then red, green and blue. 0 means no colour.

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace hl::serialization {

class Color {
public:
    constexpr Color() noexcept = default;
    constexpr explicit Color(std::uint32_t argb) noexcept
        : m_value(argb)
    {
    }

    constexpr std::uint32_t GetValue() const noexcept { return m_value; }

    // Equal and ordered by the packed value, read as an unsigned number.
    friend constexpr bool operator==(Color a, Color b) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Color a, Color b) noexcept = default;

private:
    std::uint32_t m_value = 0;
};

// "#" and eight lowercase hexadecimal digits, as the archive writes it.
std::ostream& operator<<(std::ostream& stream, Color color);

} // namespace hl::serialization
