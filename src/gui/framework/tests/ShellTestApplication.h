#pragma once

#include <QString>

class QObject;

namespace hl::gui::test {

// The application object of the shell's tests, made on first use when the
// test program has none, named as the program is; its per-user settings
// store, data folder (autosave copies) and runtime folder (local sockets) lie
// in a folder of its own, never the real ones.
void EnsureShellTestApplication();

// An object that lives until the running test ends. Timers that wait for a
// dialog or a menu take it as their context: one whose dialog never came is
// dropped with its test instead of answering a later test's dialog with
// references into a finished test.
QObject* GetTestScope();

// The folder of test pictures under the build folder, made when missing.
QString GetTestArtifactsFolder();

} // namespace hl::gui::test
