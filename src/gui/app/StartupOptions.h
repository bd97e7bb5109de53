#pragma once

#include <QString>

namespace hl::gui {

// What the command line asks of the main window.
struct StartupOptions {
    bool debug = false;
    // The project file to open at start-up, or empty.
    QString file;
    bool maximized = false;
    bool nodialog = false;
    bool noconfirm = false;
    bool noupdate = false;
    bool nolock = false;
    // No local endpoint for other programs (a second window in one process).
    bool noserver = false;
    QString locale;
};

} // namespace hl::gui
