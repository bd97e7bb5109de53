#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace hl::gui {

// The lock file that keeps others from writing a project: ".~" + the file's
// name + "#" in the project's folder.
QString MakeLockFileName(const QString& projectFileName);

// Takes the project's lock without waiting; a lock never turns stale by age
// (a lock whose holder died is taken over). Null when the folder does not
// allow the lock file; "File is in use by another user" when someone holds
// it; "Unknown error while creating lock file" otherwise.
std::unique_ptr<QLockFile> TryLock(const QString& projectFileName);

} // namespace hl::gui
