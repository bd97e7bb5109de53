/*
 * Answers the release of the left button by running one dialog function shared by all split
 * handlers, which SetDialogRunner swaps; without one, a click just logs a line.
 */
#include "gui/graphics/SplitInputHandler.h"

#include "utils/Logging.h"

namespace hl::gui {

namespace {

SplitInputHandler::DialogRunner& GetSplitDialogRunner()
{
    // Made on the first call, so a runner can be installed even during static initialisation.
    static SplitInputHandler::DialogRunner runner;
    return runner;
}

} // namespace

SplitInputHandler::SplitInputHandler(GraphicalView& view)
    : InputHandler(view)
{
}

SplitInputHandler::DialogRunner SplitInputHandler::SetDialogRunner(DialogRunner runner)
{
    return std::exchange(GetSplitDialogRunner(), std::move(runner));
}

bool SplitInputHandler::LButtonUp(const Event& event)
{
    const DialogRunner& runner = GetSplitDialogRunner();
    if (runner) {
        // Whether the user split or cancelled, the mode stays.
        runner(GetView(), event.scenePosition);
    } else {
        HL_LOG(info) << "MainWindow: no split dialog";
    }
    return true;
}

bool SplitInputHandler::KeyDown(const Event& event)
{
    // False for Escape alone; every other key counts as handled.
    return event.key != Qt::Key_Escape;
}

std::optional<QCursor> SplitInputHandler::GetCursor() const
{
    return QCursor(Qt::CrossCursor);
}

} // namespace hl::gui
