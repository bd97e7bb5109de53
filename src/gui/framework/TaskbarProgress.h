#pragma once

#include <memory>

class QWidget;

namespace hl::gui {

// The progress shown on the task-bar button of a window, where the desktop
// has one. Platforms without it get an implementation that does nothing.
class TaskbarProgress {
public:
    virtual ~TaskbarProgress() = default;

    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// The task-bar progress of the window; the window may be null.
std::unique_ptr<TaskbarProgress> MakeTaskbarProgress(QWidget* window);

} // namespace hl::gui
