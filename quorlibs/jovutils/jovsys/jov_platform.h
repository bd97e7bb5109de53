#pragma once

// The few process and system services the SDK needs, behind one small layer
// so that the rest of the SDK stays free of platform headers.

#include "jovtext/JovString.h"

#include <cstdint>

namespace jov::sys {

// The full path of the running executable; empty when the system cannot say.
jov_text::CJovStringW getProgramPath();
// Milliseconds of a monotonic tick counter; wraps around like a 32-bit value.
std::uint32_t getTickCount();
// The calling thread's system id.
std::uint32_t getCurrentThreadId();
// The last system error of the calling thread.
unsigned getLastError();
// Sends a text to an attached debugger; does nothing where there is no
// debugger output channel.
void outputDebugText(const char16_t* text);
bool hasDebuggerOutput();

} // namespace jov::sys
