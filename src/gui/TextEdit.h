#pragma once

#include <QString>

namespace hl::domain {
class Object;
}

namespace hl::gui {

class View;

// Rich-text editing helpers shared by labels, names and printed pages.
class TextEdit {
public:
    // Replaces each bracketed placeholder ("[name]", "[page]", ...) left to
    // right, not expanding the inserted texts again. The view answers the
    // view-bound placeholders, then the object and the open project are
    // asked; a placeholder nothing answers becomes empty. Expansions nested
    // deeper than six give an empty text.
    static QString ReplacePlaceholders(const QString& text, const View* view, int page, int pageCount,
                                       const domain::Object* object);
};

} // namespace hl::gui
