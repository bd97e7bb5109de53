#pragma once

#include <QBrush>
#include <QPen>
#include <QRgb>

namespace hl::gui {

// Solid brushes and the pens of drawings, shared among the items that use
// the same ones: a view of thousands of drawings uses a few colours, and a
// copy of a Qt brush or pen shares its data where a new one makes its own.
// What a copy paints is that of a brush or pen made anew.
QBrush GetSharedBrush(QRgb rgba);
// A solid pen of the colour with square caps and bevel joins.
QPen GetSharedPen(QRgb rgba, double width, bool cosmetic);

} // namespace hl::gui
