#pragma once

#include <exception>

namespace hl::gui {

// Takes the program's own exceptions: logged as warnings
// ("hl::domain::Exception: " and the text) and, on the gui thread, shown in a
// warning box over the main window that does not block; a user cancel is
// silent. Returns false for those and throws any other exception on.
bool HandleProgramException(std::exception_ptr exception);

// Takes an exception that left an event dispatch: the program's own as
// HandleProgramException does; any other standard exception is logged as an
// error and shown in a critical box the same way. Returns false for those and
// throws only what is no standard exception on, to the crash handler.
bool HandleDispatchException(std::exception_ptr exception);

// Runs one event dispatch under that handling: its result, or false when an
// exception was caught.
template <class Dispatch>
bool DispatchGuarded(Dispatch&& dispatch)
{
    try {
        return dispatch();
    } catch (...) {
        return HandleDispatchException(std::current_exception());
    }
}

} // namespace hl::gui
