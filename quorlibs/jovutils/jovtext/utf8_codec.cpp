// The SDK's own UTF-8 codec. Overlong forms are decoded to the value their
// bits give (C1 81 is "A"): callers that check paths must check the decoded
// text, not the bytes.

#include "jovtext/text_traits.h"

#include "jovsys/jov_logging.h"

#include <cstdint>
#include <cstring>

namespace jov::text_traits {
namespace {

constexpr std::uint64_t highBits = 0x8080808080808080ull;
constexpr std::uint64_t lowBits = 0x0101010101010101ull;

// True when the eight bytes are all ASCII and none is zero.
inline bool PlainAscii8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return ((word | ((word - lowBits) & ~word)) & highBits) == 0;
}

// True when the four UTF-16 units are all ASCII and none is zero.
inline bool PlainAscii4(const char16_t* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    constexpr std::uint64_t lanes = 0x0001000100010001ull;
    constexpr std::uint64_t laneHigh = 0x8000800080008000ull;
    return (word & 0xFF80FF80FF80FF80ull) == 0 && ((word - lanes) & ~word & laneHigh) == 0;
}

} // namespace

int decodeUtf8(char16_t* destination, int capacity, const char* text, int count)
{
    if (text == nullptr) {
        if (destination != nullptr && capacity > 0) {
            destination[0] = 0;
        }
        return 0;
    }
    const auto* src = reinterpret_cast<const unsigned char*>(text);
    int pos = 0;
    int written = 0;
    std::uint32_t codePoint = 0;
    int expected = 0;

    while (pos < count) {
        // Runs of plain ASCII are the common case; copy them eight at a time.
        if (expected == 0 && count - pos >= 8 && PlainAscii8(text + pos)) {
            if (destination == nullptr) {
                written += 8;
                pos += 8;
                continue;
            }
            if (capacity - written >= 8) {
                for (int i = 0; i < 8; ++i) {
                    destination[written + i] = src[pos + i];
                }
                written += 8;
                pos += 8;
                continue;
            }
        }
        const unsigned char byte = src[pos];
        if (byte == 0) {
            break;
        }
        ++pos;
        char16_t units[2];
        int unitCount = 0;
        if (byte < 0x80) {
            if (expected != 0) {
                return -1;
            }
            units[0] = byte;
            unitCount = 1;
        } else if (byte < 0xC0) {
            if (expected == 0) {
                return -1;
            }
            codePoint = (codePoint << 6) + (byte & 0x3F);
            if (--expected != 0) {
                continue;
            }
            if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                return -1;
            }
            if (codePoint < 0x10000) {
                units[0] = char16_t(codePoint);
                unitCount = 1;
            } else {
                units[0] = char16_t(((codePoint - 0x10000) >> 10) | 0xD800);
                units[1] = char16_t((codePoint & 0x3FF) | 0xDC00);
                unitCount = 2;
            }
        } else {
            if (expected != 0 || byte >= 0xF8) {
                return -1;
            }
            if (byte < 0xE0) {
                codePoint = byte & 0x1F;
                expected = 1;
            } else if (byte < 0xF0) {
                codePoint = byte & 0x0F;
                expected = 2;
            } else {
                codePoint = byte & 0x07;
                expected = 3;
            }
            continue;
        }
        if (destination != nullptr) {
            if (capacity - written < unitCount) {
                jov_logging::DbgChk("text_traits", __LINE__, "");
                return written;
            }
            destination[written] = units[0];
            if (unitCount == 2) {
                destination[written + 1] = units[1];
            }
        }
        written += unitCount;
    }
    if (expected != 0) {
        return -1;
    }
    if (destination != nullptr && written < capacity && pos < count && src[pos] == 0) {
        destination[written] = 0;
    }
    return written;
}

int encodeUtf8(char* destination, int capacity, const char16_t* text, int count)
{
    if (text == nullptr) {
        if (destination != nullptr && capacity > 0) {
            destination[0] = 0;
        }
        return 0;
    }
    auto* dst = reinterpret_cast<unsigned char*>(destination);
    int pos = 0;
    int written = 0;
    char16_t high = 0;

    while (pos < count) {
        if (high == 0 && count - pos >= 4 && PlainAscii4(text + pos)) {
            if (dst == nullptr) {
                written += 4;
                pos += 4;
                continue;
            }
            if (capacity - written >= 4) {
                for (int i = 0; i < 4; ++i) {
                    dst[written + i] = static_cast<unsigned char>(text[pos + i]);
                }
                written += 4;
                pos += 4;
                continue;
            }
        }
        const char16_t unit = text[pos];
        if (unit == 0) {
            break;
        }
        ++pos;
        unsigned char bytes[4];
        int byteCount;
        if (unit < 0xD800 || unit > 0xDFFF) {
            if (high != 0) {
                return -1;
            }
            if (unit < 0x80) {
                if (dst != nullptr && capacity - written >= 1) {
                    dst[written] = static_cast<unsigned char>(unit);
                    ++written;
                    continue;
                }
                bytes[0] = static_cast<unsigned char>(unit);
                byteCount = 1;
            } else if (unit < 0x800) {
                bytes[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
                bytes[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
                byteCount = 2;
            } else {
                bytes[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
                bytes[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
                bytes[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
                byteCount = 3;
            }
        } else if (unit <= 0xDBFF) {
            if (high != 0) {
                return -1;
            }
            high = unit;
            continue;
        } else {
            if (high == 0) {
                return -1;
            }
            const std::uint32_t cp = ((std::uint32_t(high & 0x3FF) << 10) | (unit & 0x3FF)) + 0x10000;
            high = 0;
            bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            byteCount = 4;
        }
        if (dst != nullptr) {
            if (capacity - written < byteCount) {
                jov_logging::DbgChk("text_traits", __LINE__, "");
                return written;
            }
            std::memcpy(dst + written, bytes, std::size_t(byteCount));
        }
        written += byteCount;
    }
    if (high != 0) {
        return -1;
    }
    if (dst != nullptr && written < capacity && pos < count && text[pos] == 0) {
        dst[written] = 0;
    }
    return written;
}

} // namespace jov::text_traits
