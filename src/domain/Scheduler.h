#pragma once

// The entry through which the project runs its scheduling.
//
// Stand-in: until the critical-path scheduler lands, CalculateTimings runs
// the installed hook, or nothing. Tests install a hook to count or fail runs.

#include <functional>

namespace hl::domain {

class Project;

class Scheduler {
public:
    using Hook = std::function<void(Project&)>;

    // Schedules the whole project; exceptions pass to the caller.
    static void CalculateTimings(Project& project);

    // Installs the function that CalculateTimings runs (an empty one for
    // none) and returns the one installed before.
    static Hook SetHook(Hook hook);
};

} // namespace hl::domain
