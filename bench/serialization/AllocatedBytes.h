#pragma once

// Bytes allocated through operator new by the serialization benchmarks (one
// replacement of the global operator for the whole program), to measure
// what objects and the history keep.

#include <cstdint>

namespace hl::bench {

// Bytes currently allocated.
std::int64_t GetAllocatedBytes() noexcept;
// The most allocated at any time since the last ResetPeakBytes.
std::int64_t GetPeakBytes() noexcept;
void ResetPeakBytes() noexcept;

} // namespace hl::bench
