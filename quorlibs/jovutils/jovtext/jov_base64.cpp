/*
 * Converts between raw bytes and padded base64 text with two lookup tables, the alphabet and its
 * inverse. Encoding packs three bytes into a 24-bit number and leaves the last one or two to
 * EncodeGroup, which also fills buffers that are too small. Decoding takes four characters at a
 * time into room sized in advance, then cuts that room to what was written.
 */
#include "jovtext/jov_base64.h"

#include <array>
#include <cstring>

namespace jov {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Lies outside the values 0 to 63, so no decoded character can equal it; "=" maps to it as well.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// The characters of one group for 1 to 3 bytes, padding included.
void EncodeGroup(const std::uint8_t* in, std::size_t n, char* out)
{
    // Missing bytes count as zero and are not read: the single byte 0x4D gives the indexes 19 and
    // 16, hence "TQ==".
    const unsigned b0 = in[0];
    const unsigned b1 = n > 1 ? in[1] : 0;
    const unsigned b2 = n > 2 ? in[2] : 0;
    out[0] = kAlphabet[b0 >> 2];
    out[1] = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
    out[2] = n > 1 ? kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : '=';
    out[3] = n > 2 ? kAlphabet[b2 & 0x3F] : '=';
}

} // namespace

bool base64Encode(const void* bytes, std::size_t count, char* buffer, std::size_t size)
{
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // Three bytes need 5 characters, so a size of 4 lands here: the whole group is written,
    // without a terminator.
    if (base64EncodedSize(count) > size) {
        // Too small: write what fits, one character at a time, then report it.
        char group[4];
        std::size_t written = 0;
        for (std::size_t i = 0; i < count && written < size; i += 3) {
            // EncodeGroup writes four characters whatever room is left, so they go through a local
            // array.
            EncodeGroup(in + i, count - i < 3 ? count - i : 3, group);
            for (int k = 0; k < 4 && written < size; ++k)
                buffer[written++] = group[k];
        }
        return false;
    }

    const std::size_t full = count / 3 * 3;
    char* out = buffer;
    for (std::size_t i = 0; i < full; i += 3, out += 4) {
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 0x3F];
        out[2] = kAlphabet[(v >> 6) & 0x3F];
        out[3] = kAlphabet[v & 0x3F];
    }
    if (full < count) {
        EncodeGroup(in + full, count - full, out);
        out += 4;
    }
    *out = '\0';
    return true;
}

bool base64Decode(const char* text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (!text)
        return true;
    const std::size_t length = std::strlen(text);
    if (length % 4 != 0)
        return false;

    // Each closing "=" means one byte less: "TQ==" reserves 4 / 4 * 3 - 2 = 1 byte. The length
    // test keeps an empty text from being read before its start.
    std::size_t padding = 0;
    if (length >= 2) {
        padding += text[length - 1] == '=';
        padding += text[length - 2] == '=';
    }
    // Written through a pointer into the reserved room: the decoder is on the
    // path of large embedded attachments.
    bytes.resize(length / 4 * 3 - padding);
    std::uint8_t* const first = bytes.data();
    std::uint8_t* out = first;
    // Cuts `bytes` to what was written, on failure too. This only shrinks the vector, so `first`
    // stays valid until then.
    const auto finish = [&](bool result) {
        bytes.resize(static_cast<std::size_t>(out - first));
        return result;
    };

    const auto* in = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < length; i += 4) {
        const std::uint32_t c0 = kDecode[in[i]];
        const std::uint32_t c1 = kDecode[in[i + 1]];
        if (c0 == kInvalid || c1 == kInvalid)
            return finish(false);
        // "=" may only stand in the last two characters of the text.
        const bool lastGroup = i + 4 == length;
        if (lastGroup && in[i + 2] == '=') {
            *out++ = static_cast<std::uint8_t>((c0 << 2) | (c1 >> 4));
            return finish(true);
        }
        // An "=" in an earlier group ends up here and fails, as the table holds kInvalid for it.
        const std::uint32_t c2 = kDecode[in[i + 2]];
        if (c2 == kInvalid)
            return finish(false);
        if (lastGroup && in[i + 3] == '=') {
            *out++ = static_cast<std::uint8_t>((c0 << 2) | (c1 >> 4));
            *out++ = static_cast<std::uint8_t>((c1 << 4) | (c2 >> 2));
            return finish(true);
        }
        const std::uint32_t c3 = kDecode[in[i + 3]];
        if (c3 == kInvalid)
            return finish(false);
        const std::uint32_t v = (c0 << 18) | (c1 << 12) | (c2 << 6) | c3;
        out[0] = static_cast<std::uint8_t>(v >> 16);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        out[2] = static_cast<std::uint8_t>(v);
        out += 3;
    }
    return finish(true);
}

} // namespace jov
