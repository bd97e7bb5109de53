#pragma once

#include <QString>

class QWidget;

namespace hl::domain {
class Object;
}

namespace hl::gui {

// Replaces each bracketed placeholder ("[name]", "[page]", ...) of a text
// left to right, not expanding the inserted texts again. The view (null:
// none) answers the page and document placeholders, ignoring case; then the
// object and the open project are asked. A placeholder nothing answers
// becomes empty. Expansions nested deeper than six give an empty text.
// Callers that do not print pass -1 for the page and the page count. Labels,
// names, printed headers and text boxes are written with such placeholders.
QString ReplacePlaceholders(const QString& text, const QWidget* view, int page, int pageCount,
                            const domain::Object* object);

} // namespace hl::gui
