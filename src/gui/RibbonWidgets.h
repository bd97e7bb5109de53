#pragma once

#include <QIcon>

class QComboBox;
class QWidget;

namespace hl::gui {

// The base icon's 16 by 16 picture with the overlay's drawn over it at the
// opacity (0 to 1).
QIcon MakeOverlayIcon(const QIcon& base, const QIcon& overlay, double opacity);

// The font size box of the ribbon: editable, 50 pixels wide, sizes 8 to 72.
QComboBox* MakeFontSizeComboBox(QWidget* parent);

} // namespace hl::gui
