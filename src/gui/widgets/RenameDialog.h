#pragma once

// Gives objects new names from one text that may hold placeholders
// ("[className] [uuid]"), expanded for each object, in one undo step.

#include "gui/framework/KernelDialogBase.h"
#include "gui/framework/ObjectSet.h"

#include <QDialog>
#include <QString>

namespace hl::gui {

class TextEdit;

class RenameDialog : public KernelDialogBase<QDialog> {
public:
    // The set must not be empty; the "Fields:" list offers the properties
    // of the class of its first object.
    RenameDialog(const ObjectSet& objects, QWidget* parent);

    TextEdit* GetEdit() const { return m_edit; }
    // Renames the objects in a step of its own, as the dialog does.
    static void RenameObjects(const ObjectSet& objects, const QString& nameTemplate);

    void accept() override;

private:
    // Inside an open transaction: every name is made before the first one
    // changes, so "[name]" means the name each object had.
    static void ApplyNames(const ObjectSet& objects, const QString& nameTemplate);

    ObjectSet m_objects;
    TextEdit* m_edit = nullptr;
};

} // namespace hl::gui
