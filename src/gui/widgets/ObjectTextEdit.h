#pragma once

// A text editor bound to one text property of one object: every change of
// the text is written to the property as an undo step of its own.

#include "gui/widgets/TextEdit.h"

namespace hl::domain {
class Object;
}

namespace hl::gui {

class ObjectTextEdit : public TextEdit {
    Q_OBJECT

public:
    // Shows the text; the object is not owned and must outlive the editor.
    ObjectTextEdit(domain::Object& object, const QString& propertyName, const QString& text, Type type,
        const boost::uuids::uuid& classId, QWidget* parent = nullptr);

    // Shows the property's current value again without writing it back.
    void Reload();

protected:
    void OnTextChanged() override;

private:
    domain::Object* m_object = nullptr;
    QString m_propertyName;
    bool m_reloading = false;
};

// An editor of the object's text property, or null when the property is
// missing or holds no text.
ObjectTextEdit* MakeObjectTextEdit(domain::Object& object, const QString& propertyName, TextEdit::Type type,
    const boost::uuids::uuid& classId, QWidget* parent);

} // namespace hl::gui
