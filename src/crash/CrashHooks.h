#pragma once

// The platform's side of crash handling: which faults and signals reach the
// crash handler, and how. Each platform supplies one implementation.

#include <memory>

namespace hl::crash {

class CrashHooks {
public:
    virtual ~CrashHooks() = default;
    // Routes faults, fatal signals, failed allocations and unhandled
    // exceptions of the whole process to CrashHandler.
    virtual void Install() = 0;
};

std::unique_ptr<CrashHooks> MakeCrashHooks();

} // namespace hl::crash
