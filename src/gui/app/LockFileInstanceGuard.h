#pragma once

#include "gui/app/InstanceGuard.h"

#include <QLockFile>

namespace hl::gui {

// The guard as a lock file in the user's runtime folder, so that each user
// has a guard of their own. A lock left by a process that no longer runs is
// taken over.
class LockFileInstanceGuard : public InstanceGuard {
public:
    explicit LockFileInstanceGuard(const QString& key);

    bool TryAcquire() override;

    QString GetPath() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace hl::gui
