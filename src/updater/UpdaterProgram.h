#pragma once

#include <functional>

namespace hl::updater {

class UpdateDialog;

// The updater's entry: reads the command line, shows UpdateDialog and
// returns the program's exit code. `started` sees the window right after it
// is made, before the event loop runs.
int RunUpdater(int argc, char* argv[], const std::function<void(UpdateDialog&)>& started = {});

} // namespace hl::updater
