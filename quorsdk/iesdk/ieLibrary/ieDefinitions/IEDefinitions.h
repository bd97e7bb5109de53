#pragma once

// Texts that the exchange XML writer and reader share. They are built before
// main runs and are read only afterwards.

#include "jovtext/JovString.h"

namespace jov::ie {

// The boolean words of the exchange format; a reader takes a text as true
// only when it equals BooleanTrueText exactly.
extern const jov_text::CJovStringW BooleanTrueText;
extern const jov_text::CJovStringW BooleanFalseText;

// Element names of the projection parameters: entry i is "jov:P" followed by
// i in decimal. The format carries at most this many parameters.
inline constexpr int ProjectionParameterCount = 16;
extern const jov_text::CJovStringW ProjectionParameterElementNames[ProjectionParameterCount];

// The per-thread event collector is reached through
// DexEventCollector::Instance (ieUtils/IEEventCollector.h).

} // namespace jov::ie
