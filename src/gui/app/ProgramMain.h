#pragma once

namespace hl::gui {

// The whole program from installing the crash handler to the end of the
// event loop; its result is the exit status.
int RunProgram(int& argc, char** argv);

} // namespace hl::gui
