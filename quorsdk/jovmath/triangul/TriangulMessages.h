#pragma once

// What the triangulator has to say about its input (too few points,
// duplicates, segments it cannot place) is kept for its caller, per thread,
// instead of going to standard output: a library prints nothing.

#include <string>

namespace jov_math {

// printf-style; appended to the calling thread's messages.
void TriangulPrint(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The calling thread's messages since the last call, which empties them.
std::string TakeTriangulMessages();

} // namespace jov_math
