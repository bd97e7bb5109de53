#pragma once

// Process-wide options of the SDK: the limits that protect the program from
// hostile exchange files (zip bombs, endless nesting, huge element texts).
// An embedding program sets them once at start-up; every zip extraction and
// every XML parse reads them when it starts.

#include <cstdint>

namespace jov_options {

struct SdkOptions
{
    // Bytes that the extractions of one open zip archive may write in all.
    std::uint64_t maxExtractedBytes = std::uint64_t(4) << 30;
    // Largest ratio of an entry's extracted size to its compressed size.
    double maxCompressionRatio = 1000.0;
    // Longest text (UTF-16 code units) that one parsed XML element may hold.
    std::uint64_t maxElementText = std::uint64_t(256) << 20;
    // Deepest nesting of elements that the XML parser accepts.
    std::uint32_t maxElementDepth = 1000;
};

// A copy of the options in force.
SdkOptions GetSdkOptions();
void SetSdkOptions(const SdkOptions& options);

} // namespace jov_options
