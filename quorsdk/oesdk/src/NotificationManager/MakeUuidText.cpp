/*
 * Builds a random uuid text from 16 bytes of the system's random source: the bytes are drawn, two
 * of them get the fixed version and variant bits, and all are written as hex digits with hyphens.
 */
#include "MakeUuidText.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace jov::cloud {

namespace {

void FillUuidRandomBytes(std::uint8_t* bytes, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        // One call may deliver fewer bytes than asked for, so the rest is requested behind those
        // already filled.
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
}

} // namespace

std::u16string MakeUuidText()
{
    std::uint8_t bytes[16];
    FillUuidRandomBytes(bytes, sizeof bytes);
    // For example, 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);

    static constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back(u'-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace jov::cloud
