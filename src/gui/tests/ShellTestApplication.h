#pragma once

#include <QString>

namespace hl::gui::test {

// The application object of the shell's tests, made on first use when the
// test program has none, named as the program is; its per-user settings
// store, data folder (autosave copies) and runtime folder (local sockets) lie
// in a folder of its own, never the real ones.
void EnsureShellTestApplication();

// The folder of test pictures under the build folder, made when missing.
QString GetTestArtifactsFolder();

} // namespace hl::gui::test
