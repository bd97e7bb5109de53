#pragma once

#include <QString>

class QSpinBox;
class QWidget;

#include <functional>

namespace hl::gui {

// Runs the edit of the print settings in its own gui transaction under a
// wait cursor and commits it with the description: one undo step.
void EditPrintSettings(const QString& description, const std::function<void()>& edit);

// A spin box of whole percent with the "%" suffix showing the ratio
// (1.0 = 100%) rounded half away from zero.
QSpinBox* MakePercentSpinBox(const QString& name, int minimum, int maximum, int step, double ratio, QWidget* parent);

} // namespace hl::gui
