#pragma once

#include <string>

namespace hl::utils {

// The platform's debugger output channel. On platforms without one both
// functions do nothing / report no debugger.
bool IsDebuggerAttached();
void WriteToDebugger(const std::string& text);

} // namespace hl::utils
