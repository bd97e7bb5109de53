#pragma once

#include "gui/ObjectSet.h"

#include <QDialog>

class QLineEdit;

namespace hl::gui {

// Renames objects by a name template (placeholders in square brackets, such
// as "[className] [id]") in one undo step.
class RenameDialog : public QDialog {
    Q_OBJECT

public:
    RenameDialog(const ObjectSet& objects, QWidget* parent);

    QLineEdit* GetTemplateEdit() const { return m_template; }
    // Gives each object the template expanded for it, in one step.
    static void RenameObjects(const ObjectSet& objects, const QString& nameTemplate);

    void accept() override;

private:
    ObjectSet m_objects;
    QLineEdit* m_template = nullptr;
};

} // namespace hl::gui
