#pragma once

#include <QString>

#include <functional>

namespace hl::gui {

// Runs the edit of the print settings in its own gui transaction under a
// wait cursor and commits it with the description: one undo step.
void EditPrintSettings(const QString& description, const std::function<void()>& edit);

} // namespace hl::gui
