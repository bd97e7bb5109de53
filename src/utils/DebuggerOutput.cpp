/*
 * Wraps the Windows debugger calls, so that callers such as the log sink need no platform check.
 */
#include "utils/DebuggerOutput.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace hl::utils {

bool IsDebuggerAttached()
{
#ifdef _WIN32
    return ::IsDebuggerPresent() != 0;
#else
    return false;
#endif
}

void WriteToDebugger([[maybe_unused]] const std::string& text)
{
#ifdef _WIN32
    ::OutputDebugStringA(text.c_str());
#endif
}

} // namespace hl::utils
