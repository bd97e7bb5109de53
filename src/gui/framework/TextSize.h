#pragma once

#include <QSizeF>

class QFont;
class QString;

namespace hl::gui {

// The size of the text's bounding rectangle in the font, as QFontMetricsF
// gives it for an unbounded rectangle. Sizes are remembered (on the GUI
// thread): views lay out the same labels again at every rebuild, and
// shaping each text anew was a large part of a rebuild.
QSizeF GetTextBoundingSize(const QFont& font, const QString& text);

} // namespace hl::gui
