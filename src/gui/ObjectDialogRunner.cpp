#include "gui/ObjectDialogRunner.h"

#include "gui/ObjectDialog.h"

#include <utility>

namespace hl::gui {

namespace {

ObjectDialogRunner& InstalledObjectDialogRunner()
{
    static ObjectDialogRunner runner;
    return runner;
}

} // namespace

ObjectDialogRunner SetObjectDialogRunner(ObjectDialogRunner runner)
{
    return std::exchange(InstalledObjectDialogRunner(), std::move(runner));
}

void RunObjectDialog(domain::Object& object, QWidget* parent)
{
    // A copy, so a runner may replace itself while it runs.
    const ObjectDialogRunner runner = InstalledObjectDialogRunner();
    if (runner) {
        runner(object, parent);
        return;
    }
    ObjectDialog dialog(object, parent);
    dialog.exec();
}

} // namespace hl::gui
