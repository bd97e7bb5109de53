#pragma once

// Keeps a second instance of the program from running for the same user.
// Each platform supplies one implementation.

#include <QString>

#include <memory>

namespace hl::gui {

class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    // True when this process is the only holder of the guard; the guard
    // stays held while the object lives, and a crashed holder loses it.
    virtual bool TryAcquire() = 0;
};

std::unique_ptr<InstanceGuard> MakeInstanceGuard(const QString& key);

} // namespace hl::gui
