/*
 * Keeps one set of dialogs for the whole program in a function-local static, whose functions are
 * empty until SetViewDialogs replaces them.
 */
#include "gui/framework/ViewDialogs.h"

#include <utility>

namespace hl::gui {

namespace {

ViewDialogs& InstalledViewDialogs()
{
    static ViewDialogs dialogs;
    return dialogs;
}

} // namespace

void SetViewDialogs(ViewDialogs dialogs)
{
    InstalledViewDialogs() = std::move(dialogs);
}

const ViewDialogs& GetViewDialogs()
{
    return InstalledViewDialogs();
}

} // namespace hl::gui
