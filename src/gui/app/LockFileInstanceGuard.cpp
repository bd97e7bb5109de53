#include "gui/app/LockFileInstanceGuard.h"

#include <QDir>
#include <QStandardPaths>

namespace hl::gui {

namespace {

QString MakeInstanceLockPath(const QString& key)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/") + key + QStringLiteral(".lock");
}

} // namespace

LockFileInstanceGuard::LockFileInstanceGuard(const QString& key)
    : m_path(MakeInstanceLockPath(key))
    , m_lock(m_path)
{
    // A running instance holds its lock however long it runs: only a dead
    // holder makes the lock stale.
    m_lock.setStaleLockTime(0);
}

bool LockFileInstanceGuard::TryAcquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

std::unique_ptr<InstanceGuard> MakeInstanceGuard(const QString& key)
{
    return std::make_unique<LockFileInstanceGuard>(key);
}

} // namespace hl::gui
