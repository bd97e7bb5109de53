#pragma once

// The properties dialog of one object: the property editor, the panels of
// the object's class and the object's comment, each on a tab. Everything
// done in any tab is one undo step named after the title on OK and undone
// on Cancel.

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>

class QTabWidget;

namespace hl::domain {
class Object;
} // namespace hl::domain

namespace hl::gui {

class ObjectDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    ObjectDialog(domain::Object& object, QWidget* parent);
    // Remembers the current tab for the object's class.
    ~ObjectDialog() override;

    QTabWidget* GetTabWidget() const { return m_tabs; }

    // The settings key of the current tab of the class's dialogs.
    static QString MakeCurrentIndexKey(const domain::Object& object);

private:
    domain::Object& m_object;
    QTabWidget* m_tabs;
};

} // namespace hl::gui
