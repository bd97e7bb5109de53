#pragma once

// The system's answers from which the SDK works out its shared folders:
// the shell folders, the program's own path and two environment variables.

#include "jovtext/JovString.h"

#include <optional>

namespace jov::folders {

struct FolderSources
{
    jov_text::CJovStringW modulePath;     // the running executable
    jov_text::CJovStringW roamingAppData; // per-user settings that roam
    jov_text::CJovStringW commonAppData;  // machine-wide application data
    jov_text::CJovStringW documents;      // the user's documents
    jov_text::CJovStringW commonProgramFiles;
    std::optional<jov_text::CJovStringW> localAppData; // per-user data of this machine

    // Windows: the module path, the shell's folders and the variables
    // COMMONPROGRAMFILES and LOCALAPPDATA. Elsewhere: /proc/self/exe, the XDG
    // config (roaming), data (local) and documents folders, /usr/share and /usr/lib.
    static FolderSources FromSystem();
};

} // namespace jov::folders
