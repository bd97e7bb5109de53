#pragma once

#include <QKeySequence>

namespace hl::gui {

// The keys of the main window's commands. Two commands that can be enabled
// at the same time must not share a key: Qt then treats the key as
// ambiguous and fires neither.

// The platform's first binding of a standard key; Save As is Ctrl+Shift+S where
// the platform has no key for it, and Close leaves Ctrl+W to the dock frames,
// which close their current tab with it.
QKeySequence GetStandardCommandKey(QKeySequence::StandardKey key);

// A fixed key combination in portable text ("Ctrl+Shift+Z"), or no key when
// the platform binds one of the standard keys of the main window to the same
// combination: the standard key keeps it.
QKeySequence GetFixedCommandKey(const char* portableText);

} // namespace hl::gui
