/*
 * Guards a project against a second writer through a lock file next to it. The name is derived
 * first, then one attempt is made, and the result is a held lock, null or an exception.
 */
#include "gui/framework/ProjectLock.h"

#include "gui/framework/Exception.h"

#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace hl::gui {

QString MakeLockFileName(const QString& projectFileName)
{
    const QFileInfo info(projectFileName);
    // For example, "plans/road.xml" gives "plans/.~road.xml#".
    return info.dir().filePath(QStringLiteral(".~") + info.fileName() + QStringLiteral("#"));
}

std::unique_ptr<QLockFile> TryLock(const QString& projectFileName)
{
    auto lock = std::make_unique<QLockFile>(MakeLockFileName(projectFileName));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        return lock;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        throw Exception(QCoreApplication::translate("hl::gui::Document", "File is in use by another user"));
    case QLockFile::PermissionError:
        // Null lets the caller go on without a lock, while a lock held elsewhere throws.
        return nullptr;
    case QLockFile::UnknownError:
        throw Exception(QCoreApplication::translate("hl::gui::Document", "Unknown error while creating lock file"));
    case QLockFile::NoError:
        break;
    }
    HL_ASSERT(false);
    return nullptr;
}

} // namespace hl::gui
