#pragma once

namespace hl::utils {

// Receives the overall progress of long jobs as a fraction from 0 to 1.
// Registered for its whole lifetime; called on the reporting thread, so an
// observer that drives a user interface hands the value to its own thread.
class ProgressObserver {
public:
    ProgressObserver();

    ProgressObserver(const ProgressObserver&) = delete;
    ProgressObserver& operator=(const ProgressObserver&) = delete;

    // Declared before the destructor: the observer's first virtual slot.
    virtual void OnProgress(double fraction) = 0;
    virtual ~ProgressObserver();
};

} // namespace hl::utils
