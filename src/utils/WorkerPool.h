#pragma once

// Threads kept between the calls that share work out over them: starting
// and joining a dozen threads costs about a millisecond each time, and a
// frame of a large chart, or a step that stores every object of a large
// document, shares its work out several times.

#include <cstddef>
#include <functional>

namespace hl::utils {

// Calls `work` once for each index below `count`, on at most `threads`
// threads (the calling one among them), and returns when all calls have
// returned. The calls must not depend on each other's order. An exception
// from a call is thrown here once all threads stopped; the indices not yet
// taken are then left out.
void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

// RunInParallel over runs of at most `perRun` consecutive indices below
// `count`: work(run, from, to) for each, from and to bounding its indices.
void RunInRuns(std::size_t count, std::size_t perRun, std::size_t threads,
    const std::function<void(std::size_t run, std::size_t from, std::size_t to)>& work);

// Ends the threads behind RunInParallel, once no call is under way; later
// calls start them again. For the end of a program whose libraries keep
// data for each thread that must go, with the threads, before the library
// itself.
void StopWorkerThreads();

// The processor threads the process may run on, at least one and at most
// maximum: work shared out over more than the processor runs at once only
// waits its turn.
std::size_t GetUsefulThreads(std::size_t maximum);

} // namespace hl::utils
