#pragma once

// A small editing dialog that holds one panel under test, the way the
// object dialog holds its tabs: the panel's edits nest in the dialog's open
// transaction, Accept keeps them as one step named after the title, and
// destroying the dialog without Accept rolls them all back.

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QVBoxLayout;

namespace hl::gui::test {

class PanelTestHost : public KernelDialogBase<QDialog> {
public:
    explicit PanelTestHost(const QString& title = QStringLiteral("Edit task"), QWidget* parent = nullptr);

    // Makes the panel as a child of the dialog, under the ones made before.
    template <class Panel, class... Args>
    Panel& AddPanel(Args&&... args)
    {
        auto* panel = new Panel(std::forward<Args>(args)..., this);
        AddWidget(*panel);
        return *panel;
    }
    void AddWidget(QWidget& widget);

    // Commits what the panels changed as one step; further edits start a
    // new one.
    void Accept();

private:
    QVBoxLayout* m_layout;
};

// Closes the visible message boxes (the panels' warnings open at the top
// level) and gives their texts.
std::vector<QString> TakeMessageBoxTexts();

} // namespace hl::gui::test
