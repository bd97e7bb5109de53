#pragma once

class QLabel;
class QString;
class QWidget;

namespace hl::gui {

// A label that shows the text as a link to the address; the system opens
// the address when the link is followed by mouse or keyboard.
QLabel* MakeLinkLabel(const QString& text, const QString& address, QWidget* parent = nullptr);

} // namespace hl::gui
