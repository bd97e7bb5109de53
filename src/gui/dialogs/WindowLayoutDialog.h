#pragma once

#include "gui/framework/DialogBase.h"

class QListWidget;
class QPushButton;

namespace hl::gui {

// Renames and deletes the saved window layouts: the files of the layouts
// folder, changed at once and not undoable.
class WindowLayoutDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    explicit WindowLayoutDialog(QWidget* parent);

    // Lists the layouts folder again, keeping the current row.
    void Update() override;
    void Rename();
    void Delete();

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetRenameButton() const { return m_renameButton; }
    QPushButton* GetDeleteButton() const { return m_deleteButton; }

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_renameButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
};

} // namespace hl::gui
