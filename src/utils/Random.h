#pragma once

// Process-wide random numbers: one engine per thread, each seeded from the
// one global seed when the thread first draws, so a fixed seed repeats the
// same sequence on every run and every thread.

#include <cstdint>

namespace hl::utils {

// Stores the global seed (0 until set). Call once at start-up, before any
// draw; engines already created keep their state.
void SetRandomSeed(std::uint32_t seed);

// A uniform value in [0, 1] from the calling thread's engine (1 only through
// rounding).
double Random();

} // namespace hl::utils
