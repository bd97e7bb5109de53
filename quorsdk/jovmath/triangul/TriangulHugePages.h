#pragma once

#include <cstddef>

namespace jov_math {

// Asks the system to back the whole 2 MiB pages that lie inside
// [data, data + bytes) with huge pages. Large working arrays are then first
// touched with a fraction of the page faults. Advice only: it must come before
// the memory is first written, and it does nothing where the system has no
// such advice or declines it.
void AdviseHugePages(const void* data, std::size_t bytes);

} // namespace jov_math
