#pragma once

namespace hl::gui {

// Installs the dialogs that the libraries below open through their runners:
// the object dialog, the split by station dialog of the split mode, and the
// remove, rename and go-to dialogs of the views' editing commands. A runner
// that is already installed (a test's) is kept. The main window calls it
// when it is built.
void InstallDialogs();

} // namespace hl::gui
