#pragma once

namespace hl::gui {

// Whoever shows that background jobs run (the main window's indicator) hears
// of each job's start and end. Every start is followed by exactly one end.
class BackgroundProgressListener {
public:
    virtual ~BackgroundProgressListener() = default;
    virtual void NotifyBackgroundProgressStarted() = 0;
    virtual void NotifyBackgroundProgressFinished() = 0;
};

// The listener of the program, or null; set by its owner and cleared before
// the owner goes.
BackgroundProgressListener* GetBackgroundProgressListener();
void SetBackgroundProgressListener(BackgroundProgressListener* listener);

} // namespace hl::gui
