#pragma once

class QBrush;
class QColor;

namespace hl::gui {

// The solid brush of the colour, made once for the thread: a diagram of
// thousands of items in a few colours would otherwise hold a brush's data
// for each. Copies share it until one is changed.
const QBrush& GetSharedSolidBrush(const QColor& color);

} // namespace hl::gui
