/*
 * Decides how the start of a text is encoded, first by comparing it with a table of known marks,
 * then, when none fits, by looking for the zero high bytes of UTF-16LE text. The first fitting
 * mark wins, so the order of the table matters.
 */
#include "jovtext/jov_bom.h"

#include <cstring>

namespace jov {

namespace {

struct Mark {
    unsigned char bytes[4];
    std::size_t length;
    int result;
};

// Tried in this order: UTF-32LE before UTF-16LE, whose mark starts it.
constexpr Mark kMarks[] = {
    {{0xFF, 0xFE, 0x00, 0x00}, 4, BomUnsupported}, // UTF-32LE
    {{0xFF, 0xFE}, 2, BomUtf16LE},
    {{0xEF, 0xBB, 0xBF}, 3, BomUtf8},
    {{0x2B, 0x2F, 0x76}, 3, BomUnsupported}, // UTF-7, needs one of four bytes after it
    {{0xFE, 0xFF}, 2, BomUnsupported},             // UTF-16BE
    {{0x00, 0x00, 0xFE, 0xFF}, 4, BomUnsupported}, // UTF-32BE
    {{0xFB, 0xEE, 0x28}, 3, BomUnsupported},       // BOCU-1
    {{0x0E, 0xFE, 0xFF}, 3, BomUnsupported},       // SCSU
    {{0xDD, 0x73, 0x66, 0x73}, 4, BomUnsupported}, // UTF-EBCDIC
};

// Must stay the position of the UTF-7 row in kMarks.
constexpr std::size_t kUtf7Index = 3;

bool IsUtf7Fourth(unsigned char b)
{
    return b == 0x38 || b == 0x39 || b == 0x2B || b == 0x2F;
}

} // namespace

int detectByteOrderMark(const void* bytes, std::size_t count, int* markLength)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (!b || count < 2)
        return BomUnsupported;

    for (std::size_t i = 0; i < sizeof(kMarks) / sizeof(kMarks[0]); ++i) {
        const Mark& mark = kMarks[i];
        std::size_t length = mark.length;
        if (count < length || std::memcmp(b, mark.bytes, length) != 0)
            continue;
        // 2B 2F 76 38 is a mark of four bytes; 2B 2F 76 41 is none, and the search goes on.
        if (i == kUtf7Index) {
            if (count < 4 || !IsUtf7Fourth(b[3]))
                continue;
            length = 4;
        }
        if (markLength)
            *markLength = static_cast<int>(length);
        return mark.result;
    }

    if (count <= 8)
        return BomSystemCodePage;
    const bool oddZero = b[1] == 0 && b[3] == 0 && b[5] == 0 && b[7] == 0;
    // Keeps a run of zero bytes from passing as UTF-16LE.
    const bool evenSet = b[0] != 0 || b[2] != 0 || b[4] != 0 || b[6] != 0;
    return oddZero && evenSet ? BomUtf16LE : BomSystemCodePage;
}

} // namespace jov
