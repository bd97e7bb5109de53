#pragma once

#include <cstddef>

namespace hl::utils {

// Sorts what the heap was given back into its free lists now, after a job
// that freed many small blocks at once (a document opened or closed).
// Otherwise the allocator sorts them piecemeal inside later allocations,
// and the first few edits after an open each pay for a share of it.
// Does nothing where the allocator needs no such help.
void SettleFreedMemory() noexcept;

// Makes room for about `bytes` more in the heap of the calling thread, in
// a few large steps, before a run of work on several threads allocates
// that much in small blocks. glibc grows the heap of a thread other than
// the main one a page at a time otherwise, each step a system call that
// holds up the page faults of every other thread; on a dozen threads
// filling fresh memory at once these calls wait on each other. The room is
// given back to the heap at once and stays reserved for it. Does nothing
// where the allocator needs no such help.
void ReserveThreadHeap(std::size_t bytes) noexcept;

} // namespace hl::utils
