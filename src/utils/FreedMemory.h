#pragma once

namespace hl::utils {

// Sorts what the heap was given back into its free lists now, after a job
// that freed many small blocks at once (a document opened or closed).
// Otherwise the allocator sorts them piecemeal inside later allocations,
// and the first few edits after an open each pay for a share of it.
// Does nothing where the allocator needs no such help.
void SettleFreedMemory() noexcept;

} // namespace hl::utils
