#pragma once

#include <QString>

namespace hl::updater {

// One release of an update feed. A field the feed lacks stays empty.
struct AppcastItem {
    // The release's semantic version.
    QString version;
    // Where the installer is downloaded from.
    QString url;
    // Extra installer arguments, separated by single spaces.
    QString installerArguments;
    // The version as shown to the user.
    QString shortVersionString;

    friend bool operator==(const AppcastItem&, const AppcastItem&) = default;
};

} // namespace hl::updater
