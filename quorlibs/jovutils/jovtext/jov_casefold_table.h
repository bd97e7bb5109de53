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

} // namespace jov_text::detail
