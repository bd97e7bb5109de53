#include "gui/framework/TaskbarProgress.h"

namespace hl::gui {

namespace {

// Linux desktops have no task-bar progress that Qt reaches.
class NoTaskbarProgress final : public TaskbarProgress {
public:
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    void SetVisible(bool) override {}
};

} // namespace

std::unique_ptr<TaskbarProgress> MakeTaskbarProgress(QWidget*)
{
    return std::make_unique<NoTaskbarProgress>();
}

} // namespace hl::gui
