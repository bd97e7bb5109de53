#pragma once

// What the panel tests share: a small editing dialog that hosts one panel
// inside its open transaction, as the object dialog does, and the texts of
// the warning boxes the panels open without blocking.

#include "gui/KernelDialogBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>

namespace hl::gui::test {

class PanelTestDialog : public KernelDialogBase<QDialog> {
public:
    // The panel is made by the function with the dialog as its parent.
    explicit PanelTestDialog(const std::function<QWidget*(QWidget*)>& makePanel)
        : KernelDialogBase<QDialog>(QStringLiteral("Panel"), nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        m_panel = makePanel(this);
        layout->addWidget(m_panel);
        resize(640, 360);
    }

    QWidget* GetPanel() const { return m_panel; }

private:
    QWidget* m_panel = nullptr;
};

// Whether an editor is open in the view's cells.
inline bool IsEditing(const QAbstractItemView& view)
{
    for (const QWidget* child : view.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            return true;
        }
    }
    return false;
}

// Closes the visible message boxes and gives their texts.
inline QStringList TakeMessageBoxTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            texts.append(box->text());
            box->close();
            delete box;
        }
    }
    return texts;
}

} // namespace hl::gui::test
