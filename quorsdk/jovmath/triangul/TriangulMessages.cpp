/*
 * Collects formatted messages in one string per thread, which the caller takes and thereby
 * empties.
 */
#include "triangul/TriangulMessages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace jov_math {

namespace {
thread_local std::string t_triangulMessages;
}

void TriangulPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // The arguments are read twice, once to measure and once to write, and a va_list cannot be
    // reused after the first pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::vector<char> text(std::size_t(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        t_triangulMessages.append(text.data(), std::size_t(length));
    }
    va_end(args);
}

std::string TakeTriangulMessages()
{
    std::string taken;
    taken.swap(t_triangulMessages);
    return taken;
}

} // namespace jov_math
