#pragma once

#include <cstdint>

namespace jov_text::detail {

// Two-level case table: kFoldIndex gives, for each block of 32 consecutive
// UTF-16 units, the row of kFoldBlocks that holds their lowercase forms;
// kNoFold marks a unit that maps to itself.
constexpr int kFoldBlockSize = 32;
constexpr int kFoldIndexSize = 0x10000 / kFoldBlockSize;
constexpr std::uint16_t kNoFold = 0xFFFF;

extern const std::uint8_t kFoldIndex[kFoldIndexSize];
extern const std::uint16_t kFoldBlocks[][kFoldBlockSize];
extern const int kFoldBlockCount;

inline char16_t FoldUnit(char16_t unit)
{
    // ASCII, by far the most frequent, without the table's two loads.
    if (unit < 0x80)
        return static_cast<char16_t>(unit + (static_cast<unsigned>(unit - u'A') < 26u ? 32 : 0));
    const std::uint16_t folded = kFoldBlocks[kFoldIndex[unit / kFoldBlockSize]][unit % kFoldBlockSize];
    return folded == kNoFold ? unit : static_cast<char16_t>(folded);
}

} // namespace jov_text::detail
