#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace hl::dock {

// The rectangle of a top-level window's client area moved and shrunk so that
// the window, with its frame margins, lies within the available area of one
// screen: the screen it overlaps most, else the nearest. Layouts saved on a
// larger or a second screen, and windows torn from a large frame, are
// placed where the user can reach them.
QRect FitToScreens(const QRect& rect, const QMargins& frame = QMargins());

// Gives a shown window the geometry FitToScreens makes of its own, with the
// margins of its window frame.
void FitWindowToScreens(QWidget& window);

} // namespace hl::dock
