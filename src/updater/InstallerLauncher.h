#pragma once

// Starts a downloaded installer as a program of its own that runs on after
// the updater ends. On this platform an installer is a self-contained
// program whose name ends in ".run" (compared case-sensitively); any other
// name cannot be started.

#include <QString>
#include <QStringList>

namespace hl::updater {

class InstallerLauncher {
public:
    // Split at every single space; two spaces in a row give an empty
    // argument, and an empty text gives none.
    static QStringList SplitArguments(const QString& installerArguments);

    // Makes the file executable by its owner only and starts it with the
    // arguments as they are, without a shell. Raises with the reason when
    // it cannot be started.
    void Start(const QString& installerPath, const QString& installerArguments) const;
};

} // namespace hl::updater
