#include "gui/framework/ObjectDialogRunner.h"

#include "utils/Exception.h"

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
    HL_ASSERT(runner);
    runner(object, parent);
}

} // namespace hl::gui
