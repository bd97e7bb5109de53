#pragma once

#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/ExceptionCodeTranslator.h"

#include <QString>

#include <exception>
#include <type_traits>

namespace hl::gui {

// On the gui thread, a warning box over the main window with the user text
// of the exception's code, opened without blocking; elsewhere nothing.
void ShowException(const date::Exception& exception);
void ShowException(const domain::Exception& exception);
void ShowException(const importexport::Exception& exception);
void ShowException(const serialization::Exception& exception);

// On the gui thread, a box over the main window with the text and icon,
// opened without blocking and deleted when closed; elsewhere nothing.
void ShowMessageBox(int icon, const QString& text);

// Takes what the program's own exception handling let pass: a standard
// exception is logged as an error ("<failure text>: <details>") and the
// failure text is shown in a critical box. Anything else is thrown on.
void HandleGuardedFailure(const QString& failureText, std::exception_ptr exception);

// Runs the work under the program's exception handling: a user cancel ends
// it silently, the program's own exceptions show their user text, and any
// other standard exception shows the failure text. Returns the work's result
// (true for a work without one), or false / null after a failure.
template <class Work>
auto RunGuarded(const QString& failureText, Work&& work)
{
    using Result = std::invoke_result_t<Work&>;
    using Returned = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    try {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                return Returned(true);
            } else {
                return Returned(work());
            }
        } catch (...) {
            HandleProgramException(std::current_exception());
        }
    } catch (...) {
        HandleGuardedFailure(failureText, std::current_exception());
    }
    return Returned{};
}

} // namespace hl::gui
